// The radio link and GPS port bring-up by interface kind.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTcpServer>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "links/radio_bringup.h"
#include "platform/process.h"
#include "platform/serial_port.h"
#include "tests/support/agw_engine.h"

namespace zeblon::links {
namespace {

namespace fs = std::filesystem;

// Each interface kind's bring-up set is checked by its sent bytes joined in order and its waits
// summed: kind 1 gives 0.2 + 1.0 + 0.2 = 1.4 seconds, and kinds 0, 2, 3 and 4 give empty sets with
// no waits.
TEST(RadioBringUp, TncStepsByKind) {
  struct Case {
    int kind;
    std::string bytes;
    double waits;
  };
  const Case cases[] = {
      {1, "ECHO ON\rK\r", 0.2 + 1.0 + 0.2},
      {5, "", 1.0},
      {6, "K\r", 1.0 + 0.2},
      {0, "", 0},
      {3, "", 0},
      {4, "", 0},
      {2, "", 0},
  };
  for (const Case& c : cases) {
    // The baud text "1200" is passed in so the first step's bytes can be compared with it below.
    const TncCommandSet set = TncBringUpSet(c.kind, "1200");
    EXPECT_EQ(SentBytes(set), c.bytes) << c.kind;
    EXPECT_NEAR(TotalWaitSeconds(set), c.waits, 1e-6) << c.kind;
    // Only a non-empty set is checked for an Open step first; an empty set has no front.
    if (!set.empty()) {
      EXPECT_EQ(set.front().action, TncAction::Open);
      EXPECT_EQ(set.front().bytes, "1200");
    }
    for (const TncStep& st : set) EXPECT_FALSE(st.withEvents);  // the start-up's waits let no events run
  }
}

// Blanks around the number are accepted, and anything outside 1 to 65535 or not a number gives 0.
// A fraction is rounded with ties to even, so "8000.5" gives 8000 and "8001.5" gives 8002.
TEST(RadioBringUp, EnginePortFromHostp) {
  const std::pair<const char*, int> cases[] = {{"8000", 8000},   {" 8000 ", 8000}, {"65535", 65535}, {"40000", 40000},
                                               {"65536", 0},     {"0", 0},         {"-1", 0},        {"abc", 0},
                                               {"8000.5", 8000}, {"8001.5", 8002}};
  for (const auto& [text, port] : cases) EXPECT_EQ(AgwPortFrom(text), port) << text;
}

TEST(RadioBringUp, EngineMissingAtTheStart) {
  // Listening on port 0 picks a free local port; closing the server again leaves that port with
  // nothing listening, so the engine is missing.
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const int port = probe.serverPort();
  probe.close();
  Settings s;
  s.AgwHost = "127.0.0.1";
  s.AgwPort = std::to_string(port);
  s.GpsSource = "0";
  {  // Another computer's engine: the program ends after its message.
    s.InterfaceKind = 3;
    AgwTcpLink engine;
    BringUpPorts ports;
    ports.engine = &engine;
    // The call N0CALL is given here, while the local-engine case below passes an empty call.
    const BringUpResult r = BringUpRadioLink(s, "N0CALL", ports);
    EXPECT_TRUE(r.endProgram);
    EXPECT_EQ(r.message, kAgwHostNotFound);
    EXPECT_EQ(r.messageTitle, kAgwTitle);
  }
  {  // The engine on this computer: the start goes on, the upkeep keeps trying.
    s.InterfaceKind = 0;
    AgwTcpLink engine;
    BringUpPorts ports;
    ports.engine = &engine;
    const BringUpResult r = BringUpRadioLink(s, "", ports);
    EXPECT_TRUE(r.engineTried);
    EXPECT_EQ(r.engine, AgwTcpLink::ConnectResult::Pending);  // not waited for
    EXPECT_FALSE(r.endProgram);
    EXPECT_TRUE(r.message.empty());
  }
}

// Another computer's engine that answers but does not register the call is
// there: the start goes on with the link up, the refusal told by the link.
TEST(RadioBringUp, AnEngineThatRefusesTheCallIsThere) {
  testing_support::AgwEngine refusing;
  refusing.registrationAnswer = '\0';
  Settings s;
  s.InterfaceKind = 3;
  s.AgwHost = "127.0.0.1";
  s.AgwPort = std::to_string(refusing.port());
  s.GpsSource = "0";
  AgwTcpLink engine;
  std::vector<std::string> told;
  engine.SetStatusHook([&](const std::string& text) { told.push_back(text); });
  BringUpPorts ports;
  ports.engine = &engine;
  const BringUpResult r = BringUpRadioLink(s, "N0CALL", ports);
  EXPECT_EQ(r.engine, AgwTcpLink::ConnectResult::RegistrationRefused);
  EXPECT_FALSE(r.endProgram);
  EXPECT_TRUE(r.message.empty());
  // Data still pending shows the connection stayed up after the refusal.
  EXPECT_TRUE(engine.DataPending());
  // Exactly one status text is told, built from the host, the port, the call and 0.
  EXPECT_EQ(told, std::vector<std::string>{AgwRegistrationRefusedText("127.0.0.1", refusing.port(), "N0CALL", 0)});
}

// The fixture has socat link two pseudo-terminal ends as COM7 and TNC in a folder named by process
// id, and makes that folder the program folder, so COM7 resolves to one end and the test holds the
// other. Without socat every test of the fixture is skipped.
class BringUpLine : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::ProgramExists("socat")) GTEST_SKIP() << "socat is not installed";
    dir_ = fs::temp_directory_path() / ("zeblon_bringup_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    setenv("ZEBLON_PROGRAM_FOLDER", dir_.c_str(), 1);
    socat_.start("socat", {"pty,raw,echo=0,link=" + QString::fromStdString((dir_ / "COM7").string()),
                           "pty,raw,echo=0,link=" + QString::fromStdString((dir_ / "TNC").string())});
    ASSERT_TRUE(socat_.waitForStarted(5000));
    // Socat creates its links after it starts, so this polls for both, up to 200 times 10 ms,
    // before the test uses them.
    for (int i = 0; i < 200 && !(fs::exists(dir_ / "COM7") && fs::exists(dir_ / "TNC")); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(dir_ / "TNC"));
  }
  void TearDown() override {
    // Socat is stopped and waited for before the folder is removed, so its links are gone first.
    if (socat_.state() != QProcess::NotRunning) {
      ::kill(static_cast<pid_t>(socat_.processId()), SIGTERM);
      socat_.waitForFinished(3000);
    }
    unsetenv("ZEBLON_PROGRAM_FOLDER");
    fs::remove_all(dir_);
  }
  fs::path dir_;
  QProcess socat_;
};

