#include "main_window/form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTime>
#include <cstdlib>

#include "geodesy/text.h"
#include "links/navigation_files.h"
#include "links/pause_timer.h"
#include "links/start_values.h"
#include "links/tx_setup.h"
#include "map/map_service.h"
#include "panels/pick_lists.h"
#include "main_window/texts.h"
#include "map/readouts.h"
#include "map/moni_one_centre.h"
#include "platform/control_texts.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/qtext.h"
#include "platform/wait.h"
#include "reception/store_limits.h"
#include "settings/interface_kind.h"
#include "settings/text_files.h"

namespace zeblon {

namespace fs = std::filesystem;
using namespace platform;

namespace {

bool Shown(const QWidget* w) { return w != nullptr && !w->isHidden(); }

}  // namespace

Form1::Form1(QWidget* parent) : QWidget(parent) {
  setObjectName("Form1");
  setWindowTitle("ZEBLON");
  setFocusPolicy(Qt::StrongFocus);
  resize(1024, 740);
  shell_.AppFolder = ProgramFolder().string();
  seams_.SpeedTestClock = [] { return WaitClockNow(); };
  seams_.TimeOfDay = [](int& h, int& m) {
    const QTime t = QTime::currentTime();
    h = t.hour();
    m = t.minute();
  };
  seams_.OpenDocument = [](const std::string& path, Unopened unopened) { return OpenWithShell(path, unopened); };
  seams_.Beep = [] { QApplication::beep(); };
  seams_.AlarmClock = [] { return WaitClockNow(); };
  seams_.AlarmLocalClock = [] { return ComputerClockNow(); };
  BuildControls();
  WireControls();
  // The settings keep the map's centre and the user's position for the file and the links.
  map_core_->OnViewChanged([this](const map::MapState& m) {
    settings_.CentreNorth = m.CentreNorth;
    settings_.CentreEast = m.CentreEast;
    const bool user_moved = settings_.UserNorth != m.UserNorth || settings_.UserEast != m.UserEast;
    settings_.UserNorth = m.UserNorth;
    settings_.UserEast = m.UserEast;
    if (user_moved) UpdateReceptionSettings();  // the distance alarms measure from the user
  });
  SetMap([](const map::MapAttachment& a) { return std::make_unique<map::MapService>(a); });
  AttachRadioLink();
  AttachStationPasses();
  qApp->installEventFilter(this);
}

Form1::~Form1() {
  cycle_->StopAll();
  // The window goes with the program, whatever ended it: an end at the start-up
  // (the packet engine not found), a close from code. The map index files go
  // with it, as at the user's close (already gone then).
  own_temp_files_.DeleteAll();
}

void Form1::BuildControls() {
  QWidget* f = this;
  // --- The map and what lies over it.
  map_widget_ = new map::MapWidget(*map_core_, f);
  Place(map_widget_, 200, 0, 824, 720);
  Picture1 = map_widget_;
  Picture1->setObjectName("Picture1");
  Picture1->setAlignment(Qt::AlignCenter);
  Picture1->setAutoFillBackground(true);
  Picture1->setFocusPolicy(Qt::StrongFocus);
  Picture3 = Add<QLabel>(f, {200, 0, 824, 720});
  Picture3->setObjectName("Picture3");
  Picture3->hide();
  Text10 = Add<TextBox>(f, {200, 0, 330, 20}, "Text10");
  Text10->setText("COLLECTING INTERNET DATA (MONI ALL) ...");
  Text10->hide();
  WebBrowser1 = new QWidget(f);
  WebBrowser1->setObjectName("WebBrowser1");
  WebBrowser1->hide();
  Place(WebBrowser1, 5000, 30, 400, 600);

  column_ = std::make_unique<panels::ControlColumn>(f);

  inks_ = std::make_unique<panels::InkPalette>(f);

  // --- Along the bottom.
  Label5 = Add<Label>(f, {0, 723, 1024, 17}, "Label5");
  scales_ = new panels::ScaleBar(f);
  List1 = Add<ListBox>(f, {200, 600, 824, 120}, "List1");
  List1->hide();

  // --- The frames.
  info_ = new panels::InfoPanel(f);
  wx_ = new panels::WxStationPanel(f);
  alarm_distance_ = new panels::AlarmDistancePanel(f);
  distance_alarm_ = new panels::DistanceAlarmPanel(f);
  chat_ = new panels::ChatFrame(f);
  saved_ = new panels::SavedMessagesPanel(f);
  emergency_ = new panels::EmergencyPanel(f);
  viewer_ = new panels::PictureViewer(Picture1);
  terminal_ = new panels::TerminalPanel(f);
  qth_ = new panels::QthSetupPanel(f);
  object_ = new panels::ObjectSetupPanel(f);
  poi_ = new panels::PoiEditor(f);
  iono_ = new panels::IonoPanel(f);
  trk_ = new panels::TrkPanel(f);
  tx_ = new panels::TxSetupPanel(f, shell_.AppFolder);

  // Timers: the main cycle and the one-shot pause (its end sees the internet
  // boxes' notice: WireInternet).
  cycle_ = new links::MainCycle(this);
  Timer1 = cycle_->Timer1();
  Timer2 = cycle_->Timer2();
}

void Form1::WireControls() {
  panels::ControlColumn& c = *column_;
  c.Combo1->OnChange = [this] { ArmPause(4000); };
  c.Combo2->OnChange = [this] { ArmPause(4000); };
  c.Check5->OnClick = [this] {
    const int r = settings_.LanguageSetting % 10;
    settings_.LanguageSetting = column_->Check5->Value() == 1 ? r + 10 : r;
    FocusMapWhenActive();
    ApplyTexts();
  };
  c.Command57->OnClick = [this] { Form_KeyDown(112); };
  c.Command65->OnClick = [this] { OpenTerminal(); };
  c.Command59->OnClick = [this] { Form_KeyDown(114); };
  // The INFO panel first: the RAW list, the MONI 1 selection, the chat and the
  // map's tools open it.
  WireInfoPanel();  // the station INFO panel: form1_info.cpp
  // The globe button (Command58) acts on its press, in the map tools: a click hands the map over once.
  BuildTxControls();  // GPS, TX, terminal and RAW list: form1_tx.cpp

  // The main cycle: the window's steps; the links fill their own (AttachRadioLink, WireInternet).
  WireCycleTick();  // the main cycle's steps: form1_tick.cpp
  moni_one_frames_ = std::make_unique<MoniOneFrames>(c, shell_, settings_);
  moni_one_readouts_ = std::make_unique<panels::MoniOneReadoutLabels>(c, reception_);
  WireMoniOneSelect();

  // The EMERGENCY window before the internet boxes, whose web passes open it.
  WireEmergency();
  WireInternet();  // internet switches, web polls, IONO DATA: form1_internet.cpp
  // A new MONI 1 station renews the internet polls, which are made after the selection.
  moni_one_select_->ConnectInternet(Internet());
  WireObject();
  WireChat();  // CHAT, SAVED MESSAGES, the message queue and its sending: form1_chat.cpp
  // The web passes' acknowledgements and replies go out through the chat from now on.
  web_chat_sending_.Join(*chat_controller_);

  // Station filters, display levels and distance alarms.
  station_controls_ = std::make_unique<StationControls>(
      c, *alarm_distance_, *Picture1, *map_core_, settings_, static_cast<MapActions&>(*this),
      static_cast<SettingsWriter&>(*this), static_cast<reception::ReceptionSettingsUpdate&>(*this),
      static_cast<CycleControl&>(*this), static_cast<WindowTexts&>(*this));
}

void Form1::RunCycleTick() {
  links::TickInputs in;
  in.interfaceKind = settings_.InterfaceKind;
  in.now = ComputerClockNow();
  in.userCall = settings_.UserCall;
  in.aprsIsVerified = RadioLink().AprsIsVerified();
  in.digiOn = settings_.DigiOn == 1;
  in.beaconIntervalMinutes = settings_.BeaconInterval;
  in.txOn = column_->Check6->Value() == 1;
  in.objectBoxOn = column_->Check18->Value() == 1;
  in.objectBeaconOn = object_setup_->ObjectBeaconOn() == 1;
  in.chatOn = column_->Check7->Value() == 1;
  in.messageWaiting = chat_controller_->MessageWaiting();
  in.pictureMode = PictureViewerShown();
  in.gpsSource = settings_.GpsSource;
  RunTick(in);
}

void Form1::ShowWaitPointer(bool on) {
  if (on) {
    setCursor(Qt::WaitCursor);
    Picture1->setCursor(Qt::WaitCursor);
  } else {
    unsetCursor();
    Picture1->unsetCursor();
  }
}

// The window's side of the station passes (stations/station_layers.h).
class Form1::StationPassesWindow : public stations::StationPassesWindow {
 public:
  explicit StationPassesWindow(Form1& f) : f_(f) {}

