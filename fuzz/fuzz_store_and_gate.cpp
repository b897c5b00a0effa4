// libFuzzer target: the store and the IGate take the same frames. One input goes
// to the receive passes of one radio interface kind as the program runs them
// (the radio receiver's passes over the engine's texts, or over the TNC's reads
// through the serial reader's whole lines), cut into texts or reads anywhere and
// spread over passes as the input says; on the serial kinds the line may be lost
// after the last read, and the reader's end of the text at a loss follows it.
// Every frame a pass takes is handed to the gate, which makes its line as the
// uplink would send it (before the duplicate rule). A finding is:
// - a gated line whose source and payload are not those of a frame the pass took;
// - a frame the pass took and the gating rules allow that gives no line, or one
//   the rules refuse that gives a line;
// - a frame taken whose source is no call a radio frame carries;
// - a frame taken that is not, in the order the input gives them, a UI frame
//   whose header has that frame's source as its whole source (on the engine
//   kinds, in a text of its own: more frames than texts, or a frame made of a
//   payload, is a finding): a frame of another type (a connected session's, a
//   supervisory frame) taken for the gate, or a call cut short;
// - on the serial kinds, a frame taken whose header line in the input is not
//   followed by a whole text line that carries the frame's text: one the loss
//   of the line tore (the input's last line, without its line end), or one
//   longer than the reader's longest line (kLongestTncLine);
// - on the serial kinds, a frame taken whose header line is surely the text
//   line of a connected session's I frame (a whole line behind an I frame's
//   clean header, itself no such text line), which is text whatever it holds;
// - on the serial kinds, a clean UI frame not taken (a header of the kind's own
//   form with radio calls at a line's start, a printable text line that reads
//   as no header in any form, both whole) where nothing ahead of it can make it
//   anything else: the line ahead of it is no I frame's header in any reading,
//   or the text line of one (behind an I frame's text line, a UI frame's text
//   line shaped like another frame's header, a header whose source is longer
//   than a call, ...);
// - on the serial kinds, a frame taken whose text line starts as a header (the
//   PK-232's form on every serial kind's line, the SCS TNC's on the SCS kinds',
//   a line in that form read in it alone) or, on the PK-232, is its prompt
//   alone: such a UI frame had no text line (this takes in a gated line of the
//   PK-232 that carries a header as its payload);
// - a station stored whose frame never reached the gate (or, on the SCS kinds,
//   came in a connected session's frame, which the store takes as a UI frame).
//
// Input: the first byte chooses the kind, the second seeds the cuts, and on the
// serial kinds its top bit loses the line after the last read, and its bit 0x40
// has some passes read the port as a command set's answers (the reader drops
// the lines of their own there, and the prompts ahead of a header, and hands
// the frames among them by the same rules: every rule above holds all the
// same); the rest is what
// the interface delivers (for the engine kinds, texts separated by the byte
// 0xFE, each the data of one of the engine's frames).
#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/reception_host.h"
#include "links/agw_frame.h"
#include "links/radio_receiver.h"
#include "links/serial_tnc_reader.h"
#include "platform/wait.h"
#include "reception/frame_assembly.h"
#include "reception/frame_types.h"
#include "reception/igate.h"
#include "reception/station_record.h"
#include "reception/tnc_prompt.h"

using namespace zeblon::reception;

namespace {

// What a finding is about (the frame at work), printed with it.
std::string g_about;

// A finding names the rule it broke.
#define CHECK(what)                                                                               \
  do {                                                                                            \
    if (!(what)) {                                                                                \
      std::fprintf(stderr, "fuzz_store_and_gate:%d: %s\n%s\n", __LINE__, #what, g_about.c_str()); \
      std::abort();                                                                               \
    }                                                                                             \
  } while (false)

constexpr InterfaceKind kKinds[] = {InterfaceKind::AgwLocal, InterfaceKind::Pk232, InterfaceKind::AgwRemote,
                                    InterfaceKind::ScsTnc, InterfaceKind::ScsPtc};
constexpr std::string_view kTxCall = "N0CALL-1";

using zeblon::IsScs;
using zeblon::UsesPacketEngine;

// Upper case as the store makes it (Windows-1252 letters too).
std::string Upper(std::string_view s) { return UpperCase(s); }

// What the interfaces print, read apart from the program's own readers.

bool IsCallChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
bool IsAddressChar(char c) { return IsCallChar(c) || c == '-' || c == '*' || c == '>' || c == ','; }
bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}
bool EndsInUiMarker(std::string_view line) {
  return EndsWith(line, " <UI>:") || EndsWith(line, " [UI]:") || EndsWith(line, " (UI):");
}

// The lines of a TNC's text, without their line ends.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t from = 0; from <= text.size();) {
    std::size_t lf = text.find('\n', from);
    if (lf == std::string_view::npos) lf = text.size();
    std::string_view line = text.substr(from, lf - from);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    from = lf + 1;
  }
  return lines;
}

