// The live road offscreen: the start window, START with the packet engine on
// this computer (direwolf on a free port), the main window's ticks while
// direwolf hears packets, the logs in LOG, the user's close, nothing left
// running; the watched station followed on the map as it moves; direwolf
// stopped and started again while automatic answers wait to be sent, with the
// main cycle at its own pace and a frame a second heard. And the same road with
// an engine of the test's own that sends bursts, lone frames and floods as the
// test wants them.
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <iostream>
#include <optional>

#include "app/program.h"
#include "tests/support/form1_access.h"
#include "tests/support/program_folder.h"
#include "main_window/form1.h"
#include "links/live_radio_link.h"
#include "map/map_service.h"
#include "map/readouts.h"
#include "panels/chat.h"
#include "platform/wait.h"
#include "platform/process.h"
#include "reception/station_record.h"
#include "start_window/form0.h"
#include "tests/support/agw_engine.h"
#include "tests/support/built_program.h"
#include "tests/support/direwolf.h"
#include "tests/support/find.h"
#include "tests/links/aprs_is_server.h"

namespace zeblon {
namespace {

namespace fs = std::filesystem;
using testing_support::Direwolf;
using testing_support::ProgramFolderTest;

// The program folder with the built program's fonts, stock maps and help page.
class ProgramRoadTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    testing_support::LayOutBuiltProgram(folder_);
  }
  // The program up to its main window, set to use the packet engine on this
  // computer at `port` with logs on, its ticks every 0.2 s instead of 6 s.
  Form1& Open(Program& program, int port) {
    Write("ZEBLON.INI", "USER=SM5XYZ\r\nMODEM=0\r\nHOSTP=" + std::to_string(port) + "\r\nLOGS=1\r\nTEMP=\r\n");
    return Open(program);
  }
  // The same on the settings file the test wrote.
  Form1& Open(Program& program) {
    program.EndProgram = [](int) { FAIL() << "the program ended"; };
    form0_ = program.StartWindow();
    form0_->OpenDocument = [](const std::string&, platform::Unopened) { return true; };
    form0_->OpenAwaitingViewer = [](const std::string&) { return true; };
    form0_->show();
    EXPECT_TRUE(form0_->Form_Activate());
    Form1& main = program.MainWindow();
    main.ForTests().Seams().SpeedTestClock = [] {
      using namespace std::chrono;
      return duration<double>(steady_clock::now().time_since_epoch()).count();
    };
    main.ForTests().Seams().OpenDocument = [](const std::string&, platform::Unopened) { return true; };
    main.ForTests().Tick().cycleInterval = 200;
    return main;
  }
  // START, until the main window has drawn its map.
  void Start(Form1& main) {
    form0_->Command1->click();
    PumpUntil([&] { return main.ForTests().Map().state().MapDrawnOnce == 1; }, 20000);
  }
  Form0* form0_ = nullptr;
};

// The RAW list as the user sees it: a line that holds `text`.
bool RawListHas(Form1& main, const std::string& text) {
  auto* list = testing_support::Find<platform::ListBox>(main, "List1");
  for (int i = 0; i < list->ListCount(); ++i)
    if (list->List(i).find(text) != std::string::npos) return true;
  return false;
}

std::string Title(const Form1& main) { return main.windowTitle().toStdString(); }

// A report of `call` is in MONI ALL.
bool Stored(Form1& main, const std::string& call) {
  const reception::StationStore& st = main.HeardStations();
  for (int k = 1; k <= st.MoniAllCount(); ++k)
    if (reception::RecordView(st.MoniAll()[k]).Call() == call) return true;
  return false;
}

class LiveRoadTest : public ProgramRoadTest {
 protected:
  void SetUp() override {
    for (const char* tool : {"direwolf", "gen_packets"})
      if (!platform::ProgramExists(tool)) GTEST_SKIP() << tool << " is not installed";
    ProgramRoadTest::SetUp();
  }
  // What a run of the program with the IGate on has of its own: a local APRS-IS
  // server, direwolf on a free port with its folder, and the program.
  struct GatedRun {
    GatedRun() = default;
    // direwolf's audio as UDP datagrams to `audioUdpPort` (UdpAudioFeed).
    explicit GatedRun(int audioUdpPort) : audioPort(audioUdpPort) {}
    links::test::AprsIsLineServer server{links::test::AprsIsLineServer::Answer::Verified};
    QTemporaryDir dir;
    int port = testing_support::FreePort();
    int audioPort = 0;  // 0: direwolf's standard input
    Direwolf engine{dir, port, {}, "null", QProcessEnvironment::systemEnvironment(), 1, audioPort};
    Program program;
    // The packets (TNC2 lines) on the air, as direwolf hears them.
    void Hear(const std::vector<std::string>& packets) {
      std::string audio;
      for (const std::string& p : packets) audio += testing_support::PacketAudio(dir, p);
      engine.Feed(audio);
    }
  };
  // The program after START with the packet engine of `kind` (0 or 3) at
  // `enginePort`, logs on and the IGate on to the APRS-IS server at
  // `serverPort`: once the engine link is up and, for kind 0, the login counts,
  // and the engine has read the new client's commands. nullptr where that fails.
  Form1* StartWithTheIGate(GatedRun& run, int kind) {
    if (!run.server.Listening() || !run.engine.started()) {
      ADD_FAILURE() << "no APRS-IS server or no direwolf: " << run.engine.output();
      return nullptr;
    }
    Write("ZEBLON.INI",
          "USER=SM5XYZ\r\nMODEM=" + std::to_string(kind) + "\r\nHOSTC=127.0.0.1\r\nHOSTP=" + std::to_string(run.port) +
              "\r\nLOGS=1\r\nTEMP=\r\nIONA=0\r\nAISRV=127.0.0.1\r\nAIPRT=" + std::to_string(run.server.Port()) +
              "\r\nIGATE=1\r\n");
    Form1& main = Open(run.program);
    Start(main);
    PumpUntil([&] { return main.ForTests().RadioLink().EngineUp(); }, 5000);
    if (!main.ForTests().RadioLink().EngineUp()) {
      ADD_FAILURE() << "the engine link is not up";
      return nullptr;
    }
    const auto loggedIn = [&] { return main.windowTitle().toStdString().find("IGate connected") != std::string::npos; };
    if (kind == 0) PumpUntil(loggedIn, 15000);
    if (kind == 0 && !loggedIn()) {
      ADD_FAILURE() << "the APRS-IS login does not count";
      return nullptr;
    }
    PumpUntil([] { return false; }, 1200);  // the engine reads a new client's commands late
    return &main;
  }

