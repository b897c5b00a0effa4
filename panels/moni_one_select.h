#pragma once
// Choosing the watched station (MONI 1): the call typed or picked in its combo
// Combo9, and the selection of the call at work. The track and log of the chosen
// station: reception/moni_one_log.h.

#include <QObject>
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "internet/internet_wiring.h"
#include "links/cycle_tick.h"
#include "map/map_display.h"
#include "panels/control_column.h"
#include "panels/frames.h"
#include "panels/moni_one_frames.h"
#include "reception/info_opener.h"
#include "reception/moni_one_selection.h"
#include "reception/reception_settings_update.h"
#include "reception/reception_state.h"
#include "settings/cycle_control.h"
#include "settings/map_actions.h"
#include "settings/settings.h"
#include "settings/settings_writer.h"
#include "settings/shell_state.h"

class QEvent;

namespace zeblon::panels {

// The combo's text as a call: trimmed and upper case ("" means keep the current call).
std::string MoniOneComboCall(std::string_view text);

// Tracks the combo's list pick: a click remembers the text, the next loss of focus
// that finds the text changed hands the pick back (to be taken like Enter).
class MoniOneComboPick {
 public:
  void Clicked(std::string_view combo_text) { pick_ = combo_text; }
  // The pick to take on a loss of focus, or "" (a pick equal to the text stays pending).
  std::string TakeOnLostFocus(std::string_view combo_text);
  const std::string& Pending() const { return pick_; }

 private:
  std::string pick_;
};

// The MONI 1 call combo and the selection of the watched station. It works on the
// control column's combo and MONI 1 boxes, the settings, the station store, the INFO
// frame with its read-out line, the CHAT frame's call, the map's centre, the MONI 1
// read-out frames and the settings file in the program folder (`shell`, whose
// data folder holds the logs); it holds and resumes the main cycle, draws and
// focuses the map, opens the INFO panel on the watched station (from the MONI 1
// labels too: a right press on any of them, a double click on "MONI 1"), tells the
// internet side of a new station and has the receive path's settings taken anew
// with the new call.
class MoniOneSelect : public links::MoniOneCallStep, public reception::MoniOneSelection {
 public:
  MoniOneSelect(ControlColumn& column, InfoPanel& info, platform::Label& recordLine, ChatFrame& chat,
                Settings& settings, const ShellState& shell, reception::ReceptionState& reception, map::MapDisplay& map,
                MoniOneFrames& frames, CycleControl& cycle, MapActions& mapActions, reception::InfoOpener& infoOpener,
                reception::ReceptionSettingsUpdate& receptionSettings, SettingsWriter& writer);
  ~MoniOneSelect() override;

  // The internet side, which learns of a new station (its polls anew); it is made
  // after the selection.
  void ConnectInternet(InternetWiring& internet) { internet_ = &internet; }

  // Makes `call` (upper case, not empty) the station, restores its log into the
  // track with the later reports heard meanwhile, stores the call in the settings
  // file and lets the map follow it. A log or a settings file that cannot be
  // written is said in a box that lets the cycle go on (the selection may come
  // at a tick).
  void SelectMoniOneStation(const std::string& call) override;
  // Combo9's key handler: every key pauses the main cycle; Enter (13) takes the
  // combo's call.
  void MoniOneComboKeyDown(int key_code);  // Combo9
  // The combo's call selected, as Enter in the combo selects it (the cycle paused
  // first; an empty text puts the current call back).
  void TakeComboCall() override;
  // The main cycle's step: a combo text other than the MONI 1 call is taken like
  // Enter; true when it was (the tick ends).
  bool TakeChangedMoniOneCall() override;
  // The combo's list filled with the calls of the MONI 1 logs.
  void ListMoniOneLogs();
  // Combo9's keys and focus changes, seen by the window's event filter; true when
  // the event was taken.
  bool ComboEvent(QObject* watched, QEvent* e);

 private:
  void ComboEntered();  // Combo9
  void ComboLeft();     // Combo9
  class LabelClicks;
  // The labels that open the INFO panel on the watched station: its comment,
  // distance line, number of reports, newest report's time, "MONI 1", and its
  // coordinate read-outs (whose left press steps their coordinate system instead).
  std::array<QWidget*, 7> MoniOneLabels() const;

  ControlColumn& column_;
  InfoPanel& info_;
  platform::Label& record_line_;
  ChatFrame& chat_;
  Settings& settings_;
  const ShellState& shell_;
  reception::ReceptionState& reception_;
  map::MapDisplay& map_;
  MoniOneFrames& frames_;
  InternetWiring* internet_ = nullptr;
  CycleControl& cycle_;
  MapActions& map_actions_;
  reception::InfoOpener& info_opener_;
  reception::ReceptionSettingsUpdate& reception_settings_;
  SettingsWriter& writer_;
  MoniOneComboPick pick_;
  std::unique_ptr<LabelClicks> label_clicks_;
};

}  // namespace zeblon::panels
