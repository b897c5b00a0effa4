// The track import at START: VEC files merged into the day's TRK files.
#include "links/track_import.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "links/gps_reader.h"
#include "platform/safe_file.h"
#include "settings/settings.h"
#include "tests/support/file_faults.h"
#include "tests/support/program_folder.h"

namespace zeblon::links {
namespace {

namespace fs = std::filesystem;

// A TRK line: "þ", northing and easting as 9 characters each, date and time.
std::string Line(const std::string& north, const std::string& east, const std::string& date, const std::string& time) {
  return "\xFE" + north + east + " " + date + " " + time;
}

class TrackImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = std::make_unique<testing_support::ScratchFolder>("zeblon_trk");
    app_ = scratch_->path();
    fs::create_directories(app_ / "U33" / "VEC");
    fs::create_directories(app_ / "U33" / "TRK");
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(app_ / "U33" / "TRK", fs::perms::owner_all, ec);
    scratch_.reset();
  }
  void Write(const fs::path& file, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& l : lines) bytes += l + "\r\n";
    ASSERT_TRUE(WriteFileAtomically(file, bytes));
  }
  std::vector<std::string> Read(const fs::path& file) {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(file, bytes));
    return SplitLines(bytes);
  }
  std::unique_ptr<testing_support::ScratchFolder> scratch_;
  fs::path app_;
};

const std::string a1 = Line(" 6580.123", "  650.456", "20250601", "1200");
const std::string a2 = Line(" 6581.000", "  651.000", "20250601", "1230");
const std::string a3 = Line(" 6590.000", "  660.000", "20250601", "1300");
const std::string b1 = Line(" 6500.000", "  600.000", "20250601", "1100");
const std::string b2 = Line(" 6500.000", "  600.000", "20250601", "1230");  // same key as a2
const std::string b3 = Line(" 6500.000", "  600.000", "20250601", "1400");

TEST(TrackMerge, KeysDecideTheOrderAndVecLinesReplaceEqualOnes) {
  EXPECT_EQ(TrackLineKey(a1), "20250601 1200");
  const auto merged = MergeTrackLines({a1, "   ", a2, a3}, {b1, b2, b3});
  EXPECT_EQ(merged, (std::vector<std::string>{b1, a1, a2, a3, b3}));
  EXPECT_EQ(MergeTrackLines({}, {b1}), std::vector<std::string>{b1});
  EXPECT_EQ(MergeTrackLines({a1, ""}, {}), std::vector<std::string>{a1});
}

TEST(TrackMerge, WayLogSummaryIsTheFarthestPoint) {
  const auto s = WayLogSummaryLine({"", a1, a2, a3, a1}, "20250601.VEC");
  ASSERT_TRUE(s);
  // a3 lies farthest from a1: its northing digits, easting part, date and time.
  EXPECT_EQ(*s, "6590  660 250601 1300 OUT_A  OUTDOOR_ACT TK250601.VEC");
  EXPECT_EQ(*WayLogSummaryLine({a1}, "20250601.VEC"), "6580  650 250601 1200 OUT_A  OUTDOOR_ACT TK250601.VEC");
  EXPECT_FALSE(WayLogSummaryLine({"  "}, "X.VEC"));
  // Inserted by its key: before a later line, after an equal one, or last.
  const std::string early = "0000000000250601 1100 X";
  const std::string same = "0000000000250601 1300 Y";
  const std::string late = "0000000000250602 0000 Z";
  EXPECT_EQ(InsertWayLogLine({early, late}, *s), (std::vector<std::string>{early, *s, late}));
  EXPECT_EQ(InsertWayLogLine({same, late}, *s), (std::vector<std::string>{same, *s, late}));
  EXPECT_EQ(InsertWayLogLine({early}, *s), (std::vector<std::string>{early, *s}));
  EXPECT_EQ(InsertWayLogLine({}, *s), std::vector<std::string>{*s});
}

