#include "links/serial_tnc_reader.h"

#include <algorithm>
#include <utility>

#include "platform/serial_port.h"
#include "platform/wait.h"
#include "reception/frame_assembly.h"
#include "reception/tnc_prompt.h"

namespace zeblon::links {

namespace {

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// A character of an address part as the PK-232 prints it: calls chained by ">",
// or the destination and path after the first ">" separated by ",".
bool InAddressPart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '*' || c == '>' || c == ',';
}

// The last characters of an overlong line kept: enough for a header.
constexpr std::size_t kKeptTail = kLongestTncLine + 1;

void KeepLast(std::string& tail, std::string_view more) {
  if (more.size() >= kKeptTail) {
    tail.assign(more.substr(more.size() - kKeptTail));
    return;
  }
  tail += more;
  if (tail.size() > kKeptTail) tail.erase(0, tail.size() - kKeptTail);
}

// A line without its CR (the LF is never part of it).
std::string_view WithoutCr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// True when the line is a frame's header line: one whose header is told, or
// any line that ends in a UI marker, which the receive pass takes for a header
// whatever its address holds (its payload line must stay with it).
bool IsHeaderLine(std::string_view line) {
  return FrameHeaderStart(line, true) != std::string_view::npos || reception::EndsInUiMarker(line);
}

// Hands over one whole line (without its line end): a header line waits for the
// line after it, which is its payload line whatever it holds (as the receive
// pass reads it), and goes with it.
void HandLine(std::string& out, TncLineState& s, std::string_view line) {
  if (!s.header.empty()) {
    out += s.header;
    s.header.clear();
    out += line;
    out += "\r\n";
    return;
  }
  if (IsHeaderLine(line)) {
    s.header.assign(line).append("\r\n");
    return;
  }
  out += line;
  out += "\r\n";
}

// A line that has come whole and not too long.
void EndLine(std::string& out, TncLineState& s, std::string_view line) {
  // The payload line of the header that waits: handed whole, never taken apart.
  if (!s.header.empty()) {
    HandLine(out, s, line);
    return;
  }
  if (s.payloadLost) {
    s.payloadLost = false;
    if (!IsHeaderLine(line)) return;  // the payload of a header lost in junk
  }
  const FrameHeader h = FindFrameHeader(line, true);
  if (h.kind == FrameHeader::Untold) {
    s.payloadLost = true;  // junk ran into the header's call: the frame goes whole
    return;
  }
  // Junk that ran into a header within the line stands on a line of its own;
  // so does a prompt ahead of an SCS header, which is found only at a line's
  // start. A PK-232 header that starts behind the TNC's prompts keeps them (and
  // what ran in ahead of them): every reader of the line reads them as no part of it.
  const bool pk232Prompt = h.start > 0 && reception::HeaderStart(line) == h.start && !EndsWith(line, " pid F0");
  if (h.kind == FrameHeader::Told && h.start > 0 && !pk232Prompt) {
    HandLine(out, s, line.substr(0, h.start));
    line.remove_prefix(h.start);
  }
  HandLine(out, s, line);
}

// The end of an overlong line: a frame header at its end stays.
void EndOverlongLine(std::string& out, TncLineState& s) {
  const std::string_view body = WithoutCr(s.tail);
  const FrameHeader h = FindFrameHeader(body, false);
  s.payloadLost = h.kind == FrameHeader::Untold;  // a header that cannot be told: its payload goes with it
  if (h.kind == FrameHeader::Told) HandLine(out, s, body.substr(h.start));
  s.overlong = false;
  s.tail.clear();
}

}  // namespace

FrameHeader FindFrameHeader(std::string_view line, bool atLineStart) {
  if (EndsWith(line, " pid F0")) {
    std::size_t fm = line.rfind("fm ");
    if (fm == std::string_view::npos) return {};
    if (fm >= 2 && line.substr(fm - 2, 2) == "1:") fm -= 2;
    return {FrameHeader::Told, fm};
  }
  for (std::string_view marker : reception::kUiMarkers) {
    if (!EndsWith(line, marker)) continue;
    const std::size_t end = line.size() - marker.size();
    std::size_t start = end;
    while (start > 0 && InAddressPart(line[start - 1])) --start;
    std::string_view address = line.substr(start, end - start);
    std::size_t gt = address.find('>');
    if (gt == std::string_view::npos) return {};
    // A "," cannot stand in the source call: the address part begins after the
    // last one ahead of the first ">".
    const std::size_t comma = address.substr(0, gt).rfind(',');
    if (comma != std::string_view::npos) {
      start += comma + 1;
      address.remove_prefix(comma + 1);
      gt -= comma + 1;
    }
    if (gt == 0) return {};
    // Whole only behind a character that cannot stand in it (or at a known line
    // start), and, at a line's start too, with a source call no longer than a
    // call can be: junk ahead might otherwise be the beginning of the source call.
    if (start == 0 && !atLineStart) return {FrameHeader::Untold, 0};
    if (address.find_first_of("-*>") > kLongestCall) return {FrameHeader::Untold, 0};
    return {FrameHeader::Told, start};
  }
  return {};
}

