#include "links/serial_tnc_reader.h"

#include <algorithm>
#include <utility>

#include "platform/serial_port.h"
#include "links/serial_line_watch.h"
#include "links/tnc_commands.h"
#include "reception/frame_assembly.h"
#include "reception/tnc_prompt.h"

namespace zeblon::links {

namespace {

constexpr std::string_view kPid = " pid F0";

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A character of an address part as the PK-232 prints it: calls chained by ">",
// or the destination and path after the first ">" separated by ",". A call is
// read whole: a lower-case letter that touches it is part of it (and makes it
// no call a radio frame carries), never a break ahead of it.
bool InAddressPart(char c) {
  return IsUpper(c) || (c >= 'a' && c <= 'z') || IsDigit(c) || c == '-' || c == '*' || c == '>' || c == ',';
}

// The PK-232's address part that ends at `end` of a line (where the frame's
// type follows it).
FrameHeader AddressEndingAt(std::string_view line, std::size_t end, bool atLineStart) {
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
  if (address.find_first_of("-*>") > kLongestCall) return {FrameHeader::Untold, start};
  return {FrameHeader::Told, start};
}

// The PK-232's header: the address part, a blank and the frame's type, a ":"
// where a text line follows ("<UI>:", "<I R1 S2>:", "<RR R3>", "[C]").
LineHeader Pk232Header(std::string_view line, bool atLineStart) {
  LineHeader h;
  for (std::string_view marker : reception::kUiMarkers) {
    if (EndsWith(line, marker)) {
      h.header = AddressEndingAt(line, line.size() - marker.size(), atLineStart);
      h.type = reception::FrameType::Ui;
      h.textLine = true;
      h.uiMarker = true;
      return h;
    }
  }
  std::string_view rest = line;
  const bool textLine = !rest.empty() && rest.back() == ':';
  if (textLine) rest.remove_suffix(1);
  if (rest.empty()) return {};
  const char close = rest.back();
  const char open = close == '>' ? '<' : close == ']' ? '[' : close == ')' ? '(' : '\0';
  if (open == '\0') return {};
  const std::size_t at = rest.rfind(open);
  if (at == std::string_view::npos || at == 0 || rest[at - 1] != ' ') return {};
  h.type = reception::Pk232FrameType(rest.substr(at + 1, rest.size() - at - 2));
  if (h.type == reception::FrameType::None) return {};
  h.header = AddressEndingAt(line, at - 1, atLineStart);
  if (h.header.kind == FrameHeader::None) return {};
  h.textLine = textLine;
  return h;
}

// The SCS TNC's header "fm SRC to DEST [via DIGIS] ctl CONTROL [pid F0]" from
// `start` (the PTC's port number ahead of it at most) to the line's end: its
// type, read from the last control field.
LineHeader ScsHeaderFrom(std::string_view line, std::size_t start, bool textLine) {
  std::string_view header = line.substr(start);
  header.remove_prefix(reception::ScsPortNumberLength(header));
  if (textLine) header.remove_suffix(kPid.size());
  const std::size_t to = header.find(" to ", 2);
  const std::size_t ctl = header.rfind(" ctl ");
  if (header.substr(0, 3) != "fm " || to == std::string_view::npos || ctl == std::string_view::npos || ctl < to + 3)
    return {};
  LineHeader h;
  h.type = reception::ScsFrameType(header.substr(ctl + 5));
  if (h.type == reception::FrameType::None) return {};
  h.header = {FrameHeader::Told, start};
  h.textLine = textLine;
  h.scs = true;
  return h;
}

bool BeginsScsHeader(std::string_view line) { return reception::ScsHeaderFm(line) != std::string_view::npos; }

LineHeader ScsHeader(std::string_view line, bool atLineStart) {
  if (!EndsWith(line, kPid)) return atLineStart && BeginsScsHeader(line) ? ScsHeaderFrom(line, 0, false) : LineHeader{};
  // A line that begins as a header is one header line, as the SCS conversion
  // takes it, whatever it holds further on; else a header that junk ran into
  // starts at the last "fm ".
  if (atLineStart && BeginsScsHeader(line)) return ScsHeaderFrom(line, 0, true);
  const std::size_t fm = line.rfind("fm ");
  if (fm == std::string_view::npos) return {};
  return ScsHeaderFrom(line, reception::ScsHeaderStart(line, fm), true);
}

// A frame whose header goes to the receive pass together with its text line,
// as one frame: a UI frame's in a marker the pass cuts, and on the SCS kinds
// every frame with "pid F0", which the SCS conversion takes (a connected
// session's as such).
bool GoesAsFrame(const LineHeader& h) { return h.scs ? h.textLine : h.uiMarker; }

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

// True when a PK-232 header starts behind the TNC's prompts (and what ran in
// ahead of them): every reader of the line reads them as no part of it.
bool BehindPrompts(std::string_view line, const FrameHeader& h) {
  return h.start > 0 && reception::HeaderStart(line) == h.start && !EndsWith(line, kPid);
}

void Hand(std::string& out, std::string_view line) {
  out += line;
  out += "\r\n";
}

// A line that is no frame's: handed, unless it is one of a command set's answers.
void HandOwnLine(std::string& out, const TncLineState& s, std::string_view line) {
  if (!s.lineAmongAnswers) Hand(out, line);
}

bool FrameWaits(const TncLineState& s) { return !s.header.empty() || !s.otherHeader.empty() || s.payloadLost; }

// The frame that waits for its text line gets none (its text line was torn or
// cut): a frame for the receive pass is no whole frame and goes; another
// frame's header is shown as printed.
void DropWaitingFrame(std::string& out, TncLineState& s) {
  out += s.otherHeader;
  s.otherHeader.clear();
  s.header.clear();
  s.payloadLost = false;
  s.sessionText = false;
}

// A line that is the text line of the header that waits, or a line of its own.
void TakeTextLine(std::string& out, TncLineState& s, std::string_view line) {
  s.sessionText = false;
  if (!s.header.empty()) {
    // The frame whole: its header line, then its text line, whatever it holds.
    out += s.header;
    s.header.clear();
    Hand(out, line);
    return;
  }
  if (!s.otherHeader.empty()) {
    // Another frame, shown as printed; its text line is left out where the
    // receive pass would take it for a UI frame's header (and the next line
    // for its payload).
    out += s.otherHeader;
    s.otherHeader.clear();
    if (!reception::EndsInUiMarker(line)) Hand(out, line);
    return;
  }
  if (s.payloadLost) {
    s.payloadLost = false;  // the text line of a header lost in junk
    return;
  }
  // A line that the receive pass takes for a header whatever its address holds:
  // it waits for the line after it, as a header does.
  if (reception::EndsInUiMarker(line)) {
    s.header.assign(line).append("\r\n");
    return;
  }
  HandOwnLine(out, s, line);
}

// A line that holds a header `h` (its start within the line) where no header
// waits, or one that starts the line where a UI frame's header waits, which had
// no text line. Junk ahead of a told header goes on a line of its own where
// `handJunk`; a header that cannot be told from the junk goes with its text line.
void TakeHeaderLine(std::string& out, TncLineState& s, std::string_view line, const LineHeader& h, bool handJunk) {
  // A UI frame's header without text line is passed over: the receive pass would
  // take the next header for its payload. Another frame's is shown as printed.
  s.header.clear();
  out += s.otherHeader;
  s.otherHeader.clear();
  s.sessionText = false;
  s.payloadLost = h.header.kind == FrameHeader::Untold;
  if (s.payloadLost) return;
  if (h.header.start > 0) {
    // Junk that ran into a header within the line stands on a line of its own;
    // so does a prompt ahead of an SCS header, which is found only at a line's
    // start. A PK-232 header that starts behind the TNC's prompts keeps them (and
    // what ran in ahead of them): every reader of the line reads them as no part of it.
    if (!BehindPrompts(line, h.header)) {
      const std::string_view junk = line.substr(0, h.header.start);
      // Junk that the receive pass would take for a header (a UI marker's end, an
      // SCS header's " pid F0") has no text line: the header behind it is none.
      if (handJunk && !reception::EndsInUiMarker(junk) && (s.pk232Forms || !EndsWith(junk, kPid)))
        HandOwnLine(out, s, junk);
      line.remove_prefix(h.header.start);
    } else if (s.lineAmongAnswers) {
      line.remove_prefix(h.header.start);  // the prompts are a command set's answers
    }
  }
  if (GoesAsFrame(h)) {
    s.header.assign(line).append("\r\n");
  } else if (h.textLine) {
    s.otherHeader.assign(line).append("\r\n");
  } else {
    Hand(out, line);
    return;
  }
  s.sessionText = h.type == reception::FrameType::Information;
}

// A line that has come whole and not too long.
void EndLine(std::string& out, TncLineState& s, std::string_view line) {
  // A connected session's text line, whatever it holds.
  if (s.sessionText) {
    TakeTextLine(out, s, line);
    return;
  }
  const LineHeader h = ReadLineHeader(line, true, s.pk232Forms);
  if (!FrameWaits(s)) {
    if (h.header.kind == FrameHeader::None)
      TakeTextLine(out, s, line);
    else
      TakeHeaderLine(out, s, line, h, true);
    return;
  }
  if (StartsLine(line, h.header)) {
    TakeHeaderLine(out, s, line, h, true);
  } else if (s.pk232Forms && s.otherHeader.empty() && reception::IsPromptLine(line)) {
    // The PK-232's prompt alone on its line: the header before it had no text line.
    s.header.clear();
    s.payloadLost = false;
    HandOwnLine(out, s, line);
  } else {
    TakeTextLine(out, s, line);
  }
}

// The first kLongestTncLine characters of a line that goes on: no whole line.
void CutLine(std::string& out, TncLineState& s, std::string_view piece) {
  if (FrameWaits(s)) {
    DropWaitingFrame(out, s);  // its text line is cut
    return;
  }
  if (ReadLineHeader(piece, true, s.pk232Forms).header.kind == FrameHeader::None && !reception::EndsInUiMarker(piece))
    HandOwnLine(out, s, piece);
}

// The end of an overlong line: a frame header at its end stays.
void EndOverlongLine(std::string& out, TncLineState& s) {
  const std::string tail = std::exchange(s.tail, {});
  s.overlong = false;
  const std::string_view body = WithoutCr(tail);
  const LineHeader h = ReadLineHeader(body, false, s.pk232Forms);
  if (h.header.kind != FrameHeader::None) TakeHeaderLine(out, s, body, h, false);
}

}  // namespace

LineHeader ReadLineHeader(std::string_view line, bool atLineStart, bool pk232Forms) {
  if (!pk232Forms) {
    const LineHeader scs = ScsHeader(line, atLineStart);
    // A line in the SCS TNC's form holds no other form.
    if (scs.header.kind != FrameHeader::None || EndsWith(line, kPid) || (atLineStart && BeginsScsHeader(line)))
      return scs;
  }
  return Pk232Header(line, atLineStart);
}

bool StartsLine(std::string_view line, const FrameHeader& h) {
  return h.kind != FrameHeader::None && (h.start == 0 || BehindPrompts(line, h));
}

std::string TakeWholeLines(std::string_view text, TncLineState& s) {
  std::string out;
  out.reserve(std::min(text.size(), 2 * kLongestTncLine) + s.header.size() + s.line.size());
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    const bool ends = lf != std::string_view::npos;
    std::string_view piece = text.substr(0, ends ? lf : text.size());  // without its LF
    text.remove_prefix(piece.size() + (ends ? 1 : 0));
    if (s.line.empty() && !s.overlong) s.lineAmongAnswers = s.amongAnswers;
    if (!s.overlong) {
      // Room for the longest line and its CR.
      const std::size_t room = kLongestTncLine + 1 - s.line.size();
      s.line.append(piece.substr(0, std::min(room, piece.size())));
      const bool tooLong = piece.size() > room || (s.line.size() == kLongestTncLine + 1 && s.line.back() != '\r');
      if (tooLong) {
        // Cut where it passes the length; the rest is thrown away up to its line end.
        CutLine(out, s, std::string_view(s.line).substr(0, kLongestTncLine));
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
  // The line without its line end is torn, and a frame's header without its
  // text line is no whole frame: only another frame's header is shown.
  std::string out = std::move(s.otherHeader);
  const bool pk232Forms = s.pk232Forms;
  const bool amongAnswers = s.amongAnswers;
  s = TncLineState{};
  s.pk232Forms = pk232Forms;
  s.amongAnswers = amongAnswers;
  return out;
}

SerialTncReader::SerialTncReader(platform::SerialPort& port, reception::InterfaceKind kind, int portNumber,
                                 std::function<void(const std::string&)> notice)
    : port_(port), kindName_(TncKindName(ModemNumber(kind))), portNumber_(portNumber), notice_(std::move(notice)) {
  lines_.pk232Forms = kind == reception::InterfaceKind::Pk232;
}

std::string SerialTncReader::Read() {
  std::string text = std::exchange(taken_, {});
  if (!port_.IsOpen()) return text;
  lost_ = false;  // open again (the radio link reopens a lost port): a new loss is said again
  // What came before a loss is still in the port's buffer: it is read first.
  text += TakeWholeLines(port_.ReadAll(), lines_);
  if (port_.LineLost()) {
    text += TakeWholeLines(port_.ReadAll(), lines_);
    port_.Close();
    if (notice_) notice_(LineLostText(kindName_, portNumber_));
    lost_ = true;
    // The line the loss tore, and the frame it belonged to, are no whole frame.
    text += FlushLines(lines_);
  }
  return text;
}

void SerialTncReader::TakeWaiting() { taken_ += TakeWholeLines(port_.ReadAll(), lines_); }

void SerialTncReader::TakeAnswers(std::string_view text) {
  lines_.amongAnswers = true;
  taken_ += TakeWholeLines(text, lines_);
  lines_.amongAnswers = false;
}

void SerialTncReader::LeaveDevice() {
  taken_ += TakeWholeLines(port_.ReadAll(), lines_);
  taken_ += FlushLines(lines_);
  port_.Close();
}

bool SerialTncReader::TextWaiting() { return !taken_.empty() || (port_.IsOpen() && port_.InBufferCount() > 0); }

}  // namespace zeblon::links
