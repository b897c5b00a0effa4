// A station left alone: the main window with a PK-232 on a socat pseudo-terminal
// pair and its main cycle ticking. Nothing that happens while nobody watches
// stops the reception: an APRS-IS server that does not verify the login is told
// in the RAW list and in a box that is not modal, and the frames heard while it
// is open are stored and logged. Log lines that a killed program left torn are
// ended before the first new line. A log that is a FIFO is left alone, told
// with the frame that met it; a log renamed over from another folder is followed.
// A watched station's log that cannot be written is told once, with its reason.
// A TNC unplugged and plugged back in is read and gated again without a restart.
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <thread>

#include "links/live_radio_link.h"
#include "links/radio_bringup.h"
#include "links/tnc_commands.h"
#include "main_window/form1.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/qtext.h"
#include "platform/serial_port.h"
#include "reception/station_record.h"
#include "tests/links/aprs_is_server.h"
#include "tests/support/find.h"
#include "tests/support/form1_access.h"
#include "tests/support/program_folder.h"
#include "tests/support/pty_pair.h"
#include "tests/support/tnc_stand_in.h"
#include "tests/support/mouse.h"

namespace zeblon {
namespace {

namespace fs = std::filesystem;

class UnattendedStationTest : public testing_support::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    if (!platform::ProgramExists("socat")) GTEST_SKIP() << "socat is not installed";
    line_ = std::make_unique<testing_support::PtyPair>(folder_, "COM7", "TNC");
    ASSERT_TRUE(line_->ok());
    fs::create_directories(folder_ / "U33" / "LOG");
    // Nobody is there to answer a box that stops the program.
    platform::SetMessageResponder([](const platform::MessageRecord& r) {
      ADD_FAILURE() << "a modal box stopped the program: " << r.title << ": " << r.text;
      return platform::DefaultAnswer(r.buttons, r.defaultButton);
    });
  }
  void TearDown() override {
    form_.reset();
    line_.reset();
    platform::SetMessageResponder(nullptr);
    ProgramFolderTest::TearDown();
  }
  // The main window with the PK-232 (or the TNC `tnc` gives) on COM7 and the logs on, its cycle ticking every 0.2 s.
  // With a stand-in TNC, the start window's set goes to it first, as START sends it.
  Form1& Start(const std::string& extra = "", const std::string& tnc = "MODEM=1\r\nCOM=7\r\nTBAUD=9600\r\n") {
    Write("ZEBLON.INI", "TEMP=" + folder_.string() + "\r\nUSER=QW7TK\r\nCALL=QW7TK\r\n" + tnc +
                            "MSYS=U33\r\nLOGS=1\r\nNOAT=1\r\n" + extra);
    if (standIn_ != nullptr) SendStartWindowSet();
    form_ = std::make_unique<Form1>();
    form_->SetRadioLink(std::make_unique<links::LiveRadioLink>());
    form_->show();
    PumpUntil([&] { return form_->ForTests().Map().state().MapDrawnOnce == 1; });
    EXPECT_EQ(form_->ForTests().RadioLink().TncPortOpen(), line_->ok());
    if (standIn_ == nullptr)
      line_->Read(300);  // the TNC's start-up commands
    else
      PumpUntil([] { return false; }, 300);
    form_->ForTests().Tick().cycleInterval = 200;
    form_->ForTests().Timer1()->start(200);
    return *form_;
  }
  // The window with the TNC of `kind` on COM7, the IGate on to `server`.
  Form1& StartGating(int kind, const links::test::AprsIsLineServer& server) {
    const std::string tnc = kind == 1 ? "MODEM=1\r\nCOM=7\r\nTBAUD=9600\r\n"
                                      : "MODEM=" + std::to_string(kind) + "\r\nSCOMP=7\r\nSBAUD=38400\r\n";
    return Start("IGATE=1\r\nAISRV=127.0.0.1\r\nAIPRT=" + std::to_string(server.Port()) + "\r\n", tnc);
  }
  // What the TNC prints, write by write, each given the time of a few ticks.
  bool PrintWriteByWrite(const std::vector<std::string>& writes) {
    for (const std::string& w : writes) {
      if (!line_->Write(w)) return false;
      PumpUntil([] { return false; }, 700);
    }
    return true;
  }
  // MONI ALL's calls, in the store's order.
  std::vector<std::string> StoredCalls() const {
    std::vector<std::string> calls;
    const reception::StationStore& heard = form_->HeardStations();
    for (int i = 1; i <= heard.MoniAllCount(); ++i)
      calls.emplace_back(reception::RecordView(heard.MoniAll()[i]).Call());
    return calls;
  }
  bool Stored(const std::string& call) const {
    const reception::StationStore& s = form_->HeardStations();
    for (int i = 1; i <= s.MoniAllCount(); ++i)
      if (reception::RecordView(s.MoniAll()[i]).Call() == call) return true;
    return false;
  }
  // The TNC prints a heard frame; true once the ticks have stored its station.
  bool Hear(const std::string& call) {
    EXPECT_TRUE(line_->Write(call + ">WIDE1-1>APRS <UI>:\r\n!5230.00N/01320.00E>heard by the PK-232\r\n"));
    PumpUntil([&] { return Stored(call); }, 5000);
    return Stored(call);
  }
  std::string Log(const std::string& name) { return Read(fs::path("U33") / "LOG" / name); }
  // A FIFO that nothing was written into (it has no reader but the look itself).
  static bool NothingWrittenInto(const fs::path& fifo) {
    if (!fs::is_fifo(fifo)) return false;
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    if (reader < 0) return false;
    char got[16];
    const bool nothing = ::read(reader, got, sizeof got) <= 0;
    ::close(reader);
    return nothing;
  }
  // The lines the RAW list (List1) shows that hold `text`.
  int ShownInList(const std::string& text) const {
    const auto* list = testing_support::Find<platform::ListBox>(*form_, "List1");
    int n = 0;
    for (int i = 0; i < list->ListCount(); ++i) n += list->List(i).find(text) != std::string::npos;
    return n;
  }
  // The lines of the RAW list that hold `text`.
  int InRawList(const std::string& text) const {
    const reception::MonitorLines& m = form_->Reception().monitorLines;
    return static_cast<int>(std::count_if(m.lines.begin(), m.lines.begin() + m.count + 1,
                                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }

  // The start window's TNC set at START, on the TNC's line when it is there (its
  // waits a twentieth as long).
  void SendStartWindowSet() {
    Settings s;
    SetDefaultSettings(SettingsWindow::Main, s, folder_.string(), "");
    ASSERT_TRUE(ReadSettingsFile(folder_ / "ZEBLON.INI", SettingsWindow::Main, s));
    const links::TncSettings t = links::TncSettingsFrom(s, false);
    platform::SerialPort port;
    links::TncRunOptions o;
    o.portNumber = links::TncPortNumber(t);
    o.wait = [](float seconds, bool) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds / 20)); };
    links::RunTncCommandSet(links::TncStartWindowSet(t), port, o);
  }

  std::unique_ptr<testing_support::PtyPair> line_;
  std::unique_ptr<Form1> form_;
  testing_support::TncStandIn* standIn_ = nullptr;  // the TNC on the line, when the test has one
};

TEST_F(UnattendedStationTest, AnUnverifiedLoginIsToldWhileTheStationGoesOnReceiving) {
  links::test::AprsIsLineServer server(links::test::AprsIsLineServer::Answer::Unverified);
  Form1& form = Start("IGATE=1\r\nAISRV=127.0.0.1\r\nAIPRT=" + std::to_string(server.Port()) + "\r\n");
  EXPECT_TRUE(Hear("AB1CD"));
  const std::string told =
      "APRS-IS SERVER 127.0.0.1 DID NOT VERIFY THE LOGIN OF QW7TK (CHECK USER CALL). IGATE STOPPED.";
  auto boxes = [&] {
    std::vector<QMessageBox*> shown;
    for (QMessageBox* b : form.findChildren<QMessageBox*>())
      if (b->isVisible()) shown.push_back(b);
    return shown;
  };
  ASSERT_TRUE(links::test::PumpUntil([&] { return !boxes().empty(); }, 10000));

  // The box is not modal, and the cycle goes on while it stays open: what is
  // heard now is stored and logged.
  QMessageBox* box = boxes().front();
  EXPECT_FALSE(box->isModal());
  EXPECT_EQ(box->windowModality(), Qt::NonModal);
  EXPECT_EQ(platform::FromQ(box->windowTitle()), "ZEBLON  APRS-IS");
  EXPECT_EQ(platform::FromQ(box->text()), told);
  EXPECT_TRUE(Hear("AB2CD"));
  EXPECT_TRUE(Hear("AB3CD"));
  EXPECT_TRUE(box->isVisible());
  EXPECT_NE(Log("_LOGRAW_.TXT").find("AB3CD"), std::string::npos);
  EXPECT_NE(Log("_LOGL_.TXT").find("AB3CD"), std::string::npos);

  // Said once: one box, one RAW list line, one login; the title shows no IGate.
  EXPECT_EQ(boxes().size(), 1u);
  EXPECT_EQ(InRawList("*** " + told), 1);
  ASSERT_EQ(platform::MessageLog().size(), 1u);
  EXPECT_FALSE(platform::MessageLog()[0].modal);
  EXPECT_EQ(server.Connections(), 1);
  EXPECT_EQ(platform::FromQ(form.windowTitle()).find("IGate"), std::string::npos);

  // The user reads it and closes it; the station has gone on all along.
  box->button(QMessageBox::Ok)->click();
  links::test::PumpUntil([&] { return boxes().empty(); }, 2000);
  EXPECT_TRUE(boxes().empty());
  EXPECT_TRUE(Hear("AB4CD"));
}

