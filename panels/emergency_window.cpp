/*
 * Builds the alarm window's texts, judges an alarm's age and runs the window's show, close and
 * re-show. Show closes the picture viewer, clears the centring options, centres the map on the
 * alarm, fills the boxes, plays the sound, shows and maximises, then draws and pumps events. Close
 * only hides and stamps closedAt_, unless the alarm is older than its limit and the user confirms
 * it as false, which clears the call. ReshowTick shows the window again once closedAt_ is over 30
 * seconds old, as long as the call is not empty.
 */
#include "panels/emergency_window.h"

#include <chrono>

#include "panels/frames.h"
#include "platform/message_box.h"
#include "platform/wait.h"

namespace zeblon::panels {

using namespace platform;

std::array<std::string, 5> EmergencyTexts(const reception::AlarmRecord& a, const std::string& mapZoneText) {
  std::string call = a.call;
  // Pads short calls to 12 columns so the time always starts at column 12, e.g. "AB1C" gets 8
  // blanks; longer calls are kept whole.
  if (call.size() < 12) call.resize(12, ' ');
  return {call + a.time, a.file.string(), "UTM(Z" + mapZoneText + "):" + a.northText + a.eastText,
          "GLL: " + a.latText + "  " + a.lonText, a.comment};
}

// A "!" anywhere in the comment counts.
int AlarmLimitMinutes(const std::string& comment) { return comment.find('!') != std::string::npos ? 120 : 60; }

namespace {

// Minutes since 2000-01-01 00:00 of a valid date and time.
std::optional<long> MinuteNumber(int y, int mo, int d, int h, int mi) {
  using namespace std::chrono;
  const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  if (!ymd.ok() || h < 0 || h > 23 || mi < 0 || mi > 59) return std::nullopt;
  // Days since the clock's epoch times 1440, plus minutes; only differences are used, so the base
  // cancels out.
  return static_cast<long>(sys_days(ymd).time_since_epoch().count()) * 1440L + h * 60L + mi;
}

std::optional<int> Digits(const std::string& s, std::size_t at, std::size_t count) {
  // Fails if the field runs past the end or holds any non-digit, so signs and blanks give no
  // value.
  if (at + count > s.size()) return std::nullopt;
  int v = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

}  // namespace

std::optional<long> AlarmAgeMinutes(const std::string& t, const reception::LocalTime& now) {
  // "20YY-MM-DD HH:MM"
  const auto y = Digits(t, 0, 4), mo = Digits(t, 5, 2), d = Digits(t, 8, 2), h = Digits(t, 11, 2),
             mi = Digits(t, 14, 2);
  // The fields are read at fixed offsets 0, 5, 8, 11 and 14; the separators between them are not
  // checked.
  if (!y || !mo || !d || !h || !mi) return std::nullopt;
  const auto then = MinuteNumber(*y, *mo, *d, *h, *mi);
  const auto at = MinuteNumber(now.year, now.month, now.day, now.hour, now.minute);
  if (!then || !at) return std::nullopt;
  // A time later than now gives a negative age, which Close treats as within the limit.
  return *at - *then;
}

bool ReshowDue(double closedAt, double now) { return now - closedAt > kReshowSeconds; }

EmergencyWindow::EmergencyWindow(EmergencyPanel& panel, reception::AlarmRecord& alarm, const std::string& mapZoneText,
                                 map::MapDisplay& map, MapActions& mapActions, AlarmSound& sound,
                                 const std::function<reception::LocalTime()>& localClock,
                                 const std::function<double()>& clock, links::EventsStep& events,
                                 EmergencyWindowPort& port)
    : panel_(panel),
      alarm_(alarm),
      zone_(mapZoneText),
      map_(map),
      map_actions_(mapActions),
      sound_(sound),
      local_clock_(localClock),
      clock_(clock),
      events_(events),
      port_(port) {}

void EmergencyWindow::JumpToAlarm() {
  map_.SetCentreMode(3);
  map_.NoteMapMovedByUser(platform::WaitClockNow());
}

void EmergencyWindow::Fill() {
  const auto t = EmergencyTexts(alarm_, zone_);
  panel_.Text11->SetText(t[0]);
  panel_.Text12->SetText(t[1]);
  panel_.Text13->SetText(t[2]);
  panel_.Text14->SetText(t[3]);
  panel_.Text15->SetText(t[4]);
}

void EmergencyWindow::Show() {
  map_actions_.ClosePictureViewer();
  map_actions_.ClearCentreOptions();
  JumpToAlarm();
  Fill();
  sound_.Play();
  panel_.show();
  panel_.raise();
  port_.Maximise();
  map_actions_.DrawMap();
  events_.PumpEvents();
}

void EmergencyWindow::Centre() {
  JumpToAlarm();
  map_actions_.DrawMap();
}

void EmergencyWindow::Hide() {
  panel_.hide();
  closedAt_ = clock_();
}

void EmergencyWindow::Close() {
  const auto age = AlarmAgeMinutes(alarm_.time, local_clock_());
  // An unreadable time never leads to the question: the window just hides.
  if (!age || *age <= AlarmLimitMinutes(alarm_.comment)) {
    Hide();
    return;
  }
  if (MsgBox("CANCEL THIS ALARM  ( = FALSE ALARM )  ?", "ZEBLON         EMERGENCY ALARM", MsgButtons::YesNo,
             MsgIcon::Exclamation, /*default_button=*/2) == MsgResult::Yes) {
    // With the call empty AlarmStands is false, so ReshowTick does nothing from then on.
    alarm_.call.clear();  // the alarm ends: no more re-showing, no mark on the station
    panel_.hide();
    closedAt_.reset();
    map_actions_.DrawMap();
    return;
  }
  Hide();
}

void EmergencyWindow::ReshowTick() {
  // closedAt_ is set only by Hide, so a window never closed is not re-shown here.
  if (!AlarmStands() || Shown() || !closedAt_) return;
  if (!ReshowDue(*closedAt_, clock_())) return;
  // Cleared before showing, so each close gives at most one re-show.
  closedAt_.reset();
  Fill();
  panel_.show();
  panel_.raise();
}

bool EmergencyWindow::Shown() const { return !panel_.isHidden(); }

}  // namespace zeblon::panels
