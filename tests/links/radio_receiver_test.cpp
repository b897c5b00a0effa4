// The receive pass over the engine's texts: a backlog of either engine kind is
// taken a turn's share at a time, a pass's share a pass, in arrival order, and
// nothing is lost; the serial kinds read through the reader they are given, once
// a pass, so that a TNC that never stops printing never keeps a pass from its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "links/agw_frame.h"
#include "links/radio_receiver.h"
#include "reception/igate.h"
#include "tests/reception/fakes.h"

namespace zeblon::links {
namespace {

using reception::InterfaceKind;

std::string EngineText(int i) {
  const std::string lat = std::to_string(5900 + i % 59) + "." + std::to_string(10 + i % 89) + "N";
  const std::string info = "!" + lat + "/01800.00E>n" + std::to_string(i) + " " + std::string(40, 'c');
  return " 1:Fm S" + std::to_string(i) + " To APRS Via WIDE1-1 <UI pid=F0 Len=" + std::to_string(info.size()) +
         " PF=0 >[12:00:00]\r" + info + "\r\r";
}

// The receive settings of the interface kind, the logs on in `folder`.
void TakeKindWithLogs(reception::ReceptionState& st, InterfaceKind kind,
                      const reception::testing::TempDataFolder& folder) {
  Settings file;
  file.InterfaceKind = ModemNumber(kind);
  file.LogsOn = 1;
  reception::ReceptionInputs in;
  in.dataFolder = folder.path();
  in.limits.moniAll = 667;
  st.TakeSettings(file, in);
}

TEST(RadioReceiver, EngineBacklogTakenInShares) {
  for (InterfaceKind kind : {InterfaceKind::AgwRemote, InterfaceKind::AgwLocal}) {
    SCOPED_TRACE(static_cast<int>(kind));
    reception::testing::TempDataFolder folder;
    reception::ReceptionState st;
    TakeKindWithLogs(st, kind, folder);
    reception::testing::FakeHost host;
    reception::ChatLines chat;
    RadioReceiver rx(st, host, chat);
    constexpr int kTexts = 600;
    for (int i = 0; i < kTexts; ++i) rx.EngineText(EngineText(i));
    // The main cycle's passes, until three in a row store nothing more. The
    // backlog is more than a pass's share: the first pass leaves work.
    std::size_t largest = 0;
    int mostOfAPass = 0;
    for (int pass = 0, quiet = 0; pass < 2000 && quiet < 3; ++pass) {
      const int before = st.stations.MoniAllCount();
      rx.DecodeReceivedTraffic();
      if (pass == 0) {
        EXPECT_TRUE(rx.WorkLeft());
      }
      largest = std::max(largest, st.receiveBuffer.size());
      mostOfAPass = std::max(mostOfAPass, st.stations.MoniAllCount() - before);
      quiet = st.stations.MoniAllCount() == before ? quiet + 1 : 0;
    }
    EXPECT_EQ(rx.EngineTextsWaiting(), 0u);
    EXPECT_FALSE(rx.WorkLeft());
    // A pass takes its share and a turn's at most.
    const int frame = static_cast<int>(reception::ConvertAgwMonitorText(EngineText(0)).size());
    EXPECT_LE(mostOfAPass * frame, static_cast<int>(kPassShare + kAgwTextPerTurn));
    EXPECT_GT(mostOfAPass, 0);
    EXPECT_LE(largest, 3 * kAgwTextPerTurn);
    EXPECT_EQ(st.stations.MoniAllCount(), kTexts);
    // In arrival order, every one logged.
    const std::string log = folder.read("_LOGL_.TXT");
    std::size_t at = 0;
    for (int i = 0; i < kTexts; ++i) {
      const std::size_t p = log.find(" n" + std::to_string(i) + " ", at);
      ASSERT_NE(p, std::string::npos) << i;
      at = p;
    }
    EXPECT_TRUE(host.timer1);
  }
}

// The engine's monitor texts as the link hands them over (the engine's data, its
// CR NUL end made CR CR): the store of either engine kind and the IGate of kind
// 0 take the same frames, each with its payload up to its first CR, and the RAW
// list and the raw log show what the gate sends.
TEST(RadioReceiver, StoreAndGateTakeTheSameEngineFrames) {
  struct Case {
    const char* what;
    std::string info;     // as the frame carries it
    std::string payload;  // as stored and gated; empty: no frame
  };
  const std::string pos = "!5901.19N/01808.33E>";
  const Case cases[] = {
      {"a plain payload", pos + "plain", pos + "plain"},
      {"a payload ending in CR LF", pos + "crlf P00008\r\n", pos + "crlf P00008"},
      {"a CR inside", pos + "cr\rpay N00119", pos + "cr"},
      {"a payload ending in CR", pos + "cr end\r", pos + "cr end"},
      {"two CRs inside", pos + "two\r\rpay N00120", pos + "two"},
      {"a CR LF inside", pos + "inner\r\nsecond line", pos + "inner"},
      {"no payload", "", ""},
  };
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string& info = cases[i].info;
    texts.push_back(AgwMonitorText(" 1:Fm S" + std::to_string(i) +
                                   " To APRS Via WIDE1-1 <UI pid=F0 Len=" + std::to_string(info.size()) +
                                   " PF=0 >[23:29:20]\r" + info + "\r" + std::string(1, '\0')));
  }
  for (InterfaceKind kind : {InterfaceKind::AgwLocal, InterfaceKind::AgwRemote}) {
    SCOPED_TRACE(static_cast<int>(kind));
    reception::testing::TempDataFolder folder;
    reception::ReceptionState st;
    TakeKindWithLogs(st, kind, folder);
    reception::testing::FakeHost host;
    reception::ChatLines chat;
    RadioReceiver rx(st, host, chat);
    std::vector<std::string> gated;
    rx.SetGate(reception::testing::LineRecorder(kind, "N0CALL", gated));
    for (const std::string& t : texts) rx.EngineText(t);
    for (int pass = 0; pass < 5; ++pass) rx.DecodeReceivedTraffic();
    const std::string raw = folder.read("_LOGRAW_.TXT");
    const std::string positions = folder.read("_LOGL_.TXT");
    std::vector<std::string> stored;
    for (int k = 1; k <= st.stations.MoniAllCount(); ++k)
      stored.emplace_back(reception::RecordView(st.stations.MoniAll()[k]).Call());
    std::vector<std::string> wantGated;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      SCOPED_TRACE(c.what);
      const std::string call = "S" + std::to_string(i);
      const bool frame = !c.payload.empty();
      EXPECT_EQ(std::count(stored.begin(), stored.end(), call), frame ? 1 : 0);
      EXPECT_EQ(positions.find(" " + call + " ") != std::string::npos, frame) << positions;
      const std::string header = call + "*>WIDE1-1>APRS <UI>:\r\n";
      EXPECT_EQ(raw.find(header + c.payload + "\r\n") != std::string::npos, frame) << raw;
      // The RAW list: the header line, then the payload line.
      const auto& lines = st.monitorLines.lines;
      const auto shown = std::find(lines.begin(), lines.end(), call + "*>WIDE1-1>APRS <UI>:");
      ASSERT_EQ(shown != lines.end(), frame);
      if (frame) {
        EXPECT_EQ(*std::next(shown), c.payload);
      }
      if (frame && kind == InterfaceKind::AgwLocal)
        wantGated.push_back(call + ">APRS,WIDE1-1,qAR,N0CALL:" + c.payload + "\r\n");
    }
    // Nothing behind a payload's first CR is stored or shown.
    for (const char* behind : {"pay N0012", "second line"}) {
      EXPECT_EQ(raw.find(behind), std::string::npos) << behind;
      for (const std::string& line : st.monitorLines.lines) EXPECT_EQ(line.find(behind), std::string::npos) << line;
    }
    // The engine over TCP (kind 3) never gates.
    EXPECT_EQ(gated, wantGated);
  }
}