// Logs whose last line a killed program left without its end (cut at a 4096-byte
// boundary, or between its CR and LF): the first line the next start appends
// stands on a line of its own, and nothing written before is lost.
TEST_F(UnattendedStationTest, TornLogLinesAreEndedBeforeTheFirstNewLine) {
  std::string raw;
  for (int i = 0; raw.size() < 4096; ++i)
    raw += "OLD" + std::to_string(i) + "*>APRS <UI>:\r\n!5230.00N/01320.00E>an old frame\r\n";
  raw.resize(4096);
  ASSERT_NE(raw.back(), '\n');
  const std::string record = std::string(119, 'r') + "\r";
  struct Torn {
    const char* name;
    std::string before, owed;
  } const logs[] = {{"_LOGRAW_.TXT", raw, "\r\n"}, {"_LOGL_.TXT", record, "\n"}, {"_LOG_.TXT", "short lo", "\r\n"}};
  for (const Torn& t : logs) Write(fs::path("U33") / "LOG" / t.name, t.before);

  Start();
  ASSERT_TRUE(Hear("AB5CD"));
  for (const Torn& t : logs) {
    SCOPED_TRACE(t.name);
    const std::string text = Log(t.name);
    ASSERT_EQ(text.substr(0, t.before.size() + t.owed.size()), t.before + t.owed);
    const std::string added = text.substr(t.before.size() + t.owed.size());
    EXPECT_NE(added.find("AB5CD"), std::string::npos) << added;
    ASSERT_GE(added.size(), 2u);
    EXPECT_EQ(added.substr(added.size() - 2), "\r\n");
  }
  // The raw log's new text starts with the heard frame's header.
  EXPECT_EQ(Log("_LOGRAW_.TXT").substr(raw.size() + 2, 5), "AB5CD");
}

// The PK-232 prints a run of junk without a line end (line noise, a TNC gone
// mad), then a good frame right behind it, at once or a few bytes at a time: the
// frame's station appears, and the raw log holds the frame whole under its own
// header. Junk whose last characters could begin a call runs into the call: that
// frame cannot be told and goes whole, never stored under a call it does not
// have, and its payload is not logged under another frame's header. The bytes
// are written from a thread of their own, since the line takes only a few
// kilobytes at a time.
TEST_F(UnattendedStationTest, TheFrameAfterAJunkRunIsStoredWholeWithItsOwnHeader) {
  std::mt19937 random(38);
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // Words of letters and digits, each ended by a blank or a stop.
  auto text = [&](std::size_t n) {
    std::string t;
    while (t.size() < n) {
      for (int i = 1 + static_cast<int>(random() % 8); i > 0; --i) t += letters[random() % letters.size()];
      t += " ,.:"[random() % 4];
    }
    return t;
  };
  std::string noise(40, ' ');
  for (char& c : noise) c = static_cast<char>(0x80 + random() % 0x80);
  struct Run {
    const char* what;
    std::string junk;
    std::size_t piece;  // the frame written this many bytes at a time (0: with the junk)
    bool told;          // the frame can be told from the junk
  };
  const Run runs[] = {
      {"5 kB of text", text(5000), 0, true},
      {"200 kB of text", text(200000), 0, true},
      {"200 kB of NULs", std::string(200000, '\0'), 0, true},
      {"a burst of line noise", noise, 0, true},
      {"5 kB of text, the frame a few bytes at a time", text(5000), 7, true},
      {"200 kB of NULs, the frame a few bytes at a time", std::string(200000, '\0'), 7, true},
      {"text ending in the characters of a call", text(5000) + "QRM", 0, false},
  };
  Start();
  ASSERT_TRUE(Hear("AB1CD"));
  int n = 0;
  for (const Run& r : runs) {
    SCOPED_TRACE(r.what);
    const std::string call = "QW7J" + std::to_string(++n);
    const std::string payload = "!5230.00N/01320.00E>after junk run " + std::to_string(n);
    const std::string frame = call + ">WIDE1-1>APRS <UI>:\r\n" + payload + "\r\n";
    const int stored = form_->HeardStations().MoniAllCount();
    std::atomic<bool> sent{false};
    std::thread writer([&] {
      auto write = [this](std::string_view bytes) { line_->WriteWhole(bytes); };
      if (r.piece == 0) {
        write(r.junk + frame);
      } else {
        write(r.junk);
        for (std::size_t at = 0; at < frame.size(); at += r.piece) {
          std::this_thread::sleep_for(std::chrono::milliseconds(60));
          write(std::string_view(frame).substr(at, r.piece));
        }
      }
      sent = true;
    });
    PumpUntil([&] { return sent && (Stored(call) || !r.told); }, 20000);
    writer.join();
    const std::string raw = Log("_LOGRAW_.TXT");
    if (r.told) {
      EXPECT_TRUE(Stored(call));
      EXPECT_NE(raw.find("\n" + call + "*>WIDE1-1>APRS <UI>:\r\n" + payload + "\r\n"), std::string::npos)
          << raw.substr(raw.size() > 600 ? raw.size() - 600 : 0);
    } else {
      // The frame behind it is stored as usual.
      EXPECT_TRUE(Hear("QW7K" + std::to_string(n)));
      EXPECT_EQ(form_->HeardStations().MoniAllCount(), stored + 1);
      EXPECT_EQ(raw.find(payload), std::string::npos) << raw.substr(raw.size() > 1600 ? raw.size() - 1600 : 0);
    }
  }
}

// The SCS TNC and PTC, the IGate on: a burst of 30 frames in one write, then a
// steady feed of six frames a second over several passes (three seconds apart:
// some 18 frames a pass, as a busy 1200-baud channel gives the program's 6-s
// passes), a message to the user among them. Every frame is stored, logged and
// gated once; the message is shown in the chat and acknowledged through the TNC.
TEST_F(UnattendedStationTest, TheScsTncsStoreAndGateEveryFrameOfABurstAndASteadyFeed) {
  for (const int kind : {5, 6}) {
    SCOPED_TRACE(kind == 5 ? "SCS TNC" : "SCS PTC");
    links::test::AprsIsLineServer server(links::test::AprsIsLineServer::Answer::Verified);
    Start("IGATE=1\r\nAISRV=127.0.0.1\r\nAIPRT=" + std::to_string(server.Port()) + "\r\n",
          "MODEM=" + std::to_string(kind) + "\r\nSCOMP=7\r\nSBAUD=38400\r\n");
    ASSERT_TRUE(links::test::PumpUntil([&] { return form_->ForTests().RadioLink().AprsIsVerified(); }, 10000));
    const std::string prefix = kind == 5 ? "QW5" : "QW6";
    const std::string port = kind == 6 ? "1:" : "";
    int n = 0;
    std::vector<std::string> calls, payloads;
    // The next heard frame, as the TNC prints it.
    auto frame = [&](const std::string& payload = "") {
      const std::string call = prefix + static_cast<char>('A' + n / 10) + std::to_string(n % 10);
      const std::string info =
          payload.empty() ? "!" + std::to_string(5900 + n) + ".00N/01800.00E>heard " + std::to_string(n) : payload;
      ++n;
      calls.push_back(call);
      payloads.push_back(info);
      return port + "fm " + call + " to APRS via WIDE1-1 ctl UI^ pid F0\r\n" + info + "\r\n";
    };
    std::string burst;
    for (int i = 0; i < 30; ++i) burst += frame();
    ASSERT_TRUE(line_->Write(burst));
    PumpUntil([&] { return Stored(calls.back()); }, 10000);

    // The passes three seconds apart; the TNC's end of the line keeps what the program sends.
    form_->ForTests().Tick().cycleInterval = 3000;
    form_->ForTests().Timer1()->start(3000);
    std::string sent;
    const std::string to = ":QW7TK    :";
    for (int i = 0; i < 90; ++i) {
      ASSERT_TRUE(line_->Write(frame(i == 40 ? to + "are you there?{21" : "")));
      PumpUntil([] { return false; }, 166);
      sent += line_->Read(1);
    }
    PumpUntil([&] { return Stored(calls.back()); }, 10000);
    for (int i = 0; i < 50 && sent.find("ack21") == std::string::npos; ++i) sent += line_->Read(100);

    const std::string raw = Log("_LOGRAW_.TXT"), stored = Log("_LOGL_.TXT");
    std::vector<std::string> gated;
    EXPECT_TRUE(links::test::PumpUntil(
        [&] {
          gated = server.Lines();
          return gated.size() > calls.size();  // the login and every frame
        },
        10000));
    for (std::size_t i = 0; i < calls.size(); ++i) {
      SCOPED_TRACE(calls[i]);
      // Stored (MONI ALL keeps the newest only; the log keeps every one), logged once, gated once.
      if (payloads[i][0] == '!') {
        EXPECT_NE(stored.find(" " + calls[i] + " "), std::string::npos);
      }
      const std::string logged = calls[i] + "*>WIDE1-1>APRS <UI>:\r\n" + payloads[i] + "\r\n";
      EXPECT_NE(raw.find(logged), std::string::npos);
      EXPECT_EQ(raw.find(logged, raw.find(logged) + 1), std::string::npos);
      EXPECT_EQ(std::count(gated.begin(), gated.end(), calls[i] + ">APRS,WIDE1-1,qAR,QW7TK:" + payloads[i]), 1);
    }
    // The message is shown and answered on the air.
    bool shown = false;
    for (int i = 0; i < 8; ++i)
      shown = shown || form_->ForTests().Chat().Queue().At(i).text.find("are you there?{21") != std::string::npos;
    EXPECT_TRUE(shown);
    EXPECT_NE(sent.find(":" + calls[30 + 40] + std::string(9 - calls[70].size(), ' ') + ":ack21"), std::string::npos)
        << sent;
    form_.reset();
  }
}

