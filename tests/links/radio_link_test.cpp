// The radio link's own steps of the main cycle and of the shutdown on a socat
// pseudo-terminal pair: the SCS TNC's keep-alive in HF dual mode, the title's log
// field written through the window port, the beacons under the wait pointer and
// the bounded drain of a stuck port.
#include "links/radio_link.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "links/cycle_tick.h"
#include "platform/process.h"
#include "tests/reception/fakes.h"
#include "tests/support/pty_pair.h"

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
  void TearDown() override { fs::remove_all(dir_); }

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

}  // namespace
}  // namespace zeblon::links
