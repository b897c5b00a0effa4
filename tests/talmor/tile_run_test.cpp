/*
 * Drives ConvertMapTiles end to end over scratch folders RN/M0002 to U33/M0002 with a work folder,
 * checking the run's end, its messages and the files left behind. SetUp gives each test its own
 * fresh folders, named after the test, and Run hands the fixture's options and Recorder to the
 * converter; the Recorder's fixed clock makes whole progress texts comparable. Several tests run
 * once to learn which destination tiles a source reaches, alter those tiles, then run again. The
 * Recorder keeps collecting text, pumps and beeps over every Run in a test unless a test clears
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "fixture.h"
#include "talmor/tile_converter.h"
#include "tests/support/file_faults.h"

namespace {

using namespace talmor_test;
using talmor::RunEnd;

class TileRun : public ::testing::Test {
 protected:
  // The folder is named after the current test, so no two tests share files; every test starts at
  // scale 2.
  void SetUp() override {
    root = Scratch(::testing::UnitTest::GetInstance()->current_test_info()->name());
    source = root / "RN" / "M0002";
    destination = root / "U33" / "M0002";
    temp = root / "temp";
    fs::create_directories(source);
    fs::create_directories(destination);
    fs::create_directories(temp);
    options.source = source;
    options.destination = destination;
    options.temp = temp;
    options.scale = 2;
  }
  // Each call reuses the same options and Recorder, so changes to options carry over to later
  // calls in the same test.
  talmor::RunResult Run() { return talmor::ConvertMapTiles(options, rec); }

  fs::path root, source, destination, temp;
  talmor::TileRunOptions options;
  Recorder rec;
};

// A file whose name is not a tile name counts as no source; the exact text includes the CRLF
// pairs, and nothing may be written.
TEST_F(TileRun, EmptySourceFolder) {
  WriteText(source / "README.TXT", "no tiles");
  EXPECT_EQ(Run().end, RunEnd::NoSourceData);
  EXPECT_EQ(rec.text, "\r\nNO SOURCE DATA FOUND !\r\n");
  EXPECT_TRUE(FilesIn(destination).empty());
}

// The two sources are neighbouring 2 km tiles, the second one 2 km further north; the progress
// text is matched whole, and the beep comes once at the end.
TEST_F(TileRun, ConvertsWithProgressAndLeavesNoWorkFiles) {
  WriteBytes(source / "60001200.BMP", FilledTile(4, 3).bytes());
  WriteBytes(source / "60021200.bmp", FilledTile(4, 5).bytes());  // found in any letter case
  options.deleteSources = true;
  const auto result = Run();
  ASSERT_EQ(result.end, RunEnd::Ready) << result.message;
  EXPECT_EQ(rec.text,
            "PREPARING BITMAP...  DONE\r\n\r\n"
            "12:00:00     START...\r\n60001200.BMP   1/2\r\n12:00:00     ...READY   0 min\r\n\r\n"
            "12:00:00     START...\r\n60021200.BMP   2/2\r\n12:00:00     ...READY   0 min\r\n\r\n"
            "\r\nREADY !\r\n");
  EXPECT_EQ(rec.beeps, 1);
  EXPECT_TRUE(FilesIn(source).empty());  // both deleted after their results were written
  EXPECT_FALSE(fs::exists(temp / "TALMORMC"));
  const auto made = FilesIn(destination);
  ASSERT_FALSE(made.empty());
  std::size_t inked = 0;
  for (const auto& name : made) {
    auto tile = zeblon::map::Tile::FromBytes(ReadBytes(destination / name));
    ASSERT_TRUE(tile) << name;
    EXPECT_EQ(tile->bits(), 4);
    // Sampling every seventh row and column gives 143 x 143 samples per tile (0 to 994); a pixel
    // may hold 3 or 5 from a source, or 15, the empty ink of these 4-bit tiles.
    for (int r = 0; r < 1000; r += 7)
      for (int c = 0; c < 1000; c += 7) {
        const auto v = tile->Pixel(r, c);
        EXPECT_TRUE(v == 3 || v == 5 || v == 15) << name << " " << r << "," << c << " = " << v;
        // Each sample stands for 1/(143 * 143) of a tile, so the sum divided by that counts tiles'
        // worth of inked area: two source tiles give about 2.0, with 0.1 allowed for sampling and
        // edges.
        inked += v != 15;
      }
  }
  // Two 2 km tiles cover 8 km2; about that much of the destination is inked.
  EXPECT_NEAR(static_cast<double>(inked) / (143 * 143), 2.0, 0.1);
}

// The marked tiles are empty 8-bit tiles with ink 77 along rows 0 and 999; after the second run,
// some of that ink must survive where no source pixel lands.
TEST_F(TileRun, ExistingDestinationTilesAreEditedNotReplaced) {
  WriteBytes(source / "60001200.BMP", FilledTile(8, 1).bytes());
  // First find where the tile goes, then put a marked tile there and run again.
  ASSERT_EQ(Run().end, RunEnd::Ready);
  const auto names = FilesIn(destination);
  ASSERT_FALSE(names.empty());
  auto marked = FilledTile(8, 1).EmptyCopy();
  for (int c = 0; c < 1000; ++c) marked.SetPixel(0, c, 77), marked.SetPixel(999, c, 77);
  for (const auto& name : names) WriteBytes(destination / name, marked.bytes());
  rec.text.clear();
  ASSERT_EQ(Run().end, RunEnd::Ready);
  int kept = 0;
  for (const auto& name : names) {
    auto tile = zeblon::map::Tile::FromBytes(ReadBytes(destination / name));
    ASSERT_TRUE(tile);
    for (int c = 0; c < 1000; ++c) kept += tile->Pixel(0, c) == 77 || tile->Pixel(999, c) == 77;
  }
  EXPECT_GT(kept, 0);  // pixels no source reaches keep what they held
}

// Header fields a source tile may hold (image size and colours used of
// 0xFFFFFFFF, a resolution) never reach the destination tiles, new or edited; the
// temporary file a killed run left in the destination goes at the next run.
TEST_F(TileRun, DestinationTilesCarryTheTileFormatHeaderAndLeftoversGo) {
  // In the BMP info header, offsets 34 to 37 hold the image size, 38 and 39 part of the horizontal
  // resolution, and 46 to 49 the colours used; all are set to 0xFF.
  auto odd = FilledTile(8, 1).bytes();
  for (std::size_t i : {34, 35, 36, 37, 38, 39, 46, 47, 48, 49}) odd[i] = 0xFF;
  WriteBytes(source / "60001200.BMP", odd);
  ASSERT_EQ(Run().end, RunEnd::Ready);
  const auto names = FilesIn(destination);
  ASSERT_FALSE(names.empty());
  // A leftover named after a destination tile plus .tmp and the process id that EndedProcessId
  // gives.
  const std::string leftover = names.front() + ".tmp" + std::to_string(zeblon::testing_support::EndedProcessId());
  WriteText(destination / leftover, "half a tile");
  // The expected header comes from a fresh 8-bit tile: 14 file header bytes + 40 info header bytes
  // + 256 * 4 palette bytes = 1078.
  const auto format = zeblon::map::Tile::Make(8, Palette(256)).bytes();
  for (const auto& name : names) {
    const auto back = ReadBytes(destination / name);
    ASSERT_EQ(back.size(), format.size()) << name;
    EXPECT_TRUE(std::equal(format.begin(), format.begin() + 1078, back.begin())) << name;
    // Edited again from a destination tile that holds such fields itself.
    auto edited = back;
    // Sets the low bytes of the colours used field in the destination tile itself, so the third
    // run edits a tile whose header holds such a field.
    edited[46] = edited[47] = 0xFF;
    WriteBytes(destination / name, edited);
  }
  ASSERT_EQ(Run().end, RunEnd::Ready);
  // The same names as before: the leftover is removed and no other file appears.
  EXPECT_EQ(FilesIn(destination), names);  // the leftover went
  for (const auto& name : names) {
    const auto back = ReadBytes(destination / name);
    EXPECT_TRUE(std::equal(format.begin(), format.begin() + 1078, back.begin())) << name;
  }
}

// Cut to eight characters, 60001200X.BMP names the same tile as 60001200.BMP; only one of them is
// converted (1/1), and with deletion on, the longer-named file is the one left.
TEST_F(TileRun, NameCutToEightCharacters) {
  WriteBytes(source / "60001200.BMP", FilledTile(4, 3).bytes());
  WriteBytes(source / "60001200X.BMP", FilledTile(4, 4).bytes());
  options.deleteSources = true;
  ASSERT_EQ(Run().end, RunEnd::Ready);
  EXPECT_EQ(FilesIn(source), std::vector<std::string>{"60001200X.BMP"});
  EXPECT_NE(rec.text.find("60001200.BMP   1/1"), std::string::npos);
}

TEST_F(TileRun, TileWithNoPixelInTheGridIsKept) {
  // "XXXX" reads as -24000 km: every pixel lies beyond the grid and is skipped.
  WriteBytes(source / "XXXXXXXX.BMP", FilledTile(4, 3).bytes());
  // Deletion is asked for, yet the source must stay, because none of its pixels gave a result.
  options.deleteSources = true;
  ASSERT_EQ(Run().end, RunEnd::Ready);
  EXPECT_TRUE(FilesIn(destination).empty());
  EXPECT_EQ(FilesIn(source), std::vector<std::string>{"XXXXXXXX.BMP"});  // not deleted: it has no result
  EXPECT_NE(rec.text.find("NO PIXEL OF XXXXXXXX.BMP LANDS IN UTM ZONE 33: THE SOURCE IS KEPT\r\n"), std::string::npos)
      << rec.text;
}

// Each case puts a good first tile next to a faulty one; the run must refuse with a message that
// starts with the reason, write nothing, and keep the good source even though deletion is on.
TEST_F(TileRun, SourcesThatAreNotTilesAreRefusedBeforeAnythingIsWritten) {
  const auto good = FilledTile(8, 1).bytes();
  auto truncated = good;
  truncated.resize(good.size() / 2);
  auto small = zeblon::map::Tile::Make(8, Palette(256)).bytes();
  // Bytes 18 and 19 are the low bytes of the width in the info header, so the tile claims to be
  // 100 pixels wide.
  small[18] = 100;  // 100 x 1000 pixels
  small[19] = 0;
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"60021200.BMP", {'G', 'I', 'F', '8', '9', 'a'}, "NOT A MAP TILE: 60021200.BMP: NOT A BMP FILE !"},
      {"60021200.BMP", truncated, "NOT A MAP TILE: 60021200.BMP: TRUNCATED FILE !"},
      {"60021200.BMP", small, "NOT A MAP TILE: 60021200.BMP: NOT 1000 x 1000 PIXELS (100 x 1000) !"},
      {"60021200.BMP", FilledTile(4, 1).bytes(),
       "NOT A MAP TILE LIKE THE FIRST ONE: 60021200.BMP HAS 4 BITS PER PIXEL, 60001200.BMP 8 !"},
      {"6002120X.BMP", good, "NOT A MAP TILE: 6002120X.BMP: NOT FOUND"},  // prefix only
  };
  for (const auto& c : cases) {
    fs::remove_all(source);
    fs::create_directories(source);
    WriteBytes(source / "60001200.BMP", good);
    WriteBytes(source / c.name, c.bytes);
    // In the prefix case the file just written is removed and 6002120XY.BMP is written instead;
    // its eight-character cut names a file that does not exist.
    if (std::string(c.name) == "6002120X.BMP") {
      fs::remove(source / c.name);
      WriteBytes(source / "6002120XY.BMP", good);  // cut to 6002120X, which does not exist
    }
    options.deleteSources = true;
    const auto result = Run();
    EXPECT_EQ(result.end, RunEnd::Refused) << c.name;
    // rfind with position 0 returns 0 only when the message begins with the reason.
    EXPECT_EQ(result.message.rfind(c.reason, 0), 0u) << result.message << " | " << c.reason;
    EXPECT_TRUE(FilesIn(destination).empty());
    EXPECT_TRUE(fs::exists(source / "60001200.BMP"));
  }
}

// Each case must be refused with exactly its message; the link case expects the same refusal as
// using one folder twice.
TEST_F(TileRun, FoldersThatCannotBeUsedTogether) {
  const std::string different = "SOURCE / DESTINATION / TEMP  PATHS  HAVE TO BE DIFFERENT !";
  WriteBytes(source / "60001200.BMP", FilledTile(4, 3).bytes());
  fs::create_directory_symlink(source, root / "link");
  const struct {
    fs::path source, destination, temp;
    std::string message;
  } cases[] = {
      {source, source, temp, different},
      {source, root / "link", temp, different},   // the same folder through a link
      {source, source / "U33", temp, different},  // destination inside the source
      {source, destination, source, different},   // work folder inside the source
      {root / "missing", destination, temp, "CANNOT READ THE SOURCE FOLDER " + (root / "missing").string() + " !"},
      {source, root / "nowhere", temp,
       "CANNOT WRITE INTO THE DESTINATION FOLDER " + (root / "nowhere").string() + " !"},
  };
  // Created before the loop so the destination-inside-source case points at an existing folder;
  // root/nowhere is never created, so writing into it fails.
  fs::create_directories(source / "U33");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    options.source = c.source;
    options.destination = c.destination;
    options.temp = c.temp;
    const auto result = Run();
    EXPECT_EQ(result.end, RunEnd::Refused) << i;
    EXPECT_EQ(result.message, c.message) << i;
  }
  EXPECT_TRUE(FilesIn(destination).empty());
  // 7 is not among the listed scales, so the run is refused with the list.
  options.scale = 7;
  EXPECT_EQ(Run().message, "SUPPORTED SCALES ARE 2 10 50 200 1000 5000 !");
}

// The first run only learns which tiles are made; they are then removed, so the failing run has to
// write them anew.
TEST_F(TileRun, WriteFailureIsReportedAndTheSourceStays) {
  WriteBytes(source / "60001200.BMP", FilledTile(4, 3).bytes());
  ASSERT_EQ(Run().end, RunEnd::Ready);
  const auto names = FilesIn(destination);
  for (const auto& n : names) fs::remove(destination / n);
  // A full disk: a file size limit below a tile's length makes every tile write fail.
  options.deleteSources = true;
  // Declared outside the block so the result can be checked after the limit object is gone.
  talmor::RunResult result;
  {
    const zeblon::testing_support::FileSizeLimit full(100000);
    ASSERT_TRUE(full.set());
    result = Run();
  }
  EXPECT_EQ(result.end, RunEnd::Failed);
  EXPECT_NE(result.message.find("CANNOT WRITE"), std::string::npos) << result.message;
  EXPECT_NE(result.message.find("60001200.BMP IS NOT CONVERTED COMPLETELY"), std::string::npos);
  EXPECT_TRUE(fs::exists(source / "60001200.BMP"));
}

TEST_F(TileRun, DestinationTileOfAnotherFormIsReported) {
  WriteBytes(source / "60001200.BMP", FilledTile(4, 3).bytes());
  ASSERT_EQ(Run().end, RunEnd::Ready);
  const auto names = FilesIn(destination);
  // An 8-bit tile put in place of one destination tile, while the sources are 4-bit.
  WriteBytes(destination / names.front(), FilledTile(8, 3).bytes());
  options.deleteSources = true;
  const auto result = Run();
  EXPECT_EQ(result.end, RunEnd::Failed);
  EXPECT_NE(result.message.find("IS NOT A MAP TILE LIKE THE SOURCE TILES"), std::string::npos) << result.message;
  EXPECT_TRUE(fs::exists(source / "60001200.BMP"));
}

// The 24-bit sources have distinct colours, so pixels of the second source can be recognised in
// the destination.
TEST_F(TileRun, StopDuringTheSecondTileKeepsWhatWasDone) {
  WriteBytes(source / "60001200.BMP", FilledTile(24, 0x112233).bytes());
  WriteBytes(source / "60021200.BMP", FilledTile(24, 0x445566).bytes());
  options.deleteSources = true;
  // Stops once the second tile's progress line is shown and more than 1500 pumps have been
  // counted, that is, part way through that tile.
  rec.stop = [&] { return rec.text.find("2/2") != std::string::npos && rec.pumps > 1500; };
  ASSERT_EQ(Run().end, RunEnd::Stopped);
  EXPECT_EQ(rec.text.find("READY !"), std::string::npos);
  EXPECT_EQ(FilesIn(source), std::vector<std::string>{"60021200.BMP"});  // the stopped one stays
  EXPECT_FALSE(fs::exists(temp / "TALMORMC"));
  bool second_seen = false;
  for (const auto& name : FilesIn(destination)) {
    auto tile = zeblon::map::Tile::FromBytes(ReadBytes(destination / name));
    ASSERT_TRUE(tile) << name;
    // Every third pixel is checked until a pixel of the second source turns up.
    for (int r = 0; r < 1000 && !second_seen; r += 3)
      for (int c = 0; c < 1000; c += 3)
        if (tile->Pixel(r, c) == 0x445566u) second_seen = true;
  }
  EXPECT_TRUE(second_seen);  // part of the second tile was saved
}

// With an 8-bit palette whose entry 15 is 0xFCFC00, the empty ink is expected to be 15; with any
// other entry, such as 0xFFFFFF, it is expected to be 255.
TEST_F(TileRun, EmptyInkOfEightBitTilesFollowsPaletteEntry15) {
  for (std::uint32_t entry15 : {0xFCFC00u, 0xFFFFFFu}) {
    // The destination is wiped on each pass, so tiles from the first palette are not edited by the
    // second.
    fs::remove_all(destination);
    fs::create_directories(destination);
    auto palette = Palette(256);
    palette[15] = entry15;
    auto tile = zeblon::map::Tile::Make(8, palette);
    WriteBytes(source / "60001200.BMP", tile.bytes());
    ASSERT_EQ(Run().end, RunEnd::Ready);
    const auto names = FilesIn(destination);
    bool corner_empty = false;
    for (const auto& name : names) {
      auto dest = zeblon::map::Tile::FromBytes(ReadBytes(destination / name));
      const std::uint32_t expected = entry15 == 0xFCFC00u ? 15 : 255;
      // A tilted source leaves corners of some destination tile uncovered; at least one such
      // corner must hold the expected empty ink.
      for (auto [r, c] : {std::pair{0, 0}, {0, 999}, {999, 0}, {999, 999}})
        corner_empty |= dest->Pixel(r, c) == expected;
    }
    EXPECT_TRUE(corner_empty) << std::hex << entry15;
  }
}

}  // namespace
