/*
 * Encodes and decodes the engine's host frames. The builders write fields at fixed header offsets
 * (port 0, kind 4, calls 8 and 18, length 28, user bytes 32) and refuse calls that would overflow
 * their field. AgwFrameReader collects arrivals in partial_, moves each whole frame into the
 * frames_ queue and keeps any tail for the next Feed. Small helpers map radio modes and the
 * engine's port-count answer to port bytes.
 */
#include "links/agw_frame.h"

#include "geodesy/text.h"
#include "settings/text_files.h"

namespace zeblon::links {
namespace {

void PutCall(std::string& frame, std::size_t offset, std::string_view call) {
  // Overwrites exactly call.size() bytes, so the frame keeps its length; the caller must ensure
  // the call fits its 10-byte field.
  frame.replace(offset, call.size(), call);
}

std::string CallOf(std::string_view field) {
  const std::size_t nul = field.find('\0');
  // A field with no NUL yields all 10 characters, because substr with npos takes the rest.
  return std::string(field.substr(0, nul));
}

std::uint32_t LittleEndian32(std::string_view b) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[0])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[3])) << 24;
}

}  // namespace

std::optional<std::string> BuildAgwFrame(char kind, std::uint8_t port, std::string_view callFrom,
                                         std::string_view callTo, std::string_view data) {
  if (callFrom.size() > kAgwCallField || callTo.size() > kAgwCallField) return std::nullopt;
  // The header starts zero-filled, so unused bytes and call padding are NUL.
  std::string frame(kAgwHeaderSize, '\0');
  frame[0] = static_cast<char>(port);
  frame[4] = kind;
  PutCall(frame, 8, callFrom);
  PutCall(frame, 18, callTo);
  const std::uint32_t n = static_cast<std::uint32_t>(data.size());
  // Length in little-endian order: 300 is written as bytes 2C 01 00 00.
  for (int i = 0; i < 4; ++i) frame[28 + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
  frame.replace(32, 4, "ZEBL");
  frame.append(data);
  return frame;
}

std::optional<std::string> BuildUiFrameData(std::string_view path, std::string_view infoField) {
  std::string calls;
  int count = 0;
  std::string_view rest = TrimView(path);
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view call = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    if (call.empty()) continue;
    // The 255 test runs before a 256th call would be added, so the count always fits its single
    // byte.
    if (call.size() > kAgwCallField || count == 255) return std::nullopt;
    std::string field(kAgwCallField, '\0');
    field.replace(0, call.size(), call);
    calls += field;
    ++count;
  }
  // The count byte comes first, then the 10-byte call fields, then the information field.
  std::string data(1, static_cast<char>(count));
  data += calls;
  data.append(infoField);
  return data;
}

std::uint8_t AgwRadioPortFor(std::string_view radioMode, std::uint8_t current) {
  if (radioMode == "1200") return 1;
  if (LeadingNumber(radioMode) == 300) return 0;
  return current;
}

std::optional<int> AgwPortCount(std::string_view portInfo) {
  int count = 0;
  std::size_t i = 0;
  // Reads at most three leading digits: "2;Port1" gives 2.
  for (; i < portInfo.size() && portInfo[i] >= '0' && portInfo[i] <= '9' && i < 3; ++i)
    count = count * 10 + (portInfo[i] - '0');
  // The digits must end at ';', NUL or the end of the text, so "12x" and "1000" both give nullopt.
  if (i == 0 || (i < portInfo.size() && portInfo[i] != ';' && portInfo[i] != '\0')) return std::nullopt;
  if (count < 1 || count > 255) return std::nullopt;
  return count;
}

std::uint8_t AgwPortOnEngine(std::uint8_t wanted, std::optional<int> enginePorts) {
  // A wanted port 1 on a one-port engine becomes 0; with unknown ports, wanted is kept.
  return enginePorts && wanted >= *enginePorts ? 0 : wanted;
}

bool IsAgwMonitorKind(char kind) { return kind == 'U' || kind == 'I' || kind == 'S' || kind == 'T'; }

std::string AgwMonitorText(std::string data) {
  // Worked on in place: the trailing NUL bytes leave the room for a CR.
  while (!data.empty() && data.back() == '\0') data.pop_back();
  // Only a lone final CR gets a second one: "...\r\0" becomes "...\r\r", and "...\r\r" is left as
  // it is.
  if (!data.empty() && data.back() == '\r' && (data.size() < 2 || data[data.size() - 2] != '\r')) data += '\r';
  return data;
}

bool AgwFrameReader::Feed(std::string_view bytes) {
  partial_.append(bytes);
  std::size_t at = 0;
  bool ok = true;
  while (partial_.size() - at >= kAgwHeaderSize) {
    const std::string_view head(partial_.data() + at, kAgwHeaderSize);
    const std::uint32_t len = LittleEndian32(head.substr(28, 4));
    // An oversized length discards every buffered byte, because at jumps to the end and the erase
    // clears partial_; frames already queued stay.
    if (len > kAgwMaxDataLen) {
      ok = false;
      at = partial_.size();
      break;
    }
    // An incomplete frame waits in partial_ for the next Feed.
    if (partial_.size() - at < kAgwHeaderSize + len) break;
    AgwFrame f;
    f.port = static_cast<std::uint8_t>(head[0]);
    f.kind = head[4];
    f.pid = static_cast<std::uint8_t>(head[6]);
    f.callFrom = CallOf(head.substr(8, kAgwCallField));
    f.callTo = CallOf(head.substr(18, kAgwCallField));
    f.data.assign(partial_, at + kAgwHeaderSize, len);
    frames_.push_back(std::move(f));
    at += kAgwHeaderSize + len;
  }
  // A single erase drops all the frames consumed in this call.
  partial_.erase(0, at);
  return ok;
}

AgwFrame AgwFrameReader::Take() {
  // The caller must check HasFrame first, because front on an empty deque is undefined.
  AgwFrame f = std::move(frames_.front());
  frames_.pop_front();
  return f;
}

void AgwFrameReader::Clear() {
  partial_.clear();
  frames_.clear();
}

}  // namespace zeblon::links