// The PK-232's line that ends in a UI frame's header whose whole source is
// `source`: "*" or ">" follows the source, and nothing of a call or a chain of
// calls stands right ahead of it (a "," cannot stand in a source: it is a break
// as a blank is). What the rest of the address holds is the gating rules' matter
// (a destination of any bytes but control bytes is the frame's own); noise that
// left a call of six characters or fewer cannot be told from a call.
bool Pk232UiHeader(std::string_view line, std::string_view source) {
  if (!EndsInUiMarker(line)) return false;
  const std::string_view address = line.substr(0, line.size() - 6);
  for (std::size_t at = address.find(source); at != std::string_view::npos; at = address.find(source, at + 1)) {
    const char behind = at + source.size() < address.size() ? address[at + source.size()] : '\0';
    if (behind != '>' && behind != '*') continue;
    if (at == 0 ||
        !(IsCallChar(address[at - 1]) || address[at - 1] == '-' || address[at - 1] == '*' || address[at - 1] == '>'))
      return true;
  }
  return false;
}

// The SCS TNC's header line of a UI frame whose source is `source`: between the
// "fm " that begins it (the PTC's behind its port number, "1:fm ", "2:fm ", as
// the program reads it), or else its last one, and the " to " behind that; the
// control field behind its last " ctl " a UI frame's. A line too long for the
// reader keeps only its end: its header starts at the last "fm ".
bool ScsUiHeader(std::string_view line, std::string_view source) {
  if (!EndsWith(line, " pid F0")) return false;
  const std::size_t ctl = line.rfind(" ctl ");
  if (ctl == std::string_view::npos || line.substr(ctl + 5, 2) != "UI") return false;
  const auto sourceAt = [&](std::size_t fm) {
    const std::size_t to = fm == std::string_view::npos ? fm : line.find(" to ", fm + 3);
    return to != std::string_view::npos && line.substr(fm + 3, to - fm - 3) == source;
  };
  const std::size_t first = ScsHeaderFm(line);
  return sourceAt(first == std::string_view::npos || line.size() > zeblon::links::kLongestTncLine ? line.rfind("fm ")
                                                                                                  : first) ||
         sourceAt(first);
}

// The engine's monitor text of a UI frame whose source is `source`: its header
// line (to the first CR) gives the source, blanks ahead of it, between its first
// ":Fm " and " To", and the frame's type behind the first " <" after them.
bool EngineUiText(std::string_view text, std::string_view source) {
  const std::string_view header = text.substr(0, text.find('\r'));
  const std::size_t fm = header.find(":Fm ");
  const std::size_t type = fm == std::string_view::npos ? fm : header.find(" <", fm);
  if (type == std::string_view::npos) return false;
  const auto blanksFrom = [header](std::size_t at) {
    while (at < header.size() && header[at] == ' ') ++at;
    return at;
  };
  const std::size_t at = blanksFrom(fm + 4);
  const std::size_t to = blanksFrom(at + source.size());  // blanks end the source
  return header.substr(at, source.size()) == source && to > at + source.size() && header.substr(to, 2) == "To" &&
         header.substr(blanksFrom(type + 2), 3) == "UI ";
}

// The types a TNC prints in its headers: the control field's names, and the
// PK-232's short forms of a connect and a disconnect request, a receiver not
// ready, a reject and a frame reject, which stand in its brackets alone.
constexpr std::string_view kTypeNames[] = {"UI", "I",    "RR",  "RNR",  "REJ", "SREJ", "SABM", "SABME", "DISC", "UA",
                                           "DM", "FRMR", "XID", "TEST", "C",   "D",    "RN",   "RJ",    "FR"};
constexpr std::string_view kPk232ShortForms[] = {"C", "D", "RN", "RJ", "FR"};

