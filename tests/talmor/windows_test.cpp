#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <fstream>
#include <set>

#include "fixture.h"
#include "platform/message_box.h"
#include "platform/program_fonts.h"
#include "talmor/windows.h"
#include "tests/support/on_display.h"

namespace {

using namespace talmor_test;

class ToolWindows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "talmor_windows_test";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  void SetUp() override {
    root = Scratch(::testing::UnitTest::GetInstance()->current_test_info()->name());
    setenv("ZEBLON_PROGRAM_FOLDER", root.c_str(), 1);
    platform::ClearMessageLog();
    tool.onEnd = [this] { ended = true; };
  }
  std::string LastMessage() {
    const auto& log = platform::MessageLog();
    return log.empty() ? std::string() : log.back().title + "|" + log.back().text;
  }
  fs::path root;
  talmor::Tool tool;
  bool ended = false;
};

TEST_F(ToolWindows, MenuOpensTheChosenConverterAndBackReturns) {
  tool.ShowMenu();
  tool.Menu().Command1->click();  // DATA is chosen at the start
  EXPECT_TRUE(tool.Data().isVisible());
  EXPECT_FALSE(tool.Menu().isVisible());
  EXPECT_EQ(tool.Data().windowTitle(), "TALMORDC");
  EXPECT_EQ(tool.Data().ProgressText().substr(0, 31), "\r\nRULES CONCERNING THE FILES:\r\n");
  tool.Data().Command2->click();
  EXPECT_TRUE(tool.Menu().isVisible());
  tool.Menu().Option2->SetValue(true);
  tool.Menu().Command1->click();
  EXPECT_TRUE(tool.Pictures().isVisible());
  tool.Pictures().Command2->click();
  EXPECT_TRUE(tool.Menu().Option2->Value());  // the option used stays chosen
  tool.Menu().Option3->SetValue(true);
  tool.Menu().Command1->click();
  EXPECT_TRUE(tool.Tiles().isVisible());
  EXPECT_EQ(tool.Tiles().windowTitle(), "TALMORMC");
  tool.Tiles().Command2->click();  // BACK with no run: back to the menu
  EXPECT_TRUE(tool.Menu().isVisible());
  EXPECT_FALSE(tool.Tiles().isVisible());
  EXPECT_FALSE(ended);
  tool.Menu().Command2->click();  // ABORT
  EXPECT_TRUE(ended);
}

