// The main cycle's steps, each carried out by the module that owns it: the
// radio link, the web polls, the panels, the map's actions, the application's
// events (the computer's clock and events). The window itself carries out only
// what is its own: its clock label.
#include "main_window/form1.h"

namespace zeblon {

class Form1::TickWindow : public links::WindowTickSteps {
 public:
  explicit TickWindow(Form1& f) : f_(f) {}

  void UpdateClockLabel() override { f_.UpdateClockLabel(); }

 private:
  Form1& f_;
};

void Form1::WireCycleTick() {
  tick_window_ = std::make_unique<TickWindow>(*this);
  cycle_->OnTick = [this] { RunCycleTick(); };
}

// The owners are gathered for every tick, nothing of them is kept: the radio
// link is the one the window holds now, so a link set by SetRadioLink carries
// out the very next tick and no reference to the old one is left to re-point.
links::TickSteps Form1::CycleSteps() {
  return links::TickSteps{.radio = RadioLink(),
                          .web = Internet(),
                          .window = *tick_window_,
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