// What a channel with connected sessions and odd stations gives each serial TNC,
// the IGate on: only whole UI frames go to APRS-IS, each once. The SCS TNCs'
// connected-session frames (a line of text, a position) are stored as UI frames
// are and never gated; the PK-232's sources that a lower-case letter touches are
// neither stored nor gated under any call, and the frames behind a header without
// text line (behind a prompt, and across reads) and behind a connected frame
// whose text line ends like a header are stored and gated; no gated line
// carries a header as its payload.
TEST_F(UnattendedStationTest, OnlyWholeUiFramesGoToAprsIs) {
  auto at = [](int n) { return "!59" + std::to_string(10 + n) + ".00N/01806.00E>"; };
  struct Feed {
    int kind;
    std::vector<std::string> writes;  // what the TNC prints, write by write
    std::vector<std::string> stored;  // MONI ALL's calls
    std::vector<std::string> gated;
  };
  auto scs = [](const std::string& port, const std::string& addr, const std::string& ctl, const std::string& text) {
    return port + "fm " + addr + " ctl " + ctl + " pid F0\r\n" + text + "\r\n";
  };
  std::vector<Feed> feeds;
  for (const int kind : {5, 6}) {
    const std::string port = kind == 6 ? "1:" : "";
    const std::string ui = kind == 5 ? "QW5UI" : "QW6UI", end = kind == 5 ? "QW5END" : "QW6END";
    feeds.push_back({kind,
                     {scs(port, "SM3USR to SM2BBS", "I03^", "Hello BBS, this is connected-session text") +
                          scs(port, ui + " to APRS via WIDE1-1", "UI^", at(1) + "between") +
                          scs(port, "SM3USR to SM2BBS via SM2DIG*", "I14^", at(2) + "in a session"),
                      scs(port, "SM2BBS to SM3USR", "I21v", "Hello again") + scs(port, end + " to APRS", "UI^", at(3))},
                     {ui, "SM3USR", end},
                     {ui + ">APRS,WIDE1-1,qAR,QW7TK:" + at(1) + "between", end + ">APRS,qAR,QW7TK:" + at(3)}});
  }
  feeds.push_back(
      {1,
       {"Oh0MI>APRS,WIDE1-1 <UI>:\r\n" + at(4) + "\r\nSM1aBC>APRS <UI>:\r\n" + at(4) +
            "\r\ncmd:Sm3xYZ-7>APRS <UI>:\r\n" + at(4) +
            "\r\ncmd:QW3EMP>APRS <UI>:\r\ncmd:QW3NX1>APRS,WIDE1-1 <UI>:\r\n" + at(5) + "\r\nQW3EMQ>APRS <UI>:\r\n",
        "QW3NX2>APRS <UI>:\r\n" + at(6) + "\r\nQW3CON>QW3PEE <I R1 S2>:\r\nsee you <UI>:\r\n" +
            "QW3NX3>APRS <UI>:\r\n" + at(7) + "\r\n",
        // A payload's second line in the SCS TNC's form, and one ending like a header.
        "fm SENDER to APRS ctl I21^ pid F0\r\nsee you <UI>:\r\n", "QW3NX4>APRS <UI>:\r\n" + at(8) + "\r\n"},
       {"QW3NX1", "QW3NX2", "QW3NX3", "QW3NX4"},
       {"QW3NX1>APRS,WIDE1-1,qAR,QW7TK:" + at(5), "QW3NX2>APRS,qAR,QW7TK:" + at(6), "QW3NX3>APRS,qAR,QW7TK:" + at(7),
        "QW3NX4>APRS,qAR,QW7TK:" + at(8)}});
  for (const Feed& f : feeds) {
    SCOPED_TRACE(f.kind);
    links::test::AprsIsLineServer server(links::test::AprsIsLineServer::Answer::Verified);
    StartGating(f.kind, server);
    ASSERT_TRUE(links::test::PumpUntil([&] { return form_->ForTests().RadioLink().AprsIsVerified(); }, 10000));
    ASSERT_TRUE(PrintWriteByWrite(f.writes));
    PumpUntil([&] { return Stored(f.stored.back()); }, 5000);
    std::vector<std::string> gated;
    links::test::PumpUntil(
        [&] {
          gated = server.Lines();
          return gated.size() > f.gated.size();  // the login and the frames
        },
        5000);
    PumpUntil([] { return false; }, 500);  // time for a line too many
    gated = server.Lines();
    if (!gated.empty()) gated.erase(gated.begin());  // the login
    EXPECT_EQ(gated, f.gated);
    EXPECT_EQ(StoredCalls(), f.stored);
    form_.reset();
  }
}

// What is no UI frame on the air never becomes a station: a connected session's
// text that reads as a UI header, a text line shaped like another frame type's
// header, a header whose source is longer than a call and its text line, the
// PK-232's prompt alone after a header, a text line cut for its length, and the
// frame the line's loss tore. Nor is a header that follows a UI header without
// text line that frame's text: the PK-232's supervisory frames (RJ, RN, FR), the
// PTC's header of another port. The UI frames behind each are stored and gated
// once, the PTC's of every port as those of port 1.
TEST_F(UnattendedStationTest, OnlyFramesPutInAsUiFramesAreStationsAndGated) {
  auto at = [](int n) { return "!59" + std::to_string(10 + n) + ".00N/01806.00E>"; };
  auto scs = [](const std::string& addr, const std::string& ctl, const std::string& text) {
    return "fm " + addr + " ctl " + ctl + " pid F0\r\n" + text + "\r\n";
  };
  const std::string overlong = "!" + std::string(3000, 'x');
  struct Feed {
    int kind;
    std::vector<std::string> writes;  // what the TNC prints, write by write; the line is lost after the last
    std::vector<std::string> stored;  // MONI ALL's calls (of the frames that carry a report)
    std::vector<std::string> gated;
    std::vector<std::string> rawLog;  // lines the raw log holds
  };
  const Feed feeds[] = {
      {5,
       {scs("QW5CON to QW6CON", "I00^", "fm QW9FAS to APRS via WIDE1-1 ctl UI^ pid F0") +
            "!5818.00N/01718.00E>text\r\n" + scs("QW5UI1 to APRS", "UI^", at(1)),
        scs("QW5PAY to APRS", "UI^", "fm here to there ctl meeting"),
        scs("QW5CUT to APRS", "UI^", overlong) + scs("QW5BEH to APRS", "UI^", at(2)),
        "fm QW5TRN to APRS via WIDE1-1 ctl UI^ pid F0\r\n!5900.00N/0180"},
       {"QW5UI1", "QW5BEH"},  // the session's frame and QW5PAY carry no report
       {"QW5UI1>APRS,qAR,QW7TK:" + at(1), "QW5PAY>APRS,qAR,QW7TK:fm here to there ctl meeting",
        "QW5BEH>APRS,qAR,QW7TK:" + at(2)},
       {}},
      {1,
       {"QW1CN2>QW1PEE <I R2 S3>:\r\nQW9FAK>APRS <UI>:\r\n" + at(3) + "\r\nQW1UI2>APRS <UI>:\r\n" + at(4) + "\r\n",
        "QW1PAY>APRS <UI>:\r\nTEST>PAYLOAD [OK]\r\nSomething>Else (OK)\r\nthe line after it\r\n",
        "SM1ABCD>apzzz <UI>:\r\n!5901.89N/01800.41E>T1 x QW9FAL>APRS <UI>:\r\ncmd:\r\n"
        "QW1EMP>APRS <UI>:\r\nSM1ABCE>APZ123 <UI>:\r\n!x\r\nK7HUW-10>APRS <UI>:\r\ncmd:\r\n"
        "QW1NX5>APRS <UI>:\r\n" +
            at(5) + "\r\n",
        "QW1RJ1>APRS <UI>:\r\nQW1X1>QW1Y <RJ R3>\r\nQW1NX6>APRS <UI>:\r\n" + at(7) + "\r\nQW1RN1>APRS <UI>:\r\n",
        "QW1X1>QW1Y <RN R2>\r\nQW1NX7>APRS <UI>:\r\n" + at(8) + "\r\nQW1FR1>APRS <UI>:\r\nQW1X1>QW1Y <FR>\r\n" +
            "QW1NX8>APRS <UI>:\r\n" + at(9) + "\r\n",
        "QW1CUT>APRS <UI>:\r\n" + overlong + "\r\nQW1BEH>APRS <UI>:\r\n" + at(6) + "\r\n",
        "QW1TRN>APRS,WIDE1-1 <UI>:\r\n!5900.00N/0180"},
       {"QW1UI2", "QW1NX5", "QW1NX6", "QW1NX7", "QW1NX8", "QW1BEH"},
       {"QW1UI2>APRS,qAR,QW7TK:" + at(4), "QW1PAY>APRS,qAR,QW7TK:TEST>PAYLOAD [OK]", "QW1NX5>APRS,qAR,QW7TK:" + at(5),
        "QW1NX6>APRS,qAR,QW7TK:" + at(7), "QW1NX7>APRS,qAR,QW7TK:" + at(8), "QW1NX8>APRS,qAR,QW7TK:" + at(9),
        "QW1BEH>APRS,qAR,QW7TK:" + at(6)},
       {"Something>Else (OK)", "the line after it"}},
      // The PTC's headers of ports 2 and 12 behind headers without text line
      // (in the same read, and across reads), a frame of port 1 between them.
      {6,
       {"1:fm QW6EMP to APRS ctl UI^ pid F0\r\n2:fm QW6P2A to APRS via WIDE1-1 ctl UI^ pid F0\r\n" + at(10) +
            "\r\n1:fm QW6P1A to APRS via WIDE1-1 ctl UI^ pid F0\r\n" + at(11) + "\r\n",
        "2:fm QW6EMQ to APRS ctl UI^ pid F0\r\n", "12:fm QW6P12 to APRS ctl UI^ pid F0\r\n" + at(12) + "\r\n",
        "2:fm QW6TRN to APRS via WIDE1-1 ctl UI^ pid F0\r\n!5900.00N/0180"},
       {"QW6P2A", "QW6P1A", "QW6P12"},
       {"QW6P2A>APRS,WIDE1-1,qAR,QW7TK:" + at(10), "QW6P1A>APRS,WIDE1-1,qAR,QW7TK:" + at(11),
        "QW6P12>APRS,qAR,QW7TK:" + at(12)},
       {}},
  };
  for (const Feed& f : feeds) {
    SCOPED_TRACE(f.kind);
    if (!line_) line_ = std::make_unique<testing_support::PtyPair>(folder_, "COM7", "TNC");
    ASSERT_TRUE(line_->ok());
    links::test::AprsIsLineServer server(links::test::AprsIsLineServer::Answer::Verified);
    StartGating(f.kind, server);
    ASSERT_TRUE(links::test::PumpUntil([&] { return form_->ForTests().RadioLink().AprsIsVerified(); }, 10000));
    ASSERT_TRUE(PrintWriteByWrite(f.writes));
    // The line goes away in the middle of the last frame's text line.
    line_.reset();
    PumpUntil([&] { return InRawList("LOST") > 0; }, 5000);
    EXPECT_EQ(InRawList("LOST"), 1);
    PumpUntil([&] { return Stored(f.stored.back()); }, 5000);
    PumpUntil([] { return false; }, 1000);  // time for a line too many
    std::vector<std::string> gated = server.Lines();
    if (!gated.empty()) gated.erase(gated.begin());  // the login
    EXPECT_EQ(gated, f.gated);
    EXPECT_EQ(StoredCalls(), f.stored);
    const std::string rawLog = Log("_LOGRAW_.TXT");
    for (const std::string& l : f.rawLog) EXPECT_NE(rawLog.find(l + "\r\n"), std::string::npos) << l;
    form_.reset();
  }
}

