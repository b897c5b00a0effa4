// The EMERGENCY window (Frame14): the last alarm's texts, the map jump to the
// alarm position, closing for 30 seconds (or cancelling an old alarm as a false
// alarm) and the re-show by the main cycle while the alarm stands. The texts and
// the rules are plain functions; EmergencyWindow works on the frame, the map, the
// map's actions, the alarm sound and the clocks it is given, and reaches the main
// window itself through its own port.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "links/cycle_tick.h"
#include "map/map_display.h"
#include "panels/alarm_sound.h"
#include "reception/aprs_decode.h"
#include "reception/reception_host.h"
#include "reception/station_record.h"
#include "settings/map_actions.h"

namespace zeblon::panels {

class EmergencyPanel;

// The five text boxes Text11 … Text15 of an alarm.
std::array<std::string, 5> EmergencyTexts(const reception::AlarmRecord& alarm, const std::string& mapZoneText);

// Minutes an alarm stands before closing asks whether it was a false alarm:
// 60, or 120 when the comment holds "!".
int AlarmLimitMinutes(const std::string& comment);

// Whole minutes from the alarm time "20YY-MM-DD HH:MM" to now (minute
// boundaries passed). An unreadable time gives no age.
std::optional<long> AlarmAgeMinutes(const std::string& alarmTime, const reception::LocalTime& now);

// The window's re-show: due once more than 30 seconds of the monotonic clock
// have passed since the user closed it.
inline constexpr double kReshowSeconds = 30.0;
bool ReshowDue(double closedAt, double now);

// What the EMERGENCY window needs of the main window itself.
class EmergencyWindowPort {
 public:
  virtual ~EmergencyWindowPort() = default;
  virtual void Maximise() = 0;  // the main window maximised
};

class EmergencyWindow : public links::EmergencyReshowStep, public reception::EmergencyOpener {
 public:
  // `map`: the map that jumps to the alarm; `sound`: the alarm sound (silent on
  // any failure); `localClock`: the local date and time an alarm's age is taken
  // by; `clock`: monotonic seconds, by which the window is shown again; `events`:
  // the pending events, run once after the window is shown. The false-alarm
  // question is a box.
  EmergencyWindow(EmergencyPanel& panel, reception::AlarmRecord& alarm, const std::string& mapZoneText,
                  map::MapDisplay& map, MapActions& mapActions, AlarmSound& sound,
                  const std::function<reception::LocalTime()>& localClock, const std::function<double()>& clock,
                  links::EventsStep& events, EmergencyWindowPort& port);

  // ShowEmergencyWindow: an alarm came in (reception::EmergencyOpener).
  void Show() override;
  // MAP: the map centres on the alarm once more.
  void Centre();
  // x: hidden for 30 s, or for an alarm older than its limit the false-alarm question.
  void Close();
  // The main cycle's step: shows the window again while the alarm stands.
  void ReshowTick() override;

  bool Shown() const;
  bool AlarmStands() const { return !alarm_.call.empty(); }

 private:
  void Fill();
  void Hide();
  // CentreMode 3: the next drawing centres on the alarm. The jump counts as the
  // user's move of the map: no GPS fix takes it back.
  void JumpToAlarm();

  EmergencyPanel& panel_;
  reception::AlarmRecord& alarm_;
  const std::string& zone_;
  map::MapDisplay& map_;
  MapActions& map_actions_;
  AlarmSound& sound_;
  const std::function<reception::LocalTime()>& local_clock_;
  const std::function<double()>& clock_;
  links::EventsStep& events_;
  EmergencyWindowPort& port_;
  std::optional<double> closedAt_;
};

}  // namespace zeblon::panels
