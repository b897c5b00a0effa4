// The live reading of a serial TNC (PK-232, SCS TNC, SCS PTC): the text waiting
// at the TNC port for the receive pass, and the pass's source over it.
//
// A line that goes away under the open port (a USB adapter pulled, the far end
// closed) is said once, the port is closed and the program goes on: what was
// read before the loss is handed to the pass as usual, later reads are empty
// until the radio link opens the port again (links/serial_line_watch.h).
// A line torn by the loss is ended there, so that it never runs into the first
// line read after the port is opened again.
//
// The text is handed over in whole lines, and a UI frame's header line only
// together with the line after it (its text line): a read that ends in the
// middle of a line or of a frame never cuts the frame, however the TNC's text
// falls into reads. A UI frame's header line is any line the receive pass takes
// for one (a line ending in a UI marker, whatever its address holds), and an
// SCS header. A line that is a header (of a UI frame or of another frame) is
// never the text line of the header before it: a header whose next line is a
// header had no text line, and is passed over. The header of another frame
// (the PK-232's "<I R1 S2>:" of a connected session) is shown as printed with
// its text line, which is left out where it ends in a UI marker: the pass
// would take it for a header.
//
// No line the TNC sends grows without bound: a line longer than
// kLongestTncLine characters is ended where it passes that length and the rest
// of it is thrown away up to its own line end (line noise, a TNC gone mad).
// A frame header that junk ran into without a line end of its own is the next
// frame's start: it is kept, as a line of its own. Where the junk ran into the
// header's source call (junk of the characters of a call, up to a call longer
// than a call can be), the header cannot be told from the junk: that frame is
// thrown away whole, its payload line too, rather than stored under a call it
// does not have.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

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
  // The PK-232's header forms alone: on its line a line in the SCS TNC's form
  // ("fm SRC to DEST ctl UI pid F0") is a line as any, no header.
  bool pk232Forms = false;
};

// The text of one read as whole lines, each ended by CR LF and held to
// kLongestTncLine characters; what is not whole yet waits in `state`. An
// overlong line is ended where it is cut and its rest thrown away up to its
// line end; when that line ends in a told frame header (FindFrameHeader), the
// header is handed over as a line of its own, and so is a header that junk ran
// into within a line; an untold one is thrown away with its payload line.
std::string TakeWholeLines(std::string_view text, TncLineState& state);

// What waits in `state`, handed over as it is (the line lost): an unfinished
// line ended by CR LF.
std::string FlushLines(TncLineState& state);

// The longest call of a frame's address (without its SSID).
inline constexpr std::size_t kLongestCall = 6;

// The frame header that ends a line (without its line end): the PK-232's
// "SRC>DIGI>DEST <UI>:" (also "[UI]", "(UI)"), whose address part is letters,
// digits, "-", "*", ">" and "," (a call is read whole: a lower-case letter that
// touches it is part of it); the SCS TNC's "fm SRC to DEST ... pid F0" (the
// PTC's "1:" ahead of it).
struct FrameHeader {
  enum Kind {
    None,   // the line ends otherwise
    Told,   // the header starts at `start`
    Untold  // junk ran into the header's source call: where it starts cannot be told
  } kind = None;
  std::size_t start = 0;
};

// The PK-232's address part ("SRC>DIGI*>DEST" or "SRC>DEST,DIGI*") is told
// behind a character that cannot stand in it, or at the line's start when that
// is known (`atLineStart`); its source call must be no longer than a call can
// be (kLongestCall), also at a line's start, where noise may have run into it.
FrameHeader FindFrameHeader(std::string_view line, bool atLineStart);

// Where a told frame header starts that ends `line`; npos for none.
std::size_t FrameHeaderStart(std::string_view line, bool atLineStart = false);

class SerialTncReader {
 public:
  // `port`: the TNC port, opened by the radio link's bring-up. `kind` says which
  // header forms the TNC prints (TncLineState::pk232Forms) and, with
  // `portNumber`, names the TNC in the notice ("PK-232", "SCS TNC", "SCS PTC").
  SerialTncReader(platform::SerialPort& port, reception::InterfaceKind kind, int portNumber,
                  std::function<void(const std::string&)> notice);

  // The input of the TNC port: everything received since the last read.
  std::string Read();
  // Text of the TNC that was read off the port elsewhere (the TX setup's commands
  // read what the TNC heard meanwhile): the next Read takes it first, as if it
  // came in then.
  void HoldForNextRead(const std::string& text) { held_ += text; }
  // Text waits for the next Read: at the open port, or held for it.
  bool TextWaiting();
  // True once the line was found lost, until the port is open again.
  bool Lost() const { return lost_; }

  // The receive pass's source for the kind, reading through this reader (the SCS
  // kinds wait 0.01 s between their reads, without window events, and keep the
  // frames that wait for the pass here; `receiveBuffer` is the pass's). Nothing
  // for kinds without a serial TNC. The reader outlives the source.
  std::unique_ptr<reception::MonitorSource> SourceFor(reception::InterfaceKind kind, const std::string& receiveBuffer);

 private:
  platform::SerialPort& port_;
  std::string kindName_;
  int portNumber_;
  std::function<void(const std::string&)> notice_;
  bool lost_ = false;
  TncLineState lines_;
  std::string held_;  // HoldForNextRead
  reception::WaitingTexts scsFrames_;
};

}  // namespace zeblon::links
