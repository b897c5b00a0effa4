// The IGate: heard radio frames turned into APRS-IS lines, and the memory of
// the lines sent a moment ago.
//
// The receive pass cuts the frames once, for the store and the gate alike: each
// frame the store takes goes, before its payload is decoded, to the gate while
// the APRS-IS login is verified (FrameGate), and the gate turns that one frame
// into its line (GateLine). The gate never looks for frames in the text the
// interface read, so nothing in a payload ever becomes a frame of its own, and
// a frame split across reads is gated whole.
//
// A gated line is
//   SRC ">" DEST "," [each path element ","] "qAR," GATE ":" PAYLOAD CR LF
// with GATE the own call (trimmed), or "TCPIP" when the source begins with it.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reception/monitor_input.h"

namespace zeblon::reception {

// The line of one frame the pass cut (header line, CR LF, payload line, in the
// MonitorFrame form the pass works on), in the line format of the interface
// kind; nothing for a frame that must not be gated, or for a kind that does not
// gate. The frame's calls are read as the kind printed them: the PK-232 and the
// packet engine lose the first "*" of the header (for the engine, the heard
// mark or the engine's own mark), the SCS kinds keep every station's "*" and
// turn the blanks of the line into ","; a PK-232 address part ends at its first
// blank (its comma form keeps the path behind the destination). The TNC's
// prompts ahead of the header are left out. Not gated, that frame alone:
// "NOGATE", "RFONLY", "TCPIP" or "TCPXX" in the address part; a payload that
// begins with "}" (a third-party frame) or "?" (a query), or is blank up to
// its first CR, LF or NUL (which end the payload on the line); a source that
// is no call a radio frame carries, or that ">" does not follow (with the "*"
// that may mark it); an address part that holds a control byte.
std::optional<std::string> GateLine(InterfaceKind kind, std::string_view frameText, std::string_view txCall);

// The receive pass's hand-off to the IGate: every frame the pass cut and took
// (its source a call a radio frame carries, its header one the store reads,
// the own transmissions heard back included), while the login is verified.
struct FrameGate {
  std::function<bool()> verified;                        // AprsIsVerified
  std::function<void(std::string_view frameText)> gate;  // GateLine of the kind, then the uplink
  void Offer(std::string_view frameText) const;
};

// True for the kinds whose received frames are gated: 0, 1, 5 and 6.
bool IsGatingInterface(InterfaceKind kind);

// IGateDuplicateList: five slots of the lines last sent, slot 5 the newest. Two
// lines are the same frame when their first 8 and last 8 characters agree; a
// repeat within 30 s (counted in whole-second boundaries) is not sent again.
// The main cycle ages the list once per tick while the login is verified.
class IGateDuplicateList {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kSlots = 5;
  static constexpr int kRepeatSeconds = 30;

  // True when `line` repeats a remembered line sent less than 30 s before `now`.
  bool IsRepeat(std::string_view line, Clock::time_point now) const;
  // Slot 5 takes the line just sent.
  void Remember(std::string line, Clock::time_point now);
  // Every slot moves one place towards slot 1; slot 5's text becomes empty.
  void Age();
  // The text of slot 1 … 5.
  const std::string& Text(int slot) const { return slots_[slot - 1].text; }

 private:
  struct Slot {
    std::string text;
    Clock::time_point time{};
  };
  Slot slots_[kSlots];
};

}  // namespace zeblon::reception
