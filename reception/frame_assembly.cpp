#include "reception/frame_assembly.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "reception/byte_scan.h"
#include "reception/tnc_prompt.h"
#include "settings/text_files.h"

namespace zeblon::reception {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The first place from `at` and before `before` where the UI marker `m` ends a
// line (CR LF right behind it); npos where none does. Only the buffer up to
// `before` is searched.
std::size_t FindMarkerLine(std::string_view buffer, std::string_view m, std::size_t at, std::size_t before) {
  const std::size_t lineEnd = m.size() + 2;
  const std::string_view in = before == std::string_view::npos ? buffer : buffer.substr(0, before + lineEnd - 1);
  for (std::size_t p = in.find(m, at); p != std::string_view::npos && p < before; p = in.find(m, p + 1))
    if (in.substr(p + m.size(), 2) == "\r\n") return p;
  return std::string_view::npos;
}

}  // namespace

namespace {

// True when a line (with its line end) ends in one of the UI markers: a header
// line for the cut.
bool EndsInMarker(std::string_view line) {
  return line.size() >= 2 && line.substr(line.size() - 2) == "\r\n" && EndsInUiMarker(line.substr(0, line.size() - 2));
}

}  // namespace

bool EndsInUiMarker(std::string_view line) {
  for (const std::string_view m : kUiMarkers)
    if (line.size() >= m.size() && line.substr(line.size() - m.size()) == m) return true;
  return false;
}

namespace {

// Where the heard marks go into a text (each before the character at its place),
// in order.
std::vector<std::size_t> HeardMarkPlaces(std::string_view text, std::string_view buffered, bool& payloadLineNext) {
  // The line the buffer holds unfinished: the text's first line ends it.
  const std::size_t lastLf = buffered.rfind('\n');
  std::string_view begun = lastLf == std::string_view::npos ? buffered : buffered.substr(lastLf + 1);
  std::vector<std::size_t> places;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t lf = text.find('\n', start);
    if (lf == std::string::npos) break;  // the line ends in a later text
    const std::string_view piece = std::string_view(text).substr(start, lf + 1 - start);
    if (payloadLineNext) {
      // A payload line is the information field as received, whatever it holds.
      payloadLineNext = false;
    } else {
      std::string line;
      std::string_view whole = piece;
      if (!begun.empty()) {
        line.assign(begun).append(piece);
        whole = line;
      }
      if (EndsInMarker(whole)) {
        payloadLineNext = true;
        // The mark goes before the first ">" of a header that holds none; a ">"
        // in the part the buffer already holds is out of reach, and the marker's
        // own (" <UI>:") is no part of the address: a mark in it would leave the
        // line no header, and its payload line would be read as one.
        const std::size_t gt = whole.find('>');
        const std::size_t marker = whole.size() - kUiMarkerLength - 2;
        if (whole.find('*') == std::string_view::npos && gt < marker && gt >= begun.size())
          places.push_back(start + gt - begun.size());
      }
    }
    begun = {};
    start = lf + 1;
  }
  return places;
}

std::string PutHeardMarks(std::string&& text, const std::vector<std::size_t>& places) {
  if (places.empty()) return std::move(text);
  std::string out;
  out.reserve(text.size() + places.size());
  std::size_t from = 0;
  for (std::size_t at : places) {
    out.append(text, from, at - from);
    out += '*';
    from = at;
  }
  out.append(text, from, std::string::npos);
  return out;
}

}  // namespace

std::string ApplyHeardMark(std::string&& text, std::string_view buffered, bool& payloadLineNext) {
  const std::vector<std::size_t> places = HeardMarkPlaces(text, buffered, payloadLineNext);
  return PutHeardMarks(std::move(text), places);
}

std::string ApplyHeardMark(std::string&& text, std::string_view buffered, bool& payloadLineNext,
                           std::vector<std::size_t>& lineStarts) {
  const std::vector<std::size_t> places = HeardMarkPlaces(text, buffered, payloadLineNext);
  // A line start moves by the marks put ahead of it (one put at the line start
  // itself begins the line).
  for (std::size_t& at : lineStarts)
    at += static_cast<std::size_t>(std::lower_bound(places.begin(), places.end(), at) - places.begin());
  return PutHeardMarks(std::move(text), places);
}