  // The wait pointer over the window while a pass draws (the map picture has it for the whole drawing).
  void Busy(bool on) override {
    if (on)
      f_.setCursor(Qt::WaitCursor);
    else
      f_.unsetCursor();
  }

 private:
  Form1& f_;
};

void Form1::AttachStationPasses() {
  // The heard stations in every redraw: MONI ALL after the tile frames, MONI 1 on top.
  station_passes_window_ = std::make_unique<StationPassesWindow>(*this);
  station_passes_ = std::make_unique<stations::StationPasses>(
      reception_, shell_.AppFolder, [] { return ComputerClockNow(); }, *station_controls_, shell_, *moni_one_readouts_,
      *station_passes_window_);
  station_passes_->Attach(*map_core_);
  raw_list_->ConnectStationDrawing(*station_passes_);  // CLEAR MONI ALL forgets the drawing's MONI ALL
}

// ---------------------------------------------------------------------------
// Activation

void Form1::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!activate_queued_) {
    activate_queued_ = true;
    QTimer::singleShot(0, this, [this] {
      activate_queued_ = false;
      Form_Activate();
    });
  }
}

void Form1::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow() && map_core_->state().MapDrawnOnce == 1 &&
      !activating_ && !activate_queued_) {
    Form_Activate();
  }
}