TEST(TrackPointLine, OnlyTheFormTheGpsReaderWrites) {
  std::string unmarked = a1, cut = a1, run_on = a1, utf8 = "\xC3\xBE" + a1.substr(1);
  unmarked[0] = '*';
  cut.pop_back();
  run_on[19] = '0';
  const struct {
    std::string line;
    bool point;
  } cases[] = {
      {a1, true},
      {a1 + " and a comment", true},
      {Line("    -.005", "-1234.000", "20251231", "2359"), true},
      {Line("     6580", "      650", "20250101", "0000"), true},
      {unmarked, false},
      {utf8, false},
      {cut, false},
      {run_on, false},
      {Line(" 6580.12x", "  650.456", "20250601", "1200"), false},
      {Line(" 65.80.12", "  650.456", "20250601", "1200"), false},
      {Line(" 6580.123", "  6-0.456", "20250601", "1200"), false},
      {Line("-  -6.123", "  650.456", "20250601", "1200"), false},
      {Line(" 6580.123", "   32.25-", "20250601", "1200"), false},
      {Line("-        ", "  650.456", "20250601", "1200"), false},
      {Line(" 6580.123", "-    .   ", "20250601", "1200"), false},
      {Line("         ", "  650.456", "20250601", "1200"), false},
      {Line(" 6580.123", "  650.456", "20251301", "1200"), false},
      {Line(" 6580.123", "  650.456", "20250600", "1200"), false},
      {Line(" 6580.123", "  650.456", "2025O601", "1200"), false},
      {Line(" 6580.123", "  650.456", "20250601", "2400"), false},
      {Line(" 6580.123", "  650.456", "20250601", "1260"), false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsTrackPointLine(c.line), c.point) << c.line;
}

// Every line the GPS reader writes is a track point, whatever the signs of its
// northing and easting (west of the zone's false origin, south of the equator),
// zero included and the longest fields, and a file of them is merged whole.
TEST_F(TrackImportTest, EveryLineTheGpsReaderWritesIsMerged) {
  const struct {
    double km;
    const char* text;  // as the GPS reader writes it
  } values[] = {
      {-9999.999, "-9999.999"}, {-32.254, "-  32.254"}, {-0.005, "-    .005"},  {0.0, "    0.000"},
      {0.005, "     .005"},     {32.254, "   32.254"},  {6543.21, " 6543.210"}, {9999.999, " 9999.999"},
  };
  std::vector<std::string> lines;
  int minute = 0;
  for (const auto& n : values) {
    for (const auto& e : values) {
      double north = n.km, east = e.km;
      std::string north_text, east_text;
      FormatGpsPosition(north, east, north_text, east_text);
      ASSERT_EQ(north_text, n.text);
      ASSERT_EQ(east_text, e.text);
      const std::string line = TrackLine(north_text, east_text, {2025, 6, 1, minute / 60, minute % 60, 0});
      ++minute;
      EXPECT_TRUE(IsTrackPointLine(line)) << line;
      lines.push_back(line);
    }
  }
  Write(app_ / "U33" / "VEC" / "20250601.VEC", lines);
  const TrackImportResult r = ImportVecTrackFiles(app_);
  EXPECT_EQ(r.imported, 1);
  EXPECT_TRUE(r.unread.empty());
  EXPECT_TRUE(r.notes.empty());
  EXPECT_EQ(Read(app_ / "U33" / "TRK" / "20250601.TRK"), lines);
  EXPECT_FALSE(fs::exists(app_ / "U33" / "VEC" / "20250601.VEC"));
}

TEST_F(TrackImportTest, NewAndExistingTrackFiles) {
  Write(app_ / "U33" / "VEC" / "20250601.VEC", {a1, "", a2, a3});
  Write(app_ / "U33" / "TRK" / "20250601.TRK", {b1, b2, b3});
  Write(app_ / "U33" / "VEC" / "20250602.vec", {a1});
  const TrackImportResult r = ImportVecTrackFiles(app_);
  EXPECT_EQ(r.imported, 2);
  EXPECT_TRUE(r.failed.empty());
  EXPECT_EQ(Read(app_ / "U33" / "TRK" / "20250601.TRK"), (std::vector<std::string>{b1, a1, a2, a3, b3}));
  EXPECT_EQ(Read(app_ / "U33" / "TRK" / "20250602.TRK"), std::vector<std::string>{a1});
  EXPECT_FALSE(fs::exists(app_ / "U33" / "VEC" / "20250601.VEC"));
  EXPECT_FALSE(fs::exists(app_ / "U33" / "VEC" / "20250602.vec"));
  EXPECT_FALSE(fs::exists(app_ / "U33" / "X.INT"));
  // No way log folder: none is made.
  EXPECT_FALSE(fs::exists(app_ / "drive_c"));
}

TEST_F(TrackImportTest, NoVecFolderOnlyCreatesIt) {
  fs::remove_all(app_ / "U33" / "VEC");
  EXPECT_EQ(ImportVecTrackFiles(app_).imported, 0);
  EXPECT_TRUE(fs::is_directory(app_ / "U33" / "VEC"));
  EXPECT_TRUE(fs::is_empty(app_ / "U33" / "TRK"));
}

// Files that stay (none of their lines a track point) come first in the order
// and take none of the 200: they hold back no file behind them.
TEST_F(TrackImportTest, AtMostTwoHundredFilesAStart) {
  for (int i = 0; i < 250; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "2025%04d.VEC", i);
    Write(app_ / "U33" / "VEC" / name, {a1});
  }
  for (int i = 0; i < 30; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "2024%04d.VEC", i);
    Write(app_ / "U33" / "VEC" / name, {"GPS LOST"});
  }
  TrackImportResult r = ImportVecTrackFiles(app_);
  EXPECT_EQ(r.imported, 200);
  EXPECT_EQ(r.unread.size(), 30u);
  r = ImportVecTrackFiles(app_);
  EXPECT_EQ(r.imported, 50);
  EXPECT_EQ(r.unread.size(), 30u);
}