// The PK-232's type between its brackets: a type name, then fields of one
// capital and its digits, a blank ahead of each ("I R1 S2", "RR R3", "C").
bool IsPk232Type(std::string_view type) {
  const std::string_view name = type.substr(0, type.find(' '));
  if (std::find(std::begin(kTypeNames), std::end(kTypeNames), name) == std::end(kTypeNames)) return false;
  for (type.remove_prefix(name.size()); !type.empty();) {
    if (type.size() < 2 || type[0] != ' ' || type[1] < 'A' || type[1] > 'Z') return false;
    type.remove_prefix(2);
    while (!type.empty() && type[0] >= '0' && type[0] <= '9') type.remove_prefix(1);
  }
  return true;
}

// A line that is a frame's header as the PK-232 prints it, starting the line
// (behind its prompts): the address part of calls, a blank and the frame's type
// in brackets ("<UI>:", "<I R1 S2>:", "<RR R3>"); "TEST>PAYLOAD [OK]" is none.
bool IsPk232HeaderLine(std::string_view line) {
  std::string_view h = line.substr(HeaderStart(line));
  if (!h.empty() && h.back() == ':') h.remove_suffix(1);
  if (h.empty()) return false;
  const char close = h.back();
  const char open = close == '>' ? '<' : close == ']' ? '[' : close == ')' ? '(' : '\0';
  const std::size_t at = open == '\0' ? std::string_view::npos : h.rfind(open);
  if (at == std::string_view::npos || at < 2 || h[at - 1] != ' ') return false;
  if (!IsPk232Type(h.substr(at + 1, h.size() - at - 2))) return false;
  const std::string_view address = h.substr(0, at - 1);
  if (!std::all_of(address.begin(), address.end(), IsAddressChar)) return false;
  const std::size_t gt = address.find('>');
  const std::size_t call = address.find_first_of("-*>");
  return gt != std::string_view::npos && call >= 1 && call <= 6 &&
         address.substr(0, gt).find(',') == std::string_view::npos;
}

// A line that is a frame's header as the SCS TNC prints it, from the line's
// start (behind the PTC's port number, as the program reads it): "fm SRC to
// DEST [via DIGIS] ctl CONTROL [pid F0]", the control field a type a TNC
// prints (none of the PK-232's short forms), its counters and a mark of command
// or response at most, a blank ahead of the mark ("I03^", "RR3v", "UI v").
// "fm here to there ctl meeting" is none.
bool IsScsHeaderLine(std::string_view line) {
  line.remove_prefix(ScsPortNumberLength(line));
  if (line.substr(0, 3) != "fm ") return false;
  if (EndsWith(line, " pid F0")) line.remove_suffix(7);
  const std::size_t to = line.find(" to ", 3);
  const std::size_t ctl = line.rfind(" ctl ");
  if (to == std::string_view::npos || to == 3 || line.substr(3, to - 3).find(' ') != std::string_view::npos ||
      ctl == std::string_view::npos || ctl < to + 5)
    return false;
  std::string_view control = line.substr(ctl + 5);
  if (!control.empty() && std::string_view("^v+-").find(control.back()) != std::string_view::npos) {
    control.remove_suffix(1);
    if (!control.empty() && control.back() == ' ') control.remove_suffix(1);
  }
  while (!control.empty() && control.back() >= '0' && control.back() <= '9') control.remove_suffix(1);
  return std::find(std::begin(kPk232ShortForms), std::end(kPk232ShortForms), control) == std::end(kPk232ShortForms) &&
         std::find(std::begin(kTypeNames), std::end(kTypeNames), control) != std::end(kTypeNames);
}

// Frames whose reading leaves no doubt, in each serial TNC's own form: clean
// calls at a line's start, nothing else on the line.

