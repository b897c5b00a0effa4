/*
 * Builds the receive path's settings snapshot from the stored settings and the main window's
 * inputs, and lets the receive state replace its copy whole through TakeSettings.
 */
#include "reception/reception_settings.h"

#include "geodesy/text.h"
#include "platform/paths.h"
#include "reception/reception_state.h"
#include "settings/text_files.h"

namespace zeblon::reception {

ReceptionSettings ReceptionSettingsFrom(const Settings& s, const ReceptionInputs& in) {
  ReceptionSettings r;
  r.interfaceKind = InterfaceKindOf(s.InterfaceKind);
  // The user call is kept trimmed and in upper case; the TX call, the echo header and the MONI 1
  // call are taken as given.
  r.userCall = platform::UpperAscii(Trim(s.UserCall));
  r.txCall = in.txCall;
  r.ownEchoHeader = in.ownEchoHeader;
  r.moniOneCall = s.MoniOneCall;
  r.dataFolder = in.dataFolder;
  r.logsOn = s.LogsOn == 1;
  r.smartLog = s.SmartLog == 1;
  r.moniAllLimit = in.limits.moniAll;
  r.moniOneTrackLimit = in.limits.moniOneTrack;
  r.mapZoneText = in.mapZoneText;
  r.mapCentralMeridian = in.mapCentralMeridian;
  r.mapFalseEasting = in.mapFalseEasting;
  r.utcOffsetHours = UtcOffsetWholeHours(s);
  r.moniAllAlarmOn = in.moniAllAlarmOn;
  r.moniOneAlarmOn = in.moniOneAlarmOn;
  r.moniAllDisplayLevel = in.moniAllDisplayLevel;
  r.stationFilterMask = in.stationFilterMask;
  // An alarm distance below 1 km, zero or negative included, is held at 1: 0 becomes 1 and 3 stays
  // 3.
  r.alarmDistanceKm = s.AlarmDistanceKm < 1 ? 1 : s.AlarmDistanceKm;
  r.userNorth = s.UserNorth;
  r.userEast = s.UserEast;
  r.toneOn = in.toneOn;
  r.autoAnswerOn = in.autoAnswerOn;  // the chat's answer switch is never on without a radio
  r.autoAnswerText = in.autoAnswerText;
  return r;
}

void ReceptionState::TakeSettings(const Settings& s, const ReceptionInputs& in) {
  // The whole snapshot is replaced at once, so no field keeps a value from an earlier call.
  settings_ = ReceptionSettingsFrom(s, in);
}

}  // namespace zeblon::reception
