#include "panels/station_info_controller.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <algorithm>

#include "geodesy/text.h"
#include "links/computer_clock.h"
#include "map/moni_one_centre.h"
#include "platform/message_box.h"
#include "platform/wait.h"
#include "reception/receive_pass.h"
#include "settings/interface_kind.h"

namespace zeblon::panels {

using namespace platform;

InfoController::InfoController(panels::InfoPanel& panel, platform::Label& recordLine, QWidget& scales,
                               panels::WxStationPanel& wx, reception::ReceptionState& reception,
                               const Settings& settings, map::MapDisplay& map, CycleControl& cycle,
                               MapActions& mapActions, WaitPointer& waitPointer, const ShellState& shell,
                               links::RadioTransmit& radio, WindowTexts& texts, panels::InfoPort& port)
    : panel_(panel),
      record_line_(recordLine),
      scales_(scales),
      wx_(wx),
      reception_(reception),
      settings_(settings),
      map_(map),
      cycle_(cycle),
      map_actions_(mapActions),
      wait_pointer_(waitPointer),
      shell_(shell),
      radio_(radio),
      texts_(texts),
      port_(port) {
  panels::InfoPanel& p = panel_;
  p.Command37->OnClick = [this] { ShowNewestReport(); };
  p.Command36->OnClick = [this] { ShowOldestReport(); };
  p.Command5->OnMouseDown = [this](int b) { StepEarlierWhileHeld(b); };
  p.Command6->OnMouseDown = [this](int b) { StepLaterWhileHeld(b); };
  p.Command5->OnMouseUp = [this](int b) { button_released_ = b > 0 ? b : 1; };
  p.Command6->OnMouseUp = [this](int b) { button_released_ = b > 0 ? b : 1; };
  p.Command12->OnMouseDown = [this](int b) { CentreOrRescaleMap(b); };
  p.Command10->OnClick = [this] { CloseInfoPanel(); };
  p.Command20->OnClick = [this] { ShowWxForReport(); };
  p.Command18->OnClick = [this] { DeleteOlderOrSearchBack(); };
  p.Command19->OnClick = [this] { DeleteNewerOrSearchForward(); };
  p.Command11->OnClick = [this] { WatchShownStation(); };
  p.Command41->OnClick = [this] { PingShownStation(); };
  p.Command23->OnClick = [this] { OpenChatWithShownStation(); };
  p.Command40->OnClick = [this] { ShowRawOfShownStation(); };
  record_line_.installEventFilter(this);
}

InfoController::~InfoController() = default;

void InfoController::ConnectPanels(panels::ChatActions& chat, panels::RawListActions& rawList,
                                   reception::MoniOneSelection& moniOne, const links::TxIdentity& tx) {
  chat_ = &chat;
  raw_list_ = &rawList;
  moni_one_ = &moniOne;
  tx_ = &tx;
}

bool InfoController::eventFilter(QObject* watched, QEvent* e) {
  if (watched == &record_line_ && e->type() == QEvent::MouseButtonRelease) {
    RecordLineReleased(MouseButtonNumber(static_cast<QMouseEvent*>(e)->button()));
    return true;
  }
  return QObject::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------
// Opening and showing

bool InfoController::OpenOnReport(const std::string& call, int index, reception::InfoMode mode) {
  const bool moni_one = mode == reception::InfoMode::MoniOne;
  const auto& store = moni_one ? reception_.stations.MoniOneTrack() : reception_.stations.MoniAll();
  if (call.empty() || index < 0 || index >= static_cast<int>(store.size())) return false;
  // The watched station's call puts the panel in its MONI 1 mode, whose slots are
  // the track's: a MONI ALL slot found for it (saved messages, RAW list, map) is
  // shown as the track's newest report, never stepped or deleted by as a track slot.
  if (!moni_one && call == reception_.settings().moniOneCall && reception_.stations.MoniOneCount() > 0) {
    OpenOnWatchedStation();
    return true;
  }
  OpenInfoPanel(call, index, moni_one);
  ShowInfoRecord(store[static_cast<std::size_t>(index)]);
  return true;
}

bool InfoController::OpenOnPickedReport(const std::string& call, int index, reception::InfoMode mode) {
  wx_.AllowShowingAgain();
  return OpenOnReport(call, index, mode);
}

bool InfoController::OpenOnCall(const std::string& call) {
  if (call.empty()) return false;
  if (call == settings_.MoniOneCall && reception_.stations.MoniOneCount() > 0) {
    OpenOnWatchedStation();
    return true;
  }
  for (int i = std::min(reception_.stations.MoniAllCount(), static_cast<int>(reception_.stations.MoniAll().size()) - 1);
       i >= 1; --i) {
    if (panels::RecordCall(reception_.stations.MoniAll()[static_cast<std::size_t>(i)]) == call) {
      wx_.AllowShowingAgain();
      return OpenOnReport(call, i, reception::InfoMode::MoniAll);
    }
  }
  return false;
}

void InfoController::OpenInfoPanel(const std::string& call, int index, bool moni_one) {
  reception_.info.Open(call, index, moni_one ? reception::InfoMode::MoniOne : reception::InfoMode::MoniAll);
  panel_.SetCaption(reception_.info.Call());
  ShowStepCaptions();
  panel_.show();
  panel_.raise();
  scales_.hide();
  texts_.ApplyTexts();
}

void InfoController::ShowStepCaptions() {
  const reception::InfoCaptions c = reception_.info.Captions();
  panel_.Command18->SetCaption(c.back);
  panel_.Label19->SetCaption(c.label);
  panel_.Command19->SetCaption(c.forward);
}

void InfoController::ShowInfoRecord(const std::string& record) {
  reception_.info.ShowRecord(record);
  ShowWxInfoForRecord(record);
  record_line_.SetCaption(record);
}

void InfoController::ShowWxInfoForRecord(const std::string& infoRecord) {
  // A weather report opens the window (unless the user closed it) and enables WX;
  // any other report closes it and disables WX.
  if (!wx_.ShowForRecord(reception_.info.Call(), infoRecord, shell_.ColourDepth)) {
    panel_.Command20->setEnabled(false);
  } else if (!wx_.ClosedByUser()) {
    panel_.Command20->setEnabled(true);
  }
}

// A receive pass stored a new report of the shown station (the pass has set
// the slot, the record and the WX STATION window already).
void InfoController::RefreshInfoPanel() {
  const reception::InfoCursor& info = reception_.info;
  if (!info.Visible() || panel_.isHidden()) return;
  ShowStepCaptions();
  record_line_.SetCaption(panels::RecordLineReport(info));
}

void InfoController::OpenOnWatchedStation() {
  OpenInfoPanel(settings_.MoniOneCall, reception_.stations.MoniOneCount(), true);
  wx_.AllowShowingAgain();
  // An empty track shows no report: the panel must not keep another station's
  // report for MONI1 or a retransmission to act on.
  if (reception_.stations.MoniOneCount() <= 0) ShowInfoRecord("");
  ShowNewestReport();
}

// ---------------------------------------------------------------------------
// Stepping

void InfoController::ShowNewestReport() { StepOnce(panels::InfoStepKind::Newest); }
void InfoController::ShowOldestReport() { StepOnce(panels::InfoStepKind::Oldest); }

void InfoController::StepOnce(panels::InfoStepKind kind) {
  map_actions_.FocusMapWhenActive();
  const panels::InfoStep s = panels::StepInfo(reception_, kind);
  if (s.found) {
    reception_.info.StepTo(s.index);
    ShowInfoRecord(panels::InfoSlotRecord(reception_));
  }
  if (map_.MapLock() == 1) CentreOrRescaleMap(1);
}

void InfoController::StepEarlierWhileHeld(int) { StepHeld(panels::InfoStepKind::Earlier); }
void InfoController::StepLaterWhileHeld(int) { StepHeld(panels::InfoStepKind::Later); }

// One step at once, then again after waits that halve from 0.5 s down to 0.01 s
// until the button is released.
void InfoController::StepHeld(panels::InfoStepKind kind) {
  cycle_.StopCycle();
  float wait = 1.0f;
  for (;;) {
    wait = std::max(wait / 2, 0.01f);
    map_actions_.FocusMapWhenActive();
    const panels::InfoStep s = panels::StepInfo(reception_, kind);
    if (s.end) break;
    if (s.found) {
      reception_.info.StepTo(s.index);
      ShowInfoRecord(panels::InfoSlotRecord(reception_));
    }
    button_released_ = 0;
    platform::PauseWithEvents(wait);
    // The release ends it; so does the panel's or the window's end meanwhile.
    if (button_released_ != 0 || panel_.isHidden()) break;
    // A window shut down meanwhile has stopped its cycle for good: it stays off,
    // and the map of a closed window is not drawn again.
    if (port_.ShutDown()) return;
  }
  cycle_.StartCycle();
  if (map_.MapLock() == 1) CentreOrRescaleMap(1);
}

// ---------------------------------------------------------------------------
// MAP, close, WX

void InfoController::CentreOrRescaleMap(int button) {
  if (button == 1) {
    const std::string record = panels::RecordLineReport(reception_.info);
    const reception::RecordView shown(record);
    map_actions_.CentreMapOn(shown.NorthKm(), shown.EastKm());
    map_actions_.DrawMap();
    if (map_.MapLock() == 0) {
      map_.SetMapLock(1);
      panel_.Command12->SetCaption("MAP L");
    }
  } else if (button == 2) {
    const int scale = static_cast<int>(map_.state().MapScale);
    const int next = scale == 5000   ? 1000
                     : scale == 1000 ? 200
                     : scale == 200  ? 50
                     : scale == 50   ? 10
                     : scale == 10   ? 2
                                     : 5000;
    map_.SetScale(next);
    map_actions_.DrawMap();
  }
}

void InfoController::CloseInfoPanel() {
  reception_.info.Close();
  panel_.hide();
  map_.SetMapLock(0);
  panel_.Command12->SetCaption("MAP");
  wx_.hide();
  panel_.Command20->setEnabled(false);
  texts_.ApplyTexts();
  map_actions_.DrawMap();  // the scale marks come back with the drawing
}

void InfoController::ShowWxForReport() {
  wx_.AllowShowingAgain();
  reception_.info.SetRecordForWx(panels::InfoSlotRecord(reception_));
  ShowWxInfoForRecord(reception_.info.Record());
}

// ---------------------------------------------------------------------------
// The mode buttons

void InfoController::DeleteOlderOrSearchBack() { InfoModeButton(false); }
void InfoController::DeleteNewerOrSearchForward() { InfoModeButton(true); }

void InfoController::InfoModeButton(bool forward) {
  map_actions_.FocusMapWhenActive();
  if (panels::InfoShowsMoniOne(reception_)) {
    DeleteTrackPositions(!forward);
  } else {
    SearchSamePlace(forward);
  }
}

void InfoController::DeleteTrackPositions(bool older) {
  cycle_.StopCycle();
  const auto q = panels::DeletionQuestion(settings_.LanguageSetting, older, panels::InfoSlotRecord(reception_));
  if (!q || MsgBox(q->text, q->title, MsgButtons::YesNo, MsgIcon::Exclamation, 2) != MsgResult::Yes) {
    cycle_.StartCycle();
    return;
  }
  std::string error;
  if (!panels::DeleteTrackPositions(reception_, older, &error)) {
    MsgBox(error, "ZEBLON  MONI 1 LOG", MsgButtons::Ok, MsgIcon::Exclamation);
    cycle_.StartCycle();
    return;
  }
  // Newer positions went: the MONI 1 fields from the track's newest record, and
  // the map centre on it (one without a position takes the map centre).
  if (!older) map::TakeMoniOneNewestOrCentre(reception_.stations, map_);
  reception_.info.Hide();  // InfoCall stays
  panel_.hide();
  map_.SetMapLock(0);
  panel_.Command12->SetCaption("MAP");
  cycle_.StartCycle();
  map_actions_.DrawMap();
}

void InfoController::SearchSamePlace(bool forward) {
  const map::MapState& m = map_.state();
  const std::optional<int> hit = panels::FindReportNearby(reception_, forward, m.SelectedNorth, m.SelectedEast,
                                                          panels::SearchRadiusKm(m.MetresPerPixel));
  if (!hit) return;
  const std::string& record = reception_.stations.MoniAll()[static_cast<std::size_t>(*hit)];
  reception_.info.TakePlaceHit(*hit, record, forward);
  panel_.SetCaption(reception_.info.Call());  // the title keeps the call the panel was opened with
  ShowStepCaptions();
  if (forward) {
    panel_.show();
    panel_.raise();
  }
  scales_.hide();
  if (!forward) ShowWxInfoForRecord(record);
  record_line_.SetCaption(record);
  texts_.ApplyTexts();
}

// ---------------------------------------------------------------------------
// Actions on the shown station

void InfoController::WatchShownStation() {
  cycle_.StopCycle();
  const std::string call = panels::RecordCall(panels::RecordLineReport(reception_.info));
  if (call.empty() || panels::InfoShowsMoniOne(reception_)) {
    cycle_.StartCycle();
    return;
  }
  const panels::InfoQuestion q = panels::MoniOneQuestion(call);
  if (MsgBox(q.text, q.title, MsgButtons::YesNo, MsgIcon::Exclamation, 1) == MsgResult::Yes) {
    moni_one_->SelectMoniOneStation(call);
    map_actions_.FocusMapWhenActive();
  }
  cycle_.StartCycle();
}

void InfoController::PingShownStation() { chat_->Ping(reception_.info.Call()); }

void InfoController::OpenChatWithShownStation() { chat_->OpenTo(reception_.info.Call()); }

void InfoController::ShowRawOfShownStation() {
  map_actions_.FocusMapWhenActive();
  raw_list_->Open();
  QCoreApplication::processEvents();
  ShowNewestReport();
  QCoreApplication::processEvents();
  raw_list_->ShowStationLine(reception_.info.Call());
}

void InfoController::RecordLineReleased(int button) {
  // The record line lies along the window's foot, outside the panel: it stands
  // for the panel's report only while the panel is open.
  const InterfaceKind kind = InterfaceKindOf(settings_.InterfaceKind);
  if (button != 1 || kind == InterfaceKind::NoRadio || panel_.isHidden()) return;
  cycle_.StopCycle();
  const auto q = panels::RetransmitQuestion(settings_.LanguageSetting);
  if (q && MsgBox(q->text, q->title, MsgButtons::YesNo, MsgIcon::Exclamation, 2) == MsgResult::Yes) {
    RetransmitStationPosition();
  }
  cycle_.StartCycle();
}

void InfoController::RetransmitStationPosition() {
  wait_pointer_.ShowWaitPointer(true);
  panels::RetransmitContext c;
  c.userCall = settings_.UserCall;
  c.txCall = tx_->EffectiveCall();
  c.now = ComputerClockNow();
  c.utcOffsetHours = UtcOffsetWholeHours(settings_);
  c.mapCentralMeridian = reception_.settings().mapCentralMeridian;
  c.mapFalseEasting = reception_.settings().mapFalseEasting;
  if (const auto field = panels::RetransmittedReport(panels::RecordLineReport(reception_.info), c)) {
    radio_.Transmit(*field);
  }
  wait_pointer_.ShowWaitPointer(false);
  cycle_.StartCycle();
  QCoreApplication::processEvents();
}

}  // namespace zeblon::panels