// After BACK the menu stands where it stood before START, and a converter opened
// again where the user left it. The user's moves come from the window system, as
// a window manager's do.
TEST_F(ToolWindows, WindowsComeBackWhereTheyStood) {
  tool.ShowMenu();
  tool.Menu().windowHandle()->setPosition(240, 130);
  QCoreApplication::processEvents();
  const QPoint menu_place = tool.Menu().pos();
  struct Case {
    const char* what;
    platform::OptionButton* option;
    talmor::ConverterWindow* window;
    QPoint moved_to;
  } const cases[] = {
      {"data", tool.Menu().Option1, &tool.Data(), {60, 310}},
      {"pictures", tool.Menu().Option2, &tool.Pictures(), {90, 280}},
      {"tiles", tool.Menu().Option3, &tool.Tiles(), {120, 250}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QPoint left_at;
    for (int round = 0; round < 2; ++round) {
      c.option->SetValue(true);
      tool.Menu().Command1->click();
      ASSERT_TRUE(c.window->isVisible());
      QCoreApplication::processEvents();
      if (round == 0) {
        c.window->windowHandle()->setPosition(c.moved_to);
        QCoreApplication::processEvents();
        left_at = c.window->pos();
      } else {
        EXPECT_EQ(c.window->pos(), left_at);
      }
      c.window->Command2->click();  // BACK
      ASSERT_TRUE(tool.Menu().isVisible());
      EXPECT_EQ(tool.Menu().pos(), menu_place);
    }
  }
  EXPECT_FALSE(ended);
}

// On a display: the menu that a window manager placed (here, with none, where
// the window system put it) comes back after BACK with its place given to the
// window manager, as a position it must keep, not one to choose anew. Read from
// the window's size hints as a window manager reads them.
TEST_F(ToolWindows, TheMenuComesBackWithItsPlaceForTheWindowManager) {
  if (!zeblon::testing_support::OnDisplay()) return;
  const auto settle = [] {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  };
  // Whether the window's size hints ask a window manager to keep its position
  // ("kept") or leave the place to it ("none").
  const auto asked = [](WId id) {
    QProcess xlib;
    xlib.setProcessChannelMode(QProcess::MergedChannels);
    xlib.start("/usr/bin/python3",
               {"-c",
                "import sys\nfrom Xlib import display, Xutil\n"
                "h = display.Display().create_resource_object('window', int(sys.argv[1])).get_wm_normal_hints()\n"
                "print('kept' if h.flags & (Xutil.USPosition | Xutil.PPosition) else 'none')",
                QString::number(id)});
    xlib.waitForFinished(10000);
    return xlib.readAll().trimmed().toStdString();
  };
  tool.ShowMenu();
  settle();
  const QPoint place = tool.Menu().geometry().topLeft();
  ASSERT_EQ(asked(tool.Menu().winId()), "none");  // placed by the window system
  tool.Menu().Command1->click();                  // DATA
  settle();
  tool.Data().Command2->click();  // BACK
  settle();
  ASSERT_TRUE(tool.Menu().isVisible());
  EXPECT_EQ(asked(tool.Menu().winId()), "kept");
  EXPECT_EQ(tool.Menu().geometry().topLeft(), place);
}

TEST_F(ToolWindows, ClosingADataOrPictureWindowEndsTheTool) {
  tool.Pictures().show();
  tool.Pictures().close();
  EXPECT_TRUE(ended);
  talmor::Tool other;
  bool other_ended = false;
  other.onEnd = [&] { other_ended = true; };
  other.Data().show();
  other.Data().close();
  EXPECT_TRUE(other_ended);
}

TEST_F(ToolWindows, DataAndPictureWindowsWarnOfEqualFolders) {
  fs::create_directories(root / "RN");
  for (talmor::ConverterWindow* w : std::initializer_list<talmor::ConverterWindow*>{&tool.Data(), &tool.Pictures()}) {
    platform::ClearMessageLog();
    w->Dir1->SetPath(root / "RN");
    w->Dir2->SetPath(root / "RN");
    w->Command1->click();
    EXPECT_EQ(LastMessage(), "WARNING!|SOURCE / DESTINATION  PATHS  HAVE TO BE DIFFERENT !")
        << w->objectName().toStdString();
    EXPECT_EQ(w->Label6->Caption(), "INFO:");  // nothing ran
  }
}

TEST_F(ToolWindows, ClosingTheTileWindowReturnsToTheMenu) {
  bool last_closed = false;
  const auto watch = QObject::connect(qApp, &QGuiApplication::lastWindowClosed, [&] { last_closed = true; });
  tool.ShowMenu();
  tool.Menu().Option3->SetValue(true);
  tool.Menu().Command1->click();
  ASSERT_TRUE(tool.Tiles().isVisible());
  tool.Tiles().close();
  QCoreApplication::processEvents();
  QObject::disconnect(watch);
  EXPECT_TRUE(tool.Menu().isVisible());
  EXPECT_FALSE(last_closed);  // the program goes on with its menu
  EXPECT_FALSE(ended);
}

TEST_F(ToolWindows, TileWindowScaleAndCollisionMode) {
  auto& w = tool.Tiles();
  const struct {
    const char* folder;
    const char* scale;
  } cases[] = {{"ZEBLON/RN/M0200", "200"}, {"MAPS/M5000/M0010", "10"}, {"MAPS/OTHER", "10"}, {"x/m0050", "50"}};
  for (const auto& c : cases) {
    fs::create_directories(root / c.folder);
    ASSERT_TRUE(w.Dir1->SetPath(root / c.folder));
    EXPECT_EQ(w.Text1->Text(), c.scale) << c.folder;
  }
  EXPECT_TRUE(w.Option1->Value());
  EXPECT_FALSE(w.Text4->isEnabled());
  w.Option2->SetValue(true);
  EXPECT_TRUE(w.Text4->isEnabled());
  w.Text4->SetText("5 3");
  w.Option1->SetValue(true);
  EXPECT_FALSE(w.Text4->isEnabled());
  EXPECT_EQ(w.Text4->Text(), "");
}

TEST_F(ToolWindows, TileWindowWarnings) {
  auto& w = tool.Tiles();
  fs::create_directories(root / "RN" / "M0002");
  fs::create_directories(root / "U33" / "M0002");
  fs::create_directories(root / "temp");
  w.Text3->SetText((root / "temp").string());
  w.Dir1->SetPath(root / "RN" / "M0002");
  w.Dir2->SetPath(root / "RN" / "M0002");
  w.Command1->click();
  EXPECT_EQ(LastMessage(), "WARNING!|SOURCE / DESTINATION / TEMP  PATHS  HAVE TO BE DIFFERENT !");
  EXPECT_EQ(w.Label6->Caption(), "INFO:");  // nothing ran
  w.Dir2->SetPath(root / "U33" / "M0002");
  for (const char* scale : {"7", "abc", "1e30"}) {
    platform::ClearMessageLog();
    w.Text1->SetText(scale);
    w.Command1->click();
    EXPECT_EQ(LastMessage(), "WARNING!|SUPPORTED SCALES ARE 2 10 50 200 1000 5000 !") << scale;
  }
  w.Option2->SetValue(true);
  w.Text4->SetText("1 300");
  w.Text1->SetText(" 50 ");
  w.Command1->click();
  EXPECT_EQ(LastMessage(), "WARNING!|INK NUMBERS OF THE LIST MUST BE 0 TO 260 !");
  w.Text4->SetText("1 3");
  platform::ClearMessageLog();
  w.Command1->click();  // accepted: the empty source folder gives its line
  EXPECT_TRUE(platform::MessageLog().empty());
  EXPECT_EQ(w.Label6->Caption(), "PROGRESS:");
  EXPECT_EQ(w.ProgressText(), "\r\nNO SOURCE DATA FOUND !\r\n");
  EXPECT_FALSE(w.Command1->isEnabled());
}

TEST_F(ToolWindows, TileRunThroughTheWindowAndBackDuringARun) {
  auto& w = tool.Tiles();
  for (const char* d : {"RN/M0002", "U33/M0002", "temp"}) fs::create_directories(root / d);
  WriteBytes(root / "RN" / "M0002" / "60001200.BMP", FilledTile(4, 3).bytes());
  w.Text3->SetText((root / "temp").string());
  w.Dir1->SetPath(root / "RN" / "M0002");
  w.Dir2->SetPath(root / "U33" / "M0002");
  EXPECT_EQ(w.Text1->Text(), "2");
  w.show();
  w.Command1->click();
  EXPECT_NE(w.ProgressText().find("60001200.BMP   1/1"), std::string::npos);
  EXPECT_EQ(w.ProgressText().substr(w.ProgressText().size() - 11), "\r\nREADY !\r\n");
  EXPECT_TRUE(w.Text2->toPlainText().endsWith("\nREADY !\n"));  // the box shows the whole run once it ends
  EXPECT_TRUE(w.Command1->isEnabled());
  EXPECT_FALSE(FilesIn(root / "U33" / "M0002").empty());

  // BACK while the next run is under way: it stops and the menu comes back.
  for (const auto& n : FilesIn(root / "U33" / "M0002")) fs::remove(root / "U33" / "M0002" / n);
  QTimer::singleShot(0, &w, [&w] { w.Command2->click(); });
  w.Command1->click();
  EXPECT_EQ(w.ProgressText().find("READY !"), std::string::npos);
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(tool.Menu().isVisible());
  EXPECT_TRUE(fs::exists(root / "RN" / "M0002" / "60001200.BMP"));
  EXPECT_FALSE(fs::exists(root / "temp" / "TALMORMC"));
}

TEST_F(ToolWindows, RestoringAMinimizedWindowKeepsItsProgress) {
  auto& w = tool.Data();
  fs::create_directories(root / "RN");
  fs::create_directories(root / "U33");
  w.Dir1->SetPath(root / "RN");
  w.Dir2->SetPath(root / "U33");
  w.show();
  w.Command1->click();
  ASSERT_EQ(w.ProgressText(), "\r\nNO SOURCE DATA FOUND !\r\n");
  w.setWindowState(Qt::WindowMinimized);
  w.setWindowState(Qt::WindowNoState);
  EXPECT_EQ(w.ProgressText(), "\r\nNO SOURCE DATA FOUND !\r\n");
  w.hide();
  w.show();  // shown again from the menu: the rules anew
  EXPECT_EQ(w.ProgressText().substr(0, 31), "\r\nRULES CONCERNING THE FILES:\r\n");
}

TEST_F(ToolWindows, ProgressBoxKeepsItsLast4000Characters) {
  auto& w = tool.Data();
  std::string text;
  for (int i = 0; i < 500; ++i) text += "LINE " + std::to_string(1000 + i) + "\r\n";
  w.SetProgress(text);
  EXPECT_EQ(w.ProgressText().size(), 4000u);
  EXPECT_EQ(w.ProgressText(), text.substr(text.size() - 4000));
}

TEST_F(ToolWindows, FailureDuringARunIsReportedAndTheToolStays) {
  auto& w = tool.Data();
  fs::create_directories(root / "RN");
  fs::create_directories(root / "U33" / "A.POI");  // a folder in the way of the result
  WriteText(root / "RN" / "A.POI", "\xFE 6581.234 1628.500 Home\r\n");
  w.Dir1->SetPath(root / "RN");
  w.Dir2->SetPath(root / "U33");
  w.show();
  w.Command1->click();
  EXPECT_EQ(LastMessage().rfind("WARNING!|CANNOT WRITE", 0), 0u) << LastMessage();
  EXPECT_FALSE(ended);
  EXPECT_TRUE(w.Command1->isEnabled());
  EXPECT_TRUE(fs::exists(root / "RN" / "A.POI"));
}

// The menu shows the tool's picture from the program folder, as the build draws
// it: a bitmap of 32 x 32 pixels in 16 colours, 4 bits a pixel.
TEST_F(ToolWindows, TheMenuShowsItsPictureOfSixteenColours) {
  const fs::path built = fs::path(ZEBLON_PROGRAM_DIR) / "TALMOR.BMP";
  std::ifstream file(built, std::ios::binary);
  std::string header(30, '\0');
  ASSERT_TRUE(file.read(header.data(), 30)) << built;
  EXPECT_EQ(header.substr(0, 2), "BM");
  EXPECT_EQ(static_cast<unsigned char>(header[28]), 4) << "bits a pixel";
  const QImage picture(QString::fromStdString(built.string()));
  ASSERT_EQ(picture.size(), QSize(32, 32));
  EXPECT_EQ(picture.colorCount(), 16);
  std::set<QRgb> colours;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) colours.insert(picture.pixel(x, y));
  EXPECT_GE(colours.size(), 4u) << "a picture, not a plain field";

  fs::copy_file(built, root / "TALMOR.BMP");
  tool.ShowMenu();
  auto* place = tool.Menu().findChild<QLabel*>("Picture1");
  ASSERT_NE(place, nullptr);
  const QImage shown = tool.Menu().grab(place->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown, picture.convertToFormat(QImage::Format_RGB32));
}

