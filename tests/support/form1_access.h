// The program's tests reach inside the main window through this one seam: its
// panels, controllers, links, timers and the seams the window is built with. The
// program itself never uses it (scripts/check_layers.sh keeps it so); tests and
// benchmarks include this header where they call Form1::ForTests().
#pragma once

#include <string>

#include "main_window/form1.h"
#include "reception/receive_pass.h"

namespace zeblon {

class Form1::TestAccess {
 public:
  explicit TestAccess(Form1& f) : f_(f) {}
  Form1::Seams& Seams() { return f_.seams_; }
  map::WindowMap& WindowMap() { return *f_.map_; }
  // The map: its one state (read) and its named changes.
  map::MapDisplay& Map() { return *f_.map_core_; }
  links::RadioLinkService& RadioLink() { return *f_.radio_link_; }
  links::MainCycle& Cycle() { return *f_.cycle_; }
  links::CycleTick& Tick() { return f_.tick_; }
  QTimer* Timer1() { return f_.Timer1; }
  QTimer* Timer2() { return f_.Timer2; }
  QLabel* Picture1() { return f_.Picture1; }
  stations::StationPasses& StationPasses() { return *f_.station_passes_; }
  panels::WxStationPanel& WxStation() { return *f_.wx_; }
  // The EMERGENCY window, its frame, the alarm sound and the distance-alarm notice.
  panels::EmergencyWindow& Emergency() { return *f_.emergency_window_; }
  panels::EmergencyPanel& EmergencyFrame() { return *f_.emergency_; }
  AlarmSound& AlarmSoundPlayer() { return *f_.alarm_sound_; }
  panels::DistanceAlarmPanel& DistanceAlarmFrame() { return *f_.distance_alarm_; }
  // The station data from the web: switches, polls, ionosphere values.
  InternetWiring& Internet() { return f_.Internet(); }
  // The CHAT and SAVED MESSAGES windows, the message queue and its sending.
  panels::ChatController& Chat() { return *f_.chat_controller_; }
  panels::ChatFrame& ChatWindow() { return *f_.chat_; }
  panels::SavedMessagesPanel& SavedMessages() { return *f_.saved_; }
  // The watched station (MONI 1): its call combo and the selection of a call.
  panels::MoniOneSelect& MoniOneSelect() { return *f_.moni_one_select_; }
  // The GPS step, the GPS reader, the TX switch and the TX setup at work.
  panels::GpsStep& GpsStep() { return *f_.gps_step_; }
  links::GpsReader& Gps() { return f_.gps_; }
  panels::TxSetupController& TxSetup() { return *f_.tx_setup_; }
  platform::Label* Label39() { return f_.Label39; }
  // The own object: the OBJ box and the OBJECT SETUP frame.
  panels::ObjectSetup& ObjectSetup() { return *f_.object_setup_; }
  panels::ObjectSetupPanel& ObjectFrame() { return *f_.object_; }
  // The station INFO panel, its controller and the shown report's line.
  panels::InfoController& Info() { return *f_.info_controller_; }
  panels::InfoPanel& InfoFrame() { return *f_.info_; }
  platform::Label& RecordLine() { return *f_.Label5; }
  // The window's receive path, its heard reports, its main cycle and the MONI 1 info.
  // One receive pass over what `source` hands over, through the window's
  // reception ports and the radio link's chat lines, as the link's own pass runs
  // it (a frame as the TNC hands it over); nothing without a link that has a
  // receive path. A pass keeps nothing from one frame to the next.
  void RunReceivePass(reception::MonitorSource& source) {
    if (f_.radio_link_->Chat() == nullptr) return;
    reception::ReceivePass pass(f_.reception_, f_.PassPorts(*f_.chat_controller_), *f_.radio_link_->Chat());
    f_.reception_.receiveBuffer.assign(1, '\n');
    pass.Run(source);
  }
  // A stored report of a heard station joins MONI ALL as its newest, as a receive
  // pass stores it.
  void StoreHeardReport(const std::string& record) { f_.reception_.stations.Add(record, reception::kMoniAllSlots); }
  links::TickSteps CycleSteps() { return f_.CycleSteps(); }
  links::TickEnd RunTick(const links::TickInputs& in) { return f_.RunTick(in); }

 private:
  Form1& f_;
};

inline Form1::TestAccess Form1::ForTests() { return TestAccess(*this); }

}  // namespace zeblon