// The raw log and the chat log made FIFOs, without a reader, while an SCS TNC
// feeds frames that give the raw log far more than a pipe holds: nothing waits
// on them. Every frame is stored, logged in the other logs and gated, the RAW
// list tells each FIFO once with what it is, nothing goes into them, and the
// title tells of no full disk. Once the FIFO is gone the raw log is written again.
TEST_F(UnattendedStationTest, LogsThatAreFifosAreLeftAloneWhileEveryFrameIsStoredAndGated) {
  links::test::AprsIsLineServer server(links::test::AprsIsLineServer::Answer::Verified);
  Start("IGATE=1\r\nAISRV=127.0.0.1\r\nAIPRT=" + std::to_string(server.Port()) + "\r\n",
        "MODEM=5\r\nSCOMP=7\r\nSBAUD=38400\r\n");
  ASSERT_TRUE(links::test::PumpUntil([&] { return form_->ForTests().RadioLink().AprsIsVerified(); }, 10000));
  auto frame = [](const std::string& call, const std::string& info) {
    return "fm " + call + " to APRS via WIDE1-1 ctl UI^ pid F0\r\n" + info + "\r\n";
  };
  // The TNC's whole text, as fast as the line takes it.
  auto feed = [&](const std::string& bytes) {
    std::size_t sent = 0;
    for (int i = 0; i < 500 && sent < bytes.size(); ++i) {
      const ssize_t n = ::write(line_->fd(), bytes.data() + sent, bytes.size() - sent);
      if (n > 0) sent += static_cast<std::size_t>(n);
      if (sent < bytes.size()) PumpUntil([] { return false; }, 20);
    }
    return sent == bytes.size();
  };
  ASSERT_TRUE(feed(frame("QW5ZZ", "!5930.00N/01800.00E>before")));
  PumpUntil([&] { return Stored("QW5ZZ"); }, 5000);
  ASSERT_TRUE(Stored("QW5ZZ"));

  const fs::path logs = form_->Reception().settings().dataFolder / "LOG";
  const fs::path raw = logs / "_LOGRAW_.TXT", chatLog = logs / "_CHATLOG.TXT";
  ASSERT_TRUE(fs::is_regular_file(raw));
  fs::remove(raw);
  fs::remove(chatLog);
  ASSERT_EQ(::mkfifo(raw.c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo(chatLog.c_str(), 0644), 0);

  // 280 frames at 40 a second, two of them messages to the user: some 85 kB of raw log.
  std::vector<std::string> calls, payloads;
  const std::string comment(220, 'c');
  auto frames = [&](int from, int to) {
    for (int n = from; n < to; ++n) {
      const std::string call = std::string("QW5") + static_cast<char>('A' + n / 26) + static_cast<char>('A' + n % 26);
      const std::string info = n == 5 || n == 15
                                   ? ":QW7TK    :are you there " + std::to_string(n) + "{" + std::to_string(n)
                                   : "!" + std::to_string(5900 + n % 60) + ".00N/01800.00E>" + comment;
      calls.push_back(call);
      payloads.push_back(info);
      ASSERT_TRUE(feed(frame(call, info)));
      if (n % 10 == 9) PumpUntil([] { return false; }, 250);
    }
    PumpUntil([&] { return Stored(calls.back()); }, 10000);
    ASSERT_TRUE(Stored(calls.back()));
  };
  frames(0, 30);
  // Told once each, with what they are.
  for (const fs::path& fifo : {raw, chatLog}) {
    SCOPED_TRACE(fifo.string());
    EXPECT_EQ(InRawList("*** " + fifo.string() + " CANNOT BE WRITTEN (" + fifo.string() +
                        " is a FIFO, not a plain file) ***"),
              1);
  }
  frames(30, 280);
  // The RAW list keeps its newest 400 lines: none of them tells it again.
  EXPECT_EQ(InRawList("CANNOT BE WRITTEN"), 0);

  std::vector<std::string> gated;
  EXPECT_TRUE(links::test::PumpUntil(
      [&] {
        gated = server.Lines();
        return gated.size() > calls.size() + 1;  // the login, the first frame and every frame since
      },
      20000));
  const std::string stored = Log("_LOGL_.TXT");
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(calls[i]);
    if (payloads[i][0] == '!') {
      EXPECT_NE(stored.find(" " + calls[i] + " "), std::string::npos);
    }
    EXPECT_EQ(std::count(gated.begin(), gated.end(), calls[i] + ">APRS,WIDE1-1,qAR,QW7TK:" + payloads[i]), 1);
  }
  bool shown = false;
  for (int i = 0; i < 8; ++i)
    shown = shown || form_->ForTests().Chat().Queue().At(i).text.find("are you there 15{15") != std::string::npos;
  EXPECT_TRUE(shown);
  // Nothing went into them.
  for (const fs::path& fifo : {raw, chatLog}) EXPECT_TRUE(NothingWrittenInto(fifo)) << fifo;
  form_->ForTests().CycleSteps().radio.TitleFieldsAndAgeing();
  const std::string title = platform::FromQ(form_->windowTitle());
  EXPECT_EQ(title.find("DISK FULL"), std::string::npos) << title;

  // The FIFO taken away: the raw log is a file again.
  fs::remove(raw);
  ASSERT_TRUE(feed(frame("QW5ZY", "!5930.00N/01800.00E>after")));
  PumpUntil([&] { return Stored("QW5ZY"); }, 5000);
  EXPECT_TRUE(Stored("QW5ZY"));
  EXPECT_NE(Log("_LOGRAW_.TXT").find("QW5ZY"), std::string::npos);
  form_.reset();
}

