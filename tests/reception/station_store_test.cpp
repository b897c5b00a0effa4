// The station store: each named change announced once, the deletion of older or
// newer track positions at the ends of the track and when the log cannot be
// written, and the start-up's load of the MONI 1 log.
#include "reception/station_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "fakes.h"
#include "geodesy/text.h"
#include "settings/text_files.h"
#include "tests/support/file_faults.h"

namespace zeblon::reception {
namespace {

namespace fs = std::filesystem;
using testing::TempDataFolder;

// A report of `call` at a minute of 1 January 2024 with a position and comment.
std::string Report(const std::string& call, int minute, double north = 6580, const std::string& comment = "") {
  // Starts from a blank record and overwrites fixed columns: date and time from 0 for 11, the
  // position part from 12 for 19, the call at 32, the comment at 42, the via at 90 and the symbol
  // at 100.
  std::string r = BlankRecord();
  // Pads the minute to two digits so hhmm is always four characters: minute 5 gives "1205" and
  // minute 12 gives "1212".
  const std::string hhmm = "12" + std::string(minute < 10 ? "0" : "") + std::to_string(minute);
  r.replace(0, 11, "240101 " + hhmm);
  // north is in the unit Newest().north reports (6580), so it is scaled by 1000 for PositionPart;
  // the easting is the same for every report.
  r.replace(12, 19, PositionPart(north * 1000, 400000));
  r.replace(32, call.size(), call);
  r.replace(42, comment.size(), comment);
  r.replace(90, 2, "RF");
  r.replace(100, 2, "/>");
  return r;
}

// Checks that each change fires the OnChanged listener exactly once. This includes a change that
// refuses its report or exceeds its limit of 1.
TEST(StationStoreChanges, EveryNamedChangeIsAnnouncedOnce) {
  TempDataFolder folder;
  const fs::path log = folder.log("QW7TK.TXT");
  // Each entry pairs a label, printed when its expectation fails, with the change to apply.
  const struct {
    const char* name;
    std::function<void(StationStore&)> change;
  } changes[] = {
      {"Add", [](StationStore& s) { s.Add(Report("AB1CD", 5), 50); }},
      {"Add above the limit", [](StationStore& s) { s.Add(Report("AB1CD", 5), 1); }},
      {"AddInOrder", [](StationStore& s) { s.AddInOrder(Report("AB1CD", 1), 50); }},
      {"Merge", [](StationStore& s) { s.Merge(Report("QW7TK", 3, 6580, "wx"), 50); }},
      {"ClearMoniAll", [](StationStore& s) { s.ClearMoniAll(); }},
      {"AddWatched", [](StationStore& s) { s.AddWatched(Report("QW7TK", 9), true, 1); }},
      {"MergeWatched",
       [](StationStore& s) { s.MergeWatched(Report("QW7TK", 9), [](const std::string&) { return true; }); }},
      {"MergeWatched refused",
       [](StationStore& s) { s.MergeWatched(Report("QW7TK", 9), [](const std::string&) { return false; }); }},
      {"KeepTrackBounds", [](StationStore& s) { s.KeepTrackBounds(true, 1); }},
      {"RemoveStamped", [](StationStore& s) { s.RemoveStamped(); }},
      {"SetNewest", [](StationStore& s) { s.SetNewest(NewestFieldsOf(Report("QW7TK", 4))); }},
      {"RenewNewest", [](StationStore& s) { s.RenewNewest(); }},
      {"SetNewestPosition", [](StationStore& s) { s.SetNewestPosition(6581, 401); }},
      {"LoadTrack", [](StationStore& s) { s.LoadTrack({Report("QW7TK", 1)}); }},
      {"MergeMoniAll", [](StationStore& s) { s.MergeMoniAll("QW7TK", false); }},
      {"SelectWatched", [&](StationStore& s) { s.SelectWatched(folder.path(), "QW7TK", false); }},
      {"RestoreAtStartUp", [&](StationStore& s) { s.RestoreAtStartUp(folder.path(), "QW7TK"); }},
      {"DeleteOlder",
       [&](StationStore& s) {
         std::string error;
         // Deleting older than slot 2 on a writable log must succeed, so the count reflects a
         // completed deletion.
         EXPECT_TRUE(s.DeleteOlder(2, log, error));
       }},
      {"DeleteNewer",
       [&](StationStore& s) {
         std::string error;
         // Deleting newer than slot 1 on a writable log must succeed, so the count reflects a
         // completed deletion.
         EXPECT_TRUE(s.DeleteNewer(1, log, error));
       }},
  };
  // A fresh store for each case holds two MONI ALL reports and a three-point track, so every
  // change has something to act on.
  for (const auto& c : changes) {
    StationStore store;
    store.Add(Report("QW7TK", 2), 50);
    store.Add(Report("QW7TK", 3), 50);
    store.LoadTrack({Report("QW7TK", 1), Report("QW7TK", 2), Report("QW7TK", 3)});
    int announced = 0;
    // The listener is attached only after the set-up, so the Add and LoadTrack calls above are not
    // counted.
    store.OnChanged([&announced] { ++announced; });
    c.change(store);
    EXPECT_EQ(announced, 1) << c.name;
  }
}

// A report of the watched station that joins the track brings the newest fields
// with it, by radio or from the web; a web report the track refuses and the other
// changes of the track leave them, with a position the window gave them, alone.
TEST(StationStoreNewest, AWatchedReportTakenBringsTheNewestFields) {
  StationStore store;
  store.LoadTrack({Report("QW7TK", 1)});
  // A position set from outside the track, to see which later calls overwrite it.
  store.SetNewestPosition(6000, 300);
  EXPECT_EQ(store.Newest().north, 6000);
  // The accepted radio report replaces time, position, comment and symbol together.
  store.AddWatched(Report("QW7TK", 2, 6581.5, "radio"), false, 100);
  EXPECT_EQ(store.Newest().time, "1202");
  EXPECT_DOUBLE_EQ(store.Newest().north, 6581.5);
  EXPECT_EQ(store.Newest().comment, "radio");
  EXPECT_EQ(store.Newest().symbol, "/>");
  // Resets the position so the refused merge can be seen to leave it alone.
  store.SetNewestPosition(6000, 300);
  // The predicate refuses, so the newest fields keep 6000 and "radio".
  store.MergeWatched(Report("QW7TK", 3, 6582, "refused"), [](const std::string&) { return false; });
  EXPECT_EQ(store.Newest().north, 6000);
  EXPECT_EQ(store.Newest().comment, "radio");
  store.MergeWatched(Report("QW7TK", 4, 6583, "web"), [](const std::string&) { return true; });
  EXPECT_EQ(store.Newest().time, "1204");
  EXPECT_DOUBLE_EQ(store.Newest().north, 6583);
  EXPECT_EQ(store.Newest().comment, "web");
  // Removing stamped reports and keeping the track bounds must not touch the newest fields.
  store.RemoveStamped();
  store.KeepTrackBounds(false, 100);
  EXPECT_EQ(store.Newest().comment, "web");
}

// Of the four flag pairs, only smart logging without the picture shown drops the stamped report,
// leaving 2 of 3.
TEST(StationStoreDrawing, OnlySmartLoggingDropsStampedReportsAndNotUnderThePictureViewer) {
  const struct {
    bool smartLog, pictureShown;
    std::size_t kept;
  } cases[] = {{true, false, 2}, {false, false, 3}, {true, true, 3}, {false, true, 3}};
  for (const auto& c : cases) {
    std::string stamped = Report("QW7TK", 2);
    // Column 11, the blank after hhmm, set to 'T' marks this report as stamped.
    stamped[11] = 'T';
    StationStore store;
    store.LoadTrack({Report("QW7TK", 1), stamped, Report("QW7TK", 3)});
    store.PrepareTrackForDrawing(c.smartLog, c.pictureShown);
    EXPECT_EQ(store.TrackRecords().size(), c.kept) << c.smartLog << c.pictureShown;
  }
}

class TrackDeletionTest : public ::testing::Test {
 protected:
  TrackDeletionTest() {
    std::vector<std::string> track;
    // Five reports with minutes 1 to 5 and north 6581 to 6585.
    for (int i = 1; i <= 5; ++i) track.push_back(Report("QW7TK", i, 6580 + i));
    store.LoadTrack(track);
  }
  std::vector<int> Minutes() const {
    std::vector<int> m;
    // In "240101 12mm" characters 9 and 10 are the minute.
    for (const std::string& r : store.TrackRecords()) m.push_back(std::stoi(r.substr(9, 2)));
    return m;
  }
  // folder is declared before log because members initialise in declaration order and log's
  // initialiser uses folder.
  TempDataFolder folder;
  fs::path log = folder.log("QW7TK.TXT");
  StationStore store;
};

// The index is a 1-based slot held within 1..5. DeleteOlder keeps from that slot on and
// DeleteNewer keeps up to it. Older at 0 is held to 1 and keeps all; newer at -7 is held to 1 and
// keeps {1}; 99 is held to 5.
TEST_F(TrackDeletionTest, TheSlotIsHeldWithinTheTrackAndTheFileHoldsWhatIsKept) {
  const struct {
    bool older;
    int index;
    std::vector<int> kept;
  } cases[] = {
      {true, 3, {3, 4, 5}}, {false, 3, {1, 2, 3}},        {true, 1, {1, 2, 3, 4, 5}}, {false, 1, {1}},
      {true, 5, {5}},       {false, 5, {1, 2, 3, 4, 5}},  {true, 0, {1, 2, 3, 4, 5}}, {false, -7, {1}},
      {true, 99, {5}},      {false, 99, {1, 2, 3, 4, 5}},
  };
  for (const auto& c : cases) {
    // Reloaded for each case, since the previous case deleted records.
    std::vector<std::string> track;
    for (int i = 1; i <= 5; ++i) track.push_back(Report("QW7TK", i, 6580 + i));
    store.LoadTrack(track);
    std::string error;
    ASSERT_TRUE(c.older ? store.DeleteOlder(c.index, log, error) : store.DeleteNewer(c.index, log, error));
    EXPECT_EQ(Minutes(), c.kept) << c.older << " " << c.index;
    // The slot just past the kept ones must be blank, so removed slots are cleared rather than
    // left stale. Keeping {3,4,5} means slot 4 is blank.
    EXPECT_EQ(store.MoniOneTrack()[c.kept.size() + 1], BlankRecord());
    // The log is rewritten to hold exactly the kept records, in the MONI 1 log format.
    EXPECT_EQ(folder.read("QW7TK.TXT"), MoniOneLogText(store.TrackRecords())) << c.older << " " << c.index;
  }
}

TEST_F(TrackDeletionTest, AnEmptyTrackStaysEmptyAndItsLogIsEmptied) {
  store.LoadTrack({});
  // The log is pre-filled so the empty file afterwards proves it was rewritten.
  std::ofstream(log, std::ios::binary) << "old\r\n";
  for (bool older : {true, false}) {
    std::string error;
    // Both directions succeed on an empty track even with slot 1 out of range.
    ASSERT_TRUE(older ? store.DeleteOlder(1, log, error) : store.DeleteNewer(1, log, error));
    EXPECT_EQ(store.MoniOneCount(), 0);
    EXPECT_EQ(folder.read("QW7TK.TXT"), "");
  }
}

TEST_F(TrackDeletionTest, ALogThatCannotBeWrittenLeavesTheTrackAsItWas) {
  const std::vector<int> before = Minutes();
  // The parent folder does not exist, so the write fails.
  const fs::path nowhere = folder.path() / "MISSING" / "QW7TK.TXT";
  int announced = 0;
  store.OnChanged([&announced] { ++announced; });
  for (bool older : {true, false}) {
    std::string error;
    EXPECT_FALSE(older ? store.DeleteOlder(3, nowhere, error) : store.DeleteNewer(3, nowhere, error));
    // rfind at position 0 checks that the error starts with "CANNOT WRITE <path> (".
    EXPECT_EQ(error.rfind("CANNOT WRITE " + nowhere.string() + " (", 0), 0u) << error;
    EXPECT_EQ(Minutes(), before);
    // Slot 6, past the five records, stays blank, so nothing was shifted.
    EXPECT_EQ(store.MoniOneTrack()[6], BlankRecord());
  }
  // A failed deletion announces nothing.
  EXPECT_EQ(announced, 0);
}

// ---------------------------------------------------------------------------
// The start-up's load of the MONI 1 log

std::string Record(const std::string& date, double north = 6581.234, double east = 401.5, std::size_t length = 110) {
  // Builds a 120-column log line, then cuts or pads it to length with 'x'; the default is 110.
  std::string r(120, ' ');
  r.replace(0, 6, date);
  r.replace(7, 4, "1234");
  r[12] = '\xFE';
  // Positions are written as integer thousandths through PositionText into two 9-character fields
  // at 13 and 22.
  const std::string n = PositionText(static_cast<std::int64_t>(north * 1000));
  const std::string e = PositionText(static_cast<std::int64_t>(east * 1000));
  r.replace(13, 9, n);
  r.replace(22, 9, e);
  r.replace(32, 5, "QW7TK");
  r.replace(42, 7, "comment");
  r.replace(90, 6, "WIDE1 ");
  r.replace(100, 2, "/>");
  r.replace(104, 3, "Car");
  // A length above 120 pads with 'x', and a shorter one truncates.
  r.resize(length, 'x');
  return r;
}

class RestoreAtStartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named by process id so parallel test processes do not collide.
    dir_ = fs::temp_directory_path() / ("zeblon_restore_" + std::to_string(::getpid()));
    // Clears what an earlier run with the same id left behind.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "LOG");
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path Log() const { return dir_ / "LOG" / "QW7TK.TXT"; }
  void WriteLog(const std::vector<std::string>& lines) {
    std::string t;
    // Lines end in CR LF, as the log reader expects.
    for (const auto& l : lines) t += l + "\r\n";
    WriteFileAtomically(Log(), t);
  }
  std::vector<std::string> FileLines() {
    std::string b;
    ReadWholeFile(Log(), b);
    return SplitLines(b);
  }
  // Restores LOG/QW7TK.TXT under dir_ into the store and returns what was read.
  MoniOneLogFile Restore() { return store.RestoreAtStartUp(dir_, "QW7TK"); }
  fs::path dir_;
  StationStore store;
};

TEST_F(RestoreAtStartUpTest, NoFileGivesAnEmptyOneAndAnEmptyStore) {
  const MoniOneLogFile r = Restore();
  // With no log present, restoring creates an empty one.
  EXPECT_TRUE(fs::exists(Log()));
  EXPECT_TRUE(r.records.empty());
  EXPECT_EQ(store.Newest().north, 0);
  EXPECT_EQ(store.Newest().comment, "");
}

TEST_F(RestoreAtStartUpTest, LeftoversOfAKilledRewriteGo) {
  const fs::path leftover =
      dir_ / "LOG" / ("QW7TK.TXT.tmp" + std::to_string(zeblon::testing_support::EndedProcessId()));
  std::ofstream(leftover) << "half a record";
  WriteLog({});
  Restore();
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_TRUE(fs::exists(Log()));
}

// Records before the last jump of more than 30 day numbers between neighbours are dropped from
// both the result and the file. 240101 to 240202 counts 31, so only the last record stays.
TEST_F(RestoreAtStartUpTest, PrunesBeforeTheLastGapOfMoreThan30Days) {
  struct Case {
    std::vector<std::string> dates;
    std::size_t kept;
  };
  const Case cases[] = {
      {{"240101", "240110", "240301", "240305"}, 2},  // 51 day numbers between Jan 10 and Mar 1
      {{"240101", "240131"}, 2},                      // exactly 30
      {{"240101", "240202"}, 1},                      // 31
      {{"240131", "240301"}, 2},                      // month ends are not calendar-exact
      {{"991231", "000105"}, 2},                      // 1999 into 2000
      {{"240301", "240101"}, 2},                      // a step back prunes nothing
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    for (const auto& d : c.dates) lines.push_back(Record(d));
    WriteLog(lines);
    const MoniOneLogFile r = Restore();
    EXPECT_EQ(r.records.size(), c.kept) << c.dates.front() << " " << c.dates.back();
    EXPECT_EQ(FileLines().size(), c.kept);
    // The newest fields come from the last record even when earlier ones are pruned.
    EXPECT_EQ(store.Newest().date, c.dates.back());
  }
}

TEST_F(RestoreAtStartUpTest, LineLengthsAndFields) {
  std::string r103 = Record("240101", 2, 2, 103);
  // The trailing 'x' makes the last non-blank the 103rd character, so the stored line keeps 103
  // characters.
  r103.back() = 'x';  // a record keeps its length only up to its last non-blank
  // The 102- and 121-character lines and "garbage" are rejected; only the 103- and 120-character
  // records are kept.
  WriteLog({Record("240101", 1, 1, 102), r103, Record("240101", 3, 3, 121), "garbage",
            Record("240102", 6581.234, 401.5, 120)});
  const MoniOneLogFile r = Restore();
  ASSERT_EQ(r.records.size(), 2u);
  const auto lines = FileLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), 103u);
  EXPECT_EQ(store.Newest().date, "240102");
  EXPECT_EQ(store.Newest().time, "1234");
  EXPECT_DOUBLE_EQ(store.Newest().north, 6581.234);
  EXPECT_DOUBLE_EQ(store.Newest().east, 401.5);
  EXPECT_EQ(store.Newest().comment, "comment");
  // The via "WIDE1 " comes back with its trailing blank trimmed.
  EXPECT_EQ(store.Newest().via, "WIDE1");
  EXPECT_EQ(store.Newest().symbol, "/>");
  EXPECT_EQ(store.Newest().symbolName, "Car");
}

