#include "reception/igate.h"

#include <algorithm>

#include "reception/frame_assembly.h"
#include "reception/tnc_prompt.h"
#include "settings/text_files.h"

namespace zeblon::reception {
namespace {

constexpr std::size_t npos = std::string_view::npos;

bool HoldsNoGateWord(std::string_view header) {
  for (std::string_view word : {"NOGATE", "RFONLY", "TCPIP", "TCPXX"}) {
    if (header.find(word) != npos) return true;
  }
  return false;
}

// The payload as it goes on the line: a CR, LF or NUL ends it, since the server
// would take what follows for a line of its own.
std::string_view PayloadForLine(std::string_view payload) {
  const std::size_t cut = payload.find_first_of(std::string_view("\r\n\0", 3));
  return cut == npos ? payload : payload.substr(0, cut);
}

// SRC ">" DEST "," path ",", "qAR," and the gate call, ":" (the part before the payload).
std::string LineHead(std::string_view src, std::string_view dest, std::string_view path, std::string_view gateCall) {
  std::string head;
  head.reserve(src.size() + dest.size() + path.size() + gateCall.size() + 10);
  head.append(src).append(">").append(dest).append(",");
  if (!path.empty()) head.append(path).append(",");
  head.append("qAR,");
  // The own station's frames (the own call, also with another SSID) go as TCPIP.
  const std::string_view src_and_on = head;
  if (src_and_on.substr(0, gateCall.size()) == gateCall) {
    head.append("TCPIP");
  } else {
    head.append(gateCall);
  }
  head.append(":");
  return head;
}

}  // namespace

std::optional<std::string> GateLine(InterfaceKind kind, std::string_view frameText, std::string_view txCall) {
  if (!IsGatingInterface(kind)) return std::nullopt;
  const std::string gateCall = Trim(txCall);
  if (gateCall.empty()) return std::nullopt;  // no own call: no gate call to put on the lines
  const std::size_t lineEnd = frameText.find("\r\n");
  if (lineEnd == npos) return std::nullopt;
  std::string_view header = frameText.substr(0, lineEnd);
  if (!EndsInUiMarker(header)) return std::nullopt;
  header.remove_suffix(kUiMarkerLength);
  // The TNC's prompts ahead of the header are no part of it.
  header.remove_prefix(HeaderStart(header));

  // Gating rules that look at the payload: a third-party frame or a query is
  // not gated, nor a payload that is blank up to its first CR, LF or NUL.
  const std::string_view payload = PayloadForLine(frameText.substr(lineEnd + 2));
  if (TrimView(payload).empty()) return std::nullopt;
  if (payload.front() == '}' || payload.front() == '?') return std::nullopt;

  // The address part: the calls joined by ">" (the PK-232's comma form keeps its
  // path behind the destination). The serial TNC's header line ends it at its
  // first blank; the SCS kinds turn every blank of the line into ",".
  std::string address(IsScs(kind) ? header : header.substr(0, header.find(' ')));
  // The source as the store reads it: up to its "*" or ">", which must end it.
  const std::size_t sourceEnd = address.find_first_of("*>");
  if (sourceEnd == std::string::npos || sourceEnd == 0) return std::nullopt;
  if (address[sourceEnd] == '*' && address.compare(sourceEnd, 2, "*>") != 0) return std::nullopt;
  if (IsScs(kind)) {
    // The SCS kinds keep the stations' marks; the one after the source only
    // says that no station repeated the frame.
    if (address[sourceEnd] == '*') address.erase(sourceEnd, 1);
  } else {
    const std::size_t star = address.find('*');
    if (star != std::string::npos) address.erase(star, 1);
  }
  const std::size_t first = address.find('>');
  if (first == std::string::npos) return std::nullopt;
  const std::size_t last = address.rfind('>');
  const std::string_view src = std::string_view(address).substr(0, first);
  const std::string_view dest = std::string_view(address).substr(last + 1);
  std::string path;
  if (last > first) {
    path.assign(address, first + 1, last - first - 1);
    std::replace(path.begin(), path.end(), '>', ',');
  }
  if (!IsRadioSourceCall(src)) return std::nullopt;
  // A control byte (a NUL, a line end) has no place in the line's header: the
  // server would cut the line there or take it for another.
  for (const char c : address)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
  std::string rebuilt = std::string(src) + ">" + std::string(dest) + ",";
  if (!path.empty()) rebuilt += path + ",";
  if (HoldsNoGateWord(rebuilt)) return std::nullopt;

  std::string line = LineHead(src, dest, path, gateCall);
  if (IsScs(kind)) std::replace(line.begin(), line.end(), ' ', ',');
  line.append(payload).append("\r\n");
  return line;
}

void FrameGate::Offer(std::string_view frameText) const {
  if (verified && gate && verified()) gate(frameText);
}

bool IsGatingInterface(InterfaceKind kind) {
  return kind == InterfaceKind::AgwLocal || kind == InterfaceKind::Pk232 || kind == InterfaceKind::ScsTnc ||
         kind == InterfaceKind::ScsPtc;
}

// ---------------------------------------------------------------------------

namespace {

std::string_view FirstEight(std::string_view s) { return s.substr(0, std::min<std::size_t>(8, s.size())); }
std::string_view LastEight(std::string_view s) { return s.substr(s.size() - std::min<std::size_t>(8, s.size())); }

// Whole seconds from `then` to `now`, counted in second boundaries.
long long SecondBoundaries(IGateDuplicateList::Clock::time_point then, IGateDuplicateList::Clock::time_point now) {
  using std::chrono::duration_cast;
  using std::chrono::seconds;
  return duration_cast<seconds>(now.time_since_epoch()).count() -
         duration_cast<seconds>(then.time_since_epoch()).count();
}

}  // namespace

bool IGateDuplicateList::IsRepeat(std::string_view line, Clock::time_point now) const {
  for (const Slot& s : slots_) {
    if (s.text.empty()) continue;
    if (FirstEight(line) == FirstEight(s.text) && LastEight(line) == LastEight(s.text) &&
        SecondBoundaries(s.time, now) < kRepeatSeconds) {
      return true;
    }
  }
  return false;
}

void IGateDuplicateList::Remember(std::string line, Clock::time_point now) {
  slots_[kSlots - 1].text = std::move(line);
  slots_[kSlots - 1].time = now;
}

void IGateDuplicateList::Age() {
  for (int i = 0; i < kSlots - 1; ++i) slots_[i] = slots_[i + 1];
  slots_[kSlots - 1].text.clear();
}

}  // namespace zeblon::reception