void Form1::Form_Activate() {
  if (activating_ || shutdown_done_) return;
  activating_ = true;
  ActivateHead();
  if (map_core_->state().MapDrawnOnce != 1) {
    in_startup_ = true;
    FullStartUp();
    in_startup_ = false;
  }
  ActivateTail();
  activating_ = false;
  if (close_pending_) {
    // The user closed the window while it started: the close runs now, in full.
    close_pending_ = false;
    CloseByUser();
  }
}

void Form1::TakeTwipsPerPixel() {
  const TwipsPerPixel tpp = ScreenTwipsPerPixel(*this);
  shell_.TwipsPerPixelX = tpp.x;
  shell_.TwipsPerPixelY = tpp.y;
}

void Form1::ActivateHead() {
  while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
  TakeTwipsPerPixel();
  column_->ScaleForTwips(shell_.TwipsPerPixelY);
  chat_->ScaleForTwips(shell_.TwipsPerPixelX);
  show();
  update();
  shell_.AppFolder = ProgramFolder().string();
}

void Form1::SpeedTest() {
  store_limits_ = reception::StoreLimitsFromSpeedTest(seams_.SpeedTestClock);
  UpdateReceptionSettings();
}

// The one writer of the receive path's settings: everything they depend on, as
// it stands now (reception/reception_settings_update.h).
void Form1::UpdateReceptionSettings() {
  reception::ReceptionInputs in;
  in.txCall = tx_setup_->Identity().TxCall();
  in.ownEchoHeader = tx_setup_->Identity().OwnEchoHeader();
  in.dataFolder = shell_.DataFolder;
  const map::MapState& m = map_core_->state();
  in.mapZoneText = m.MapZoneText;
  in.mapCentralMeridian = m.MapCentralMeridian;
  in.mapFalseEasting = m.MapFalseEasting;
  const stations::StationSwitches& sw = station_controls_->Switches();
  in.stationFilterMask = sw.FilterMask();
  in.moniAllDisplayLevel = sw.Level();
  in.moniAllAlarmOn = sw.MoniAllAlarmOn();
  in.moniOneAlarmOn = sw.MoniOneAlarmOn();
  in.toneOn = column_->Check1->Value() == 1;  // the tone box
  in.limits = store_limits_;
  in.autoAnswerOn = chat_controller_->Answer().on;
  in.autoAnswerText = chat_controller_->AnswerTextSent();
  reception_.TakeSettings(settings_, in);
}

