// The radio link's own steps of the main cycle and of the shutdown on a socat
// pseudo-terminal pair: the SCS TNC's keep-alive in HF dual mode, the title's log
// field written through the window port, the beacons under the wait pointer, the
// bounded drain of a stuck port, and a TNC's line that comes back after its
// device went away or was not there at the start.
#include "links/radio_link.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "links/cycle_tick.h"
#include "links/live_radio_link.h"
#include "links/radio_bringup.h"
#include "links/serial_line_watch.h"
#include "platform/process.h"
#include "platform/wait.h"
#include "tests/reception/fakes.h"
#include "tests/support/program_folder.h"
#include "tests/support/pty_pair.h"
#include "tests/support/tnc_stand_in.h"

namespace zeblon::links {
namespace {

namespace fs = std::filesystem;

// A window that does nothing but keep its title.
class QuietWindow : public RadioLinkWindow {
 public:
  std::string title = "ZEBLON";

  std::string WindowTitle() override { return title; }
  void SetWindowTitle(const std::string& t) override { title = t; }
  void EndProgram(int) override {}
  void Message(const std::string&, const std::string&) override {}
  void Note(const std::string&, const std::string&) override {}
};

// A wait pointer that keeps whether it is shown.
class ShownPointer : public WaitPointer {
 public:
  bool shown = false;
  void ShowWaitPointer(bool on) override { shown = on; }
};

class RadioLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zeblon_radio_link_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    link_.Attach(settings_, reception_, identity_, gps_, nullptr, wait_, window_, host_);
  }
  void TearDown() override {
    platform::SetWaitClock(nullptr);
    fs::remove_all(dir_);
  }
  // The SCS TNC on COM7 at 38400 baud.
  void ScsTncOnComSeven() {
    settings_.InterfaceKind = 5;
    settings_.ScsComPort = 7;
    settings_.ScsBaud = "38400";
    settings_.UserCall = "QW7TK";
    settings_.TxDestination = "APZEBL";
    settings_.TxPath = "WIDE1-1";
  }
  // The TNC's port opened on `line` with `lineSettings`, and its line lost under
  // it: the link's reader finds the loss, and the line is waited for.
  void OpenAndLose(testing_support::TncStandIn& tnc, testing_support::PtyPair& line, const std::string& lineSettings) {
    ASSERT_TRUE(link_.TncPort().Open(7, lineSettings, line.ProgramEnd().string()));
    tnc.Pull();
    EXPECT_EQ(link_.TncReader().Read(), "");
    EXPECT_FALSE(link_.TncPortOpen());
  }
  // The lines of the RAW list that hold `text`.
  int InRawList(const std::string& text) const {
    const reception::MonitorLines& m = reception_.monitorLines;
    return static_cast<int>(std::count_if(m.lines.begin(), m.lines.begin() + m.count + 1,
                                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }
  // The title's link notice (columns 9 to 60), without its trailing blanks.
  std::string TitleNotice() const {
    std::string notice = window_.title.size() > 8 ? window_.title.substr(8, 52) : std::string();
    notice.erase(notice.find_last_not_of(' ') + 1);
    return notice;
  }

  fs::path dir_;
  Settings settings_;
  reception::ReceptionState reception_;
  TxIdentity identity_{settings_};  // the TX setup's: the HF dual mode
  GpsReader gps_;
  ShownPointer wait_;
  QuietWindow window_;
  reception::testing::FakeHost host_;
  MinimalRadioLink link_;
};

TEST_F(RadioLinkTest, TheKeepAliveGoesOutOnlyInHfDualMode) {
  if (!platform::ProgramExists("socat")) GTEST_SKIP() << "socat is not installed";
  for (const bool hfDual : {true, false}) {
    testing_support::PtyPair line(dir_, "COM1", "TNC");
    ASSERT_TRUE(line.ok());
    ASSERT_TRUE(link_.TncPort().Open(1, "9600,N,8,1", line.ProgramEnd().string()));
    identity_.SetHfDualOn(hfDual);
    link_.HfDualKeepAlive();
    EXPECT_EQ(line.Read(300), hfDual ? "\x1B%AU1\r" : "") << "HF dual " << hfDual;
    link_.TncPort().Close();
  }
}

TEST_F(RadioLinkTest, TheTitleStepTellsTheWindowWhetherTheLogsAreWritten) {
  // The log field from column 92 of the window title.
  struct Case {
    bool failing;
    int error;
    std::string told;
  } const cases[] = {{false, 0, ""}, {true, ENOSPC, "DISK FULL"}, {true, EACCES, "LOGS NOT WRITTEN"}};
  for (const Case& c : cases) {
    reception_.logWritesFailing = c.failing;
    reception_.logWriteError = c.error;
    link_.TitleFieldsAndAgeing();
    EXPECT_EQ(window_.title.size() > 91 ? window_.title.substr(91) : std::string(), c.told) << c.error;
  }
}

// Each beacon waits for its transmit step under the wait pointer, and gives it back.
TEST_F(RadioLinkTest, TheBeaconsGoOutUnderTheWaitPointer) {
  struct BeaconLink : MinimalRadioLink {
    const ShownPointer* pointer = nullptr;
    std::vector<std::string> sent;  // each beacon, and whether the pointer was shown
    void Sent(const std::string& beacon) { sent.push_back(beacon + (pointer->shown ? " waiting" : "")); }
    void SendOwnBeacon(bool status, bool) override { Sent(status ? "status" : "own"); }
    void SendOwnObject() override { Sent("object"); }
  } link;
  link.pointer = &wait_;
  link.Attach(settings_, reception_, identity_, gps_, nullptr, wait_, window_, host_);
  link.SendBeacon(true);
  link.SendObjectBeacon();
  link.SendBeacon(false);
  EXPECT_EQ(link.sent, (std::vector<std::string>{"status waiting", "object waiting", "own waiting"}));
  EXPECT_FALSE(wait_.shown);
}

TEST_F(RadioLinkTest, TheSerialDrainAtShutdownIsBounded) {
  if (!platform::ProgramExists("socat")) GTEST_SKIP() << "socat is not installed";
  // Nobody reads the far end: the pair's buffers fill and the output never drains.
  testing_support::PtyPair line(dir_, "ttyA", "ttyB");
  ASSERT_TRUE(line.ok());
  ASSERT_TRUE(link_.TncPort().Open(1, "9600,N,8,1", line.ProgramEnd().string()));
  link_.TncPort().Write(std::string(1 << 20, 'x'), 500);
  QElapsedTimer t;
  t.start();
  link_.DrainAndClosePorts();
  EXPECT_LT(t.elapsed(), 6000);
  EXPECT_FALSE(link_.TncPortOpen());
}

// A line missing (lost under the open port, or not opened at the start) is
// tried again only when kLineRetrySeconds have passed since it was missed or
// since the last attempt, whether the device is there sooner or not; a forced
// attempt comes at once. Each goes to the device path the port had: here one
// that no COM number names, so a port opened by its number instead would
// never come back.
TEST_F(RadioLinkTest, AMissingLineIsOpenedAgainOnItsOwnDeviceEveryFewSeconds) {
  if (!platform::ProgramExists("socat")) GTEST_SKIP() << "socat is not installed";
  using Missing = SerialLineWatch::Missing;
  struct Case {
    Missing why;
    std::string notice, told;
  } const cases[] = {
      {Missing::Lost, "LINE TO THE SCS TNC ON COM7 LOST", "LINE TO THE SCS TNC ON COM7 BACK"},
      {Missing::NotOpened, "LINE TO THE SCS TNC ON COM7 NOT OPEN", "LINE TO THE SCS TNC ON COM7 OPENED"}};
  double now = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    testing_support::PtyPair line(dir_, "ttyA", "ttyB");
    ASSERT_TRUE(line.ok());
    const std::string device = line.ProgramEnd().string();
    platform::SerialPort port;
    if (c.why == Missing::Lost) {
      ASSERT_TRUE(port.Open(7, "38400,N,8,1", device));
      line.Pull();
      port.Close();
    } else {
      line.Pull();
      ASSERT_FALSE(port.Open(7, "38400,N,8,1", device));
    }
    SerialLineWatch watch;
    watch.clock = [&] { return now; };
    watch.Miss(c.why, port, "SCS TNC", 7, "38400,N,8,1");
    EXPECT_TRUE(watch.Waiting());
    EXPECT_EQ(watch.Notice(), c.notice);

    // The device back at once: no attempt before three seconds are over.
    ASSERT_TRUE(line.Plug());
    now += 2.9;
    EXPECT_EQ(watch.TryReopen(port), std::nullopt);
    EXPECT_FALSE(port.IsOpen());
    now += 0.1;
    EXPECT_EQ(watch.TryReopen(port), std::optional<std::string>(c.told));
    ASSERT_TRUE(port.IsOpen());
    EXPECT_EQ(port.DeviceName(), device);
    EXPECT_FALSE(watch.Waiting());
    EXPECT_EQ(watch.Notice(), "");
    ASSERT_TRUE(line.Write("heard"));
    ASSERT_TRUE(port.WaitForInput(2000));
    EXPECT_EQ(port.ReadAll(), "heard");
    EXPECT_EQ(watch.TryReopen(port), std::nullopt);  // nothing waited for any more

    // Lost again: an attempt on the missing device, the device back a second
    // later, and the next attempt three seconds after the last one, or at once
    // when forced.
    line.Pull();
    port.Close();
    watch.Miss(Missing::Lost, port, "SCS TNC", 7, "38400,N,8,1");
    now += 3;
    EXPECT_EQ(watch.TryReopen(port), std::nullopt);
    ASSERT_TRUE(line.Plug());
    now += 1;
    EXPECT_EQ(watch.TryReopen(port), std::nullopt);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(watch.TryReopen(port, true), std::optional<std::string>("LINE TO THE SCS TNC ON COM7 BACK"));
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.DeviceName(), device);
  }
}

