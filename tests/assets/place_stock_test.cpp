// The build's placing of STOCK.ZIP into the program folder: copied only while the
// stock folder U33 is missing there and the folder does not hold the same archive,
// and the build's output says which it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes, so the comparison below sees the archive's exact contents.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces any earlier file at p with exactly this text; binary mode keeps the bytes unchanged.
void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Runs the placing and returns what it printed.
std::string Place(const fs::path& archive, const fs::path& folder) {
  // Each path is wrapped in single quotes for the shell, and 2>&1 folds the script's error stream
  // into the captured text, so its messages are seen whichever stream they go to.
  const std::string command = std::string("'") + PLACE_STOCK_CMAKE_COMMAND + "' -DARCHIVE='" + archive.string() +
                              "' -DFOLDER='" + folder.string() + "' -P '" + ZEBLON_SOURCE_DIR +
                              "/assets/place_stock.cmake' 2>&1";
  std::string out;
  // If the command cannot be started, the result stays empty and the expectations below fail.
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
    ::pclose(p);
  }
  return out;
}

TEST(PlaceStock, CopiesOnlyWhatIsMissingAndSaysWhatItDid) {
  // The process id in the folder name keeps test runs that happen at the same time apart.
  const fs::path dir = fs::temp_directory_path() / ("zeblon_place_stock_" + std::to_string(::getpid()));
  const fs::path archive = dir / "built" / "STOCK.ZIP";
  const fs::path folder = dir / "program";
  const fs::path placed = folder / "STOCK.ZIP";
  struct Case {
    const char* name;
    bool stockFolder;
    const char* placedBefore;  // nullptr: none
    const char* said;
    const char* placedAfter;  // nullptr: none
  };
  // The third case differs from the second only in the placed text, so only a content comparison
  // can tell them apart; with U33 present nothing may be placed.
  const Case cases[] = {
      {"fresh folder", false, nullptr, "-- STOCK.ZIP copied into the program folder", "new archive"},
      {"same archive there", false, "new archive", "-- STOCK.ZIP not copied: the program folder holds it already",
       "new archive"},
      {"older archive there", false, "old archive", "-- STOCK.ZIP copied into the program folder", "new archive"},
      {"stock unpacked", true, nullptr, "-- STOCK.ZIP not copied: the program folder holds its stock folder U33",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty tree so nothing is left over from the case before.
    fs::remove_all(dir);
    fs::create_directories(archive.parent_path());
    fs::create_directories(folder);
    Write(archive, "new archive");
    if (c.stockFolder) fs::create_directories(folder / "U33");
    if (c.placedBefore != nullptr) Write(placed, c.placedBefore);
    const std::string said = Place(archive, folder);
    // rfind with position 0 matches only at the start, so this checks the output begins with the
    // expected message.
    EXPECT_EQ(said.rfind(c.said, 0), 0u) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;  // one line
    if (c.placedAfter == nullptr) {
      EXPECT_FALSE(fs::exists(placed));
    } else {
      EXPECT_EQ(Read(placed), c.placedAfter);
    }
  }
  fs::remove_all(dir);
}

}  // namespace
