// The IGate: what the receive pass of each interface kind gates of what the
// interface hands it, and the duplicate list.
#include "reception/igate.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "links/agw_frame.h"
#include "links/radio_receiver.h"
#include "links/serial_tnc_reader.h"
#include "links/tx_setup.h"
#include "tests/reception/fakes.h"
#include "tests/support/fast_clock.h"

namespace zeblon::reception {
namespace {

using Lines = std::vector<std::string>;

const std::string AGW_HDR_TAIL = " <UI pid=F0 Len=20 PF=0 >[12:34:56]\r";

std::string Agw(const std::string& addr, const std::string& payload) {
  return " 1:Fm " + addr + AGW_HDR_TAIL + payload + "\r\r";
}

// The receive passes of one interface kind over what its interface hands them,
// as the program runs them: the engine's texts as its link hands them over (one
// text the data of one of the engine's frames), the TNC's reads through the
// serial reader's whole lines; the lines the gate makes of the frames the passes
// take, before the uplink's duplicate rule.
class GatedPasses {
 public:
  GatedPasses(InterfaceKind kind, const std::string& txCall) : kind_(kind) {
    Settings file;
    file.InterfaceKind = ModemNumber(kind);
    ReceptionInputs in;
    in.dataFolder = folder_.path();
    in.txCall = Trim(txCall);
    // The station transmits to APZEB through WIDE1-1.
    in.ownEchoHeader = links::OwnEchoHeaderFor(in.txCall, "WIDE1-1", "APZEB");
    st_.TakeSettings(file, in);
    rx_ = std::make_unique<links::RadioReceiver>(st_, host_, chat_);
    rx_->SetGate(testing::LineRecorder(kind, txCall, lines_));
    tncLines_.pk232Forms = kind == InterfaceKind::Pk232;
    rx_->AttachTnc([this] { return links::TakeWholeLines(std::exchange(read_, {}), tncLines_); });
  }
  // One text of the engine, or one read of the TNC, and the passes that follow.
  void Hand(const std::string& text) {
    if (kind_ == InterfaceKind::AgwLocal || kind_ == InterfaceKind::AgwRemote)
      rx_->EngineText(links::AgwMonitorText(text));
    else
      read_ = text;
    rx_->DecodeReceivedTraffic();
    for (int i = 0; i < 100 && rx_->WorkLeft(); ++i) rx_->DecodeReceivedTraffic();
  }
  Lines Take() { return std::exchange(lines_, {}); }
  std::vector<std::string> StoredCalls() const {
    std::vector<std::string> calls;
    for (int i = 1; i <= st_.stations.MoniAllCount(); ++i)
      calls.emplace_back(RecordView(st_.stations.MoniAll()[i]).Call());
    return calls;
  }

