#include "main_window/form1.h"

namespace zeblon {

// The window's side of the EMERGENCY window's port (panels/emergency_window.h).
class Form1::EmergencyWindowSide : public panels::EmergencyWindowPort {
 public:
  explicit EmergencyWindowSide(Form1& f) : f_(f) {}

  void Maximise() override { f_.setWindowState(f_.windowState() | Qt::WindowMaximized); }

 private:
  Form1& f_;
};

// The EMERGENCY window: the alarm's texts, the map's one jump to it, the alarm
// sound, closing and the main cycle's re-show.
void Form1::WireEmergency() {
  alarm_sound_ = std::make_unique<AlarmSound>(shell_.AppFolder);
  if (!emergency_side_) emergency_side_ = std::make_unique<EmergencyWindowSide>(*this);
  emergency_window_ = std::make_unique<panels::EmergencyWindow>(
      *emergency_, reception_.alarm, reception_.settings().mapZoneText, *map_core_, static_cast<MapActions&>(*this),
      *alarm_sound_, seams_.AlarmLocalClock, seams_.AlarmClock, internet_clock_, *emergency_side_);
  emergency_->Command38->OnClick = [this] { emergency_window_->Centre(); };
  emergency_->Command39->OnClick = [this] { emergency_window_->Close(); };
}

void Form1::ShowDistanceAlarm(const reception::DistanceAlarm& alarm) {
  distance_alarm_->Show(alarm, Picture1->x());
  setWindowState(windowState() | Qt::WindowMaximized);
  Picture1->setFocus();
}

}  // namespace zeblon