// The waits twenty times as fast as the real clock: a TNC's answers come in time.
void TwentyTimesFasterWaits() {
  platform::SetWaitClock([start = std::chrono::steady_clock::now()] {
    return 20 * std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  });
}

// What the TNC received, once it is `bytes` long (or after three seconds).
std::string ReceivedBy(testing_support::TncStandIn& tnc, const std::string& bytes) {
  for (int i = 0; i < 300 && tnc.Received().size() < bytes.size(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return tnc.Received();
}

// The TX setup's OK with the SCS TNC's line lost: while the device is missing
// it is passed over, and the title goes on saying the loss; with the device
// back it opens the port at once (not waiting for the upkeep's next attempt),
// the TNC gets START's whole set (it lost its settings with its power), the RAW
// list says the line is back and the title's notice goes. The reader reads the
// TNC again.
TEST_F(RadioLinkTest, TheTxSetupsOkOpensALostTncLineBeforeItSendsTheCommands) {
  if (!platform::ProgramExists("socat")) GTEST_SKIP() << "socat is not installed";
  TwentyTimesFasterWaits();
  ScsTncOnComSeven();
  testing_support::PtyPair line(dir_, "ttyA", "ttyB");
  ASSERT_TRUE(line.ok());
  testing_support::TncStandIn tnc(line, 5);
  OpenAndLose(tnc, line, "38400,N,8,1");
  const std::string lost = "LINE TO THE SCS TNC ON COM7 LOST", back = "LINE TO THE SCS TNC ON COM7 BACK";
  EXPECT_EQ(InRawList(lost), 1);
  EXPECT_EQ(TitleNotice(), lost);

  const TncSettings tnc_values = TncSettingsFrom(settings_, false);
  link_.ResendTncCommands(tnc_values);
  EXPECT_FALSE(link_.TncPortOpen());
  EXPECT_EQ(TitleNotice(), lost);
  EXPECT_EQ(InRawList(back), 0);

  ASSERT_TRUE(tnc.Plug());
  link_.ResendTncCommands(tnc_values);
  ASSERT_TRUE(link_.TncPortOpen());
  const std::string start = SentBytes(TncStartSet(tnc_values));
  EXPECT_EQ(ReceivedBy(tnc, start), start);
  EXPECT_EQ(InRawList(back), 1);
  EXPECT_EQ(InRawList(lost), 1);
  EXPECT_EQ(TitleNotice(), "");

  // With the line open and the TNC answering, the OK sends only its own commands.
  tnc.ForgetReceived();
  link_.ResendTncCommands(tnc_values);
  const std::string resend = SentBytes(TncResendSet(tnc_values));
  EXPECT_EQ(ReceivedBy(tnc, resend), resend);

  const std::string frame = "fm QW5AB to APRS ctl UI^ pid F0\r\n!5930.00N/01800.00E>back again\r\n";
  ASSERT_TRUE(tnc.Hear(frame));
  std::string read;
  for (int i = 0; i < 100 && read.size() < frame.size(); ++i) {
    link_.TncPort().WaitForInput(20);
    read += link_.TncReader().Read();
  }
  EXPECT_EQ(read, frame);
  EXPECT_FALSE(link_.TncReader().Lost());
}

// START's set, sent to a PK-232 whose line came back, ends at once where the
// line goes away again (the line is missing as it was, nothing is said to be
// back, and the upkeep starts again) or where the program ends (after the
// shutdown's last command nothing more reaches the TNC): it never runs its
// half minute out.
TEST_F(RadioLinkTest, ASetThatRunsEndsWhereItsLineGoesOrTheProgramEnds) {
  if (!platform::ProgramExists("socat")) GTEST_SKIP() << "socat is not installed";
  settings_.InterfaceKind = 1;
  settings_.TncComPort = 7;
  settings_.TncBaud = "9600";
  settings_.UserCall = "QW7TK";
  const std::string lost = "LINE TO THE PK-232 ON COM7 LOST";
  for (const bool pulled : {true, false}) {
    SCOPED_TRACE(pulled ? "the line pulled" : "the program ends");
    // Ten times as fast: the set would take three seconds.
    platform::SetWaitClock([start = std::chrono::steady_clock::now()] {
      return 10 * std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    reception_.monitorLines = {};
    testing_support::PtyPair line(dir_, "ttyA", "ttyB");
    ASSERT_TRUE(line.ok());
    testing_support::TncStandIn tnc(line, 1);
    OpenAndLose(tnc, line, "9600,N,8,1");
    ASSERT_TRUE(tnc.Plug());
    QTimer::singleShot(800, [&] {
      if (pulled)
        tnc.Pull();
      else
        link_.CloseForShutdown();
    });
    QElapsedTimer took;
    took.start();
    link_.ResendTncCommands(TncSettingsFrom(settings_, false));
    EXPECT_LT(took.elapsed(), 1500);
    EXPECT_FALSE(link_.TncSettingUp());
    EXPECT_EQ(InRawList("LINE TO THE PK-232 ON COM7 BACK"), 0);
    if (pulled) {
      EXPECT_FALSE(link_.TncPortOpen());
      EXPECT_EQ(TitleNotice(), lost);
      EXPECT_EQ(InRawList(lost), 1);
      continue;
    }
    // The shutdown's ^C was the last thing the TNC got.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::string got = tnc.Received();
    const std::string start = SentBytes(TncStartSet(TncSettingsFrom(settings_, false)));
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), '\x03');
    EXPECT_EQ(got.substr(0, got.size() - 1), start.substr(0, got.size() - 1));
    EXPECT_LT(got.size(), start.size());
    link_.TncPort().Close();
    tnc.PowerOff();
  }
}

// A TNC not there at START (the program folder's COM7 a link to an adapter not
// plugged in): START says so, the title says the line is not open, and once the
// device is there the main cycle's upkeep opens the port on that link within
// seconds and sends the TNC START's whole set. A TNC that answers is said to be
// there in the RAW list and the title's notice goes; a device that answers
// nothing is not: the RAW list and the title say it, and the port stays open.
TEST_F(RadioLinkTest, ATncNotThereAtStartIsOpenedOnceItIsPluggedIn) {
  if (!platform::ProgramExists("socat")) GTEST_SKIP() << "socat is not installed";
  for (const bool answers : {true, false}) {
    SCOPED_TRACE(answers ? "a TNC" : "a device that answers nothing");
    TwentyTimesFasterWaits();
    testing_support::ScratchFolder program("zeblon_tnc_at_start", true);
    fs::create_symlink(program.path() / "UNPLUGGED", program.path() / "COM7");
    ScsTncOnComSeven();
    reception_.monitorLines = {};
    LiveRadioLink live;
    live.Attach(settings_, reception_, identity_, gps_, nullptr, wait_, window_, host_);
    live.BringUp();
    EXPECT_FALSE(live.TncPortOpen());
    EXPECT_EQ(InRawList("CANNOT OPEN COM7 FOR THE SCS TNC (" + (program.path() / "COM7").string() + ")"), 1);
    EXPECT_EQ(TitleNotice(), "LINE TO THE SCS TNC ON COM7 NOT OPEN");
    live.LinkUpkeep();
    EXPECT_FALSE(live.TncPortOpen());

    testing_support::PtyPair line(program.path(), "UNPLUGGED", "TNC");  // the link now leads to the device
    ASSERT_TRUE(line.ok());
    testing_support::TncStandIn tnc(line, 5);
    tnc.SetSilent(!answers);
    tnc.PowerOn();
    QElapsedTimer waited;
    waited.start();
    while (!live.TncPortOpen() && waited.elapsed() < 10000) {
      live.LinkUpkeep();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(live.TncPortOpen());
    EXPECT_EQ(live.TncPort().DeviceName(), (program.path() / "COM7").string());
    const std::string want = SentBytes(TncStartSet(TncSettingsFrom(settings_, false)));
    EXPECT_EQ(ReceivedBy(tnc, want), want);
    EXPECT_EQ(InRawList("LINE TO THE SCS TNC ON COM7 OPENED"), answers ? 1 : 0);
    EXPECT_EQ(InRawList("NO ANSWER FROM THE SCS TNC ON COM7 (" + (program.path() / "COM7").string() + ")"),
              answers ? 0 : 1);
    EXPECT_EQ(TitleNotice(), answers ? "" : "NO ANSWER FROM THE SCS TNC ON COM7");
    live.TncPort().Close();
    tnc.PowerOff();
  }
}

}  // namespace
}  // namespace zeblon::links
