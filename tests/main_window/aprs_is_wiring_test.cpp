// The main window's APRS-IS steps and IGate hand-off against a local APRS-IS line
// server: the login from the settings file's call, server and port, the title's
// IGate field, a gated line with the own call as gate, the message of an
// unverified login, a server that closes the link said in the RAW list when it
// happens, and a server that stops reading noticed and the link rebuilt.
#include <gtest/gtest.h>

#include <memory>

#include "main_window/form1.h"
#include "platform/message_box.h"
#include "platform/qtext.h"
#include "tests/links/aprs_is_server.h"
#include "tests/support/find.h"
#include "tests/support/form1_access.h"
#include "tests/support/program_folder.h"

namespace zeblon {
namespace {

using links::test::AprsIsLineServer;

class AprsIsWiringTest : public testing_support::ProgramFolderTest {
 protected:
  std::unique_ptr<Form1> Start(const AprsIsLineServer& server) {
    Write("ZEBLON.INI", "TEMP=" + folder_.string() +
                            "\r\nUSER=QW7TK\r\nMODEM=1\r\nMSYS=U33\r\nCALL=QW7TK\r\n"
                            "NOAT=1\r\nIGATE=1\r\nAISRV=127.0.0.1\r\nAIPRT=" +
                            std::to_string(server.Port()) + "\r\n");
    auto form = std::make_unique<Form1>();
    form->show();
    PumpUntil([&] { return form->ForTests().Map().state().MapDrawnOnce == 1; });
    return form;
  }
  // How many lines of the RAW list as it shows now hold `text`. No frame is heard
  // in these tests: a notice shows by itself or not at all.
  static int Shown(Form1& form, const std::string& text) {
    const auto* list = testing_support::Find<platform::ListBox>(form, "List1");
    int n = 0;
    for (int i = 0; i < list->ListCount(); ++i) n += list->List(i).find(text) != std::string::npos ? 1 : 0;
    return n;
  }
  // Ticks of the two steps, with the events between ticks.
  bool TickUntil(Form1& form, const std::function<bool()>& done) {
    for (int i = 0; i < 40 && !done(); ++i) {
      form.ForTests().RadioLink().AprsIsUpkeep();
      form.ForTests().RadioLink().AprsIsTitleAndAgeing();
      links::test::PumpEvents(30);
    }
    return done();
  }
};

TEST_F(AprsIsWiringTest, LoginTitleAndGatedLine) {
  AprsIsLineServer server(AprsIsLineServer::Answer::Verified);
  auto form = Start(server);
  const std::string passcode = links::ComputeAprsIsPasscode("QW7TK");
  ASSERT_EQ(form->ForTests().RadioLink().AprsIsPasscode(), passcode);
  ASSERT_TRUE(TickUntil(
      *form, [&] { return platform::FromQ(form->windowTitle()).find("IGate connected") != std::string::npos; }));
  EXPECT_EQ(platform::FromQ(form->windowTitle()).substr(75), "IGate connected");
  EXPECT_EQ(server.Lines(1).at(0), "user QW7TK pass " + passcode + " vers ZEBLON 8.08 filter b/ZZ9ZZZ");

  form->ForTests().RadioLink().IGateHook().Offer("AB1CD>WIDE1-1*>APRS <UI>:\r\n!5230.00N/01320.00E>\r\n");
  ASSERT_TRUE(links::test::PumpUntil([&] { return server.Lines(1).size() == 2; }, 3000));
  EXPECT_EQ(server.Lines(1)[1],
            "AB1CD>APRS,WIDE1-1,qAR," + form->ForTests().TxSetup().Identity().TxCall() + ":!5230.00N/01320.00E>");
  form->close();
}

TEST_F(AprsIsWiringTest, UnverifiedLoginStopsTheIGateWithAMessage) {
  AprsIsLineServer server(AprsIsLineServer::Answer::Unverified);
  auto form = Start(server);
  ASSERT_TRUE(TickUntil(*form, [&] { return !platform::MessageLog().empty(); }));
  EXPECT_EQ(platform::MessageLog().back().title, "ZEBLON  APRS-IS");
  EXPECT_NE(platform::MessageLog().back().text.find("DID NOT VERIFY THE LOGIN OF QW7TK"), std::string::npos);
  EXPECT_EQ(platform::FromQ(form->windowTitle()).find("IGate"), std::string::npos);
  form->close();
}

TEST_F(AprsIsWiringTest, AServerThatClosesTheLinkIsSaidInTheRawList) {
  AprsIsLineServer server(AprsIsLineServer::Answer::Verified);
  auto form = Start(server);
  ASSERT_TRUE(TickUntil(
      *form, [&] { return platform::FromQ(form->windowTitle()).find("IGate connected") != std::string::npos; }));
  server.DropClients();
  links::test::PumpEvents(100);
  const auto said = [&] { return Shown(*form, "*** APRS-IS SERVER 127.0.0.1 CLOSED THE LINK") == 1; };
  EXPECT_TRUE(TickUntil(*form, said));
  form->close();
}

// The server answers the login and then reads nothing while the radio hears a
// lot: the title stops saying "IGate connected", the RAW list says why once, and
// the main cycle's steps log in anew.
TEST_F(AprsIsWiringTest, AServerThatStopsReadingIsNoticedAndTheLinkRebuilt) {
  AprsIsLineServer server(AprsIsLineServer::Answer::Verified);
  server.StopReadingAfterAnswer();
  auto form = Start(server);
  const auto title = [&] { return platform::FromQ(form->windowTitle()); };
  const auto connected = [&] { return title().find("IGate connected") != std::string::npos; };
  ASSERT_TRUE(TickUntil(*form, connected));
  links::RadioLinkService& radio = form->ForTests().RadioLink();
  for (int pass = 0; pass < 2000 && radio.AprsIsVerified(); ++pass) {
    const reception::FrameGate gate = radio.IGateHook();
    for (int i = 0; i < 200; ++i) gate.Offer("AB1CD*>APRS <UI>:\r\n>status " + std::to_string(pass * 200 + i) + "\r");
    QCoreApplication::processEvents();
  }
  ASSERT_FALSE(radio.AprsIsVerified());
  const auto said = [&] {
    return Shown(*form, "*** APRS-IS SERVER 127.0.0.1 STOPPED READING (64 KB UNSENT), RECONNECTING");
  };
  EXPECT_EQ(said(), 1);
  radio.AprsIsUpkeep();
  radio.AprsIsTitleAndAgeing();
  EXPECT_FALSE(connected());
  EXPECT_EQ(title().substr(75), "IGate");
  ASSERT_TRUE(TickUntil(*form, connected));
  EXPECT_GE(server.Connections(), 2);  // quick steps may start a connection anew before it is complete
  EXPECT_EQ(said(), 1);
  form->close();
}

}  // namespace
}  // namespace zeblon
