// DecodeReceivedTraffic over the live ports: the packet engine's TCP link (its
// monitor frames as the engine's monitor texts) and, for the serial TNC kinds,
// a reader of the TNC port's text. The receive pass itself is reception's.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "reception/igate.h"
#include "reception/monitor_input.h"
#include "reception/receive_pass.h"
#include "reception/waiting_texts.h"

namespace zeblon::links {

class AgwTcpLink;

// The most the engine's texts may hold while no pass takes them, in texts (an
// empty text counts as one; their bytes are bounded too); beyond it, the oldest go.
inline constexpr std::size_t kAgwTextsCap = reception::kWaitingTextsCap;
// What one turn of the pass takes at most of the engine's texts, counted over
// the texts that become frames (a text is never split; one that makes no frame
// is dropped without taking of the share).
inline constexpr std::size_t kAgwTextPerTurn = reception::kTurnShare;

// What one pass takes at most of the text that waits for it, counted over the
// turns' texts (a turn's text is never split): a backlog beyond it waits in its
// bounded queue for the passes that follow at once (WorkLeft), so that no pass
// holds the window for longer than a moment.
inline constexpr std::size_t kPassShare = 16 * reception::kTurnShare;

// The RAW list's note of the frames that a full queue of the interface
// (`interfaceName`: "TCP/IP AGWPE", "SCS TNC", "SCS PTC") dropped.
std::string DroppedFramesText(std::string_view interfaceName, std::size_t dropped);

class RadioReceiver {
 public:
  RadioReceiver(reception::ReceptionState& state, const reception::ReceptionPorts& ports, reception::ChatPanel& chat);

  // The engine's link of kind 0 (this computer) or 3 (another computer): its
  // monitor texts wait one by one for the pass, each the text of one frame of
  // the engine, read within itself.
  void AttachEngine(AgwTcpLink& link);
  // The serial TNC kinds (PK-232, SCS TNC, SCS PTC): everything the TNC has
  // sent since the last read, taken from the port by the read; empty when
  // nothing waits or the port is closed (the serial TNC reader's Read).
  void AttachTnc(std::function<std::string()> read) { tnc_ = std::move(read); }
  // The IGate hand-off of the frames the passes take (the kinds that gate: all but 3).
  void SetGate(reception::FrameGate gate) { gate_ = std::move(gate); }
  // Where the pass tells the user of frames a full queue dropped (once a pass).
  void SetNotice(std::function<void(const std::string&)> notice) { notice_ = std::move(notice); }

  // The receive pass of the interface kind; nothing with NoRadio. A pass takes
  // what waited when it began and ends: the TNC port is read (and its text
  // waited for while it grows) in the pass's first turn only, and once the
  // pass has taken kPassShare of text it takes no more. What arrives meanwhile,
  // and what is left of a backlog, waits for the next pass.
  void DecodeReceivedTraffic();
  // The last pass left work for the next one: frames or texts that wait for a
  // pass (what waits at the TNC port the link knows).
  bool WorkLeft() const;

  // The engine's texts that wait for the passes, in arrival order.
  std::size_t EngineTextsWaiting() const { return engineTexts_.Count(); }
  // Winsock1_DataArrival: one monitor text of the engine (AttachEngine sends
  // the link's texts here).
  void EngineText(std::string text);
  // The texts the full queue dropped and the next pass has still to tell.
  std::size_t EngineTextsDropped() const { return engineTexts_.Dropped(); }
  // The SCS TNC's or PTC's frames read and not yet handed to a pass.
  std::size_t TncFramesWaiting() const { return tncFrames_.Count(); }
  // The share of the engine's texts the next turn may take.
  void OpenTurn() { turnBudget_ = st_.receiveBuffer.size() < kAgwTextPerTurn ? kAgwTextPerTurn : 0; }

 private:
  // The next engine text within the turn's share (`makesFrame` tells which texts take of it).
  std::optional<std::string> TakeEngineText(bool (*makesFrame)(std::string_view));
  // Says in the RAW list how many frames the bounds of `waiting` dropped since it was last said.
  void TellDropped(std::string_view interfaceName, reception::WaitingTexts& waiting);

  reception::ReceptionState& st_;
  reception::ReceivePass pass_;
  AgwTcpLink* engine_ = nullptr;
  std::function<std::string()> tnc_;
  reception::FrameGate gate_;
  std::function<void(const std::string&)> notice_;
  reception::WaitingTexts engineTexts_;
  std::size_t turnBudget_ = 0;         // what the engine may still hand the current turn (kind 0)
  reception::WaitingTexts tncFrames_;  // the SCS kinds' frames, kept from pass to pass
};

}  // namespace zeblon::links