// A call as a radio frame carries it: one to six capitals and digits, and an
// SSID of 1 to 15 after a "-".
bool IsCleanCall(std::string_view c) {
  const std::size_t dash = c.find('-');
  const std::string_view call = c.substr(0, dash);
  if (call.empty() || call.size() > 6) return false;
  for (const char ch : call)
    if (!((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'))) return false;
  if (dash == std::string_view::npos) return true;
  const std::string_view ssid = c.substr(dash + 1);
  return (ssid.size() == 1 && ssid[0] >= '1' && ssid[0] <= '9') ||
         (ssid.size() == 2 && ssid[0] == '1' && ssid[1] >= '0' && ssid[1] <= '5');
}

// Clean calls, each marked "*" at most, split at any of `breaks`.
bool AreCleanCalls(std::string_view calls, std::string_view breaks) {
  for (std::size_t from = 0;;) {
    const std::size_t end = calls.find_first_of(breaks, from);
    std::string_view call = calls.substr(from, end - from);
    if (!call.empty() && call.back() == '*') call.remove_suffix(1);
    if (!IsCleanCall(call)) return false;
    if (end == std::string_view::npos) return true;
    from = end + 1;
  }
}

// The types of a clean frame: a UI frame, a connected session's I frame.
enum class Clean { Ui, Information };

// The PK-232's header line of a clean frame: "SRC>DEST,DIGI* <UI>:" or
// "SRC>DIGI*>DEST [I R1 S2]:" (brackets of any of its three kinds), a text line
// to follow. The source, or "" where the line is no such header.
std::string_view CleanPk232Header(std::string_view line, Clean type) {
  if (line.size() < 4 || line.back() != ':') return {};
  const char close = line[line.size() - 2];
  const char open = close == '>' ? '<' : close == ']' ? '[' : close == ')' ? '(' : '\0';
  const std::size_t at = open == '\0' ? std::string_view::npos : line.rfind(open);
  if (at == std::string_view::npos || at < 4 || line[at - 1] != ' ') return {};
  const std::string_view name = line.substr(at + 1, line.size() - at - 3);
  if (type == Clean::Ui ? name != "UI" : name.substr(0, name.find(' ')) != "I" || !IsPk232Type(name)) return {};
  const std::string_view address = line.substr(0, at - 1);
  const std::size_t gt = address.find('>');
  // The destination (the last of the chain, ahead of the comma form's path)
  // bears no heard mark: the header would have no path ahead of it.
  const std::string_view chain = address.substr(0, address.find(','));
  if (gt == std::string_view::npos || !IsCleanCall(address.substr(0, gt)) ||
      !AreCleanCalls(address.substr(gt + 1), ">,") || chain.empty() || chain.back() == '*')
    return {};
  return address.substr(0, gt);
}

// The SCS TNC's header line of a clean frame with its text line to follow:
// "fm SRC to DEST [via DIGI1* DIGI2] ctl CONTROL pid F0", on the PTC behind its
// port number ("1:", "2:") or without it. The source, or "".
std::string_view CleanScsHeader(std::string_view line, bool ptc, Clean type) {
  if (ptc) line.remove_prefix(ScsPortNumberLength(line));
  constexpr std::string_view kPid = " pid F0";
  if (line.substr(0, 3) != "fm " || !EndsWith(line, kPid)) return {};
  line = line.substr(3, line.size() - 3 - kPid.size());
  const std::size_t to = line.find(" to ");
  const std::size_t ctl = line.find(" ctl ");
  if (to == std::string_view::npos || ctl == std::string_view::npos || ctl < to) return {};
  const std::string_view source = line.substr(0, to);
  std::string_view calls = line.substr(to + 4, ctl - to - 4);
  std::string_view control = line.substr(ctl + 5);
  if (!IsCleanCall(source)) return {};
  const std::size_t via = calls.find(" via ");
  if (via != std::string_view::npos) {
    if (!AreCleanCalls(calls.substr(via + 5), " ")) return {};
    calls = calls.substr(0, via);
  }
  if (!IsCleanCall(calls)) return {};
  // The control field: its type name, its counters, a mark of command or response at most.
  if (!control.empty() && std::string_view("^v+-").find(control.back()) != std::string_view::npos)
    control.remove_suffix(1);
  if (type == Clean::Ui) return control == "UI" ? source : std::string_view();
  if (control.substr(0, 1) != "I") return {};
  for (const char c : control.substr(1))
    if (c < '0' || c > '9') return {};
  return source;
}

// A clean header of the kind's own form.
std::string_view CleanHeader(InterfaceKind kind, std::string_view line, Clean type) {
  if (line.size() > zeblon::links::kLongestTncLine) return {};
  return IsScs(kind) ? CleanScsHeader(line, kind == InterfaceKind::ScsPtc, type) : CleanPk232Header(line, type);
}

// A line that any reading might take for a connected session's I frame header,
// in any form, at any place: its type in brackets, or an SCS control field
// naming it. The line after such a line may be that frame's text line.
bool MayBeIHeader(std::string_view line) {
  for (const std::string_view at : {"<I", "[I", "(I", " ctl I"})
    if (line.find(at) != std::string_view::npos) return true;
  return false;
}

// A frame's text line that no reading takes for anything but text: printable,
// short, not blank (the pass takes no frame without a report), no header's end
// in any form (a type's bracket, a ":"), no SCS header's words, no prompt, no
// third-party frame.
bool IsCleanText(std::string_view text) {
  if (text.find_first_not_of(' ') == std::string_view::npos || text.size() > 256 || text[0] == '}') return false;
  for (const char c : text)
    if (c < 0x20 || c > 0x7E) return false;
  if (std::string_view(":>])").find(text.back()) != std::string_view::npos) return false;
  for (const std::string_view word : {"fm", "pid", "cmd:"})
    if (text.find(word) != std::string_view::npos) return false;
  return true;
}

// The text a frame taken carries: its payload line without its line end.
std::string_view Carried(std::string_view frame) {
  std::string_view payload = frame.substr(frame.find("\r\n") + 2);
  if (!payload.empty() && payload.back() == '\r') payload.remove_suffix(1);
  return payload;
}

// The gating rules, read off the frame in the form the pass took it, written
// apart from the gate's own code: the line the uplink must send, or "" for none.
struct Expected {
  std::string source, payload;
  bool gated = false;
};

Expected ExpectedOf(InterfaceKind kind, std::string_view frame) {
  Expected e;
  const std::size_t lineEnd = frame.find("\r\n");
  CHECK(lineEnd != std::string_view::npos);
  std::string_view header = frame.substr(0, lineEnd);
  CHECK(header.size() >= 6 &&
        (header.substr(header.size() - 6) == " <UI>:" || header.substr(header.size() - 6) == " [UI]:" ||
         header.substr(header.size() - 6) == " (UI):"));
  header.remove_suffix(6);
  header.remove_prefix(HeaderStart(header));
  e.source = std::string(HeaderSource(frame));
  std::string_view payload = frame.substr(lineEnd + 2);
  payload = payload.substr(0, payload.find_first_of(std::string_view("\r\n\0", 3)));
  e.payload = std::string(payload);
  if (!IsGatingInterface(kind)) return e;
  const bool blank = payload.find_first_not_of(' ') == std::string_view::npos;
  if (blank || payload[0] == '}' || payload[0] == '?') return e;
  // The address part: the PK-232's and the engine's up to the first blank.
  const std::string_view address = IsScs(kind) ? header : header.substr(0, header.find(' '));
  // The words are looked for in the address the line carries: the PK-232's and
  // the engine's without their first "*".
  std::string carried(address);
  if (!IsScs(kind) && carried.find('*') != std::string::npos) carried.erase(carried.find('*'), 1);
  for (std::string_view word : {"NOGATE", "RFONLY", "TCPIP", "TCPXX"})
    if (carried.find(word) != std::string::npos) return e;
  for (const char c : address)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return e;
  // The source ends at ">", or at a "*" right ahead of it.
  const std::string_view afterSource = address.substr(e.source.size());
  if (afterSource.substr(0, 1) != ">" && afterSource.substr(0, 2) != "*>") return e;
  e.gated = true;
  return e;
}

// The passes of one kind, kept for the process as the program keeps its receiver.
struct KindPasses {
  explicit KindPasses(InterfaceKind k) : kind(k) {
    settings.file.InterfaceKind = zeblon::ModemNumber(kind);
    settings.file.LogsOn = 0;
    settings.file.SmartLog = 0;
    settings.in.ownEchoHeader = "N0CALL-1*>WIDE1-1>APRS";
    settings.in.txCall = std::string(kTxCall);
    settings.ApplyTo(state);
    rx = std::make_unique<zeblon::links::RadioReceiver>(state, host, chat);
    rx->SetGate({[] { return true; },
                 [this](std::string_view frame) {
                   taken.emplace_back(frame);
                   lines.push_back(GateLine(kind, frame, kTxCall));
                 }});
    // The serial reader's Read: what the port holds as whole lines; at a loss of
    // the line, what came before it, then the end of the text (FlushLines).
    rx->AttachTnc([this] {
      tncLines.amongAnswers = amongAnswers;
      std::string text = zeblon::links::TakeWholeLines(std::exchange(read, {}), tncLines);
      if (lineLost) {
        text += zeblon::links::TakeWholeLines(std::exchange(read, {}), tncLines);
        text += zeblon::links::FlushLines(tncLines);
        lineLost = false;
      }
      return text;
    });
  }
  void Pass() {
    rx->DecodeReceivedTraffic();
    for (int i = 0; i < 1000 && rx->WorkLeft(); ++i) rx->DecodeReceivedTraffic();
  }

  InterfaceKind kind;
  zeblon_fuzz::FuzzSettings settings;
  ReceptionState state;
  zeblon_fuzz::FuzzHost host;
  ChatLines chat;
  std::unique_ptr<zeblon::links::RadioReceiver> rx;
  std::string read;
  bool lineLost = false;      // the line goes away once the port holds the input's last read
  bool amongAnswers = false;  // the next read is a command set's
  zeblon::links::TncLineState tncLines;
  std::vector<std::string> taken;
  std::vector<std::optional<std::string>> lines;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const bool quickPauses = [] {
    // The SCS reads' pauses pass at once: the fuzzer's time goes to the passes.
    platform::SetWaitClock([t = 0.0]() mutable { return t += 1.0; });
    return true;
  }();
  (void)quickPauses;
  const InterfaceKind kind = kKinds[data[0] % std::size(kKinds)];
  std::mt19937 cuts(data[1]);
  const std::string_view input(reinterpret_cast<const char*>(data) + 2, size - 2);

  static std::unique_ptr<KindPasses> all[std::size(kKinds)];
  std::unique_ptr<KindPasses>& slot = all[data[0] % std::size(kKinds)];
  if (!slot) slot = std::make_unique<KindPasses>(kind);
  KindPasses& p = *slot;
  p.state.ResetReceiveBuffer();
  p.state.ClearMoniAll();
  p.tncLines = {};
  p.tncLines.pk232Forms = kind == InterfaceKind::Pk232;
  // A serial TNC's line is lost after the last read where the second byte's top bit says so.
  const bool lost = !UsesPacketEngine(kind) && (data[1] & 0x80) != 0;
  p.lineLost = lost && input.empty();
  const bool answers = !UsesPacketEngine(kind) && (data[1] & 0x40) != 0;
  p.amongAnswers = false;
  p.taken.clear();
  p.lines.clear();

  std::vector<std::string> texts;  // the engine kinds' texts, as the link hands them over
  if (UsesPacketEngine(kind)) {
    std::size_t from = 0;
    for (;;) {
      const std::size_t sep = input.find('\xFE', from);
      texts.push_back(zeblon::links::AgwMonitorText(std::string(input.substr(from, sep - from))));
      if (sep == std::string_view::npos) break;
      from = sep + 1;
    }
    for (const std::string& t : texts) {
      p.rx->EngineText(t);
      if (cuts() % 3 == 0) p.Pass();
    }
  } else {
    // Reads cut anywhere; a pass after some, so that reads also pile up at the port.
    for (std::size_t at = 0; at < input.size();) {
      const std::size_t n = 1 + cuts() % 64;
      if (answers) p.amongAnswers = cuts() % 2 == 0;
      p.read += input.substr(at, n);
      at += n;
      if (at >= input.size()) p.lineLost = lost;
      if (cuts() % 4 != 0) p.Pass();
    }
  }
  // The main cycle's passes until nothing more is taken.
  p.amongAnswers = false;
  for (int i = 0; i < 4; ++i) p.Pass();
  CHECK(p.lines.size() == p.taken.size());

  // Every frame taken: a radio call's, gated as the rules say, with its own source and payload.
  for (std::size_t i = 0; i < p.taken.size(); ++i) {
    const std::string& frame = p.taken[i];
    g_about = "frame: " + frame + "\nline: " + p.lines[i].value_or("(none)");
    CHECK(IsRadioSourceCall(FrameSource(kind, frame)));
    const Expected e = ExpectedOf(kind, frame);
    const std::optional<std::string>& line = p.lines[i];
    CHECK(line.has_value() == e.gated);
    if (!line) continue;
    CHECK(line->size() > 2 && line->substr(line->size() - 2) == "\r\n");
    CHECK(line->find_first_of(std::string_view("\r\n\0", 3)) == line->size() - 2);
    CHECK(line->compare(0, e.source.size() + 1, e.source + ">") == 0);
    // The head ends with "qAR" and the gate call (TCPIP for the own call); the payload as it came follows.
    const std::string tail = ":" + e.payload + "\r\n";
    CHECK(line->size() >= tail.size() && line->compare(line->size() - tail.size(), tail.size(), tail) == 0);
    const std::string head = line->substr(0, line->size() - tail.size());
    const std::string gate = std::string(",qAR,") + (line->rfind(kTxCall, 0) == 0 ? "TCPIP" : std::string(kTxCall));
    CHECK(head.size() >= gate.size() && head.compare(head.size() - gate.size(), gate.size(), gate) == 0);
  }

  // Every frame taken is, in the input's order, a UI frame whose header has the
  // frame's source as its whole source; the engine kinds' each in a text of its
  // own; the serial kinds' with its text line behind it, whole (line-ended, not
  // too long), carrying that line's text, and never a connected session's text.
  const std::vector<std::string_view> lines = UsesPacketEngine(kind) ? std::vector<std::string_view>{} : Lines(input);
  // The lines that are surely a connected session's text: each whole (a line
  // cut for its length is no one's text line, and the frame ahead of it goes),
  // behind an I frame's clean header that is no such text line itself (the line
  // ahead of it is no I frame's header in any reading).
  std::vector<bool> sessionText(lines.size());
  for (std::size_t l = 1; l < lines.size(); ++l)
    sessionText[l] = lines[l].size() <= zeblon::links::kLongestTncLine &&
                     !CleanHeader(kind, lines[l - 1], Clean::Information).empty() &&
                     (l == 1 || !MayBeIHeader(lines[l - 2]));
  std::size_t next = 0;
  for (std::size_t i = 0; i < p.taken.size(); ++i) {
    const std::string& frame = p.taken[i];
    g_about = "frame: " + frame + "\nline: " + p.lines[i].value_or("(none)");
    const std::string source(FrameSource(kind, frame));
    if (UsesPacketEngine(kind)) {
      while (next < texts.size() && !EngineUiText(texts[next], source)) ++next;
      CHECK(next < texts.size());
      ++next;
      continue;
    }
    // The SCS TNC's text lines in the PK-232's form read as its frames too (a
    // connected session's text that holds a header behind a line end).
    const auto uiHeader = [&](std::size_t l) {
      return (IsScs(kind) && ScsUiHeader(lines[l], source)) || Pk232UiHeader(lines[l], source);
    };
    // A line that starts as a header is never a UI frame's text line (the frame
    // had none). The PK-232's form is read on every serial kind's line, the SCS
    // TNC's on the SCS kinds', where a line that begins or ends as the SCS TNC's
    // header ("fm ", the PTC's "1:fm ", "2:fm ", " pid F0") is read in that form
    // alone.
    const auto startsAsHeader = [kind](std::string_view line) {
      const bool scsForm = IsScs(kind) && (ScsHeaderFm(line) != std::string_view::npos || EndsWith(line, " pid F0"));
      return (!scsForm && IsPk232HeaderLine(line)) || (IsScs(kind) && IsScsHeaderLine(line));
    };
    // Nor is the PK-232's prompt alone on its line ("cmd:", once or more, blanks
    // behind at most), which it prints after a command or its own transmission.
    const auto promptAlone = [kind](std::string_view line) {
      std::string_view prompts = line.substr(0, line.find_last_not_of(' ') + 1);
      while (prompts.substr(0, 4) == "cmd:") prompts.remove_prefix(4);
      return kind == InterfaceKind::Pk232 && prompts.empty() && line.substr(0, 4) == "cmd:";
    };
    // Why a header line with the frame's source is not the frame's: the first
    // telling reason met.
    enum class Miss {
      NoUiHeader,
      TextLineDiffers,
      TextLineTorn,
      TextLineCut,
      TextLineIsHeader,
      TextLineIsPrompt,
      HeaderIsSessionText
    } miss = Miss::NoUiHeader;
    const std::string_view carried = Carried(frame);
    for (; next < lines.size(); ++next) {
      if (!uiHeader(next)) continue;
      const std::string_view textLine = next + 1 < lines.size() ? lines[next + 1] : std::string_view();
      // The text line as the frame carries it: the SCS conversion's up to its first CR.
      const std::string_view text = IsScs(kind) ? textLine.substr(0, textLine.find('\r')) : textLine;
      Miss why = Miss::TextLineDiffers;
      if (text.substr(0, carried.size()) == carried) {
        if (next + 2 >= lines.size()) {
          why = Miss::TextLineTorn;
        } else if (textLine.size() > zeblon::links::kLongestTncLine) {
          why = Miss::TextLineCut;
        } else if (text.size() == carried.size()) {
          why = sessionText[next]          ? Miss::HeaderIsSessionText
                : startsAsHeader(textLine) ? Miss::TextLineIsHeader
                : promptAlone(textLine)    ? Miss::TextLineIsPrompt
                                           : Miss::NoUiHeader;
          if (why == Miss::NoUiHeader) break;
        }
      }
      if (miss == Miss::NoUiHeader || miss == Miss::TextLineDiffers) miss = why;
    }
    if (next >= lines.size()) {
      // The rule the frame broke.
      CHECK(miss != Miss::HeaderIsSessionText);  // a connected session's text line taken for a UI frame's header
      CHECK(miss != Miss::TextLineTorn);         // a frame whose text line a loss of the line tore
      CHECK(miss != Miss::TextLineCut);          // a frame whose text line was cut for its length
      CHECK(miss != Miss::TextLineIsHeader);     // a frame whose text line starts as a header
      CHECK(miss != Miss::TextLineIsPrompt);     // a frame whose text line is the PK-232's prompt alone
      CHECK(miss != Miss::TextLineDiffers);      // a frame with a text line its header line has not
      CHECK(miss != Miss::NoUiHeader);           // a frame no UI frame's header of the input gives
    }
    next += 2;
  }

  // Every clean UI frame that no reading can take for anything else is taken:
  // its header a clean one of the kind's form at a line's start, its text line
  // clean and line-ended, and the line ahead of it no I frame's header in any
  // reading, or the text line of one that surely is (a session's text line
  // never holds the next frame). Counted by source and text: each frame taken
  // pays for one frame of the input.
  if (!UsesPacketEngine(kind)) {
    std::map<std::string, long> owed;
    for (std::size_t h = 0; h + 2 < lines.size(); ++h) {
      const std::string_view source = CleanHeader(kind, lines[h], Clean::Ui);
      if (source.empty() || !IsCleanText(lines[h + 1])) continue;
      if (h == 0 || !MayBeIHeader(lines[h - 1]) || sessionText[h - 1])
        ++owed[std::string(source) + "\r\n" + std::string(lines[h + 1])];
    }
    for (const std::string& frame : p.taken) {
      const auto it = owed.find(std::string(FrameSource(kind, frame)) + "\r\n" + std::string(Carried(frame)));
      if (it != owed.end()) --it->second;
    }
    for (const auto& [frame, count] : owed) {
      g_about = "a clean frame (source, text) not taken: " + frame;
      CHECK(count <= 0);
    }
  }

  // The SCS kinds' frames of connected sessions: stored as UI frames are, never gated.
  std::vector<std::string> connected;
  if (IsScs(kind)) {
    for (std::size_t l = 0; l < lines.size(); ++l) {
      const std::size_t ctl = lines[l].rfind(" ctl ");
      if (EndsWith(lines[l], " pid F0") && ctl != std::string_view::npos && lines[l].substr(ctl + 5, 2) != "UI")
        connected.push_back(std::string(lines[l]) + "\r\n" + std::string(l + 1 < lines.size() ? lines[l + 1] : ""));
    }
  }

  // Every station stored came with a frame the gate was handed.
  for (int i = 1; i <= p.state.stations.MoniAllCount(); ++i) {
    const std::string call = Upper(std::string(RecordView(p.state.stations.MoniAll()[i]).Call()));
    bool found = false;
    // The record holds its call upper-cased, control bytes made "_" (a third-party frame's inner call too).
    for (const std::string& frame : p.taken) found = found || Upper(Printable(frame)).find(call) != std::string::npos;
    for (const std::string& frame : connected) found = found || Upper(Printable(frame)).find(call) != std::string::npos;
    g_about = "stored: " + call;
    CHECK(found);
  }
  return 0;
}
