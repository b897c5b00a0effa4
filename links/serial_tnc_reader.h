// The live reading of a serial TNC (PK-232, SCS TNC, SCS PTC): the text waiting
// at the TNC port for the receive pass.
//
// A line that goes away under the open port (a USB adapter pulled, the far end
// closed) is said once, the port is closed and the program goes on: what was
// read before the loss is handed to the pass as usual, later reads are empty
// until the radio link opens the port again (links/serial_line_watch.h).
// A line the loss tore (no line end came) is no whole line: it is dropped, and
// so is the frame whose text line it was, or whose text line had not come.
//
// The text is handed over in whole lines, and a frame's header line only
// together with the line after it (its text line): a read that ends in the
// middle of a line or of a frame never cuts the frame, however the TNC's text
// falls into reads. Only the frame types a TNC prints make a line a header
// (reception/frame_types.h): the PK-232's "SRC>DEST <UI>:" and its other types
// in brackets ("<I R2 S3>:", "<RR R3>", "[C]"), and on the SCS kinds
// "fm SRC to DEST ctl UI^ pid F0" and the other control fields.
// - A UI frame's header (and on the SCS kinds every header with "pid F0",
//   which the SCS conversion takes) goes with its text line. A line that starts
//   as a header (at its start, or behind the PK-232's prompts; told or not) is
//   never that text line: a header whose next line is such a header had no text
//   line, and is passed over; so is one whose next line is the PK-232's prompt
//   alone. Any other line after it is its text line, whatever it holds.
// - A connected session's I frame always carries text: the line after its
//   header is its text line, whatever it holds, and never a header.
// - The PK-232's header of another frame is shown as printed with its text
//   line, which is left out where it ends in a UI marker (the receive pass
//   would take it for a header).
//
// No line the TNC sends grows without bound: a line longer than
// kLongestTncLine characters is cut where it passes that length and the rest
// of it is thrown away up to its own line end (line noise, a TNC gone mad). A
// line cut is no whole line: the frame whose text line it is goes with it, and
// a line of its own is shown as far as it came unless it reads as a header. A
// frame header that junk ran into without a line end of its own is the next
// frame's start: it is kept, as a line of its own. Where the junk ran into the
// header's source call (junk of the characters of a call, up to a call longer
// than a call can be), the header cannot be told from the junk: that frame is
// thrown away whole, its text line too, rather than stored under a call it
// does not have.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "reception/frame_types.h"
#include "reception/monitor_input.h"

namespace platform {
class SerialPort;
}

