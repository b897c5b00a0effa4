/*
 * Builds the serial TNCs' command lists from TncSettings and carries one out on a port. The
 * builders only append TncStep values; the dispatchers pick a builder with InterfaceKindOf and
 * return an empty set for other kinds. RunTncCommandSet walks a set in order, opening, writing,
 * reading and closing the port and waiting after each step. It gathers what happened in a
 * TncRunResult, which TncRunMessage turns into text for the user. All incoming bytes pass through
 * the runner's read lambda, which both checks them for the TNC's answer and hands them to the
 * input callback.
 */
#include "links/tnc_commands.h"

#include <algorithm>
#include <utility>

#include "geodesy/text.h"
#include "links/serial_line_watch.h"
#include "platform/serial_port.h"
#include "platform/wait.h"
#include "reception/tnc_prompt.h"
#include "settings/interface_kind.h"
#include "settings/text_files.h"

namespace zeblon::links {
namespace {

// For an Open step the bytes field carries the speed text, not data, which is why SentBytes skips
// Open steps.
TncStep Open(const std::string& speed, float wait = 0) { return {TncAction::Open, speed, wait, false}; }
TncStep Send(const std::string& bytes, float wait) { return {TncAction::Send, bytes, wait, false}; }
TncStep Wait(float seconds) { return {TncAction::Wait, {}, seconds, false}; }
TncStep Step(TncAction a) { return {a, {}, 0, false}; }

// Every SCS command is built with this prefix, a single ESC character.
std::string Esc(const std::string& text) { return std::string(1, kEsc) + text; }

// What brings the TNC to its command level, as the close sends it: the
// PK-232's ^C, the PTC's ESC "Q" CR (out of its packet level's converse mode).
TncStep Pk232ToCommandLevel(bool withEvents) { return {TncAction::Send, std::string(1, '\x03'), 0.2f, withEvents}; }
TncStep PtcToCommandLevel() { return {TncAction::Send, Esc("Q\r"), 0.5f, false}; }

}  // namespace

// Examples: 300 gives " 300", 0 gives " 0" and -5 gives "-5". The blank takes the place of a minus
// sign.
std::string SignedNumber(int value) { return value < 0 ? std::to_string(value) : " " + std::to_string(value); }

// An unknown mode such as "2400" yields an empty string, and the callers turn that into a
// wait-only step.
std::string ScsTncModeCommand(const std::string& m) {
  if (m == "300R") return "%BR300";
  if (m == "300") return "%B300";
  if (m == "1200") return "%B1200";
  if (m == "9600") return "%B9600";
  if (m == "19200") return "%B19200";
  return {};
}

std::string ScsPtcModeCommand(const std::string& m) {
  if (m == "300R") return "B R300";
  if (m == "300") return "B 300";
  if (m == "1200") return "B 1200";
  if (m == "9600") return "B 9600";
  if (m == "19200") return "B 19200";
  return {};
}

std::string ScsTncCrossModeCommand(const std::string& radio, const std::string& cross) {
  // Example: radio "300R" with cross "300" gives "%AGH", while radio "1200" with cross "NONE"
  // gives "%AG NONE".
  if ((radio == "300R" && cross == "300") || (radio == "300" && cross == "R300")) return "%AGH";
  return "%AG " + cross;
}

TncCommandSet Pk232InitSet(const TncSettings& s) {
  TncCommandSet set;
  const std::string cr(1, kCr);
  // Phase A: wake the TNC at its own speed (autobaud stars).
  set.push_back(Wait(5));
  // The ten stars go out 0.5 s apart after a 1 s wait, which takes about 6 s at the TNC's own
  // speed.
  set.push_back(Open(s.tncBaud, 1));
  for (int i = 0; i < 10; ++i) set.push_back(Send("*", 0.5f));
  set.push_back(Wait(1));
  set.push_back(Step(TncAction::Drain));
  set.push_back(Step(TncAction::Close));
  // Phase B: out of KISS and host mode at every speed it may be left at.
  for (const char* speed : {"9600", "4800", "2400", "1200"}) {
    // Each pass opens, sends the same sequence, drains and closes at one speed, so the sequence
    // reaches the TNC whichever of the four speeds it is listening at.
    set.push_back(Open(speed));
    set.push_back(Send(std::string("\xC0\xFF\xC0", 3), 0.2f));
    set.push_back(Send(cr, 0.2f));
    set.push_back(Send("KISS OFF", 0.2f));
    set.push_back(Send(cr, 0.2f));
    set.push_back(Send(std::string("\x01OHON\x17", 6), 0.2f));
    set.push_back(Send(cr, 0.2f));
    set.push_back(Send("TB " + s.tncBaud + cr, 0.2f));
    set.push_back(Send("RESTART" + cr, 1));
    set.push_back(Step(TncAction::Drain));
    set.push_back(Step(TncAction::Close));
  }
  // Phase C.
  set.push_back(Open(s.tncBaud, 1));
  set.push_back(Send("PA" + cr, 0.2f));
  set.push_back(Send(cr, 1));
  set.push_back(Step(TncAction::Drain));
  set.push_back(Step(TncAction::Close));
  // Phase D: the parameters.
  set.push_back(Open(s.tncBaud));
  // The number at the start of the radio mode sets both the HB value and the VHF switch. For
  // example, "1200" gives "HB 1200" and "VHF ON", while 699 or less gives "VHF OFF".
  const double baud = LeadingNumber(s.radioMode);
  std::vector<std::string> commands = {"ECHO OFF",
                                       "ACRDISP 0",
                                       "ALFDISP ON",
                                       "CONOK OFF",
                                       "PASSALL OFF",
                                       "PA",
                                       "HB " + NumberText(baud),
                                       baud <= 699 ? "VHF OFF" : "VHF ON",
                                       "8B ON",
                                       "AW 8",
                                       "MFILTER $0",
                                       "MONITOR 5",
                                       "MFROM ALL",
                                       CallWithSsid("MYCALL " + s.userCall, s.txSsid)};
  std::string unproto = "UNPROTO " + s.destination;
  // With an empty path, UNPROTO carries only the destination and no " VIA " part.
  if (!s.path.empty()) unproto += " VIA " + s.path;
  commands.push_back(unproto);
  if (s.digiOn == 1) {
    commands.insert(commands.end(), {"DIGIPEAT ON", "DFROM ALL", "MYALIAS WIDE1-1"});
  } else {
    commands.insert(commands.end(), {"DIGIPEAT OFF", "DFROM NONE", "MYALIAS NONE"});
  }
  // This sends 18 lines in all (14 fixed, UNPROTO and three digipeater lines), each followed by CR
  // and a 0.2 s wait, so about 3.6 s.
  for (const std::string& c : commands) set.push_back(Send(c + cr, 0.2f));
  // Phase E: until the prompts stop.
  set.push_back(Send(cr, 1));
  set.push_back(Step(TncAction::Drain));
  set.push_back(Step(TncAction::DiscardInput));
  // The runner repeats this step's 1 s wait and read until a read shows no prompt.
  set.push_back({TncAction::AwaitPromptGone, {}, 1, false});
  set.push_back(Step(TncAction::Close));
  return set;
}

TncCommandSet ScsTncInitSet(const TncSettings& s) {
  TncCommandSet set;
  const std::string cr(1, kCr);
  // The SCS TNC is opened only once, at scsBaud. Every command goes out as ESC, the text and a CR.
  set.push_back(Open(s.scsBaud, 1));
  std::vector<std::string> commands = {"%R",
                                       "E0",
                                       "Z1",
                                       "A1",
                                       "S0",
                                       "Y0",
                                       "C" + s.destination + " " + s.path,
                                       CallWithSsid("I" + s.userCall, s.txSsid),
                                       CallWithSsid("%AM" + s.userCall, s.txSsid),
                                       "K0",
                                       "MU",
                                       "P255",
                                       "T25",
                                       "U0",
                                       "W0",
                                       "X1",
                                       "%A0",
                                       ScsTncModeCommand(s.radioMode),
                                       "%X" + SignedNumber(s.txLevel),
                                       "%F 2000",
                                       "%T" + SignedNumber(s.txAfc),
                                       ScsTncCrossModeCommand(s.radioMode, s.crossMode)};
  if (s.digiOn == 1) {
    commands.insert(commands.end(), {"R1", "%AD3"});
  } else {
    commands.insert(commands.end(), {"R0", "%AD0"});
  }
  commands.push_back(s.hfDual ? "%AU1" : "%AU0");
  for (size_t i = 0; i < commands.size(); ++i) {
    // The first command gets 0.5 s and the other 24 get 0.1 s each, since the 22 listed, two
    // digipeater and one HF-DUAL command make 25.
    const float wait = i == 0 ? 0.5f : 0.1f;
    // A radio mode the TNC has no command for sends nothing; the wait stays.
    if (commands[i].empty())
      set.push_back(Wait(wait));
    else
      set.push_back(Send(Esc(commands[i]) + cr, wait));
  }
  set.push_back(Wait(1));
  set.push_back(Step(TncAction::Drain));
  set.push_back(Step(TncAction::DiscardInput));
  set.push_back(Step(TncAction::Close));
  return set;
}

TncCommandSet ScsPtcInitSet(const TncSettings& s) {
  TncCommandSet set;
  const std::string crlf = kCrLf;
  const std::string user = Trim(s.userCall);
  set.push_back(Wait(5));
  set.push_back(Open(s.scsBaud, 1));
  // A bare CRLF with a 3 s wait comes first. The three lines after it go out without ESC, ahead of
  // the ESC-prefixed commands.
  set.push_back(Send(crlf, 3));
  for (const std::string& c : {std::string("TERM 0"), CallWithSsid("MYCALL " + user, s.txSsid), std::string("PAC")}) {
    set.push_back(Send(c + crlf, 0.3f));
  }
  std::string path = s.path;
  // The PTC takes the path with blanks, so "WIDE1-1,WIDE2-1" becomes "WIDE1-1 WIDE2-1".
  for (char& c : path) {
    if (c == ',') c = ' ';
  }
  std::vector<std::string> commands = {CallWithSsid("MYCALL " + user, s.txSsid), "APRS 0", "PORT 1", "PRBOX 0",
                                       "USERS 0"};
  const char* aliases[] = {"WIDE1-1", "RELAY", "ECHO"};
  // Channels 2 to 4 each get one alias as their MYCALL. Channel 1 is selected again before UNPROTO
  // and the commands that follow it.
  for (int ch = 2; ch <= 4; ++ch) {
    commands.push_back("SETCHN " + SignedNumber(ch));
    commands.push_back(std::string("MYCALL ") + aliases[ch - 2]);
  }
  commands.push_back("SETCHN 1");
  commands.push_back("UNPROTO " + s.destination + " " + path);
  commands.push_back("MONITOR 1");
  commands.push_back(ScsPtcModeCommand(s.radioMode));
  commands.push_back("TXL A" + SignedNumber(s.txLevel));
  commands.push_back("TXL F" + SignedNumber(s.txLevel));
  commands.push_back("TXDELAY 1:300");
  commands.push_back(s.digiOn == 1 ? "DIGI ON" : "DIGI OFF");
  commands.push_back("MFI 128");
  for (const std::string& c : commands) {
    if (c.empty())
      set.push_back(Wait(0.3f));
    else
      set.push_back(Send(Esc(c) + crlf, 0.3f));
  }
  set.push_back(Wait(0.5f));
  set.push_back(Step(TncAction::Drain));
  set.push_back(Step(TncAction::DiscardInput));
  set.push_back(Step(TncAction::Close));
  return set;
}

TncCommandSet TncCommandLevelSet(const TncSettings& s) {
  switch (InterfaceKindOf(s.interfaceKind)) {
    // No Close step follows, so the port stays open. In TncStartWindowSet the init set's first
    // Open then finds the port open on the same device and only changes its speed.
    case InterfaceKind::Pk232: return {Open(s.tncBaud), Pk232ToCommandLevel(false)};
    case InterfaceKind::ScsPtc: return {Open(s.scsBaud), PtcToCommandLevel()};
    default: return {};
  }
}

TncCommandSet TncStartWindowSet(const TncSettings& s) {
  TncCommandSet set = TncCommandLevelSet(s);
  const TncCommandSet init = TncInitSet(s);
  // The init set is appended after the command-level steps, so it runs on the port they left open.
  set.insert(set.end(), init.begin(), init.end());
  return set;
}

TncCommandSet TncInitSet(const TncSettings& s) {
  switch (InterfaceKindOf(s.interfaceKind)) {
    case InterfaceKind::Pk232: return Pk232InitSet(s);
    case InterfaceKind::ScsTnc: return ScsTncInitSet(s);
    case InterfaceKind::ScsPtc: return ScsPtcInitSet(s);
    default: return {};
  }
}

std::string OwnCall(const TncSettings& s) { return CallWithSsid(Trim(s.userCall), s.txSsid); }

// This set has no Open or Close step, so it needs the port already open. Most of its waits let
// window events run; the three digipeater lines wait without them.
TncCommandSet Pk232ResendSet(const TncSettings& s) {
  const std::string cr(1, kCr);
  auto with_events = [](const std::string& bytes, float wait) -> TncStep {
    return {TncAction::Send, bytes, wait, true};
  };
  TncCommandSet set;
  set.push_back(with_events(std::string(1, '\x03'), 0.5f));
  set.push_back(with_events("MYCALL " + OwnCall(s) + cr, 0.2f));
  std::string unproto = "UNPROTO " + s.destination;
  // Unlike the init set, the path is checked after trimming, so a path of blanks adds no VIA
  // either.
  if (!Trim(s.path).empty()) unproto += " VIA " + s.path;
  set.push_back(with_events(unproto + cr, 0.2f));
  const bool digi = s.digiOn == 1;
  set.push_back(Send(std::string(digi ? "DIGIPEAT ON" : "DIGIPEAT OFF") + cr, 0.2f));
  set.push_back(Send(std::string(digi ? "DFROM ALL" : "DFROM NONE") + cr, 0.2f));
  set.push_back(Send(std::string(digi ? "MYALIAS WIDE1-1" : "MYALIAS NONE") + cr, 0.2f));
  set.push_back(with_events(cr, 1));
  set.push_back(Step(TncAction::Drain));
  set.push_back(Step(TncAction::DiscardInput));
  // This is the same prompt loop as in the init set, but each turn's wait lets window events run.
  set.push_back({TncAction::AwaitPromptGone, {}, 1, true});
  set.push_back(with_events("K" + cr, 0.2f));
  return set;
}

TncCommandSet ScsTncResendSet(const TncSettings& s) {
  const std::string cr(1, kCr);
  const std::string call = OwnCall(s);
  // These are ten commands at 0.1 s each, with no Open or Close. An unknown radio mode again
  // leaves only its wait.
  const std::vector<std::string> commands = {ScsTncModeCommand(s.radioMode),
                                             "I" + call,
                                             "%AM" + call,
                                             "C" + s.destination + " " + s.path,
                                             "%X" + SignedNumber(s.txLevel),
                                             ScsTncCrossModeCommand(s.radioMode, s.crossMode),
                                             s.digiOn == 1 ? "R1" : "R0",
                                             s.digiOn == 1 ? "%AD3" : "%AD0",
                                             s.hfDual ? "%AU1" : "%AU0",
                                             "%F 2000"};
  TncCommandSet set;
  for (const std::string& c : commands) {
    // A radio mode the TNC has no command for sends nothing; the wait stays.
    set.push_back(c.empty() ? Wait(0.1f) : Send(Esc(c) + cr, 0.1f));
  }
  set.push_back(Wait(1));
  set.push_back(Step(TncAction::Drain));
  set.push_back(Step(TncAction::DiscardInput));
  return set;
}

TncCommandSet ScsPtcResendSet(const TncSettings& s) {
  const std::string cr(1, kCr);
  std::string path = s.path;
  for (char& c : path) {
    if (c == ',') c = ' ';
  }
  const std::string mode = ScsPtcModeCommand(s.radioMode);
  TncCommandSet set;
  set.push_back(mode.empty() ? Wait(0.1f) : Send(Esc(mode) + cr, 0.1f));
  // The wait after "TXL A" is 0.5 s, longer than the 0.1 s of the steps around it.
  set.push_back(Send(Esc("TXL A" + SignedNumber(s.txLevel)) + cr, 0.5f));
  set.push_back(Send(Esc("TXL F" + SignedNumber(s.txLevel)) + cr, 0.1f));
  set.push_back(Send(Esc(s.digiOn == 1 ? "DIGI ON" : "DIGI OFF") + cr, 0.1f));
  set.push_back(Send(Esc("UNPROTO " + s.destination + " " + path) + cr, 0.2f));
  set.push_back(Wait(1));
  set.push_back(Step(TncAction::Drain));
  set.push_back(Step(TncAction::DiscardInput));
  return set;
}

TncCommandSet TncResendSet(const TncSettings& s) {
  switch (InterfaceKindOf(s.interfaceKind)) {
    case InterfaceKind::Pk232: return Pk232ResendSet(s);
    case InterfaceKind::ScsTnc: return ScsTncResendSet(s);
    case InterfaceKind::ScsPtc: return ScsPtcResendSet(s);
    default: return {};
  }
}

TncCommandSet TncCloseSet(int interface_kind) {
  switch (InterfaceKindOf(interface_kind)) {
    // The packet-engine kind sends nothing and only waits 0.5 s with events.
    case InterfaceKind::AgwLocal: return {{TncAction::Wait, "", 0.5f, true}};
    case InterfaceKind::Pk232: return {Pk232ToCommandLevel(true)};
    case InterfaceKind::ScsTnc: return {{TncAction::Send, std::string(1, kEsc) + "%ZL\r", 0.2f, true}};
    // The PTC gets two steps: first its command-level step, then RESET with a 0.5 s wait.
    case InterfaceKind::ScsPtc: return {PtcToCommandLevel(), {TncAction::Send, Esc("RESET\r"), 0.5f, false}};
    default: return {};
  }
}

TncSettings TncSettingsFrom(const Settings& s, bool hf_dual) {
  TncSettings t;
  t.interfaceKind = s.InterfaceKind;
  t.comPort = s.TncComPort;
  t.tncBaud = s.TncBaud;
  // SCOMP is a text setting converted through ToWholeNumber as a 16-bit value.
  t.scsComPort = ToWholeNumber<std::int16_t>(s.ScsComPort);
  t.scsBaud = s.ScsBaud;
  t.radioMode = s.RadioMode;
  t.crossMode = s.CrossMode;
  t.txLevel = s.TxLevel;
  t.txAfc = s.TxAfc;
  t.txSsid = s.TxSsid;
  t.userCall = s.UserCall;
  t.destination = s.TxDestination;
  t.path = s.TxPath;
  t.digiOn = s.DigiOn;
  t.hfDual = hf_dual;
  return t;
}

// SCS kinds use scsComPort; every other kind, including those without a serial TNC, uses comPort.
int TncPortNumber(const TncSettings& s) { return IsScs(InterfaceKindOf(s.interfaceKind)) ? s.scsComPort : s.comPort; }

std::string SentBytes(const TncCommandSet& set) {
  std::string out;
  // Example: the steps Open "9600", Send "A\r" and Wait 1 yield "A\r".
  for (const TncStep& st : set) {
    if (st.action == TncAction::Send) out += st.bytes;
  }
  return out;
}

double TotalWaitSeconds(const TncCommandSet& set) {
  double t = 0;
  // The waits of all step kinds are summed. An AwaitPromptGone step counts once here, though the
  // runner may repeat its wait up to maxPromptReads times.
  for (const TncStep& st : set) t += st.wait;
  return t;
}

bool HoldsTncAnswer(InterfaceKind kind, std::string_view text) {
  switch (kind) {
    case InterfaceKind::Pk232: return reception::HoldsTncPrompt(text);
    case InterfaceKind::ScsPtc: return reception::HoldsTncPrompt(text) || text.find("pac:") != std::string_view::npos;
    case InterfaceKind::ScsTnc:
      // The runner starts its buffer with "\n", so a "* " at the very start of the first read
      // still matches.
      return text.find("\n* ") != std::string_view::npos || text.find("\r* ") != std::string_view::npos;
    default: return false;
  }
}

TncRunResult RunTncCommandSet(const TncCommandSet& set, platform::SerialPort& port, const TncRunOptions& o) {
  TncRunResult r;
  // The flag starts true and is cleared only by a failed opening, so a set without any Open step
  // reports it as true.
  r.portOpened = true;
  auto wait = [&o](float seconds, bool with_events) {
    if (seconds <= 0) return;
    if (o.wait)
      o.wait(seconds, with_events);
    else if (with_events)
      platform::PauseWithEvents(seconds);
    else
      platform::Pause(seconds);
  };
  // The last characters read, so that an answer split between two reads is found;
  // what the set reads first stands at a line's start.
  std::string recent = "\n";
  // Once the answer is found, the check stops. Until then only the last four characters are kept,
  // enough for a four-character prompt split between two reads: "...cm" followed by "d:" still
  // yields "cmd:".
  auto read = [&] {
    const std::string got = port.ReadAll();
    if (got.empty()) return got;
    if (!r.tncAnswered) {
      recent += got;
      r.tncAnswered = HoldsTncAnswer(o.kind, recent);
      if (recent.size() > 4) recent.erase(0, recent.size() - 4);
    }
    if (o.input) o.input(got);
    return got;
  };
  auto goes_on = [&] {
    // The callback is asked before each step. When it ends the set, the pending input is still
    // read once so it reaches the input callback.
    if (!o.goOn || o.goOn()) return true;
    r.cut = true;
    read();  // what the TNC sent up to the end is handed on too
    return false;
  };
  // The device name is worked out once so each Open can tell whether the port is already open on
  // it.
  const std::string device = o.device.empty() ? platform::SerialDeviceForPort(o.portNumber) : o.device;
  for (const TncStep& st : set) {
    if (!goes_on()) return r;
    switch (st.action) {
      case TncAction::Open: {
        const std::string settings = st.bytes + ",N,8,1";
        // Pending input is read before the speed changes so it reaches the input callback and the
        // answer check, not the next reader.
        if (port.IsOpen() && port.DeviceName() == device) {
          read();  // what came before goes nowhere else
          port.SetLineSettings(settings);
          break;
        }
        if (!port.Open(o.portNumber, settings, o.device)) {
          r.portOpened = false;
          r.error = port.LastError();
          r.device = device;
          return r;  // nothing can reach the TNC: the rest of the set is skipped
        }
        r.device = port.DeviceName();
        break;
      }
      case TncAction::Send:
        port.Write(st.bytes);  // a failing write is skipped, as the waits go on
        break;
      case TncAction::Drain:
        read();
        // Input is read before waiting for the output to go out, which can take up to
        // drainTimeoutMs on a stuck line.
        port.WaitUntilWritten(o.drainTimeoutMs);
        break;
      case TncAction::DiscardInput: read(); break;
      case TncAction::AwaitPromptGone: {
        int reads = 0;
        for (;;) {
          // The loop head already asked goOn before the first turn, so it is asked again only from
          // the second turn on.
          if (reads > 0 && !goes_on()) return r;
          if (reads >= o.maxPromptReads) {
            r.promptLoopCut = true;
            break;
          }
          wait(st.wait, st.withEvents);
          ++reads;
          // Only the current read is checked, not the kept tail. An empty read also ends the loop.
          if (!reception::HoldsTncPrompt(read())) break;
        }
        // The continue skips the shared wait below, because each turn has already waited. With the
        // defaults, that is at most 30 turns of 1 s.
        continue;  // its wait belongs to each turn
      }
      case TncAction::Close:
        read();
        port.Close();
        break;
      case TncAction::Wait: break;
    }
    // Every other step's wait runs here, after its action, including the Wait step itself.
    wait(st.wait, st.withEvents);
  }
  if (o.closeAtEnd) {
    // Input that is still pending is read before the final close so it is not lost with the port.
    read();
    port.Close();
  }
  return r;
}

std::string TncKindName(int interface_kind) {
  switch (InterfaceKindOf(interface_kind)) {
    case InterfaceKind::Pk232: return "PK-232";
    case InterfaceKind::ScsTnc: return "SCS TNC";
    case InterfaceKind::ScsPtc: return "SCS PTC";
    default: return {};
  }
}

std::string TncRunMessage(const TncRunResult& r, const std::string& kind, int port_number) {
  const std::string com = "COM" + std::to_string(port_number);
  // Checks run in this order: a failed opening, then a missing answer, then a cut prompt loop.
  // Example: port 3 failing for the PK-232 gives "CANNOT OPEN COM3 FOR THE PK-232 - THE TNC WAS
  // NOT SET UP !", followed by the port's error on a new line when there is one.
  if (!r.portOpened) {
    std::string m = "CANNOT OPEN " + com + " FOR THE " + kind + " - THE TNC WAS NOT SET UP !";
    if (!r.error.empty()) m += "\r\n" + r.error;
    return m;
  }
  if (!r.tncAnswered) return NoAnswerText(kind, port_number) + " (" + r.device + ") - CHECK CABLE, SPEED AND POWER !";
  if (r.promptLoopCut) {
    return "THE " + kind + " ON " + com + " DID NOT STOP SENDING ITS PROMPT - CHECK THE TNC !";
  }
  return {};
}

}  // namespace zeblon::links