void Form1::FullStartUp() {
  // The wait cursor, the colour depth and the fixed first values.
  setCursor(Qt::WaitCursor);
  Picture1->setCursor(Qt::WaitCursor);
  shell_.ColourDepth = depth();
  if (shell_.ColourDepth < 16) column_->Check13->setAutoFillBackground(true);
  settings_.MoniOneAlarmOn = 1;
  settings_.InterfaceKind = ModemNumber(InterfaceKind::AgwLocal);
  // The store limits from the speed test.
  SpeedTest();
  // The map follows MONI 1; the controls' first values.
  map_core_->SetCentreMode(1);
  column_->Option1->setChecked(false);
  column_->Option2->SetValue(true);
  settings_.LanguageSetting = 11;
  column_->Check1->SetValue(1);
  auto* list1 = List1;
  if (list1->ListCount() == 0) list1->AddItem("");
  // The settings: the defaults, then the file.
  const char* temp_env = std::getenv("TEMP");
  SetDefaultSettings(SettingsWindow::Main, settings_, shell_.AppFolder, temp_env != nullptr ? temp_env : "");
  std::string file_tx_call;
  // The MONI 1 km ALARM box and the alarm take DISA as soon as its line is read.
  ReadSettingsFile(
      SettingsPath(), SettingsWindow::Main, settings_,
      [this](std::string_view key) {
        if (key == "DISA") station_controls_->ShowStoredMoniOneAlarm(settings_.MoniOneAlarmOn);
      },
      &file_tx_call);
  // What the settings alone decide (links/start_values.h), applied in the order below.
  const links::StartValues start = links::StartValuesFrom(settings_, file_tx_call);
  // The own call, the radio mode's label, the echo header and the call's validity.
  tx_setup_->TakeStartValues(start);
  if (start.centringOff) {
    map_core_->SetCentreMode(0);
    column_->Option2->setChecked(false);
  }
  // The clock label with the radio mode.
  tx_setup_->UpdateClockLabel();
  // The data folder of the map system, and the MONI 1 box.
  shell_.DataFolder = ResolveOrSame(fs::path(shell_.AppFolder) / settings_.MapSystem).string();
  CloseTrkPanel(1);
  // The TX and IGATE boxes by the own call and position.
  column_->ShowTxBox(start);
  if (start.userCall) shell_.InternetPollLimit = start.internetPollLimit;
  column_->ShowIGateBox(tx_setup_->Identity().CallValid(), settings_.IGateOn);
  // The UTM zone of the map system; a centre of 0/0 takes a default.
  if (!settings_.MapSystem.empty() && settings_.MapSystem[0] == 'U') {
    map_core_->SetMapZone(settings_.MapSystem.substr(1));
  }
  settings_.CentreNorth = start.centreNorth;
  settings_.CentreEast = start.centreEast;
  // From here on the map keeps the centre and the user's position; the settings
  // follow it (OnViewChanged).
  const double user_north = settings_.UserNorth, user_east = settings_.UserEast;
  map_core_->SetCentre(settings_.CentreNorth, settings_.CentreEast);
  map_core_->SetUserPosition(user_north, user_east);
  // The map index, the info lines' tags, no navigation line, zoom 1.
  map_->BuildMapIndex();
  links::TagInfoLines(settings_.InfoLines);
  nav_.NavigationLine.clear();
  map_core_->SetScale(map_core_->state().MapScale);
  // The layout, then the MONI 1 track from its log.
  if (!isMinimized()) LayOut(true);
  if (map::RestoreMoniOneTrackAndCentre(reception_, *map_core_, shell_.DataFolder, settings_.MoniOneCall))
    raw_list_->MonitorLinesChanged();
  // The receive path's view of the settings, then the link.
  shell_.CycleInterval = 6000;
  UpdateReceptionSettings();
  RadioLink().BringUp();
  // The boxes the interface kind and the own call allow.
  const InterfaceKind kind = InterfaceKindOf(settings_.InterfaceKind);
  column_->ApplyInterface(kind);
  chat_->ApplyInterface(kind, tx_setup_->Identity().CallValid());
  tx_->ShowScsModes(kind);
  // The chat log exists from now on.
  chat_controller_->CreateChatLog();
  // The title's digipeater and IGate marks (the IGate only for a call that may gate).
  setWindowTitle(
      ToQ(links::TitleWithMarks(FromQ(windowTitle()), settings_.DigiOn, settings_.InterfaceKind, settings_.CrossMode,
                                settings_.RadioMode, start.IGateAllowed() ? settings_.IGateOn : 0)));
  // A GPS source with SAVE records the route when the navigation folder holds files.
  if (links::NavigationRecordingWanted(settings_.GpsSource, settings_.MapSystem, shell_.AppFolder)) {
    nav_.NavigationRecording = 1;
  }
  // The pick lists; auto answer on.
  panels::ListPickFiles(*column_, shell_.DataFolder, settings_, user_files_);
  moni_one_select_->ListMoniOneLogs();
  chat_controller_->SwitchAutoAnswerOn();
  // The APRS-IS passcode of a valid call; without one no IGate: the box is off and
  // disabled, and the stored choice stays in the settings for a valid call.
  RadioLink().TakeAprsIsPasscode(start.aprsIsPasscode);
  column_->ShowIGateBox(start.IGateAllowed(), settings_.IGateOn);
  // The saved ionosphere figures and the internet switches, then the cycle.
  internet_boxes_->StartUp(settings_.SunspotNumber, settings_.KIndex, settings_.IonoAutoUpdate == 1);
  cycle_->Start();
}