// A copy of the report log put back while the program runs: renamed over the
// open log from another folder, it takes the next frames' lines. A FIFO renamed
// over it the same way is told in the RAW list with the frame that met it, once,
// and nothing is written into it; once a file is back, the lines go there.
TEST_F(UnattendedStationTest, ALogRenamedOverFromAnotherFolderTakesTheNextLines) {
  Start();
  ASSERT_TRUE(Hear("AB1CD"));
  const fs::path logs = form_->Reception().settings().dataFolder / "LOG", elsewhere = folder_ / "RESTORED";
  const fs::path shortLog = logs / "_LOG_.TXT";
  fs::create_directories(elsewhere);
  // Everything the pass of a frame does is done once the pass is over.
  auto hearWhole = [&](const std::string& call) {
    const bool stored = Hear(call);
    PumpUntil([] { return false; }, 300);
    return stored;
  };

  // A plain file.
  Write(fs::path("RESTORED") / "_LOG_.TXT", "restored line\r\n");
  fs::rename(elsewhere / "_LOG_.TXT", shortLog);
  for (const char* call : {"AB2CD", "AB3CD"}) ASSERT_TRUE(hearWhole(call));
  std::string text = Log("_LOG_.TXT");
  EXPECT_EQ(text.rfind("restored line\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("AB2CD"), std::string::npos) << text;
  EXPECT_NE(text.find("AB3CD"), std::string::npos) << text;
  EXPECT_EQ(text.find("AB1CD"), std::string::npos) << text;

  // A FIFO: told in the list with the frame that met it, and never again.
  ASSERT_EQ(::mkfifo((elsewhere / "_LOG_.TXT").c_str(), 0644), 0);
  fs::rename(elsewhere / "_LOG_.TXT", shortLog);
  const std::string notice =
      "*** " + shortLog.string() + " CANNOT BE WRITTEN (" + shortLog.string() + " is a FIFO, not a plain file) ***";
  ASSERT_TRUE(hearWhole("AB4CD"));
  EXPECT_EQ(ShownInList(notice), 1);
  for (const char* call : {"AB5CD", "AB6CD"}) ASSERT_TRUE(hearWhole(call));
  EXPECT_EQ(ShownInList(notice), 1);
  EXPECT_EQ(InRawList("CANNOT BE WRITTEN"), 1);
  EXPECT_EQ(InRawList("THE LOG FILES"), 0);
  EXPECT_NE(Log("_LOGL_.TXT").find("AB6CD"), std::string::npos);
  EXPECT_TRUE(NothingWrittenInto(shortLog));

  // A file again, renamed over the FIFO.
  Write(fs::path("RESTORED") / "_LOG_.TXT", "");
  fs::rename(elsewhere / "_LOG_.TXT", shortLog);
  ASSERT_TRUE(hearWhole("AB7CD"));
  text = Log("_LOG_.TXT");
  EXPECT_NE(text.find("AB7CD"), std::string::npos) << text;
}

// The watched station's log (MONI 1), rewritten at each of its reports, made a
// FIFO or read-only: the RAW list tells it once, with the writer's reason, at
// the start where the start-up's restore meets it or with the report that
// meets it, and never says it is written again while it is not. Once it can be
// written, the next report says so once and the log holds the whole track.
TEST_F(UnattendedStationTest, AMoniOneLogThatCannotBeWrittenIsToldOnceWithItsReason) {
  const struct {
    const char* what;
    std::function<void(const fs::path&)> spoil, mend;
    std::string why;
    bool toldAtStart;
  } cases[] = {
      {"a FIFO", [](const fs::path& log) { ASSERT_EQ(::mkfifo(log.c_str(), 0644), 0); },
       [](const fs::path& log) { fs::remove(log); }, "a FIFO, not a plain file", false},
      {"read-only",
       [&](const fs::path& log) {
         Write(fs::path("U33") / "LOG" / "AB1CD.TXT", "");
         fs::permissions(log, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       [](const fs::path& log) { fs::permissions(log, fs::perms::owner_read | fs::perms::owner_write); },
       "the file is read-only", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path log = folder_ / "U33" / "LOG" / "AB1CD.TXT";
    fs::remove_all(log);
    c.spoil(log);
    Start("CALL=AB1CD\r\n");
    const std::string refusal = "*** CANNOT WRITE " + log.string() + " (" + c.why + ") ***";
    const std::string again = "*** THE MONI 1 LOG " + log.string() + " IS WRITTEN AGAIN ***";
    // A report of the watched station at another place each time, taken whole.
    int reports = 0;
    auto report = [&] {
      ++reports;
      const std::string payload = "!52" + std::to_string(10 + reports) + ".00N/01320.00E>watched";
      EXPECT_TRUE(line_->Write("AB1CD>WIDE1-1>APRS <UI>:\r\n" + payload + "\r\n"));
      PumpUntil([&] { return form_->HeardStations().MoniOneCount() == reports; }, 5000);
      PumpUntil([] { return false; }, 300);
      return form_->HeardStations().MoniOneCount() == reports;
    };
    EXPECT_EQ(ShownInList(refusal), c.toldAtStart ? 1 : 0);
    ASSERT_TRUE(report());
    EXPECT_EQ(ShownInList(refusal), 1);  // with the report that met it
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(report());
    EXPECT_EQ(ShownInList(refusal), 1);
    EXPECT_EQ(ShownInList("CANNOT WRITE"), 1);
    EXPECT_EQ(ShownInList("WRITTEN AGAIN"), 0);
    EXPECT_EQ(ShownInList("THE LOG FILES"), 0);

    c.mend(log);
    ASSERT_TRUE(report());
    EXPECT_EQ(ShownInList(again), 1);
    ASSERT_TRUE(report());
    EXPECT_EQ(ShownInList("WRITTEN AGAIN"), 1);
    EXPECT_EQ(ShownInList(refusal), 1);
    std::string text;
    ASSERT_TRUE(ReadWholeFile(log, text));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), reports) << text;
    form_.reset();
    platform::ClearMessageLog();
  }
}

// A timer that ticks every 20 ms on the window's event loop and keeps the
// longest gap between two of its ticks: how long the window stood still.
class StillnessProbe {
 public:
  StillnessProbe() {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (since_.isValid())
        longest_ = std::max(longest_, since_.restart());
      else
        since_.start();
    });
    timer_.start();
  }
  // The longest gap, the one still open included.
  qint64 LongestMs() const { return std::max(longest_, since_.isValid() ? since_.elapsed() : 0); }

 private:
  QTimer timer_;
  QElapsedTimer since_;
  qint64 longest_ = 0;
};

// A frame of `call` with `payload` (via WIDE1-1 to APRS) that a serial TNC of
// `kind` hears: the line the IGate sends of it, and the text the TNC prints
// (1 PK-232, 5 SCS TNC, 6 SCS PTC on its port 1).
struct HeardFrame {
  std::string call, gated, text;
};
HeardFrame Heard(int kind, const std::string& call, const std::string& payload) {
  HeardFrame f;
  f.call = call;
  f.gated = call + ">APRS,WIDE1-1,qAR,QW7TK:" + payload;
  f.text = kind == 1 ? call + ">WIDE1-1>APRS <UI>:\r\n" + payload + "\r\n"
                     : std::string(kind == 6 ? "1:" : "") + "fm " + call + " to APRS via WIDE1-1 ctl UI^ pid F0\r\n" +
                           payload + "\r\n";
  return f;
}

// A call of the TNC's kind: `prefix` and `n` in `digits` digits of base 36.
std::string NumberedCall(const std::string& prefix, int n, int digits) {
  const char* const base36 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string call = prefix;
  for (int k = 0; k < digits; ++k, n /= 36) call += base36[n % 36];
  return call;
}

// Frame `n` of a feed `mark` that a TNC of `kind` hears: a station of its own.
HeardFrame FrameHeard(int kind, char mark, int n) {
  return Heard(kind, NumberedCall("Q" + std::to_string(kind) + mark, n, 3),
               "!59" + std::to_string(10 + n % 50) + ".00N/01800.00E>" + mark + std::to_string(n));
}

// A serial TNC of `kind` (1 PK-232, 5 SCS TNC, 6 SCS PTC) that prints `rate`
// frames a second, each of another station, from a thread of its own, as the
// channel gives them: a number of them (Limit), or until it is stopped.
class FastTncFeed {
 public:
  FastTncFeed(testing_support::PtyPair& line, int kind, int rate) : line_(line), kind_(kind), rate_(rate) {}
  ~FastTncFeed() { Stop(); }

  void Start() {
    writer_ = std::thread([this] {
      const auto t0 = std::chrono::steady_clock::now();
      for (int i = 0; limit_ < 0 || i < limit_; ++i) {
        std::this_thread::sleep_until(t0 + std::chrono::microseconds(1000000LL * i / rate_));
        if (stop_ || !Write(Frame(i))) return;
        fed_ = i + 1;
      }
    });
  }
  // Feeds `frames` frames and ends.
  void Limit(int frames) { limit_ = frames; }
  void Stop() {
    stop_ = true;
    if (writer_.joinable()) writer_.join();
  }
  int Fed() const { return fed_; }
  bool Done() const { return limit_ >= 0 && fed_ == limit_; }

 private:
  // Frame `i` as the TNC prints it: a call (of the kind's own) and a position of its own.
  std::string Frame(int i) const {
    const std::string lat = std::to_string(5000 + i % 3000) + "." + std::to_string(10 + i % 80) + "N";
    return Heard(kind_, NumberedCall("Q" + std::to_string(kind_), i, 4),
                 "!" + lat + "/01800.00E>fast feed " + std::to_string(i))
        .text;
  }
  // Written whole, however long the line takes; false when the line failed or the feed was stopped first.
  bool Write(std::string_view bytes) {
    return line_.WriteWhole(bytes, [this] { return !stop_; });
  }

  testing_support::PtyPair& line_;
  int kind_, rate_;
  int limit_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<int> fed_{0};
  std::thread writer_;
};

// The rate and length of the feed; ZEBLON_FEED_RATE and ZEBLON_FEED_SECONDS set
// others for a run by hand (the figures of a longer or faster feed of kind 5).
int FeedSetting(const char* name, int standard) {
  const char* v = std::getenv(name);
  return v != nullptr && std::atoi(v) > 0 ? std::atoi(v) : standard;
}

const char* KindName(int kind) { return kind == 1 ? "PK-232" : kind == 5 ? "SCS TNC" : "SCS PTC"; }

class FastFeedTest : public UnattendedStationTest {
 protected:
  // The window with the serial TNC of `kind`, its main cycle ticking every half
  // second (the full ticks counted) and the SCS reads waiting their real 10 ms.
  void StartTnc(int kind) {
    form_.reset();
    if (kind == 1)
      Start();
    else
      Start("", "MODEM=" + std::to_string(kind) + "\r\nSCOMP=7\r\nSBAUD=38400\r\n");
    platform::SetWaitClock(nullptr);
    form_->ForTests().Tick().cycleInterval = 500;
    form_->ForTests().Timer1()->start(500);
    ticks_ = 0;
    form_->ForTests().Tick().clock = [this] {
      ++ticks_;  // read once in every full tick
      return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    storedBefore_ = StoredInLog();
  }
  // The frames stored since the start: the new lines of the long report log.
  int Stored() { return StoredInLog() - storedBefore_; }
  int StoredInLog() {
    const std::string log = Log("_LOGL_.TXT");
    return static_cast<int>(std::count(log.begin(), log.end(), '\n'));
  }
  int ticks_ = 0;
  int storedBefore_ = 0;
};

// A serial TNC prints 100 frames a second (the SCS TNC for five seconds, the
// others for two), faster than the main cycle's passes come: every frame is
// stored, and the window is never still for more than a moment meanwhile (a
// pass takes what waited when it began, and the next one comes at once through
// the event loop).
TEST_F(FastFeedTest, ATncPrintingFastKeepsEveryFrameAndTheWindowLive) {
  const int rate = FeedSetting("ZEBLON_FEED_RATE", 100);
  struct Case {
    int kind, seconds;
  } const cases[] = {{5, FeedSetting("ZEBLON_FEED_SECONDS", 5)}, {1, 2}, {6, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(KindName(c.kind));
    StartTnc(c.kind);
    FastTncFeed feed(*line_, c.kind, rate);
    feed.Limit(rate * c.seconds);
    StillnessProbe probe;
    feed.Start();
    PumpUntil([&] { return feed.Done() && Stored() >= feed.Fed(); }, (c.seconds + 60) * 1000);
    const int fed = feed.Fed(), stored = Stored();
    const qint64 still = probe.LongestMs();
    std::printf("%s, %d s at %d frames/s: %d of %d frames stored, the window still for %lld ms at most\n",
                KindName(c.kind), c.seconds, rate, stored, fed, static_cast<long long>(still));
    EXPECT_EQ(fed, rate * c.seconds);
    EXPECT_EQ(stored, fed);
    EXPECT_LT(still, 1000);
  }
}

// The feed goes on while the test looks: for three seconds the window stays
// live, the main cycle's tick keeps coming (half-second ticks, whereas each
// pass restarts Timer1's count), and what came a second ago is stored by now;
// every frame of it is stored once the feed stops.
TEST_F(FastFeedTest, ATncThatNeverStopsPrintingLeavesTheWindowLive) {
  const int rate = FeedSetting("ZEBLON_FEED_RATE", 100);
  for (const int kind : {5, 1}) {
    SCOPED_TRACE(KindName(kind));
    StartTnc(kind);
    FastTncFeed feed(*line_, kind, rate);
    StillnessProbe probe;
    feed.Start();
    QElapsedTimer t;
    t.start();
    int behind = 0;
    while (t.elapsed() < 3000) {
      PumpUntil([] { return false; }, 250);
      if (t.elapsed() >= 1500) behind = std::max(behind, feed.Fed() - rate - Stored());
    }
    const qint64 still = probe.LongestMs();
    const int ticks = ticks_;
    feed.Stop();
    std::printf("%s, endless feed at %d frames/s: the window still for %lld ms at most, %d full ticks in 3 s\n",
                KindName(kind), rate, static_cast<long long>(still), ticks);
    EXPECT_LT(still, 1000);
    EXPECT_GE(ticks, 3);
    EXPECT_LE(behind, 0);
    PumpUntil([&] { return Stored() >= feed.Fed(); }, 30000);
    EXPECT_EQ(Stored(), feed.Fed());
  }
}

// What a TNC hears from a busy channel: a frame every 50 ms (twenty a second),
// from a thread of its own. Each is printed when the TNC monitors then, and is
// owed to the store and the IGate; the others the TNC never printed.
class HeardFeed {
 public:
  HeardFeed(testing_support::TncStandIn& tnc, int kind, char mark) : tnc_(tnc), kind_(kind), mark_(mark) {}
  ~HeardFeed() { Stop(); }
  void Start() {
    stop_ = false;
    thread_ = std::thread([this] {
      for (int n = 0; !stop_; ++n) {
        const HeardFrame f = FrameHeard(kind_, mark_, n);
        if (tnc_.Hear(f.text)) {
          std::lock_guard<std::mutex> lock(mutex_);
          printed_.push_back(f);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    });
  }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  std::vector<HeardFrame> Printed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return printed_;
  }

 private:
  testing_support::TncStandIn& tnc_;
  int kind_;
  char mark_;
  std::atomic<bool> stop_{true};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<HeardFrame> printed_;
};

// The commands of START's set that set a TNC of `kind` up, as the TNC takes them.
std::vector<std::string> SetUpCommands(int kind) {
  if (kind == 1) return {"MONITOR 5", "MFROM ALL", "MYCALL QW7TK", "K"};
  if (kind == 5) return {"%R", "MU", "IQW7TK"};
  return {"TERM 0", "MYCALL QW7TK", "PAC", "MONITOR 1", "K"};
}

bool Has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

std::string Joined(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += "[" + s + "]";
  return out;
}

// A serial TNC of each kind on its line, the IGate on. The TNC is a stand-in
// that keeps its state as a TNC does: it prints what it hears only once START's
// commands told it to monitor, and forgets them when it loses its power with its
// line (tests/support/tnc_stand_in.h).
class SerialTncLineTest : public UnattendedStationTest {
 protected:
  void TearDown() override {
    form_.reset();
    tnc_.reset();
    standIn_ = nullptr;
    UnattendedStationTest::TearDown();
  }
  // The stand-in TNC of `kind` switched on (or, `present` false, not there:
  // its line pulled), on COM7 as an operator links it, to the name its adapter
  // has while it is plugged in (a /dev/serial/by-id name), then START with the
  // IGate on to `server`, the waits on the real clock.
  void StartWith(int kind, const links::test::AprsIsLineServer& server, bool present = true,
                 const std::string& extra = "") {
    kind_ = kind;
    line_.reset();
    fs::remove(folder_ / "COM7");
    fs::create_directories(folder_ / "by-id");
    line_ = std::make_unique<testing_support::PtyPair>(folder_ / "by-id", "usb-TNC-if00", "TNC");
    ASSERT_TRUE(line_->ok());
    fs::create_symlink(folder_ / "by-id" / "usb-TNC-if00", folder_ / "COM7");
    tnc_ = std::make_unique<testing_support::TncStandIn>(*line_, kind);
    standIn_ = tnc_.get();
    if (present)
      tnc_->PowerOn();
    else
      line_->Pull();
    platform::SetWaitClock(nullptr);
    const std::string port = kind == 1 ? "MODEM=1\r\nCOM=7\r\nTBAUD=9600\r\n"
                                       : "MODEM=" + std::to_string(kind) + "\r\nSCOMP=7\r\nSBAUD=38400\r\n";
    Start("IGATE=1\r\nAISRV=127.0.0.1\r\nAIPRT=" + std::to_string(server.Port()) + "\r\n" + extra, port);
    ASSERT_TRUE(links::test::PumpUntil([&] { return form_->ForTests().RadioLink().AprsIsVerified(); }, 10000));
  }
  // The commands START sends a TNC present, as a TNC received them: the start
  // window's set, then the main window's bring-up.
  std::string StartCommands() {
    const links::TncSettings t =
        links::TncSettingsFrom(form_->CurrentSettings(), form_->ForTests().TxSetup().Identity().HfDualOn());
    return links::SentBytes(links::TncStartSet(t));
  }
  // The TNC (or `tnc`) hears frames `first` … `last` (of another station each)
  // and prints them, written together; true once all are stored and gated.
  // False at once when the TNC does not monitor: it prints nothing.
  bool Hear(links::test::AprsIsLineServer& server, int first, int last, testing_support::TncStandIn* tnc = nullptr) {
    std::string text;
    for (int n = first; n <= last; ++n) {
      const HeardFrame f = Heard(kind_, "QW" + std::to_string(kind_) + "LB" + std::to_string(n),
                                 "!59" + std::to_string(10 + n) + ".00N/01800.00E>heard " + std::to_string(n));
      calls_.push_back(f.call);
      gated_.push_back(f.gated);
      text += f.text;
    }
    if (!(tnc != nullptr ? tnc : tnc_.get())->Hear(text)) return false;
    return links::test::PumpUntil(
        [&] { return Stored(calls_.back()) && server.Lines().size() > gated_.size(); },  // the login and the frames
        10000);
  }
  // Every frame heard so far stored, and gated once, in order.
  void ExpectEveryFrameStoredAndGatedOnce(const links::test::AprsIsLineServer& server) {
    PumpUntil([] { return false; }, 500);  // time for a line too many
    std::vector<std::string> lines = server.Lines();
    if (!lines.empty()) lines.erase(lines.begin());  // the login
    EXPECT_EQ(lines, gated_);
    for (const std::string& call : calls_) EXPECT_TRUE(Stored(call)) << call;
  }
  // The TNC's line pulled (the TNC loses its power with it): true once the RAW
  // list says the line is lost.
  bool PullTheLine() {
    tnc_->Pull();
    return links::test::PumpUntil([&] { return InRawList(Line("LOST")) == 1; }, 5000);
  }
  // Frames the TNC printed from a feed of its own (HeardFeed): owed to the store
  // and the IGate, in their order, after those heard so far.
  void Owe(const std::vector<HeardFrame>& printed) {
    for (const HeardFrame& f : printed) {
      calls_.push_back(f.call);
      gated_.push_back(f.gated);
    }
  }
  // Every frame owed so far stored and gated (the login first).
  bool AllStoredAndGated(const links::test::AprsIsLineServer& server) const {
    return server.Lines().size() > gated_.size() &&
           std::all_of(calls_.begin(), calls_.end(), [&](const std::string& c) { return Stored(c); });
  }
  std::string Title() const { return platform::FromQ(form_->windowTitle()); }
  // The TNC's line is open, its set over, and it answered: the title says
  // nothing of its line (the RAW list's notices may have scrolled away under
  // the frames of a busy channel).
  bool SetUpAndBack() {
    const std::string title = Title();
    return Link().TncPortOpen() && !Link().TncSettingUp() && title.find("LINE TO THE") == std::string::npos &&
           title.find("NO ANSWER") == std::string::npos && title.find("SETTING UP") == std::string::npos;
  }
  std::string Line(const std::string& state) const {
    return "LINE TO THE " + links::TncKindName(kind_) + " ON COM7 " + state;
  }
  links::RadioLinkService& Link() { return form_->ForTests().RadioLink(); }

  int kind_ = 0;
  std::unique_ptr<testing_support::TncStandIn> tnc_;
  std::vector<std::string> calls_, gated_;
};

class LineBackTest : public SerialTncLineTest, public ::testing::WithParamInterface<int> {};

std::string KindTestName(const ::testing::TestParamInfo<int>& p) {
  return p.param == 1 ? "Pk232" : p.param == 5 ? "ScsTnc" : "ScsPtc";
}

// The TNC's line pulled (a USB adapter, a TNC switched off with its own USB
// port: it forgets its settings) and plugged back in on the same link 10 s
// later. While it is missing the window stays live and the main cycle ticks on,
// and the title and the RAW list say the loss, once. Within seconds of its
// return the port is open again on the same link and the TNC receives START's
// commands again, every one in order, as it received them at START, while the
// window stays live; the manual beacon clicked meanwhile reaches it after the
// last of them, once. The RAW list says the line is back, the title's notice is
// gone, and every frame heard from then on is stored and gated once, without a
// restart or a click; the frames heard before the loss stay.
TEST_P(LineBackTest, ATncPluggedBackInGetsStartsCommandsAndIsReadAndGatedAgain) {
  links::test::AprsIsLineServer server(links::test::AprsIsLineServer::Answer::Verified);
  StartWith(GetParam(), server, true, "TXON=0\r\nUUN=6580.5\r\nUUE=650.5\r\n");
  if (HasFatalFailure()) return;
  int ticks = 0;
  form_->ForTests().Tick().clock = [&ticks] {
    ++ticks;  // read once in every full tick
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  };
  const std::string atStart = tnc_->Received();
  EXPECT_EQ(atStart, StartCommands());
  ASSERT_TRUE(Hear(server, 1, 3));

  tnc_->Pull();
  ASSERT_TRUE(links::test::PumpUntil([&] { return InRawList(Line("LOST")) == 1; }, 5000));
  {
    StillnessProbe probe;
    const int ticksBefore = ticks;
    PumpUntil([] { return false; }, 10000);
    EXPECT_LT(probe.LongestMs(), 1000);
    EXPECT_GE(ticks - ticksBefore, 10);  // some 50 ticks of 0.2 s
  }
  EXPECT_FALSE(Link().TncPortOpen());
  EXPECT_EQ(InRawList(Line("LOST")), 1);
  EXPECT_NE(Title().find(Line("LOST")), std::string::npos) << Title();

  // TX ! clicked while the TNC gets its commands.
  auto* txBox = testing_support::Find<platform::CheckBox>(*form_, "Check6");
  ASSERT_EQ(txBox->Caption(), "TX !");
  // The window's longest stillness while the TNC got them is taken meanwhile:
  // the beacon's own transmit wait (0.8 s) comes after them.
  StillnessProbe probe;
  qint64 stillDuringSet = -1;
  bool clicked = false;
  QTimer clicker;
  QObject::connect(&clicker, &QTimer::timeout, [&] {
    if (!Link().TncSettingUp()) return;
    stillDuringSet = probe.LongestMs();
    if (clicked || tnc_->Received().size() < 8) return;
    clicked = true;
    testing_support::ClickWith(*txBox, Qt::LeftButton);
  });
  clicker.start(50);
  tnc_->ForgetReceived();
  ASSERT_TRUE(tnc_->Plug());
  ASSERT_TRUE(links::test::PumpUntil([&] { return Link().TncPortOpen() && InRawList(Line("BACK")) == 1; }, 60000));
  std::printf("%s back: START's commands again, the window still for %lld ms at most while they went, %lld ms in all\n",
              links::TncKindName(kind_).c_str(), static_cast<long long>(stillDuringSet),
              static_cast<long long>(probe.LongestMs()));
  EXPECT_GE(stillDuringSet, 0);
  EXPECT_LT(stillDuringSet, 500);
  EXPECT_LT(probe.LongestMs(), 1000);
  clicker.stop();
  EXPECT_TRUE(clicked);
  PumpUntil([&] { return tnc_->Received().size() > atStart.size(); }, 3000);
  PumpUntil([] { return false; }, 1000);  // time for a beacon too many
  const std::string again = tnc_->Received();
  ASSERT_GE(again.size(), atStart.size());
  EXPECT_EQ(again.substr(0, atStart.size()), atStart);
  // The beacon, one CR-ended line after START's commands.
  const std::string beacon = again.substr(atStart.size());
  EXPECT_EQ(std::count(beacon.begin(), beacon.end(), '\r'), 1) << beacon;
  EXPECT_TRUE(!beacon.empty() && (beacon.front() == '=' || beacon.front() == '!') && beacon.back() == '\r') << beacon;
  EXPECT_TRUE(tnc_->Monitoring());
  EXPECT_EQ(Title().find("LINE TO THE"), std::string::npos) << Title();
  EXPECT_EQ(Title().find("SETTING UP"), std::string::npos) << Title();

  ASSERT_TRUE(Hear(server, 4, 8));
  ExpectEveryFrameStoredAndGatedOnce(server);
  EXPECT_EQ(InRawList(Line("LOST")), 1);
  EXPECT_EQ(InRawList(Line("BACK")), 1);
}

// A TNC not there at START (its line missing) and plugged in 5 s after: it
// receives every command START sends a TNC present, in order, the RAW list says
// the line is opened, and what it hears is stored and gated once.
TEST_P(LineBackTest, ATncPluggedInAfterStartGetsStartsCommands) {
  links::test::AprsIsLineServer server(links::test::AprsIsLineServer::Answer::Verified);
  platform::SetMessageResponder([](const platform::MessageRecord& r) {
    return platform::DefaultAnswer(r.buttons, r.defaultButton);  // START's box: the port did not open
  });
  StartWith(GetParam(), server, false);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Link().TncPortOpen());
  EXPECT_NE(Title().find(Line("NOT OPEN")), std::string::npos) << Title();
  PumpUntil([] { return false; }, 5000);

  ASSERT_TRUE(tnc_->Plug());
  ASSERT_TRUE(links::test::PumpUntil([&] { return Link().TncPortOpen() && InRawList(Line("OPENED")) == 1; }, 60000));
  EXPECT_EQ(tnc_->Received(), StartCommands());
  EXPECT_EQ(Title().find("LINE TO THE"), std::string::npos) << Title();
  ASSERT_TRUE(Hear(server, 1, 4));
  ExpectEveryFrameStoredAndGatedOnce(server);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LineBackTest, ::testing::Values(1, 5, 6), KindTestName);

// A device on the line that answers nothing (the TNC's path taken by another
// device while the TNC was away): it gets START's commands, but the line is not
// said to be back; the RAW list and the title say that nothing answered, and
// the port stays open. The TX setup's OK sends START's commands again; once the
// TNC answers them, the line is back.
TEST_F(SerialTncLineTest, ADeviceThatAnswersNothingIsNotSaidToBeBack) {
  links::test::AprsIsLineServer server(links::test::AprsIsLineServer::Answer::Verified);
  StartWith(5, server, true, "TXSY=62\r\n");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(PullTheLine());
  tnc_->SetSilent(true);
  tnc_->ForgetReceived();
  ASSERT_TRUE(tnc_->Plug());
  const std::string noAnswer = "NO ANSWER FROM THE SCS TNC ON COM7";
  ASSERT_TRUE(links::test::PumpUntil([&] { return InRawList(noAnswer) == 1; }, 30000));
  EXPECT_EQ(tnc_->Received(), StartCommands());
  EXPECT_TRUE(Link().TncPortOpen());
  EXPECT_EQ(InRawList(Line("BACK")), 0);
  EXPECT_NE(Title().find(noAnswer), std::string::npos) << Title();
  PumpUntil([] { return false; }, 4000);  // the upkeep leaves an open line alone
  EXPECT_EQ(InRawList(noAnswer), 1);
  EXPECT_EQ(tnc_->Received(), StartCommands());

  // The TNC itself now: TX SETUP's OK.
  tnc_->PowerOff();
  tnc_->SetSilent(false);
  tnc_->ForgetReceived();
  tnc_->PowerOn();
  testing_support::ClickWith(*testing_support::Find<platform::CheckBox>(*form_, "Check6"), Qt::RightButton);
  ASSERT_FALSE(form_->TxPanel().isHidden());
  form_->TxPanel().fr4Command4->click();
  ASSERT_TRUE(links::test::PumpUntil([&] { return InRawList(Line("BACK")) == 1; }, 30000));
  EXPECT_EQ(tnc_->Received(), StartCommands());
  EXPECT_EQ(Title().find(noAnswer), std::string::npos) << Title();
  ASSERT_TRUE(Hear(server, 1, 2));
  ExpectEveryFrameStoredAndGatedOnce(server);
}

// COM7 made to lead to another pseudo-terminal while the first is still open
// (a link made again to another adapter): the port leaves the first device,
// the one COM7 now leads to gets START's commands, and what it prints is
// stored and gated once; the first device is read no more.
TEST_F(SerialTncLineTest, ALinkMadeAgainToAnotherDeviceIsFollowed) {
  links::test::AprsIsLineServer server(links::test::AprsIsLineServer::Answer::Verified);
  StartWith(5, server);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Hear(server, 1, 2));
  testing_support::PtyPair second(folder_, "COM7B", "TNC2");
  ASSERT_TRUE(second.ok());
  testing_support::TncStandIn other(second, 5);
  other.PowerOn();
  // COM7 made again, at once, to lead where COM7B leads.
  fs::create_symlink(fs::read_symlink(folder_ / "COM7B"), folder_ / "COM7.new");
  fs::rename(folder_ / "COM7.new", folder_ / "COM7");
  ASSERT_TRUE(links::test::PumpUntil([&] { return InRawList(Line("BACK")) == 1; }, 30000));
  EXPECT_EQ(InRawList(Line("LEADS TO ANOTHER DEVICE")), 1);
  EXPECT_EQ(other.Received(), StartCommands());
  EXPECT_EQ(Title().find("LINE TO THE"), std::string::npos) << Title();
  // The first device, still there and monitoring, is read no more.
  EXPECT_TRUE(tnc_->Hear("fm QW5OLD to APRS ctl UI^ pid F0\r\n!5900.00N/01800.00E>old device\r\n"));
  ASSERT_TRUE(Hear(server, 3, 5, &other));
  ExpectEveryFrameStoredAndGatedOnce(server);
  EXPECT_FALSE(Stored("QW5OLD"));
  form_.reset();
}

// A TNC with a power of its own (a USB adapter pulled and plugged back, a loose
// connector) keeps its mode and its monitor settings while its line is away: the
// PK-232 and the PTC stay in converse mode, where every plain line goes on the
// air. Back after 10 s, the TNC is brought to its command level before START's
// commands: none of them is transmitted, each is taken as a command, and the
// TNC ends monitoring and in converse mode as START leaves it. It monitors all
// along, twenty frames a second: every frame it printed from the moment it was
// plugged back in, during the set and after it, is stored and gated once.
TEST_P(LineBackTest, ATncThatKeptItsPowerTransmitsNoneOfTheSetAndLosesNoFrame) {
  links::test::AprsIsLineServer server(links::test::AprsIsLineServer::Answer::Verified);
  StartWith(GetParam(), server, true, "TXON=0\r\n");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Hear(server, 1, 3));
  EXPECT_EQ(tnc_->Conversing(), kind_ != 5);

  tnc_->Pull();
  ASSERT_TRUE(links::test::PumpUntil([&] { return InRawList(Line("LOST")) == 1; }, 5000));
  PumpUntil([] { return false; }, 10000);
  tnc_->ForgetReceived();
  ASSERT_TRUE(tnc_->PlugKeepingPower());
  HeardFeed feed(*tnc_, kind_, 'K');
  feed.Start();
  ASSERT_TRUE(links::test::PumpUntil([&] { return SetUpAndBack(); }, 60000)) << Title();
  PumpUntil([] { return false; }, 1500);  // the channel goes on after the set
  feed.Stop();
  const std::vector<HeardFrame> printed = feed.Printed();
  Owe(printed);
  ASSERT_TRUE(links::test::PumpUntil([&] { return AllStoredAndGated(server); }, 30000));
  ExpectEveryFrameStoredAndGatedOnce(server);
  std::printf("%s kept its power: %zu frames printed from its return on, every one stored and gated once\n",
              links::TncKindName(kind_).c_str(), printed.size());
  EXPECT_GE(printed.size(), 20u);

  EXPECT_TRUE(tnc_->Transmitted().empty()) << Joined(tnc_->Transmitted());
  EXPECT_EQ(tnc_->Received(), StartCommands());
  for (const std::string& c : SetUpCommands(kind_)) EXPECT_TRUE(Has(tnc_->Commands(), c)) << c;
  EXPECT_TRUE(tnc_->Monitoring());
  EXPECT_EQ(tnc_->Conversing(), kind_ != 5);
}

// The line goes away while START's set runs on a TNC that came back, a frame torn
// by the loss: the SCS TNC between its monitor command and the set's end, and in
// the closing input flush; the PK-232 in its parameters. Every whole frame it
// printed before the loss is stored and gated once, the torn one neither, and
// nothing of it is joined to what the TNC prints after its next return, whose
// frames are stored and gated once too.
TEST_F(SerialTncLineTest, ALineLostWhileASetRunsKeepsEveryWholeFrameAndDropsTheTornOne) {
  const struct {
    int kind;
    const char* where;
    std::string after;  // the command the loss follows
    int delayMs;
  } cases[] = {
      {5, "between its monitor command and its end", "MU", 300},
      {5, "in its closing input flush", "%AU0", 1400},
      {1, "in its parameters", "MYCALL QW7TK", 600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    form_.reset();
    tnc_.reset();
    standIn_ = nullptr;
    calls_.clear();
    gated_.clear();
    links::test::AprsIsLineServer server(links::test::AprsIsLineServer::Answer::Verified);
    StartWith(c.kind, server);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Hear(server, 1, 2));
    ASSERT_TRUE(PullTheLine());
    tnc_->ForgetReceived();
    ASSERT_TRUE(tnc_->Plug());
    HeardFeed before(*tnc_, kind_, 'A');
    before.Start();
    // Where the set reaches the command: the feed stops, the TNC answers no more
    // and its last text is a frame that the loss tears; a moment later (the
    // window reading meanwhile) the line goes.
    const HeardFrame torn = FrameHeard(kind_, 'T', 0);
    QElapsedTimer since;
    bool printedTorn = false, pulled = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (pulled || !Has(tnc_->Commands(), c.after)) return;
      if (!since.isValid()) since.start();
      if (!printedTorn && since.elapsed() >= c.delayMs) {
        before.Stop();
        tnc_->PowerOff();
        tnc_->Print(torn.text.substr(0, torn.text.size() - 12));
        printedTorn = true;
        since.restart();
      } else if (printedTorn && since.elapsed() >= 200) {
        EXPECT_TRUE(Link().TncSettingUp());
        tnc_->Pull();
        pulled = true;
      }
    });
    watch.start(20);
    ASSERT_TRUE(links::test::PumpUntil([&] { return pulled && !Link().TncSettingUp(); }, 60000));
    watch.stop();
    EXPECT_FALSE(Link().TncPortOpen());
    EXPECT_EQ(InRawList(Line("BACK")), 0);
    const std::vector<HeardFrame> printedBefore = before.Printed();
    Owe(printedBefore);
    EXPECT_GE(printedBefore.size(), 3u);

    PumpUntil([] { return false; }, 1000);
    ASSERT_TRUE(tnc_->Plug());
    HeardFeed after(*tnc_, kind_, 'B');
    after.Start();
    ASSERT_TRUE(links::test::PumpUntil([&] { return SetUpAndBack(); }, 60000)) << Title();
    PumpUntil([] { return false; }, 1000);
    after.Stop();
    Owe(after.Printed());
    EXPECT_GE(after.Printed().size(), 3u);
    ASSERT_TRUE(links::test::PumpUntil([&] { return AllStoredAndGated(server); }, 30000));
    ExpectEveryFrameStoredAndGatedOnce(server);
    EXPECT_FALSE(Stored(torn.call));
    form_.reset();
  }
}

