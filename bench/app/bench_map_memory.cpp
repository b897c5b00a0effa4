// The map's memory in the running program, and the time of its redraws. The
// program's own objects (bench/app/program_run.h) on a later start's program
// folder with the stock maps, the main window placed and sized by the program
// itself on a screen of 1280 x 1024 pixels (as scripts/run.sh gives it under
// Xvfb: the window 1024 wide and as high as the screen, the map picture 824 x
// 1004; offscreen, whose windows have a frame 2 pixels wide, 824 x 1000), the map
// steered as a user steers it: the scale and zoom buttons and presses on the map.
//   - BM_MemoryOverScalesAndPans (one run, before the others): START; then each
//     scale from M5000 to M0002 at zoom 1; then at the working scale M0050 each
//     zoom factor from 0.125 to 8; then 200 pans, each a left press on the map
//     three quarters of the picture away from its centre, in a square spiral
//     around the start, the zoom factor changing every 25 pans (1, 1/2, 2, 1/4,
//     4, 1/8, 8, 1). After each scale, zoom and pan (the waiting events run, as
//     between a user's clicks) the resident memory (VmRSS), the most it ever held
//     (VmHWM) and the tile cache's own count of its bytes are read; those after
//     the scales, the zooms and every 25th pan go into a table printed at the
//     end, with the highest reading of the 200 pans. The counters hold the
//     figures after START, after the scales, after the zooms and after the pans,
//     the highest reading while panning, and the mean time of a pan with its
//     redraw (pan_ms) and with the events it left waiting, its paint on the screen
//     and the memory given back (pan_settled_ms).
//   - BM_Redraw: the window's redraw of an unchanged view at M0050, zoom 1 (its
//     tiles in the cache).
//   - BM_RedrawAfterZoom/<z>: the zoom button from zoom 1 to z and back, each click
//     with its redraw (timed per click).
//
//   xvfb-run -a -s '-screen 0 1280x1024x24' env QT_QPA_PLATFORM=xcb build/bench/app/bench_map_memory
// or offscreen (the default), on an offscreen screen of that size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/app/program_run.h"
#include "main_window/form1.h"
#include "platform/controls.h"
#include "platform/program_fonts.h"
#include "tests/support/find.h"
#include "tests/support/form1_access.h"

namespace {

using zeblon::Form1;
using zeblon::Program;
using zeblon::bench::ProcessMemory;
using zeblon::bench::ProgramFolder;
using zeblon::bench::Pump;
using zeblon::bench::Seconds;

constexpr int kScreenWidth = 1280, kScreenHeight = 1024;
constexpr double kMB = 1024.0;  // kB in a MB

// One program through START, kept for all the runs.
struct Session {
  explicit Session(int engine_port) : folder(true, engine_port) {
    program = zeblon::bench::StartWindowUp();
    if (!program) return;
    Form1& main = program->MainWindow();
    main.ForTests().Seams().OpenDocument = [](const std::string&, platform::Unopened) { return false; };
    QCoreApplication::processEvents();
    zeblon::bench::StartWatch watch(main);
    watch.Start();
    program->StartWindow()->Command1->click();
    if (!watch.Finish()) program.reset();
    Settle();
  }
  ~Session() {
    if (program) program->MainWindow().CloseByUser();
  }
  Form1& Main() { return program->MainWindow(); }
  // A button of the main window, clicked; its handler redraws.
  void Click(const char* name) { zeblon::testing_support::Find<platform::CommandButton>(Main(), name)->click(); }
  // A left press and release on the map at (x, y): the map centres there.
  void Press(int x, int y) {
    QWidget* picture = Main().ForTests().Picture1();
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, QPointF(x, y), QPointF(picture->mapToGlobal(QPoint(x, y))), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(picture, &e);
    }
  }
  // The events of the redraw (the paint on the screen) run.
  static void Settle() {
    Pump([] { return false; }, 50);
  }
  void ToScale(int scale) {
    const auto& s = Main().ForTests().Map().state();
    while (s.MapScale > scale && s.MapScale > 2) Click("Command2");
    while (s.MapScale < scale && s.MapScale < 5000) Click("Command1");
  }
  void ToZoom(double zoom) {
    const auto& s = Main().ForTests().Map().state();
    Click("Command9");  // zoom 1
    while (s.ZoomFactor < zoom && s.ZoomFactor < 8) Click("Command7");
    while (s.ZoomFactor > zoom && s.ZoomFactor > 0.125) Click("Command8");
  }

