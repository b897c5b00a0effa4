// The web requests against a local HTTP server started by the test: the exact
// requests, the pages of each source in their forms (HTML around the text, NUL
// bytes, odd line ends), slow answers, errors, time limits and the size cap, and
// what lands in the stores and the window's ports.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fakes.h"
#include "internet_fakes.h"
#include "internet/web_requests.h"
#include "tests/support/run_until.h"
#include "tests/support/tiny_http_server.h"

namespace zeblon::internet {
namespace {

using reception::testing::FakeHost;
using reception::testing::TempDataFolder;

using testing_support::Route;
using testing_support::TinyHttpServer;

using testing_support::RunUntil;

// Runs WebRequests against a local TinyHttpServer: WebFixture owns the server, a temporary data
// folder, the settings, the reception state, fakes for the host, chat lines, switch and ionosphere
// state, and one fake window that fills all five window ports. Each test sets routes, starts a
// poll or update, then spins the Qt event loop with RunUntil until a window event or state change
// shows the load has ended. It then checks the request targets the server recorded, the records in
// the MONI 1 and MONI ALL stores, the files in the data folder and the events the window logged.
// The last two tests drive PageFetcher and PageInnerText alone.
struct WebFixture : ::testing::Test {
  TinyHttpServer server;
  TempDataFolder folder;
  Settings file;
  reception::ReceptionInputs in;
  reception::ReceptionState state;
  FakeHost host;
  reception::ChatLines chat;
  InternetSwitchState switches;
  IonoState iono;
  testing::FakeInternetWindow window;
  // An alias for the window's event list, which Has searches.
  std::vector<std::string>& events = window.events;
  std::unique_ptr<WebRequests> web;

