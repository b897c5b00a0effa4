// What every receive pass reaches, the radio link's and the internet's alike:
// the window's own part of it (reception/reception_host.h: the clock, the map's
// read-out texts, the distance alarm, the beep, the map following MONI 1, the
// focus after a quiet pass) and the ports of the map, the main cycle, the chat,
// the RAW list, the EMERGENCY window and the INFO panel, handed as they are.
#include "links/computer_clock.h"
#include "main_window/form1.h"
#include "map/map_controller.h"
#include "map/readouts.h"

namespace zeblon {

class Form1::ReceptionWindow : public reception::ReceptionHost {
 public:
  explicit ReceptionWindow(Form1& f) : f_(f) {}

  reception::LocalTime Now() override { return ComputerClockNow(); }
  void ConvertMapKmToLatLon(double northKm, double eastKm, std::string& latText, std::string& lonText) override {
    // The read-out texts of the map (" 59:30.00"), not the position report's form.
    const reception::ReceptionSettings& s = f_.reception_.settings();
    const map::MapPoint p = map::ConvertMapKmToLatLon(northKm, eastKm, s.mapCentralMeridian, s.mapFalseEasting);
    latText = p.latText;
    lonText = p.lonText;
  }
  void ShowDistanceAlarm(const reception::DistanceAlarm& alarm) override { f_.ShowDistanceAlarm(alarm); }
  void Beep() override { f_.seams_.Beep(); }
  // After a MONI 1 report the map follows the station unless the GPS fix moves
  // the own position.
  void FollowMoniOneStation() override {
    if (f_.gps_.GpsFixMoved != 0) return;
    f_.map_core_->SetCentreMode(1);
    f_.column_->Option2->setChecked(true);  // Option1 clears with it
    f_.column_->Option1->setChecked(false);
  }
  // A pass that drew nothing redraws for a GPS fix that moved or stopped, and
  // gives the map the focus.
  void AfterQuietPass() override {
    const links::QuietPassEnd end = links::QuietPassEndFor(f_.gps_.GpsFixMoved, f_.gps_.GpsFixMovedBefore,
                                                           f_.isActiveWindow(), f_.shell_.ColourDepth);
    if (end.redraw) f_.DrawMap();
    // Typing in a text box keeps its focus.
    if (end.focusMap && !map::TypingInTextBox()) f_.Picture1->setFocus();
  }

 private:
  Form1& f_;
};

reception::ReceptionPorts Form1::PassPorts(reception::AprsMessageSender& messages) {
  if (!reception_window_) reception_window_ = std::make_unique<ReceptionWindow>(*this);
  return {*reception_window_,
          static_cast<MapActions&>(*this),
          static_cast<CycleControl&>(*this),
          messages,
          *raw_list_,
          *emergency_window_,
          *info_controller_};
}

}  // namespace zeblon