std::size_t FrameHeaderStart(std::string_view line, bool atLineStart) {
  const FrameHeader h = FindFrameHeader(line, atLineStart);
  return h.kind == FrameHeader::Told ? h.start : std::string_view::npos;
}

std::string TakeWholeLines(std::string_view text, TncLineState& s) {
  std::string out;
  out.reserve(std::min(text.size(), 2 * kLongestTncLine) + s.header.size() + s.line.size());
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    const bool ends = lf != std::string_view::npos;
    std::string_view piece = text.substr(0, ends ? lf : text.size());  // without its LF
    text.remove_prefix(piece.size() + (ends ? 1 : 0));
    if (!s.overlong) {
      // Room for the longest line and its CR.
      const std::size_t room = kLongestTncLine + 1 - s.line.size();
      s.line.append(piece.substr(0, std::min(room, piece.size())));
      const bool tooLong = piece.size() > room || (s.line.size() == kLongestTncLine + 1 && s.line.back() != '\r');
      if (tooLong) {
        // Ended where it passes the length; the rest is thrown away up to its line end.
        HandLine(out, s, std::string_view(s.line).substr(0, kLongestTncLine));
        s.overlong = true;
        KeepLast(s.tail, s.line);
        KeepLast(s.tail, piece.substr(std::min(room, piece.size())));
        s.line.clear();
      }
    } else {
      KeepLast(s.tail, piece);
    }
    if (!ends) continue;
    if (s.overlong) {
      EndOverlongLine(out, s);
    } else {
      EndLine(out, s, WithoutCr(s.line));
      s.line.clear();
    }
  }
  return out;
}

std::string FlushLines(TncLineState& s) {
  std::string out;
  if (s.overlong)
    EndOverlongLine(out, s);
  else if (!s.line.empty())
    EndLine(out, s, WithoutCr(s.line));
  out += s.header;
  s = TncLineState{};
  return out;
}

SerialTncReader::SerialTncReader(platform::SerialPort& port, std::string kindName, int portNumber,
                                 std::function<void(const std::string&)> notice)
    : port_(port), kindName_(std::move(kindName)), portNumber_(portNumber), notice_(std::move(notice)) {}

std::string SerialTncReader::Read() {
  if (!port_.IsOpen()) return {};
  lost_ = false;  // open again (the TX setup's OK reopens the port): a new loss is said again
  // What came before a loss is still in the port's buffer: it is read first.
  std::string text = TakeWholeLines(std::exchange(held_, {}) + port_.ReadAll(), lines_);
  if (port_.LineLost()) {
    text += TakeWholeLines(port_.ReadAll(), lines_);
    port_.Close();
    if (notice_) notice_("LINE TO THE " + kindName_ + " ON COM" + std::to_string(portNumber_) + " LOST");
    lost_ = true;
    // What waits is handed over; the line the loss tore is ended.
    text += FlushLines(lines_);
  }
  return text;
}

bool SerialTncReader::TextWaiting() { return !held_.empty() || (port_.IsOpen() && port_.InBufferCount() > 0); }

std::unique_ptr<reception::MonitorSource> SerialTncReader::SourceFor(reception::InterfaceKind kind,
                                                                     const std::string& receiveBuffer) {
  auto read = [this] { return Read(); };
  switch (kind) {
    case reception::InterfaceKind::Pk232: return std::make_unique<reception::Pk232Source>(read);
    case reception::InterfaceKind::ScsTnc:
    case reception::InterfaceKind::ScsPtc:
      return std::make_unique<reception::ScsSource>(
          read, [] { platform::Pause(0.01f); }, kind == reception::InterfaceKind::ScsPtc, scsFrames_, receiveBuffer);
    default: return nullptr;
  }
}

}  // namespace zeblon::links
