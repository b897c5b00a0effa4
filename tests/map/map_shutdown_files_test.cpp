// The map's part of the shutdown: its settings entries and its own temporary files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "map/map_folder_entries.h"
#include "map/own_files.h"
#include "settings/text_files.h"

namespace zeblon::map {
namespace {

namespace fs = std::filesystem;

// MapFolderFromCombo keeps the text after the five-character scale tag, trimmed and upper-cased,
// so "M0050topo " gives "TOPO"; a bare tag or an empty entry gives an empty folder.
TEST(Shutdown, MapFoldersAndPatchEntries) {
  EXPECT_EQ(MapFolderFromCombo("M0050topo "), "TOPO");
  EXPECT_EQ(MapFolderFromCombo("M0050"), "");
  EXPECT_EQ(MapFolderFromCombo(""), "");
  // The six folders come first, one per scale in combo order. The position follows at e[6] as UTN,
  // and the two last numbers end the ten entries. A value below one loses its leading zero, so
  // -0.5 is written "-.5", while 0 stays "0".
  const auto e = ShutdownPatchEntries({"A", "", "", "TOPO", "", ""}, 6581.5, 401.25, 0, -0.5);
  ASSERT_EQ(e.size(), 10u);
  EXPECT_EQ(e[0], (std::pair<std::string, std::string>{"M5000", "A"}));
  EXPECT_EQ(e[3].second, "TOPO");
  EXPECT_EQ(e[6], (std::pair<std::string, std::string>{"UTN", "6581.5"}));
  EXPECT_EQ(e[8].second, "0");
  EXPECT_EQ(e[9].second, "-.5");
}

// Each case starts from an emptied folder. A settings file with a folder in its place cannot be
// patched, yet the folder names are still taken into the Settings.
TEST(Shutdown, TheSettingsFileIsPatchedAndWrittenAnewWhenItWentMissing) {
  const fs::path dir = fs::temp_directory_path() / ("zeblon_patch_" + std::to_string(::getpid()));
  const fs::path file = dir / "ZEBLON.INI";
  const std::array<std::string, 6> combos = {"M5000", "M1000", "M0200", "M0050topo", "M0010", "M0002"};
  // Gives the whole text of a new settings file, used when there is none to patch. It holds only
  // the user line, so USER=QW7TK in the result shows the file was written anew.
  const auto whole = [](const Settings& s) { return "USER=" + s.UserCall + "\r\n"; };
  struct Case {
    const char* name;
    std::optional<std::string> before;  // none: the file went missing
    bool ok;
    std::string after;
  } const cases[] = {
      {"kept lines", "USER=AB1CD\r\nXTRA=kept\r\nUTN=1\r\n", true, "XTRA=kept"},
      {"missing", std::nullopt, true, "USER=QW7TK"},
      {"a folder in its place", "", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    // An empty before-text stands for a folder sitting where the file should be.
    if (c.before && c.before->empty()) fs::create_directory(file);
    if (c.before && !c.before->empty()) WriteFileAtomically(file, *c.before);
    Settings s;
    s.UserCall = "QW7TK";
    s.CentreNorth = 6581.5;
    EXPECT_EQ(PatchSettingsAtShutdown(file, combos, s, whole), c.ok);
    EXPECT_EQ(s.MapFolderM0050, "TOPO");
    // A failed patch leaves no file to read back.
    if (!c.ok) continue;
    std::string text;
    ASSERT_TRUE(ReadWholeFile(file, text));
    // Old lines such as XTRA=kept survive the patch, and the entries named in the patch carry the
    // new values.
    EXPECT_NE(text.find(c.after), std::string::npos) << text;
    EXPECT_NE(text.find("M0050=TOPO\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("UTN=6581.5\r\n"), std::string::npos) << text;
  }
  fs::remove_all(dir);
}

// Only paths handed to Add are deleted, even where other files share their extension or prefix.
TEST(Shutdown, DeletesOnlyTheFilesTheProgramWrote) {
  const fs::path dir = fs::temp_directory_path() / ("zeblon_own_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const char* f :
       {"ALLMDIRS.DIR", "M0050.DIR", "OTHER.DIR", "ZEBLSYM0.BMP", "ZEBLSYM1.BMP", "PHOTO.BMP", "12345678.BMP"}) {
    WriteFileAtomically(dir / f, "x");
  }
  OwnFiles own;
  own.Add(dir / "ALLMDIRS.DIR");
  own.Add(dir / "M0050.DIR");
  own.Add(dir / "12345678.BMP");
  own.Add(dir / "GONE.BMP");  // deleted already by the drawing
  // GONE.BMP no longer exists, so the count covers only the three files actually removed.
  EXPECT_EQ(own.DeleteAll(), 3);
  for (const char* f : {"ALLMDIRS.DIR", "M0050.DIR", "12345678.BMP"}) EXPECT_FALSE(fs::exists(dir / f)) << f;
  for (const char* f : {"OTHER.DIR", "ZEBLSYM0.BMP", "ZEBLSYM1.BMP", "PHOTO.BMP"})
    EXPECT_TRUE(fs::exists(dir / f)) << f;
  fs::remove_all(dir);
}

// The program's own folder goes after its files, and only when nothing else is
// left in it; a link in its place is not followed.
TEST(Shutdown, RemovesItsOwnFolderOnlyWhenEmptied) {
  const fs::path dir = fs::temp_directory_path() / ("zeblon_own_folder_" + std::to_string(::getpid()));
  struct Case {
    const char* name;
    const char* stranger;  // a file the program did not write, or none
    bool link;             // the folder is a link to another folder
    bool gone;
  } const cases[] = {
      {"only the program's files", nullptr, false, true},
      {"a file of the user's", "NOTES.TXT", false, false},
      {"a link to a folder", nullptr, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    // The program's folder sits beside another one, so the link case can point at it and the test
    // can check that the target survives.
    const fs::path other = dir / "other", own = dir / "ZEBLON_MAP_1";
    fs::create_directories(other);
    if (c.link)
      fs::create_directory_symlink(other, own);
    else
      fs::create_directories(own);
    if (!c.link) WriteFileAtomically(own / "ALLMDIRS.DIR", "x");
    if (c.stranger != nullptr) WriteFileAtomically(own / c.stranger, "kept");
    OwnFiles files;
    if (!c.link) files.Add(own / "ALLMDIRS.DIR");
    files.AddFolder(own);
    files.DeleteAll();
    // symlink_status looks at the link itself, so a link left in place counts as existing even
    // though its target was never followed.
    EXPECT_EQ(fs::exists(fs::symlink_status(own)), !c.gone);
    if (c.stranger != nullptr) {
      EXPECT_TRUE(fs::exists(own / c.stranger));
    }
    // The folder a link points to is left untouched in every case.
    EXPECT_TRUE(fs::exists(other));
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zeblon::map