TEST_F(TrackImportTest, AFailedMergeKeepsTheTrackFile) {
  Write(app_ / "U33" / "VEC" / "20250601.VEC", {a1});
  Write(app_ / "U33" / "TRK" / "20250601.TRK", {b1});
  // A folder in the temporary file's place: the merged file cannot be written.
  fs::create_directories(platform::TemporaryFileFor(app_ / "U33" / "TRK" / "20250601.TRK") / "KEPT");
  const TrackImportResult r = ImportVecTrackFiles(app_);
  EXPECT_EQ(r.imported, 0);
  EXPECT_EQ(r.failed, std::vector<std::string>{"20250601.VEC"});
  EXPECT_TRUE(fs::exists(app_ / "U33" / "VEC" / "20250601.VEC"));
  EXPECT_EQ(Read(app_ / "U33" / "TRK" / "20250601.TRK"), std::vector<std::string>{b1});
  // Told, with the writer's reason.
  const fs::path trk = app_ / "U33" / "TRK" / "20250601.TRK";
  EXPECT_EQ(r.notes, std::vector<std::string>{"TRACK FILE " + (app_ / "U33" / "VEC" / "20250601.VEC").string() +
                                              " NOT MERGED: CANNOT WRITE " + trk.string() + " (" +
                                              std::strerror(EISDIR) + "). IT IS KEPT."});
}

TEST_F(TrackImportTest, AnUnreadableTrackFileKeepsTheVecFile) {
  // A TRK "file" that cannot be read as one (a folder of that name): the merge
  // fails and neither file is touched, whoever runs the test.
  Write(app_ / "U33" / "VEC" / "20250601.VEC", {a1});
  fs::create_directories(app_ / "U33" / "TRK" / "20250601.TRK");
  const TrackImportResult r = ImportVecTrackFiles(app_);
  EXPECT_EQ(r.imported, 0);
  EXPECT_EQ(r.failed, std::vector<std::string>{"20250601.VEC"});
  EXPECT_TRUE(fs::exists(app_ / "U33" / "VEC" / "20250601.VEC"));
  EXPECT_TRUE(fs::is_directory(app_ / "U33" / "TRK" / "20250601.TRK"));
  EXPECT_FALSE(fs::exists(app_ / "U33" / "X.INT"));
  ASSERT_EQ(r.notes.size(), 1u);
  EXPECT_EQ(r.notes[0], "TRACK FILE " + (app_ / "U33" / "VEC" / "20250601.VEC").string() + " NOT MERGED: CANNOT READ " +
                            (app_ / "U33" / "TRK" / "20250601.TRK").string() + " (" + std::strerror(EISDIR) +
                            "). IT IS KEPT.");
}