std::string ApplyHeardMark(std::string_view text) {
  bool payloadLineNext = false;
  return ApplyHeardMark(std::string(text), {}, payloadLineNext);
}

void AddToMonitorLines(MonitorLines& list, std::string_view text) {
  // Lines beyond 400 are let run into the spare slots and the oldest dropped
  // once per read (or when the slots are full), not once per line.
  constexpr int kKept = 400;
  constexpr int kLast = static_cast<int>(std::tuple_size_v<decltype(list.lines)>) - 1;
  auto dropOldest = [&list] {
    const int drop = list.count - kKept;
    if (drop <= 0) return;
    for (int i = 0; i <= kKept; ++i) list.lines[i] = std::move(list.lines[i + drop]);
    for (int i = kKept + 1; i <= list.count; ++i) list.lines[i].clear();
    list.count = kKept;
  };
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\n') {
      if (list.count == kLast) dropOldest();
      ++list.count;
      list.lines[list.count].clear();
      ++i;
      continue;
    }
    // The characters up to the next line feed: runs above code 27 in one piece.
    std::size_t end = text.find('\n', i);
    if (end == std::string_view::npos) end = text.size();
    std::string& line = list.lines[list.count];
    while (i < end) {
      std::size_t run = i;
      while (run<end&& static_cast<unsigned char>(text[run])> 27) ++run;
      line.append(text.substr(i, run - i));
      i = run;
      while (i < end && static_cast<unsigned char>(text[i]) <= 27) ++i;
    }
  }
  dropOldest();
}

namespace {

// Where the next frame of a receive buffer lies, looked for from `at` (a line
// feed, or the buffer's start).
struct FramePlace {
  enum class Kind {
    None,        // no marker
    Headless,    // a marker without a line feed before it: the text up to `marker` + 7 goes
    Incomplete,  // a header whose payload line has not ended
    Frame
  } kind = Kind::None;
  std::size_t marker = 0;    // the first marker
  std::size_t lineFeed = 0;  // the line feed ahead of the header line
  std::size_t end = 0;       // Frame: the line feed that ends the payload line
};

FramePlace FindFrame(std::string_view buffer, std::size_t at) {
  FramePlace place;
  // The first of the markers: each is looked for only before the first found
  // so far, so a long buffer is not searched whole for markers it lacks.
  std::size_t marker = std::string::npos;
  for (const std::string_view m : kUiMarkers) {  // the common " <UI>:" first
    const std::size_t found = FindMarkerLine(buffer, m, at, marker);
    if (found != std::string_view::npos) marker = std::min(marker, found);
  }
  if (marker == std::string::npos) return place;
  place.marker = marker;
  const std::size_t lf = marker == at ? std::string::npos : buffer.rfind('\n', marker - 1);
  if (lf == std::string::npos || lf < at) {
    place.kind = FramePlace::Kind::Headless;
    return place;
  }
  place.lineFeed = lf;
  // The header line ends with the marker's line feed; the payload line follows.
  const std::size_t lf3 = buffer.find('\n', marker + kUiMarkerLength + 2);
  if (lf3 == std::string::npos) {
    place.kind = FramePlace::Kind::Incomplete;
    return place;
  }
  place.kind = FramePlace::Kind::Frame;
  place.end = lf3;
  return place;
}

}  // namespace

FrameCut CutFrame(std::string& buffer) {
  FrameCut cut;
  const std::size_t before = buffer.size();
  const FramePlace place = FindFrame(buffer, 0);
  switch (place.kind) {
    case FramePlace::Kind::None:
      if (buffer.size() > 2000) buffer.erase(0, buffer.size() - 100);
      break;
    case FramePlace::Kind::Headless:
      buffer.erase(0, place.marker + 7);  // the marker and its CR; the LF stays first
      break;
    case FramePlace::Kind::Incomplete:
      buffer.erase(0, place.lineFeed);
      cut.kind = FrameCut::Kind::Incomplete;
      break;
    case FramePlace::Kind::Frame:
      cut.kind = FrameCut::Kind::Frame;
      cut.frameText = buffer.substr(place.lineFeed + 1, place.end - place.lineFeed - 1);
      buffer.erase(0, place.end);
      break;
  }
  cut.dropped = before - buffer.size();
  return cut;
}