// Every window of the tool writes in the fixed-pitch face that the program folder
// carries, at its size in pixels, whatever fixed font the desktop prefers.
TEST_F(ToolWindows, EveryWindowWritesInTheCarriedFixedPitchFace) {
  fs::copy(fs::path(ZEBLON_PROGRAM_DIR) / "FONTS", root / "FONTS", fs::copy_options::recursive);
  platform::UseProgramFonts(root);  // as the tool's start does
  for (QWidget* window : std::initializer_list<QWidget*>{&tool.Menu(), &tool.Data(), &tool.Pictures(), &tool.Tiles()}) {
    QList<QWidget*> all = window->findChildren<QWidget*>();
    all.push_back(window);
    for (const QWidget* w : all) {
      const QFontInfo face(w->font());
      const std::string name = window->objectName().toStdString() + "." + w->objectName().toStdString();
      EXPECT_EQ(face.family().toStdString(), platform::kFixedPitchFamily) << name;
      EXPECT_EQ(face.pixelSize(), 12) << name;
    }
  }
}

}  // namespace

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "tests/support/file_faults.h"

extern char** environ;

namespace {

// Starts a program with arguments, offscreen; its id, or 0.
pid_t Spawn(const std::vector<std::string>& program_and_args) {
  std::vector<std::string> all = program_and_args;
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_texts{"QT_QPA_PLATFORM=offscreen"};
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0) env_texts.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& e : env_texts) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) == 0 ? pid : 0;
}

