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
// - on the engine kinds, more frames than texts, or a frame whose source is not
//   in the header line of its own text (a frame made of a payload);
// - a station stored whose frame never reached the gate.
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
    CHECK(IsRadioSourceCall(HeaderSource(frame)));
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

  // The engine kinds: one text, one frame at most, its source in its own header line.
  if (UsesPacketEngine(kind)) {
    CHECK(p.taken.size() <= texts.size());
    std::size_t t = 0;
    for (const std::string& frame : p.taken) {
      const std::string source(HeaderSource(frame));
      while (t < texts.size() && texts[t].substr(0, texts[t].find('\r')).find(source) == std::string::npos) ++t;
      CHECK(t < texts.size());
      ++t;
    }
  }

  // Every station stored came with a frame the gate was handed.
  for (int i = 1; i <= p.state.stations.MoniAllCount(); ++i) {
    const std::string call = Upper(std::string(RecordView(p.state.stations.MoniAll()[i]).Call()));
    bool found = false;
    // The record holds its call upper-cased, control bytes made "_" (a third-party frame's inner call too).
    for (const std::string& frame : p.taken) found = found || Upper(Printable(frame)).find(call) != std::string::npos;
    CHECK(found);
  }
  return 0;
}
