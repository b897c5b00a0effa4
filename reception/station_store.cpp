/*
 * Keeps two slot arrays of report text, MONI ALL and the watched station's track, each with slot 0
 * left out of the reports and a count of filled slots. Radio and internet reports enter MONI ALL
 * through AppendMoniAll; PruneMoniAll trims it past a limit and SortMoniAll orders it. Track
 * changes pass through BoundTrack and ThinTrack to stay in size, and TakeNewestOfTrack copies the
 * last slot's fields into newest_. SelectWatched, RestoreAtStartUp and DeleteTrack also read or
 * rewrite the log file. Most public changes end in Changed, which calls the registered listeners.
 */
#include "reception/station_store.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "settings/text_files.h"

namespace zeblon::reception {

namespace fs = std::filesystem;

MoniOneNewest NewestFieldsOf(std::string_view record) {
  MoniOneNewest f;
  // An empty record gives the default fields (zero km, empty strings) without being parsed.
  if (record.empty()) return f;
  const RecordView r(record);
  f.date = std::string(r.Date());
  f.time = std::string(r.Time());
  f.north = r.NorthKm();
  f.east = r.EastKm();
  f.via = r.Via();
  f.comment = r.Comment();
  f.symbol = r.Symbol();
  f.symbolName = r.SymbolName();
  return f;
}

// Both arrays start at their full fixed size, so every slot index below kMoniAllSlots or
// kMoniOneSlots is valid before any report arrives.
StationStore::StationStore()
    : moniAll_(static_cast<std::size_t>(kMoniAllSlots), BlankRecord()),
      track_(static_cast<std::size_t>(kMoniOneSlots), BlankRecord()) {}

void StationStore::Changed() {
  // Empty listeners are skipped, since calling an empty std::function throws.
  for (const auto& listener : listeners_)
    if (listener) listener();
}

// ---------------------------------------------------------------------------
// MONI ALL

void StationStore::AppendMoniAll(const std::string& record) {
  // The count is raised before the write, so the first record lands in slot 1 and slot 0 stays
  // blank.
  if (moniAllCount_ < kMoniAllSlots - 1) {
    moniAll_[static_cast<std::size_t>(++moniAllCount_)] = record;
  } else {
    // The slots are full (a limit above the store's size): make room as the quarter pass does.
    moniAll_.erase(moniAll_.begin() + 2);
    // Erasing slot 2 shifts every later slot down by one and shortens the vector. The push
    // restores its length, and the record then overwrites slot count, so the count stays the same.
    moniAll_.push_back(BlankRecord());
    moniAll_[static_cast<std::size_t>(moniAllCount_)] = record;
  }
}

void StationStore::SortMoniAll() {
  // Sorts slots 1 … count by the whole record text. Slot 0 and the blank tail stay where they are,
  // and an ordered range is not sorted again.
  const auto first = moniAll_.begin() + 1, last = moniAll_.begin() + 1 + moniAllCount_;
  if (!std::is_sorted(first, last)) std::sort(first, last);
}

void StationStore::Add(const std::string& record, int limit) {
  AppendMoniAll(record);
  if (moniAllCount_ > limit) PruneMoniAll(limit);
  Changed();
}

void StationStore::AddInOrder(const std::string& record, int limit) {
  AppendMoniAll(record);
  if (moniAllCount_ > limit) PruneMoniAll(limit);
  SortMoniAll();
  Changed();
}

void StationStore::Merge(const std::string& record, int limit) {
  bool stored = false;
  const RecordView later(record);
  const std::string_view key = later.ReportKey();
  for (int i = 1; i <= moniAllCount_; ++i) {
    std::string& old = moniAll_[static_cast<std::size_t>(i)];
    if (RecordView(old).ReportKey() != key) continue;
    stored = true;
    // Every slot with the same key is checked, so each stored copy lacking a comment takes the new
    // one.
    if (RecordView(old).CommentView().empty() && !later.CommentView().empty()) TakeComment(old, record);
  }
  if (!stored) AppendMoniAll(record);
  if (moniAllCount_ > limit) PruneMoniAll(limit);
  SortMoniAll();
  Changed();
}

void StationStore::ClearMoniAll() {
  // Blanks slot 0 as well, and never indexes past the array.
  for (int i = 0; i <= moniAllCount_ && i < kMoniAllSlots; ++i) moniAll_[static_cast<std::size_t>(i)] = BlankRecord();
  moniAllCount_ = 0;
  Changed();
}

void StationStore::PruneMoniAll(int limit) {
  auto& log = moniAll_;
  int& count = moniAllCount_;
  // Recurrence pass: of slots 2 on, only the newest record of a call at one place stays.
  // The place and the call are looked at where they stand, in a table of slot
  // numbers (0: free) with room to spare.
  const auto key = [&log](int i) {
    const RecordView r(log[i]);
    return std::make_pair(r.Place(), r.CallField());
  };
  const auto hash = [](const std::pair<std::string_view, std::string_view>& k) {
    const std::size_t a = std::hash<std::string_view>{}(k.first);
    return a ^ (std::hash<std::string_view>{}(k.second) + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
  };
  // A power-of-two size lets the probe wrap with a mask. Keeping it at least 2·count+2 leaves the
  // table under half full, so a probe always reaches a free slot. For example, count 20 needs 42
  // or more, giving 64.
  std::size_t size = 16;
  while (size < 2 * static_cast<std::size_t>(count) + 2) size *= 2;
  std::vector<int> table(size, 0);
  std::vector<bool> keep(static_cast<std::size_t>(count) + 1, true);
  // Walking from the newest slot down means the first record seen for a key is the newest one, and
  // it is kept. Slot 1 is never examined.
  for (int i = count; i >= 2; --i) {
    const auto k = key(i);
    for (std::size_t at = hash(k) & (size - 1);; at = (at + 1) & (size - 1)) {
      // A zero entry marks a free place, because every stored slot number is 2 or more.
      if (table[at] == 0) {
        table[at] = i;
        break;
      }
      // The stored slot's key is recomputed for the comparison, so a collision of hashes alone
      // removes nothing.
      if (key(table[at]) == k) {
        keep[i] = false;
        break;
      }
    }
  }
  // Moves the kept records down in their old order; the freed tail is blanked and the count is cut
  // to match.
  int to = 2;
  for (int i = 2; i <= count; ++i)
    if (keep[i]) {
      if (to != i) log[to] = std::move(log[i]);
      ++to;
    }
  for (int i = to; i <= count; ++i) log[i] = BlankRecord();
  count = to - 1;
  // Quarter pass.
  if (count > limit) {
    // For example, limit 100 and 110 records after the recurrence pass give q 25: slots 27–110
    // move to 2–85 and the count becomes 85. A limit below 4 gives q 0, and nothing goes.
    const int q = limit / 4;
    for (int i = 2; i <= count - q; ++i) log[i] = std::move(log[i + q]);
    for (int i = count - q + 1; i <= count; ++i) log[i] = BlankRecord();
    count -= q;
  }
}

// ---------------------------------------------------------------------------
// The MONI 1 track

void StationStore::AddWatched(const std::string& record, bool smartLog, int trackLimit) {
  auto& track = track_;
  int& count = trackCount_;
  ++count;
  track[count] = record;
  // Repeat: a report equal from its position on only renews the date and time.
  if (RecordView(track[count]).FromPosition() == RecordView(track[count - 1]).FromPosition()) {
    // The new record replaces the older one, so its date and time survive while the count goes
    // back down.
    track[count - 1] = track[count];
    track[count] = BlankRecord();
    --count;
  }
  BoundTrack(smartLog, trackLimit, ThinCycles::OnPreviousResult);
  TakeNewestOfTrack();
  Changed();
}

bool StationStore::MergeWatched(const std::string& record, const std::function<bool(const std::string&)>& later) {
  auto& track = track_;
  const int count = trackCount_;
  // Sorting first makes the last slot the newest before `later` judges it.
  if (!std::is_sorted(track.begin() + 1, track.begin() + 1 + count))
    std::sort(track.begin() + 1, track.begin() + 1 + count);
  const bool add = count == 0 || later(track[static_cast<std::size_t>(count)]);  // an empty track takes the first
  if (add) {
    if (trackCount_ >= kMoniOneSlots - 1) DropOldestThousand();
    track[static_cast<std::size_t>(++trackCount_)] = record;
    TakeNewestOfTrack();
  }
  // Announced even when the report was not taken.
  Changed();
  return add;
}

void StationStore::DropOldestThousand() {
  auto& track = track_;
  int& count = trackCount_;
  // For example, with count 1500, slots 1001–1500 move to 1–500, slots 501–1500 are blanked, and
  // the count becomes 500.
  for (int i = 1; i <= count - 1000; ++i) track[i] = std::move(track[i + 1000]);
  for (int i = count - 999; i <= count; ++i) track[i] = BlankRecord();
  count -= 1000;
}

void StationStore::BoundTrack(bool smartLog, int trackLimit, ThinCycles cycles) {
  // The hard ceiling applies whether or not smart logging is on. Thinning needs smart logging and
  // more than 110 % of the limit, so trackLimit 500 thins only above 550.
  if (trackCount_ > kMoniOneMaxLines) DropOldestThousand();
  if (smartLog && trackCount_ > 1.1 * trackLimit) ThinTrack(trackLimit, cycles);
}

void StationStore::KeepTrackBounds(bool smartLog, int trackLimit) {
  BoundTrack(smartLog, trackLimit, ThinCycles::FromTrackAfterGaps);
  Changed();
}

void StationStore::ThinTrack(int trackLimit, ThinCycles cycles) {
  auto& track = track_;
  int& count = trackCount_;
  const double limit = trackLimit;
  // Gap pass: the earlier trips go first.
  const std::size_t before =
      RecordsBeforeLastGap(std::span(track).subspan(1, static_cast<std::size_t>(count)), kReceivePassGapDays);
  // Blanks the leading records that lie before the last gap. The compaction below then removes
  // them, along with any other slot equal to the blank record.
  for (std::size_t k = 1; k <= before; ++k) track[k] = BlankRecord();
  // The track as the file holds it: the blank slots left out.
  const std::string blank = BlankRecord();
  int to = 1;
  for (int i = 1; i <= count; ++i)
    if (track[i] != blank) {
      if (to != i) track[to] = track[i];
      ++to;
    }
  for (int i = to; i <= count; ++i) track[i] = blank;
  count = to - 1;

  struct Pass {
    double share, step;
  };
  // Each pass scans the first `share` of the track and merges neighbours that lie within step·x km
  // of each other in both north and east.
  static constexpr Pass kPasses[] = {{3.0 / 4, 0.01}, {2.0 / 3, 0.05}, {1.0 / 2, 0.1}, {1.0 / 3, 0.2}, {1.0 / 4, 0.5}};
  // The track as the gap pass left it, for cycles that start from it again.
  std::vector<std::string> afterGaps;
  if (cycles == ThinCycles::FromTrackAfterGaps) afterGaps.assign(track.begin() + 1, track.begin() + 1 + count);
  double x = 1;
  // Runs at most 80 cycles, and x doubles after each one. In the fourth cycle, x is 8, so the
  // first pass's tolerance is 0.08 km.
  for (int run = 0; run < 80; ++run) {
    if (run > 0 && cycles == ThinCycles::FromTrackAfterGaps) {
      for (int i = 1; i <= count; ++i) track[i] = blank;
      count = static_cast<int>(afterGaps.size());
      std::copy(afterGaps.begin(), afterGaps.end(), track.begin() + 1);
    }
    for (const Pass& p : kPasses) {
      // A pass is skipped once the track is at or below 80 % of the limit; trackLimit 500 aims for
      // 400 points.
      if (!(count > 0.8 * limit)) continue;
      int i = 1;
      // The bound is recomputed on every step, because the count shrinks as points merge.
      while (i < count * p.share) {
        const RecordView a(track[i]), b(track[i + 1]);
        const double dn = std::fabs(a.NorthKm() - b.NorthKm());
        const double de = std::fabs(a.EastKm() - b.EastKm());
        if (dn < p.step * x && de < p.step * x) {
          // Drops the later point b: later slots shift down one, and the freed last slot is
          // blanked.
          for (int k = i + 1; k < count; ++k) track[k] = std::move(track[k + 1]);
          track[count] = blank;
          --count;
          // After a merge at slot 1, scanning continues from slot 2, so slot 1 absorbs at most one
          // neighbour per pass.
          if (i == 1) i = 2;
        } else {
          ++i;
        }
      }
    }
    if (!(count > 0.8 * limit)) break;
    x *= 2;
  }
}

void StationStore::RemoveStamped() {
  auto& track = track_;
  // Clamping keeps the loop inside the array whatever the count holds.
  const int count = std::clamp(trackCount_, 0, static_cast<int>(track.size()) - 1);
  int kept = 0;
  for (int i = 1; i <= count; ++i) {
    if (RecordView(track[i]).Stamped()) continue;
    ++kept;
    if (kept != i) track[kept] = std::move(track[i]);
  }
  for (int i = kept + 1; i <= count; ++i) track[i] = BlankRecord();
  trackCount_ = kept;
  Changed();
}

void StationStore::PrepareTrackForDrawing(bool smartLog, bool pictureShown) {
  if (smartLog && !pictureShown) RemoveStamped();
}

void StationStore::TakeNewestOfTrack() { newest_ = NewestFieldsOf(track_[static_cast<std::size_t>(trackCount_)]); }

void StationStore::RenewNewest() {
  TakeNewestOfTrack();
  Changed();
}

void StationStore::SetNewestPosition(double north, double east) {
  newest_.north = north;
  newest_.east = east;
  Changed();
}

void StationStore::SetNewest(MoniOneNewest newest) {
  newest_ = std::move(newest);
  Changed();
}

void StationStore::FillTrack(std::vector<std::string> records) {
  const int old = trackCount_;
  trackCount_ = 0;
  for (std::string& record : records) {
    if (trackCount_ >= kMoniOneSlots - 1) break;
    track_[static_cast<std::size_t>(++trackCount_)] = std::move(record);
  }
  const std::string blank = BlankRecord();
  // Blanks the slots the old track filled beyond the new count, and slot 0 too.
  for (int i = trackCount_ + 1; i <= old; ++i) track_[static_cast<std::size_t>(i)] = blank;
  track_[0] = blank;
}

void StationStore::LoadTrack(std::vector<std::string> records) {
  FillTrack(std::move(records));
  Changed();
}

int StationStore::MergeMoniAll(std::string_view call, bool internetSupport) {
  const int taken = TakeFromMoniAll(call, internetSupport);
  Changed();
  return taken;
}

int StationStore::TakeFromMoniAll(std::string_view call, bool internetSupport) {
  auto& track = track_;
  int& count = trackCount_;
  int taken = 0;
  // The loop starts at slot 0, so the blank slot 0 is also tested against the call.
  const int last = std::min(moniAllCount_, static_cast<int>(moniAll_.size()) - 1);
  for (int j = 0; j <= last; ++j) {
    const std::string& rec = moniAll_[j];
    const RecordView r(rec);
    if (r.CallView() != call) continue;
    // Each record taken becomes the track's newest, which raises the bar. A MONI ALL record older
    // than one already taken is therefore skipped.
    if (!(r.Stamp() > RecordView(track[count]).Stamp())) continue;
    if (internetSupport && r.ViaStartsInLowerCase() && r.CommentView().empty()) continue;
    // A full track makes room the way reception does: the oldest 1000 go.
    if (count >= kMoniOneMaxLines) DropOldestThousand();
    track[++count] = rec;
    ++taken;
  }
  return taken;
}

bool StationStore::SelectWatched(const fs::path& dataFolder, std::string_view call, bool internetSupport,
                                 std::string* writeError) {
  const fs::path logPath = MoniOneLogPath(dataFolder, call);
  MoniOneLogFile log = OpenMoniOneLog(logPath);
  FillTrack(std::move(log.records));
  TakeFromMoniAll(call, internetSupport);
  Changed();
  // The track has already changed and been announced; only the rewrite is skipped.
  if (!log.read) return false;
  return WriteMoniOneLog(logPath, TrackRecords(), writeError);
}

MoniOneLogFile StationStore::RestoreAtStartUp(const fs::path& dataFolder, std::string_view call) {
  MoniOneLogFile log = RestoreMoniOneLog(MoniOneLogPath(dataFolder, call));
  // Taken from the log's last record, even when FillTrack leaves records beyond the track's
  // capacity out.
  newest_ = log.records.empty() ? MoniOneNewest{} : NewestFieldsOf(log.records.back());
  FillTrack(log.records);
  Changed();
  return log;
}

bool StationStore::DeleteTrack(bool older, int index, const fs::path& log, std::string& error) {
  const int count = std::clamp(trackCount_, 0, static_cast<int>(track_.size()) - 1);
  // For example, with count 10, index 15 becomes 10 and index −3 becomes 1; an empty track gives
  // 0.
  index = std::clamp(index, std::min(1, count), count);
  std::vector<std::string> kept;
  if (older) {
    // The slot at `index` stays in both directions: older keeps index … count, newer keeps 1 …
    // index.
    for (int i = std::max(index, 1); i <= count; ++i) kept.push_back(track_[static_cast<std::size_t>(i)]);
  } else {
    for (int i = 1; i <= index; ++i) kept.push_back(track_[static_cast<std::size_t>(i)]);
  }
  // The file first: when it cannot be replaced, nothing changes.
  const std::vector<std::string> before(track_.begin(), track_.begin() + count + 1);
  for (std::size_t i = 0; i < kept.size(); ++i) track_[i + 1] = kept[i];
  for (std::size_t i = kept.size() + 1; i <= static_cast<std::size_t>(count); ++i) track_[i] = BlankRecord();
  trackCount_ = static_cast<int>(kept.size());
  if (!WriteMoniOneLog(log, TrackRecords(), &error)) {
    std::copy(before.begin(), before.end(), track_.begin());
    trackCount_ = count;
    return false;
  }
  // The track as the file now holds it: every line, whatever its length (the
  // newest when there are more than the track takes).
  std::string bytes;
  // If the reread fails, the kept records already in memory stand as the track.
  if (ReadWholeFile(log, bytes)) {
    std::vector<std::string> lines = SplitLines(bytes);
    // Drops the empty piece left after the file's final line end.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.size() > static_cast<std::size_t>(kMoniOneMaxLines))
      lines.erase(lines.begin(), lines.end() - kMoniOneMaxLines);
    for (std::size_t i = 1; i < track_.size(); ++i) track_[i] = BlankRecord();
    for (std::size_t i = 0; i < lines.size(); ++i) track_[i + 1] = ToSlot(lines[i]);
    trackCount_ = static_cast<int>(lines.size());
  }
  Changed();
  return true;
}

bool StationStore::DeleteOlder(int index, const fs::path& log, std::string& error) {
  return DeleteTrack(true, index, log, error);
}

bool StationStore::DeleteNewer(int index, const fs::path& log, std::string& error) {
  return DeleteTrack(false, index, log, error);
}

}  // namespace zeblon::reception