// A way log that cannot be rewritten (read-only, whoever runs the test) is told
// once, however many files would have gone into it; the track files are merged.
TEST_F(TrackImportTest, AWayLogThatCannotBeWrittenIsToldOnceAndTheMergeGoesOn) {
  const fs::path map = app_ / "drive_c" / "MAP" / "U33", way = map / "QTHWAY.TXT";
  fs::create_directories(map);
  Write(way, {"old"});
  fs::permissions(way, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  Write(app_ / "U33" / "VEC" / "20250601.VEC", {a1, a2, a3});
  Write(app_ / "U33" / "VEC" / "20250602.VEC", {a1});
  const TrackImportResult r = ImportVecTrackFiles(app_);
  EXPECT_EQ(r.imported, 2);
  EXPECT_EQ(Read(way), std::vector<std::string>{"old"});
  EXPECT_EQ(r.notes,
            std::vector<std::string>{"TRACK IMPORT: CANNOT WRITE " + way.string() + " (the file is read-only)."});
}

TEST_F(TrackImportTest, WayLogWhereTheMapFolderExists) {
  const fs::path map = app_ / "drive_c" / "MAP" / "U33";
  fs::create_directories(map);
  Write(app_ / "U33" / "VEC" / "20250601.VEC", {a1, a2, a3});
  EXPECT_EQ(ImportVecTrackFiles(app_).imported, 1);
  EXPECT_TRUE(fs::exists(map / "TK250601.VEC"));
  EXPECT_EQ(Read(map / "QTHWAY.TXT"),
            std::vector<std::string>{"6590  660 250601 1300 OUT_A  OUTDOOR_ACT TK250601.VEC"});
}

TEST_F(TrackImportTest, WhatAKilledImportLeftIsRemoved) {
  const fs::path map = app_ / "drive_c" / "MAP" / "U33";
  fs::create_directories(map);
  const std::string dead = ".tmp" + std::to_string(zeblon::testing_support::EndedProcessId());  // its leftovers may go
  Write(app_ / "U33" / "X.INT", {b1});
  Write(app_ / "U33" / "TRK" / ("20250601.TRK" + dead), {b1});
  Write(map / "QTHWAY.TXT", {});
  Write(map / ("QTHWAY.TXT" + dead), {b1});
  Write(app_ / "U33" / "TRK" / "20250601.TRK", {b1});
  EXPECT_EQ(ImportVecTrackFiles(app_).imported, 0);  // no track file: only the leftovers go
  EXPECT_FALSE(fs::exists(app_ / "U33" / "X.INT"));
  Write(app_ / "U33" / "VEC" / "20250601.VEC", {a1});
  EXPECT_EQ(ImportVecTrackFiles(app_).imported, 1);
  EXPECT_FALSE(fs::exists(app_ / "U33" / "X.INT"));
  std::vector<std::string> names;
  for (const auto& folder : {app_ / "U33" / "TRK", map})
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"20250601.TRK", "QTHWAY.TXT", "TK250601.VEC"}));
}