  void SetUp() override {
    in.dataFolder = folder.path();
    // The MONI 1 call that the raw requests ask for.
    file.MoniOneCall = "AB1CD-9";
    Take();
    // Set after Take; the poll stores this time as HHMM, 1340.
    host.now = {2024, 5, 1, 13, 40, 0};
    switches.moniOneSupport = true;
    window.centreLatitude = 52.5;
    window.centreLongitude = 13.25;
    // Every source address is built from the local server's base, so no request leaves the
    // machine.
    web = std::make_unique<WebRequests>(state, host, chat, switches, iono, window, window, window, window, window,
                                        WebSourcesAt(server.Base()));
  }
  // The receive settings made anew from the settings file's values and the window's inputs.
  void Take() { state.TakeSettings(file, in); }
  // True when any logged window event equals the text exactly.
  bool Has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
};

TEST_F(WebFixture, Source2PageWithHtmlAndNulBytes) {
  // Source 1 selects the cgi-bin form of the raw request.
  switches.webSource = 1;
  // The track already holds a slot from 10:05, so the poll reaches back 4 hours: marks 11, 12 and
  // 13, plus one.
  state.stations.LoadTrack({reception::ToSlot("240501 1005 \xFE 5817.960  391.437 AB1CD-9")});
  // The page wraps the lines in HTML, with a script holding "<br>", entities, and lines ending in
  // "\r" and "\n".
  std::string page =
      "<html><head><title>raw</title><script>var x='<br>';</script></head><body>"
      "<h3>Raw data: AB1CD-9</h3>\r"
      "20240501110000,AB1CD-9>APRS,TCPIP*:!5230.00N/01320.00E&gt;one &amp; two<br>\r"
      "20240501120000,AB1CD-9>APRS,WIDE1-1,qAR,GATE:=5231.00N/01321.00E&gt;three<br>\n"
      "</body></html>";
  // The NUL falls inside the second line's stamp, yet that line is stored below, so NUL bytes are
  // dropped before parsing.
  page.insert(page.find("20240501120000") + 3, std::string("\0", 1));
  server.routes["/cgi-bin/raw.cgi"] = Route{200, "text/html; charset=ISO-8859-1", page};
  web->StartRawPoll();
  // Switching Timer1 on is the last step of a handled page, so waiting for it waits for the whole
  // parse.
  ASSERT_TRUE(RunUntil([&] { return Has("timer1 on"); }));
  ASSERT_EQ(server.targets.size(), 1u);
  EXPECT_EQ(server.targets[0], "/cgi-bin/raw.cgi?call=AB1CD-9&start=4&time=1");
  // The request time comes from the fake host's clock at 13:40.
  EXPECT_EQ(switches.lastRawRequestHhmm, 1340);
  // Timer2 is armed for 60 s when a poll starts.
  EXPECT_TRUE(Has("timer2 60000"));
  EXPECT_TRUE(Has("notice COLLECTING INTERNET DATA (MONI 1) ... 49152"));
  // The loaded slot plus the two lines of the page.
  ASSERT_EQ(state.stations.MoniOneCount(), 3);
  // "&amp;" is decoded in the comment.
  EXPECT_EQ(reception::RecordView(state.stations.MoniOneTrack()[2]).Comment(), "one & two");
  // The via is taken from the last path element, "GATE", and stored in small letters.
  EXPECT_EQ(reception::RecordView(state.stations.MoniOneTrack()[3]).Via(), "gate");
  EXPECT_EQ(events.back(), "timer1 on");
}

TEST_F(WebFixture, Source1PlainTextAndPercentEncodedCall) {
  // The message line below is addressed to this call, so it reaches the chat and gets an answer.
  file.UserCall = "ME1XY";
  file.LogsOn = 1;
  Take();
  // Three lines: a position, a message to ME1XY with number 3, and a position with the "\" table
  // and "!" code that the test treats as an emergency.
  server.routes["/aprs/raw"] = Route{200, "text/plain",
                                     "2024-05-01 12:34:56: AB1CD-9>APRS,TCPIP*:!5230.00N/01320.00E>one\n"
                                     "2024-05-01 12:36:00: AB1CD-9>APRS,TCPIP*::ME1XY    :are you there{3\n"
                                     "2024-05-01 12:40:00: AB1CD-9>APRS,TCPIP*:!5231.00N\\01320.00E!help\r"};
  web->StartRawPoll();
  ASSERT_TRUE(RunUntil([&] { return Has("timer1 on"); }));
  // The track is empty, so the request uses the 72-hour cap, 259200 seconds.
  EXPECT_EQ(server.targets.at(0), "/aprs/raw?callsign=AB1CD-9&seconds=259200");
  EXPECT_TRUE(Has("notice COLLECTING INTERNET DATA (MONI 1) ... 49344"));  // olive for source 1
  // Two of the three lines are positions; the message adds no track record.
  EXPECT_EQ(state.stations.MoniOneCount(), 2);
  EXPECT_EQ(state.stations.MoniAllCount(), 2);
  // The message: in the chat, in the chat log, answered; the emergency: in _ALARM_.TXT.
  EXPECT_EQ(chat.text[7].substr(0, 35), "AB1CD-9  :ME1XY    :are you there{3");
  ASSERT_EQ(host.sent.size(), 1u);
  // The answer goes to the sender, padded to nine characters, and carries the message number 3.
  EXPECT_EQ(host.sent[0], ":AB1CD-9  :mok3");
  EXPECT_NE(folder.read("_CHATLOG.TXT").find("AB1CD-9  :ME1XY    :are you there{3"), std::string::npos);
  EXPECT_NE(folder.read("_ALARM_.TXT").find("STATION : AB1CD-9\r\nTIME    : 2024-05-01 12:40\r\n"), std::string::npos);
  EXPECT_EQ(host.emergencyWindows, 1);
  // Two log records of 120 characters plus CRLF each.
  EXPECT_EQ(folder.read("_LOGL_.TXT").size(), 2 * 122u);
  // Another call: percent-encoded in the request.
  file.MoniOneCall = "A/B 1";
  Take();
  // Emptying the track makes the request reach back the full 72 hours again.
  state.stations.LoadTrack({});
  events.clear();
  web->RequestStationRawPackets();
  ASSERT_TRUE(RunUntil([&] { return Has("timer1 on"); }));
  // "/" becomes %2F and the blank %20.
  EXPECT_EQ(server.targets.at(1), "/aprs/raw?callsign=A%2FB%201&seconds=259200");
}

TEST_F(WebFixture, UnansweredPollIsEndedByTheTimeLimit) {
  server.routes["/aprs/raw"] = Route{200, "text/plain", "", 0, true};
  // With this route the server never answers, so the time limit ends the load after 300 ms.
  web->PageLoader().SetTimeoutMs(300);
  std::string error;
  // Records the reason, then passes the error on to WebRequests as the loader would.
  web->PageLoader().onNavigateError = [&](const std::string& url, const std::string& reason) {
    error = reason;
    web->NavigateError(url);
  };
  web->StartRawPoll();
  // Allows up to 3000 ms, ten times the time limit.
  ASSERT_TRUE(RunUntil([&] { return !error.empty(); }, 3000));
  EXPECT_EQ(error, "timeout");
  // The loader is idle again after the timeout.
  EXPECT_FALSE(web->PageLoader().Busy());
  // No page: only Timer2 (armed for 60 s) switches Timer1 on again.
  EXPECT_FALSE(Has("timer1 on"));
  EXPECT_TRUE(Has("timer2 60000"));
}

TEST_F(WebFixture, AreaQuery) {
  auto station = [](const std::string& call, const std::string& when, const std::string& lat) {
    return "{\"callsign\":\"" + call + "\",\"ssid\":\"\",\"class\":\"a\",\"type\":\"l\",\"posreceived\":\"" + when +
           "\",\"lat\":" + lat +
           ",\"lon\":13.25,\"course\":0,\"speed\":0,\"symbolcode\":\"-\",\"symboltable\":\"/\","
           "\"comment\":\"padding so that the last station lies before the last hundred characters\"}";
  };
  // Two stations inside the last hour of the 13:40 clock.
  server.routes["/aprs/area"] = Route{200, "application/json",
                                      "[" + station("AB1CD", "2024-05-01 13:30:00", "52.5") + "," +
                                          station("EF2GH", "2024-05-01 13:31:00", "52.6") + "]",
                                      150};
  switches.areaSupport = true;
  // No area query has run yet, so one is due at 13:40.
  EXPECT_TRUE(web->AreaPollDue(1340));
  web->StartAreaPoll();
  ASSERT_TRUE(RunUntil([&] { return Has("timer1 on"); }));
  // The centre comes from the window's map centre set in SetUp.
  EXPECT_EQ(server.targets.at(0), "/aprs/area?lat=52.5&lon=13.25&distance=100000&seconds=3600");
  EXPECT_TRUE(Has("notice COLLECTING INTERNET DATA (MONI ALL) ... 16744672"));
  EXPECT_EQ(state.stations.MoniAllCount(), 2);
  EXPECT_EQ(switches.lastAreaRequestHhmm, 1340);
  EXPECT_FALSE(web->AreaPollDue(1343));
  // A query is due again only four minutes later: 1344 − 1340 = 4, while 1343 gives three.
  EXPECT_TRUE(web->AreaPollDue(1344));
  // A failing service: the query ends, Timer1 on.
  server.routes["/aprs/area"] = Route{500, "text/html", "<html>error</html>"};
  events.clear();
  web->StartAreaPoll();
  ASSERT_TRUE(RunUntil([&] { return Has("timer1 on"); }));
  EXPECT_EQ(state.stations.MoniAllCount(), 2);
}

TEST_F(WebFixture, IonosphereUpdateWithFallback) {
  // 300 "#" characters pad the bulletin past the length below which pages are rejected.
  const std::string bulletin =
      std::string(300, '#') + "\nB. Solar: SSN 142 x\nA. Middle Latitude 2\nB. Estimated Planetary 3\nEnd\n";
  server.routes["/text/sgas.txt"] = Route{200, "text/plain", bulletin};
  iono.autoUpdate = true;
  // No update has run yet, so one is due at clock 5000.
  EXPECT_TRUE(web->IonoUpdateDue(5000));
  web->StartHourlyIonoUpdate(5000);
  ASSERT_TRUE(RunUntil([&] { return iono.status.find("UPDATED") != std::string::npos; }));
  // The magnetogram page was missing (404): the bulletin gave both values.
  EXPECT_EQ(iono.status, " UPDATED (2) 13:40:00");
  EXPECT_DOUBLE_EQ(iono.sunspotNumber, 142);
  // The K index is the number at the end of the " Planetary " line.
  EXPECT_DOUBLE_EQ(iono.kIndex, 3);
  // A clock 100 later is too early for the next hourly update.
  EXPECT_FALSE(web->IonoUpdateDue(5100));
  // With the magnetogram page: both values from it.
  server.routes["/magnetogram/index.html"] =
      Route{200, "text/html",
            "<html><body><table><tr><td>Kiel 3-hour K:</td><td>2</td></tr><tr><td>Kiel current K</td><td> 3</td>"
            "</tr></table><p>Sunspot number 77</p><p>" +
                std::string(300, '.') + "</p></body></html>"};
  iono.status.clear();
  // The update started by the user runs without a due check.
  web->StartIonoUpdateByUser();
  ASSERT_TRUE(RunUntil([&] { return iono.status.find("UPDATED") != std::string::npos; }));
  EXPECT_EQ(iono.status, " UPDATED (1) 13:40:00");
  // K is the mean of 2 and 3, each read from a table cell of the page.
  EXPECT_DOUBLE_EQ(iono.kIndex, 2.5);
  EXPECT_DOUBLE_EQ(iono.sunspotNumber, 77);
}

TEST_F(WebFixture, BulletinWithoutPlanetaryLineResumesTheCycle) {
  // The bulletin gives a sunspot number but no " Planetary " line.
  server.routes["/text/sgas.txt"] = Route{200, "text/plain", std::string(300, '#') + "\nB. Solar: SSN 142 x\nEnd\n"};
  web->StartIonoUpdateByUser();
  ASSERT_TRUE(RunUntil([&] { return iono.status == "UPDATE FAILED" && Has("timer1 on"); }));
  EXPECT_DOUBLE_EQ(iono.sunspotNumber, 142);
  // No settings event: a failed update saves nothing.
  EXPECT_FALSE(Has("settings"));
}

TEST_F(WebFixture, AMagnetogramPageThatNeverEndsGivesWayToTheBulletin) {
  // The main cycle stops the page loader at every tick; the page's time limit,
  // counted from the request, still ends it, and the bulletin is asked.
  server.routes["/text/sgas.txt"] =
      Route{200, "text/plain",
            std::string(300, '#') + "\nB. Solar: SSN 142 x\nA. Middle Latitude 2\nB. Estimated Planetary 3\nEnd\n"};
  // 4000 characters, sent slowly or with a false length.
  const std::string page = "<html><body>" + std::string(4000, '.') + "</body></html>";
  struct Case {
    const char* what;
    testing_support::EndlessRoute magnetogram;
  };
  const Case cases[] = {
      {"a byte every 50 ms", {page, 50, ""}},
      {"10^20 bytes declared, trickled", {page, 50, "100000000000000000000"}},
      {"10^20 bytes declared, a short page sent", {page, 0, "100000000000000000000"}},
      {"a longer page declared than sent", {page, 0, "1000000"}},
  };
  // The limit of 1500 ms bounds each magnetogram load.
  web->PageLoader().SetTimeoutMs(1500);
  // Each case passes a clock 4000 later than the last, so each update is due.
  double clock = 5000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.endlessRoutes["/magnetogram/index.html"] = c.magnetogram;
    server.targets.clear();
    iono.status.clear();
    QElapsedTimer since;
    since.start();
    // The elapsed time is measured from here, when the request goes out.
    web->StartHourlyIonoUpdate(clock += 4000);
    // Ticks every 200 ms.
    for (int tick = 0; tick < 40 && iono.status.find("UPDATED") == std::string::npos; ++tick) {
      // The stop the main cycle makes at every tick; it must not reset the magnetogram's limit.
      web->StopPageLoader();
      // Waits at most 200 ms, like one tick.
      RunUntil([&] { return iono.status.find("UPDATED") != std::string::npos; }, 200);
    }
    EXPECT_EQ(iono.status, " UPDATED (2) 13:40:00");
    // Ending well within 4000 ms shows the 1500 ms limit, not the 40-tick loop, ended the page.
    EXPECT_LT(since.elapsed(), 4000);
    ASSERT_FALSE(server.targets.empty());
    // The last request is the bulletin, asked after the magnetogram failed.
    EXPECT_EQ(server.targets.back(), "/text/sgas.txt");
  }
  // Any other load is stopped by the tick at once, as before.
  server.routes["/aprs/raw"] = Route{200, "text/plain", "", 0, true};
  web->RequestStationRawPackets();
  ASSERT_TRUE(web->PageLoader().Busy());
  web->StopPageLoader();
  // Unlike the magnetogram, this load ends at the first stop.
  EXPECT_FALSE(web->PageLoader().Busy());
}

// Tests the page loader alone, without WebRequests.
TEST(PageFetcher, SizeCapSlowAnswersAndErrors) {
  TinyHttpServer server;
  server.routes["/big"] = Route{200, "text/plain", std::string(200000, 'x'), 0};
  server.routes["/slow"] = Route{200, "text/plain", "line one\nline two", 300};
  server.routes["/error"] = Route{500, "text/plain", "broken"};
  platform::PageFetcher fetcher;
  std::string text, error;
  int pages = 0;
  fetcher.onPageComplete = [&](const std::string&, const std::string& t) {
    text = t;
    ++pages;
  };
  fetcher.onNavigateError = [&](const std::string&, const std::string& reason) { error = reason; };
  // Pages are cut at 10000 bytes.
  fetcher.SetSizeCap(10000);
  fetcher.Navigate(server.Base() + "/big");
  ASSERT_TRUE(RunUntil([&] { return pages == 1; }));
  // The 200000-byte page arrives cut to the cap.
  EXPECT_EQ(text.size(), 10000u);
  fetcher.Navigate(server.Base() + "/slow");
  ASSERT_TRUE(RunUntil([&] { return pages == 2; }));
  // A bare "\n" line end becomes "\r\n".
  EXPECT_EQ(text, "line one\r\nline two");
  fetcher.Navigate(server.Base() + "/error");
  ASSERT_TRUE(RunUntil([&] { return !error.empty(); }));
  // An error status is reported through onNavigateError as "HTTP " plus the code, not as a page.
  EXPECT_EQ(error, "HTTP 500");
  // A stopped load never arrives.
  fetcher.Navigate(server.Base() + "/slow");
  fetcher.Stop();
  // Spins the event loop for 600 ms with a condition that never holds, long enough for the slow
  // answer to have come.
  RunUntil([] { return false; }, 600);
  EXPECT_EQ(pages, 2);
  // An address without a host fails at once.
  error.clear();
  // The error comes within Navigate itself, so it is checked without running the event loop.
  fetcher.Navigate("http:///aprs/raw");
  EXPECT_EQ(error, "no host");
}

TEST(PageFetcher, InnerTextOfPages) {
  // As HTML: entities are decoded, the comment is dropped, paragraphs give CRLF, pre text keeps
  // its blanks and line end, and outside pre a newline with blanks becomes one blank.
  EXPECT_EQ(platform::PageInnerText("<p>a&lt;b&#62;c</p><!-- x --><pre>1  2\n3</pre>x\n  y", true),
            "\r\na<b>c\r\n\r\n1  2\r\n3\r\nx y");
  // As plain text only the line ends change: "\r", "\n" and "\r\n" all become CRLF.
  EXPECT_EQ(platform::PageInnerText("a\rb\nc\r\nd", false), "a\r\nb\r\nc\r\nd");
}

}  // namespace
}  // namespace zeblon::internet