 private:
  InterfaceKind kind_;
  testing::TempDataFolder folder_;
  ReceptionState st_;
  testing::FakeHost host_;
  ChatLines chat_;
  std::unique_ptr<links::RadioReceiver> rx_;
  Lines lines_;
  std::string read_;
  links::TncLineState tncLines_;
};

Lines Gated(InterfaceKind kind, const std::vector<std::string>& texts, const std::string& txCall = "  EF2GH ") {
  GatedPasses passes(kind, txCall);
  for (const std::string& t : texts) passes.Hand(t);
  return passes.Take();
}

struct Case {
  const char* name;
  InterfaceKind kind;
  std::vector<std::string> texts;
  Lines want;
};

TEST(IGateFormatters, LinesPerFormat) {
  const std::string pos = "!5230.00N/01320.00E>";
  const std::vector<Case> cases = {
      {"agw with path",
       InterfaceKind::AgwLocal,
       {Agw("AB1CD-9 To APRS Via WIDE1-1*,WIDE2-1", pos)},
       {"AB1CD-9>APRS,WIDE1-1,WIDE2-1,qAR,EF2GH:" + pos + "\r\n"}},
      {"agw without path",
       InterfaceKind::AgwLocal,
       {Agw("AB1CD-9 To APRS", pos)},
       {"AB1CD-9>APRS,qAR,EF2GH:" + pos + "\r\n"}},
      {"agw only the first star goes",
       InterfaceKind::AgwLocal,
       {Agw("AB1CD To APRS Via D1*,D2*", pos)},
       {"AB1CD>APRS,D1,D2*,qAR,EF2GH:" + pos + "\r\n"}},
      {"agw two texts",
       InterfaceKind::AgwLocal,
       {Agw("AB1CD To APRS", pos), Agw("XY9Z To APZ", ">hi there")},
       {"AB1CD>APRS,qAR,EF2GH:" + pos + "\r\n", "XY9Z>APZ,qAR,EF2GH:>hi there\r\n"}},
      {"agw text ends cr nul",
       InterfaceKind::AgwLocal,
       {" 1:Fm AB1CD To APRS" + AGW_HDR_TAIL + pos + std::string("\r\0", 2)},
       {"AB1CD>APRS,qAR,EF2GH:" + pos + "\r\n"}},
      {"agw cr in a payload ends it, the next text is still gated",
       InterfaceKind::AgwLocal,
       {Agw("AB1CD To APRS", pos + "crlf\r\n"), Agw("XY9Z To APZ", ">hi\rthere")},
       {"AB1CD>APRS,qAR,EF2GH:" + pos + "crlf\r\n", "XY9Z>APZ,qAR,EF2GH:>hi\r\n"}},
      // What a payload holds never becomes a frame of its own: a monitor text
      // behind CR CR or CR NUL, a header behind a line feed.
      {"agw a monitor text in the payload",
       InterfaceKind::AgwLocal,
       {Agw("QW1IJA To APRS Via WIDE1-1",
            "!5900.00N/01800.00E>inj 1\r\r 1:Fm QW9FAK To APRS <UI pid=F0 Len=30 "
            ">[00:00:00]\r!5800.00N/01700.00E>forged")},
       {"QW1IJA>APRS,WIDE1-1,qAR,EF2GH:!5900.00N/01800.00E>inj 1\r\n"}},
      {"agw a monitor text in the payload behind CR NUL",
       InterfaceKind::AgwLocal,
       {Agw("QW1IJA To APRS", ">st\r" + std::string(1, '\0') + " 1:Fm QW9FAK To APRS" + AGW_HDR_TAIL + ">forged")},
       {"QW1IJA>APRS,qAR,EF2GH:>st\r\n"}},
      {"agw a header behind a line feed",
       InterfaceKind::AgwLocal,
       {Agw("QW1IJA To APRS", ">st\nQW9FAK>APRS <UI>:")},
       {"QW1IJA>APRS,qAR,EF2GH:>st\r\n"}},
      {"agw connected frame not gated",
       InterfaceKind::AgwLocal,
       {" 1:Fm AB1CD To XY9Z <I R0 S1 pid=F0 Len=5 >[12:34:56]\rhello world\r\r"},
       {}},
      {"agw no markers", InterfaceKind::AgwLocal, {"nothing at all of a monitor text\r\r\r"}, {}},
      {"agw header without end", InterfaceKind::AgwLocal, {" 1:Fm AB1CD To APRS <UI pid=F0"}, {}},
      {"tnc2 with path",
       InterfaceKind::Pk232,
       {"AB1CD>APRS,WIDE1-1*,WIDE2-1 <UI>:\r\n" + pos + "\r\n"},
       {"AB1CD>APRS,WIDE1-1,WIDE2-1,qAR,EF2GH:" + pos + "\r\n"}},
      {"tnc2 digis joined by >",
       InterfaceKind::Pk232,
       {"AB1CD>D1*>D2>APRS <UI>:\r\n" + pos + "\r\n"},
       {"AB1CD>APRS,D1,D2,qAR,EF2GH:" + pos + "\r\n"}},
      {"tnc2 [UI]",
       InterfaceKind::Pk232,
       {"AB1CD>APRS [UI]:\r\n" + pos + "\r\n"},
       {"AB1CD>APRS,qAR,EF2GH:" + pos + "\r\n"}},
      {"tnc2 two frames",
       InterfaceKind::Pk232,
       {"AB1CD>APRS <UI>:\r\n" + pos + "\r\nXY9Z>APZ,WIDE2-2 <UI>:\r\n>status text\r\n"},
       {"AB1CD>APRS,qAR,EF2GH:" + pos + "\r\n", "XY9Z>APZ,WIDE2-2,qAR,EF2GH:>status text\r\n"}},
      {"tnc2 connected frame skipped",
       InterfaceKind::Pk232,
       {"AB1CD>XY9Z <I R0 S1>:\r\nhello world\r\nXY9Z>APZ <UI>:\r\n>status text\r\n"},
       {"XY9Z>APZ,qAR,EF2GH:>status text\r\n"}},
      {"tnc2 no blank", InterfaceKind::Pk232, {"AB1CD>APRS:\r\n" + pos + "\r\n"}, {}},
      {"tnc2 no line end", InterfaceKind::Pk232, {"AB1CD>APRS <UI>:" + pos}, {}},
      // A frame split across reads is one frame; a header whose address the
      // serial reader does not tell keeps its payload line too.
      {"tnc2 a frame split across reads",
       InterfaceKind::Pk232,
       {"AB1CD>APRS <UI>:\r\n!5230.00N/013", "20.00E>\r\nXY9Z>APZ <UI>:\r\n>st\r\n"},
       {"AB1CD>APRS,qAR,EF2GH:" + pos + "\r\n", "XY9Z>APZ,qAR,EF2GH:>st\r\n"}},
      {"tnc2 a header whose address is in lower case, its payload in the next read",
       InterfaceKind::Pk232,
       {"SM2LOW>apzzz <UI>:\r\n", ">low\r\nSM2NXT>APRS <UI>:\r\n>next\r\n"},
       {"SM2LOW>apzzz,qAR,EF2GH:>low\r\n", "SM2NXT>APRS,qAR,EF2GH:>next\r\n"}},
      {"tnc2 a payload that holds a header's marker, in the next read",
       InterfaceKind::Pk232,
       {"SM2LOW>apzzz <UI>:\r\n", ">x <UI>:\r\nSM2NXT>APRS <UI>:\r\n>next\r\n"},
       {"SM2LOW>apzzz,qAR,EF2GH:>x <UI>:\r\n", "SM2NXT>APRS,qAR,EF2GH:>next\r\n"}},
      {"scs tnc with path",
       InterfaceKind::ScsTnc,
       {"fm AB1CD to APRS via WIDE1-1* WIDE2-1 ctl UI^ pid F0\r\n" + pos + "\r\n"},
       {"AB1CD>APRS,WIDE1-1*,WIDE2-1,qAR,EF2GH:" + pos + "\r\n"}},
      {"scs tnc without path",
       InterfaceKind::ScsTnc,
       {"\r\nfm AB1CD to APRS ctl UI^ pid F0\r\n" + pos + "\r\n"},
       {"AB1CD>APRS,qAR,EF2GH:" + pos + "\r\n"}},
      // Junk that ran into a header stands on a line of its own for the reader.
      {"scs tnc rest of a line ahead",
       InterfaceKind::ScsTnc,
       {"12345678fm AB1CD to APRS ctl UI^ pid F0\r\n" + pos + "\r\n"},
       {"AB1CD>APRS,qAR,EF2GH:" + pos + "\r\n"}},
      {"scs tnc fm further in",
       InterfaceKind::ScsTnc,
       {"123456789fm AB1CD to APRS ctl UI^ pid F0\r\n" + pos + "\r\n"},
       {"AB1CD>APRS,qAR,EF2GH:" + pos + "\r\n"}},
      {"scs tnc junk lines ahead",
       InterfaceKind::ScsTnc,
       {"\x01\xff junk\r\nmore junk fm QW9ZZ to APRS ctl UI^ pid F0\r\n!x\r\nfm AB1CD to APRS via WIDE1-1 ctl UI^ pid "
        "F0\r\n" +
        pos + "\r\n"},
       {"QW9ZZ>APRS,qAR,EF2GH:!x\r\n", "AB1CD>APRS,WIDE1-1,qAR,EF2GH:" + pos + "\r\n"}},
      {"scs tnc two frames",
       InterfaceKind::ScsTnc,
       {"fm AB1CD to APRS ctl UI^ pid F0\r\n" + pos + "\r\nfm XY9Z to APZ via D1* ctl UI v pid F0\r\n>st\r\n"},
       {"AB1CD>APRS,qAR,EF2GH:" + pos + "\r\n", "XY9Z>APZ,D1*,qAR,EF2GH:>st\r\n"}},
      {"scs tnc supervisory frame skipped",
       InterfaceKind::ScsTnc,
       {"fm AB1CD to XY9Z ctl RR1v\r\nfm XY9Z to APZ ctl UI^ pid F0\r\n>status text\r\n"},
       {"XY9Z>APZ,qAR,EF2GH:>status text\r\n"}},
      {"scs tnc payload that ends like a header",
       InterfaceKind::ScsTnc,
       {"fm SM1HRD to APRS ctl UI^ pid F0\r\n!5932.00N/01800.00E>Ab <UI>:\r\n"},
       {"SM1HRD>APRS,qAR,EF2GH:!5932.00N/01800.00E>Ab <UI>:\r\n"}},
      {"scs ptc",
       InterfaceKind::ScsPtc,
       {"1:fm AB1CD to APRS via WIDE1-1* WIDE2-1 ctl UI^ pid F0\r\n" + pos + "\r\n"},
       {"AB1CD>APRS,WIDE1-1*,WIDE2-1,qAR,EF2GH:" + pos + "\r\n"}},
      {"scs ptc anywhere",
       InterfaceKind::ScsPtc,
       {"cmd: some echo\r\n1:fm AB1CD to APRS ctl UI^ pid F0\r\n" + pos + "\r\n"},
       {"AB1CD>APRS,qAR,EF2GH:" + pos + "\r\n"}},
      // The PTC's header at a line's start without its port number: the store
      // takes it, so the gate sends it.
      {"scs ptc without port",
       InterfaceKind::ScsPtc,
       {"fm AB1CD to APRS ctl UI^ pid F0\r\n" + pos + "\r\n"},
       {"AB1CD>APRS,qAR,EF2GH:" + pos + "\r\n"}},
      // Gating rules: a frame that must not be gated is passed over alone.
      {"own call goes as TCPIP",
       InterfaceKind::Pk232,
       {"EF2GH-7>APRS <UI>:\r\n" + pos + "\r\n"},
       {"EF2GH-7>APRS,qAR,TCPIP:" + pos + "\r\n"}},
      {"rfonly passes over that frame alone",
       InterfaceKind::Pk232,
       {"AB1CD>APRS,RFONLY <UI>:\r\n" + pos + "\r\nXY9Z>APZ <UI>:\r\n>status text\r\n"},
       {"XY9Z>APZ,qAR,EF2GH:>status text\r\n"}},
      {"nogate", InterfaceKind::AgwLocal, {Agw("AB1CD To APRS Via NOGATE", pos)}, {}},
      {"tcpip in path", InterfaceKind::ScsTnc, {"fm AB1CD to APRS via TCPIP* ctl UI^ pid F0\r\n" + pos + "\r\n"}, {}},
      {"tcpxx in path", InterfaceKind::Pk232, {"AB1CD>APRS,TCPXX* <UI>:\r\n" + pos + "\r\n"}, {}},
      {"a third-party frame and a query are passed over alone",
       InterfaceKind::Pk232,
       {"AB1CD>APRS <UI>:\r\n" + pos + "\r\nXY9Z>APZ <UI>:\r\n}AB1CD>APRS,TCPIP:>x\r\nQW1QQ>APRS <UI>:\r\n?APRS?\r\n" +
        "SM2AFT>APRS <UI>:\r\n!5940.00N/01810.00E>after\r\n"},
       {"AB1CD>APRS,qAR,EF2GH:" + pos + "\r\n", "SM2AFT>APRS,qAR,EF2GH:!5940.00N/01810.00E>after\r\n"}},
      {"query", InterfaceKind::AgwLocal, {Agw("AB1CD To APRS", "?APRS?")}, {}},
      // A CR inside the payload would start a line of its own on the server.
      {"payload cut at a CR",
       InterfaceKind::Pk232,
       {"AB1CD>APRS <UI>:\r\n>one\rXY>APRS,TCPIP*:>two\r\n"},
       {"AB1CD>APRS,qAR,EF2GH:>one\r\n"}},
      // An empty or blank payload, or one that a NUL, CR or LF ends at once, gives no line.
      {"scs empty payload", InterfaceKind::ScsTnc, {"fm SM1EMP to APRS ctl UI^ pid F0\r\n\r\n"}, {}},
      {"scs blank payload", InterfaceKind::ScsPtc, {"1:fm SM1EMP to APRS ctl UI^ pid F0\r\n   \r\n"}, {}},
      {"agw blank payload", InterfaceKind::AgwLocal, {Agw("SM1EMP To APRS", "   ")}, {}},
      {"agw payload beginning with NUL",
       InterfaceKind::AgwLocal,
       {Agw("SM1NUL To APRS", std::string(1, '\0') + pos)},
       {}},
      {"agw payload beginning with LF", InterfaceKind::AgwLocal, {Agw("SM1NUL To APRS", "\n" + pos)}, {}},
      {"tnc2 payload beginning with NUL",
       InterfaceKind::Pk232,
       {"SM1NUL>APRS <UI>:\r\n" + std::string(1, '\0') + pos + "\r\n"},
       {}},
      {"scs payload beginning with NUL",
       InterfaceKind::ScsTnc,
       {"fm SM1NUL to APRS ctl UI^ pid F0\r\n" + std::string(1, '\0') + pos + "\r\n"},
       {}},
      // The TNC's prompt is no part of the source; a source that is no call a
      // radio frame carries is not gated, the frames behind it are.
      {"tnc2 prompt left out",
       InterfaceKind::Pk232,
       {"cmd:SM4PKA>WIDE1-1*>APRS <UI>:\r\n" + pos + "\r\n"},
       {"SM4PKA>APRS,WIDE1-1,qAR,EF2GH:" + pos + "\r\n"}},
      {"tnc2 prompts left out",
       InterfaceKind::Pk232,
       {"cmd:cmd:SM4PKA>WIDE1-1*>APRS <UI>:\r\n" + pos + "\r\nxx cmd:SM4PKJ>APRS,WIDE1-1*,WIDE2-1 <UI>:\r\n>st\r\n"},
       {"SM4PKA>APRS,WIDE1-1,qAR,EF2GH:" + pos + "\r\n", "SM4PKJ>APRS,WIDE1-1,WIDE2-1,qAR,EF2GH:>st\r\n"}},
      // Lines without a header (the TNC's prompts after the station's own
      // transmissions, an empty line, an echo) are passed over.
      {"tnc2 a prompt on a line of its own",
       InterfaceKind::Pk232,
       {"cmd:\r\ncmd:SM1AAA>APRS <UI>:\r\n" + pos + "\r\n"},
       {"SM1AAA>APRS,qAR,EF2GH:" + pos + "\r\n"}},
      {"tnc2 prompts between frames",
       InterfaceKind::Pk232,
       {"SM1AAA>APRS <UI>:\r\n" + pos +
        "\r\n\r\ncmd:\r\ncmd:\r\ncmd:SM1BBB>APRS <UI>:\r\n>one\r\nSM1CCC>APRS "
        "<UI>:\r\n>two\r\n"},
       {"SM1AAA>APRS,qAR,EF2GH:" + pos + "\r\n", "SM1BBB>APRS,qAR,EF2GH:>one\r\n", "SM1CCC>APRS,qAR,EF2GH:>two\r\n"}},
      {"tnc2 a line ending in a colon",
       InterfaceKind::Pk232,
       {"junk:\r\n:\r\nAB1CD:\r\nSM1AAA>APRS <UI>:\r\n" + pos + "\r\n"},
       {"SM1AAA>APRS,qAR,EF2GH:" + pos + "\r\n"}},
      {"tnc2 header without an address",
       InterfaceKind::Pk232,
       {"cmd:cmd <UI>:\r\n>no frame\r\nSM1AAA>APRS <UI>:\r\n" + pos + "\r\n"},
       {"SM1AAA>APRS,qAR,EF2GH:" + pos + "\r\n"}},
      // What the store drops is not gated either: a blank payload, a source too long.
      {"tnc2 frames the store drops",
       InterfaceKind::Pk232,
       {"SM1AAA>APRS <UI>:\r\n   \r\nSM1BBB>APRS <UI>:\r\n>kept\r\n"},
       {"SM1BBB>APRS,qAR,EF2GH:>kept\r\n"}},
      {"tnc2 source too long",
       InterfaceKind::Pk232,
       {"XXQW8AB>APRS <UI>:\r\n" + pos + "\r\nXY9Z>APZ <UI>:\r\n>status text\r\n"},
       {"XY9Z>APZ,qAR,EF2GH:>status text\r\n"}},
      // A call of one character is a call for the store and the gate alike.
      {"tnc2 a one-letter source",
       InterfaceKind::Pk232,
       {"Q>APRS <UI>:\r\n" + pos + "\r\n"},
       {"Q>APRS,qAR,EF2GH:" + pos + "\r\n"}},
      {"scs a one-letter source with a digipeater",
       InterfaceKind::ScsTnc,
       {"fm X to APRS via SM1DIG* ctl UI^ pid F0\r\n" + pos + "\r\n"},
       {"X>APRS,SM1DIG*,qAR,EF2GH:" + pos + "\r\n"}},
      {"agw a one-letter source",
       InterfaceKind::AgwLocal,
       {Agw("X To APRS", pos)},
       {"X>APRS,qAR,EF2GH:" + pos + "\r\n"}},
      {"agw source in lower case",
       InterfaceKind::AgwLocal,
       {Agw("ab1cd To APRS", pos), Agw("Sm0Low To APRS", pos), Agw("XY9Z To APZ", ">hi there")},
       {"XY9Z>APZ,qAR,EF2GH:>hi there\r\n"}},
      {"agw ssid beyond 15", InterfaceKind::AgwLocal, {Agw("AB1CD-16 To APRS", pos)}, {}},
      {"scs ssid beyond 15", InterfaceKind::ScsTnc, {"fm AB1CD-16 to APRS ctl UI^ pid F0\r\n" + pos + "\r\n"}, {}},
      {"scs ptc ssid 15",
       InterfaceKind::ScsPtc,
       {"1:fm AB1CD-15 to APRS ctl UI^ pid F0\r\n" + pos + "\r\n"},
       {"AB1CD-15>APRS,qAR,EF2GH:" + pos + "\r\n"}},
      // Kinds that do not gate.
      {"engine over tcp", InterfaceKind::AgwRemote, {Agw("AB1CD To APRS", pos)}, {}},
      {"no radio", InterfaceKind::NoRadio, {Agw("AB1CD To APRS", pos)}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Gated(c.kind, c.texts), c.want) << c.name;
}

// The station's own transmissions as a TNC prints them back, in either form of
// the header: never stored as a report of the own call; gated as TCPIP, as
// every frame of the own call is.
TEST(IGateFormatters, TheOwnEchoInEitherForm) {
  const std::string beacon = "!5930.00N/01800.00E>beacon";
  struct Echo {
    const char* what;
    InterfaceKind kind;
    std::string text;
  };
  const Echo echoes[] = {
      {"PK-232, chained", InterfaceKind::Pk232, "EF2GH-9>WIDE1-1>APZEB <UI>:\r\n" + beacon + "\r\n"},
      {"PK-232, comma form", InterfaceKind::Pk232, "EF2GH-9>APZEB,WIDE1-1 <UI>:\r\n" + beacon + "\r\n"},
      {"PK-232, comma form behind the prompt", InterfaceKind::Pk232,
       "cmd:EF2GH-9>APZEB,WIDE1-1 <UI>:\r\n" + beacon + "\r\n"},
      {"SCS TNC", InterfaceKind::ScsTnc, "fm EF2GH-9 to APZEB via WIDE1-1 ctl UI^ pid F0\r\n" + beacon + "\r\n"},
      {"the engine", InterfaceKind::AgwLocal, Agw("EF2GH-9 To APZEB Via WIDE1-1", beacon)},
  };
  for (const Echo& e : echoes) {
    SCOPED_TRACE(e.what);
    GatedPasses passes(e.kind, "EF2GH-9");
    passes.Hand(e.text);
    EXPECT_TRUE(passes.StoredCalls().empty());
    EXPECT_EQ(passes.Take(), Lines{"EF2GH-9>APZEB,WIDE1-1,qAR,TCPIP:" + beacon + "\r\n"});
  }
}

// Only whole UI frames reach APRS-IS: a connected session's frames (which the
// SCS TNCs' reading stores as UI frames), a source call that a lower-case letter
// touches, a PK-232 header without text line and a connected frame's text line
// that ends like a header cost no other frame, and are never gated themselves.
TEST(IGateFormatters, OnlyWholeUiFramesAreStoredAsGated) {
  // Each station at a place of its own, so that none is a repeat of another.
  auto at = [](int n) { return "!59" + std::to_string(10 + n) + ".00N/01806.00E>"; };
  auto scs = [](const std::string& port, const std::string& addr, const std::string& ctl, const std::string& text) {
    return port + "fm " + addr + " ctl " + ctl + " pid F0\r\n" + text + "\r\n";
  };
  struct Store {
    const char* what;
    InterfaceKind kind;
    std::vector<std::string> texts;
    std::vector<std::string> stored;
    Lines gated;
  };
  std::vector<Store> cases;
  for (const auto& [kind, port] : {std::pair{InterfaceKind::ScsTnc, ""}, std::pair{InterfaceKind::ScsPtc, "1:"}}) {
    // Frames without path get the heard mark, which moves the frames behind them.
    cases.push_back({"scs connected frames",
                     kind,
                     {scs(port, "SM3USR to SM2BBS", "I03^", "Hello BBS, this is connected-session text") +
                          scs(port, "SM3UI to APRS", "UI^", at(1) + "ui") +
                          scs(port, "SM3USR to SM2BBS via SM2DIG*", "I14^", at(2) + "connected") +
                          scs(port, "SM3UJ to APRS via WIDE1-1", "UIv", at(3) + "uj"),
                      scs(port, "SM2BBS to SM3USR", "I21v", ":SM3USR  :message in a session{1") +
                          scs(port, "SM3UK to APRS", "UI^", at(4) + "uk")},
                     {"SM3UI", "SM3USR", "SM3UJ", "SM3UK"},
                     {"SM3UI>APRS,qAR,EF2GH:" + at(1) + "ui\r\n", "SM3UJ>APRS,WIDE1-1,qAR,EF2GH:" + at(3) + "uj\r\n",
                      "SM3UK>APRS,qAR,EF2GH:" + at(4) + "uk\r\n"}});
    // A source is read whole: a prompt's text, a CR or a "*" within it is the station's own.
    cases.push_back({"scs sources that hold a prompt, a CR or a star",
                     kind,
                     {scs(port, "Ocmd:THER to APRS", "UI^", at(6)) + scs(port, "O\rTHER to APRS", "UI^", at(7)) +
                      scs(port, "S***RC to APRS via WIDE1-1", "UI^", at(9)) + scs(port, "SM3OK to APRS", "UI^", at(8))},
                     {"SM3OK"},
                     {"SM3OK>APRS,qAR,EF2GH:" + at(8) + "\r\n"}});
  }
  cases.push_back({"engine a source that holds a prompt",
                   InterfaceKind::AgwLocal,
                   {" 1:Fm Ocmd:THER To APRS <UI pid=F0 Len=19 >[12:00:00]\r" + at(6) + "\r\r",
                    " 1:Fm SM3OK To APRS <UI pid=F0 Len=19 >[12:00:00]\r" + at(8) + "\r\r"},
                   {"SM3OK"},
                   {"SM3OK>APRS,qAR,EF2GH:" + at(8) + "\r\n"}});
  cases.push_back({"pk232 a call touched by a lower-case letter",
                   InterfaceKind::Pk232,
                   {"Oh0MI>APRS,WIDE1-1 <UI>:\r\n" + at(5) + "\r\nSM1aBC>APRS <UI>:\r\n" + at(5) +
                    "\r\ncmd:Sm3xYZ-7>APRS <UI>:\r\n" + at(5) + "\r\nnoise SM1GUD>APRS <UI>:\r\n" + at(5) + "\r\n"},
                   {"SM1GUD"},
                   {"SM1GUD>APRS,qAR,EF2GH:" + at(5) + "\r\n"}});
  cases.push_back({"pk232 headers without text line",
                   InterfaceKind::Pk232,
                   {"cmd:QW3EMP>APRS <UI>:\r\ncmd:QW3NX1>APRS,WIDE1-1 <UI>:\r\n" + at(5) + "\r\nQW3EMQ>APRS <UI>:\r\n",
                    "QW3NX2>APRS <UI>:\r\n" + at(5) + "\r\n"},
                   {"QW3NX1", "QW3NX2"},
                   {"QW3NX1>APRS,WIDE1-1,qAR,EF2GH:" + at(5) + "\r\n", "QW3NX2>APRS,qAR,EF2GH:" + at(5) + "\r\n"}});
  // The PK-232 prints no header in the SCS TNC's form: such a line (a payload's
  // second line) holds no text line, and one behind it ending like a header
  // takes no frame's header for its payload.
  cases.push_back({"pk232 a line in the SCS TNC's form",
                   InterfaceKind::Pk232,
                   {"fm SENDER to APRS ctl I21^ pid F0\r\nsee you <UI>:\r\n", "QW3NX5>APRS <UI>:\r\n" + at(5) + "\r\n"},
                   {"QW3NX5"},
                   {"QW3NX5>APRS,qAR,EF2GH:" + at(5) + "\r\n"}});
  cases.push_back({"pk232 a connected frame's text line that ends like a header",
                   InterfaceKind::Pk232,
                   {"QW3CON>QW3PEE <I R1 S2>:\r\nsee you <UI>:\r\nQW3NX3>APRS <UI>:\r\n" + at(5) +
                    "\r\nQW3CON>QW3PEE <RR R3>\r\nQW3NX4>APRS <UI>:\r\n" + at(5) + "\r\n"},
                   {"QW3NX3", "QW3NX4"},
                   {"QW3NX3>APRS,qAR,EF2GH:" + at(5) + "\r\n", "QW3NX4>APRS,qAR,EF2GH:" + at(5) + "\r\n"}});
  for (const Store& c : cases) {
    SCOPED_TRACE(c.what);
    GatedPasses passes(c.kind, "EF2GH");
    for (const std::string& t : c.texts) passes.Hand(t);
    EXPECT_EQ(passes.StoredCalls(), c.stored);
    EXPECT_EQ(passes.Take(), c.gated);
  }
}

TEST(IGateFormatters, NoOwnCallNoLines) {
  EXPECT_FALSE(GateLine(InterfaceKind::Pk232, "AB1CD*>APRS <UI>:\r\n!5230.00N/01320.00E>\r", "  "));
  EXPECT_TRUE(Gated(InterfaceKind::Pk232, {"AB1CD>APRS <UI>:\r\n!5230.00N/01320.00E>\r\n"}, "  ").empty());
}

// Texts cut anywhere, and random bytes, never throw and never give a line that
// is not one whole line; every line gated is that of a frame the store took.
TEST(IGateFormatters, AnyTextIsSafe) {
  testing_support::FastClock clock;  // the SCS reads' pauses pass at once
  const std::string pos = "!5230.00N/01320.00E>";
  const std::vector<std::pair<InterfaceKind, std::string>> whole = {
      {InterfaceKind::AgwLocal, Agw("AB1CD-9 To APRS Via WIDE1-1*,WIDE2-1", pos + Agw("XY9Z To APZ", ">hi"))},
      {InterfaceKind::Pk232, "AB1CD>APRS,WIDE1-1* <UI>:\r\n" + pos + "\r\nXY9Z>APZ <UI>:\r\n>hi there\r\n"},
      {InterfaceKind::ScsTnc,
       "fm AB1CD to APRS via D1* ctl UI^ pid F0\r\n" + pos + "\r\nfm XY9Z to APZ ctl UI^ pid F0\r\n>hi\r\n"},
      {InterfaceKind::ScsPtc,
       "1:fm AB1CD to APRS via D1* ctl UI^ pid F0\r\n" + pos + "\r\n1:fm XY9Z to APZ ctl UI^ pid F0\r\n>hi\r\n"},
  };
  auto wholeLines = [](const Lines& lines) {
    for (const std::string& l : lines) {
      if (l.size() < 3 || l.substr(l.size() - 2) != "\r\n") return false;
      if (l.find_first_of(std::string_view("\r\n\0", 3)) != l.size() - 2) return false;
      if (l.find(",qAR,") == std::string::npos) return false;
    }
    return true;
  };
  for (const auto& [kind, text] : whole) {
    GatedPasses passes(kind, "EF2GH");
    for (std::size_t a = 0; a < text.size(); ++a) {
      for (std::size_t b = a; b <= text.size(); b += 3) {
        passes.Hand(text.substr(a, b - a));
        ASSERT_TRUE(wholeLines(passes.Take())) << static_cast<int>(kind) << " " << a << " " << b;
      }
    }
  }
  std::mt19937 rng(11);
  std::string alphabet = "fmtoviaFTVctlUIpidF0<>[]:*, \r\nAB1";
  alphabet += '\0';
  std::uniform_int_distribution<int> len(0, 200), pick(0, static_cast<int>(alphabet.size()) - 1);
  std::map<InterfaceKind, std::unique_ptr<GatedPasses>> passes;
  for (InterfaceKind kind :
       {InterfaceKind::AgwLocal, InterfaceKind::Pk232, InterfaceKind::ScsTnc, InterfaceKind::ScsPtc})
    passes[kind] = std::make_unique<GatedPasses>(kind, "EF2GH");
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    for (int i = len(rng); i > 0; --i) text += alphabet[pick(rng)];
    for (auto& [kind, p] : passes) {
      p->Hand(text);
      ASSERT_TRUE(wholeLines(p->Take()));
    }
  }
}

// ---------------------------------------------------------------------------

using Clock = IGateDuplicateList::Clock;

Clock::time_point At(double seconds) {
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
}

TEST(IGateDuplicateList, RepeatsWithinThirtySeconds) {
  const std::string direct = "AB1CD-9>APRS,qAR,EF2GH:!5230.00N/01320.00E>\r\n";
  const std::string viaDigi = "AB1CD-9>APRS,DIGI1*,qAR,EF2GH:!5230.00N/01320.00E>\r\n";
  const std::string other = "XY9Z>APZ,qAR,EF2GH:>status\r\n";
  IGateDuplicateList list;
  EXPECT_FALSE(list.IsRepeat(direct, At(100)));
  list.Remember(direct, At(100));
  // Heard again through a digipeater 3 s later: only the path differs.
  EXPECT_TRUE(list.IsRepeat(viaDigi, At(103)));
  EXPECT_FALSE(list.IsRepeat(other, At(103)));
  // Whole-second boundaries: 100.0 to 129.9 is 29, to 130.0 is 30.
  EXPECT_TRUE(list.IsRepeat(direct, At(129.9)));
  EXPECT_FALSE(list.IsRepeat(direct, At(130.0)));
  // A line leaves the list after five ageings.
  for (int i = 0; i < 4; ++i) list.Age();
  EXPECT_EQ(list.Text(1), direct);
  EXPECT_TRUE(list.IsRepeat(direct, At(110)));
  list.Age();
  EXPECT_EQ(list.Text(1), "");
  EXPECT_FALSE(list.IsRepeat(direct, At(110)));
}

TEST(IGateDuplicateList, OnlyTheLastLineOfATickIsRemembered) {
  IGateDuplicateList list;
  const Lines three = {"AA1A>APRS,qAR,G:>one...\r\n", "BB2B>APRS,qAR,G:>two...\r\n", "CC3C>APRS,qAR,G:>three.\r\n"};
  for (const std::string& l : three) {
    ASSERT_FALSE(list.IsRepeat(l, At(10)));
    list.Remember(l, At(10));
  }
  list.Age();
  EXPECT_FALSE(list.IsRepeat(three[0], At(16)));
  EXPECT_TRUE(list.IsRepeat(three[2], At(16)));
}

}  // namespace
}  // namespace zeblon::reception
