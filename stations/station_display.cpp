/*
 * Holds the display rules that involve no painting: minute stamps and ages of reports, symbol rows
 * and classes, filter bits, and the grey and track colours. StationSwitches keeps the main
 * window's filter mask, mobile filter, MONI ALL level and alarm switches, and returns the alarm
 * caption to show after each change. MoniOneReadoutsOf formats the MONI 1 panel text from the
 * reception state. Both MinuteStamp overloads count minutes on one shared scale, so AgeBetween can
 * subtract a record's stamp from the clock's.
 */
#include "stations/station_display.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "geodesy/text.h"
#include "reception/station_record.h"

namespace zeblon::stations {

using reception::RecordView;

namespace {}  // namespace

std::optional<long> MinuteStamp(const RecordView& record) {
  using namespace std::chrono;
  const std::string_view d = record.Date(), t = record.Time();
  const int hh = ReadTwoDigits(t, 0), mi = ReadTwoDigits(t, 2);
  // Hour 24 or minute 60 gives nothing. A negative result from ReadTwoDigits counts as an
  // unreadable field.
  if (hh < 0 || mi < 0 || hh > 23 || mi > 59) return std::nullopt;
  const int yy = ReadTwoDigits(d, 0), mo = ReadTwoDigits(d, 2), dd = ReadTwoDigits(d, 4);
  if (yy < 0 || mo < 0 || dd < 0) return std::nullopt;
  const year_month_day then{year{2000 + yy}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(dd)}};
  // Impossible dates are rejected here; for example, "240230" (February 30) gives nothing.
  if (!then.ok()) return std::nullopt;
  // The day count since 1970-01-01 times 1440, plus the minutes of the day.
  return static_cast<long>(sys_days(then).time_since_epoch().count()) * 1440 + hh * 60 + mi;
}

std::optional<long> MinuteStamp(const reception::LocalTime& t) {
  using namespace std::chrono;
  const year_month_day today{year{t.year}, month{static_cast<unsigned>(t.month)}, day{static_cast<unsigned>(t.day)}};
  if (!today.ok()) return std::nullopt;
  return static_cast<long>(sys_days(today).time_since_epoch().count()) * 1440 + t.hour * 60 + t.minute;
}

std::optional<long> AgeMinutes(const RecordView& record, const reception::LocalTime& now) {
  return AgeBetween(MinuteStamp(record), MinuteStamp(now));
}

std::string_view SymbolRowOf(std::string_view symbol, const reception::SymbolTable& table, int* index) {
  int i = symbol.size() >= 2 ? reception::SymbolIndexOf(symbol[0], symbol[1]) : -1;
  // An unknown symbol falls back to row 0 rather than failing.
  if (i < 0 || i >= reception::kSymbolTableRows) i = 0;
  if (index) *index = i;
  return table[i];
}

int StationClassOf(const RecordView& record, const reception::SymbolTable& table) {
  if (record.IsObject()) return 3;
  return reception::SymbolClassOf(SymbolRowOf(record.Symbol(), table));
}

int FilterBitOf(int stationClass) {
  switch (stationClass) {
    case 0: return 4;
    case 1: return 2;
    case 2: return 1;
    case 3: return 8;
    case 4: return 16;
    // An unknown class gets bit 0, so every mask test with it fails and such stations are hidden.
    default: return 0;
  }
}

Rgb GreyOfAge(std::optional<long> age) {
  // Worked values: age 55 gives grey 200, age 300 is held to 255 and gives black, and a negative
  // age gives white.
  const int g = 255 - static_cast<int>(std::clamp<long>(age.value_or(255), 0, 255));
  return {g, g, g};
}

bool WalkingSymbol(const RecordView& record) {
  const std::string_view symbol = record.SymbolPair();
  if (symbol.size() != 2) return false;
  const char table = symbol[0], code = symbol[1];
  return (table == '/' && (code == ',' || code == 'C' || code == '[' || code == 'b')) || (table == '\\' && code == ',');
}

Rgb TrackColour(int level, std::optional<long> age, bool walking, bool stamped) {
  // Levels 1 and 4 paint the whole track in the recent colour. At other levels each later test
  // overrides the earlier ones, so stamped beats walking, and walking beats age. For example, age
  // 120 gives the hours colour, and no age gives the old colour.
  if (level % 3 == 1) return kTrackColourRecent;
  Rgb c = kTrackColourOld;
  if (age) {
    if (*age < 360) c = kTrackColourHours;
    if (*age < 60) c = kTrackColourRecent;
  }
  if (walking) c = kTrackColourPedestrian;
  if (stamped) c = kTrackColourStamped;
  return c;
}

