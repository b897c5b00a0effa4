/*
 * Selects the watched MONI 1 station from the call typed or picked in Combo9 and carries that
 * choice to the settings, station store, map, INFO panel, CHAT frame and internet side. Keys and
 * focus changes reach the combo through ComboEvent, which passes them to the Enter, entry and
 * leaving handlers; every route ends in TakeComboCall and then SelectMoniOneStation.
 * MoniOneComboPick keeps a list pick made by a click until focus leaves the combo. LabelClicks
 * watches the MONI 1 read-out labels and opens the INFO panel on the watched station. Most
 * handlers first hold or pause the main cycle and restart it once the selection is done.
 */
#include "panels/moni_one_select.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "map/moni_one_centre.h"
#include "platform/message_box.h"
#include "platform/qtext.h"
#include "reception/aprs_decode.h"
#include "reception/station_record.h"
#include "settings/text_files.h"

namespace zeblon::panels {

// Blanks are trimmed before the case change, so text made only of blanks becomes "" and
// TakeComboCall puts the current call back.
std::string MoniOneComboCall(std::string_view text) { return reception::UpperCase(Trim(text)); }

std::string MoniOneComboPick::TakeOnLostFocus(std::string_view combo_text) {
  // A pick that equals the current text is kept, not cleared, so a later loss of focus can still
  // hand it back once the text differs.
  if (pick_.empty() || pick_ == combo_text) return {};
  std::string pick = std::move(pick_);
  // Clearing after the move leaves pick_ empty for certain, so the same pick is handed back only
  // once.
  pick_.clear();
  return pick;
}

// The MONI 1 labels' mouse events (they have no handlers of their own): a right
// press on any of them, and a double click with any button on "MONI 1", open the
// INFO panel on the watched station.
class MoniOneSelect::LabelClicks : public QObject {
 public:
  LabelClicks(std::array<QWidget*, 7> labels, QWidget* caption, reception::InfoOpener& info)
      : labels_(labels), caption_(caption), info_(info) {
    // The filter is installed on each label, so a label's events reach eventFilter before the
    // label sees them.
    for (QWidget* w : labels_) w->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    const bool rightPress =
        e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton;
    // Only the caption label ("MONI 1", Label12) reacts to a double click; the other labels react
    // to a right press alone.
    const bool doubleClick = e->type() == QEvent::MouseButtonDblClick && watched == caption_;
    if (rightPress || doubleClick) {
      // The filter is checked against the seven labels, so events of any other watched object pass
      // through untouched.
      for (QWidget* w : labels_) {
        if (w == watched) {
          info_.OpenOnWatchedStation();
          // Returning true consumes the press or double click, so the label does not handle it as
          // well.
          return true;
        }
      }
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  std::array<QWidget*, 7> labels_;
  QWidget* caption_;
  reception::InfoOpener& info_;
};

MoniOneSelect::MoniOneSelect(ControlColumn& column, InfoPanel& info, platform::Label& recordLine, ChatFrame& chat,
                             Settings& settings, const ShellState& shell, reception::ReceptionState& reception,
                             map::MapDisplay& map, MoniOneFrames& frames, CycleControl& cycle, MapActions& mapActions,
                             reception::InfoOpener& infoOpener, reception::ReceptionSettingsUpdate& receptionSettings,
                             SettingsWriter& writer)
    : column_(column),
      info_(info),
      record_line_(recordLine),
      chat_(chat),
      settings_(settings),
      shell_(shell),
      reception_(reception),
      map_(map),
      frames_(frames),
      cycle_(cycle),
      map_actions_(mapActions),
      info_opener_(infoOpener),
      reception_settings_(receptionSettings),
      writer_(writer),
      label_clicks_(std::make_unique<LabelClicks>(MoniOneLabels(), column.Label12, infoOpener)) {
  // A click only remembers the combo's text; ComboLeft takes it when focus leaves with a changed
  // text.
  column_.Combo9->OnClick = [this] { pick_.Clicked(column_.Combo9->Text()); };
}

MoniOneSelect::~MoniOneSelect() = default;

std::array<QWidget*, 7> MoniOneSelect::MoniOneLabels() const {
  return {column_.Label10, column_.Label11, column_.Label6, column_.Label9,
          column_.Label12, column_.Label7,  column_.Label8};
}

// The cycle is held for the whole selection and started again at the end.
void MoniOneSelect::SelectMoniOneStation(const std::string& call) {
  cycle_.HoldCycle();
  settings_.MoniOneCall = call;
  column_.Combo9->SetText(call);
  reception_settings_.UpdateReceptionSettings();
  // The track from the call's whole log (created when missing) and the later
  // reports of the call heard meanwhile; the log is written back with them.
  std::string unwritten;
  // The last argument receives what could not be written back to the log; when it is not empty, a
  // note box tells the user.
  reception_.stations.SelectWatched(shell_.DataFolder, call, column_.Check22->Value() == 1, &unwritten);
  if (!unwritten.empty())
    platform::ShowNote(unwritten + " !", "ZEBLON  MONI 1 LOG", platform::MsgIcon::Exclamation,
                       column_.Combo9->window());
  map::TakeMoniOneNewestOrCentre(reception_.stations, map_);
  // The settings file keeps the call; only its CALL= line changes.
  writer_.WriteLines({{"CALL", call}}, false);
  // The track's slot at MoniOneCount is its newest report (the INFO panel is turned to that same
  // slot below).
  const std::string& newest =
      reception_.stations.MoniOneTrack()[static_cast<std::size_t>(reception_.stations.MoniOneCount())];
  if (!info_.isHidden()) {
    // The INFO cursor holds the report the record line shows.
    reception_.info.ShowRecord(newest);
    record_line_.SetCaption(newest);
  }
  // The map follows the station.
  map_.SetCentreMode(1);
  // The option buttons are set by hand to match the map's follow mode 1.
  column_.Option1->setChecked(false);
  column_.Option2->setChecked(true);
  // The INFO panel turns to the station, on its track's newest slot.
  reception_.info.FollowWatchedStation(call, reception_.stations.MoniOneCount());
  info_.SetCaption(call);
  info_.Command18->SetCaption(reception_.info.BackCaption());
  info_.Label19->SetCaption(reception_.info.LabelCaption());
  info_.Command19->SetCaption(reception_.info.ForwardCaption());
  // With no reports on the track (count 0), the INFO panel keeps its captions but is not opened on
  // a report.
  if (!info_.isHidden() && reception_.stations.MoniOneCount() > 0)
    info_opener_.OpenOnReport(call, reception_.stations.MoniOneCount(), reception::InfoMode::MoniOne);
  chat_.Text2->setText(platform::ToQ(call));
  // The internet side is told only after ConnectInternet has been called; before that it is
  // skipped.
  if (internet_ != nullptr) internet_->MoniOneStationSelected();
  map_actions_.DrawMap();
  cycle_.StartCycle();  // the pause timer stays off
}

void MoniOneSelect::MoniOneComboKeyDown(int key_code) {
  if (key_code == 13) {
    TakeComboCall();
    return;
  }
  // Any key other than 13 only pauses the cycle for 4000 ms; the text is read later, on Enter or
  // by the cycle's step.
  cycle_.ArmPause(4000);
}

void MoniOneSelect::TakeComboCall() {
  cycle_.ArmPause(4000);
  const std::string call = MoniOneComboCall(column_.Combo9->Text());
  // An empty call changes nothing: the combo shows the stored call again and the cycle resumes.
  if (call.empty()) {
    column_.Combo9->SetText(settings_.MoniOneCall);
    cycle_.StartCycle();
    return;
  }
  SelectMoniOneStation(call);
  map_actions_.FocusMapWhenActive();
}

void MoniOneSelect::ComboEntered() {
  // Entering the combo pauses the cycle for 6000 ms, longer than a keypress does.
  cycle_.ArmPause(6000);
  frames_.RestoreWidths();
  column_.Check27->SetValue(0);
  auto* combo = column_.Combo9;
  // The typed text is saved before the list is emptied and refilled, then put back, so the user's
  // entry survives the list being rebuilt.
  const std::string text = combo->Text();
  combo->Clear();
  ListMoniOneLogs();
  combo->SetText(text);
}

void MoniOneSelect::ComboLeft() {
  // A pending pick is taken only when focus leaves with text different from it.
  const std::string pick = pick_.TakeOnLostFocus(column_.Combo9->Text());
  if (pick.empty()) return;
  column_.Combo9->SetText(pick);
  cycle_.StartCycle();
  TakeComboCall();
}

bool MoniOneSelect::TakeChangedMoniOneCall() {
  // The raw text is compared, so text that differs from the stored call only in case or blanks is
  // still taken; TakeComboCall normalizes it.
  if (column_.Combo9->Text() == settings_.MoniOneCall) return false;
  TakeComboCall();
  return true;
}

void MoniOneSelect::ListMoniOneLogs() {
  // Each ".TXT" file name in the data folder's log folder becomes a list entry, passed with false
  // and "_" to ListFileNames.
  for (const std::string& n : ListFileNames(reception::LogFolder(shell_.DataFolder), ".TXT", false, "_")) {
    column_.Combo9->AddItem(n);
  }
}

bool MoniOneSelect::ComboEvent(QObject* watched, QEvent* e) {
  auto* combo = column_.Combo9;
  // Events of the combo and of its line edit are both seen; focus changes are handled only for the
  // combo itself.
  if (combo == nullptr || (watched != combo && watched != combo->lineEdit())) return false;
  if (e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    // Return and Enter are consumed here, so the combo does not also act on them.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      TakeComboCall();
      return true;
    }
    // Every other key goes on to the key handler, which pauses the cycle.
    MoniOneComboKeyDown(key);
  } else if (e->type() == QEvent::FocusIn && watched == combo &&
             static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) {
    // Focus moving to or from the combo's own drop-down list (PopupFocusReason) does not count as
    // entering or leaving.
    ComboEntered();
  } else if (e->type() == QEvent::FocusOut && watched == combo &&
             static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) {
    ComboLeft();
  }
  // Events other than Return and Enter are not consumed and still reach the combo.
  return false;
}

}  // namespace zeblon::panels
