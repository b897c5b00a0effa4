#include "links/radio_receiver.h"

#include "links/agw_tcp_link.h"
#include "platform/wait.h"

namespace zeblon::links {

using reception::InterfaceKind;

RadioReceiver::RadioReceiver(reception::ReceptionState& state, const reception::ReceptionPorts& ports,
                             reception::ChatPanel& chat)
    : st_(state), pass_(state, ports, chat) {}

void RadioReceiver::AttachEngine(AgwTcpLink& link) {
  engine_ = &link;
  link.SetMonitorSink([this](std::string text) { EngineText(std::move(text)); });
}

std::string DroppedFramesText(std::string_view interfaceName, std::size_t dropped) {
  return std::string(interfaceName) + ": " + std::to_string(dropped) + " FRAMES DROPPED - RECEIVE BUFFER FULL";
}

void RadioReceiver::EngineText(std::string text) { engineTexts_.Push(std::move(text)); }

std::optional<std::string> RadioReceiver::TakeEngineText(bool (*makesFrame)(std::string_view)) {
  if (engineTexts_.Empty() || turnBudget_ == 0) return std::nullopt;
  std::string t = engineTexts_.TakeOldest();
  // Only a text that becomes a frame takes of the turn's share: texts that are
  // dropped never end a turn before the good one behind them.
  if (makesFrame(t)) turnBudget_ = t.size() >= turnBudget_ ? 0 : turnBudget_ - t.size();
  return t;
}

namespace {

// Every turn's read first gives the engine's texts their share of the turn:
// new text joins the receive buffer while it holds little; a backlog waits.
class EngineTurns : public reception::MonitorSource {
 public:
  EngineTurns(RadioReceiver& rx, reception::MonitorSource& inner) : rx_(rx), inner_(inner) {}
  reception::TurnRead ReadTurn() override {
    rx_.OpenTurn();
    return inner_.ReadTurn();
  }

 private:
  RadioReceiver& rx_;
  reception::MonitorSource& inner_;
};

// The bounds of one pass over the source of the kind: the TNC port is read in
// the first turn only (`tncReadOpen`), and once the turns have handed
// kPassShare of text they hand nothing more, so the pass takes the whole frames
// it holds and ends.
class BoundedPass : public reception::MonitorSource {
 public:
  BoundedPass(reception::MonitorSource& inner, bool& tncReadOpen) : inner_(inner), tncReadOpen_(tncReadOpen) {}
  reception::TurnRead ReadTurn() override {
    if (taken_ >= kPassShare) return {};
    tncReadOpen_ = first_;
    first_ = false;
    reception::TurnRead r = inner_.ReadTurn();
    tncReadOpen_ = false;
    taken_ += r.text.size();
    return r;
  }

 private:
  reception::MonitorSource& inner_;
  bool& tncReadOpen_;
  bool first_ = true;
  std::size_t taken_ = 0;
};

}  // namespace

bool RadioReceiver::WorkLeft() const {
  switch (st_.settings().interfaceKind) {
    case InterfaceKind::NoRadio: return false;
    case InterfaceKind::AgwLocal: return !engineTexts_.Empty();
    case InterfaceKind::AgwRemote: return !engineTexts_.Empty();
    case InterfaceKind::Pk232: return false;
    case InterfaceKind::ScsTnc:
    case InterfaceKind::ScsPtc: return !tncFrames_.Empty();
  }
  return false;
}

void RadioReceiver::TellDropped(std::string_view interfaceName, reception::WaitingTexts& waiting) {
  const std::size_t dropped = waiting.TakeDropped();
  if (dropped > 0 && notice_) notice_(DroppedFramesText(interfaceName, dropped));
}

void RadioReceiver::DecodeReceivedTraffic() {
  if (st_.settings().interfaceKind != InterfaceKind::NoRadio) TellDropped("TCP/IP AGWPE", engineTexts_);
  // Set by the pass's bounds (BoundedPass) for its first turn alone.
  bool tncReadOpen = false;
  const auto readTnc = [this, &tncReadOpen] { return tnc_ && tncReadOpen ? tnc_() : std::string(); };
  switch (st_.settings().interfaceKind) {
    case InterfaceKind::NoRadio: return;
    case InterfaceKind::AgwLocal: {
      reception::AgwLocalSource local([this] { return TakeEngineText(reception::MakesAgwMonitorFrame); });
      EngineTurns source(*this, local);
      BoundedPass pass(source, tncReadOpen);
      pass_.Run(pass, gate_);
      return;
    }
    case InterfaceKind::AgwRemote: {
      // Text that came before a loss of the link is still decoded; only nothing
      // left to take without a link leaves the pass. Its frames go to the gate
      // as every kind's do; the gate sends none of this kind.
      reception::AgwRemoteSource remote([this] { return TakeEngineText(reception::MakesAgwMonitorFrame); },
                                        [this] {
                                          return (engine_ != nullptr && engine_->DataPending()) ||
                                                 !engineTexts_.Empty() || st_.receiveBuffer.size() > 1;
                                        });
      EngineTurns source(*this, remote);
      BoundedPass pass(source, tncReadOpen);
      pass_.Run(pass, gate_);
      return;
    }
    case InterfaceKind::Pk232: {
      reception::Pk232Source source(readTnc);
      BoundedPass pass(source, tncReadOpen);
      pass_.Run(pass, gate_);
      return;
    }
    case InterfaceKind::ScsTnc:
    case InterfaceKind::ScsPtc: {
      // The 0.01 s wait of the SCS reads, while the port is read.
      const auto pause = [&tncReadOpen] {
        if (tncReadOpen) platform::Pause(0.01f);
      };
      const bool ptc = st_.settings().interfaceKind == InterfaceKind::ScsPtc;
      reception::ScsSource source(readTnc, pause, tncFrames_, st_.receiveBuffer);
      BoundedPass pass(source, tncReadOpen);
      pass_.Run(pass, gate_);
      // Frames a read beyond the bounds dropped are said with the pass that read them.
      TellDropped(ptc ? "SCS PTC" : "SCS TNC", tncFrames_);
      return;
    }
  }
}

}  // namespace zeblon::links
