// The main cycle's GPS step at work: reads the GPS port or drop file the settings
// name and shows the tick's result on the GPS-INFO line over the map and in the
// control column. The rules are in links/gps_reader.h; the step works on the map
// display, the radio link's GPS port and the program's folders, and lays its
// line along the top of the map picture.
#pragma once

#include <QWidget>

#include "links/cycle_tick.h"
#include "links/gps_reader.h"
#include "map/map_display.h"
#include "panels/control_column.h"
#include "panels/raw_list.h"
#include "platform/controls.h"
#include "platform/serial_port.h"
#include "reception/reception_host.h"
#include "settings/settings.h"
#include "settings/shell_state.h"

namespace zeblon::panels {

class GpsStep : public links::GpsReadStep {
 public:
  // `line`: the GPS-INFO line; `autoAnswer`: the CHAT frame's AUTO-A box; `map`:
  // the map whose projection the fixes take and whose centre mode they change;
  // `shell`: the program and data folders; `gpsPort`: the radio link's GPS port
  // (MSComm2); `mapPicture`: the map picture, whose child `line` is; `rawList`:
  // where a track file or the way log left alone is told; `rawNotes`: where the
  // GPS port's line lost or back is told (the RAW list too).
  GpsStep(links::GpsReader& gps, links::NavigationState& nav, const Settings& settings, const ShellState& shell,
          platform::SerialPort& gpsPort, platform::Label& line, ControlColumn& column, platform::CheckBox& autoAnswer,
          map::MapDisplay& map, const QWidget& mapPicture, reception::LeftAloneFileNotices& rawList,
          RawListNotes& rawNotes);

  // The GPS port of the radio link that the window set in place of the last one.
  void SetPort(platform::SerialPort& gpsPort) {
    gps_port_ = &gpsPort;
    port_keeper_.Forget();
  }
  // Reads the source the settings name (nothing without one) and applies the tick.
  void Read() override;

 private:
  links::GpsReader& gps_;
  links::NavigationState& nav_;
  const Settings& settings_;
  const ShellState& shell_;
  platform::SerialPort* gps_port_;
  platform::Label& line_;
  ControlColumn& column_;
  platform::CheckBox& auto_answer_;
  map::MapDisplay& map_;
  const QWidget& map_picture_;
  reception::LeftAloneFileNotices& raw_list_;
  RawListNotes& raw_notes_;
  links::GpsPortKeeper port_keeper_;
};

}  // namespace zeblon::panels