  ProgramFolder folder;
  std::unique_ptr<Program> program;
};

int g_engine_port = 0;
std::unique_ptr<Session> g_session;

Session* TheSession(benchmark::State& state) {
  if (!g_session) g_session = std::make_unique<Session>(g_engine_port);
  if (!g_session->program) {
    state.SkipWithError("no map drawn after START");
    return nullptr;
  }
  return g_session.get();
}

struct Step {
  std::string what;
  ProcessMemory memory;
  std::size_t cacheBytes = 0;
};
std::vector<Step> g_steps;

// The reading after the waiting events have run.
Step Reading(Session& session, const std::string& what) {
  Session::Settle();
  return {what, zeblon::bench::ReadProcessMemory(), session.Main().ForTests().Map().cache().bytes()};
}

void Note(Session& session, const std::string& what) { g_steps.push_back(Reading(session, what)); }

// The highest resident memory of the readings after each pan.
Step g_highest_pan;

void BM_MemoryOverScalesAndPans(benchmark::State& state) {
  Session* session = TheSession(state);
  if (session == nullptr) return;
  const auto& s = session->Main().ForTests().Map().state();
  double pan_seconds = 0, settled_seconds = 0;
  int pans = 0;
  for (auto _ : state) {
    Note(*session, "after START");
    const std::size_t after_start = g_steps.size() - 1;
    for (int scale : {5000, 1000, 200, 50, 10, 2}) {
      session->ToScale(scale);
      Note(*session, "scale " + std::to_string(scale));
    }
    const std::size_t after_scales = g_steps.size() - 1;
    session->ToScale(50);
    for (double zoom : {0.125, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0}) {
      session->ToZoom(zoom);
      Note(*session, "scale 50, zoom " + std::to_string(zoom).substr(0, 5));
    }
    const std::size_t after_zooms = g_steps.size() - 1;
    // The square spiral: legs of 1, 1, 2, 2, 3, 3, ... pans, turning east, north,
    // west, south.
    constexpr double kZooms[] = {1, 0.5, 2, 0.25, 4, 0.125, 8, 1};
    const int w = session->Main().ForTests().Picture1()->width(), h = session->Main().ForTests().Picture1()->height();
    const int dx[] = {1, 0, -1, 0}, dy[] = {0, -1, 0, 1};
    int leg = 1, on_leg = 0, heading = 0, turns = 0;
    for (pans = 0; pans < 200; ++pans) {
      if (pans % 25 == 0) session->ToZoom(kZooms[pans / 25]);
      QElapsedTimer t;
      t.start();
      session->Press(w / 2 + dx[heading] * w * 3 / 8, h / 2 + dy[heading] * h * 3 / 8);
      pan_seconds += Seconds(t);
      QCoreApplication::processEvents();
      settled_seconds += Seconds(t);
      if (++on_leg == leg) {
        on_leg = 0;
        heading = (heading + 1) % 4;
        if (++turns % 2 == 0) ++leg;
      }
      const std::string what =
          std::to_string(pans + 1) + " pans (zoom " + std::to_string(s.ZoomFactor).substr(0, 5) + ")";
      const Step step = Reading(*session, what);
      if (step.memory.rss > g_highest_pan.memory.rss) g_highest_pan = step;
      if ((pans + 1) % 25 == 0) g_steps.push_back(step);
    }
    state.counters["rss_start_MB"] = static_cast<double>(g_steps[after_start].memory.rss) / kMB;
    state.counters["rss_scales_MB"] = static_cast<double>(g_steps[after_scales].memory.rss) / kMB;
    state.counters["rss_zooms_MB"] = static_cast<double>(g_steps[after_zooms].memory.rss) / kMB;
    state.counters["rss_pans_MB"] = static_cast<double>(g_steps.back().memory.rss) / kMB;
    state.counters["rss_pans_max_MB"] = static_cast<double>(g_highest_pan.memory.rss) / kMB;
    state.counters["hwm_MB"] = static_cast<double>(g_steps.back().memory.hwm) / kMB;
  }
  state.counters["pan_ms"] = pans > 0 ? pan_seconds * 1000 / pans : 0;
  state.counters["pan_settled_ms"] = pans > 0 ? settled_seconds * 1000 / pans : 0;
}

