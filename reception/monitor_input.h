// The radio interfaces' received monitor texts and their conversion into the
// one MonitorFrame form: header line (source, digipeaters, destination joined
// by ">", "*" after a repeating station), " <UI>:", CR LF, payload, CR LF.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reception/waiting_texts.h"
#include "settings/interface_kind.h"

namespace zeblon::reception {

using zeblon::InterfaceKind;

// The text one turn of the receive pass read, and whether the pass leaves.
struct TurnRead {
  enum class Leave {
    No,          // go on with the frame assembly
    WithRedraw,  // leave the pass, redrawing the map
    AtOnce       // leave the pass without a redraw
  };
  std::string text;  // in MonitorFrame form
  Leave leave = Leave::No;
  // Where the frames of a connected session (the SCS TNC's I frames) begin in
  // `text`: converted as UI frames, stored as those are, never gated.
  std::vector<std::size_t> connectedFrames{};
};

// One interface kind's reader: reads once per turn.
class MonitorSource {
 public:
  virtual ~MonitorSource() = default;
  virtual TurnRead ReadTurn() = 0;
};

// ---------------------------------------------------------------------------
// Plain conversions.

// The parts of an engine's monitor text, the one reading of it that the store
// and the IGate share. The header line runs from `from` to the first CR. The
// payload follows it up to the next CR: a CR that the sender put into its
// payload (a tracker's CR LF line end, a second line) ends the payload there,
// and what follows it is left out. The text ends at the first CR CR, or CR NUL
// (as the engine's TCP frames end), from the payload's CR on. nullopt when the
// text has no header line or no such end.
struct AgwMonitorParts {
  std::string_view header;   // without its CR
  std::string_view payload;  // without its CR; may be empty
  std::size_t end = 0;       // the first CR of the CR CR or CR NUL that ends the text
};
std::optional<AgwMonitorParts> SplitAgwMonitorText(std::string_view text, std::size_t from = 0);

// Both engine kinds' reading of one monitor text of the engine (the data of one
// of its frames: header line, CR, payload, CR CR) of a UI frame: from its port
// number (the character ahead of the first ":Fm " of its header line, up to the
// text's first CR) on, as a MonitorFrame, with the payload of
// SplitAgwMonitorText up to its first LF as well (a line feed in a payload never
// starts a line of the receive buffer); the header fields are taken from the
// first line only, the source call whole up to " To". Each text is read within
// itself, never joined to the next: whatever a payload holds, one text makes one
// frame at most, the one its header line gives. Empty where the text makes no
// frame: no ":Fm " in its header line, a frame of another type (a connected
// session's), whose payload line the cut could take for a header, or a header
// line that holds a line feed.
std::string ConvertAgwMonitorText(std::string_view text);

// True when ConvertAgwMonitorText makes a frame of an engine's text: a UI
// frame's header line with its calls and an end (SplitAgwMonitorText). Any
// other text (no payload, another frame type, a header line without its calls)
// is dropped alone.
bool MakesAgwMonitorFrame(std::string_view text);

// The PK-232 adapter's handling of one read; nullopt: the pass leaves (the
// converse-command echo, or too short a text).
std::optional<std::string> TakePk232Read(std::string text);

// Appends to `out`, as MonitorFrames, every complete SCS frame of a text of
// whole lines ("fm SRC to DEST via DIGIS ctl UI pid F0" CR LF payload CR LF;
// the PTC's with its port number ahead, "1:fm ", "2:fm ", read on both SCS
// kinds, as the serial reader reads it: reception/frame_types.h): a header
// starts a line, lines of other forms are passed over, what remains after the
// frames is dropped. A payload ends at its
// first CR or LF: a line feed in it never starts a line of the receive buffer.
// A frame is converted as a UI frame whatever type its control field names (a
// connected session's "ctl I03^" too); a header whose control field names no
// type a TNC prints (reception/frame_types.h) is none. Where each frame of a
// connected session (its type is no UI) begins in `out` goes into `connected`.
void AppendScsFrames(std::string& out, std::string_view text, std::vector<std::size_t>& connected);

// The texts of the frames that AppendScsFrames converts, in order, each from
// its header line's start (the PTC's port number included) to its payload's
// line end: each converts alone to its own MonitorFrame.
std::vector<std::string_view> ScsFrameTexts(std::string_view text);

// ---------------------------------------------------------------------------
// The adapters of the interface kinds, over the raw readers that the links give.

class AgwLocalSource : public MonitorSource {
 public:
  // getData: AGWGetData, nullopt when nothing waits.
  explicit AgwLocalSource(std::function<std::optional<std::string>()> getData);
  TurnRead ReadTurn() override;

 private:
  std::function<std::optional<std::string>()> getData_;
};

class AgwRemoteSource : public MonitorSource {
 public:
  // getText: the next text of the engine's TCP link the turn may take, nullopt
  // when none; dataPending: AgwDataPending (a link, or text left to take).
  AgwRemoteSource(std::function<std::optional<std::string>()> getText, std::function<bool()> dataPending);
  TurnRead ReadTurn() override;

 private:
  std::function<std::optional<std::string>()> getText_;
  std::function<bool()> dataPending_;
};

class Pk232Source : public MonitorSource {
 public:
  explicit Pk232Source(std::function<std::string()> readPort);
  TurnRead ReadTurn() override;

 private:
  std::function<std::string()> readPort_;
};

// The length past which an SCS read waits for no more text.
inline constexpr std::size_t kLongestScsRead = 1000;

// Reads the TNC's text, and again after 0.01 s while it grows (at the fifth
// growth, or past kLongestScsRead characters, it waits for no more), once the
// frames read before have all gone to the pass. Every frame read waits in
// `waiting` (kept by the caller from pass to pass, and bounded) and joins the
// receive buffer while that holds less than kTurnShare, up to kTurnShare a
// turn.
class ScsSource : public MonitorSource {
 public:
  // pause: the 0.01 s wait without window events; receiveBuffer: the pass's.
  ScsSource(std::function<std::string()> readPort, std::function<void()> pause, WaitingTexts& waiting,
            const std::string& receiveBuffer);
  TurnRead ReadTurn() override;

 private:
  void ReadPort();

  std::function<std::string()> readPort_;
  std::function<void()> pause_;
  WaitingTexts& waiting_;
  const std::string& receiveBuffer_;
};

}  // namespace zeblon::reception
