#include "reception/monitor_input.h"
#include "reception/frame_types.h"
#include "settings/text_files.h"

#include <algorithm>

namespace zeblon::reception {
namespace {

std::string_view Before(std::string_view s, std::string_view what) {
  const std::size_t p = s.find(what);
  return p == std::string_view::npos ? s : s.substr(0, p);
}

}  // namespace

std::optional<AgwMonitorParts> SplitAgwMonitorText(std::string_view t, std::size_t from) {
  const std::size_t cr = t.find('\r', from);
  if (cr == std::string_view::npos) return std::nullopt;
  const std::size_t payloadCr = t.find('\r', cr + 1);
  if (payloadCr == std::string_view::npos) return std::nullopt;
  AgwMonitorParts p;
  p.header = t.substr(from, cr - from);
  p.payload = t.substr(cr + 1, payloadCr - cr - 1);
  for (std::size_t at = payloadCr; at != std::string_view::npos; at = t.find('\r', at + 1)) {
    if (at + 1 < t.size() && (t[at + 1] == '\r' || t[at + 1] == '\0')) {
      p.end = at;
      return p;
    }
  }
  return std::nullopt;
}

namespace {

// True when a source can stand ahead of a header's first ">" as it is: one that
// holds a ">" would read as a shorter call heard via the rest, and one that
// ends in "*" as a shorter call with the heard mark.
bool SourceFitsHeader(std::string_view source) {
  return source.find('>') == std::string_view::npos && (source.empty() || source.back() != '*');
}

// An engine text from its port number on: the character ahead of the first
// ":Fm " of its first line (the header line, up to its first CR); empty when that
// holds none (or begins with it): a ":Fm " behind it is the payload's.
std::string_view FromPortNumber(std::string_view text) {
  const std::size_t fm = text.substr(0, text.find('\r')).find(":Fm ");
  if (fm == std::string_view::npos || fm == 0) return {};
  return text.substr(fm - 1);
}

// The places in an engine's monitor text (from its port number) that its
// conversion takes: the first line (header), the text from its sixth character
// (the source call's), the " To" that ends the source there, and the payload.
// Nothing where the text gives no frame.
struct AgwFramePlaces {
  std::string_view line;     // up to and including the first CR
  std::string_view from6;    // the first line from its sixth character, trimmed
  std::size_t to = 0;        // " To" in from6
  std::string_view payload;  // as SplitAgwMonitorText takes it
};

std::optional<AgwFramePlaces> FindAgwFrame(std::string_view t) {
  const std::optional<AgwMonitorParts> parts = SplitAgwMonitorText(t);
  if (!parts) return std::nullopt;
  AgwFramePlaces p;
  // The header fields come from the first line only, so that words of the
  // payload ("Via", "To ") never become part of the header.
  p.line = t.substr(0, parts->header.size() + 1);
  if (p.line.size() < 6) return std::nullopt;
  p.from6 = TrimView(p.line.substr(5));
  // The source is read whole: a "To" that a call's characters touch is part of it.
  p.to = p.from6.find(" To");
  if (p.to == std::string_view::npos) return std::nullopt;
  if (!SourceFitsHeader(TrimView(p.from6.substr(0, p.to)))) return std::nullopt;
  // Only a UI frame's text becomes a frame: the receive buffer's cut takes no
  // other, and would read the payload line behind another's header as a header
  // line of its own when it looks like one. A header line is one line.
  const std::size_t lt = p.line.find(" <");
  if (lt == std::string_view::npos || Before(TrimView(p.line.substr(lt + 2)), " ") != "UI") return std::nullopt;
  if (p.line.find('\n') != std::string_view::npos) return std::nullopt;
  // A line feed ends the payload as a CR does: the frame's text is one header
  // line and one payload line, whatever the payload holds.
  p.payload = parts->payload.substr(0, parts->payload.find('\n'));
  return p;
}

// ConvertAgwMonitorText appending to `out`; false (and nothing appended) where
// the conversion gives no frame. Works on views of the text, copying only what
// goes into the frame.
bool AppendAgwMonitorFrame(std::string& out, std::string_view text) {
  const std::string_view t = FromPortNumber(text);
  const std::optional<AgwFramePlaces> places = FindAgwFrame(t);
  if (!places) return false;
  const std::string_view line = places->line, from6 = places->from6;
  const std::size_t to = places->to;
  out += TrimView(from6.substr(0, to));
  if (line.find('*') == std::string_view::npos) out += '*';
  out += '>';
  const std::size_t via = line.find("Via");
  if (via != std::string_view::npos) {
    const std::size_t pathAt = out.size();
    out += TrimView(Before(TrimView(line.substr(via + 3)), "<"));
    std::replace(out.begin() + static_cast<std::ptrdiff_t>(pathAt), out.end(), ',', '>');
    out += '>';
  }
  const std::size_t toBlank = line.find("To ");
  if (toBlank != std::string_view::npos) {
    std::string_view dest = TrimView(line.substr(toBlank + 2));
    if (dest.find("Via") != std::string_view::npos)
      dest = Before(dest, "Via");
    else
      dest = Before(dest, " <");
    out += TrimView(dest);
  }
  out += " <UI>:\r\n";
  out += places->payload;
  out += "\r\n";
  return true;
}

}  // namespace

std::string ConvertAgwMonitorText(std::string_view t) {
  std::string frame;
  AppendAgwMonitorFrame(frame, t);
  return frame;
}

bool MakesAgwMonitorFrame(std::string_view text) { return FindAgwFrame(FromPortNumber(text)).has_value(); }

std::optional<std::string> TakePk232Read(std::string text) {
  if (text == "K\r\n" || text.size() < 10) return std::nullopt;
  const std::size_t crlf = text.find("\r\n");
  const std::string_view first = std::string_view(text).substr(0, crlf == std::string::npos ? text.size() : crlf + 2);
  if (first.find("<UI>") == std::string_view::npos && first.find("[UI]") == std::string_view::npos &&
      first.find("(UI)") == std::string_view::npos) {
    if (crlf == std::string::npos) return std::nullopt;  // a read without any line end
    text.erase(0, crlf);
    if (text.size() < 10) return std::nullopt;
    text.erase(0, 2);
  }
  return text;
}

namespace {

// Walks the complete SCS frames of a text of whole lines in order ("fm SRC to
// DEST [via DIGIS] ctl CONTROL pid F0" CR LF payload CR LF, also behind the
// PTC's port number of any port, "1:fm ", "2:fm "), handing `take` each frame's
// text (from its header line's start, the port number included, to its
// payload's line end), its fields and its type (its control field's). A header
// starts a line, as the serial reader hands it (junk that ran into a header
// goes on a line of its own): lines of other forms, and those whose control
// field names no frame type a TNC prints, are passed over and never hide the
// header after them.
template <typename Take>
void WalkScsFrames(std::string_view t, Take take) {
  std::size_t at = 0;  // where the next line starts
  for (;;) {
    // The next line that begins as a header, and its source's start.
    std::size_t h = std::string_view::npos, src = 0;
    for (std::size_t line = at; line < t.size();) {
      if (const std::size_t fm = ScsHeaderFm(t.substr(line)); fm != std::string_view::npos) {
        h = line;
        src = line + fm + 3;
        break;
      }
      const std::size_t lf = t.find('\n', line);
      if (lf == std::string_view::npos) break;
      line = lf + 1;
    }
    if (h == std::string_view::npos) break;
    const std::size_t start = h;
    const std::size_t lineEnd = t.find("\r\n", h);
    if (lineEnd == std::string_view::npos) break;
    const std::size_t payload = lineEnd + 2;
    const std::size_t end = t.find("\r\n", payload);
    if (end == std::string_view::npos) break;
    // A line that is no header: the search goes on at the next line.
    at = lineEnd + 2;
    // The header line: "fm SRC to DEST [via DIGIS] ctl CONTROL pid F0".
    const std::string_view line = t.substr(0, lineEnd);
    constexpr std::string_view kPid = " pid F0";
    if (line.size() < src + kPid.size() || line.substr(line.size() - kPid.size()) != kPid) continue;
    const std::size_t to = line.find(" to ", src);
    // " ctl " and " via " may share the blank that ends " to ".
    const std::size_t ctl = to == std::string_view::npos ? to : line.find(" ctl ", to + 3);
    if (ctl == std::string_view::npos) continue;
    const std::size_t via = line.find(" via ", to + 3);
    const auto between = [line](std::size_t from, std::size_t before) {
      return before > from ? line.substr(from, before - from) : std::string_view();
    };
    std::string_view dest, digiText;
    if (via < ctl) {
      dest = between(to + 4, via);
      digiText = between(via + 5, ctl);
    } else {
      dest = between(to + 4, ctl);
    }
    // A bare CR or LF ends the payload (the frame stays one header line and one payload line).
    const std::string_view payloadText = t.substr(payload, end - payload);
    // The control field is the TNC's own, the last before "pid F0", whatever the
    // addresses hold; a line whose control field names no frame type is no header.
    const FrameType type = ScsFrameType(between(line.rfind(" ctl ") + 5, line.size() - kPid.size()));
    if (type == FrameType::None) continue;
    const std::string_view source = line.substr(src, to - src);
    // A source that cannot stand in the header as it is: its frame is passed over.
    if (SourceFitsHeader(source))
      take(t.substr(start, end + 2 - start), source, dest, digiText,
           payloadText.substr(0, payloadText.find_first_of("\r\n")), type);
    at = end + 2;  // the line after the payload line
  }
}

}  // namespace

namespace {

void AppendScsFrame(std::string& out, std::string_view source, std::string_view dest, std::string_view digiText,
                    std::string_view payload) {
  out += source;
  if (!digiText.empty()) {
    std::string digis(digiText);
    std::replace(digis.begin(), digis.end(), ' ', '>');
    digis += '>';
    if (digis.find('*') == std::string::npos) out += '*';
    out += '>';
    out += digis;
  } else {
    out += '>';
  }
  out += dest;
  out += " <UI>:\r\n";
  out += payload;
  out += "\r\n";
}

}  // namespace

void AppendScsFrames(std::string& out, std::string_view text, std::vector<std::size_t>& connected) {
  WalkScsFrames(text, [&](std::string_view, std::string_view source, std::string_view dest, std::string_view digiText,
                          std::string_view payload, FrameType type) {
    if (type != FrameType::Ui) connected.push_back(out.size());
    AppendScsFrame(out, source, dest, digiText, payload);
  });
}

std::vector<std::string_view> ScsFrameTexts(std::string_view text) {
  std::vector<std::string_view> frames;
  WalkScsFrames(text, [&frames](std::string_view frame, std::string_view, std::string_view, std::string_view,
                                std::string_view, FrameType) { frames.push_back(frame); });
  return frames;
}

// ---------------------------------------------------------------------------

AgwLocalSource::AgwLocalSource(std::function<std::optional<std::string>()> getData) : getData_(std::move(getData)) {}

TurnRead AgwLocalSource::ReadTurn() {
  TurnRead r;
  for (;;) {
    std::optional<std::string> text = getData_();
    if (!text) break;
    if (text->size() > 4000) text->resize(4000);
    // A text that is no monitor text of one frame (no payload, a supervisory
    // frame's short text, a header line without its calls) is dropped alone;
    // the reading goes on with the next.
    AppendAgwMonitorFrame(r.text, *text);
  }
  return r;
}

AgwRemoteSource::AgwRemoteSource(std::function<std::optional<std::string>()> getText, std::function<bool()> dataPending)
    : getText_(std::move(getText)), dataPending_(std::move(dataPending)) {}

TurnRead AgwRemoteSource::ReadTurn() {
  TurnRead r;
  if (!dataPending_()) {
    r.leave = TurnRead::Leave::WithRedraw;
    return r;
  }
  // Each text alone: one that makes no frame is dropped, the texts behind it are taken.
  while (std::optional<std::string> text = getText_()) AppendAgwMonitorFrame(r.text, *text);
  return r;
}

Pk232Source::Pk232Source(std::function<std::string()> readPort) : readPort_(std::move(readPort)) {}

TurnRead Pk232Source::ReadTurn() {
  TurnRead r;
  std::optional<std::string> text = TakePk232Read(readPort_());
  if (!text) {
    r.leave = TurnRead::Leave::WithRedraw;
    return r;
  }
  r.text = std::move(*text);
  return r;
}

ScsSource::ScsSource(std::function<std::string()> readPort, std::function<void()> pause, WaitingTexts& waiting,
                     const std::string& receiveBuffer)
    : readPort_(std::move(readPort)), pause_(std::move(pause)), waiting_(waiting), receiveBuffer_(receiveBuffer) {}

void ScsSource::ReadPort() {
  std::string text = readPort_();
  std::size_t noted = text.size();
  if (pause_) pause_();
  for (int growths = 0;;) {
    text += readPort_();
    if (text.size() > kLongestScsRead || text.size() == noted) break;
    // Still growing at the fifth look: the read waits for no more. Its frames
    // are taken all the same, as those of a read past its longest length, so
    // that a busy channel or junk read with a frame never costs the frame.
    if (++growths == 5) break;
    if (pause_) pause_();
    noted = text.size();
  }
  for (const std::string_view frame : ScsFrameTexts(text)) waiting_.Push(std::string(frame));
}

TurnRead ScsSource::ReadTurn() {
  TurnRead r;
  // The port is read again once every frame read before has gone to the pass.
  if (waiting_.Empty()) ReadPort();
  if (receiveBuffer_.size() >= kTurnShare) return r;
  while (r.text.size() < kTurnShare && !waiting_.Empty())
    AppendScsFrames(r.text, waiting_.TakeOldest(), r.connectedFrames);
  return r;
}

}  // namespace zeblon::reception
