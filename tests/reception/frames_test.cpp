// Monitor input conversions and frame assembly: from each interface's text to
// the frame values handed to the decoding.
#include <gtest/gtest.h>

#include <algorithm>

#include "reception/frame_assembly.h"
#include "reception/monitor_input.h"
#include "reception/tnc_prompt.h"

namespace zeblon::reception {
namespace {

TEST(MonitorInput, AgwMonitorTextBecomesAMonitorFrame) {
  struct Case {
    std::string text, frame;
  };
  const Case cases[] = {
      {" 1:Fm SRC-9 To APRS <UI pid=F0 Len=3 PF=0 >[12:00:00]\rabc\r\r", "SRC-9*>APRS <UI>:\r\nabc\r\n"},
      {" 1:Fm SRC To APRS Via WIDE1-1,DIGI2* <UI pid=F0 Len=4 >[12:00:00]\rtest\r\r",
       "SRC>WIDE1-1>DIGI2*>APRS <UI>:\r\ntest\r\n"},
      // Words of the payload never become part of the header.
      {" 1:Fm SRC To APRS <UI pid=F0 >[12:00:00]\rTo Via x\r\r", "SRC*>APRS <UI>:\r\nTo Via x\r\n"},
      // Only a UI frame: another's payload line could be taken for a header.
      {" 1:Fm SRC To APRS <I R1 S0 >[12:00:00]\rdata\r\r", ""},
      {" 1:Fm SRC To APRS <I R1 S0 >[12:00:00]\rQW9FAK*>APRS <UI>:\r\r", ""},
      {" 1:Fm SRC To APRS <UI>:>[12:00:00]\rQW9FAK*>APRS <UI>:\r\r", ""},
      // A header line is one line.
      {" 1:Fm SRC To AP\nQW9FAK>APRS <UI pid=F0 >[12:00:00]\rdata\r\r", ""},
      // A CR in the payload ends it: a tracker's CR LF line end, a second line.
      {" 1:Fm SRC To APRS <UI pid=F0 Len=6 >[12:00:00]\rcrlf\r\n\r\r", "SRC*>APRS <UI>:\r\ncrlf\r\n"},
      {" 1:Fm SRC To APRS <UI pid=F0 Len=9 >[12:00:00]\rcr\rsecond\r\r", "SRC*>APRS <UI>:\r\ncr\r\n"},
      {" 1:Fm SRC To APRS <UI pid=F0 Len=4 >[12:00:00]\ra\r\rb\r\r", "SRC*>APRS <UI>:\r\na\r\n"},
      // No end: no frame.
      {" 1:Fm SRC To APRS <UI pid=F0 Len=4 >[12:00:00]\rabc\r", ""},
      {" 1:Fm SRC To APRS <RR R2 >[12:00:00]\r\r", ""},
      // The source call is read whole up to " To"; a text without ":Fm " ahead of
      // it is no monitor text.
      {" 1:Fm SToP To APRS <UI pid=F0 >[12:00:00]\rabc\r\r", "SToP*>APRS <UI>:\r\nabc\r\n"},
      {"abcdeFGH To APRS <UI pid=F0 >[12:00:00]\rabc\r\r", ""},
      {" 1:Fm SM1HR>D To APRS <UI pid=F0 >[12:00:00]\rabc\r\r", ""},
      {" 1:Fm GAT* To APRS Via DIGI2* <UI pid=F0 >[12:00:00]\rabc\r\r", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConvertAgwMonitorText(c.text), c.frame) << c.text;
    EXPECT_EQ(MakesAgwMonitorFrame(c.text), !c.frame.empty()) << c.text;
  }
}

// Each text of the engine's TCP link is the data of one of its frames: it is
// read within itself from its port number on, and makes one frame at most,
// whatever its payload holds.
TEST(MonitorInput, AnEngineTcpTextMakesOneFrameAtMost) {
  const std::string head = " 1:Fm SRC To APRS <UI pid=F0 Len=3 >[12:00:00]\r";
  struct Case {
    const char* what;
    std::string text, frame;
  };
  const Case cases[] = {
      {"a frame", head + "abc\r\r", "SRC*>APRS <UI>:\r\nabc\r\n"},
      {"the data ends CR NUL", head + "xyz\r" + std::string(1, '\0'), "SRC*>APRS <UI>:\r\nxyz\r\n"},
      {"junk ahead of the port number", "junk" + head + "abc\r\r", "SRC*>APRS <UI>:\r\nabc\r\n"},
      {"no monitor text", "junk part\r\r", ""},
      {"a monitor text behind the first line", "junk\r" + head + "abc\r\r", ""},
      {"no payload", " 1:Fm BAD To APRS <RR R2 >[1]\r\r", ""},
      // A payload that holds another monitor text behind CR CR, or CR NUL: the
      // text behind it is no frame.
      {"a monitor text in the payload behind CR CR",
       head +
           "!5900.00N/01800.00E>inj\r\r 1:Fm QW9FAK To APRS <UI pid=F0 Len=30 >[00:00:00]\r!5800.00N/01700.00E>f\r\r",
       "SRC*>APRS <UI>:\r\n!5900.00N/01800.00E>inj\r\n"},
      {"a monitor text in the payload behind CR NUL",
       head + "!x\r" + std::string(1, '\0') + " 1:Fm QW9FAK To APRS <UI pid=F0 >[1]\r:QW1AA    :hi{7\r\r",
       "SRC*>APRS <UI>:\r\n!x\r\n"},
      // A line feed ends the payload: what follows it never becomes a line of its own.
      {"a header in the payload behind LF", head + "x\nQW9FAK>APRS <UI>:\r\r", "SRC*>APRS <UI>:\r\nx\r\n"},
      {"a payload that begins with LF", head + "\n!5800.00N/01700.00E>f\r\r", "SRC*>APRS <UI>:\r\n\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConvertAgwMonitorText(c.text), c.frame) << c.what;
    EXPECT_EQ(MakesAgwMonitorFrame(c.text), !c.frame.empty()) << c.what;
  }
}

TEST(MonitorInput, AgwRemoteReadDropsATextWithoutPayloadAlone) {
  std::vector<std::string> texts = {" 1:Fm BAD To APRS <RR R2 >[1]\r\r", " 1:Fm SRC To APRS <UI pid=F0 >[1]\rabc\r\r",
                                    " 1:Fm CR To APRS <UI pid=F0 >[1]\ra\rb\r\r",
                                    " 1:Fm DEF To APRS <UI pid=F0 >[1]\rxyz\r\r"};
  std::size_t next = 0;
  bool link = true;
  AgwRemoteSource source(
      [&]() -> std::optional<std::string> { return next < texts.size() ? std::optional(texts[next++]) : std::nullopt; },
      [&] { return link; });
  // The text with a CR in its payload is taken up to that CR.
  EXPECT_EQ(source.ReadTurn().text, "SRC*>APRS <UI>:\r\nabc\r\nCR*>APRS <UI>:\r\na\r\nDEF*>APRS <UI>:\r\nxyz\r\n");
  link = false;
  EXPECT_EQ(source.ReadTurn().leave, TurnRead::Leave::WithRedraw);
}

TEST(MonitorInput, AgwLocalReadDropsATextWithoutPayloadAlone) {
  std::vector<std::optional<std::string>> texts = {std::string(" 1:Fm A To B <UI >[1]\rp\r\r"),
                                                   std::string(" 1:Fm C To D <UI >[1]\r"),
                                                   std::string(" 1:Fm E To F <UI >[1]\rq\r\r")};
  std::size_t next = 0;
  AgwLocalSource source(
      [&]() -> std::optional<std::string> { return next < texts.size() ? texts[next++] : std::nullopt; });
  // The text without payload is dropped; the turn goes on with the one behind it.
  EXPECT_EQ(source.ReadTurn().text, "A*>B <UI>:\r\np\r\nE*>F <UI>:\r\nq\r\n");
  EXPECT_EQ(source.ReadTurn().text, "");
}

TEST(MonitorInput, Pk232Reads) {
  EXPECT_FALSE(TakePk232Read("K\r\n"));
  EXPECT_FALSE(TakePk232Read("short"));
  EXPECT_EQ(*TakePk232Read("SRC>APRS <UI>:\r\n!x\r\n"), "SRC>APRS <UI>:\r\n!x\r\n");
  // The rest of a line of an earlier read is dropped; a first line in any of the
  // three header forms is a frame's header and stays.
  EXPECT_EQ(*TakePk232Read("tail of old\r\nSRC>APRS [UI]:\r\n!x\r\n"), "SRC>APRS [UI]:\r\n!x\r\n");
  EXPECT_EQ(*TakePk232Read("SRC>APRS (UI):\r\n!5930.00N/01800.00E>\r\n"), "SRC>APRS (UI):\r\n!5930.00N/01800.00E>\r\n");
}

// SCS texts and the frames they give.
struct ScsCase {
  const char* what;
  std::string text;
  bool ptc;
  std::string frames;
};

// The MonitorFrames of an SCS text, and where its connected session's frames begin.
std::string ScsMonitorFrames(std::string_view text, std::vector<std::size_t>* connected = nullptr) {
  std::string out;
  std::vector<std::size_t> sessions;
  AppendScsFrames(out, text, sessions);
  if (connected != nullptr) *connected = sessions;
  return out;
}

const std::vector<ScsCase>& ScsCases() {
  static const std::vector<ScsCase> cases = {
      {"a frame through a digipeater", "fm SRC to APRS via DIGI1* WIDE2-1 ctl UI^ pid F0\r\npayload\r\n", false,
       "SRC>DIGI1*>WIDE2-1>APRS <UI>:\r\npayload\r\n"},
      {"a frame heard directly", "fm SRC to APRS via WIDE1-1 ctl UI pid F0\r\np\r\n", false,
       "SRC*>WIDE1-1>APRS <UI>:\r\np\r\n"},
      {"a frame without path", "fm SRC to APRS ctl UI pid F0\r\np\r\n", false, "SRC>APRS <UI>:\r\np\r\n"},
      {"two frames of the PTC", "1:fm SRC to APRS ctl UI pid F0\r\np\r\n1:fm B to C ctl UI pid F0\r\nq\r\n", true,
       "SRC>APRS <UI>:\r\np\r\nB>C <UI>:\r\nq\r\n"},
      {"frames of the PTC's other ports",
       "2:fm SRC to APRS ctl UI pid F0\r\np\r\n12:fm B to C via D* ctl UI pid F0\r\nq\r\n", true,
       "SRC>APRS <UI>:\r\np\r\nB>D*>C <UI>:\r\nq\r\n"},
      // A port number of more than two digits, or none, is no port number: a
      // line that begins with it is no header, as the serial reader reads it.
      {"a port number of three digits, or none",
       "123:fm A to B ctl UI pid F0\r\np\r\n:fm C to D ctl UI pid F0\r\nq\r\n2:fm E to F ctl UI pid F0\r\nr\r\n", true,
       "E>F <UI>:\r\nr\r\n"},
      // Lines of other forms ahead of a header never hide it nor run into it.
      {"a junk line before the PTC's port number", "junk junk junk\r\n1:fm SRC to APRS ctl UI pid F0\r\np\r\n", true,
       "SRC>APRS <UI>:\r\np\r\n"},
      {"junk lines between the PTC's frames",
       "1:fm A to B ctl UI pid F0\r\np\r\nnoise\r\nmore noise\r\n1:fm C to D ctl UI pid F0\r\nq\r\n", true,
       "A>B <UI>:\r\np\r\nC>D <UI>:\r\nq\r\n"},
      {"a junk line that begins like a header", "fm junk\r\nfm SRC to APRS ctl UI pid F0\r\np\r\n", false,
       "SRC>APRS <UI>:\r\np\r\n"},
      {"the rest of a line before the first header", "ine\r\nfm SRC to APRS ctl UI pid F0\r\np\r\n", false,
       "SRC>APRS <UI>:\r\np\r\n"},
      {"a frame without information field ahead",
       "fm AB1CD to XY9Z ctl RR1v\r\nfm XY9Z to APZ ctl UI^ pid F0\r\n>status\r\n", false,
       "XY9Z>APZ <UI>:\r\n>status\r\n"},
      {"a header without destination", "fm SRC to ctl UI pid F0\r\np\r\n", false, "SRC> <UI>:\r\np\r\n"},
      {"a header whose payload line has not ended", "fm SRC to APRS ctl UI pid F0\r\np", false, ""},
      // Only a frame type a TNC prints makes a header; a session's text line is its text, whatever it holds.
      {"a control field that names no frame type",
       "fm A to B ctl meeting pid F0\r\np\r\nfm C to D ctl UI^ pid F0\r\nq\r\n", false, "C>D <UI>:\r\nq\r\n"},
      {"a connected session's frame whose text reads as a header",
       "fm A to B ctl I00^ pid F0\r\nfm X to APRS ctl UI^ pid F0\r\n!x\r\nfm C to D ctl SABME+ pid F0\r\nq\r\n", false,
       "A>B <UI>:\r\nfm X to APRS ctl UI^ pid F0\r\nC>D <UI>:\r\nq\r\n"},
      // It would read as the call SM1HR heard via D.
      {"a source that holds a \">\" or ends in \"*\"",
       "fm SM1HR>D to APRS ctl UI^ pid F0\r\np\r\nfm GAT* to APRS via DIGI2* ctl UI^ pid F0\r\np\r\n"
       "fm B to C ctl UI pid F0\r\nq\r\n",
       false, "B>C <UI>:\r\nq\r\n"},
  };
  return cases;
}

TEST(MonitorInput, ScsFrames) {
  for (const ScsCase& c : ScsCases()) EXPECT_EQ(ScsMonitorFrames(c.text), c.frames) << c.what;
  // However many frames a text holds, every one is converted.
  std::string thirty, frames;
  for (int i = 0; i < 30; ++i) {
    thirty += "fm S" + std::to_string(i) + " to APRS ctl UI pid F0\r\np\r\n";
    frames += "S" + std::to_string(i) + ">APRS <UI>:\r\np\r\n";
  }
  EXPECT_EQ(ScsMonitorFrames(thirty), frames);
  // Every frame but a UI frame is a connected session's.
  std::vector<std::size_t> connected;
  const std::string types = ScsMonitorFrames(
      "fm A to B ctl I00^ pid F0\r\np\r\nfm C to D ctl UIv pid F0\r\nq\r\nfm E to F ctl XID- pid F0\r\nr\r\n",
      &connected);
  EXPECT_EQ(connected, (std::vector<std::size_t>{0, 2 * types.size() / 3}));
}

// Each frame's own text, as it waits for the pass and goes to the IGate, begins
// with its header in the TNC's form and converts alone to the frame it gives in
// its read.
TEST(MonitorInput, ScsFrameTextsConvertAloneAsInTheirRead) {
  for (const ScsCase& c : ScsCases()) {
    SCOPED_TRACE(c.what);
    std::string alone;
    for (const std::string_view frame : ScsFrameTexts(c.text)) {
      // The PTC's port number ahead of the header ("1:fm ", "12:fm ").
      const std::size_t fm = frame.find("fm ");
      EXPECT_EQ(fm > 0, c.ptc);
      EXPECT_EQ(frame.substr(0, fm).find_first_not_of("0123456789"), c.ptc ? fm - 1 : std::string_view::npos);
      EXPECT_EQ(frame.substr(frame.size() - 2), "\r\n");
      alone += ScsMonitorFrames(frame);
    }
    EXPECT_EQ(alone, c.frames);
  }
}

// A frame that comes while the read still grows (a busy channel) waits for no
// more reads at the fifth growth, and every frame read is handed to the pass.
TEST(MonitorInput, ScsReadStillGrowingKeepsItsFrames) {
  int reads = 0;
  WaitingTexts waiting;
  const std::string buffer;
  ScsSource growing(
      [&] { return ++reads < 20 ? "fm S" + std::to_string(reads) + " to A ctl UI pid F0\r\np\r\n" : std::string(); },
      [] {}, waiting, buffer);
  const TurnRead first = growing.ReadTurn();
  EXPECT_EQ(reads, 6);
  EXPECT_EQ(first.leave, TurnRead::Leave::No);
  std::string all = first.text;
  for (int turn = 0; turn < 10; ++turn) all += growing.ReadTurn().text;
  std::string expected;
  for (int i = 1; i < 20; ++i) expected += "S" + std::to_string(i) + ">A <UI>:\r\np\r\n";
  EXPECT_EQ(all, expected);
  // A flood waits for no more once past the longest read, and gives no frame.
  int floodReads = 0;
  ScsSource flood(
      [&] {
        ++floodReads;
        return std::string(600, 'x');
      },
      [] {}, waiting, buffer);
  const TurnRead f = flood.ReadTurn();
  EXPECT_EQ(f.text, "");
  EXPECT_EQ(f.leave, TurnRead::Leave::No);
  EXPECT_EQ(floodReads, 2);
}

TEST(MonitorInput, ScsReadPastItsLengthKeepsItsFrames) {
  // A junk line as long as the serial reader hands over, and the frame behind it.
  for (const bool ptc : {false, true}) {
    SCOPED_TRACE(ptc ? "PTC" : "TNC");
    const std::string frame = std::string(ptc ? "1:" : "") + "fm SRC to APRS ctl UI^ pid F0\r\n!x\r\n";
    std::vector<std::string> reads = {std::string(1024, 'j') + "\r\n" + frame, ""};
    std::size_t next = 0;
    WaitingTexts waiting;
    const std::string buffer;
    ScsSource source([&] { return next < reads.size() ? reads[next++] : std::string(); }, [] {}, waiting, buffer);
    const TurnRead r = source.ReadTurn();
    EXPECT_EQ(r.text, "SRC>APRS <UI>:\r\n!x\r\n");
    EXPECT_EQ(r.leave, TurnRead::Leave::No);
  }
}

// A read of many frames: they join the receive buffer a share at a time, only
// while it holds little, in arrival order; the port is not read again while
// frames of the last read wait.
TEST(MonitorInput, ScsBacklogJoinsTheReceiveBufferAShareAtATime) {
  for (const bool ptc : {false, true}) {
    SCOPED_TRACE(ptc ? "PTC" : "TNC");
    std::string read, expected;
    for (int i = 0; i < 300; ++i) {
      const std::string call = "S" + std::to_string(i);
      read += std::string(ptc ? "1:" : "") + "fm " + call +
              " to APRS via WIDE1-1 ctl UI^ pid F0\r\n!5930.00N/01800.00E>" + call + "\r\n";
      expected += call + "*>WIDE1-1>APRS <UI>:\r\n!5930.00N/01800.00E>" + call + "\r\n";
    }
    int reads = 0;
    WaitingTexts waiting;
    std::string buffer;
    ScsSource source(
        [&] {
          ++reads;
          return std::exchange(read, std::string());
        },
        [] {}, waiting, buffer);
    std::string handed;
    for (int turn = 0; turn < 1000 && handed.size() < expected.size(); ++turn) {
      const TurnRead r = source.ReadTurn();
      EXPECT_LE(r.text.size(), kTurnShare + 100);
      EXPECT_EQ(reads, 2);  // the first read and its look for more
      handed += r.text;
      if (waiting.Empty()) break;
      // A full receive buffer takes nothing more.
      buffer.assign(kTurnShare, 'b');
      EXPECT_EQ(source.ReadTurn().text, "");
      buffer.clear();
    }
    EXPECT_EQ(handed, expected);
  }
}

TEST(FrameAssembly, HeardMark) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"SRC>APRS <UI>:\r\n!x\r\n", "SRC*>APRS <UI>:\r\n!x\r\n"},
      {"SRC>DIGI*>APRS <UI>:\r\n!x\r\n", "SRC>DIGI*>APRS <UI>:\r\n!x\r\n"},
      {"A>B [UI]:\r\n1\r\nC>D (UI):\r\n2\r\n", "A*>B [UI]:\r\n1\r\nC*>D (UI):\r\n2\r\n"},
      {"A>B <I>:\r\n1\r\n", "A>B <I>:\r\n1\r\n"},
      // A payload line is the information field as received, whatever it holds.
      {"SRC*>APRS <UI>:\r\n!5932.00N/01800.00E>Ab <UI>:\r\nDEF>APRS <UI>:\r\n!x\r\n",
       "SRC*>APRS <UI>:\r\n!5932.00N/01800.00E>Ab <UI>:\r\nDEF*>APRS <UI>:\r\n!x\r\n"},
      {"junk\r\nA>B <UI>:\r\nC>D <UI>:\r\nE>F <UI>:\r\nx\r\n",
       "junk\r\nA*>B <UI>:\r\nC>D <UI>:\r\nE*>F <UI>:\r\nx\r\n"},
      // A header whose address holds no ">" gets no mark: the marker's own ">"
      // is no part of the address, and a mark in it would make it no header.
      {"fm RS <UI>:\r\ncmd:Q1>APRS <UI>:\r\nQ2>APRS <UI>:\r\n!x\r\n",
       "fm RS <UI>:\r\ncmd:Q1>APRS <UI>:\r\nQ2*>APRS <UI>:\r\n!x\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(ApplyHeardMark(c.in), c.out) << c.in;
}

// The texts of the turns join the receive buffer one after the other: a header
// whose payload line comes in a later text (or a line that begins in the
// buffer) is read as the cut reads it, and no payload line is ever marked.
TEST(FrameAssembly, HeardMarkAcrossTexts) {
  const std::string payload = "!5932.00N/01800.00E>Ab <UI>:\r\n";
  struct Case {
    const char* what;
    std::vector<std::string> texts;
    std::string marked;
  };
  const Case cases[] = {
      {"the payload line in the next text", {"SRC>APRS <UI>:\r\n", payload}, "SRC*>APRS <UI>:\r\n" + payload},
      {"the payload line split",
       {"SRC>APRS <UI>:\r\n!5932.00N/018", "00.00E>Ab <UI>:\r\nC>D <UI>:\r\n"},
       "SRC*>APRS <UI>:\r\n" + payload + "C*>D <UI>:\r\n"},
      {"the header's marker split", {"SRC>APRS <U", "I>:\r\n" + payload}, "SRC>APRS <UI>:\r\n" + payload},
      {"the header's line end split", {"SRC*>APRS <UI>:\r", "\n" + payload}, "SRC*>APRS <UI>:\r\n" + payload},
  };
  for (const Case& c : cases) {
    std::string buffer = "\n";
    bool payloadLineNext = false;
    for (const std::string& t : c.texts) buffer += ApplyHeardMark(std::string(t), buffer, payloadLineNext);
    EXPECT_EQ(buffer, "\n" + c.marked) << c.what;
    // The cut takes the same frames, the payload as it came.
    std::vector<std::string> payloads;
    for (FrameCut f = CutFrame(buffer); f.kind == FrameCut::Kind::Frame; f = CutFrame(buffer))
      payloads.push_back(f.frameText.substr(f.frameText.find("\r\n") + 2));
    ASSERT_FALSE(payloads.empty()) << c.what;
    EXPECT_EQ(payloads[0], payload.substr(0, payload.size() - 1)) << c.what;
  }
}

TEST(FrameAssembly, MonitorListKeeps400Lines) {
  MonitorLines list;
  for (int i = 0; i < 400; ++i) AddToMonitorLines(list, "line" + std::to_string(i) + "\r\n");
  EXPECT_EQ(list.count, 400);
  std::string many;
  for (int i = 0; i < 401; ++i) many += "n" + std::to_string(i) + "\n";
  AddToMonitorLines(list, many + "open\x01");
  EXPECT_EQ(list.count, 400);
  EXPECT_EQ(list.lines[399], "n400");
  EXPECT_EQ(list.lines[400], "open");
}

TEST(FrameAssembly, CuttingFrames) {
  std::string buffer = "\nSRC*>APRS <UI>:\r\n!one\r\nDEF*>APRS <UI>:\r\n!tw";
  FrameCut cut = CutFrame(buffer);
  ASSERT_EQ(cut.kind, FrameCut::Kind::Frame);
  EXPECT_EQ(cut.frameText, "SRC*>APRS <UI>:\r\n!one\r");
  EXPECT_EQ(buffer, "\nDEF*>APRS <UI>:\r\n!tw");
  EXPECT_EQ(CutFrame(buffer).kind, FrameCut::Kind::Incomplete);
  EXPECT_EQ(buffer, "\nDEF*>APRS <UI>:\r\n!tw");

  std::string noLineStart = "SRC*>APRS <UI>:\r\n!x\r\n";
  EXPECT_EQ(CutFrame(noLineStart).kind, FrameCut::Kind::None);
  EXPECT_EQ(noLineStart, "\n!x\r\n");

  std::string other = "\nA>B <I>:\r\nx\r\n";
  EXPECT_EQ(CutFrame(other).kind, FrameCut::Kind::None);

  std::string big(2001, 'x'), limit(2000, 'x');
  CutFrame(big);
  CutFrame(limit);
  EXPECT_EQ(big.size(), 100u);
  EXPECT_EQ(limit.size(), 2000u);
}

TEST(FrameAssembly, HeaderValues) {
  struct Case {
    std::string frame;
    HeaderOutcome outcome;
    std::string call, via, dest, payload;
  };
  const Case cases[] = {
      {"SRC*>APRS <UI>:\r\n!x\r", HeaderOutcome::Payload, "SRC", " ", "APRS", "!x"},
      {"SRC*>WIDE1-1>WIDE2-1>APRS <UI>:\r\n!x\r", HeaderOutcome::Payload, "SRC", "ALIAS", "APRS", "!x"},
      {"SRC*>WIDE1-1>WIDE2-2>APRS <UI>:\r\n!x\r", HeaderOutcome::Payload, "SRC", " ", "APRS", "!x"},
      {"SRCABC>DIGI1*>APRS <UI>:\r\n!x\r", HeaderOutcome::Payload, "SRCABC", "DIGI1", "APRS", "!x"},
      {"SRC>DIGI1*>APRS <UI>:\r\n!x\r", HeaderOutcome::Payload, "SRC", " ", "APRS", "!x"},
      {"src*>APRS [UI]:\r\n  !x  \r", HeaderOutcome::Payload, "SRC", " ", "APRS", "!x"},
      // The comma form: a "*" there gives the heard-via as in the chained form;
      // the destination ends where the path begins.
      {"SRC>DEST,DIGI* <UI>:\r\n!x\r", HeaderOutcome::Payload, "SRC", "DIGI", "DEST", "!x"},
      {"SM4PKJ>APRS,WIDE1-1*,WIDE2-1 <UI>:\r\n!x\r", HeaderOutcome::Payload, "SM4PKJ", "WIDE1-1", "APRS", "!x"},
      {"SM4PKJ>APRS-3,WIDE1-1*,WIDE2-1 <UI>:\r\n!x\r", HeaderOutcome::Payload, "SM4PKJ", "WIDE1-1", "APRS-3", "!x"},
      {"SRC>DEST* <UI>:\r\n!x\r", HeaderOutcome::Drop, "", "", "", ""},
      // The TNC's prompts, and what ran in ahead of them, are no part of the header.
      {"cmd:QW1CAB*>WIDE1-1>APRS <UI>:\r\n!x\r", HeaderOutcome::Payload, "QW1CAB", " ", "APRS", "!x"},
      {"cmd:cmd:QW1CAB*>WIDE1-1>APRS <UI>:\r\n!x\r", HeaderOutcome::Payload, "QW1CAB", " ", "APRS", "!x"},
      {"xx cmd:cmd:QW1CAB>DIGI1*>APRS <UI>:\r\n!x\r", HeaderOutcome::Payload, "QW1CAB", "DIGI1", "APRS", "!x"},
      {"cmd:XQW1CA*>APRS <UI>:\r\n!x\r", HeaderOutcome::Payload, "XQW1CA", " ", "APRS", "!x"},
      {"cmd:SM4PKJ>APRS,WIDE1-1*,WIDE2-1 <UI>:\r\n!x\r", HeaderOutcome::Payload, "SM4PKJ", "WIDE1-1", "APRS", "!x"},
      {"cmd:GATE*>APRS <UI>:\r\n}INNER>APDEST,TCPIP,GATE*:!x\r", HeaderOutcome::Payload, "INNER", "TCPIP", "APDEST",
       "!x"},
      {"SRC*>DEST,DIGI <UI>:\r\n!x\r", HeaderOutcome::Payload, "SRC", " ", "DEST", "!x"},
      {"SRC>APRS <UI>:\r\n!x\r", HeaderOutcome::Drop, "", "", "", ""},
      {"SRC*>APRS <UI>:\r\n   \r", HeaderOutcome::Drop, "SRC", " ", "APRS", ""},
      {"GATE*>APRS <UI>:\r\n}INNER>APDEST,TCPIP,GATE*:!x\r", HeaderOutcome::Payload, "INNER", "TCPIP", "APDEST", "!x"},
      {"GATE*>APRS <UI>:\r\n}INNER>APDEST,WIDE1-1:!x\r", HeaderOutcome::Payload, "INNER", "APDEST", "APDEST", "!x"},
      {"GATE*>APRS <UI>:\r\n}INNERCALL>APDEST,DIGI9*:!x\r", HeaderOutcome::Payload, "INNERCALL", "DIGI9", "APDEST",
       "!x"},
      {"N0CALL*>APRS <UI>:\r\n}INNER>APDEST:!x\r", HeaderOutcome::Drop, "", "", "", ""},
  };
  for (const auto& c : cases) {
    FrameValues v;
    EXPECT_EQ(NormaliseHeader(c.frame, "N0CALL", "", v), c.outcome) << c.frame;
    if (c.outcome != HeaderOutcome::Payload) continue;
    EXPECT_EQ(v.callText, c.call) << c.frame;
    EXPECT_EQ(v.viaText, c.via) << c.frame;
    EXPECT_EQ(v.destinationCall, c.dest) << c.frame;
    EXPECT_EQ(v.payloadText, c.payload) << c.frame;
  }
}

// Where a header starts behind the TNC's prompts: one rule for every reader.
TEST(FrameAssembly, HeaderStartsBehindTheLastPromptBeforeTheSourceCallsEnd) {
  struct Case {
    const char* line;
    std::size_t start;
  };
  const Case cases[] = {
      {"QW1CAB>APRS <UI>:", 0},
      {"cmd:QW1CAB>APRS <UI>:", 4},
      {"cmd:cmd:QW1CAB*>APRS <UI>:", 8},
      {"cmd:QW1CA-12*>APRS <UI>:", 4},
      {"xx cmd:QW1CAB>DIGI1*>APRS <UI>:", 7},
      {"cmd:", 4},  // a prompt on a line of its own, or a line not yet ended
      {"cmd:cmd:QW1", 8},
      {"", 0},
      {"QW1CAB>APRS,cmd:WIDE1-1* <UI>:", 0},  // behind the source call: no prompt of the header's
      {"!5930.00N/01800.00E>cmd: in a payload", 0},
      {"cm:QW1CAB>APRS <UI>:", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(HeaderStart(c.line), c.start) << c.line;
  EXPECT_TRUE(HoldsTncPrompt("\r\ncmd:"));
  EXPECT_FALSE(HoldsTncPrompt("cmd\r\n"));
}

TEST(FrameAssembly, HeaderSourceAndRadioCalls) {
  struct Case {
    std::string frame, source;
    bool call;
  };
  const Case cases[] = {
      {"QW1CAB*>WIDE1-1>APRS <UI>:\r\n!x\r", "QW1CAB", true},
      {"cmd:cmd:QW1CAB-15*>APRS <UI>:\r\n!x\r", "QW1CAB-15", true},
      {"xx cmd:QW1CA-9>DIGI*>APRS <UI>:\r\n!x\r", "QW1CA-9", true},
      // A CR alone is no line end: the source is read whole up to its "*" or ">".
      {"O\rTHER*>APRS <UI>:\r\n!x\r", "O\rTHER", false},
      {"S***RC*>APRS <UI>:\r\n!x\r", "S***RC", false},
      {"S*RC>APRS <UI>:\r\n!x\r", "S*RC", false},
      {"SM4PKJ>APRS,WIDE1-1*,WIDE2-1 <UI>:\r\n!x\r", "SM4PKJ", true},
      {"Q*>APRS <UI>:\r\n!x\r", "Q", true},
      {"QW1CAB-0*>APRS <UI>:\r\n!x\r", "QW1CAB-0", true},
      {"SM4LONG12*>APRS <UI>:\r\n!x\r", "SM4LONG12", false},
      {"XX SM4JNK*>APRS <UI>:\r\n!x\r", "XX SM4JNK", false},
      {"noise:AB1CD*>APRS <UI>:\r\n!x\r", "noise:AB1CD", false},
      {"qw8gh*>APRS <UI>:\r\n!x\r", "qw8gh", false},
      {"QW8AB-16*>APRS <UI>:\r\n!x\r", "QW8AB-16", false},
      {"QW8AB-05*>APRS <UI>:\r\n!x\r", "QW8AB-05", false},
      {"QW8AB-*>APRS <UI>:\r\n!x\r", "QW8AB-", false},
      {"cmd:*>APRS <UI>:\r\n!x\r", "", false},
      {"no header at all\r\n", "no header at all", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HeaderSource(c.frame), c.source) << c.frame;
    EXPECT_EQ(IsRadioSourceCall(HeaderSource(c.frame)), c.call) << c.frame;
    EXPECT_EQ(FrameSource(InterfaceKind::Pk232, c.frame), c.source) << c.frame;
  }
  // Only the PK-232 prints prompts ahead of a header: on every other kind a
  // source holding one is a station's own text, no call.
  for (const InterfaceKind kind :
       {InterfaceKind::AgwLocal, InterfaceKind::AgwRemote, InterfaceKind::ScsTnc, InterfaceKind::ScsPtc}) {
    EXPECT_EQ(FrameSource(kind, "Ocmd:THER*>APRS <UI>:\r\n!x\r"), "Ocmd:THER");
    EXPECT_EQ(FrameSource(kind, "SM4PKJ>APRS,WIDE1-1*,WIDE2-1 <UI>:\r\n!x\r"), "SM4PKJ");
  }
}

TEST(FrameAssembly, OwnEchoIsRecognisedAlsoAfterAPrompt) {
  FrameValues v;
  EXPECT_EQ(NormaliseHeader("N0CALL-1*>WIDE1-1>APRS <UI>:\r\n!x\r", "N0CALL-1", "N0CALL-1*>WIDE1-1>APRS", v),
            HeaderOutcome::OwnEcho);
  FrameValues w;
  EXPECT_EQ(NormaliseHeader("cmd:N0CALL-1*>WIDE1-1>APRS <UI>:\r\n!x\r", "N0CALL-1", "N0CALL-1*>WIDE1-1>APRS", w),
            HeaderOutcome::OwnEcho);
  FrameValues x;
  EXPECT_EQ(NormaliseHeader("cmd:cmd:N0CALL-1*>WIDE1-1>APRS <UI>:\r\n!x\r", "N0CALL-1", "N0CALL-1*>WIDE1-1>APRS", x),
            HeaderOutcome::OwnEcho);
}

}  // namespace
}  // namespace zeblon::reception