TEST(RadioReceiver, SerialKindsReadThroughTheirReader) {
  reception::testing::TempDataFolder folder;
  reception::ReceptionState st;
  Settings file;
  file.InterfaceKind = ModemNumber(InterfaceKind::Pk232);
  reception::ReceptionInputs in;
  in.dataFolder = folder.path();
  in.limits.moniAll = 667;
  st.TakeSettings(file, in);
  reception::testing::FakeHost host;
  reception::ChatLines chat;
  RadioReceiver rx(st, host, chat);
  // Without a reader the pass leaves (nothing read) and redraws.
  rx.DecodeReceivedTraffic();
  EXPECT_EQ(host.drawMaps, 1);
  std::string waiting = "SRC>APRS,WIDE1-1 <UI>:\r\n!5930.00N/01800.00E>pk\r\n";
  rx.AttachTnc([&] { return std::exchange(waiting, std::string()); });
  rx.DecodeReceivedTraffic();
  ASSERT_EQ(st.stations.MoniAllCount(), 1);
  EXPECT_EQ(reception::RecordView(st.stations.MoniAll()[1]).Call(), "SRC");
}

// The SCS TNC's and PTC's frames as the TNC prints them.
std::string ScsFrames(bool ptc, int from, int count) {
  std::string text;
  for (int i = from; i < from + count; ++i) {
    const std::string lat = std::to_string(5900 + i % 59) + "." + std::to_string(10 + i % 89) + "N";
    text += std::string(ptc ? "1:" : "") + "fm S" + std::to_string(i) + " to APRS via WIDE1-1 ctl UI^ pid F0\r\n!" +
            lat + "/01800.00E>n" + std::to_string(i) + "\r\n";
  }
  return text;
}