  // The link is back at the main cycle's first look once the retry time has
  // passed since the loss (or the last refused attempt): within a retry tick's
  // double interval after it, and the registration.
  static constexpr long long kRelinkMs =
      links::AgwTcpLink::Limits{}.retryMs + 2 * links::CycleTick::kCycleInterval + 3000;
  // The main cycle at its own pace, and the 0.8 s after a transmission in its
  // real time, as on the operator's station.
  static void RunAsTheOperatorsStation(Form1& main) {
    main.ForTests().Tick().cycleInterval = links::CycleTick::kCycleInterval;
    platform::SetWaitClock(nullptr);
  }
  // The automatic answers to the stations whose calls begin with `prefix` that
  // wait to be sent again: never acknowledged, not given up.
  static int PendingAnswers(Form1& main, const std::string& prefix) {
    const panels::ChatQueue& q = main.ForTests().Chat().Queue();
    int n = 0;
    const auto count = [&](const panels::ChatLine& l) {
      n += l.text.find("AA: ") != std::string::npos && l.text.find(":" + prefix) != std::string::npos &&
           panels::IsPendingColour(l.colour);
    };
    for (int i = 0; i < 8; ++i) count(q.At(i));
    for (const panels::ChatLine& l : q.Held()) count(l);
    return n;
  }
  // A numbered message to the user from each of `stations` stations (`prefix`
  // and a letter), heard in one burst: each is acknowledged and answered by
  // itself, and nobody acknowledges an answer. True once every answer waits.
  bool AnswersPending(GatedRun& run, Form1& main, const std::string& prefix, int stations) {
    std::string burst;
    for (int i = 0; i < stations; ++i) {
      std::string audio = testing_support::PacketAudio(run.dir, prefix + static_cast<char>('A' + i) +
                                                                    ">APRS,WIDE1-1::SM5XYZ   :hello " +
                                                                    std::to_string(i) + "{" + std::to_string(i + 1));
      audio.resize(audio.size() - 88200 + 8820);  // a tenth of a second between the messages
      burst += audio;
    }
    burst.append(88200, '\0');  // then the channel is free for the acknowledgements
    testing_support::UdpAudioFeed feed(run.audioPort, {burst}, 0);
    PumpUntil([&] { return PendingAnswers(main, prefix) == stations; }, 60000);
    return PendingAnswers(main, prefix) == stations;
  }

  // The operator's station (RunAsTheOperatorsStation) after START with the IGate
  // on (StartWithTheIGate), with 20 answers to `prefix`'s stations pending
  // (AnswersPending). nullptr where that fails.
  Form1* StartWithAnswersPending(GatedRun& run, int kind, const std::string& prefix) {
    Form1* main = StartWithTheIGate(run, kind);
    if (main == nullptr) return nullptr;
    RunAsTheOperatorsStation(*main);
    if (!AnswersPending(run, *main, prefix, 20)) {
      ADD_FAILURE() << PendingAnswers(*main, prefix) << " answers pending\n" << run.engine.output();
      return nullptr;
    }
    return main;
  }

  using Clock = testing_support::UdpAudioFeed::Clock;
  static long long Ms(Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); }
  // Positions of `count` stations (`prefix` and two digits), one a second.
  struct Fed {
    std::vector<std::string> calls, payloads, audio;
    std::vector<Clock::time_point> sentAt;
    std::vector<std::optional<Clock::time_point>> storedAt;  // when the test saw it stored
    std::optional<Clock::time_point> linkUp;                 // when the test saw the engine link up
  };
  static Fed PositionsToFeed(const QTemporaryDir& dir, const std::string& prefix, int count) {
    Fed f;
    for (int i = 0; i < count; ++i) {
      const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
      f.calls.push_back(prefix + n);
      f.payloads.push_back("!59" + n + ".00N/01800.00E>fed " + n);
      f.audio.push_back(testing_support::PacketAudio(dir, f.calls.back() + ">APRS,WIDE1-1:" + f.payloads.back()));
    }
    return f;
  }
  // The operator's station with 20 answers pending and direwolf started again
  // 2 s after it stopped, on the engine link of `kind` (0 or 3).
  void BackWithinSecondsWithAnswersPending(int kind);
  // Feeds them, one a second from now on, while the program runs; ends when
  // every frame fed `sureAfterMs` after `ready` or later is stored (or after
  // the feed and a minute more), with the times the test saw.
  void Feed(GatedRun& run, Form1& main, Fed& f, Clock::time_point ready, int sureAfterMs) {
    f.storedAt.assign(f.calls.size(), std::nullopt);
    // The link's return clears the title's notice of the loss at once.
    const auto up = [&] {
      if (!f.linkUp && main.ForTests().RadioLink().EngineUp()) f.linkUp = Clock::now();
    };
    const QMetaObject::Connection told = QObject::connect(&main, &QWidget::windowTitleChanged, up);
    testing_support::UdpAudioFeed feed(run.audioPort, f.audio, 1000);
    const auto look = [&] {
      const Clock::time_point now = Clock::now();
      up();
      for (std::size_t i = 0; i < f.calls.size(); ++i)
        if (!f.storedAt[i] && Stored(main, f.calls[i])) f.storedAt[i] = now;
      f.sentAt = feed.SentAt();
      if (f.sentAt.size() < f.calls.size()) return false;
      for (std::size_t i = 0; i < f.calls.size(); ++i)
        if (Ms(f.sentAt[i] - ready) >= sureAfterMs && !f.storedAt[i]) return false;
      return true;
    };
    PumpUntil(look, static_cast<int>(f.calls.size()) * 1000 + 60000);
    PumpUntil([] { return false; }, 1500);  // the IGate's lines reach the server
    look();
    QObject::disconnect(told);
  }
};

