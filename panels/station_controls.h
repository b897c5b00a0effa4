// The station filters, the MONI ALL and MONI 1 display levels and the two
// km ALARM boxes of the control column, wired to the station display's
// switches, and the alarm distance's set-up (ALARM DIST SETUP) the boxes open.
// The handlers pass the controls' values to the switches, show the result on
// the controls, have the receive path take the new state and ask for a redraw.
#pragma once

#include <QWidget>

#include "map/map_display.h"
#include "panels/alarm_distance_panel.h"
#include "panels/control_column.h"
#include "reception/reception_settings_update.h"
#include "settings/cycle_control.h"
#include "settings/map_actions.h"
#include "settings/settings.h"
#include "settings/settings_writer.h"
#include "settings/window_texts.h"
#include "stations/station_display.h"
#include "stations/station_layers.h"

namespace zeblon {

class StationControls : public stations::StationSwitchControls {
 public:
  // `map`: whether the picture viewer covers the map (no redraw then);
  // `mapPicture`: the map picture box, at whose left the alarm distance's set-up
  // opens; `settings`: the stored MONI 1 alarm switch (DISA) and the alarm
  // distance; `writer`: the settings file, written after the MONI 1 alarm box and
  // the set-up's OK; `receptionSettings`: taken anew after every change;
  // `cycle`: held while the set-up is open; `texts`: the alarm boxes' tooltips
  // carry the distance.
  StationControls(panels::ControlColumn& column, panels::AlarmDistancePanel& alarmDistance, const QWidget& mapPicture,
                  const map::MapDisplay& map, Settings& settings, MapActions& mapActions, SettingsWriter& writer,
                  reception::ReceptionSettingsUpdate& receptionSettings, CycleControl& cycle, WindowTexts& texts);

  const stations::StationSwitches& Switches() const { return switches_; }
  // The stored MONI 1 alarm switch (DISA) as the settings file gives it: the box
  // shows the value, the alarm is on for 1. Nothing is written.
  void ShowStoredMoniOneAlarm(int disa);
  // What the station passes draw with (Check24: direct reception only).
  stations::StationDrawSettings DrawSettings(int colourDepth) const override;

  // The handlers (public for tests and function keys).
  void ClassBoxClicked(platform::CheckBox* box, int stationClass);
  void MobileBoxPressed();
  void LevelDown();
  void LevelUp();
  void MoniOneLevel(bool up);
  void AlarmBoxReleased(bool moniAll, int button);
  // A right click on either km ALARM box: the main cycle held, the set-up open.
  void OpenAlarmDistanceSetup();
  // The set-up's OK with its distance: kept, the settings file written, the cycle on again.
  void TakeAlarmDistance(int km);

 private:
  void ShowAlarmCaption(stations::AlarmCaption caption);
  // What follows a change: nothing more, a redraw (none while the picture viewer
  // covers the map), or a level's redraw (the map's focus instead under the viewer).
  enum class After { Nothing, Redraw, LevelRedraw };
  void Changed(After after);
  void FocusMap();

  panels::ControlColumn& c_;
  panels::AlarmDistancePanel& alarm_distance_;
  const QWidget& map_picture_;
  const map::MapDisplay& map_;
  Settings& settings_;
  MapActions& map_actions_;
  SettingsWriter& writer_;
  reception::ReceptionSettingsUpdate& reception_settings_;
  CycleControl& cycle_;
  WindowTexts& texts_;
  stations::StationSwitches switches_;
  bool setting_ = false;  // a box's value set from here runs its handler again
};

}  // namespace zeblon
