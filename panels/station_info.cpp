/*
 * Works the INFO panel's logic on a ReceptionState. StepInfo and FindReportNearby move the panel's
 * slot through the MONI 1 track or the MONI ALL store, InfoSlotRecord reads the record at that
 * slot, and DeleteTrackPositions trims the MONI 1 track and its log. The remaining functions build
 * texts: the panel's questions per language, the information field that retransmits a heard
 * station's report, and the index of a call's line in the RAW list.
 */
#include "panels/station_info.h"

#include <algorithm>
#include <cmath>

#include "geodesy/geodesy.h"
#include "geodesy/text.h"
#include "links/own_beacon.h"
#include "reception/receive_pass.h"
#include "reception/station_record.h"
#include "reception/tnc_prompt.h"
#include "settings/text_files.h"

namespace zeblon::panels {

using reception::ReceptionState;

bool InfoShowsMoniOne(const ReceptionState& st) { return st.info.Shows(st.settings().moniOneCall); }

std::string RecordCall(std::string_view record) { return reception::RecordView(record).Call(); }

// Each "&&" pair becomes one "&" and a single "&" stays: "A&&B" gives "A&B", and "&&&" gives "&&".
std::string RecordOfLabelText(std::string_view label) {
  std::string r;
  r.reserve(label.size());
  for (std::size_t i = 0; i < label.size(); ++i) {
    r += label[i];
    if (label[i] == '&' && i + 1 < label.size() && label[i + 1] == '&') ++i;
  }
  return r;
}

namespace {

int MoniAllLast(const ReceptionState& st) {
  return std::clamp(st.stations.MoniAllCount(), 0, static_cast<int>(st.stations.MoniAll().size()) - 1);
}

int MoniOneLast(const ReceptionState& st) {
  return std::clamp(st.stations.MoniOneCount(), 0, static_cast<int>(st.stations.MoniOneTrack().size()) - 1);
}

// The last slot of `from` … `to` (stepping by `step`) whose call is the panel's.
std::optional<int> LastMatch(const ReceptionState& st, int from, int to, int step) {
  std::optional<int> hit;
  // Every slot of the range is tested and the last hit in walking order is kept, so with step -1
  // the lowest matching slot wins: walking 9 down to 5 with hits at 8 and 6 returns 6.
  for (int i = from; step > 0 ? i <= to : i >= to; i += step) {
    if (RecordCall(st.stations.MoniAll()[static_cast<std::size_t>(i)]) == st.info.Call()) hit = i;
  }
  return hit;
}

}  // namespace

InfoStep StepInfo(const ReceptionState& st, InfoStepKind kind) {
  InfoStep r;
  r.index = st.info.Index();
  if (InfoShowsMoniOne(st)) {
    const int last = MoniOneLast(st);
    // low is 1 unless the track's last slot is 0; then every step lands on 0 and found is false.
    const int low = std::min(1, last);
    switch (kind) {
      case InfoStepKind::Newest: r.index = last; break;
      case InfoStepKind::Oldest: r.index = low; break;
      case InfoStepKind::Earlier: r.index = std::clamp(st.info.Index() - 1, low, last); break;
      case InfoStepKind::Later: r.index = std::clamp(st.info.Index() + 1, low, last); break;
    }
    r.found = last > 0;
    return r;
  }
  const int last = MoniAllLast(st);
  const int index = std::clamp(st.info.Index(), 0, last);
  std::optional<int> hit;
  switch (kind) {
    case InfoStepKind::Newest:
      // At the newest slot there is nothing later: the index is kept, found stays false, and end
      // stays false, unlike Later.
      if (index + 1 > last) return r;
      hit = LastMatch(st, index + 1, last, 1);
      break;
    case InfoStepKind::Oldest:
      if (index < 2) return r;
      // Oldest walks from the shown slot down to 0, so the lowest hit wins, and the shown slot
      // itself can be that hit.
      hit = LastMatch(st, index, 0, -1);
      break;
    case InfoStepKind::Earlier:
      if (index < 2) {
        r.end = true;
        return r;
      }
      // Earlier walks up from 0 to the slot before the shown one, so the highest hit below it, the
      // call's previous report, wins.
      hit = LastMatch(st, 0, index - 1, 1);
      break;
    case InfoStepKind::Later:
      if (index + 1 > last) {
        r.end = true;
        return r;
      }
      // Later walks down from the last slot to the one after the shown slot, so the lowest hit
      // above it, the next report, wins.
      hit = LastMatch(st, last, index + 1, -1);
      break;
  }
  if (hit) {
    r.found = true;
    r.index = *hit;
  }
  return r;
}

std::string InfoSlotRecord(const ReceptionState& st) {
  const bool moniOne = InfoShowsMoniOne(st);
  const int last = moniOne ? MoniOneLast(st) : MoniAllLast(st);
  if (st.info.Index() < 0 || st.info.Index() > last) return {};
  const auto& store = moniOne ? st.stations.MoniOneTrack() : st.stations.MoniAll();
  return store[static_cast<std::size_t>(st.info.Index())];
}

// Example: 450 metres per pixel gives 450 / 200 = 2.25, floored to 2, so 2.5 km; anything below
// 200 gives 0.5 km.
double SearchRadiusKm(double metresPerPixel) { return std::floor(RoundHalfEven(metresPerPixel) / 200.0) + 0.5; }

std::optional<int> FindReportNearby(const ReceptionState& st, bool forward, double selectedNorth, double selectedEast,
                                    double radiusKm) {
  const int last = MoniAllLast(st);
  const int index = std::clamp(st.info.Index(), 0, last);
  const auto near = [&](int i) {
    const reception::RecordView rec(st.stations.MoniAll()[static_cast<std::size_t>(i)]);
    const double east = rec.EastKm();
    const double north = rec.NorthKm();
    // The strict comparisons on each axis make the area a square of side 2 * radiusKm around the
    // point; a report exactly radiusKm away on either axis lies outside.
    return std::fabs(east - selectedEast) < radiusKm && std::fabs(north - selectedNorth) < radiusKm;
  };
  // Slot 0 never holds a report.
  std::optional<int> hit;
  if (forward) {
    // Walking down from the last slot and keeping the last hit leaves the lowest match above the
    // shown slot, the nearest later report; the other branch keeps the highest match below it.
    for (int i = last; i >= index + 1; --i)
      if (near(i)) hit = i;
  } else {
    for (int i = 1; i <= index - 1; ++i)
      if (near(i)) hit = i;
  }
  return hit;
}

std::optional<InfoQuestion> DeletionQuestion(int languageSetting, bool older, std::string_view shownRecord) {
  static const char* const kOlder[3][2] = {
      {"DELETE ALL POSITIONS OLDER THAN THIS ONE:  ", "ZEBLON                            DELETE OLDER POSITIONS"},
      {"ALLE POSITIONEN \xC4LTER ALS DIESE L\xD6SCHEN:  ",
       "ZEBLON                        \xC4LTERE POSITIONEN L\xD6SCHEN"},
      {"RADERA ALLA POSITIONER \xC4LDRE \xC4N DENNA:  ", "ZEBLON                         RADERA \xC4LDRE POSITIONER"},
  };
  static const char* const kNewer[3][2] = {
      {"DELETE ALL POSITIONS NEWER THAN THIS ONE:  ", "ZEBLON                            DELETE NEWER POSITIONS"},
      {"ALLE POSITIONEN NEUER ALS DIESE L\xD6SCHEN:  ", "ZEBLON                        NEUERE POSITIONEN L\xD6SCHEN"},
      {"RADERA ALLA POSITIONER NYARE \xC4N DENNA:  ", "ZEBLON                         RADERA NYARE POSITIONER"},
  };
  // Only the units digit counts, so 12 and 2 both pick the second row; a digit of 0 or 4 to 9, or
  // a negative setting, gives nullopt.
  const int lang = languageSetting % 10;
  if (lang < 1 || lang > 3) return std::nullopt;
  const auto& t = older ? kOlder[lang - 1] : kNewer[lang - 1];
  return InfoQuestion{std::string(t[0]) + std::string(reception::RecordView(shownRecord).UpToPosition()) + "  ?", t[1]};
}

std::optional<InfoQuestion> RetransmitQuestion(int languageSetting) {
  static const char* const kTexts[3][2] = {
      {"DO YOU WANT TO RETRANSMIT THIS STATION'S POSITION NOW ?", "ZEBLON          RETRANSMIT STATION'S POSITION"},
      {"WILLST DU DIESE STATIONSPOSITION JETZT WIEDERAUSSENDEN ?", "ZEBLON          STATIONSPOSITION WIEDERAUSSENDEN"},
      {"VILL DU \xC5TERUTS\xC4NDA DENNA STATIONENS POSITION NU ?",
       "ZEBLON          \xC5TERUTS\xC4NDA STATIONSPOSITION"},
  };
  const int lang = languageSetting % 10;
  if (lang < 1 || lang > 3) return std::nullopt;
  return InfoQuestion{kTexts[lang - 1][0], kTexts[lang - 1][1]};
}

InfoQuestion MoniOneQuestion(std::string_view call) {
  return {"SET  " + std::string(call) + "  >  MONI 1  ?", "ZEBLON"};
}

bool DeleteTrackPositions(ReceptionState& st, bool older, std::string* error) {
  const std::filesystem::path log = reception::MoniOneLogPath(st.settings().dataFolder, st.settings().moniOneCall);
  std::string refusal;
  // The store refuses through `refusal`, which becomes the error text with " !" appended; on
  // success the panel moves to the track's new count, its newest slot.
  const bool ok = older ? st.stations.DeleteOlder(st.info.Index(), log, refusal)
                        : st.stations.DeleteNewer(st.info.Index(), log, refusal);
  // The user is told at once, by the caller; the RAW list keeps what the
  // receive passes' rewrites of the log tell.
  if (!ok) {
    if (error != nullptr) *error = refusal + " !";
    return false;
  }
  st.info.StepTo(st.stations.MoniOneCount());
  return true;
}

namespace {

bool ParseDigits(std::string_view text, int& value) {
  if (text.empty()) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// The report's local date and time; nullopt when they are not a date and a time.
std::optional<reception::LocalTime> RecordTime(const reception::RecordView& record) {
  reception::LocalTime t;
  int yy = 0;
  const std::string_view date = record.Date(), time = record.Time();  // YYMMDD, HHMM
  if (!ParseDigits(date.substr(0, 2), yy) || !ParseDigits(date.substr(2, 2), t.month) ||
      !ParseDigits(date.substr(4, 2), t.day) || !ParseDigits(time.substr(0, 2), t.hour) ||
      !ParseDigits(time.substr(2, 2), t.minute))
    return std::nullopt;
  // The two-digit year falls in 2000 to 2099, and the day is checked only against 1 to 31, not
  // against the month's length.
  t.year = 2000 + yy;
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59) return std::nullopt;
  return t;
}

}  // namespace

std::optional<std::string> RetransmittedReport(std::string_view text, const RetransmitContext& c) {
  if (Trim(c.userCall).empty() || !reception::RecordView(text).ReachesCall()) return std::nullopt;
  // A record read back from a log file may hold any byte: none below 32 goes on the air.
  const std::string slot = reception::Printable(reception::ToSlot(text));
  const reception::RecordView record(slot);
  std::string field = "}" + record.Call() + ">ZEBLRE," + Trim(c.txCall) + "*:";
  // A report of an earlier month goes without its time. The record holds the
  // local clock's day and time; "z" marks UTC, so they are moved there first.
  const std::optional<reception::LocalTime> when = RecordTime(record);
  // A report day above today's means the report is from an earlier month: one recorded on day 28
  // and sent on day 3 goes with "!" and no time. A record whose date or time does not parse goes
  // the same way.
  if (!when || c.now.day < when->day) {
    field += "!";
  } else {
    field += "/" + links::FormatUtcDayTime(*when, c.utcOffsetHours) + "z";
  }
  std::string position;
  try {
    const links::LatLon p =
        links::MapKmToLatLon(record.NorthKm(), record.EastKm(), c.mapCentralMeridian, c.mapFalseEasting);
    position = links::FormatAprsPosition(p, "/-", "");
  } catch (const geodesy::GeodesyError&) {
    return std::nullopt;
  }
  if (position.size() != 19) return std::nullopt;  // not a position on the globe
  // In the 19-character APRS form DDMM.hhN/DDDMM.hhE-, characters 0 to 7 are the latitude and 9 to
  // 17 the longitude; the table at 8 and the code at 18 are replaced by the record's own.
  field += position.substr(0, 8);
  field += record.SymbolTableMark();
  field += position.substr(9, 9);
  field += record.SymbolCodeAndOverlay();
  field += " ";
  field += record.CommentField();
  return field;
}

int FindRawLine(const std::vector<std::string>& lines, std::string_view call) {
  // An empty call would match every line at its header start, so it is refused first.
  if (call.empty()) return -1;
  const auto last = [&](auto test) {
    for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i)
      if (test(lines[static_cast<std::size_t>(i)])) return i;
    return -1;
  };
  // A line starts with the call where its header starts: behind the TNC's prompts.
  int i = last([&](const std::string& l) {
    const std::size_t start = reception::HeaderStart(l);
    return l.compare(start, call.size(), call) == 0;
  });
  // find returns the first place of the call, so a line where the call also appears at character 0
  // fails this test.
  if (i < 0) i = last([&](const std::string& l) { return l.find(call) == 1; });
  if (i < 0)
    i = last([&](const std::string& l) { return !l.empty() && l[0] == '}' && l.find(call) != std::string::npos; });
  return i;
}

}  // namespace zeblon::panels