void BM_Redraw(benchmark::State& state) {
  Session* session = TheSession(state);
  if (session == nullptr) return;
  session->ToScale(50);
  session->ToZoom(1);
  session->Main().DrawMap();
  for (auto _ : state) session->Main().DrawMap();
}

void BM_RedrawAfterZoom(benchmark::State& state) {
  Session* session = TheSession(state);
  if (session == nullptr) return;
  const double zoom = static_cast<double>(state.range(0)) / 8;  // the argument in eighths
  session->ToScale(50);
  session->ToZoom(1);
  const char* away = zoom > 1 ? "Command7" : "Command8";
  const char* back = zoom > 1 ? "Command8" : "Command7";
  session->Click(away);  // both views' tiles in the cache
  session->Click(back);
  bool there = false;
  for (auto _ : state) {
    session->Click(there ? back : away);
    there = !there;
  }
}

void PrintSteps() {
  if (g_steps.empty()) return;
  Form1& main = g_session->Main();
  const auto& s = main.ForTests().Map().state();
  std::printf("\nThe program's memory (MB) while the map is viewed, %d x %d window, map picture %.0f x %.0f:\n",
              main.width(), main.height(), s.MapWidthPx, s.MapHeightPx);
  std::printf("%-28s %9s %9s %9s %12s\n", "after", "VmRSS", "VmHWM", "RssAnon", "tile cache");
  const auto print = [](const Step& step) {
    std::printf("%-28s %9.1f %9.1f %9.1f %12.1f\n", step.what.c_str(), static_cast<double>(step.memory.rss) / kMB,
                static_cast<double>(step.memory.hwm) / kMB, static_cast<double>(step.memory.anon) / kMB,
                static_cast<double>(step.cacheBytes) / (1024.0 * 1024.0));
  };
  for (const Step& step : g_steps) print(step);
  if (g_highest_pan.memory.rss == 0) return;
  std::printf("The highest reading while panning:\n");
  print(g_highest_pan);
}

}  // namespace

BENCHMARK(BM_MemoryOverScalesAndPans)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawAfterZoom)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

// Without a platform named, the offscreen one with a screen of 1280 x 1024 (its
// own is 800 x 800); the file that describes the screen is removed at the end.
struct OffscreenScreen {
  OffscreenScreen() {
    if (std::getenv("QT_QPA_PLATFORM") != nullptr) return;
    file = std::filesystem::temp_directory_path() / ("bench_map_memory_screen_" + std::to_string(getpid()) + ".json");
    std::ofstream(file) << R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": )" << kScreenWidth
                        << R"(, "height": )" << kScreenHeight
                        << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file.string()).c_str(), 1);
  }
  ~OffscreenScreen() {
    std::error_code ec;
    if (!file.empty()) std::filesystem::remove(file, ec);
  }
  std::filesystem::path file;
};

int main(int argc, char** argv) {
  const OffscreenScreen screen;
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  platform::UseProgramFonts(ZEBLON_PROGRAM_DIR);
  zeblon::bench::AnswerEveryBox();
  zeblon::bench::PacketEngine engine;
  g_engine_port = engine.port;
  benchmark::RunSpecifiedBenchmarks();
  PrintSteps();
  g_session.reset();
  benchmark::Shutdown();
  return 0;
}