namespace {

// A header's source: up to its first ">", without the heard mark "*" that ends
// it (a "*" within it is part of it).
std::string_view SourceAhead(std::string_view header) {
  std::string_view source = header.substr(0, header.find('>'));
  if (!source.empty() && source.back() == '*') source.remove_suffix(1);
  return source;
}

}  // namespace

std::string_view HeaderSource(std::string_view frameText) {
  const std::string_view line = frameText.substr(0, frameText.find("\r\n"));
  return SourceAhead(line.substr(HeaderStart(line)));
}

std::string_view FrameSource(InterfaceKind kind, std::string_view frameText) {
  if (!UsesPacketEngine(kind) && !IsScs(kind)) return HeaderSource(frameText);
  return SourceAhead(frameText.substr(0, frameText.find("\r\n")));
}

bool IsRadioSourceCall(std::string_view source) {
  const std::size_t dash = source.find('-');
  const std::string_view call = source.substr(0, dash);
  if (call.empty() || call.size() > 6) return false;
  for (char c : call)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  if (dash == std::string_view::npos) return true;
  const std::string_view ssid = source.substr(dash + 1);
  if (ssid.empty() || ssid.size() > 2 || (ssid.size() == 2 && ssid[0] == '0')) return false;
  for (char c : ssid)
    if (c < '0' || c > '9') return false;
  return ssid.size() == 1 || (ssid[0] == '1' && ssid[1] <= '5');
}

namespace {

// 1-based helpers over the frame text.

// A 0-based index as a 1-based position, npos as 0.
std::size_t Pos1(std::size_t i) { return i == scan::npos ? 0 : i + 1; }

bool OneOf(char c, std::string_view chars) {
  for (char x : chars)
    if (x == c) return true;
  return false;
}

// First position (1-based) of any of the characters within [from, to]; 0 when none.
std::size_t FirstOf(std::string_view s, std::string_view chars, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i <= to && i <= s.size(); ++i)
    if (OneOf(s[i - 1], chars)) return i;
  return 0;
}

// Last position (1-based) of any of the characters before 'before'; 0 when none.
std::size_t LastOfBefore(std::string_view s, std::string_view chars, std::size_t before) {
  for (std::size_t i = std::min(before, s.size() + 1); i-- > 1;)
    if (OneOf(s[i - 1], chars)) return i;
  return 0;
}

HeaderOutcome HandOver(FrameValues& v) {
  v.stampDeviates = 0;
  return v.payloadText.empty() ? HeaderOutcome::Drop : HeaderOutcome::Payload;
}

// The payload from the text behind the header's ":" CR LF (at least one character).
void TakePayload(FrameValues& v, std::string_view rest) {
  const std::string_view payload = TrimView(rest.substr(0, scan::Find(rest, '\r')));
  if (payload.empty()) return;
  v.dataTypeChar = rest[0];
  v.payloadText.Refer(payload);
}

// The call as the upper case of frame[from, to).
void SetCall(FrameText& call, std::string_view frame, std::size_t from, std::size_t to) {
  const std::string_view text = frame.substr(from, to - from);
  if (!scan::AnyFromA(frame, from, to)) {  // over the frame: longer texts are searched faster
    call.Refer(text);
    return;
  }
  std::string& b = call.Buffer();
  b.assign(text);
  UpperCaseInPlace(b);
  call.Commit();
}

// The alias test over the header from the end of the source call to its ":".
bool AliasUsed(std::string_view sub) {
  // 0-based from the second to the last but one character, where a "-" or "W" is.
  for (std::size_t j = scan::FindEither(sub, '-', 'W', 1); j != scan::npos && j + 1 < sub.size();
       j = scan::FindEither(sub, '-', 'W', j + 1)) {
    const char c = sub[j];
    if (c == '-') {
      if (IsDigit(sub[j - 1]) && IsDigit(sub[j + 1]) && sub[j - 1] > sub[j + 1]) return true;
    } else if (c == 'W') {
      if (j + 4 < sub.size() && sub[j + 1] == 'I' && sub[j + 2] == 'D' && sub[j + 3] == 'E' && IsDigit(sub[j + 4]) &&
          (j + 5 >= sub.size() || sub[j + 5] != '-'))
        return true;
    }
  }
  return false;
}