TEST_F(LiveRoadTest, StartWithTheEngineHearStoreAndClose) {
  QTemporaryDir dir;
  const int port = testing_support::FreePort();
  auto engine = std::make_unique<Direwolf>(dir, port);
  ASSERT_TRUE(engine->started()) << engine->output();

  // The engine on this computer, at the port direwolf serves.
  Program program;
  Form1& main = Open(program, port);
  Start(main);
  ASSERT_EQ(main.ForTests().Map().state().MapDrawnOnce, 1);
  EXPECT_EQ(main.CurrentSettings().InterfaceKind, 0);
  PumpUntil([&] { return main.ForTests().RadioLink().EngineUp(); },
            5000);  // registers after the start-up
  EXPECT_TRUE(main.ForTests().RadioLink().EngineUp());

  // The engine reads a new client's commands late; then it hears the packets.
  PumpUntil([] { return false; }, 1200);
  std::string audio;
  for (const auto& p : testing_support::Packets()) audio += testing_support::PacketAudio(dir, p);
  engine->Feed(audio);
  const fs::path logl = folder_ / "U33" / "LOG" / "_LOGL_.TXT";
  auto heard = [&] {
    std::string text;
    ReadWholeFile(logl, text);
    for (const char* name : {"AB1CD-9", "AB2CD", "AB3CD-7", "AB4CD", "OBJNAME", "ITEM", "AB7CD", "AB8CD"})
      if (text.find(name) == std::string::npos) return false;
    return true;
  };
  PumpUntil(heard, 30000);
  ASSERT_TRUE(heard()) << Read("U33/LOG/_LOGL_.TXT") << engine->output();
  EXPECT_GE(main.HeardStations().MoniAllCount(), 8);
  EXPECT_NE(Read("U33/LOG/_LOG_.TXT").find("OBJNAME"), std::string::npos);
  EXPECT_NE(Read("U33/LOG/_LOGRAW_.TXT").find("AB9CD*>APRS <UI>:"), std::string::npos);
  EXPECT_TRUE(main.ForTests().Timer1()->isActive());

  // The engine killed and started again: the window says so, keeps ticking and
  // links up again.
  engine.reset();
  PumpUntil([&] { return !main.ForTests().RadioLink().EngineUp(); }, 10000);
  EXPECT_FALSE(main.ForTests().RadioLink().EngineUp());
  auto* live = dynamic_cast<links::LiveRadioLink*>(&main.ForTests().RadioLink());
  ASSERT_NE(live, nullptr);
  ASSERT_FALSE(live->Told().empty());
  EXPECT_EQ(live->Told().back(), links::kAgwLinkLost);
  engine = std::make_unique<Direwolf>(dir, port);
  ASSERT_TRUE(engine->started()) << engine->output();
  PumpUntil([&] { return main.ForTests().RadioLink().EngineUp(); }, 15000);
  EXPECT_TRUE(main.ForTests().RadioLink().EngineUp());
  EXPECT_EQ(live->Told().back(), links::kAgwLinkRestored);

  // The user's close: the link ends, the timers stop, direwolf sees its client go.
  main.CloseByUser();
  ASSERT_TRUE(main.ShutdownDone());
  EXPECT_FALSE(main.ForTests().Timer1()->isActive());
  EXPECT_FALSE(main.ForTests().Timer2()->isActive());
  EXPECT_FALSE(main.ForTests().RadioLink().EngineUp());
  EXPECT_EQ(live->Engine().state(), links::AgwTcpLink::State::Down);
  PumpUntil([&] { return engine->output().find("Closing connection") != std::string::npos; }, 5000);
  EXPECT_NE(engine->output().find("Closing connection"), std::string::npos) << engine->output();
  EXPECT_TRUE(platform::MessageLog().empty());
}

// The watched station as a user meets it: heard, watched through the MONI 1
// box, then heard twice on the move: the map, its centre and the UTMmon
// read-out go with it, and each new report beeps.
TEST_F(LiveRoadTest, TheWatchedStationMovesAsItIsHeard) {
  QTemporaryDir dir;
  const int port = testing_support::FreePort();
  Direwolf engine(dir, port);
  ASSERT_TRUE(engine.started()) << engine.output();
  Write("ZEBLON.INI", "USER=SM5XYZ\r\nMODEM=0\r\nHOSTP=" + std::to_string(port) + "\r\nTEMP=\r\nCALL=QW7TK-9\r\n");
  Program program;
  Form1& main = Open(program);
  Start(main);
  PumpUntil([&] { return main.ForTests().RadioLink().EngineUp(); },
            5000);  // registers after the start-up
  ASSERT_TRUE(main.ForTests().RadioLink().EngineUp());
  int beeps = 0;
  main.ForTests().Seams().Beep = [&] { ++beeps; };
  PumpUntil([] { return false; }, 1200);  // the engine reads a new client's commands late
  const reception::ReceptionState& st = main.Reception();
  auto hear = [&](const std::string& payload) {
    engine.Feed(testing_support::PacketAudio(dir, "SM5DEF>APRS,WIDE2-1:" + payload));
  };

  hear("!5930.00N/01400.00E-home");
  PumpUntil(
      [&] {
        return st.stations.MoniAllCount() > 0 &&
               st.stations.MoniAll()[st.stations.MoniAllCount()].substr(32, 6) == "SM5DEF";
      },
      15000);
  ASSERT_GT(st.stations.MoniAllCount(), 0) << engine.output();
  auto* combo9 = testing_support::Find<platform::ComboBox>(main, "Combo9");
  combo9->SetText("SM5DEF");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(combo9->lineEdit(), &enter);
  ASSERT_EQ(st.stations.MoniOneCount(), 1);
  map::MapDisplay& map = dynamic_cast<map::MapService&>(main.ForTests().WindowMap()).display();
  const double homeNorth = map.state().MoniOneNorth;

  const char* moves[] = {"!5930.50N/01402.00E>", "!5931.00N/01404.00E>"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(moves[i]);
    hear(moves[i]);
    PumpUntil([&] { return st.stations.MoniOneCount() == i + 2; }, 15000);
    ASSERT_EQ(st.stations.MoniOneCount(), i + 2) << engine.output();
    const std::string& newest = st.stations.MoniOneTrack()[st.stations.MoniOneCount()];
    const double north = std::atof(newest.substr(13, 9).c_str()), east = std::atof(newest.substr(22, 9).c_str());
    EXPECT_NEAR(map.state().MoniOneNorth, north, 0.001);
    EXPECT_NEAR(map.state().MoniOneEast, east, 0.001);
    EXPECT_NEAR(main.CurrentSettings().CentreNorth, north, 0.001);
    const std::string utmmon = testing_support::Find<platform::Label>(main, "Label7")->Caption();
    EXPECT_NE(utmmon.find(map::TrackedValueText(map::CutToWholeMetres(north))), std::string::npos) << utmmon;
  }
  EXPECT_GT(map.state().MoniOneNorth, homeNorth + 1.5);  // a minute of latitude north of home
  EXPECT_EQ(beeps, 2);
  main.CloseByUser();
  ASSERT_TRUE(main.ShutdownDone());
}

