// The navigation recording: whether it runs, and its files at shutdown.
#include "links/navigation_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "settings/text_files.h"

namespace zeblon::links {
namespace {

namespace fs = std::filesystem;

// The record is 21 characters, so the 31-character marker ends at 52 and the 14-character tail at
// 54 fills the line to exactly 68; the two characters between them go unchecked.
TEST(Shutdown, StopLineAndNavigationFiles) {
  const std::string rec = "6581  401 240101 1234";
  const std::string stop = NavigationStopLine(rec);
  EXPECT_EQ(stop.size(), 68u);
  EXPECT_EQ(stop.substr(0, 52), rec + " STOP   ZEBLON_NAVIGATION_ENDED");
  EXPECT_EQ(stop.substr(54), "@(xxx)@yyy@zzz");
  // A 40-character record pushes the marker to offset 40, yet the line stays 68 long, so what
  // follows the record is cut rather than the line growing.
  const std::string long_stop = NavigationStopLine(std::string(40, 'R'));
  EXPECT_EQ(long_stop.size(), 68u);
  EXPECT_EQ(long_stop.substr(40, 14), " STOP   ZEBLON");

  const fs::path dir = fs::temp_directory_path() / ("zeblon_nav_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  WriteFileAtomically(dir / "QTHWAY.TXT", "6581  401 240101 1200||abc");
  std::string open_line = "6581  401 240101 1200||abc";
  // The way file keeps its earlier line and gains the stop line, the act file holds only the stop
  // line, and the PR file holds the \xFE byte then the north and east texts side by side, each
  // ending in CRLF; the caller's open line becomes the stop line.
  ASSERT_TRUE(WriteNavigationFiles(dir, rec, open_line, " 6581.234", "  401.500"));
  std::string way, act, pr;
  ReadWholeFile(dir / "QTHWAY.TXT", way);
  ReadWholeFile(dir / "QTHACT.TXT", act);
  ReadWholeFile(dir / "QTHACTPR.TXT", pr);
  EXPECT_EQ(way, "6581  401 240101 1200||abc\r\n" + stop + "\r\n");
  EXPECT_EQ(act, stop + "\r\n");
  EXPECT_EQ(pr, "\xFE 6581.234  401.500\r\n");
  EXPECT_EQ(open_line, stop);
  // A FIFO in the way file's place is left alone at once; the other files are written.
  fs::remove(dir / "QTHWAY.TXT");
  fs::remove(dir / "QTHACT.TXT");
  // mkfifo must succeed, or the failing case below would never run.
  ASSERT_EQ(::mkfifo((dir / "QTHWAY.TXT").c_str(), 0644), 0);
  EXPECT_FALSE(WriteNavigationFiles(dir, rec, open_line, " 6581.234", "  401.500"));
  // The FIFO is not replaced by a regular file.
  EXPECT_TRUE(fs::is_fifo(dir / "QTHWAY.TXT"));
  ReadWholeFile(dir / "QTHACT.TXT", act);
  EXPECT_EQ(act, stop + "\r\n");
  fs::remove_all(dir);
}

TEST(Shutdown, ARecordedRouteEndsInTheNavigationFolderOnlyWhenItTookAFix) {
  const fs::path program = fs::temp_directory_path() / ("zeblon_navend_" + std::to_string(::getpid()));
  const fs::path folder = program / "drive_c" / "MAP" / "U33";
  struct Case {
    int active, recording;
    bool written;
  } const cases[] = {{1, 1, true}, {0, 1, false}, {1, 0, false}};
  for (const Case& c : cases) {
    // Removing the program folder each round makes every case start without the navigation folder.
    fs::remove_all(program);
    NavigationState nav;
    nav.NavigationActive = c.active;
    nav.NavigationRecording = c.recording;
    nav.NavigationRecord = "6581  401 240101 1234";
    // The call reports success even when nothing is written; only both flags at 1 write QTHACT.TXT
    // and set NavigationLine, which otherwise stays empty.
    EXPECT_TRUE(EndRecordedRoute(nav, "U33", program));
    // The folder is made when missing.
    EXPECT_EQ(fs::exists(folder / "QTHACT.TXT"), c.written) << c.active << c.recording;
    EXPECT_EQ(nav.NavigationLine, c.written ? NavigationStopLine(nav.NavigationRecord) : "");
  }
  fs::remove_all(program);
}

TEST(StartUp, RecordingWantedForASavingPortAndAFilledNavigationFolder) {
  const fs::path program = fs::temp_directory_path() / ("zeblon_navstart_" + std::to_string(::getpid()));
  fs::create_directories(program / "drive_c" / "MAP" / "U33");
  fs::create_directories(program / "drive_c" / "MAP" / "U32");
  WriteFileAtomically(program / "drive_c" / "MAP" / "U33" / "QTHWAY.TXT", "x");
  struct Case {
    const char* source;
    const char* mapSystem;
    bool wanted;
  } const cases[] = {
      {"1 SAVE", "U33", true},  {"1", "U33", false},
      {"SAVE", "U33", false},   {"1 SAVE", "U32", false},  // the folder is empty
      {"1 SAVE", "U31", false},                            // no such folder
  };
  for (const Case& c : cases) {
    // Only a source with both "1" and "SAVE" and a map-system folder holding a file wants
    // recording; U32 exists but is empty, U31 was never made.
    EXPECT_EQ(NavigationRecordingWanted(c.source, c.mapSystem, program), c.wanted) << c.source << " " << c.mapSystem;
  }
  fs::remove_all(program);
}

}  // namespace
}  // namespace zeblon::links
