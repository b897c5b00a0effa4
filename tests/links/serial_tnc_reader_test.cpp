// The serial TNCs' live reading on a real serial line: a scripted PK-232, SCS TNC
// and SCS PTC on a socat pseudo-terminal pair take their command sets, then print
// monitor text as those TNCs do; the receive pass reads it through the reader,
// decodes and stores it, and gates it through the APRS-IS link. Then the line is
// pulled (socat ends): said once, nothing already received is lost, the program
// goes on. The same TNCs gone mad (random bytes, a line without end, the line
// pulled in the middle of a line) never stall the pass nor grow its memory,
// and the next good line is stored.
#include "links/serial_tnc_reader.h"
#include "links/tx_setup.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QElapsedTimer>

#include <QProcess>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "../reception/fakes.h"
#include "aprs_is_server.h"
#include "links/aprs_is_link.h"
#include "links/radio_receiver.h"
#include "links/tnc_commands.h"
#include "links/transmit.h"
#include "platform/process.h"
#include "platform/serial_port.h"
#include "reception/igate.h"
#include "reception/station_record.h"
#include "scripted_tnc.h"

namespace zeblon::links {
namespace {

namespace fs = std::filesystem;
using reception::InterfaceKind;

// One monitored frame in the three TNCs' print forms.
struct Heard {
  std::string src, dest, digis;  // digis: "D1* D2" as the SCS TNC prints them
  std::string payload;
};

std::string Print(int kind, const Heard& h) {
  if (kind == 1) {
    // The PK-232 chains source, digipeaters and destination with ">".
    std::string digis = h.digis;
    std::replace(digis.begin(), digis.end(), ' ', '>');
    return h.src + ">" + (digis.empty() ? "" : digis + ">") + h.dest + " <UI>:\r\n" + h.payload + "\r\n";
  }
  const std::string header =
      "fm " + h.src + " to " + h.dest + (h.digis.empty() ? "" : " via " + h.digis) + " ctl UI^ pid F0\r\n";
  return (kind == 6 ? "1:" : "") + header + h.payload + "\r\n";
}

// The receive passes over the reader as the program runs them: the radio
// receiver's, each reading the TNC in its first turn.
class ReaderPasses {
 public:
  ReaderPasses(reception::ReceptionState& st, const reception::ReceptionPorts& ports, reception::ChatPanel& chat,
               SerialTncReader& reader)
      : rx_(st, ports, chat) {
    rx_.AttachTnc([&reader] { return reader.Read(); });
  }
  void Run(const reception::FrameGate& gate = {}) {
    rx_.SetGate(gate);
    rx_.DecodeReceivedTraffic();
  }

 private:
  RadioReceiver rx_;
};

class SerialTncTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!platform::ProgramExists("socat")) GTEST_SKIP() << "socat is not installed";
    line_ = std::make_unique<test::ComSevenLine>("zeblon_serial");
    ASSERT_TRUE(line_->Ready());
  }
  void TearDown() override { line_.reset(); }
  // The stores of the pass for the kind, with the logs on, in a folder of their own.
  void KeepStoreFor(InterfaceKind kind) {
    file.InterfaceKind = ModemNumber(kind);
    file.LogsOn = 1;
    file.UserCall = "QW7TK";
    in.dataFolder = folder.path();
    in.txCall = "QW7TK";
    st.TakeSettings(file, in);
  }
  std::unique_ptr<test::ComSevenLine> line_;
  reception::testing::TempDataFolder folder;
  Settings file;
  reception::ReceptionInputs in;
  reception::ReceptionState st;
  reception::testing::FakeHost host;
  reception::ChatLines chat;
};

TEST_P(SerialTncTest, MonitorTextIsStoredAndGatedAndAPulledLineLosesNothing) {
  const int kind = GetParam();
  const InterfaceKind interfaceKind = static_cast<InterfaceKind>(kind);
  test::ScriptedTnc tnc(line_->TncDevice(), test::ScriptedTnc::Mode::Prompt, test::TncPrompt(kind));
  ASSERT_TRUE(tnc.ok());

  // START: the kind's command set, its waits fifty times shorter.
  platform::SerialPort port;
  TncRunOptions o;
  o.portNumber = 7;
  o.kind = interfaceKind;
  o.wait = [](float seconds, bool) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds / 50.0)); };
  const TncCommandSet set = TncInitSet(test::TncSettingsOnCom7(kind));
  const TncRunResult r = RunTncCommandSet(set, port, o);
  ASSERT_TRUE(r.portOpened) << r.error;
  ASSERT_TRUE(r.tncAnswered);
  ASSERT_TRUE(test::PumpUntil([&] { return tnc.Received() == SentBytes(set); }, 3000));

  // The main window opens the TNC port for the monitor.
  ASSERT_TRUE(port.Open(7, kind == 1 ? "9600,N,8,1" : "38400,N,8,1"));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  port.ReadAll();  // the prompts that answered the last commands
  std::vector<std::string> notices;
  SerialTncReader reader(port, InterfaceKindOf(kind), 7, [&](const std::string& n) { notices.push_back(n); });

  // The APRS-IS link, logged in at a local server.
  test::AprsIsLineServer server(test::AprsIsLineServer::Answer::Verified);
  test::RecordingAprsIsWindow told;
  AprsIsLink link(told);
  ASSERT_TRUE(test::LogIn(link, test::SettingsFor(server, interfaceKind, "QW7TK")));

  KeepStoreFor(interfaceKind);
  ReaderPasses pass(st, host, chat, reader);
  const reception::FrameGate gate = link.GateHookFor(interfaceKind, "QW7TK");

  const std::vector<Heard> heard = {
      {"AB1CD-9", "APRS", "WIDE1-1* WIDE2-1", "!5230.00N/01320.00E>mobile"},
      {"XY9Z", "APZ", "", "=5231.50N/01322.75E-home"},
      {"QW7WX", "APRS", "WIDE2-2", "@011234z5232.00N/01321.00E_090/005g010t050r000p000P000h50b10132"},
      {"QW7OB", "APRS", "", ";SHELTER  *011234z5233.00N/01323.00E;shelter"},
      {"SM4XYZ-7", "T2SQ5P", "WIDE1-1*", "`(_fn\"Oj/]mic-e"},
  };
  // One tick: the pass, then the time between ticks.
  auto tick = [&] {
    pass.Run(gate);
    test::PumpEvents(20);
  };
  auto storedCalls = [&] {
    std::vector<std::string> calls;
    for (int i = 1; i <= st.stations.MoniAllCount(); ++i)
      calls.push_back(reception::RecordView(st.stations.MoniAll()[i]).Call());
    return calls;
  };
  if (kind == 1) tnc.Say("K\r\n");  // the converse command's echo
  for (std::size_t i = 0; i < 3; ++i) {
    tnc.Say(Print(kind, heard[i]));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    tick();
  }
  for (int i = 0; i < 20 && st.stations.MoniAllCount() < 3; ++i) tick();
  EXPECT_EQ(storedCalls(), (std::vector<std::string>{"AB1CD-9", "XY9Z", "QW7WX"}));
  // The position as the decoder gives it for the same frame.
  reception::ReceptionState ref;
  Settings refFile = file;
  refFile.LogsOn = 0;
  ref.TakeSettings(refFile, in);
  reception::ReceivePass refPass(ref, host, chat);
  refPass.ProcessFrame("AB1CD-9*>WIDE1-1>WIDE2-1>APRS <UI>:\r\n!5230.00N/01320.00E>mobile\r");
  ASSERT_EQ(ref.stations.MoniAllCount(), 1);
  ASSERT_GE(st.stations.MoniAllCount(), 1);
  EXPECT_EQ(st.stations.MoniAll()[1].substr(12, 19), ref.stations.MoniAll()[1].substr(12, 19));
  EXPECT_NE(folder.read("_LOGRAW_.TXT").find(heard[1].payload), std::string::npos);

  // The last two frames, then the line is pulled before the next tick.
  tnc.Say(Print(kind, heard[3]) + Print(kind, heard[4]));
  ASSERT_TRUE(port.WaitForInput(2000));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(port.WaitForInput(100));
  line_->Pull();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  for (int i = 0; i < 10; ++i) tick();
  EXPECT_TRUE(reader.Lost());
  EXPECT_FALSE(port.IsOpen());
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], "LINE TO THE " + TncKindName(kind) + " ON COM7 LOST");

  // Every frame that came before the line went is in the monitor list and the raw log;
  // the decoded ones are stored.
  const std::string raw = folder.read("_LOGRAW_.TXT");
  for (const Heard& h : heard) EXPECT_NE(raw.find(h.payload), std::string::npos) << h.src;
  const std::vector<std::string> calls = storedCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "AB1CD-9"), calls.end());
  if (kind != 1) {
    // The PK-232's pass leaves at an empty read before it cuts what waits in the
    // receive buffer; the SCS passes go on with it.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SHELTER"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SM4XYZ-7"), calls.end());
  }

  // Gated: each heard frame once, with qAR and the gate call.
  ASSERT_TRUE(test::PumpUntil([&] { return server.Lines().size() >= 6; }, 3000)) << server.Received();
  const std::vector<std::string> lines = server.Lines();
  // The SCS TNCs keep the "*" of the repeating digipeater; the PK-232's is removed.
  EXPECT_EQ(lines[1], kind == 1 ? "AB1CD-9>APRS,WIDE1-1,WIDE2-1,qAR,QW7TK:!5230.00N/01320.00E>mobile"
                                : "AB1CD-9>APRS,WIDE1-1*,WIDE2-1,qAR,QW7TK:!5230.00N/01320.00E>mobile");
  EXPECT_EQ(lines[2], "XY9Z>APZ,qAR,QW7TK:=5231.50N/01322.75E-home");
  EXPECT_EQ(lines.size(), 6u);

  // The program goes on: a later tick reads nothing and stores nothing new.
  const int count = st.stations.MoniAllCount();
  tick();
  EXPECT_EQ(st.stations.MoniAllCount(), count);
  EXPECT_EQ(notices.size(), 1u);
}