const std::string kTalmor = std::string(ZEBLON_PROGRAM_DIR) + "/TALMOR";

int RunTalmor(const std::vector<std::string>& args) {
  std::vector<std::string> all{kTalmor};
  all.insert(all.end(), args.begin(), args.end());
  const pid_t pid = Spawn(all);
  if (pid == 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A program started for a test, ended with it.
struct Running {
  explicit Running(const std::vector<std::string>& program_and_args) : pid(Spawn(program_and_args)) {}
  ~Running() {
    if (pid == 0) return;
    ::kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  // Whether it runs the program file `file` (its start is through).
  bool Runs(const std::string& file) const {
    std::error_code ec;
    return pid != 0 && fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec) == fs::canonical(file, ec);
  }
  pid_t pid;
};

TEST(TalmorProgram, ConvertsOneFolderWithoutAPerson) {
  const fs::path root = Scratch("program_convert");
  for (const char* d : {"RN", "U33", "temp"}) fs::create_directories(root / d);
  WriteBytes(root / "RN" / "60001200.BMP", FilledTile(4, 3).bytes());
  const std::vector<std::string> args{"--convert-tiles", (root / "RN").string(), (root / "U33").string(),
                                      (root / "temp").string(), "2"};
  EXPECT_EQ(RunTalmor(args), 0);
  EXPECT_FALSE(FilesIn(root / "U33").empty());
  WriteBytes(root / "RN" / "60021200.BMP", {'B', 'M', 0});  // not a tile: refused, nothing more written
  for (const auto& n : FilesIn(root / "U33")) fs::remove(root / "U33" / n);
  EXPECT_EQ(RunTalmor(args), 1);
  EXPECT_TRUE(FilesIn(root / "U33").empty());
}

// The files a killed run was writing (<tile>.BMP.tmp<id>) go at the next run, new
// tiles' too and those whose id a program other than TALMOR now runs under; a
// TALMOR still at work keeps its own, and nothing else in the folders is touched.
TEST(TalmorProgram, ARunRemovesWhatAKilledRunLeft) {
  const fs::path root = Scratch("program_leftovers");
  const fs::path source = root / "RN", destination = root / "U33", work = root / "temp" / "TALMORMC";
  for (const fs::path& d : {source, destination, work}) fs::create_directories(d);
  WriteBytes(source / "60001200.BMP", FilledTile(4, 3).bytes());
  const std::vector<std::string> args{"--convert-tiles", source.string(), destination.string(),
                                      (root / "temp").string(), "2"};
  ASSERT_EQ(RunTalmor(args), 0);
  const std::vector<std::string> tiles = FilesIn(destination);
  ASSERT_FALSE(tiles.empty());
  const std::string tile = tiles.front();
  // A tile of the destination that the run does not reach.
  const std::vector<std::uint8_t> other = FilledTile(4, 7).bytes();
  WriteBytes(destination / "70001200.BMP", other);

  const Running sleeper({"sleep", "60"});
  const Running talmor({kTalmor});  // its menu, at work until the end of the test
  for (int i = 0; i < 1000 && !talmor.Runs(kTalmor); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(talmor.Runs(kTalmor));
  const std::string dead = std::to_string(zeblon::testing_support::EndedProcessId());
  struct Case {
    fs::path file;
    bool goes;
  };
  const std::vector<Case> cases = {
      {destination / (tile + ".tmp" + dead), true},                              // an existing tile's
      {destination / ("80001200.BMP.tmp" + dead), true},                         // a new tile's
      {destination / ("80021200.bmp.tmp" + dead), true},                         // in another letter case
      {destination / ("80041200.BMP.tmp" + std::to_string(sleeper.pid)), true},  // an id taken by another program
      {work / ("80001200.BMP.tmp" + dead), true},                                // of the work folder
      {destination / ("80061200.BMP.tmp" + std::to_string(talmor.pid)), false},  // a TALMOR at work
      {destination / ("NOTES.TXT.tmp" + dead), false},                           // not a tile's
      {destination / "80081200.BMP.tmp", false},                                 // no writer's id
      {destination / ("80101200.BMP.tmp" + dead + "x"), false},                  // not of that form
  };
  for (const Case& c : cases) WriteText(c.file, "half a tile");
  fs::create_directory(destination / ("80121200.BMP.tmp" + dead));  // a folder of that name
  WriteText(root / "elsewhere.BMP", "not ours");
  fs::create_symlink(root / "elsewhere.BMP", destination / ("80141200.BMP.tmp" + dead));  // a link of that name

  EXPECT_EQ(RunTalmor(args), 0);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(c.file), !c.goes) << c.file;
  EXPECT_TRUE(fs::is_directory(destination / ("80121200.BMP.tmp" + dead)));
  EXPECT_TRUE(fs::is_symlink(destination / ("80141200.BMP.tmp" + dead)));
  EXPECT_EQ(ReadText(root / "elsewhere.BMP"), "not ours");
  EXPECT_EQ(ReadBytes(destination / "70001200.BMP"), other);
  for (const std::string& name : tiles)
    EXPECT_TRUE(zeblon::map::Tile::FromBytes(ReadBytes(destination / name))) << name;
  EXPECT_FALSE(fs::exists(work));  // empty once its leftover went, and removed by the run
}

}  // namespace