// The packet engine's state as the user meets it: an engine that answers at once
// is never said to be missing, neither in the title nor in the RAW list; one lost
// in mid-session is said in both until it is back, and the RAW list tells its return.
TEST_F(LiveRoadTest, TheEngineIsSaidMissingOnlyWhileItIs) {
  QTemporaryDir dir;
  const int port = testing_support::FreePort();
  auto engine = std::make_unique<Direwolf>(dir, port);
  ASSERT_TRUE(engine->started()) << engine->output();
  std::vector<std::string> titles;  // every title the window showed
  Program program;
  Form1& main = Open(program, port);
  titles.push_back(Title(main));
  QObject::connect(&main, &QWidget::windowTitleChanged, &main,
                   [&titles](const QString& t) { titles.push_back(t.toStdString()); });
  Start(main);
  PumpUntil([&] { return main.ForTests().RadioLink().EngineUp(); }, 5000);
  ASSERT_TRUE(main.ForTests().RadioLink().EngineUp());
  PumpUntil([] { return false; }, 1500);  // some ticks of the main cycle
  for (const std::string& t : titles) EXPECT_EQ(t.find("PACKET ENGINE"), std::string::npos) << t;
  EXPECT_FALSE(RawListHas(main, "PACKET ENGINE"));

  engine.reset();
  PumpUntil([&] { return Title(main).find(links::kAgwLinkLost) != std::string::npos; }, 10000);
  EXPECT_NE(Title(main).find(links::kAgwLinkLost), std::string::npos) << Title(main);
  EXPECT_TRUE(RawListHas(main, links::kAgwLinkLost));

  engine = std::make_unique<Direwolf>(dir, port);
  ASSERT_TRUE(engine->started()) << engine->output();
  PumpUntil([&] { return Title(main).find(links::kAgwLinkLost) == std::string::npos; }, 15000);
  EXPECT_EQ(Title(main).find(links::kAgwLinkLost), std::string::npos) << Title(main);
  EXPECT_EQ(Title(main).substr(0, 6), "ZEBLON");
  EXPECT_TRUE(main.ForTests().RadioLink().EngineUp());
  EXPECT_TRUE(RawListHas(main, links::kAgwLinkRestored));
  main.CloseByUser();
  ASSERT_TRUE(main.ShutdownDone());
}