// A GPS receiver took the TNC's path while the TNC was away: it prints NMEA
// sentences every second and answers nothing. It gets START's commands, but it
// is no TNC back: the RAW list and the title say that nothing answers, the
// line is never said to be back, and the port stays open.
TEST_F(SerialTncLineTest, AGpsReceiverOnTheTncsPathIsNoTncBack) {
  links::test::AprsIsLineServer server(links::test::AprsIsLineServer::Answer::Verified);
  StartWith(5, server);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(PullTheLine());
  tnc_->SetSilent(true);
  ASSERT_TRUE(tnc_->Plug());
  QTimer nmea;
  QObject::connect(&nmea, &QTimer::timeout, [&] {
    tnc_->Print("$GPRMC,123519,A,5907.038,N,01811.000,E,022.4,084.4,230394,003.1,W*6A\r\n");
    tnc_->Print("$GPGGA,123519,5907.038,N,01811.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n");
  });
  nmea.start(1000);
  const std::string noAnswer = "NO ANSWER FROM THE SCS TNC ON COM7";
  ASSERT_TRUE(links::test::PumpUntil([&] { return InRawList(noAnswer) == 1; }, 30000));
  EXPECT_NE(Title().find(noAnswer), std::string::npos) << Title();
  PumpUntil([] { return false; }, 4000);  // the sentences go on
  EXPECT_EQ(InRawList(Line("BACK")), 0);
  EXPECT_NE(Title().find(noAnswer), std::string::npos) << Title();
  EXPECT_TRUE(Link().TncPortOpen());
  nmea.stop();
}