// 1-based position of the ":" of the first ":" CR LF; 0 when none. firstColon:
// 0-based index of the first ":" of all.
std::size_t HeaderEnd(std::string_view s, std::size_t& firstColon) {
  firstColon = scan::Find(s, ':');
  for (std::size_t i = firstColon; i != scan::npos; i = scan::Find(s, ':', i + 1))
    if (i + 2 < s.size() && s[i + 1] == '\r' && s[i + 2] == '\n') return i + 1;
  return 0;
}

}  // namespace

bool IsOwnEcho(std::string_view frame, std::string_view ownEchoHeader) {
  if (ownEchoHeader.empty()) return false;
  if (frame.substr(0, ownEchoHeader.size()) == ownEchoHeader) return true;
  // The comma form of the same header: the destination behind the source, the path behind it.
  const std::size_t source = ownEchoHeader.find("*>");
  // Only a frame of the own source can be the echo (no copy for any other).
  if (source == std::string_view::npos || frame.substr(0, source + 2) != ownEchoHeader.substr(0, source + 2))
    return false;
  const std::string_view calls = ownEchoHeader.substr(source + 2);
  const std::size_t lastGt = calls.rfind('>');
  if (lastGt == std::string_view::npos) return false;  // no path: the one form
  std::string comma(ownEchoHeader.substr(0, source + 2));
  comma.append(calls.substr(lastGt + 1)).append(",").append(calls.substr(0, lastGt));
  std::replace(comma.begin() + static_cast<std::ptrdiff_t>(source + 2), comma.end(), '>', ',');
  return frame.substr(0, comma.size()) == comma;
}