// The TNC's end of the line, written from a thread of its own so that a long
// text can wait for the program to read it.
class TncWriter {
 public:
  explicit TncWriter(const std::string& device) : fd_(::open(device.c_str(), O_RDWR | O_NOCTTY)) {}
  ~TncWriter() {
    Wait();
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  void Send(std::string bytes) {
    Wait();
    done_ = false;
    thread_ = std::thread([this, b = std::move(bytes)] {
      for (std::size_t at = 0; at < b.size();) {
        const ssize_t n = ::write(fd_, b.data() + at, b.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the line went away
        at += static_cast<std::size_t>(n);
      }
      done_ = true;
    });
  }
  bool Done() const { return done_; }
  void Wait() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  int fd_;
  std::thread thread_;
  std::atomic<bool> done_{true};
};

TEST_P(SerialTncTest, HostileTextNeverStallsNorGrowsAndTheNextGoodLineIsStored) {
  const int kind = GetParam();
  const InterfaceKind interfaceKind = static_cast<InterfaceKind>(kind);
  const std::string lineSettings = kind == 1 ? "9600,N,8,1" : "38400,N,8,1";
  auto writer = std::make_unique<TncWriter>(line_->TncDevice());
  ASSERT_TRUE(writer->ok());
  platform::SerialPort port;
  ASSERT_TRUE(port.Open(7, lineSettings));
  SerialTncReader reader(port, InterfaceKindOf(kind), 7, {});

  KeepStoreFor(interfaceKind);
  ReaderPasses pass(st, host, chat, reader);

  // What a tick costs and what the pass holds at most.
  qint64 longestPass = 0;
  std::size_t longestBuffer = 0, longestListLine = 0;
  auto tick = [&] {
    QElapsedTimer t;
    t.start();
    pass.Run();
    longestPass = std::max(longestPass, t.elapsed());
    longestBuffer = std::max(longestBuffer, st.receiveBuffer.size());
    for (int i = 0; i <= st.monitorLines.count; ++i)
      longestListLine = std::max(longestListLine, st.monitorLines.lines[i].size());
    test::PumpEvents(20);
  };
  auto stored = [&](const std::string& call) {
    for (int i = 1; i <= st.stations.MoniAllCount(); ++i)
      if (reception::RecordView(st.stations.MoniAll()[i]).Call() == call) return true;
    return false;
  };
  int good = 0;
  // A good frame on the line after the hostile text (`ahead`: sent with it,
  // right behind it): stored within a few ticks.
  auto goodFrameIsStored = [&](TncWriter& w, const std::string& ahead = "\r\n") {
    const std::string call = "GOOD" + std::to_string(++good);
    w.Send(ahead + Print(kind, {call, "APRS", "", "!5230.00N/01320.00E>good"}));
    for (int i = 0; i < 3000 && !w.Done(); ++i) tick();
    for (int i = 0; i < 30 && !stored(call); ++i) tick();
    return stored(call);
  };

  std::mt19937 random(25);
  std::string noise(16 * 1024, ' ');
  for (char& c : noise) c = static_cast<char>(random());
  std::string noLineEnds(1 << 20, ' ');
  for (char& c : noLineEnds) c = static_cast<char>(' ' + random() % 95);
  struct Case {
    const char* what;
    std::string hostile;
  };
  const Case cases[] = {
      {"random bytes", noise},
      {"a megabyte line without CR", std::string(1 << 20, 'A')},
      {"a megabyte of printable text without line ends", noLineEnds},
      {"a header line without end", "AB1CD>APRS <UI>:" + std::string(200000, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writer->Send(c.hostile);
    for (int i = 0; i < 3000 && !writer->Done(); ++i) tick();
    ASSERT_TRUE(writer->Done());
    tick();
    EXPECT_TRUE(goodFrameIsStored(*writer));
  }
  // A junk run without a line end with the frame right behind it: the frame's
  // header line ends the run, and the frame is stored all the same.
  std::string text(200000, ' ');
  for (char& c : text) c = " abcdefghijklmnopqrstuvwxyz.,;:!?"[random() % 33];
  const Case runs[] = {
      {"200 kB of text without a line end", text},
      {"200 kB of NULs", std::string(200000, '\0')},
  };
  for (const Case& c : runs) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(goodFrameIsStored(*writer, c.hostile));
  }
  EXPECT_LT(longestPass, 3000);
  EXPECT_LE(longestBuffer, reception::kReceiveBufferCap + 2 * kLongestTncLine);
  EXPECT_LE(longestListLine, kLongestTncLine + 2);

  // The line pulled in the middle of a frame's payload line, then opened again:
  // the torn frame never swallows the next good one.
  const std::string torn = Print(kind, {"TORN", "APRS", "", "!5231.00N/01321.00E>torn"});
  writer->Send(torn.substr(0, torn.size() - 12));
  writer->Wait();
  ASSERT_TRUE(port.WaitForInput(2000));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  line_->Pull();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  for (int i = 0; i < 3; ++i) tick();
  EXPECT_TRUE(reader.Lost());
  writer.reset();
  line_.reset();
  line_ = std::make_unique<test::ComSevenLine>("zeblon_serial");
  ASSERT_TRUE(line_->Ready());
  writer = std::make_unique<TncWriter>(line_->TncDevice());
  ASSERT_TRUE(port.Open(7, lineSettings));
  EXPECT_TRUE(goodFrameIsStored(*writer));
  EXPECT_FALSE(stored("TORN"));
}

// The kind's reader on COM7 and the receive pass over it, gating through a
// link logged in at a local APRS-IS server; the TNC's end of the line writes.
class GatedSerialTncTest : public SerialTncTest {
 protected:
  void TearDown() override {
    pass.reset();
    link.reset();
    reader.reset();
    port.Close();
    writer.reset();
    SerialTncTest::TearDown();
  }
  void Open(InterfaceKind kind) {
    writer = std::make_unique<TncWriter>(line_->TncDevice());
    ASSERT_TRUE(writer->ok());
    ASSERT_TRUE(port.Open(7, kind == InterfaceKind::Pk232 ? "9600,N,8,1" : "38400,N,8,1"));
    reader = std::make_unique<SerialTncReader>(port, kind, 7, nullptr);
    link = std::make_unique<AprsIsLink>(told);
    ASSERT_TRUE(test::LogIn(*link, test::SettingsFor(server, kind, "QW7TK")));
    KeepStoreFor(kind);
    pass = std::make_unique<ReaderPasses>(st, host, chat, *reader);
    gate = link->GateHookFor(kind, "QW7TK");
  }
  // The text on the line; then `ticks` passes once it is read.
  void Say(const std::string& text, int ticks = 5) {
    writer->Send(text);
    writer->Wait();
    ASSERT_TRUE(port.WaitForInput(2000));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (int i = 0; i < ticks; ++i) {
      pass->Run(gate);
      test::PumpEvents(20);
    }
  }
  // The stored reports as "CALL via VIA".
  std::vector<std::string> Stored() const {
    std::vector<std::string> out;
    for (int i = 1; i <= st.stations.MoniAllCount(); ++i) {
      const reception::RecordView r(st.stations.MoniAll()[i]);
      out.push_back(std::string(r.Call()) + " via " + std::string(r.ViaView()));
    }
    return out;
  }
  // The gated lines, once `n` have come (and a moment for any more).
  std::vector<std::string> Gated(std::size_t n) {
    EXPECT_TRUE(test::PumpUntil([&] { return server.Lines().size() >= n + 1; }, 3000)) << server.Received();
    test::PumpEvents(100);
    const std::vector<std::string> lines = server.Lines();
    return lines.empty() ? lines : std::vector<std::string>(lines.begin() + 1, lines.end());  // after the login
  }

  std::unique_ptr<TncWriter> writer;
  platform::SerialPort port;
  std::unique_ptr<SerialTncReader> reader;
  test::AprsIsLineServer server{test::AprsIsLineServer::Answer::Verified};
  test::RecordingAprsIsWindow told;
  std::unique_ptr<AprsIsLink> link;
  std::unique_ptr<ReaderPasses> pass;
  reception::FrameGate gate;
};

// Junk and the frame right behind it arrive in one read: the frame is stored
// and gated in that tick, whatever the junk and however it ends.
TEST_P(GatedSerialTncTest, TheFrameRightBehindJunkIsStoredAndGatedInTheTickThatReadsIt) {
  const int kind = GetParam();
  Open(static_cast<InterfaceKind>(kind));
  std::mt19937 random(5);
  auto junk = [&random](std::size_t n) {
    std::string text(n, ' ');
    for (char& c : text) c = " abcdeghijklnopqrstuvwxyz.,;!?"[random() % 30];
    return text;
  };
  std::string lines;
  for (int i = 0; i < 40; ++i) lines += junk(100 + random() % 100) + "\r\n";
  struct Case {
    const char* what;
    std::string junk;
  };
  const Case cases[] = {
      {"a junk line of 1500 characters", junk(1500) + "\r\n"},
      {"a junk run of 1500 characters into the header, ending in a break", junk(1499) + "."},
      {"a short junk line", "noise\r\n"},
      {"a short junk run into the header", "noise "},
      {"40 junk lines", lines},
      {"control bytes and bytes above 127", std::string("\x01\x7f\x80\xfe\xff", 5) + "\r\n"},
      {"NULs without a line end", std::string(20, '\0')},
      {"a line with \"fm \" in it", "junk fm QW9ZZ to APRS ctl UI^\r\n"},
      {"a frame without information field", "fm QW9YY to QW9XX ctl RR1v\r\n"},
      {"a line, then the TNC's prompt", "ok\r\ncmd:"},
      {"an empty line", "\r\n"},
  };
  std::vector<std::string> want;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string call = "QW8J" + std::to_string(&c - cases);
    Say(c.junk + Print(kind, {call, "APRS", "WIDE1-1", "!5230.00N/01320.00E>after junk"}), 1);
    EXPECT_EQ(Stored().size(), want.size() + 1);
    EXPECT_EQ(Stored().back(), call + " via ");
    want.push_back(call + ">APRS,WIDE1-1,qAR,QW7TK:!5230.00N/01320.00E>after junk");
  }
  EXPECT_EQ(Gated(want.size()), want);
}

// What a hostile station on the channel sends, in one read of each serial kind:
// frames that must not be gated (a third-party frame, a query, NOGATE) between
// others, a payload that ends like a header, payloads empty, blank or beginning
// with a NUL, a one-letter source, and a header printed apart from its payload;
// and the station's own beacon printed back (the PK-232's in the comma form).
// The store and the gate take the same frames: each frame the rules allow is
// gated once, with its payload as it came; no other line is sent; the own
// beacon is no report of the own call, and goes as TCPIP.
TEST_P(GatedSerialTncTest, AHostileReadIsStoredAsItIsGated) {
  const int kind = GetParam();
  Open(static_cast<InterfaceKind>(kind));
  // The station transmits as QW7TK-9 to APZEB through WIDE1-1; the PK-232 prints
  // its own frames back in the comma form.
  in.ownEchoHeader = OwnEchoHeaderFor("QW7TK-9", "WIDE1-1", "APZEB");
  st.TakeSettings(file, in);
  const std::string own = "!5937.00N/01807.00E>own beacon";
  const std::string echo =
      kind == 1 ? "QW7TK-9>APZEB,WIDE1-1 <UI>:\r\n" + own + "\r\n" : Print(kind, {"QW7TK-9", "APZEB", "WIDE1-1", own});
  const std::string nul(1, '\0');
  std::string read = Print(kind, {"SM2TPA", "APRS", "WIDE1-1", "}SM5ZZZ>APRS,TCPIP:!5939.00N/01809.00E>inner"}) +
                     Print(kind, {"SM2QRY", "APRS", "", "?APRS?"}) +
                     Print(kind, {"SM2NOG", "APRS", "NOGATE", "!5940.00N/01810.00E>nogate"}) +
                     Print(kind, {"SM2AFT", "APRS", "", "!5941.00N/01811.00E>after"}) + echo +
                     Print(kind, {"SM1HRD", "APRS", "", "!5932.00N/01800.00E>Ab <UI>:"}) +
                     Print(kind, {"SM1EMP", "APRS", "", ""}) + Print(kind, {"SM1BLK", "APRS", "", "   "}) +
                     Print(kind, {"SM1NUL", "APRS", "", nul + "!5933.00N/01803.00E>nul"}) +
                     Print(kind, {"X", "APRS", "SM1DIG", "!5934.00N/01804.00E>onechar"});
  Say(read);
  // A header printed apart from its payload line, which holds a UI marker.
  const std::string apart = Print(kind, {"SM2LOW", "apzzz", "", "!5935.00N/01805.00E>low <UI>"});
  const std::size_t headerEnd = apart.find("\r\n") + 2;
  Say(apart.substr(0, headerEnd), 1);
  Say(apart.substr(headerEnd) + Print(kind, {"SM2NXT", "APRS", "", "!5936.00N/01806.00E>next"}));

  // The third-party frame is stored as its inner station's report.
  EXPECT_EQ(Stored(), (std::vector<std::string>{"SM5ZZZ via TCPIP", "SM2NOG via ", "SM2AFT via ", "SM1HRD via ",
                                                "X via ", "SM2LOW via ", "SM2NXT via "}));
  EXPECT_EQ(
      Gated(6),
      (std::vector<std::string>{
          "SM2AFT>APRS,qAR,QW7TK:!5941.00N/01811.00E>after", "QW7TK-9>APZEB,WIDE1-1,qAR,TCPIP:" + own,
          "SM1HRD>APRS,qAR,QW7TK:!5932.00N/01800.00E>Ab <UI>:", "X>APRS,SM1DIG,qAR,QW7TK:!5934.00N/01804.00E>onechar",
          "SM2LOW>apzzz,qAR,QW7TK:!5935.00N/01805.00E>low <UI>", "SM2NXT>APRS,qAR,QW7TK:!5936.00N/01806.00E>next"}));
  // A payload is never changed: the car stays a car (no heard mark in it).
  for (int i = 1; i <= st.stations.MoniAllCount(); ++i) {
    const reception::RecordView r(st.stations.MoniAll()[i]);
    if (r.Call() == "SM1HRD") {
      EXPECT_EQ(r.SymbolPair(), "/>");
    }
  }
}

// A source that is no call a radio frame carries (junk or noise in the header,
// a call too long, lower case, an SSID beyond 15) is neither stored nor gated;
// the good frame behind each is both.
TEST_P(GatedSerialTncTest, ASourceThatIsNoCallIsNeitherStoredNorGated) {
  const int kind = GetParam();
  Open(static_cast<InterfaceKind>(kind));
  std::vector<std::string> bad = {"SM4LONG12", "qw8gh", "QW8AB-16", "QW8AB-05"};
  // The SCS TNCs print the source between "fm " and " to ": blanks and any
  // character may stand there. (The PK-232's reader puts what stands ahead of
  // a call on a line of its own.)
  if (kind != 1) bad.insert(bad.end(), {"XX SM4JNK", "noise:AB1CD"});
  std::vector<std::string> stored, gated;
  for (std::size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(bad[i]);
    const std::string good = "QW8G" + std::to_string(i);
    Say(Print(kind, {bad[i], "APRS", "", "!5231.00N/01321.00E>no call"}) +
        Print(kind, {good, "APRS", "", "!5232.00N/01322.00E>good " + good}));
    stored.push_back(good + " via ");
    gated.push_back(good + ">APRS,qAR,QW7TK:!5232.00N/01322.00E>good " + good);
    EXPECT_EQ(Stored(), stored);
  }
  EXPECT_EQ(Gated(gated.size()), gated);
  EXPECT_NE(folder.read("_LOGRAW_.TXT").find("no call"), std::string::npos);  // shown and logged all the same
}

// The PK-232's prompt "cmd:" stands ahead of the first header after every
// command (the own beacon's too), once or more, and noise may follow it. The
// prompt is no part of the header: a fixed station's reports are all stored
// under its call with the heard-via its header gives, so that none is taken
// for a repeat of another heard another way; and each is gated.
TEST_F(GatedSerialTncTest, Pk232PromptsNeverCostAStationItsReports) {
  Open(InterfaceKind::Pk232);
  const std::string prompts[] = {"cmd:", "cmd:cmd:", "\r\ncmd:", "cmd:cmd:cmd:"};
  std::vector<std::string> stored, gated;
  for (int i = 1; i <= 8; ++i) {
    const std::string payload = "!5936.00N/01806.00E#beacon " + std::to_string(i);
    Say(prompts[i % 4] + "QW1CAB>WIDE1-1>APRS <UI>:\r\n" + payload + "\r\n");
    stored.push_back("QW1CAB via ");
    gated.push_back("QW1CAB>APRS,WIDE1-1,qAR,QW7TK:" + payload);
  }
  // Another station at the same place, heard directly without a prompt.
  Say("QW1CAC>APRS <UI>:\r\n!5936.00N/01806.00E-home\r\n");
  stored.push_back("QW1CAC via ");
  gated.push_back("QW1CAC>APRS,qAR,QW7TK:!5936.00N/01806.00E-home");
  // One character of noise behind the prompt makes a call of its own; the
  // station's own reports at the same place are stored all the same.
  Say("cmd:XQW1CA>APRS <UI>:\r\n!5937.00N/01807.00E-noise\r\n");
  stored.push_back("XQW1CA via ");
  gated.push_back("XQW1CA>APRS,qAR,QW7TK:!5937.00N/01807.00E-noise");
  for (int i = 1; i <= 3; ++i) {
    const std::string payload = "!5937.00N/01807.00E-report " + std::to_string(i);
    Say("QW1CA>APRS <UI>:\r\n" + payload + "\r\n");
    stored.push_back("QW1CA via ");
    gated.push_back("QW1CA>APRS,qAR,QW7TK:" + payload);
  }
  EXPECT_EQ(Stored(), stored);
  EXPECT_EQ(Gated(gated.size()), gated);
}

// The PK-232 may print a header in the comma form with the "*" of the station
// that repeated the frame: stored with that station as its heard-via, and
// gated, as the same form without "*" is; behind a prompt too.
TEST_F(GatedSerialTncTest, Pk232CommaFormWithARepeaterIsStoredAndGated) {
  Open(InterfaceKind::Pk232);
  Say("SM4PKJ>APRS,WIDE1-1*,WIDE2-1 <UI>:\r\n!5940.00N/01810.00E>one\r\n");
  Say("cmd:SM4PKJ>APRS,SM4DIG*,WIDE2-1 <UI>:\r\n!5941.00N/01811.00E>two\r\n");
  Say("SM4PKK>APRS,WIDE1-1,WIDE2-1 <UI>:\r\n!5942.00N/01812.00E>no star\r\n");
  EXPECT_EQ(Stored(), (std::vector<std::string>{"SM4PKJ via WIDE1-1", "SM4PKJ via SM4DIG", "SM4PKK via ALIAS"}));
  EXPECT_EQ(Gated(3), (std::vector<std::string>{"SM4PKJ>APRS,WIDE1-1,WIDE2-1,qAR,QW7TK:!5940.00N/01810.00E>one",
                                                "SM4PKJ>APRS,SM4DIG,WIDE2-1,qAR,QW7TK:!5941.00N/01811.00E>two",
                                                "SM4PKK>APRS,WIDE1-1,WIDE2-1,qAR,QW7TK:!5942.00N/01812.00E>no star"}));
}

// The PK-232 answers every CR the station sends (its beacons, acknowledgements,
// automatic answers) with CR LF and its prompt, so the next read begins with
// prompts on lines of their own, or with a prompt still pending. Every frame
// behind them, and every frame of a read after such a line, is stored and
// gated once; a message to the station among them reaches it and APRS-IS.
TEST_F(GatedSerialTncTest, Pk232FramesBehindTheStationsOwnTransmissionsAreStoredAndGatedOnce) {
  Open(InterfaceKind::Pk232);
  test::ScriptedTnc tnc(line_->TncDevice(), test::ScriptedTnc::Mode::PromptEveryCr);
  ASSERT_TRUE(tnc.ok());
  TransmitLink radio;
  radio.interfaceKind = 1;
  radio.txCall = "QW7TK";
  radio.writeTnc = [&](const std::string& bytes) { return port.Write(bytes); };
  radio.pause = [](float) {};
  // The station's own transmissions, and the TNC's answer to each.
  auto transmit = [&](int n) {
    const int before = tnc.Said();
    for (int i = 0; i < n; ++i) ASSERT_TRUE(TransmitInfoField(radio, ">on the air " + std::to_string(i)));
    ASSERT_TRUE(test::PumpUntil([&] { return tnc.Said() >= before + n; }, 3000));
  };
  // What the TNC prints; then the passes of the next ticks.
  auto heard = [&](const std::string& text) {
    if (!text.empty()) tnc.Say(text);
    ASSERT_TRUE(port.WaitForInput(2000));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (int i = 0; i < 3; ++i) {
      pass->Run(gate);
      test::PumpEvents(20);
    }
  };
  std::vector<std::string> stored, gated;
  auto frame = [&](const std::string& call) {
    const std::string payload = "!5936.00N/01806.00E>" + call;
    stored.push_back(call + " via ");
    gated.push_back(call + ">APRS,WIDE1-1,qAR,QW7TK:" + payload);
    return call + ">WIDE1-1>APRS <UI>:\r\n" + payload + "\r\n";
  };
  // Two transmissions: the frame is read behind a prompt on a line of its own.
  transmit(2);
  heard(frame("SM1AAA"));
  // One transmission read before the frame comes: its prompt waits for the frame.
  transmit(1);
  heard("");
  heard(frame("SM1BBB"));
  // Several frames in one read, after prompt lines between them.
  tnc.Say(frame("SM1CCC"));  // printed ahead of the answers to the transmissions
  transmit(3);
  std::string three = frame("SM1DDD");
  three += frame("SM1EEE");
  three += frame("SM1FFF");
  heard(three);
  // A message to the station, behind the prompts of its own answers.
  transmit(2);
  heard("SM1MSG>APRS <UI>:\r\n:QW7TK    :are you there{7\r\n");
  gated.push_back("SM1MSG>APRS,qAR,QW7TK::QW7TK    :are you there{7");

  EXPECT_EQ(Stored(), stored);
  EXPECT_EQ(Gated(gated.size()), gated);
  EXPECT_NE(chat.text[7].find("are you there"), std::string::npos) << chat.text[7];
}

// The gate and the store take the same frames from whatever the PK-232 prints:
// the TNC's text, its answers to the station's own transmissions between the
// frames included, goes through the reader in the reads it falls into, and
// each read through the pass, which gates it. Every frame stored is gated once,
// and nothing else is.
TEST(Pk232GateAndStore, TakeTheSameFramesFromEveryRead) {
  auto frame = [](const std::string& call) {
    return call + ">APRS,WIDE1-1 <UI>:\r\n!5930.00N/01800.00E>" + call + "\r\n";
  };
  const std::string tx = "\r\ncmd:";  // the TNC's answer to the CR of one transmission
  struct Case {
    const char* what;
    std::vector<std::string> reads;  // what the TNC printed before each pass
    std::vector<std::string> calls;  // the frames taken
  };
  const Case cases[] = {
      {"a prompt on a line of its own", {tx + tx + frame("SM1AA")}, {"SM1AA"}},
      {"an empty line, then prompts", {"\r\n" + tx + tx + tx + frame("SM1AA")}, {"SM1AA"}},
      {"a prompt pending from a transmission", {tx, frame("SM1AA")}, {"SM1AA"}},
      {"several frames after a prompt line",
       {frame("SM1AA") + tx + tx + frame("SM1BB") + frame("SM1CC") + tx + frame("SM1DD")},
       {"SM1AA", "SM1BB", "SM1CC", "SM1DD"}},
      {"a transmission between every frame",
       {frame("SM1AA") + tx, frame("SM1BB") + tx + tx, frame("SM1CC")},
       {"SM1AA", "SM1BB", "SM1CC"}},
      {"a frame cut by the read after prompts",
       {tx + tx + "SM1AA>APRS <UI>:\r\n!5930.00N/01800", ".00E>cut\r\n" + tx + frame("SM1BB")},
       {"SM1AA", "SM1BB"}},
      {"echoes and junk between frames",
       {"ok\r\ncmd:MONITOR ON\r\n" + frame("SM1AA") + "K\r\nnoise:\r\n:\r\n" + frame("SM1BB")},
       {"SM1AA", "SM1BB"}},
      {"frames the store drops between",
       {tx + frame("SM1AA") + "qw8gh>APRS <UI>:\r\n!5930.00N/01800.00E>\r\n" + tx + "SM1XX>APRS <UI>:\r\n   \r\n" +
        "XXQW8AB>APRS <UI>:\r\n!5930.00N/01800.00E>\r\n" + frame("SM1BB")},
       {"SM1AA", "SM1BB"}},
      {"prompts run into the headers",
       {"cmd:cmd:" + frame("SM1AA") + tx + "cmd:" + frame("SM1BB")},
       {"SM1AA", "SM1BB"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reception::testing::TempDataFolder folder;
    Settings file;
    file.InterfaceKind = 1;
    file.UserCall = "QW7TK";
    reception::ReceptionInputs in;
    in.dataFolder = folder.path();
    in.txCall = "QW7TK";
    reception::ReceptionState st;
    st.TakeSettings(file, in);
    reception::testing::FakeHost host;
    reception::ChatLines chat;
    reception::ReceivePass pass(st, host, chat);
    TncLineState lines;
    std::string printed;
    std::vector<std::string> lines_gated;
    const reception::FrameGate gate = reception::testing::LineRecorder(InterfaceKind::Pk232, "QW7TK", lines_gated);
    reception::Pk232Source source([&] { return TakeWholeLines(std::exchange(printed, {}), lines); });
    for (const std::string& read : c.reads) {
      printed = read;
      for (int i = 0; i < 3; ++i) pass.Run(source, gate);
    }
    std::vector<std::string> stored, gated;
    for (int i = 1; i <= st.stations.MoniAllCount(); ++i)
      stored.emplace_back(reception::RecordView(st.stations.MoniAll()[i]).Call());
    for (const std::string& line : lines_gated) gated.push_back(line.substr(0, line.find('>')));
    EXPECT_EQ(stored, c.calls);
    EXPECT_EQ(gated, c.calls);
  }
}

// The PK-232 prints a frame's header with "<UI>", "[UI]" or "(UI)": a frame that
// comes alone in a read is stored in each form.
TEST_F(SerialTncTest, Pk232FramesOfEveryHeaderFormAreStored) {
  TncWriter writer(line_->TncDevice());
  ASSERT_TRUE(writer.ok());
  platform::SerialPort port;
  ASSERT_TRUE(port.Open(7, "9600,N,8,1"));
  SerialTncReader reader(port, InterfaceKind::Pk232, 7, {});
  KeepStoreFor(InterfaceKind::Pk232);
  ReaderPasses pass(st, host, chat, reader);
  const std::string forms[] = {"<UI>", "[UI]", "(UI)"};
  std::vector<std::string> expected, calls;
  for (const std::string& form : forms) {
    const std::string call = "QW8U" + std::to_string(expected.size());
    expected.push_back(call);
    writer.Send(call + ">APRS " + form + ":\r\n!593" + std::to_string(expected.size()) + ".00N/01800.00E>" + form +
                "\r\n");
    writer.Wait();
    ASSERT_TRUE(port.WaitForInput(2000));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pass.Run();
  }
  for (int i = 1; i <= st.stations.MoniAllCount(); ++i)
    calls.push_back(reception::RecordView(st.stations.MoniAll()[i]).Call());
  EXPECT_EQ(calls, expected);
}

// The PK-232's junk on a real line: its prompt run into a header, noise of a
// call's characters ahead of a header, a header whose source is no call, and
// the comma form of a header printed apart from its payload. What is stored is
// stored under the right call, and what is gated carries the same clean header.
TEST_F(GatedSerialTncTest, Pk232JunkIsNeitherStoredUnderAWrongCallNorGated) {
  Open(InterfaceKind::Pk232);
  Say("cmd:SM4PKA>WIDE1-1*>APRS <UI>:\r\n!5930.00N/01800.00E>prompt\r\n");
  // Noise of a call's characters ahead of a header at a line's start: the call
  // would be longer than a call can be.
  Say("XX"
      "QW8AB>APRS <UI>:\r\n!5931.00N/01801.00E>noise\r\n");
  Say("X"
      "SM4XYZ-7>APRS <UI>:\r\n!5932.00N/01802.00E>noise\r\n");
  // A source that is no call a radio frame can carry: neither stored nor gated.
  Say("qw8gh>APRS <UI>:\r\n!5934.00N/01804.00E>lower\r\n");
  // The comma form, its payload line printed later.
  Say("QW8CD>APRS,WIDE1-1 <UI>:\r\n");
  Say("!5933.00N/01803.00E>comma\r\n");
  Say("QW8EF>APRS <UI>:\r\n!5935.00N/01805.00E>good\r\n");

  EXPECT_EQ(Stored(), (std::vector<std::string>{"SM4PKA via WIDE1-1", "QW8CD via ", "QW8EF via "}));
  EXPECT_EQ(Gated(3), (std::vector<std::string>{"SM4PKA>APRS,WIDE1-1,qAR,QW7TK:!5930.00N/01800.00E>prompt",
                                                "QW8CD>APRS,WIDE1-1,qAR,QW7TK:!5933.00N/01803.00E>comma",
                                                "QW8EF>APRS,qAR,QW7TK:!5935.00N/01805.00E>good"}));
}

TEST(SerialTncReader, FrameHeadersAtTheEndOfALineAreFound) {
  constexpr std::size_t none = std::string_view::npos;
  struct Case {
    const char* line;
    std::size_t start, atLineStart;  // without and with the line's start known
  };
  const Case cases[] = {
      {"xyz AB1CD-9*>WIDE1-1>APRS <UI>:", 4, 4},
      {"junk\x01"
       "AB1CD>APRS [UI]:",
       5, 5},
      {"cmd:AB1CD>APRS (UI):", 4, 4},
      // The source call's beginning cannot be told from junk of the same characters.
      {"AB1CD>APRS <UI>:", none, 0},
      {"XAB1CDE>APRS <UI>:", none, none},
      {"xx >APRS <UI>:", none, none},
      {"xx AB1CD <UI>:", none, none},
      {"xx AB1CD>APRS <UI>: text", none, none},
      {"xx AB1CDE-9>APRS <UI>:", 3, 3},
      // A source call longer than a call can be: junk ran into it, also at a line's start.
      {"xx QRMAB1CD>APRS <UI>:", none, none},
      {"QRMAB1CD>APRS <UI>:", none, none},
      // The comma form: destination and path after the first ">".
      {"xx AB1CD>APRS,WIDE1-1*,WIDE2-1 <UI>:", 3, 3},
      {"AB1CD-9>APRS,WIDE1-1 <UI>:", none, 0},
      {"JUNK,AB1CD>APRS,WIDE1-1 <UI>:", 5, 5},
      {"xx AB1CD>APRS, <UI>:", 3, 3},
      {"xx ,>APRS <UI>:", none, none},
      // A call is read whole: a lower-case letter that touches it is part of it.
      {"Oh0MI>APRS,WIDE1-1 <UI>:", none, 0},
      {"cmd:Sm3xYZ-7>APRS <UI>:", 4, 4},
      {"xx SM1aBC>APRS <UI>:", 3, 3},
      {"xxSM1ABC>APRS <UI>:", none, none},
      {"zzzzfm AB1CD to APRS via WIDE1-1* ctl UI^ pid F0", 4, 4},
      {"zz1:fm AB1CD to APRS ctl UI^ pid F0", 2, 2},
      // The PTC's port number: any port's, of two digits at most.
      {"2:fm AB1CD to APRS ctl UI^ pid F0", 0, 0},
      {"12:fm AB1CD to APRS ctl UI^ pid F0", 0, 0},
      {"zz2:fm AB1CD to APRS ctl UI^ pid F0", 2, 2},
      {"z123:fm AB1CD to APRS ctl UI^ pid F0", 2, 2},
      {"123:fm AB1CD to APRS ctl UI^ pid F0", 1, 1},
      {"zz:fm AB1CD to APRS ctl UI^ pid F0", 3, 3},
      {"fm AB1CD to APRS ctl UI^ pid F0", 0, 0},
      {"zzzz AB1CD to APRS ctl UI^ pid F0", none, none},
      {"", none, none},
  };
  // Where a told header starts; npos for none.
  auto told = [](std::string_view line, bool atLineStart) {
    const FrameHeader h = ReadLineHeader(line, atLineStart, false).header;
    return h.kind == FrameHeader::Told ? h.start : std::string_view::npos;
  };
  for (const Case& c : cases) {
    EXPECT_EQ(told(c.line, false), c.start) << c.line;
    EXPECT_EQ(told(c.line, true), c.atLineStart) << c.line;
  }
  // A header all the same, whose start cannot be told; or none at all.
  EXPECT_EQ(ReadLineHeader("QRMAB1CD>APRS <UI>:", false, true).header.kind, FrameHeader::Untold);
  EXPECT_EQ(ReadLineHeader("QRMAB1CD>APRS <UI>:", true, true).header.kind, FrameHeader::Untold);
  EXPECT_EQ(ReadLineHeader("xx QRMAB1CD>APRS <UI>:", true, true).header.kind, FrameHeader::Untold);
  EXPECT_EQ(ReadLineHeader("xx >APRS <UI>:", true, true).header.kind, FrameHeader::None);
  EXPECT_EQ(ReadLineHeader("xx AB1CD <UI>:", false, true).header.kind, FrameHeader::None);
}

// Only the frame types a TNC prints make a header: the PK-232's in brackets
// (its short forms among them), the SCS TNC's control fields (on the SCS kinds).
TEST(SerialTncReader, OnlyTheFrameTypesATncPrintsAreHeaders) {
  using reception::FrameType;
  struct Case {
    const char* line;
    bool pk232Forms;
    FrameType type;  // None: no header
    bool textLine;
  };
  const Case cases[] = {
      {"AB1CD>APRS <UI>:", true, FrameType::Ui, true},
      {"AB1CD>APRS <UI>", true, FrameType::Ui, false},
      {"QW1CN2>QW1PEE <I R2 S3>:", true, FrameType::Information, true},
      {"QW1CN2>QW1PEE [I C S3 R2 P]:", true, FrameType::Information, true},
      {"QW1CN2>QW1PEE <RR R3>", true, FrameType::Other, false},
      {"QW1CN2>QW1PEE [C]", true, FrameType::Other, false},
      {"QW1CN2>QW1PEE (D)", true, FrameType::Other, false},
      {"QW1CN2>QW1PEE <SABME>", true, FrameType::Other, false},
      {"QW1CN2>QW1PEE <FRMR>:", true, FrameType::Other, true},
      // The PK-232's supervisory frames in its MONITOR 5 mode.
      {"QW1CN2>QW1PEE <RJ R3>", true, FrameType::Other, false},
      {"QW1CN2>QW1PEE <RN R2>", true, FrameType::Other, false},
      {"QW1CN2>QW1PEE <FR>", true, FrameType::Other, false},
      {"QW1CN2>QW1PEE [RJ]", true, FrameType::Other, false},
      {"QW1CN2>QW1PEE (RN R2 P)", true, FrameType::Other, false},
      {"TEST>PAYLOAD <RJX R3>", true, FrameType::None, false},
      {"TEST>PAYLOAD [OK]", true, FrameType::None, false},
      {"Something>Else (OK)", true, FrameType::None, false},
      {"TEST>PAYLOAD <WORD>", true, FrameType::None, false},
      {"TEST>PAYLOAD <I HELLO>:", true, FrameType::None, false},
      {"TEST>PAYLOAD <I R2  S3>:", true, FrameType::None, false},
      {"TEST>PAYLOAD <ui>:", true, FrameType::None, false},
      {"fm A1 to B ctl UI^ pid F0", false, FrameType::Ui, true},
      {"fm A1 to B ctl UI^ pid F0", true, FrameType::None, false},
      {"1:fm A1 to B via C* ctl I03^ pid F0", false, FrameType::Information, true},
      {"fm A1 to B ctl RR3v", false, FrameType::Other, false},
      {"fm A1 to B ctl SABM+", false, FrameType::Other, false},
      {"fm A1 to B ctl C", false, FrameType::None, false},
      {"fm A1 to B ctl RJ3v", false, FrameType::None, false},
      {"fm A1 to B ctl RN2^", false, FrameType::None, false},
      {"fm A1 to B ctl FR pid F0", false, FrameType::None, false},
      {"2:fm A1 to B ctl UI^ pid F0", false, FrameType::Ui, true},
      {"12:fm A1 to B ctl RR3v", false, FrameType::Other, false},
      {"2:fm A1 to B ctl UI^ pid F0", true, FrameType::None, false},
      {"fm here to there ctl meeting", false, FrameType::None, false},
      {"fm here to there ctl meeting pid F0", false, FrameType::None, false},
      {"fm here ctl UI^ pid F0", false, FrameType::None, false},
  };
  for (const Case& c : cases) {
    const LineHeader h = ReadLineHeader(c.line, true, c.pk232Forms);
    EXPECT_EQ(h.header.kind == FrameHeader::None ? FrameType::None : h.type, c.type) << c.line;
    EXPECT_EQ(h.textLine, c.textLine) << c.line;
  }
}

// What each read hands over: whole lines held to the longest length, a header
// line only with its payload line, a header that junk ran into on a line of its
// own, a header that cannot be told from the junk thrown away with its payload;
// a header is never the text line of the header before it, which had none.
TEST(SerialTncReader, LinesAreHandedWholeAndShortOverReads) {
  const std::string longest(kLongestTncLine, '.');
  const std::string frame = "AB1CD>APRS <UI>:\r\n!5230.00N/01320.00E>\r\n";
  const std::string qrm = std::string(kLongestTncLine + 600, 'Q');  // junk of the characters of a call
  struct Case {
    const char* what;
    std::vector<std::string> reads;
    std::vector<std::string> handed;  // by each read
    std::string flushed = "";         // what waits, handed at a loss of the line
    bool pk232Forms = false;          // the PK-232's line (else the SCS kinds')
  };
  const Case cases[] = {
      {"a line waits for its end", {"ab\r\ncd", "ef\r\n"}, {"ab\r\n", "cdef\r\n"}},
      {"a header waits for its payload line",
       {"AB1CD>APRS <UI>:\r\n", "!5230.00N", "/01320.00E>\r\nnext"},
       {"", "", frame}},
      // The line after a header is its payload line, as the receive pass reads
      // it, whatever it holds, but for a header: a frame without text line is
      // passed over, since the pass would take the next header for its payload.
      {"a header's payload line goes with it, though it ends like a header",
       {"A1>B <UI>:\r\n", "see you <UI>:\r\n"},
       {"", "A1>B <UI>:\r\nsee you <UI>:\r\n"}},
      {"a header followed by a header had no text line",
       {"cmd:QW3EMP>APRS <UI>:\r\ncmd:QW3NX1>APRS,WIDE1-1 <UI>:\r\n", "!x\r\n"},
       {"", "cmd:QW3NX1>APRS,WIDE1-1 <UI>:\r\n!x\r\n"}},
      {"an SCS header followed by a header in the next read had no text line",
       {"fm A1 to B ctl UI^ pid F0\r\n", "1:fm C2 to D ctl UI^ pid F0\r\n!x\r\n"},
       {"", "1:fm C2 to D ctl UI^ pid F0\r\n!x\r\n"}},
      {"a line that begins as an SCS header is one header, as the SCS reading takes it",
       {"A1>B <UI>:\r\n", "fm S1 to B ctl I03^ x\rfm S2 to C ctl UI^ pid F0\r\n!x\r\n"},
       {"", "fm S1 to B ctl I03^ x\rfm S2 to C ctl UI^ pid F0\r\n!x\r\n"}},
      {"junk that ends like an SCS header ahead of a header has no text line",
       {"1:\x03fm A1 to B ctl UI^ pid F0fm C2 to D ctl UI^ pid F0\r\n!x\r\n"},
       {"fm C2 to D ctl UI^ pid F0\r\n!x\r\n"}},
      {"a header of another port is no text line",
       {"1:fm A1 to B ctl UI^ pid F0\r\n2:fm C2 to D ctl UI^ pid F0\r\n!x\r\n", "2:fm E3 to F ctl UI^ pid F0\r\n",
        "12:fm G4 to H ctl UI^ pid F0\r\n!y\r\n"},
       {"2:fm C2 to D ctl UI^ pid F0\r\n!x\r\n", "", "12:fm G4 to H ctl UI^ pid F0\r\n!y\r\n"}},
      {"junk that ran into a header of another port stands on a line of its own",
       {"junk2:fm A1 to B ctl UI^ pid F0\r\n!x\r\n"},
       {"junk\r\n2:fm A1 to B ctl UI^ pid F0\r\n!x\r\n"}},
      {"an SCS frame without information field is no text line",
       {"fm A1 to B ctl UI^ pid F0\r\nfm C2 to D ctl RR1v\r\n!x\r\n"},
       {"fm C2 to D ctl RR1v\r\n!x\r\n"}},
      // Another frame's header holds its text line and is shown with it; the
      // pass takes no frame of either.
      {"a connected session's frame goes with its text line",
       {"QW3CON>QW3PEE <I R1 S2>:\r\n", "Hello BBS\r\n" + frame},
       {"", "QW3CON>QW3PEE <I R1 S2>:\r\nHello BBS\r\n" + frame}},
      {"a connected session's text line that ends like a UI header is left out",
       {"cmd:QW3CON>QW3PEE <I R1 S2>:\r\nsee you <UI>:\r\n" + frame},
       {"cmd:QW3CON>QW3PEE <I R1 S2>:\r\n" + frame}},
      {"a frame without text line ahead of a header",
       {"QW3CON>QW3PEE <RR R3>\r\nQW3UI>APRS <UI>\r\n" + frame + "QW3CON>QW3PEE [I R1 S2]:\r\nHi\r\n" + frame},
       {"QW3CON>QW3PEE <RR R3>\r\nQW3UI>APRS <UI>\r\n" + frame + "QW3CON>QW3PEE [I R1 S2]:\r\nHi\r\n" + frame}},
      {"a call is read whole",
       {"Oh0MI>APRS,WIDE1-1 <UI>:\r\n!x\r\nnoise Sm3xYZ-7>APRS <UI>:\r\n!y\r\n"},
       {"Oh0MI>APRS,WIDE1-1 <UI>:\r\n!x\r\nnoise \r\nSm3xYZ-7>APRS <UI>:\r\n!y\r\n"}},
      {"a header whose address the reader does not tell waits for its payload line",
       {"SM2LOW>apzzz <UI>:\r\n", ">low\r\n"},
       {"", "SM2LOW>apzzz <UI>:\r\n>low\r\n"}},
      {"a line of the longest length passes",
       {longest.substr(0, 1000), longest.substr(1000) + "\r", "\nnext\r\n"},
       {"", "", longest + "\r\nnext\r\n"}},
      {"an overlong line is ended and its rest dropped up to its end",
       {longest, "yyy", std::string(5000, 'z'), "zz\r\nnext\r\n"},
       {"", longest + "\r\n", "", "next\r\n"}},
      {"cut within one read", {"ab\r\n" + longest + "tail\r\nnext\r\n"}, {"ab\r\n" + longest + "\r\nnext\r\n"}},
      {"a header the junk ran into stays, over reads",
       {longest, std::string(5000, 'z') + std::string("\0AB1", 4), "CD>APRS <UI>:\r", "\n!5230.00N/01320.00E>\r\n"},
       {"", longest + "\r\n", "", frame}},
      {"a header the junk ran into stays, within one read",
       {longest + "zz fm AB1CD to APRS ctl UI^ pid F0\r\n!x\r\n"},
       {longest + "\r\nfm AB1CD to APRS ctl UI^ pid F0\r\n!x\r\n"}},
      {"a header cut through its call at the cut is found in the line's end",
       {longest.substr(4) + frame},
       {longest.substr(4) + "AB1C\r\n" + frame}},
      {"a header that cannot be told from the junk goes with its payload",
       {qrm, "AB1CD>APRS <UI>:\r\n!5230.00N/01320.00E>\r\nnext\r\n"},
       {qrm.substr(0, kLongestTncLine) + "\r\n", "next\r\n"}},
      {"the line after such a header is kept when it is a header",
       {qrm + "AB1CD>APRS <UI>:\r\n" + frame},
       {qrm.substr(0, kLongestTncLine) + "\r\n" + frame}},
      {"a short junk run into a header stands on a line of its own",
       {"\x01\xffnoise AB1CD>APRS <UI>:\r\n!5230.00N/01320.00E>\r\n"},
       {"\x01\xffnoise \r\n" + frame}},
      {"a short junk run into the call goes with its payload", {"noise QRM" + frame + "next\r\n"}, {"next\r\n"}},
      {"the prompt stays ahead of its header", {"cmd:" + frame}, {"cmd:" + frame}},
      {"a prompt ahead of an SCS header stands on a line of its own",
       {"cmd:1:fm AB1CD to APRS ctl UI^ pid F0\r\n!x\r\n"},
       {"cmd:\r\n1:fm AB1CD to APRS ctl UI^ pid F0\r\n!x\r\n"}},
      {"the comma form of a header waits for its payload line",
       {"AB1CD>APRS,WIDE1-1 <UI>:\r\n", "!5230.00N/01320.00E>\r\nnext\r\n"},
       {"", "AB1CD>APRS,WIDE1-1 <UI>:\r\n!5230.00N/01320.00E>\r\nnext\r\n"}},
      {"noise at a line's start that makes the call too long goes with its payload",
       {"ab\r\nXX" + frame + "next\r\n"},
       {"ab\r\nnext\r\n"}},
      // A line without its line end at a loss is no whole line, and the frame
      // whose text line it was or would have been is no whole frame.
      {"the line torn by a loss is dropped", {"ab\r\ncd"}, {"ab\r\n"}},
      {"the frame torn by a loss is dropped", {frame + "AB1CD>APRS <UI>:\r\n!5230"}, {frame}},
      {"a header at a loss had no text line", {"fm A1 to B ctl UI^ pid F0\r\n"}, {""}},
      {"another frame's header at a loss is shown",
       {"QW3CON>QW3PEE <I R1 S2>:\r\nHel"},
       {""},
       "QW3CON>QW3PEE <I R1 S2>:\r\n",
       true},
      // A line cut for its length is no whole line: never a frame's text line,
      // nor a header; the frame behind it is whole.
      {"a text line cut for its length goes with its frame",
       {"QW3CUT>APRS <UI>:\r\n" + std::string(3000, 'x') + "\r\n" + frame},
       {frame}},
      {"a connected session's text line cut for its length",
       {"fm A1 to B ctl I00^ pid F0\r\n" + longest, "x\r\n" + frame},
       {"", frame}},
      {"a line cut where it ends like a header is no header",
       {longest.substr(6) + " <UI>:" + "tail\r\nnext\r\n"},
       {"next\r\n"}},
      // An I frame always carries text: the line after its header is its text
      // line, whatever it holds.
      {"a session's text that reads as a UI header (SCS)",
       {"fm QW5CON to QW6CON ctl I00^ pid F0\r\nfm QW9FAS to APRS via WIDE1-1 ctl UI^ pid F0\r\n!5818.00N\r\n"},
       {"fm QW5CON to QW6CON ctl I00^ pid F0\r\nfm QW9FAS to APRS via WIDE1-1 ctl UI^ pid F0\r\n!5818.00N\r\n"}},
      {"a session's text that reads as a UI header (PK-232)",
       {"QW1CN2>QW1PEE <I R2 S3>:\r\nQW9FAK>APRS <UI>:\r\n!5818.00N\r\n" + frame},
       {"QW1CN2>QW1PEE <I R2 S3>:\r\n!5818.00N\r\n" + frame},
       "",
       true},
      {"a session's text that reads as the PK-232's header of another type",
       {"QW1CN2>QW1PEE <I R2 S3>:\r\n", "QW1CN2>QW1PEE <RR R3>\r\n" + frame},
       {"", "QW1CN2>QW1PEE <I R2 S3>:\r\nQW1CN2>QW1PEE <RR R3>\r\n" + frame},
       "",
       true},
      // Only the frame types a TNC prints are headers.
      {"a UI frame's text in brackets of no frame type",
       {"QW1PAY>APRS <UI>:\r\nTEST>PAYLOAD [OK]\r\nSomething>Else (OK)\r\nnext\r\n"},
       {"QW1PAY>APRS <UI>:\r\nTEST>PAYLOAD [OK]\r\nSomething>Else (OK)\r\nnext\r\n"},
       "",
       true},
      {"a UI frame in a form the receive pass does not cut is shown as another frame",
       {"QW1ABC>APRS <UI R>:\r\nHello <UI>:\r\n" + frame + "QW1ABC>APRS [UI C]:\r\nHi\r\n" + frame},
       {"QW1ABC>APRS <UI R>:\r\n" + frame + "QW1ABC>APRS [UI C]:\r\nHi\r\n" + frame},
       "",
       true},
      {"a UI frame's text like an SCS header of no frame type",
       {"fm A1 to B ctl UI^ pid F0\r\nfm here to there ctl meeting\r\n!x\r\n"},
       {"fm A1 to B ctl UI^ pid F0\r\nfm here to there ctl meeting\r\n!x\r\n"}},
      // A header whose source is longer than a call holds its text line, which is
      // passed over with it, unless it starts as a header.
      {"the text line of a header with too long a source is passed over, whatever it ends in",
       {"SM1ABCD>apzzz <UI>:\r\n!5901.89N/01800.41E>T1 x QW9FAL>APRS <UI>:\r\ncmd:\r\n" + frame},
       {"cmd:\r\n" + frame},
       "",
       true},
      {"a header with too long a source at a line's start is no text line",
       {"QW1EMP>APRS <UI>:\r\nSM1ABCE>APZ123 <UI>:\r\n!x\r\n" + frame},
       {frame},
       "",
       true},
      {"a header after a header with too long a source", {"cmd:SM1ABCE>APZ123 <UI>:\r\n" + frame}, {frame}, "", true},
      {"the PK-232's supervisory frames are no text line",
       {"QW1RJ1>APRS <UI>:\r\nQW1X1>QW1Y <RJ R3>\r\nQW1RN1>APRS <UI>:\r\n",
        "QW1X1>QW1Y <RN R2>\r\n" + frame + "QW1FR1>APRS <UI>:\r\nQW1X1>QW1Y <FR>\r\n" + frame},
       {"QW1X1>QW1Y <RJ R3>\r\n", "QW1X1>QW1Y <RN R2>\r\n" + frame + "QW1X1>QW1Y <FR>\r\n" + frame},
       "",
       true},
      {"the PK-232's prompt alone is no text line",
       {"K7HUW-10>APRS <UI>:\r\ncmd:\r\n" + frame + "QW3EMQ>APRS <UI>:\r\ncmd:cmd: \r\n"},
       {"cmd:\r\n" + frame + "cmd:cmd: \r\n"},
       "",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TncLineState state;
    state.pk232Forms = c.pk232Forms;
    std::vector<std::string> handed;
    for (const std::string& r : c.reads) handed.push_back(TakeWholeLines(r, state));
    EXPECT_EQ(handed, c.handed);
    EXPECT_EQ(FlushLines(state), c.flushed);
  }
}

// What a command set reads is read by the same rules, as its answers: a line of
// its own (a prompt, an echo, junk ahead of a header) goes, and so does one
// begun among the answers and ended after them, and a prompt ahead of a header;
// a frame among them is handed, also one begun before them or ended after them.
TEST(SerialTncReader, ACommandSetsAnswersGoAndTheFramesAmongThemAreHanded) {
  const std::string pk = "AB1CD>WIDE1-1>APRS <UI>:\r\n!5230.00N/01320.00E>pk\r\n";
  const std::string tnc = "fm AB2CD to APRS via WIDE1-1 ctl UI^ pid F0\r\n!5230.00N/01320.00E>tnc\r\n";
  const std::string ptc = "1:fm AB3CD to APRS ctl UI^ pid F0\r\n!5230.00N/01320.00E>ptc\r\n";
  const std::string answer = "\r\nMYCALL was QW7TK\r\ncmd:";
  struct Read {
    std::string text;
    bool answers;  // read by a command set
  };
  struct Case {
    const char* what;
    std::vector<Read> reads;
    std::vector<std::string> handed;  // by each read
    bool pk232Forms = true;
  };
  const Case cases[] = {
      {"only answers", {{answer, true}, {"\r\ncmd:\r\n", true}}, {"", ""}},
      {"a PK-232 frame behind its prompt", {{answer + pk + answer, true}}, {pk}},
      {"the SCS TNC's frame among its prompts", {{"\r\n* \r\n" + tnc + "\r\n* \r\n", true}}, {tnc}, false},
      {"the PTC's frame behind its prompt", {{"\r\ncmd: " + ptc + "\r\npac: ", true}}, {ptc}, false},
      {"an answer begun among the answers goes when it ends after them",
       {{"\r\ncmd:", true}, {"\r\n" + pk, false}},
       {"", pk}},
      {"a frame begun among the answers is handed when it ends after them",
       {{answer + pk.substr(0, 30), true}, {pk.substr(30), false}},
       {"", pk}},
      {"a frame begun before the answers is handed when it ends among them",
       {{pk.substr(0, 10), false}, {pk.substr(10) + answer, true}},
       {"", pk}},
      {"lines before the answers are handed as read",
       {{"a status line\r\n", false}, {answer, true}},
       {"a status line\r\n", ""}},
      {"junk ahead of a header among the answers goes", {{"\r\nnoise " + pk, true}}, {pk}},
      {"a header followed by the prompt alone had no text line", {{"QW1EMP>APRS <UI>:\r\ncmd:\r\n" + pk, true}}, {pk}},
      {"the PK-232's supervisory headers are handed",
       {{answer + "QW1X1>QW1Y <RJ R3>\r\n" + answer, true}},
       {"QW1X1>QW1Y <RJ R3>\r\n"}},
      {"a connected session's text line goes with its header",
       {{answer + "QW1CN2>QW1PEE <I R2 S3>:\r\nHello\r\n" + answer, true}},
       {"QW1CN2>QW1PEE <I R2 S3>:\r\nHello\r\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TncLineState state;
    state.pk232Forms = c.pk232Forms;
    std::vector<std::string> handed;
    for (const Read& r : c.reads) {
      state.amongAnswers = r.answers;
      handed.push_back(TakeWholeLines(r.text, state));
    }
    EXPECT_EQ(handed, c.handed);
  }
}

std::string KindName(const ::testing::TestParamInfo<int>& p) {
  return p.param == 1 ? "Pk232" : p.param == 5 ? "ScsTnc" : "ScsPtc";
}
INSTANTIATE_TEST_SUITE_P(Kinds, SerialTncTest, ::testing::Values(1, 5, 6), KindName);
INSTANTIATE_TEST_SUITE_P(Kinds, GatedSerialTncTest, ::testing::Values(1, 5, 6), KindName);

}  // namespace
}  // namespace zeblon::links
