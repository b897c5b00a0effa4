// The receive path's view of the settings: one function makes it whole from
// everything it depends on, and the receive state takes it only from there.
#pragma once

#include <filesystem>
#include <string>

#include "reception/store_limits.h"
#include "settings/interface_kind.h"
#include "settings/settings.h"

namespace zeblon::reception {

// The settings and main-window fields that the receive pass reads. Nothing
// changes a field of it: ReceptionSettingsFrom makes it anew.
struct ReceptionSettings {
  InterfaceKind interfaceKind = InterfaceKind::NoRadio;
  std::string userCall;       // USER, trimmed, upper case
  std::string txCall;         // the own call as sent (with SSID)
  std::string ownEchoHeader;  // the header the own transmissions carry when heard back
  std::string moniOneCall;    // CALL: the watched station
  std::filesystem::path dataFolder;
  bool logsOn = false;    // LOGS
  bool smartLog = false;  // SLOG
  int moniAllLimit = 50;
  int moniOneTrackLimit = 250;  // five times moniAllLimit
  std::string mapZoneText = "33";
  double mapCentralMeridian = 15.0;
  double mapFalseEasting = 500000.0;
  int utcOffsetHours = 0;
  bool moniAllAlarmOn = false;
  bool moniOneAlarmOn = false;
  int moniAllDisplayLevel = 1;
  int stationFilterMask = 31;
  int alarmDistanceKm = 1;
  double userNorth = 0;  // km of the map zone
  double userEast = 0;
  bool toneOn = false;
  bool autoAnswerOn = false;
  std::string autoAnswerText;
};

// What the receive path takes of the main window beside the settings file.
struct ReceptionInputs {
  std::string txCall;         // the own call as sent (with SSID)
  std::string ownEchoHeader;  // the header of the own transmissions heard back
  std::filesystem::path dataFolder;
  std::string mapZoneText = "33";
  double mapCentralMeridian = 15.0;
  double mapFalseEasting = 500000.0;
  // The station switches: the class filters, the MONI ALL display level (the
  // "WX" level held as 1) and both km ALARM boxes.
  int stationFilterMask = 31;
  int moniAllDisplayLevel = 1;
  bool moniAllAlarmOn = false;
  bool moniOneAlarmOn = false;
  bool toneOn = false;         // the tone box
  StoreLimits limits;          // the speed test's
  bool autoAnswerOn = false;   // the AUTO-A box, never without a radio
  std::string autoAnswerText;  // AutoAnswerText
};

ReceptionSettings ReceptionSettingsFrom(const Settings& s, const ReceptionInputs& in);

}  // namespace zeblon::reception