HeaderOutcome NormaliseHeader(std::string_view frame, std::string_view txCall, std::string_view ownEchoHeader,
                              FrameValues& v) {
  std::size_t firstColon = 0;
  std::size_t P = HeaderEnd(frame, firstColon);
  if (P == 0) return HeaderOutcome::Drop;
  // The TNC's prompts ahead of the header (and what ran in ahead of them) are
  // no part of it: the source call, the heard-via and the own echo are read
  // on the header behind them. A prompt ends with a ":" ahead of the header's end.
  const std::size_t prompts = firstColon + 1 < P ? HeaderStart(frame.substr(0, P - 1)) : 0;
  if (prompts != 0) {
    frame.remove_prefix(prompts);
    P -= prompts;
  }
  v.headerLine.Refer(frame.substr(0, P - 1));
  v.thirdPartyFlag = 0;
  // A third-party frame (APRS 1.0.1, chapter 17) carries its own header behind "}".
  const bool relayed = P + 3 <= frame.size() && frame[P + 2] == '}';

  if (relayed) {
    if (!txCall.empty() && v.headerLine.substr(0, 12).find(txCall) != std::string_view::npos)
      return HeaderOutcome::Drop;
    v.thirdPartyFlag = 1;
    if (scan::Find(frame, ':', P) != scan::npos) {
      // The inner packet after "}", its header line ended by CR LF behind its
      // first ":", in a buffer kept from frame to frame.
      thread_local std::string unwrapped;
      unwrapped.assign(frame.substr(P + 3));
      const std::size_t colon = unwrapped.find(':');
      unwrapped.insert(colon + 1, "\r\n");
      const std::string_view inner = unwrapped;
      // A piece of the inner packet: referred to in the frame where the frame
      // holds it as it is, copied where it takes in the inserted line end.
      auto piece = [&](FrameText& to, std::size_t from, std::size_t count) {
        if (from + count <= colon + 1)
          to.Refer(frame.substr(P + 3 + from, count));
        else if (from >= colon + 3)
          to.Refer(frame.substr(P + 1 + from, count));
        else
          to = inner.substr(from, count);
      };
      const std::size_t S = Pos1(scan::Find(inner, '>'));
      const std::size_t headerEnd = colon + 1;  // the first ":" CR LF: the first ":", where the line end went in
      if (S == 0) return HeaderOutcome::Drop;
      std::size_t callEnd = S - 1;
      if (callEnd > 0 && inner[callEnd - 1] == '*') --callEnd;
      if (scan::AnyFromA(inner, 0, callEnd)) {
        std::string& call = v.callText.Buffer();
        call.assign(inner.substr(0, callEnd));
        UpperCaseInPlace(call);
        v.callText.Commit();
      } else {
        piece(v.callText, 0, callEnd);
      }
      const std::size_t T = Pos1(scan::Find(inner, '*'));
      if (T > 11) {
        const std::size_t from = LastOfBefore(inner, ":,>", T);
        piece(v.viaText, from, T - 1 - from);
      }
      if (inner.find("TCPIP") != std::string_view::npos) v.viaText.Refer("TCPIP");
      if (S < headerEnd) {
        const std::size_t end = FirstOf(inner, "*:,>", S + 1, headerEnd);
        const std::size_t stop = end == 0 ? headerEnd : end;
        piece(v.destinationCall, S, stop - 1 - S);
      }
      if (v.viaText.empty()) v.viaText = v.destinationCall;
      // The payload lies behind the inserted line end, in the frame as it is.
      if (headerEnd + 3 <= inner.size()) TakePayload(v, frame.substr(P + 1 + headerEnd + 2));
      return HandOver(v);
    }
  }

  // Plain steps. One look over the header from its second character (a call
  // has one at least): E is the first "*" or ">", A the first "*" (1-based, 0
  // when none).
  if (P < 7) return HeaderOutcome::Drop;
  const std::string_view header = frame.substr(0, P - 1);
  std::size_t E = 0, A = 0;
  const std::size_t e0 = scan::FindEither(header, '*', '>', 1);
  if (e0 != scan::npos) {
    E = e0 + 1;
    const std::size_t a0 = header[e0] == '*' ? e0 : scan::Find(header, '*', E);
    if (a0 != scan::npos) A = a0 + 1;
  }
  if (A == 0 && frame[0] != '*' && frame[1] != '*') return HeaderOutcome::Drop;  // no "*" before the ":"
  if (E == 0) return HeaderOutcome::Drop;
  SetCall(v.callText, frame, 0, E - 1);
  if (IsOwnEcho(frame, ownEchoHeader)) return HeaderOutcome::OwnEcho;
  if (A != 0 && A < 11) {
    v.viaText.Refer(" ");
  } else if (A != 0) {
    const std::size_t from = LastOfBefore(frame, ",>", A);
    v.viaText.Refer(frame.substr(from, A - 1 - from));
  }
  if (TrimView(v.viaText).empty()) {
    if (AliasUsed(frame.substr(E - 1, P - E + 1))) v.viaText.Refer("ALIAS");
  }
  const std::size_t g0 = scan::FindLast(frame, '>', P - 2);  // the last ">" before the character ahead of the ":"
  const std::size_t G = g0 == scan::npos ? 0 : g0 + 1;
  // The PK-232 may print the header in the comma form, destination and path
  // behind the one ">" (SRC>DEST,DIGI1*,DIGI2): a "*" there marks a repeating
  // station as in the chained form, and the frame is taken as the same form
  // without "*" is. The destination ends at the first "," behind the last ">"
  // (the path follows it), as the chained form's ends at the header's marker.
  const std::size_t comma = G == 0 ? scan::npos : scan::Find(header, ',', G);
  const bool commaForm = G == E && comma != scan::npos;
  if (G != 0 && P >= G + 6) v.destinationCall.Refer(frame.substr(G, std::min(comma, P - 6) - G));
  if ((G > E || commaForm) && A != 0 && A < P && P + 3 <= frame.size()) TakePayload(v, frame.substr(P + 2));
  return HandOver(v);
}

HeaderOutcome NormaliseHeader(std::string&& frameText, std::string_view txCall, std::string_view ownEchoHeader,
                              FrameValues& v) {
  return NormaliseHeader(v.HoldFrame(std::move(frameText)), txCall, ownEchoHeader, v);
}

HeaderOutcome NormaliseHeader(const char* frameText, std::string_view txCall, std::string_view ownEchoHeader,
                              FrameValues& v) {
  return NormaliseHeader(std::string(frameText), txCall, ownEchoHeader, v);
}

}  // namespace zeblon::reception