// A serial TNC's backlog (what the port held after the program was kept busy)
// is read by one pass and taken a turn's share at a time, a pass's share a
// pass, by the passes that follow while work is left, in arrival order, every
// frame gated as it is taken; beyond the bounds the oldest go and the first
// pass says how many in the RAW list.
TEST(RadioReceiver, ScsBacklogTakenInSharesAndAFloodSaid) {
  struct Case {
    const char* what;
    InterfaceKind kind;
    int frames;
    std::size_t dropped;
  };
  const Case cases[] = {
      {"SCS TNC, 1000 frames", InterfaceKind::ScsTnc, 1000, 0},
      {"SCS PTC, 1000 frames", InterfaceKind::ScsPtc, 1000, 0},
      {"SCS TNC, a flood past the count", InterfaceKind::ScsTnc, static_cast<int>(kAgwTextsCap) + 1000, 1000},
      {"SCS PTC, a flood past the count", InterfaceKind::ScsPtc, static_cast<int>(kAgwTextsCap) + 1000, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool ptc = c.kind == InterfaceKind::ScsPtc;
    reception::testing::TempDataFolder folder;
    reception::ReceptionState st;
    TakeKindWithLogs(st, c.kind, folder);
    reception::testing::FakeHost host;
    reception::ChatLines chat;
    RadioReceiver rx(st, host, chat);
    std::string waiting = ScsFrames(ptc, 0, c.frames);
    rx.AttachTnc([&] { return std::exchange(waiting, std::string()); });
    std::size_t gated = 0;
    rx.SetGate({[] { return true; }, [&](std::string_view) { ++gated; }});
    std::vector<std::string> notices;
    rx.SetNotice([&](const std::string& n) { notices.push_back(n); });
    // The largest receive buffer of the pass: each turn's text joins it.
    std::size_t largest = 0;
    host.onMonitorLinesChanged = [&] { largest = std::max(largest, st.receiveBuffer.size()); };
    int passes = 0;
    std::size_t mostOfAPass = 0;
    do {
      const std::size_t before = gated;
      rx.DecodeReceivedTraffic();
      mostOfAPass = std::max(mostOfAPass, gated - before);
      if (passes == 0 && c.dropped > 0) {
        EXPECT_EQ(notices.size(), 1u);
      }
    } while (rx.WorkLeft() && ++passes < 1000);
    EXPECT_EQ(rx.TncFramesWaiting(), 0u);
    EXPECT_LE(largest, 3 * kAgwTextPerTurn);
    // A pass takes its share and a turn's at most.
    std::string oneFrame;
    std::vector<std::size_t> connected;
    reception::AppendScsFrames(oneFrame, ScsFrames(ptc, 0, 1), connected);
    EXPECT_LE(mostOfAPass * oneFrame.size(), kPassShare + kAgwTextPerTurn);
    EXPECT_GT(passes, 0);
    const std::size_t taken = static_cast<std::size_t>(c.frames) - c.dropped;
    EXPECT_EQ(gated, taken);
    // The newest frames, in arrival order, every one in the raw log.
    const std::string raw = folder.read("_LOGRAW_.TXT");
    EXPECT_EQ(static_cast<std::size_t>(std::count(raw.begin(), raw.end(), '\r')), 2 * taken);
    std::size_t at = 0;
    for (int i = static_cast<int>(c.dropped); i < c.frames; ++i) {
      const std::size_t p = raw.find(">n" + std::to_string(i) + "\r", at);
      ASSERT_NE(p, std::string::npos) << i;
      at = p;
    }
    if (c.dropped == 0) {
      EXPECT_TRUE(notices.empty());
    } else {
      ASSERT_EQ(notices.size(), 1u);
      EXPECT_EQ(notices[0], std::string(ptc ? "SCS PTC" : "SCS TNC") + ": " + std::to_string(c.dropped) +
                                " FRAMES DROPPED - RECEIVE BUFFER FULL");
    }
    // Said once: the next pass has nothing to say.
    rx.DecodeReceivedTraffic();
    EXPECT_EQ(notices.size(), c.dropped == 0 ? 0u : 1u);
  }
}

// A port that holds more than the queue's bounds, a read's worth at a time (a
// busy channel's backlog after the program was kept from reading): the port is
// read again only once the frames of the last read have all gone to the
// passes, so the queue never overflows and no frame is lost.
TEST(RadioReceiver, AScsBacklogBeyondTheQueuesBoundsWaitsAtThePort) {
  reception::testing::TempDataFolder folder;
  reception::ReceptionState st;
  TakeKindWithLogs(st, InterfaceKind::ScsTnc, folder);
  reception::testing::FakeHost host;
  reception::ChatLines chat;
  RadioReceiver rx(st, host, chat);
  constexpr int kFrames = static_cast<int>(kAgwTextsCap) + 2000, kRead = 500;
  int next = 0;
  rx.AttachTnc([&] {
    const int from = next;
    next = std::min(kFrames, next + kRead);
    return ScsFrames(false, from, next - from);
  });
  std::size_t gated = 0, mostWaiting = 0;
  rx.SetGate({[] { return true; }, [&](std::string_view) { ++gated; }});
  std::vector<std::string> notices;
  rx.SetNotice([&](const std::string& n) { notices.push_back(n); });
  int passes = 0;
  do {
    rx.DecodeReceivedTraffic();
    mostWaiting = std::max(mostWaiting, rx.TncFramesWaiting());
  } while ((next < kFrames || rx.WorkLeft()) && ++passes < 10000);
  EXPECT_EQ(gated, static_cast<std::size_t>(kFrames));
  EXPECT_TRUE(notices.empty());
  EXPECT_LE(mostWaiting, static_cast<std::size_t>(6 * kRead));  // a read and its looks for more
}

// A TNC that never stops printing (a new frame at every look at the port, as a
// feed faster than the passes gives): each pass reads the port once and ends
// with the frames it read taken, whatever the kind; what the TNC printed since
// waits for the next pass. The SCS kinds wait for a read's growth in the
// pass's first turn only.
TEST(RadioReceiver, APassOverATncThatNeverStopsPrintingEnds) {
  for (InterfaceKind kind : {InterfaceKind::Pk232, InterfaceKind::ScsTnc, InterfaceKind::ScsPtc}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const bool ptc = kind == InterfaceKind::ScsPtc;
    reception::testing::TempDataFolder folder;
    reception::ReceptionState st;
    TakeKindWithLogs(st, kind, folder);
    reception::testing::FakeHost host;
    reception::ChatLines chat;
    RadioReceiver rx(st, host, chat);
    int printed = 0, reads = 0;
    rx.AttachTnc([&] {
      ++reads;
      const int i = printed++;
      if (kind != InterfaceKind::Pk232) return ScsFrames(ptc, i, 1);
      return "S" + std::to_string(i) + ">APRS,WIDE1-1 <UI>:\r\n!5930.00N/01800.00E>n" + std::to_string(i) + "\r\n";
    });
    for (int pass = 1; pass <= 3; ++pass) {
      SCOPED_TRACE(pass);
      reads = 0;
      rx.DecodeReceivedTraffic();
      // The PK-232 reads once, an SCS read looks again while it grows (five times at most).
      EXPECT_EQ(reads, kind == InterfaceKind::Pk232 ? 1 : 6);
      EXPECT_EQ(st.stations.MoniAllCount(), printed);
      EXPECT_FALSE(rx.WorkLeft());  // the port is the link's to look at
      EXPECT_TRUE(host.timer1);
    }
  }
}

}  // namespace
}  // namespace zeblon::links
