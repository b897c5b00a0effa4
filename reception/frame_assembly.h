// Frame assembly: the heard mark, the RAW monitor list, cutting whole frames
// from the receive buffer and taking their header apart.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "reception/aprs_decode.h"
#include "settings/interface_kind.h"

namespace zeblon::reception {

// The RAW monitor list: 400 completed lines and the line being filled.
struct MonitorLines {
  std::array<std::string, 501> lines;
  int count = 0;  // index of the line being filled (0..400)
};

// The UI markers that end a frame's header line: " <UI>:", and the PK-232's
// " [UI]:" and " (UI):" (all of one length).
inline constexpr std::string_view kUiMarkers[] = {" <UI>:", " [UI]:", " (UI):"};
inline constexpr std::size_t kUiMarkerLength = 6;

// True when a line, without its line end, ends in a UI marker: a header line
// for the receive buffer's cut.
bool EndsInUiMarker(std::string_view line);

// The heard mark of a text that joins the receive buffer: a "*" before the
// first ">" of every header line that carries none (a frame heard directly).
// The header lines are those the cut takes for headers: a line that ends in a
// UI marker, unless it is the payload line of the header before it. A payload
// line is never marked, whatever it holds. `buffered` is the receive buffer the
// text joins (a line it holds unfinished ends in the text); `payloadLineNext`
// carries from text to text that a header's payload line is still to come.
// Takes over the text (no copy when nothing is marked).
std::string ApplyHeardMark(std::string&& text, std::string_view buffered, bool& payloadLineNext);
// The same, moving `lineStarts` (places in the text where lines begin, in order)
// with the marks put ahead of them.
std::string ApplyHeardMark(std::string&& text, std::string_view buffered, bool& payloadLineNext,
                           std::vector<std::size_t>& lineStarts);
// The same for a text of whole frames alone, from a line start.
std::string ApplyHeardMark(std::string_view text);

// Adds a read to the monitor list: an LF starts a new line (beyond 400 the
// oldest goes), characters above code 27 are kept, CR and other control bytes
// left out.
void AddToMonitorLines(MonitorLines& list, std::string_view text);

// The result of looking for the next frame in the receive buffer.
struct FrameCut {
  enum class Kind {
    None,        // no whole frame this turn
    Incomplete,  // a frame whose payload line has not arrived yet
    Frame        // frameText holds header line, CR LF, payload, CR
  } kind = Kind::None;
  std::string frameText;
  // How many characters went from the buffer's front; a frame began at
  // `dropped` less its text's length.
  std::size_t dropped = 0;
  // A connected session's frame (ReceptionState::CutReceiveBuffer).
  bool connected = false;
};

// Cuts the next frame from the front of the buffer (the buffer is shortened
// as described: no marker and over 2000 characters keeps the last 100; a
// header without its line start is removed up to its marker).
FrameCut CutFrame(std::string& receiveBuffer);

// The source call of a frame's header line (up to its CR LF) as the radio frame
// carries it: the text behind the prompts (HeaderStart) up to the first ">",
// without the heard mark "*" that ends it; read whole: a CR alone or a "*"
// within it is part of it.
std::string_view HeaderSource(std::string_view frameText);

// The source call of a frame that an interface of `kind` gave: behind the
// prompts (HeaderSource) as the PK-232 prints them ahead of a header; on the
// packet engine's and the SCS TNC's kinds, which print none there, the header
// line's own source (as HeaderSource reads it, from the line's start): a source
// that holds a prompt's text is that of a station that sent it, no call a radio
// frame carries.
std::string_view FrameSource(InterfaceKind kind, std::string_view frameText);

// A source call as a frame heard on the radio carries it: one to six upper-case
// letters and digits, and an SSID of 1 to 15 (or 0) after a "-".
bool IsRadioSourceCall(std::string_view source);

// True when a frame's header (behind the TNC's prompts) is that of the own
// transmissions heard back: it begins with `ownEchoHeader` ("CALL*>DIGI1>DIGI2>DEST"),
// or with the same header in the comma form ("CALL*>DEST,DIGI1,DIGI2") that a
// serial TNC may print. An empty `ownEchoHeader` matches nothing.
bool IsOwnEcho(std::string_view frame, std::string_view ownEchoHeader);

enum class HeaderOutcome {
  Payload,  // a frame with a payload for the decoding
  Drop,     // no report in this frame
  OwnEcho   // the echo of the own transmission
};

// Takes the header of a cut frame apart into v (which the caller has reset).
// The texts of v refer to frameText, which must live as long as they are used.
HeaderOutcome NormaliseHeader(std::string_view frameText, std::string_view txCall, std::string_view ownEchoHeader,
                              FrameValues& v);

// The same for a frame text that goes away with the call: v keeps it.
HeaderOutcome NormaliseHeader(std::string&& frameText, std::string_view txCall, std::string_view ownEchoHeader,
                              FrameValues& v);

// The same for a C text: v keeps a copy.
HeaderOutcome NormaliseHeader(const char* frameText, std::string_view txCall, std::string_view ownEchoHeader,
                              FrameValues& v);

}  // namespace zeblon::reception
