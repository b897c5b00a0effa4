// The IONO DATA frame at work: opened by a right click on the distance-circle
// box with the sunspot number and the K index, an update from the web when the
// values update themselves, the typed values taken by OK, and the outcome of an
// update shown. A change of either value box, typed or shown, and a click into
// one stop the main cycle: OK, a settings write or the pause timer resume it. The values are internet::IonoState's; the
// rules are in internet/ionosphere.h.
#pragma once

#include "internet/internet_wiring.h"
#include "internet/ionosphere.h"
#include "map/map_display.h"
#include "panels/frames.h"
#include "settings/cycle_control.h"
#include "settings/map_actions.h"
#include "settings/settings.h"
#include "settings/settings_writer.h"

namespace zeblon::panels {

class IonoData {
 public:
  // `internet`: the ionosphere values and the update from the web the user asks
  // for; `cycle`: the main cycle (Timer1) stopped and started; `mapState`: the
  // map's first drawing (the frame opens only after it); `map`: the map drawn
  // after OK; `settings` and `settingsWriter`: the values kept in the settings
  // and the file written.
  IonoData(IonoPanel& panel, InternetWiring& internet, CycleControl& cycle, const map::MapState& mapState,
           MapActions& map, Settings& settings, SettingsWriter& settingsWriter);

  // The distance-circle box's release (Check9): the right button opens the frame.
  void Open(int button);
  // OK (Command60): typed values are taken and saved (not with automatic update).
  void TakeTypedValues();
  // An update's outcome: the status line and the values it took.
  void ShowOutcome(const internet::IonoOutcome& outcome);
  // The values as they are now put into the settings and the settings file
  // written (the main cycle starts with it).
  void SaveValues();

 private:
  IonoPanel& panel_;
  InternetWiring& internet_;
  internet::IonoState& state_;
  CycleControl& cycle_;
  const map::MapState& map_state_;
  MapActions& map_;
  Settings& settings_;
  SettingsWriter& settings_writer_;
};

}  // namespace zeblon::panels