TEST_F(BringUpLine, Pk232PortOpenedAndTold) {
  // The far end is opened without blocking before the bring-up, so whatever the program writes can
  // be polled for afterwards.
  const int far = ::open((dir_ / "TNC").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(far, 0);
  Settings s;
  s.InterfaceKind = 1;
  s.TncComPort = 7;
  s.TncBaud = "1200";
  // COM8 has no link in the folder, so the GPS open is tried and fails with exactly one port
  // error.
  s.GpsSource = "8 SAVE";  // a GPS port that is not there
  s.GpsBaud = "4800";
  platform::SerialPort tnc, gps;
  BringUpPorts ports;
  ports.tnc = &tnc;
  ports.gps = &gps;
  // Each wait sleeps a twentieth of its length, so kind 1's 1.4 seconds take about 0.07 seconds.
  ports.wait = [](float seconds, bool) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds / 20)); };
  const BringUpResult r = BringUpRadioLink(s, "N0CALL", ports);
  EXPECT_TRUE(r.tncOpened);
  EXPECT_TRUE(tnc.IsOpen());  // open for the receive pass
  EXPECT_TRUE(r.gpsTried);
  EXPECT_FALSE(r.gpsOpened);
  ASSERT_EQ(r.portErrors.size(), 1u);
  // rfind with a start of 0 matches only at position 0, so this checks that the error text begins
  // with that prefix.
  EXPECT_EQ(r.portErrors[0].rfind("GPS PORT COM8", 0), 0u);
  std::string got;
  // The far end is polled up to 100 times, 10 ms apart, so a slow pair still delivers the whole
  // start-up.
  for (int i = 0; i < 100 && got.size() < 11; ++i) {
    char buf[64];
    const ssize_t n = ::read(far, buf, sizeof buf);
    if (n > 0) got.append(buf, static_cast<std::size_t>(n));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(got, "ECHO ON\rK\r");
  ::close(far);
  // A GPS source naming a drop file leaves the GPS port closed; a second
  // bring-up closes and reopens the TNC port.
  s.GpsSource = "C:\\GPS\\DROP.TXT";
  // Kind 5 uses ScsComPort, and no COM9 link exists, so the open fails with the SCS TNC's error.
  s.InterfaceKind = 5;
  s.ScsComPort = 9;
  const BringUpResult r2 = BringUpRadioLink(s, "N0CALL", ports);
  EXPECT_FALSE(r2.gpsTried);
  EXPECT_FALSE(r2.tncOpened);  // no COM9 here
  ASSERT_EQ(r2.portErrors.size(), 1u);
  EXPECT_EQ(r2.portErrors[0].rfind("CANNOT OPEN COM9 FOR THE SCS TNC", 0), 0u);
}

}  // namespace
}  // namespace zeblon::links
