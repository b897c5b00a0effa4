// The main window: it composes the panels, the map area and the main cycle, wires
// their signals, and runs the shell's life cycle (start-up, MONI 1 log restore,
// layout, function keys, texts, shutdown).
#pragma once

#include <QLabel>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "settings/cycle_control.h"
#include "links/cycle_tick.h"
#include "links/gps_reader.h"
#include "links/computer_clock.h"
#include "links/main_cycle.h"
#include "links/radio_link.h"
#include "panels/chat_controller.h"
#include "panels/station_info_controller.h"
#include "panels/moni_one_frames.h"
#include "panels/moni_one_readouts.h"
#include "map/map_service.h"
#include "internet/computer_clock_and_events.h"
#include "internet/internet_wiring.h"
#include "map/map_display.h"
#include "map/map_widget.h"
#include "main_window/layout.h"
#include "links/title_fields.h"
#include "map/own_files.h"
#include "settings/shell_state.h"
#include "panels/control_column.h"
#include "panels/frames.h"
#include "panels/gps_step.h"
#include "panels/ink_palette.h"
#include "settings/map_actions.h"
#include "panels/internet_boxes.h"
#include "panels/moni_one_select.h"
#include "panels/object_setup.h"
#include "panels/raw_list.h"
#include "panels/terminal.h"
#include "panels/tx_setup_controller.h"
#include "panels/tx_setup_panel.h"
#include "panels/alarm_distance_panel.h"
#include "panels/distance_alarm_panel.h"
#include "panels/emergency_window.h"
#include "panels/alarm_sound.h"
#include "panels/wx_station_panel.h"
#include "panels/station_controls.h"
#include "platform/controls.h"
#include "platform/window_placement.h"
#include "reception/reception_settings.h"
#include "reception/reception_settings_update.h"
#include "reception/reception_state.h"
#include "settings/settings.h"
#include "settings/settings_writer.h"
#include "settings/wait_pointer.h"
#include "settings/window_texts.h"

