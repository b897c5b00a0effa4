// libFuzzer target: the store and the IGate take the same frames. One input goes
// to the receive passes of one radio interface kind as the program runs them
// (the radio receiver's passes over the engine's texts, or over the TNC's reads
// through the serial reader's whole lines), cut into texts or reads anywhere and
// spread over passes as the input says. Every frame a pass takes is handed to
// the gate, which makes its line as the uplink would send it (before the
// duplicate rule). A finding is:
// - a gated line whose source and payload are not those of a frame the pass took;
// - a frame the pass took and the gating rules allow that gives no line, or one
//   the rules refuse that gives a line;
// - a frame taken whose source is no call a radio frame carries;
// - a frame taken that is not, in the order the input gives them, a UI frame
//   whose header has that frame's source as its whole source (on the engine
//   kinds, in a text of its own: more frames than texts, or a frame made of a
//   payload, is a finding): a frame of another type (a connected session's, a
//   supervisory frame) taken for the gate, or a call cut short;
// - a gated line of the PK-232 that carries a header as its payload;
// - a station stored whose frame never reached the gate (or, on the SCS kinds,
//   came in a connected session's frame, which the store takes as a UI frame).
//
// Input: the first byte chooses the kind, the second seeds the cuts; the rest
// is what the interface delivers (for the engine kinds, texts separated by the
// byte 0xFE, each the data of one of the engine's frames).
#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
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
// "fm " that begins it (the PTC's "1:fm "), or else its last one, and the " to "
// behind that; the control field behind its last " ctl " a UI frame's. A line
// too long for the reader keeps only its end: its header starts at the last "fm ".
bool ScsUiHeader(std::string_view line, std::string_view source) {
  if (!EndsWith(line, " pid F0")) return false;
  const std::size_t ctl = line.rfind(" ctl ");
  if (ctl == std::string_view::npos || line.substr(ctl + 5, 2) != "UI") return false;
  const auto sourceAt = [&](std::size_t fm) {
    const std::size_t to = fm == std::string_view::npos ? fm : line.find(" to ", fm + 3);
    return to != std::string_view::npos && line.substr(fm + 3, to - fm - 3) == source;
  };
  const std::size_t first = line.substr(0, 3) == "fm " ? 0 : line.substr(0, 5) == "1:fm " ? 2 : std::string_view::npos;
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
// PK-232's short forms of a connect and a disconnect request.
constexpr std::string_view kTypeNames[] = {"UI",   "I",  "RR", "RNR",  "REJ", "SREJ", "SABM", "SABME",
                                           "DISC", "UA", "DM", "FRMR", "XID", "TEST", "C",    "D"};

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
    rx->AttachTnc([this] { return zeblon::links::TakeWholeLines(std::exchange(read, {}), tncLines); });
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
      p.read += input.substr(at, n);
      at += n;
      if (cuts() % 4 != 0) p.Pass();
    }
  }
  // The main cycle's passes until nothing more is taken.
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
  // frame's source as its whole source; the engine kinds' each in a text of its own.
  const std::vector<std::string_view> lines = UsesPacketEngine(kind) ? std::vector<std::string_view>{} : Lines(input);
  std::size_t next = 0;
  for (std::size_t i = 0; i < p.taken.size(); ++i) {
    const std::string& frame = p.taken[i];
    g_about = "frame: " + frame + "\nline: " + p.lines[i].value_or("(none)");
    const std::string source(FrameSource(kind, frame));
    if (UsesPacketEngine(kind)) {
      while (next < texts.size() && !EngineUiText(texts[next], source)) ++next;
      CHECK(next < texts.size());
    } else {
      // The SCS TNC's text lines in the PK-232's form read as its frames too (a
      // connected session's text that holds a header behind a line end).
      while (next < lines.size() &&
             !((IsScs(kind) && ScsUiHeader(lines[next], source)) || Pk232UiHeader(lines[next], source)))
        ++next;
      CHECK(next < lines.size());
    }
    ++next;
    // The PK-232's payload line, when it came whole, is no header.
    if (kind == InterfaceKind::Pk232 && p.lines[i]) {
      std::string_view payload = std::string_view(frame).substr(frame.find("\r\n") + 2);
      if (!payload.empty() && payload.back() == '\r') payload.remove_suffix(1);
      CHECK(payload.size() >= zeblon::links::kLongestTncLine || !IsPk232HeaderLine(payload));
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
