// The main cycle's steps, each carried out by the module that owns it: the
// radio link, the web polls, the panels (the TX setup its clock label), the
// map's actions, the application's events (the computer's clock and events).
#include "main_window/form1.h"

namespace zeblon {

void Form1::WireCycleTick() {
  cycle_->OnTick = [this] { RunCycleTick(); };
  // A pass that left work is followed at once, through the event loop, by the next.
  cycle_->OnReceivePass = [this] { RadioLink().DecodeReceivedTraffic(); };
  cycle_->ReceiveWorkLeft = [this] { return RadioLink().ReceiveWorkLeft(); };
}

// The owners are gathered for every tick, nothing of them is kept: the radio
// link is the one the window holds now, so a link set by SetRadioLink carries
// out the very next tick and no reference to the old one is left to re-point.
links::TickSteps Form1::CycleSteps() {
  return links::TickSteps{.radio = RadioLink(),
                          .web = Internet(),
                          .clock = *tx_setup_,
                          .events = internet_clock_,
                          .moniOneCall = *moni_one_select_,
                          .emergency = *emergency_window_,
                          .frames = *moni_one_frames_,
                          .gps = *gps_step_,
                          .chat = *chat_controller_,
                          .monitorList = *raw_list_,
                          .map = static_cast<MapActions&>(*this)};
}

links::TickEnd Form1::RunTick(const links::TickInputs& in) { return tick_.Run(in, CycleSteps(), *this); }

}  // namespace zeblon