namespace zeblon {

// The window is the one implementation of the ports that its controllers share:
// the main cycle's control and the map's actions (form1_ports.cpp), the
// settings file's writer, the wait pointer, the receive path's settings update
// and the window's texts.
class Form1 : public QWidget,
              private CycleControl,
              private MapActions,
              private SettingsWriter,
              private WaitPointer,
              private reception::ReceptionSettingsUpdate,
              private WindowTexts {
  Q_OBJECT
 public:
  explicit Form1(QWidget* parent = nullptr);
  ~Form1() override;

  // The TX setup panel, which the start window hands its values over to.
  panels::TxSetupPanel& TxPanel() { return *tx_; }
  // What the window holds, for reading: the settings as they are now, the shell's
  // values, the GPS route's recording, the heard stations and the receive path.
  const Settings& CurrentSettings() const { return settings_; }
  const ShellState& Shell() const { return shell_; }
  const links::NavigationState& Navigation() const { return nav_; }
  // The POI and TRK files the map shows.
  const map::UserFiles& PoiAndTrackFiles() const { return user_files_; }
  const reception::StationStore& HeardStations() const { return reception_.stations; }
  const reception::ReceptionState& Reception() const { return reception_; }

  // The map as the window drives it, made over the window's parts (the window
  // starts with the map service).
  void SetMap(const map::WindowMapMaker& make);
  void SetRadioLink(std::unique_ptr<links::RadioLinkService> s);
  // The program's end at once (the packet engine on another computer missing at
  // the start); a window without a program around it ends nothing.
  void SetProgramEnd(std::function<void(int code)> end) { end_program_ = std::move(end); }

  // What START found for the user that needs no answer (a track file it did not
  // merge): a line in the RAW list.
  void TellInRawList(const std::string& text);

  // Life cycle.
  void Form_Activate();
  // The user's close (close box): the full shutdown.
  void CloseByUser();
  bool ShutdownDone() const { return shutdown_done_; }

  // Operations.
  // The texts in another language (the start window's choice: 1 English, 2 German,
  // 3 Swedish, plus 10 with Quick Info), applied to every caption and tooltip.
  void SetLanguage(int language_setting);
  void LayOut(bool startup);
  void Form_KeyDown(int key_code);
  void DrawMap() override;
  // The picture viewer closed (picture mode off).
  void ClosePictureViewer() override;
  void ArmPause(int interval_ms) override;

  // What the window reads of the world around it: clocks, the opening of
  // documents, the computer's beep. The window starts with the computer's own.
  struct Seams {
    std::function<double()> SpeedTestClock;  // seconds
    std::function<void(int& hours, int& minutes)> TimeOfDay;
    map::DocumentOpener OpenDocument;
    std::function<void()> Beep;  // the receive passes' beep
    // Monotonic seconds, by which the EMERGENCY window is shown again.
    std::function<double()> AlarmClock;
    // The local date and time an alarm's age is taken by.
    std::function<reception::LocalTime()> AlarmLocalClock;
  };

  // The tests' one seam into the window: tests/support/form1_access.h.
  class TestAccess;
  TestAccess ForTests();

 protected:
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  // The window sees the function keys before its controls do, whichever control
  // has the focus (a combo box would otherwise take F4 for its own list).
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  // The main cycle's steps with their owners as they are now, and one tick over
  // `in` through them (form1_tick.cpp).
  links::TickSteps CycleSteps();
  links::TickEnd RunTick(const links::TickInputs& in);
  std::string SettingsPath() const { return zeblon::SettingsPath(shell_); }
  // Form_QueryUnload with the unload mode (0 the user, other values from code).
  void Form_QueryUnload(int unload_mode);
  // Every caption and tooltip in the settings' language (WindowTexts).
  void ApplyTexts() override;
  void OpenTerminal();  // Command65, TERM
  // The settings file written whole; the main cycle starts with it (SettingsWriter).
  void Write() override;
  // Lines of the settings file replaced (SettingsWriter).
  void WriteLines(const std::vector<std::pair<std::string, std::string>>& entries, bool append) override;
  // A settings file that cannot be written, told in a box that lets the cycle go
  // on ("CANNOT WRITE … (the file is read-only) !").
  void TellSettingsNotWritten(const std::string& failure);
  // The distance-alarm notice (Frame12): filled and shown by the receive and
  // internet passes' alarms; the main window is maximised and the map focused.
  void ShowDistanceAlarm(const reception::DistanceAlarm& alarm);
  bool PictureViewerShown() const override { return map_core_->state().PictureMode == 1; }
  // The main cycle's two timers.
  QTimer* Timer1 = nullptr;
  QTimer* Timer2 = nullptr;
  // The map picture box and the picture overlay.
  QLabel* Picture1 = nullptr;
  QLabel* Picture3 = nullptr;
  platform::Label* Label39 = nullptr;  // the GPS-INFO line
  QWidget* WebBrowser1 = nullptr;      // the web control
  void BuildControls();
  void WireControls();
  void Form_Resize();
  // The screen's twips per pixel into the shell's values.
  void TakeTwipsPerPixel();
  void ActivateHead();
  void FullStartUp();
  void ActivateTail();
  void SpeedTest();
  // --- MONI 1 call combo Combo9 (form1_moni_one.cpp) ---------------------------
  void WireMoniOneSelect();
  std::unique_ptr<panels::MoniOneSelect> moni_one_select_;
  void CloseTrkPanel(int button);  // Check14, TRK
  void WireInfoPanel();            // form1_info.cpp
  class InfoWindow;                // the INFO panel's port into the window (form1_info.cpp)
  std::unique_ptr<panels::InfoPort> info_window_;
  class LinkTransmit;  // the radio link's transmit step for the INFO panel and the chat (form1_info.cpp)
  std::unique_ptr<links::RadioTransmit> link_transmit_;
  std::unique_ptr<panels::InfoController> info_controller_;
  // The MONI 1 comment and distance frames that widen under the mouse.
  std::unique_ptr<MoniOneFrames> moni_one_frames_;
  // The MONI 1 read-outs, following the store of heard stations and the drawings.
  std::unique_ptr<panels::MoniOneReadoutLabels> moni_one_readouts_;
  // The receive path's settings from the window's settings and derived values
  // (ReceptionSettingsUpdate).
  void UpdateReceptionSettings() override;
  void PatchSettingsAtShutdown();
  map::MapAttachment MapAttachmentOf();
  // The main cycle's tick over the window's state.
  void RunCycleTick();  // Timer1
  void WireCycleTick();
  // The hourglass over the window and the map while a step blocks the window
  // (a transmission's wait, a web request), the normal pointer again after it.
  void ShowWaitPointer(bool on) override;
  // The map picture takes the keyboard focus while the window is the active one.
  void FocusMapWhenActive() override;
  // The shared ports' other functions (form1_ports.cpp).
  void StopCycle() override;
  void StartCycle() override;
  void SwitchCycleOn() override;
  void HoldCycle() override;
  void StopWatchdog() override;
  int CycleInterval() const override;
  void SetCycleInterval(int interval_ms) override;
  bool WindowActive() const override;
  void ClearCentreOptions() override;
  void CentreMapOn(double north, double east) override;
  void AttachRadioLink();
  void BuildTxControls();  // form1_tx.cpp
  void BuildGpsStep();     // form1_gps_step.cpp
  void BuildRawList();     // form1_raw_list.cpp
  // The internet switches, polls and the IONO DATA frame.
  void WireInternet();
  void WireEmergency();
  void WireObject();  // form1_object.cpp
  std::unique_ptr<panels::ObjectSetup> object_setup_;
  void WireChat();  // form1_chat.cpp
  std::unique_ptr<panels::ChatController> chat_controller_;
  links::GpsReader gps_;
  class TxWindow;  // the TX setup's port into the window (form1_tx.cpp)
  std::unique_ptr<panels::TxSetupPort> tx_window_;
  std::unique_ptr<panels::TxSetupController> tx_setup_;
  std::unique_ptr<panels::GpsStep> gps_step_;
  panels::Terminal* terminal_io_ = nullptr;
  panels::TemporaryNotice* notice_ = nullptr;
  panels::RawList* raw_list_ = nullptr;
  void AttachStationPasses();
  links::RadioLinkService& RadioLink() { return *radio_link_; }
  InternetWiring& Internet() { return internet_boxes_->Internet(); }

  // The map; it lives before the controls, whose picture box draws it.
  std::unique_ptr<map::MapDisplay> map_core_ = std::make_unique<map::MapDisplay>();
  map::MapWidget* map_widget_ = nullptr;
  std::unique_ptr<panels::InkPalette> inks_;
  Settings settings_;
  ShellState shell_;
  links::NavigationState nav_;
  map::UserFiles user_files_;  // the POI and TRK files the map shows
  reception::ReceptionState reception_;
  // The window's own part of what every receive pass reaches, the radio link's
  // and the internet's (form1_reception.cpp), made on first use; it outlives
  // the passes that hold it.
  class ReceptionWindow;
  std::unique_ptr<reception::ReceptionHost> reception_window_;
  // The ports a receive pass holds: the window's part, the map's actions, the
  // main cycle, the RAW list, the EMERGENCY window and the INFO panel, with
  // `messages` the chat's sending. The RAW list, the EMERGENCY window and the
  // INFO panel are made before the first pass is (WireControls).
  reception::ReceptionPorts PassPorts(reception::AprsMessageSender& messages);
  // The chat's sending as the web passes hold it: the internet boxes are made
  // before the chat (its web send shows in their notice); the chat joins it.
  reception::LaterMessageSender web_chat_sending_;
  map::OwnFiles own_temp_files_;
  reception::StoreLimits store_limits_;  // the speed test's

  links::MainCycle* cycle_ = nullptr;
  links::CycleTick tick_;
  std::unique_ptr<panels::ControlColumn> column_;
  panels::ScaleBar* scales_ = nullptr;
  platform::TextBox* Text10 = nullptr;  // the internet notice over the map
  platform::Label* Label5 = nullptr;    // the read-out line
  platform::ListBox* List1 = nullptr;   // the RAW monitor list
  panels::InfoPanel* info_ = nullptr;
  panels::WxStationPanel* wx_ = nullptr;
  panels::AlarmDistancePanel* alarm_distance_ = nullptr;
  panels::DistanceAlarmPanel* distance_alarm_ = nullptr;
  std::unique_ptr<StationControls> station_controls_;
  // The computer's clock and events as the internet layer and the tick wait and stamp by them.
  internet::ComputerClockAndEvents internet_clock_;
  std::unique_ptr<panels::InternetBoxes> internet_boxes_;
  class StationPassesWindow;  // the station passes' port into the window (form1.cpp)
  std::unique_ptr<stations::StationPassesWindow> station_passes_window_;
  std::unique_ptr<stations::StationPasses> station_passes_;
  panels::ChatFrame* chat_ = nullptr;
  panels::SavedMessagesPanel* saved_ = nullptr;
  panels::EmergencyPanel* emergency_ = nullptr;
  class EmergencyWindowSide;  // the EMERGENCY window's port into the window (form1_emergency.cpp)
  std::unique_ptr<panels::EmergencyWindowPort> emergency_side_;
  std::unique_ptr<panels::EmergencyWindow> emergency_window_;
  std::unique_ptr<AlarmSound> alarm_sound_;
  panels::PictureViewer* viewer_ = nullptr;
  panels::TerminalPanel* terminal_ = nullptr;
  panels::QthSetupPanel* qth_ = nullptr;
  panels::ObjectSetupPanel* object_ = nullptr;
  panels::PoiEditor* poi_ = nullptr;
  panels::IonoPanel* iono_ = nullptr;
  panels::TrkPanel* trk_ = nullptr;
  panels::TxSetupPanel* tx_ = nullptr;

  class MapWindow;  // the map's ports into the window (form1_map.cpp); outlives the window's map
  std::shared_ptr<MapWindow> map_window_;
  std::unique_ptr<map::WindowMap> map_;
  class LinkWindow;  // the radio link's port into the window (form1_radio_link.cpp)
  std::unique_ptr<links::RadioLinkWindow> link_window_;
  // The window starts with the minimal link until a real link is set.
  std::unique_ptr<links::RadioLinkService> radio_link_ = std::make_unique<links::MinimalRadioLink>();
  Seams seams_;
  std::function<void(int code)> end_program_ = [](int) {};
  bool activating_ = false;
  bool in_startup_ = false;
  bool close_pending_ = false;
  bool user_close_ = false;
  bool shutdown_done_ = false;
  bool activate_queued_ = false;
  // The outer frame on the screen: first placement, smallest size, refit once framed.
  platform::WindowPlacement placement_{*this};
};

}  // namespace zeblon