TEST_F(RestoreAtStartUpTest, ALogLongerThanTheStoreKeepsItsNewestReports) {
  std::vector<std::string> lines;
  // Norths step by 0.001 so the records differ.
  for (int i = 0; i < 10050; ++i) lines.push_back(Record("240101", 6000 + i * 0.001));
  lines.back() = Record("240101", 7777.777);
  WriteLog(lines);
  const MoniOneLogFile r = Restore();
  // Of 10050 records, the newest 9998 remain, and the file is cut to match.
  EXPECT_EQ(r.records.size(), 9998u);
  // The last record's north, 7777.777, becomes the newest position.
  EXPECT_DOUBLE_EQ(store.Newest().north, 7777.777);
  EXPECT_EQ(FileLines().size(), 9998u);
}

TEST_F(RestoreAtStartUpTest, ALogThatCannotBeReadIsNotEmptied) {
  // A folder in the log's place cannot be read, whoever runs the test: it is left
  // as it is, not replaced by an empty log.
  fs::create_directories(Log());
  fs::path inside = Log();
  inside /= "KEPT";
  // A file inside the folder shows afterwards whether the folder was replaced.
  std::ofstream(inside) << "x";
  const MoniOneLogFile r = Restore();
  EXPECT_TRUE(r.records.empty());
  // rewritten stays false, and the file inside survives.
  EXPECT_FALSE(r.rewritten);
  EXPECT_TRUE(fs::exists(inside));
}

TEST_F(RestoreAtStartUpTest, AMissingLogFolderIsCreated) {
  // Without the LOG folder, the result reports folderMissing and the log is still created.
  fs::remove_all(dir_ / "LOG");
  const MoniOneLogFile r = Restore();
  EXPECT_TRUE(r.folderMissing);
  EXPECT_TRUE(fs::exists(Log()));
}

}  // namespace
}  // namespace zeblon::reception