// ---------------------------------------------------------------------------

std::string StationSwitches::LevelCaption() const { return wx_ ? "WX" : std::to_string(level_); }

AlarmCaption StationSwitches::AlarmAvailability() {
  // An empty mask also turns the MONI ALL alarm off; otherwise the caption turns red only while
  // the level is above 0.
  if (mask_ == 0) {
    moniAllAlarm_ = false;
    return AlarmCaption::DarkRed;
  }
  return level_ > 0 ? AlarmCaption::Red : AlarmCaption::Unchanged;
}

SwitchOutcome StationSwitches::SetClassShown(int stationClass, bool shown, bool* boxTicked) {
  // At the "WX" level, unticking weather is overridden, and boxTicked reports true.
  if (stationClass == 4 && wx_) shown = true;  // weather stays shown at the "WX" level
  const int bit = FilterBitOf(stationClass);
  mask_ = shown ? (mask_ | bit) : (mask_ & ~bit);
  if (boxTicked) *boxTicked = shown;
  return {AlarmAvailability(), true};
}

SwitchOutcome StationSwitches::PressMobile() {
  mobile_ = mobile_ >= 2 ? 0 : mobile_ + 1;
  // Bit 4 is class 0 (mobile): it is cleared at value 0 and set at 1 and 2.
  mask_ = mobile_ == 0 ? (mask_ & ~4) : (mask_ | 4);
  return {AlarmAvailability(), true};
}

SwitchOutcome StationSwitches::LevelDown() {
  // The "WX" level counts as 6, so stepping down from it gives level 5. Level 0 stays at 0 and
  // turns the alarm off.
  int level = wx_ ? 6 : level_;
  if (level > 0) --level;
  wx_ = false;
  level_ = level;
  SwitchOutcome out;
  if (level_ == 0) {
    moniAllAlarm_ = false;
    out.alarmCaption = AlarmCaption::DarkRed;
  }
  return out;
}

SwitchOutcome StationSwitches::LevelUp() {
  int level = wx_ ? 6 : level_;
  // Stepping up from 5, or from "WX", lands on "WX", held as level 1 with the weather bit set.
  if (level < 6) ++level;
  SwitchOutcome out;
  if (level == 6) {
    wx_ = true;
    level_ = 1;
    mask_ |= 16;  // the caption "WX" ticks the weather box
  } else {
    level_ = level;
  }
  if (mask_ > 0) out.alarmCaption = AlarmCaption::Red;
  return out;
}

void StationSwitches::SetMoniOneAlarm(bool on) {
  moniOneAlarm_ = on;
  if (!on) moniAllAlarm_ = false;
}

void StationSwitches::SetMoniAllAlarm(bool on) {
  moniAllAlarm_ = on;
  if (on) moniOneAlarm_ = true;
}

void StationSwitches::MoniOneLevelDown() { moniOneLevel_ = std::max(1, moniOneLevel_ - 1); }
void StationSwitches::MoniOneLevelUp() { moniOneLevel_ = std::min(6, moniOneLevel_ + 1); }

int StationSwitches::AlarmDistanceFromText(std::string_view text) {
  const double v = RoundHalfEven(LeadingNumber(text));
  // The negated test also sends a NaN to 1. Worked values: "2.5" gives 2, and "150" gives 100.
  if (!(v >= 1)) return 1;
  if (v > 100) return 100;
  return static_cast<int>(v);
}

// ---------------------------------------------------------------------------

MoniOneReadouts MoniOneReadoutsOf(const reception::ReceptionState& state) {
  MoniOneReadouts r;
  r.call = state.settings().moniOneCall.substr(0, 9);
  r.count = std::to_string(state.stations.MoniOneCount());
  const auto& n = state.stations.Newest();
  if (state.stations.MoniOneCount() > 0) {
    // The date is padded to 6 characters so that each substr start lies within the string; for
    // example, "2403" becomes "2403  ".
    const std::string d = n.date + std::string(6 > n.date.size() ? 6 - n.date.size() : 0, ' ');
    r.stamp = "20" + d.substr(0, 2) + "-" + d.substr(2, 2) + "-" + d.substr(4, 2) + " " + n.time;
  }
  r.text = "TEXT: ";
  // The text is built even without records, from whatever comment Newest holds.
  for (char c : n.comment) {
    r.text += c;
    if (c == '&') r.text += '&';
  }
  return r;
}

}  // namespace zeblon::stations