void Form1::ActivateTail() {
  if (settings_.AlarmDistanceKm < 1) settings_.AlarmDistanceKm = 1;
  UpdateReceptionSettings();
  ApplyTexts();
  if (shutdown_done_) return;
  Label5->show();
  DrawMap();
  if (settings_.UserNorth == 0 && settings_.UserEast == 0) {
    ClosePictureViewer();
    qth_->move(Picture1->x(), 0);
    qth_->show();
    qth_->raise();
  }
  if (Shown(terminal_)) OpenTerminal();
  tx_setup_->TakeHfDualBox();
}

void Form1::CloseTrkPanel(int button) {
  if (button != 1) return;
  trk_->hide();
  if (map_core_->state().MapDrawnOnce == 1) DrawMap();
}

// ---------------------------------------------------------------------------
// Texts

void Form1::SetLanguage(int language_setting) {
  settings_.LanguageSetting = language_setting;
  ApplyTexts();
}

void Form1::ApplyTexts() {
  QCoreApplication::processEvents();
  const int lang = settings_.LanguageSetting;
  if (const int cl = shell::CaptionLanguage(lang); cl != 0) {
    platform::SetMessageLanguage(cl);  // the message boxes' own buttons
    SetCaptions(*this, shell::Captions(cl));
  }
  switch (shell::TooltipActionFor(lang)) {
    case shell::TooltipAction::Clear: ClearToolTips(*this, shell::TooltipTargets()); break;
    case shell::TooltipAction::Fill: {
      shell::TextState st;
      st.alarmDistanceKm = settings_.AlarmDistanceKm;
      st.interfaceKind = settings_.InterfaceKind;
      st.radioMode = settings_.RadioMode;
      st.mapBaseFolder = map_core_->state().MapBaseFolder;
      st.mapZoneText = map_core_->state().MapZoneText;
      st.check16Value = chat_->Check16->Value();
      st.label19Caption = reception_.info.ShownLabelCaption();  // the step buttons' tooltips follow it
      for (int i = 0; i < 6; ++i) st.comboTexts[i] = scales_->combos[i]->Text();
      SetToolTips(*this, shell::Tooltips(lang - 10, st));
      break;
    }
    case shell::TooltipAction::Keep: break;
  }
  CopyToolTips(*this, shell::DerivedTooltips());
}

// ---------------------------------------------------------------------------
// Layout and keys

bool Form1::eventFilter(QObject* watched, QEvent* e) {
  if (moni_one_select_ && moni_one_select_->ComboEvent(watched, e)) return true;
  if (const int key_code = FunctionKeyPressedIn(*this, watched, e); key_code != 0) {
    Form_KeyDown(key_code);
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

void Form1::Form_KeyDown(int key_code) {
  if (key_code == 113) {
    OpenTerminal();
  } else if (key_code >= 112 && key_code <= 121) {
    map_->FunctionKey(key_code);
  }
}

void Form1::OpenTerminal() {
  cycle_->StopAll();
  terminal_->move(0, 0);
  terminal_io_->Open();
}

void Form1::Write() {
  std::string existing;
  ReadWholeFile(SettingsPath(), existing);
  std::string failure;
  if (!WriteFileAtomically(SettingsPath(), MainSettingsText(existing, settings_), &failure))
    TellSettingsNotWritten(failure);
  cycle_->Start();
}

void Form1::WriteLines(const std::vector<std::pair<std::string, std::string>>& entries, bool append) {
  std::string failure;
  if (!PatchSettingsFile(SettingsPath(), entries, append, &failure)) TellSettingsNotWritten(failure);
}

void Form1::TellSettingsNotWritten(const std::string& failure) {
  // Also written by the ionosphere page's answer, and by a MONI 1 station taken
  // at a tick, while nobody watches: a box that lets the cycle go on. It says
  // why ("CANNOT WRITE … (the file is read-only) !").
  ShowNote(failure + " !", "ZEBLON  SETTINGS", MsgIcon::Exclamation, this);
}

}  // namespace zeblon