// COM7 made to lead to another pseudo-terminal while START's set runs on the
// TNC that came back: the set ends there, the RAW list says where the path now
// leads, and the device the path leads to gets a whole set of its own; its
// frames are stored and gated once.
TEST_F(SerialTncLineTest, ALinkMadeAgainWhileASetRunsGivesTheNewDeviceAWholeSet) {
  links::test::AprsIsLineServer server(links::test::AprsIsLineServer::Answer::Verified);
  StartWith(5, server);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(PullTheLine());
  testing_support::PtyPair second(folder_, "COM7B", "TNC2");
  ASSERT_TRUE(second.ok());
  testing_support::TncStandIn other(second, 5);
  other.PowerOn();
  tnc_->ForgetReceived();
  ASSERT_TRUE(tnc_->Plug());
  bool relinked = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (relinked || !Link().TncSettingUp() || tnc_->Commands().size() < 5) return;
    fs::create_symlink(fs::read_symlink(folder_ / "COM7B"), folder_ / "COM7.new");
    fs::rename(folder_ / "COM7.new", folder_ / "COM7");
    relinked = true;
  });
  watch.start(20);
  ASSERT_TRUE(links::test::PumpUntil([&] { return InRawList(Line("BACK")) == 1; }, 60000));
  watch.stop();
  EXPECT_TRUE(relinked);
  EXPECT_EQ(InRawList(Line("LEADS TO ANOTHER DEVICE")), 1);
  EXPECT_EQ(other.Received(), StartCommands());
  const std::string first = tnc_->Received();
  EXPECT_LT(first.size(), StartCommands().size());
  EXPECT_EQ(first, StartCommands().substr(0, first.size()));
  ASSERT_TRUE(Hear(server, 1, 3, &other));
  ExpectEveryFrameStoredAndGatedOnce(server);
  form_.reset();
}

