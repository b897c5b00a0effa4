/*
 * Connects the column's class boxes, mobile box, level buttons and two alarm boxes to a
 * StationSwitches object, which decides each new state. Each handler mirrors that state onto the
 * controls and calls Changed, which stores the MONI 1 alarm switch, hands the settings to the
 * receive path and redraws or focuses the map. Every SetValue made from code is wrapped in
 * setting_, and the class and mobile handlers return at once while it is set. A right release on
 * an alarm box holds the main cycle until the set-up's OK restarts it.
 */
#include "panels/station_controls.h"

#include <QPalette>
#include <algorithm>

namespace zeblon {

StationControls::StationControls(panels::ControlColumn& column, panels::AlarmDistancePanel& alarmDistance,
                                 const QWidget& mapPicture, const map::MapDisplay& map, Settings& settings,
                                 MapActions& mapActions, SettingsWriter& writer,
                                 reception::ReceptionSettingsUpdate& receptionSettings, CycleControl& cycle,
                                 WindowTexts& texts)
    : c_(column),
      alarm_distance_(alarmDistance),
      map_picture_(mapPicture),
      map_(map),
      settings_(settings),
      map_actions_(mapActions),
      writer_(writer),
      reception_settings_(receptionSettings),
      cycle_(cycle),
      texts_(texts) {
  // Every class shown, mobile stations shown, at start.
  setting_ = true;
  for (auto* box : {c_.Check10, c_.Check11, c_.Check19, c_.Check25}) box->SetValue(1);
  c_.Check13->SetValue(1);
  c_.Check20->SetValue(switches_.MoniOneAlarmOn() ? 1 : 0);
  setting_ = false;
  platform::SetBackColour(c_.Check13, QColor(160, 192, 192));
  c_.Label16->SetCaption(switches_.LevelCaption());
  c_.Label17->SetCaption(std::to_string(switches_.MoniOneLevel()));

  // The number passed is the class the switches know the box by: Check11 is class 1, Check10 class
  // 2, Check19 class 3 and Check25 class 4.
  c_.Check10->OnClick = [this] { ClassBoxClicked(c_.Check10, 2); };
  c_.Check11->OnClick = [this] { ClassBoxClicked(c_.Check11, 1); };
  c_.Check19->OnClick = [this] { ClassBoxClicked(c_.Check19, 3); };
  c_.Check25->OnClick = [this] { ClassBoxClicked(c_.Check25, 4); };
  // The mobile box steps on the press of any mouse button; a click itself changes nothing.
  c_.Check13->ClickChangesValue = false;
  c_.Check13->OnMouseDown = [this](int) { MobileBoxPressed(); };
  c_.Command13->OnClick = [this] { LevelDown(); };
  c_.Command14->OnClick = [this] { LevelUp(); };
  c_.Command16->OnClick = [this] { MoniOneLevel(false); };
  c_.Command17->OnClick = [this] { MoniOneLevel(true); };
  c_.Check20->OnMouseUp = [this](int button) { AlarmBoxReleased(false, button); };
  c_.Check21->OnMouseUp = [this](int button) { AlarmBoxReleased(true, button); };
  alarm_distance_.OnOk = [this](int km) { TakeAlarmDistance(km); };
}

stations::StationDrawSettings StationControls::DrawSettings(int colourDepth) const {
  return stations::StationDrawSettings::From(switches_, c_.Check24->Value() == 1, colourDepth);
}

void StationControls::ShowStoredMoniOneAlarm(int disa) {
  switches_.SetMoniOneAlarm(disa == 1);
  setting_ = true;
  // The box can show 0, 1 or 2, with any other stored value clamped into that range, but the alarm
  // itself is on only for 1.
  c_.Check20->SetValue(std::clamp(disa, 0, 2));
  if (!switches_.MoniAllAlarmOn()) c_.Check21->SetValue(0);
  setting_ = false;
  Changed(After::Nothing);
}

void StationControls::ShowAlarmCaption(stations::AlarmCaption caption) {
  if (caption == stations::AlarmCaption::Unchanged) return;
  QPalette pal = c_.Check21->palette();
  pal.setColor(QPalette::WindowText, caption == stations::AlarmCaption::Red ? QColor(255, 0, 0) : QColor(128, 0, 0));
  c_.Check21->setPalette(pal);
  if (!switches_.MoniAllAlarmOn() && c_.Check21->Value() != 0) {
    setting_ = true;
    c_.Check21->SetValue(0);
    setting_ = false;
  }
}

// Example: a stored 2 with the alarm off compares false with false and stays 2; switching the
// alarm on then stores 1, and switching it off again stores 0.
void StationControls::Changed(After after) {
  // The stored switch changes only when the alarm itself does (a stored 2 stays).
  if (switches_.MoniOneAlarmOn() != (settings_.MoniOneAlarmOn == 1))
    settings_.MoniOneAlarmOn = switches_.MoniOneAlarmOn() ? 1 : 0;
  // The receive path takes the new state on every change, before the early return for
  // After::Nothing.
  reception_settings_.UpdateReceptionSettings();
  if (after == After::Nothing) return;
  // PictureMode 1 means the picture viewer covers the map, so nothing is redrawn; a level change
  // only moves the focus to the map.
  if (map_.state().PictureMode == 1) {
    if (after == After::LevelRedraw) FocusMap();
    return;
  }
  map_actions_.DrawMap();
}

void StationControls::FocusMap() { map_actions_.FocusMapWhenActive(); }

void StationControls::ClassBoxClicked(platform::CheckBox* box, int stationClass) {
  if (setting_) return;
  bool ticked = box->Value() == 1;
  // The switches may refuse the tick and hand back through `ticked` what the box must show; the
  // box is corrected only when that differs from its value.
  const auto out = switches_.SetClassShown(stationClass, ticked, &ticked);
  if (ticked != (box->Value() == 1)) {
    setting_ = true;
    box->SetValue(ticked ? 1 : 0);
    setting_ = false;
  }
  ShowAlarmCaption(out.alarmCaption);
  Changed(After::Redraw);
}

void StationControls::MobileBoxPressed() {
  if (setting_) return;
  const auto out = switches_.PressMobile();
  setting_ = true;
  // The box shows the switches' mobile filter value, not a step of its own; filter 2 also gets the
  // lighter back colour.
  c_.Check13->SetValue(switches_.MobileFilter());
  setting_ = false;
  platform::SetBackColour(c_.Check13, switches_.MobileFilter() == 2 ? QColor(208, 255, 255) : QColor(160, 192, 192));
  ShowAlarmCaption(out.alarmCaption);
  Changed(After::Redraw);
}

void StationControls::LevelDown() {
  const auto out = switches_.LevelDown();
  c_.Label16->SetCaption(switches_.LevelCaption());
  ShowAlarmCaption(out.alarmCaption);
  Changed(After::LevelRedraw);
}

void StationControls::LevelUp() {
  const auto out = switches_.LevelUp();
  c_.Label16->SetCaption(switches_.LevelCaption());
  // At the WX level the class 4 box is ticked if it was not; setting_ keeps ClassBoxClicked from
  // acting on that tick.
  if (switches_.WxLevel() && c_.Check25->Value() != 1) {
    setting_ = true;
    c_.Check25->SetValue(1);
    setting_ = false;
  }
  ShowAlarmCaption(out.alarmCaption);
  Changed(After::LevelRedraw);
}

void StationControls::MoniOneLevel(bool up) {
  if (up)
    switches_.MoniOneLevelUp();
  else
    switches_.MoniOneLevelDown();
  c_.Label17->SetCaption(std::to_string(switches_.MoniOneLevel()));
  Changed(After::LevelRedraw);
}

void StationControls::AlarmBoxReleased(bool moniAll, int button) {
  // A right release (2) opens the set-up and does nothing more; only the left button (1) passes
  // the box's value to the switches.
  if (button == 2) OpenAlarmDistanceSetup();
  if (button != 1) return;
  setting_ = true;
  if (moniAll) {
    switches_.SetMoniAllAlarm(c_.Check21->Value() == 1);
    if (switches_.MoniOneAlarmOn()) c_.Check20->SetValue(1);
  } else {
    switches_.SetMoniOneAlarm(c_.Check20->Value() == 1);
    if (!switches_.MoniAllAlarmOn()) c_.Check21->SetValue(0);
  }
  setting_ = false;
  Changed(After::Nothing);
  FocusMap();
  if (!moniAll) writer_.Write();  // the main cycle starts with it
}

void StationControls::OpenAlarmDistanceSetup() {
  cycle_.HoldCycle();
  // The set-up opens at the map picture's left edge with the stored distance; the cycle stays held
  // until TakeAlarmDistance restarts it.
  alarm_distance_.Open(map_picture_.x(), settings_.AlarmDistanceKm);
}

void StationControls::TakeAlarmDistance(int km) {
  // The distance is stored first, so the reception settings, the tooltips and the written file all
  // carry the new value before the cycle restarts.
  settings_.AlarmDistanceKm = km;
  reception_settings_.UpdateReceptionSettings();
  texts_.ApplyTexts();  // the alarm boxes' tooltips carry the distance
  writer_.Write();      // the main cycle starts with it
  cycle_.StartCycle();
  map_actions_.FocusMapWhenActive();
}

}  // namespace zeblon