namespace zeblon::links {

// The longest line of TNC text handed over: far beyond a frame's header or
// payload line.
inline constexpr std::size_t kLongestTncLine = 1024;

// What TakeWholeLines keeps from read to read.
struct TncLineState {
  std::string line;          // the line being received (without its line end), while it is not too long
  bool overlong = false;     // the line passed kLongestTncLine: its beginning went, its rest is thrown away
  std::string tail;          // the last characters of the overlong line
  bool payloadLost = false;  // the next line is the payload of a header lost in junk
  std::string header;        // a UI frame's header line with its line end, waiting for its text line
  std::string otherHeader;   // another frame's header line with its line end, waiting for its text line
  bool sessionText = false;  // the header waiting is a connected session's I frame: its text line comes next
  // The PK-232's header forms alone: on its line a line in the SCS TNC's form
  // ("fm SRC to DEST ctl UI pid F0") is a line as any, no header.
  bool pk232Forms = false;
  // The text is what a command set read: a line of its own (no frame's header or
  // text line) is one of the TNC's answers (a prompt, an echo) and goes, and so
  // does such a line begun among them that ends later, and so do the prompts
  // ahead of a header; the frames among them are handed as any.
  bool amongAnswers = false;
  bool lineAmongAnswers = false;  // the line being received began among the answers
};

// The text of one read as whole lines, each ended by CR LF and held to
// kLongestTncLine characters; what is not whole yet waits in `state`. An
// overlong line is cut and its rest thrown away up to its line end; when that
// line ends in a told frame header, the header is handed over as a line of its
// own, and so is a header that junk ran into within a line; an untold one is
// thrown away with its text line.
std::string TakeWholeLines(std::string_view text, TncLineState& state);

// The end of the text at a loss of the line: what waits in `state` for its line
// end or its text line is torn and dropped; only another frame's header that
// waits for its text line is handed, as printed. `state` starts anew.
std::string FlushLines(TncLineState& state);

// The longest call of a frame's address (without its SSID).
inline constexpr std::size_t kLongestCall = 6;

// Where a frame header that ends a line starts.
struct FrameHeader {
  enum Kind {
    None,   // the line ends otherwise
    Told,   // the header starts at `start`
    Untold  // junk ran into the header's source call: where the source starts cannot be told
  } kind = None;
  // Where the header (untold: its address characters) starts.
  std::size_t start = 0;
};

// The frame header that ends a line (without its line end), and its type.
// The PK-232's address part ("SRC>DIGI*>DEST" or "SRC>DEST,DIGI*": letters,
// digits, "-", "*", ">" and ","; a call is read whole, a lower-case letter that
// touches it is part of it) is told behind a character that cannot stand in
// it, or at the line's start when that is known (`atLineStart`); its source
// call must be no longer than a call can be (kLongestCall), also at a line's
// start, where noise may have run into it. The SCS TNC's header, read where
// not `pk232Forms`, is told from its "fm " (the PTC's behind its port number of
// any port, "1:fm ", "2:fm ": reception::ScsPortNumberLength): a line that
// begins as one is one header line, whatever it holds further on; a header
// with "pid F0" that junk ran into starts at the last "fm " (at the port number
// right ahead of it), one without is a header only at a line's start.
struct LineHeader {
  FrameHeader header;
  reception::FrameType type = reception::FrameType::None;
  bool textLine = false;  // a text line follows: the PK-232's ":" behind the type, the SCS TNC's "pid F0"
  bool scs = false;       // in the SCS TNC's form
  // The PK-232's UI frame in one of the three UI markers the receive pass cuts
  // (" <UI>:", " [UI]:", " (UI):"); a UI frame in another of its forms ("<UI R>:",
  // "<UI>" without text) is shown as another frame is.
  bool uiMarker = false;
};
LineHeader ReadLineHeader(std::string_view line, bool atLineStart, bool pk232Forms);

// True when a header `h` (ReadLineHeader's, at a line's start) starts the line,
// behind the PK-232's prompts at most, told or not: such a line is never the
// text line of a UI frame's header before it. A header that junk ran into
// within the line may be a text line's end ("...E>Ab <UI>:").
bool StartsLine(std::string_view line, const FrameHeader& h);

class SerialTncReader {
 public:
  // `port`: the TNC port, opened by the radio link's bring-up. `kind` says which
  // header forms the TNC prints (TncLineState::pk232Forms) and, with
  // `portNumber`, names the TNC in the notice ("PK-232", "SCS TNC", "SCS PTC").
  SerialTncReader(platform::SerialPort& port, reception::InterfaceKind kind, int portNumber,
                  std::function<void(const std::string&)> notice);

  // The input of the TNC port: everything received since the last read.
  std::string Read();
  // Before a command set runs on the port: what waits there is taken as a Read
  // takes it. The next Read hands it first.
  void TakeWaiting();
  // What a command set read off the port (TncRunOptions::input), taken in its
  // order by the same rules: the frames among the answers are handed by the
  // next Read, the answers themselves go (TncLineState::amongAnswers).
  void TakeAnswers(std::string_view text);
  // The device open is left (its path now leads to another device, or its line
  // went away while a command set ran): what it sent up to now is taken as whole
  // lines (a line it tore, and the frame that line belonged to, go, as at a
  // loss: nothing of it is joined to what comes through the port later), the
  // port is closed, and the next Read hands those lines first, also before the
  // port is open again.
  void LeaveDevice();
  // Text waits for the next Read: at the open port, or held for it.
  bool TextWaiting();
  // True once the line was found lost, until the port is open again.
  bool Lost() const { return lost_; }

 private:
  platform::SerialPort& port_;
  std::string kindName_;
  int portNumber_;
  std::function<void(const std::string&)> notice_;
  bool lost_ = false;
  TncLineState lines_;
  std::string taken_;  // whole lines taken off the port outside Read, handed by the next
};

}  // namespace zeblon::links