// The map drawn again every 2 s (GRID clicked) for 40 s while the TNC prints a
// frame every 3 s: the main cycle's tick keeps its 6-s rhythm, and every frame
// is stored within a tick's time of being heard.
TEST_F(SerialTncLineTest, AMapDrawnAgainAndAgainHoldsNoTickBack) {
  links::test::AprsIsLineServer server(links::test::AprsIsLineServer::Answer::Verified);
  StartWith(5, server);
  if (HasFatalFailure()) return;
  form_->ForTests().Tick().cycleInterval = 6000;
  form_->ForTests().Timer1()->start(6000);
  auto* grid = testing_support::Find<platform::CheckBox>(*form_, "Check4");
  ASSERT_EQ(grid->Caption(), "GRID");
  int clicks = 0;
  QTimer clicker;
  QObject::connect(&clicker, &QTimer::timeout, [&] {
    testing_support::ClickWith(*grid, Qt::LeftButton);
    ++clicks;
  });
  clicker.start(2000);
  struct Timed {
    HeardFrame frame;
    qint64 heardMs = 0, storedMs = -1;
  };
  std::vector<Timed> frames;
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 40000 || std::any_of(frames.begin(), frames.end(), [&](const Timed& f) {
           return f.storedMs < 0 && t.elapsed() - f.heardMs < 10000;
         })) {
    if (t.elapsed() < 40000 && t.elapsed() >= 3000 * static_cast<qint64>(frames.size() + 1)) {
      Timed f{FrameHeard(5, 'G', static_cast<int>(frames.size())), t.elapsed()};
      ASSERT_TRUE(tnc_->Hear(f.frame.text));
      frames.push_back(f);
    }
    PumpUntil([] { return false; }, 100);
    for (Timed& f : frames)
      if (f.storedMs < 0 && Stored(f.frame.call)) f.storedMs = t.elapsed();
  }
  clicker.stop();
  EXPECT_GE(clicks, 19);
  ASSERT_GE(frames.size(), 12u);
  qint64 longest = 0;
  for (const Timed& f : frames) {
    EXPECT_GE(f.storedMs, 0) << f.frame.call << " heard at " << f.heardMs << " ms, never stored";
    if (f.storedMs >= 0) longest = std::max(longest, f.storedMs - f.heardMs);
  }
  std::printf("the map drawn %d times in 40 s: %zu frames, each stored within %lld ms of being heard\n", clicks,
              frames.size(), static_cast<long long>(longest));
  EXPECT_LE(longest, 7500);
}

}  // namespace
}  // namespace zeblon