// Only the lines that read as track points reach the TRK file. A file of random
// bytes is kept as it is and nothing of it is merged or copied; of a file with
// other lines among its track points, the points are merged and the other lines
// stay in it, so that the next start merges nothing twice. Both are told.
TEST_F(TrackImportTest, OnlyTrackPointsAreMergedAndWhatIsNoneStays) {
  const fs::path vec = app_ / "U33" / "VEC", trk = app_ / "U33" / "TRK", map = app_ / "drive_c" / "MAP" / "U33";
  fs::create_directories(map);
  std::mt19937 random(7);
  std::string junk(1 << 20, '\0');
  for (char& c : junk) c = static_cast<char>(random());
  ASSERT_TRUE(WriteFileAtomically(vec / "20250603.VEC", junk));
  Write(vec / "20250601.VEC", {a1, "GPS LOST", "", a2, "\xFE 6581.000"});
  Write(trk / "20250601.TRK", {b1});
  Write(vec / "20250604.VEC", {"", "   "});  // nothing in it: imported as before

  const TrackImportResult r = ImportVecTrackFiles(app_);
  EXPECT_EQ(r.imported, 1);
  EXPECT_TRUE(r.failed.empty());
  EXPECT_EQ(r.unread, (std::vector<std::string>{"20250601.VEC", "20250603.VEC"}));
  ASSERT_EQ(r.notes.size(), 2u);
  EXPECT_EQ(r.notes[0],
            "TRACK FILE " + (vec / "20250601.VEC").string() + ": 2 TRACK POINTS MERGED; 2 OTHER LINES STAY IN IT.");
  EXPECT_EQ(r.notes[1], "TRACK FILE " + (vec / "20250603.VEC").string() +
                            " NOT MERGED: NO LINE IN IT IS A TRACK POINT. IT IS KEPT.");
  std::string kept;
  ASSERT_TRUE(ReadWholeFile(vec / "20250603.VEC", kept));
  EXPECT_EQ(kept, junk);
  EXPECT_FALSE(fs::exists(trk / "20250603.TRK"));
  EXPECT_FALSE(fs::exists(map / "TK250603.VEC"));
  EXPECT_EQ(Read(trk / "20250601.TRK"), (std::vector<std::string>{b1, a1, a2}));
  EXPECT_EQ(Read(vec / "20250601.VEC"), (std::vector<std::string>{"GPS LOST", "\xFE 6581.000"}));
  EXPECT_FALSE(fs::exists(vec / "20250604.VEC"));
  const std::vector<std::string> way = {"6581  651 250601 1230 OUT_A  OUTDOOR_ACT TK250601.VEC"};
  EXPECT_EQ(Read(map / "QTHWAY.TXT"), way);

  // The next start: both files are kept whole and told again, in one line;
  // nothing changes.
  const TrackImportResult again = ImportVecTrackFiles(app_);
  EXPECT_EQ(again.unread, (std::vector<std::string>{"20250601.VEC", "20250603.VEC"}));
  EXPECT_EQ(again.notes, (std::vector<std::string>{"2 TRACK FILES IN " + vec.string() +
                                                   " (20250601.VEC ... 20250603.VEC) NOT MERGED: NO LINE IN THEM "
                                                   "IS A TRACK POINT. THEY ARE KEPT."}));
  EXPECT_EQ(Read(trk / "20250601.TRK"), (std::vector<std::string>{b1, a1, a2}));
  EXPECT_EQ(Read(vec / "20250601.VEC"), (std::vector<std::string>{"GPS LOST", "\xFE 6581.000"}));
  EXPECT_EQ(Read(map / "QTHWAY.TXT"), way);
  ASSERT_TRUE(ReadWholeFile(vec / "20250603.VEC", kept));
  EXPECT_EQ(kept, junk);
}

// Files that stay are told one line for each kind, however many there are: a
// folder of thousands of kept files must not fill the RAW list at every start.
TEST_F(TrackImportTest, ManyFilesThatStayAreToldInOneLineEach) {
  const fs::path vec = app_ / "U33" / "VEC";
  for (int i = 0; i < 500; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "K%07d.VEC", i);
    Write(vec / name, {"NO POINT HERE"});
  }
  Write(vec / "20250601.VEC", {a1, "GPS LOST"});
  Write(vec / "20250602.VEC", {Line(" 6580.123", "  650.456", "20250602", "1200"), "GPS LOST", "AGAIN"});

  const TrackImportResult r = ImportVecTrackFiles(app_);
  EXPECT_EQ(r.unread.size(), 502u);
  ASSERT_EQ(r.notes.size(), 2u);
  EXPECT_EQ(r.notes[0], "2 TRACK FILES IN " + vec.string() +
                            " (20250601.VEC ... 20250602.VEC): 2 TRACK POINTS MERGED; 3 OTHER LINES STAY IN THEM.");
  EXPECT_EQ(r.notes[1], "500 TRACK FILES IN " + vec.string() +
                            " (K0000000.VEC ... K0000499.VEC) NOT MERGED: NO LINE IN THEM IS A TRACK POINT. "
                            "THEY ARE KEPT.");

  // The next start: every one of them is now kept whole, and told in one line.
  const TrackImportResult again = ImportVecTrackFiles(app_);
  ASSERT_EQ(again.notes.size(), 1u);
  EXPECT_EQ(again.notes[0], "502 TRACK FILES IN " + vec.string() +
                                " (20250601.VEC ... K0000499.VEC) NOT MERGED: NO LINE IN THEM IS A TRACK POINT. "
                                "THEY ARE KEPT.");
}

}  // namespace
}  // namespace zeblon::links