// The RAW list as the user sees it: a line that is `text`, whole.
bool RawListLine(Form1& main, const std::string& text) {
  auto* list = testing_support::Find<platform::ListBox>(main, "List1");
  for (int i = 0; i < list->ListCount(); ++i)
    if (list->List(i) == text) return true;
  return false;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Frames whose payload holds a CR, as some trackers send them (a CR LF line end,
// a second line), heard by direwolf with the IGate logged in to a local APRS-IS
// server: the engine on this computer (kind 0) stores, logs and shows each with
// its payload up to the first CR, and gates it once with the same text; the
// engine on another computer (kind 3) stores the same and gates nothing.
TEST_F(LiveRoadTest, EngineFramesWithACrInThePayloadAreStoredAsGated) {
  struct Frame {
    std::string call, packet, payload;
  };
  const Frame frames[] = {
      {"QW1CLD", "QW1CLD>APRS,WIDE1-1:!5700.08N/01800.56E>crlf P00008\r\n", "!5700.08N/01800.56E>crlf P00008"},
      {"QW1CRE", "QW1CRE>APRS,WIDE1-1:!5901.19N/01808.33E>cr\rpay N00119", "!5901.19N/01808.33E>cr"},
  };
  for (const int kind : {0, 3}) {
    SCOPED_TRACE(kind);
    fs::remove_all(folder_ / "U33" / "LOG");  // the logs of this kind's run only
    GatedRun run;
    Form1* started = StartWithTheIGate(run, kind);
    ASSERT_NE(started, nullptr);
    Form1& main = *started;
    const Direwolf& engine = run.engine;
    const links::test::AprsIsLineServer& server = run.server;
    std::vector<std::string> packets;
    for (const Frame& f : frames) packets.push_back(f.packet);
    run.Hear(packets);
    const auto stored = [&](const std::string& call) { return Stored(main, call); };
    PumpUntil([&] { return stored("QW1CLD") && stored("QW1CRE"); }, 20000);
    PumpUntil([] { return false; }, 1500);  // some ticks more: nothing is gated twice
    const std::string raw = Read("U33/LOG/_LOGRAW_.TXT");
    const std::string positions = Read("U33/LOG/_LOGL_.TXT");
    for (const Frame& f : frames) {
      SCOPED_TRACE(f.call);
      EXPECT_TRUE(stored(f.call)) << engine.output();
      EXPECT_EQ(Count(raw, f.call + "*>WIDE1-1>APRS <UI>:\r\n" + f.payload + "\r\n"), 1u) << raw;
      EXPECT_EQ(Count(positions, f.call), 1u) << positions;
      EXPECT_TRUE(RawListLine(main, f.payload));
      const std::string line = f.call + ">APRS,WIDE1-1,qAR,SM5XYZ:" + f.payload + "\r\n";
      EXPECT_EQ(Count(server.Received(), line), kind == 0 ? 1u : 0u) << server.Received();
    }
    // What stood behind a payload's first CR is neither stored, shown nor gated.
    EXPECT_EQ(raw.find("pay N00119"), std::string::npos);
    EXPECT_FALSE(RawListHas(main, "pay N00119"));
    EXPECT_EQ(server.Received().find("pay N00119"), std::string::npos);
    if (kind == 3) {
      EXPECT_EQ(server.Received().find("qAR"), std::string::npos) << server.Received();
    }
    main.CloseByUser();
    ASSERT_TRUE(main.ShutdownDone());
  }
}

// A station sends frames whose payload holds CR CR and then text in the engine's
// monitor form: a position, and a numbered message to the user, of stations
// nobody heard. direwolf hands each over as one monitor text. For either engine
// kind, only the real frame is stored, shown, logged and (kind 0) gated, once;
// the text behind the CR CR is no frame: nothing of it is stored, shown, logged,
// acknowledged, answered or gated.
TEST_F(LiveRoadTest, AMonitorTextInAPayloadIsNoFrameOfItsOwn) {
  const std::string fake = "\r\r 1:Fm ";
  const std::vector<std::string> packets = {
      "QW1IJA>APRS,WIDE1-1:!5900.00N/01800.00E>inj 1" + fake +
          "QW9FAK To APRS <UI pid=F0 Len=30 >[00:00:00]\r!5800.00N/01700.00E>forged 1\r\r",
      "QW1IJB>APRS,WIDE1-1:>inj 2" + fake + "QW9FAM To SM5XYZ <UI pid=F0 Len=20 >[00:00:00]\r:SM5XYZ   :hello{78\r\r",
      "QW1IJC>APRS,WIDE1-1:!5901.00N/01801.00E>after",
  };
  for (const int kind : {0, 3}) {
    SCOPED_TRACE(kind);
    fs::remove_all(folder_ / "U33" / "LOG");  // the logs of this kind's run only
    GatedRun run;
    Form1* started = StartWithTheIGate(run, kind);
    ASSERT_NE(started, nullptr);
    Form1& main = *started;
    const Direwolf& engine = run.engine;
    const links::test::AprsIsLineServer& server = run.server;
    run.Hear(packets);
    const auto stored = [&](const std::string& call) { return Stored(main, call); };
    PumpUntil([&] { return stored("QW1IJA") && stored("QW1IJC") && RawListHas(main, ">inj 2"); }, 20000);
    PumpUntil([] { return false; }, 2000);  // some ticks more: a retry or an answer would go out now
    const std::string raw = Read("U33/LOG/_LOGRAW_.TXT");
    EXPECT_TRUE(stored("QW1IJA")) << engine.output();
    EXPECT_TRUE(stored("QW1IJC")) << engine.output();
    EXPECT_EQ(Count(raw, "QW1IJA*>WIDE1-1>APRS <UI>:\r\n!5900.00N/01800.00E>inj 1\r\n"), 1u) << raw;
    EXPECT_EQ(Count(raw, "QW1IJB*>WIDE1-1>APRS <UI>:\r\n>inj 2\r\n"), 1u) << raw;
    // Nothing of the text behind the CR CR: not stored, shown, logged, answered.
    for (const char* forged : {"QW9FA", "forged", "hello"}) {
      SCOPED_TRACE(forged);
      EXPECT_EQ(raw.find(forged), std::string::npos) << raw;
      EXPECT_EQ(Read("U33/LOG/_LOGL_.TXT").find(forged), std::string::npos);
      EXPECT_EQ(Read("U33/LOG/_CHATLOG.TXT").find(forged), std::string::npos);
      EXPECT_FALSE(RawListHas(main, forged));
      EXPECT_EQ(server.Received().find(forged), std::string::npos) << server.Received();
    }
    EXPECT_FALSE(stored("QW9FAK"));
    // The station transmitted no acknowledgement and no automatic answer.
    EXPECT_EQ(engine.output().find("ack78"), std::string::npos) << engine.output();
    EXPECT_EQ(engine.output().find(":QW9FAM"), std::string::npos) << engine.output();
    // The real frames gated once each (kind 0); the engine over TCP gates nothing.
    for (const std::string line :
         {"QW1IJA>APRS,WIDE1-1,qAR,SM5XYZ:!5900.00N/01800.00E>inj 1\r\n", "QW1IJB>APRS,WIDE1-1,qAR,SM5XYZ:>inj 2\r\n",
          "QW1IJC>APRS,WIDE1-1,qAR,SM5XYZ:!5901.00N/01801.00E>after\r\n"})
      EXPECT_EQ(Count(server.Received(), line), kind == 0 ? 1u : 0u) << server.Received();
    if (kind == 3) {
      EXPECT_EQ(server.Received().find("qAR"), std::string::npos) << server.Received();
    }
    main.CloseByUser();
    ASSERT_TRUE(main.ShutdownDone());
  }
}

// A burst of numbered messages for the user that direwolf has decoded and sent
// while the program is busy, and direwolf killed a moment later: every one is
// taken after the loss, shown, logged and stored in the chat log, for either
// engine kind.
TEST_F(LiveRoadTest, ABurstThatArrivedBeforeTheEngineWasKilledIsAllTaken) {
  for (const int kind : {0, 3}) {
    SCOPED_TRACE(kind);
    fs::remove_all(folder_ / "U33" / "LOG");  // the logs of this kind's run only
    QTemporaryDir dir;
    const int port = testing_support::FreePort();
    Direwolf engine(dir, port);
    ASSERT_TRUE(engine.started()) << engine.output();
    Write("ZEBLON.INI", "USER=SM5XYZ\r\nMODEM=" + std::to_string(kind) + "\r\nHOSTC=127.0.0.1\r\nHOSTP=" +
                            std::to_string(port) + "\r\nLOGS=1\r\nTEMP=\r\nIONA=0\r\n");
    Program program;
    Form1& main = Open(program);
    Start(main);
    PumpUntil([&] { return main.ForTests().RadioLink().EngineUp(); }, 5000);
    ASSERT_TRUE(main.ForTests().RadioLink().EngineUp());
    PumpUntil([] { return false; }, 1200);  // the engine reads a new client's commands late
    constexpr int kMessages = 20;
    const auto packet = [](int i) {
      return "QW2AB-" + std::to_string(i % 15 + 1) + ">APRS,WIDE1-1::SM5XYZ   :burst " + std::to_string(i) + "{" +
             std::to_string(i + 1);
    };
    std::string audio;
    for (int i = 0; i < kMessages; ++i) audio += testing_support::PacketAudio(dir, packet(i));
    // direwolf hears the whole burst while the program's events wait; 0.3 s later it is killed.
    ASSERT_TRUE(engine.FeedWithoutEvents(
        audio, [&](const std::string& out) { return out.find(packet(kMessages - 1)) != std::string::npos; }, 30000))
        << engine.output();
    QThread::msleep(300);
    engine.Stop();
    const auto last = ":SM5XYZ   :burst " + std::to_string(kMessages - 1) + "{" + std::to_string(kMessages);
    const auto logged = [&] {
      const std::string chat = Read("U33/LOG/_CHATLOG.TXT");
      for (int i = 0; i < kMessages; ++i)
        if (chat.find(":burst " + std::to_string(i) + "{") == std::string::npos) return false;
      return RawListLine(main, last) && Read("U33/LOG/_LOGRAW_.TXT").find(last) != std::string::npos;
    };
    PumpUntil(logged, 15000);
    EXPECT_TRUE(logged()) << Read("U33/LOG/_CHATLOG.TXT") << engine.output();
    const std::string raw = Read("U33/LOG/_LOGRAW_.TXT");
    for (int i = 0; i < kMessages; ++i) {
      const std::string text = ":SM5XYZ   :burst " + std::to_string(i) + "{" + std::to_string(i + 1);
      EXPECT_EQ(Count(raw, text + "\r\n"), 1u) << i << raw;
      EXPECT_TRUE(RawListLine(main, text)) << i;
    }
    PumpUntil([&] { return !main.ForTests().RadioLink().EngineUp(); }, 5000);
    EXPECT_FALSE(main.ForTests().RadioLink().EngineUp());
    main.CloseByUser();
    ASSERT_TRUE(main.ShutdownDone());
  }
}

// A numbered message and a path query heard for the user: under a valid call the
// acknowledgement, the automatic answer and the path reply go on the air; under a
// call that cannot be a licensed one the message is shown and nothing goes out.
TEST_F(LiveRoadTest, NothingIsSentByItselfUnderAnInvalidCall) {
  struct Case {
    const char* call;
    bool answers;
  };
  for (const Case& c : {Case{"SM5XYZ", true}, Case{"NOCALL", false}}) {
    SCOPED_TRACE(c.call);
    QTemporaryDir dir;
    const int port = testing_support::FreePort();
    Direwolf engine(dir, port);
    ASSERT_TRUE(engine.started()) << engine.output();
    const std::string call = c.call;
    Write("ZEBLON.INI", "USER=" + call + "\r\nTXID=7\r\nMODEM=0\r\nHOSTP=" + std::to_string(port) + "\r\nTEMP=\r\n");
    Program program;
    Form1& main = Open(program);
    Start(main);
    PumpUntil([&] { return main.ForTests().RadioLink().EngineUp(); }, 5000);
    ASSERT_TRUE(main.ForTests().RadioLink().EngineUp());
    PumpUntil([] { return false; }, 1200);  // the engine reads a new client's commands late
    const std::string to = ":" + call + std::string(9 - call.size(), ' ') + ":";
    engine.Feed(testing_support::PacketAudio(dir, "SM5DEF>APRS,WIDE2-1:" + to + "hello{21") +
                testing_support::PacketAudio(dir, "SM5DEF>APRS,WIDE2-1:" + to + "?APRST"));
    auto chatHas = [&](const std::string& text) {
      for (int i = 0; i < 8; ++i)
        if (main.ForTests().Chat().Queue().At(i).text.find(text) != std::string::npos) return true;
      return false;
    };
    PumpUntil([&] { return chatHas("?APRST"); }, 15000);
    ASSERT_TRUE(chatHas("SM5DEF   " + to + "hello{21")) << engine.output();
    const std::string from = "[0L] " + call + "-7>ZEBL,WIDE1-1::SM5DEF   :";
    auto sent = [&](const std::string& text) { return engine.output().find(from + text) != std::string::npos; };
    PumpUntil([&] { return sent("ack21") && sent("AA: ") && sent("PATH = "); }, c.answers ? 15000 : 4000);
    EXPECT_EQ(sent("ack21"), c.answers) << engine.output();
    EXPECT_EQ(sent("AA: "), c.answers) << engine.output();
    EXPECT_EQ(sent("PATH = SM5DEF"), c.answers) << engine.output();
    EXPECT_EQ(chatHas("PATH = "), c.answers);
    if (!c.answers) {
      EXPECT_EQ(engine.output().find("[0L]"), std::string::npos) << engine.output();
    }
    main.CloseByUser();
    ASSERT_TRUE(main.ShutdownDone());
  }
}

// An operator whose station answers messages by itself: 20 answers wait to be
// sent again, never acknowledged, when direwolf is stopped and started again 2 s
// later, with a frame a second heard from then on. No wait follows a send that
// found the link down, and no wait drops a connection direwolf took: the link is
// back within seconds of the engine, every frame fed from 20 s after the engine
// was ready is stored and, on kind 0, gated once (kind 3 gates none).
void LiveRoadTest::BackWithinSecondsWithAnswersPending(int kind) {
  constexpr int kFrames = 30;
  constexpr int kSureAfterMs = 20000;
  GatedRun run(testing_support::FreePort());
  Form1* started = StartWithAnswersPending(run, kind, "QW4A");
  ASSERT_NE(started, nullptr);
  Form1& main = *started;
  Fed fed = PositionsToFeed(run.dir, "QW5F", kFrames);

  run.engine.Stop();
  const Clock::time_point stopped = Clock::now();
  PumpUntil([] { return false; }, 2000);
  ASSERT_TRUE(run.engine.Start()) << run.engine.output();
  const Clock::time_point ready = Clock::now();
  Feed(run, main, fed, ready, kSureAfterMs);

  ASSERT_EQ(fed.sentAt.size(), static_cast<std::size_t>(kFrames));
  ASSERT_TRUE(fed.linkUp.has_value());
  EXPECT_LT(Ms(*fed.linkUp - stopped), kRelinkMs);  // the loss is seen at once
  std::optional<long long> first;
  int lost = 0, lostLate = 0;
  for (int i = 0; i < kFrames; ++i) {
    SCOPED_TRACE(fed.calls[i]);
    const bool late = Ms(fed.sentAt[i] - ready) >= kSureAfterMs;
    if (fed.storedAt[i]) {
      first = std::min(first.value_or(Ms(*fed.storedAt[i] - ready)), Ms(*fed.storedAt[i] - ready));
    } else {
      ++lost;
      lostLate += late;
    }
    EXPECT_TRUE(fed.storedAt[i] || !late) << "fed " << Ms(fed.sentAt[i] - ready) << " ms after the engine was ready";
    const std::string line = fed.calls[i] + ">APRS,WIDE1-1,qAR,SM5XYZ:" + fed.payloads[i] + "\r\n";
    EXPECT_EQ(Count(run.server.Received(), line), kind == 0 && fed.storedAt[i] ? 1u : 0u) << run.server.Received();
  }
  std::cout << "[ figure ] kind " << kind << ", 20 answers pending, direwolf started again 2 s after it stopped: "
            << "link up " << Ms(*fed.linkUp - ready) << " ms after the engine was ready, first frame stored after "
            << (first ? std::to_string(*first) + " ms" : "none") << ", " << lost << " of " << kFrames
            << " frames fed lost (" << lostLate << " fed from 20 s on)\n";
  if (kind == 3) {
    EXPECT_EQ(run.server.Received().find("qAR"), std::string::npos) << run.server.Received();
  }
  main.CloseByUser();
  ASSERT_TRUE(main.ShutdownDone());
}

TEST_F(LiveRoadTest, TheEngineOnThisComputerIsBackWithinSecondsWithAnswersPending) {
  BackWithinSecondsWithAnswersPending(0);
}

TEST_F(LiveRoadTest, TheEngineOnAnotherComputerIsBackWithinSecondsWithAnswersPending) {
  BackWithinSecondsWithAnswersPending(3);
}

// The same operator with the engine stopped for a minute: the window stays live
// all the while (no send that finds the link down waits), and once direwolf is
// back, the link is back within seconds and every frame heard from then on is stored.
TEST_F(LiveRoadTest, AMinuteWithoutTheEngineLeavesTheWindowLive) {
  constexpr int kFrames = 20;
  GatedRun run(testing_support::FreePort());
  Form1* started = StartWithAnswersPending(run, 0, "QW6A");
  ASSERT_NE(started, nullptr);
  Form1& main = *started;
  Fed fed = PositionsToFeed(run.dir, "QW7F", kFrames);

  run.engine.Stop();
  // The longest time the event loop stood still.
  QElapsedTimer sinceBeat;
  qint64 longest = 0;
  QTimer beat;
  beat.setInterval(50);
  QObject::connect(&beat, &QTimer::timeout, [&] { longest = std::max(longest, sinceBeat.restart()); });
  sinceBeat.start();
  beat.start();
  PumpUntil([] { return false; }, 60000);
  beat.stop();
  EXPECT_LT(longest, 2000);
  EXPECT_EQ(PendingAnswers(main, "QW6A"), 20);  // nothing went out
  EXPECT_NE(Title(main).find(links::kAgwLinkLost), std::string::npos) << Title(main);

  ASSERT_TRUE(run.engine.Start()) << run.engine.output();
  const Clock::time_point ready = Clock::now();
  Feed(run, main, fed, ready, 10000);
  ASSERT_EQ(fed.sentAt.size(), static_cast<std::size_t>(kFrames));
  ASSERT_TRUE(fed.linkUp.has_value());
  EXPECT_LT(Ms(*fed.linkUp - ready), kRelinkMs);  // the last refused attempt came before the engine
  std::optional<long long> first;
  int lost = 0;
  for (int i = 0; i < kFrames; ++i) {
    if (fed.storedAt[i]) first = std::min(first.value_or(Ms(*fed.storedAt[i] - ready)), Ms(*fed.storedAt[i] - ready));
    lost += !fed.storedAt[i];
    // Every frame heard once the link was back.
    EXPECT_TRUE(fed.storedAt[i] || fed.sentAt[i] < *fed.linkUp) << fed.calls[i];
  }
  // The first frame waits at most for the next tick, or the one after a pass of
  // the pending answers, after the link's return.
  ASSERT_TRUE(first.has_value());
  EXPECT_LT(*first, Ms(*fed.linkUp - ready) + 2 * links::CycleTick::kCycleInterval + 20 * 800 + 3000);
  std::cout << "[ figure ] kind 0, 20 answers pending, direwolf stopped for a minute: the event loop stood still "
            << longest << " ms at most; link up " << Ms(*fed.linkUp - ready)
            << " ms after the engine was ready, first frame stored after " << *first << " ms, " << lost << " of "
            << kFrames << " frames fed lost\n";
  main.CloseByUser();
  ASSERT_TRUE(main.ShutdownDone());
}

// An engine that takes the connection but does not answer the registration: the
// title says nothing while the registration may still be answered, then that the
// engine is not reached; when it answers a later attempt, the notice goes and the
// RAW list says that it answered.
TEST_F(ProgramRoadTest, AnEngineThatDoesNotAnswerIsSaidMissingAfterItsTime) {
  testing_support::AgwEngine engine;
  engine.answerRegistration = false;
  // Without the hourly ionosphere request the main cycle's upkeep comes at every tick.
  Write("ZEBLON.INI", "USER=SM5XYZ\r\nMODEM=0\r\nHOSTP=" + std::to_string(engine.port()) + "\r\nIONA=0\r\nTEMP=\r\n");
  Program program;
  Form1& main = Open(program);
  auto* live = dynamic_cast<links::LiveRadioLink*>(&main.ForTests().RadioLink());
  ASSERT_NE(live, nullptr);
  links::AgwTcpLink::Limits limits;
  limits.registerMs = 1500;
  limits.retryMs = 300;
  live->Engine().SetLimits(limits);
  const std::string notice = "PACKET ENGINE NOT REACHED AT localhost:" + std::to_string(engine.port()) + ", RETRYING";
  const std::string titleNotice = "PACKET ENGINE NOT REACHED, RETRYING";
  Start(main);
  PumpUntil([&] { return engine.Count('X') == 1; }, 5000);
  ASSERT_EQ(engine.Count('X'), 1);
  PumpUntil([] { return false; }, 500);
  EXPECT_EQ(Title(main).find(titleNotice), std::string::npos) << Title(main);
  EXPECT_FALSE(RawListHas(main, notice));

  PumpUntil([&] { return Title(main).find(titleNotice) != std::string::npos; }, 5000);
  EXPECT_NE(Title(main).find(titleNotice), std::string::npos) << Title(main);
  EXPECT_TRUE(RawListHas(main, notice));

  engine.answerRegistration = true;
  PumpUntil([&] { return Title(main).find(titleNotice) == std::string::npos; }, 20000);
  EXPECT_EQ(Title(main).find(titleNotice), std::string::npos) << Title(main);
  EXPECT_TRUE(main.ForTests().RadioLink().EngineUp()) << engine.Count('X') << " registrations";
  EXPECT_TRUE(RawListHas(main, "PACKET ENGINE AT localhost:" + std::to_string(engine.port()) + " ANSWERED"));
  main.CloseByUser();
  ASSERT_TRUE(main.ShutdownDone());
}

TEST_F(ProgramRoadTest, EngineFramesAreStoredAndDrawnInTheTickThatReceivedThem) {
  testing_support::AgwEngine engine;
  Program program;
  Form1& main = Open(program, engine.port());
  // After every tick, whose receive pass comes at its end: the stations stored, and the
  // stations the map's last drawing knew.
  struct Pass {
    int stored;
    long drawn;
  };
  std::vector<Pass> passes;
  // The tick runs from Timer1's signal, connected before this one: this slot
  // sees every tick's end, the receive pass being its last step that stores.
  QObject::connect(main.ForTests().Timer1(), &QTimer::timeout, [&] {
    auto* map = dynamic_cast<map::MapService*>(&main.ForTests().WindowMap());
    passes.push_back({main.HeardStations().MoniAllCount(), map != nullptr ? map->display().state().MoniAllCount : -1});
  });
  Start(main);
  PumpUntil([&] { return engine.Count('m') == 1; }, 5000);
  ASSERT_TRUE(main.ForTests().RadioLink().EngineUp());
  auto* live = dynamic_cast<links::LiveRadioLink*>(&main.ForTests().RadioLink());
  ASSERT_NE(live, nullptr);
  // The first ticks end early with their web requests; then every tick reaches the pass.
  PumpUntil([&] { return passes.size() >= 2; }, 30000);
  ASSERT_GE(passes.size(), 2u);

  const auto text = [](const std::string& call, const std::string& info) {
    return " 1:Fm " + call + " To APRS Via WIDE1-1 <UI pid=F0 Len=" + std::to_string(info.size()) +
           " PF=0 >[12:00:00]\r" + info + "\r" + std::string(1, '\0');
  };
  const auto position = [&](const std::string& call, int i) {
    return text(call, "!" + std::to_string(5900 + i) + ".50N/01800.00E>" + call);
  };
  // The first pass that stores anything of a burst, by the count of stations
  // before it.
  const auto firstPassAfter = [&](int before) -> Pass {
    for (const Pass& p : passes)
      if (p.stored > before) return p;
    return {-1, -1};
  };

  // A burst of 20 positions among status texts: every one stored and on the map
  // in the pass that received them.
  std::string burst;
  for (int i = 0; i < 20; ++i) {
    burst += engine.MonitorFrame(position("B" + std::to_string(i), i));
    if (i % 4 == 0) burst += engine.MonitorFrame(text("S" + std::to_string(i), ">status"));
  }
  passes.clear();
  engine.Send(burst);
  PumpUntil([&] { return main.HeardStations().MoniAllCount() >= 20; }, 10000);
  ASSERT_EQ(main.HeardStations().MoniAllCount(), 20);
  EXPECT_EQ(firstPassAfter(0).stored, 20);
  EXPECT_EQ(firstPassAfter(0).drawn, 20);

  // One frame alone on a quiet link.
  passes.clear();
  engine.SendMonitor(position("ALONE", 30));
  PumpUntil([&] { return main.HeardStations().MoniAllCount() >= 21; }, 10000);
  EXPECT_EQ(firstPassAfter(20).stored, 21);
  EXPECT_EQ(firstPassAfter(20).drawn, 21);
  EXPECT_NE(Read("U33/LOG/_LOGL_.TXT").find("ALONE"), std::string::npos);

  // 1 000 ill-formed frames ahead of a good one: stored within a tick or two
  // (a pass each cost a whole tick).
  std::string bad;
  for (int i = 0; i < 1000; ++i)
    bad += engine.MonitorFrame(i % 2 == 0 ? "" : " 1:Fm BAD To APRS <RR R2 >[12:00:00]\r", i % 2 == 0 ? 'U' : 'S');
  QElapsedTimer sent;
  sent.start();
  engine.Send(bad + engine.MonitorFrame(position("BEHIND", 35)));
  PumpUntil([&] { return main.HeardStations().MoniAllCount() >= 22; }, 10000);
  ASSERT_EQ(main.HeardStations().MoniAllCount(), 22);
  std::cout << "[ figure ] the window, ticks of 0.2 s: a good frame behind 1000 ill-formed ones stored "
            << sent.elapsed() << " ms after it was sent\n";
  EXPECT_LT(sent.elapsed(), 10 * main.ForTests().Tick().cycleInterval);

  // A flood of empty frames ahead of a good one: the good one is stored, and the
  // RAW list tells how many frames the flood lost.
  engine.Flood(engine.MonitorFrame(""), 100000);
  PumpUntil([&] { return engine.FloodLeft() == 0 && live->Receiver()->EngineTextsDropped() > 0; }, 30000);
  engine.SendMonitor(position("AFTER", 40));
  PumpUntil([&] { return main.HeardStations().MoniAllCount() >= 23; }, 10000);
  ASSERT_EQ(main.HeardStations().MoniAllCount(), 23);
  ASSERT_FALSE(live->Told().empty());
  EXPECT_NE(live->Told().back().find("FRAMES DROPPED - RECEIVE BUFFER FULL"), std::string::npos);
  bool listed = false;
  for (const std::string& line : main.Reception().monitorLines.lines)
    listed = listed || line.find("FRAMES DROPPED") != std::string::npos;
  EXPECT_TRUE(listed);

  main.CloseByUser();
  ASSERT_TRUE(main.ShutdownDone());
}

}  // namespace
}  // namespace zeblon
