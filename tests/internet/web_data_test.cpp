// The poll requests, the pages turned into raw lines, the area query's station
// parser, the ionosphere pages and the internet switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fakes.h"
#include "internet/area_stations.h"
#include "internet/internet_switches.h"
#include "internet/ionosphere.h"
#include "internet/web_polls.h"
#include "internet_fakes.h"

namespace zeblon::internet {
namespace {

using reception::testing::FakeHost;
using reception::testing::TempDataFolder;

// Tests the internet part's pure helpers: how many hours a raw poll reaches back, the request
// addresses and page kinds of each source, the turning of both raw sources' pages into stamped
// lines, the area query's JSON station parser and how its stations enter the MONI ALL store and
// log, the K index and sunspot number read from the ionosphere pages, and the switches that drive
// the scan. The area tests share AreaFixture, whose state SetUp rebuilds for each test. Within one
// test, Parse calls run in order on the same store, so a later call sees the stations an earlier
// one stored; the duplicate checks rely on this.
TEST(WebPolls, HoursOfThePoll) {
  // All poll hours below are counted against 13:40 on 2024-05-01.
  const reception::LocalTime now{2024, 5, 1, 13, 40, 0};
  // The result is one more than the hour marks passed since the record, 3 + 1 = 4; the 13:39
  // record below passes none and gives 0 + 1 = 1.
  EXPECT_EQ(PollHours("240501 1005", now), 4);   // 11:00, 12:00, 13:00 passed
  // Anything beyond the cap gives 72, which is also what a blank or unreadable record gives.
  EXPECT_EQ(PollHours("240426 1005", now), 72);  // five days
  EXPECT_EQ(PollHours("           ", now), 72);  // no record
  EXPECT_EQ(PollHours("240501 1339", now), 1);
  // A future record gives 1, so the result never drops below one.
  EXPECT_EQ(PollHours("240502 1000", now), 1);  // a record from the future
  EXPECT_EQ(PollHours("24xx01 1000", now), 72);
}

TEST(WebPolls, RequestAddresses) {
  // Every address below begins with the one base given here, so the tests can point all sources at
  // a local server.
  const WebSources s = WebSourcesAt("http://127.0.0.1:9/");
  // Source index 1 uses the cgi-bin form and passes the hour count as start=4.
  EXPECT_EQ(RawPacketsUrl(s, 1, "AB1CD-9", 4), "http://127.0.0.1:9/cgi-bin/raw.cgi?call=AB1CD-9&start=4&time=1");
  // Source index 0 passes the same span in seconds: 4 hours × 3600 = 14400.
  EXPECT_EQ(RawPacketsUrl(s, 0, "AB1CD-9", 4), "http://127.0.0.1:9/aprs/raw?callsign=AB1CD-9&seconds=14400");
  // 500 hours is capped to 72 × 3600 = 259200 seconds.
  EXPECT_EQ(RawPacketsUrl(s, 0, "AB1CD", 500), "http://127.0.0.1:9/aprs/raw?callsign=AB1CD&seconds=259200");
  // The call is percent-encoded byte by byte: blank %20, & %26, = %3D, / %2F, byte 0xC4 %C4. Zero
  // hours still gives start=1.
  EXPECT_EQ(RawPacketsUrl(s, 1, "A B&C=D/\xC4", 0),
            "http://127.0.0.1:9/cgi-bin/raw.cgi?call=A%20B%26C%3DD%2F%C4&start=1&time=1");
  // The area query takes the given centre and a fixed distance, and asks for one hour (3600 s).
  EXPECT_EQ(AreaUrl(s, 52.5, -13.25), "http://127.0.0.1:9/aprs/area?lat=52.5&lon=-13.25&distance=100000&seconds=3600");
  // ClassifyPage decides the kind of a loaded page by its path under the base: the two raw forms,
  // the two ionosphere pages, a blank page, or Other.
  EXPECT_EQ(ClassifyPage("about:blank", s), PageKind::Blank);
  EXPECT_EQ(ClassifyPage("http://127.0.0.1:9/aprs/raw?callsign=X&seconds=3600", s), PageKind::RawSource1);
  EXPECT_EQ(ClassifyPage("http://127.0.0.1:9/cgi-bin/raw.cgi?call=X", s), PageKind::RawSource2);
  EXPECT_EQ(ClassifyPage("http://127.0.0.1:9/text/sgas.txt", s), PageKind::Iono2);
  EXPECT_EQ(ClassifyPage("http://127.0.0.1:9/magnetogram/index.html", s), PageKind::Iono1);
  EXPECT_EQ(ClassifyPage("http://127.0.0.1:9/other", s), PageKind::Other);
}

TEST(WebPolls, Source1Pages) {
  // Two lines end in "\n" and "\r\n"; then come a NUL byte and a short footer ending in a bare
  // "\r".
  const std::string page = std::string("2024-05-01 12:34:56: AB1CD>APRS:!5230.00N/01320.00E>\n") +
                           "2024-05-01 12:35:56: AB1CD>APRS:!5230.00N/01320.00E>x\r\n" + std::string("\0", 1) +
                           "footer\r";
  // Each kept line has its "YYYY-MM-DD HH:MM:SS: " prefix turned into a 14-digit stamp and a
  // comma, and ends in CRLF; the NUL and the footer do not appear.
  EXPECT_EQ(RawLinesFromSource1Page(page),
            "20240501123456,AB1CD>APRS:!5230.00N/01320.00E>\r\n"
            "20240501123556,AB1CD>APRS:!5230.00N/01320.00E>x\r\n");
  // This line has only 26 characters, so it is dropped.
  EXPECT_EQ(RawLinesFromSource1Page("2024-05-01 12:34:56: A>B:x"), "");  // 40 characters or fewer
}

TEST(WebPolls, Source2Pages) {
  const std::string lines =
      "20240501123456,AB1CD>APRS,TCPIP*:!5230.00N/01320.00E>\r\n20240501123556,AB1CD>APRS:!5230.00N/01320.00E>\r\n";
  // The marker is in small letters while the call is in capitals, so the match ignores case.
  std::string page = "Packets\r\nRaw data: ab1cd\r\n\r\n" + lines + "\r\nEnd of page";
  // Offset 10 falls between the "R" and the "a" of "Raw data". The lines are still found below, so
  // NUL bytes are removed before the marker is searched.
  page.insert(10, std::string("\0\0", 2));
  // The text after the marker comes back line by line: the empty line is dropped and the last line
  // gains a CRLF.
  EXPECT_EQ(RawLinesFromSource2Page(page, "AB1CD"), lines + "End of page\r\n");
  // A "No data found" page gives nothing, even though a valid marker and lines follow.
  EXPECT_EQ(RawLinesFromSource2Page("No data found for AB1CD RAW DATA: AB1CD\n" + lines, "AB1CD"), "");
  EXPECT_EQ(RawLinesFromSource2Page("RAW DATA: AB1CD\n2024050112,short", "AB1CD"), "");  // 60 or fewer
  // A marker naming another call gives nothing.
  EXPECT_EQ(RawLinesFromSource2Page("RAW DATA: OTHER\n" + lines, "AB1CD"), "");
}

// Each area test gets a fresh temporary folder, reception state and fakes, so no stations or log
// lines carry over between tests.
struct AreaFixture : ::testing::Test {
  TempDataFolder folder;
  reception::ReceptionState state;
  FakeHost host;
  testing::FakeInternetWindow window;  // the notice hidden at the end
  void SetUp() override {
    Settings file;
    // With logs on, every station Parse stores is also appended to _LOGL_.TXT, which the tests
    // read back.
    file.LogsOn = 1;
    reception::ReceptionInputs in;
    in.dataFolder = folder.path();
    // MONI ALL may hold up to 100 records, well above the few stations here.
    in.limits.moniAll = 100;
    state.TakeSettings(file, in);
  }
  // The fake window serves as both window ports ParseAreaStations needs, so its event list records
  // the calls to either.
  int Parse(const std::string& answer) { return ParseAreaStations(answer, state, host, window, window); }
};

// Builds one station object in the service's JSON form; object=true gives it type "O", which the
// parser does not store.
std::string Station(const std::string& call, const std::string& when, const std::string& lat, const std::string& lon,
                    const std::string& table = "/", const std::string& code = ">", bool object = false) {
  return "{\"callsign\":\"" + call + "\",\"ssid\":\"\",\"class\":\"a\"," +
         (object ? "\"type\":\"O\"," : "\"type\":\"l\",") + "\"posreceived\":\"" + when + "\",\"lat\":" + lat +
         ",\"lon\":" + lon + ",\"course\":0,\"speed\":0,\"symbolcode\":\"" + code + "\",\"symboltable\":\"" + table +
         "\",\"comment\":\"a comment that makes the answer long enough for the last station\"}";
}

TEST_F(AreaFixture, StationsOfTheArea) {
  // Four stations: a plain one, an object, one on the "S" table, and one at latitude 0.005.
  const std::string answer = "[" + Station("AB1CD", "2024-05-01 12:34:56", "52.5", "13.25") + "," +
                             Station("OBJECT", "2024-05-01 12:35:00", "52.6", "13.3", "/", ">", true) + "," +
                             Station("EF2GH-7", "2024-05-01 12:36:00", "52.7", "13.4", "S", "#") + "," +
                             Station("EQUATOR", "2024-05-01 12:36:00", "0.005", "13.4") + "]";
  // Only two are stored; the object and the station at latitude 0.005 are not counted.
  EXPECT_EQ(Parse(answer), 2);
  // The store is indexed from 1, so [1] and [2] below are the two stored records.
  ASSERT_EQ(state.stations.MoniAllCount(), 2);
  const std::string& r = state.stations.MoniAll()[1];
  // Records have a fixed width of 120 characters, with the fields at fixed columns.
  EXPECT_EQ(r.size(), 120u);
  // "2024-05-01 12:34:56" becomes "240501 1234": the date as YYMMDD, the time as HHMM, seconds
  // dropped.
  EXPECT_EQ(r.substr(0, 12), "240501 1234 ");
  EXPECT_EQ(r[12], reception::kPointMark);
  // The call starts after a blank at column 31 and is padded with blanks.
  EXPECT_EQ(r.substr(31, 10), " AB1CD    ");
  // Stations from the area query carry "inet" in the field at column 90.
  EXPECT_EQ(r.substr(90, 10), "inet      ");
  // Table, code and overlay sit at columns 100 to 102; a "/" table leaves the overlay blank.
  EXPECT_EQ(r.substr(100, 3), "/> ");
  // Symbol table "S" is stored as the "\" table with "S" as the overlay.
  EXPECT_EQ(state.stations.MoniAll()[2].substr(100, 3), "\\#S");
  // The notice is hidden once per Parse call, not once per station.
  EXPECT_EQ(std::count(window.events.begin(), window.events.end(), "notice hidden"), 1);
  // The maps are redrawn once for the whole answer.
  EXPECT_EQ(host.drawMaps, 1);
  // Each stored record is appended to the log with CRLF, in store order.
  EXPECT_EQ(folder.read("_LOGL_.TXT"), state.stations.MoniAll()[1] + "\r\n" + state.stations.MoniAll()[2] + "\r\n");
  // The same answer again: every station a duplicate.
  EXPECT_EQ(Parse(answer), 0);
  // An older time of day of a stored call is dropped, whatever the date.
  EXPECT_EQ(Parse("[" + Station("AB1CD", "2024-05-02 12:30:00", "53.5", "13.25") + "]"), 0);
}

// One malformed station must not stop the ones after it; the good stations on either side are
// still stored.
TEST_F(AreaFixture, BrokenStationsAreSkipped) {
  // Blanks around a colon and keys between the position's keys are plain JSON.
  const std::string spaced =
      "{\"callsign\":\"SPACED\",\"ssid\":\"\",\"class\":\"a\",\"type\":\"l\",\"posreceived\":\"2024-05-01 12:34:56\","
      "\"lat\":52.5,\"x\":1,\"y\":2,\"z\":3,\"w\":4,\"v\":5,\"u\":6,\"t\":7,\"lon\" :13.2,"
      "\"symbolcode\":\">\",\"symboltable\":\"/\",\"comment\":\"padding padding padding\"}";
  // Without "lon" the station has no position and is skipped.
  const std::string noLon =
      "{\"callsign\":\"NOLON\",\"posreceived\":\"2024-05-01 12:34:56\",\"lat\":52.5,"
      "\"symbolcode\":\">\",\"symboltable\":\"/\"}";
  // Besides AB1CD, SPACED and NOLON: a call with a blank, month 13, latitude 95, and a good last
  // station.
  const std::string answer = "[" + Station("AB1CD", "2024-05-01 12:34:56", "52.5", "13.25") + "," + spaced + "," +
                             noLon + "," + Station("BAD DATE", "2024-05-01 12:36:00", "52.7", "13.4") + "," +
                             Station("EF2GH", "2024-13-01 12:36:00", "52.7", "13.4") + "," +
                             Station("IJ3KL", "2024-05-01 12:37:00", "95.0", "13.4") + "," +
                             Station("MN4OP", "2024-05-01 12:38:00", "52.8", "13.5") + "]";
  // Kept: AB1CD, SPACED and MN4OP. Dropped: NOLON, the call with a blank, month 13 and latitude
  // 95.
  EXPECT_EQ(Parse(answer), 3);
  std::vector<std::string> calls;
  // The loop runs from 1 to the count because the store is 1-based.
  for (int i = 1; i <= state.stations.MoniAllCount(); ++i)
    calls.push_back(reception::RecordView(state.stations.MoniAll()[static_cast<std::size_t>(i)]).Call());
  // Sorting makes the check independent of the order of storing.
  std::sort(calls.begin(), calls.end());
  EXPECT_EQ(calls, (std::vector<std::string>{"AB1CD", "MN4OP", "SPACED"}));
  // No answer: nothing. The same answer cut off: its whole stations, all stored already.
  EXPECT_EQ(Parse(""), 0);
  // Cutting 40 characters from the end breaks only the last station, and the whole ones before it
  // are duplicates, so nothing new is stored.
  EXPECT_EQ(Parse(answer.substr(0, answer.size() - 40)), 0);
}

// An answer cut short in transfer keeps every station that came whole before the
// cut, wherever the cut falls; brackets and quotes inside the texts of the cut
// station do not end it.
TEST_F(AreaFixture, AnAnswerCutShortKeepsTheStationsBeforeTheCut) {
  // The comment holds an escaped quote, a brace and a bracket, so a scanner that ignores string
  // context would end the station early.
  const std::string third =
      R"({"callsign":"IJ3KL","type":"l","posreceived":"2024-05-01 12:38:00","lat":52.8,"lon":13.5,)"
      R"("symbolcode":">","symboltable":"/","comment":"a 5\" dish } and ] in a comment"})";
  // The stations are separated by ",\r\n", three characters.
  const std::string answer = "[" + Station("AB1CD", "2024-05-01 12:34:56", "52.5", "13.25") + ",\r\n" +
                             Station("EF2GH-7", "2024-05-01 12:36:00", "52.7", "13.4") + ",\r\n" + third + "]";
  // The same array is also placed under "entries" inside an outer object, followed by another key.
  const std::string wrapped = R"({"found":3,"entries":)" + answer + ",\"more\":{}}";
  // at is the offset of the third station's opening brace.
  const std::size_t at = answer.find(third);
  // The cases below keep references to these vectors, which outlive the case array.
  const std::vector<std::string> none, two = {"AB1CD", "EF2GH-7"}, all = {"AB1CD", "EF2GH-7", "IJ3KL"};
  struct Case {
    const char* what;
    std::string text;
    const std::vector<std::string>& calls;
  };
  // Because of the three separator characters, at - 3 ends just after the second station's closing
  // brace, at - 2 just after the comma, and at + 1 just after the third's opening brace.
  const Case cases[] = {
      {"inside the first station", answer.substr(0, 40), none},
      {"right after the second station", answer.substr(0, at - 3), two},
      {"after the comma behind it", answer.substr(0, at - 2), two},
      {"at the third's brace", answer.substr(0, at + 1), two},
      {"inside a key of the third", answer.substr(0, at + 5), two},
      {"inside a number of the third", answer.substr(0, answer.find("52.8") + 2), two},
      {"after an escaped quote", answer.substr(0, answer.find("\\\" dish") + 2), two},
      {"after a brace and a bracket in a text", answer.substr(0, answer.find("] in a") + 1), two},
      {"before the third's closing brace", answer.substr(0, answer.size() - 2), two},
      {"only the closing bracket missing", answer.substr(0, answer.size() - 1), all},
      {"inside an object around the answer", wrapped.substr(0, wrapped.find("] in a") + 1), two},
      {"after the answer inside that object", wrapped.substr(0, wrapped.find("more")), all},
      {"the whole answer", answer, all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> calls;
    // AreaStationsOf only parses; it returns the stations in answer order and touches no store.
    for (const AreaStation& st : AreaStationsOf(c.text)) calls.push_back(st.call);
    EXPECT_EQ(calls, c.calls);
  }

  // Into MONI ALL and the station log.
  EXPECT_EQ(Parse(answer.substr(0, answer.find("] in a") + 1)), 2);
  ASSERT_EQ(state.stations.MoniAllCount(), 2);
  // The second record is EF2GH-7; the order of the answer is kept.
  EXPECT_EQ(reception::RecordView(state.stations.MoniAll()[2]).Call(), "EF2GH-7");
  EXPECT_EQ(folder.read("_LOGL_.TXT"), state.stations.MoniAll()[1] + "\r\n" + state.stations.MoniAll()[2] + "\r\n");
  // One redraw, as for a complete answer.
  EXPECT_EQ(host.drawMaps, 1);
}

// The service may write its answer compact or pretty-printed, with the
// coordinates as numbers or in quotes, inside an array or an object: the same
// stations are taken.
TEST(AreaStations, TheSameStationsInAnyJsonForm) {
  // Compact form; the first station's table is written as the escaped "\/", which must read as
  // "/".
  const std::string compact =
      R"([{"callsign":"AB1CD-9","type":"l","posreceived":"2024-05-01 12:34:56","lat":59.5,"lon":18.25,)"
      R"("symbolcode":">","symboltable":"\/"},{"callsign":"OBJ1","type":"O","posreceived":"2024-05-01 12:35:00",)"
      R"("lat":59.6,"lon":18.3,"symbolcode":"-","symboltable":"/"},{"callsign":"EF2GH","type":"l",)"
      R"("posreceived":"2024-05-01 12:36:00","lat":59.7,"lon":-18.4,"symbolcode":"#","symboltable":"S"}])";
  // The pretty form lists the first station's keys in reverse order and gives its coordinates as
  // quoted strings.
  const std::string pretty = R"([
  {
    "symboltable" : "/",
    "symbolcode" : ">",
    "lon" : "18.25",
    "lat" : "59.5",
    "posreceived" : "2024-05-01 12:34:56",
    "type" : "l",
    "callsign" : "AB1CD-9"
  },
  {
    "callsign" : "OBJ1",
    "type" : "O",
    "posreceived" : "2024-05-01 12:35:00",
    "lat" : 59.6,
    "lon" : 18.3,
    "symbolcode" : "-",
    "symboltable" : "/"
  },
  {
    "callsign" : "EF2GH",
    "type" : "l",
    "posreceived" : "2024-05-01 12:36:00",
    "lat" : 59.7,
    "lon" : -18.4,
    "symbolcode" : "#",
    "symboltable" : "S"
  }
]
)";
  // The pretty array is placed under "entries" inside an object.
  const std::string wrapped = "{\"found\": 3, \"entries\": " + pretty + "}";
  for (const std::string* answer : {&compact, &pretty, &wrapped}) {
    const std::vector<AreaStation> got = AreaStationsOf(*answer);
    // Three objects, but the "O" object is skipped, so two stations.
    ASSERT_EQ(got.size(), 2u) << *answer;
    EXPECT_EQ(got[0].call, "AB1CD-9");
    // posreceived is split at the blank into date and time.
    EXPECT_EQ(got[0].date, "2024-05-01");
    EXPECT_EQ(got[0].time, "12:34:56");
    EXPECT_DOUBLE_EQ(got[0].latitude, 59.5);
    EXPECT_DOUBLE_EQ(got[0].longitude, 18.25);
    // A "/" table gives a blank overlay.
    EXPECT_EQ(std::string({got[0].table, got[0].code, got[0].overlay}), "/> ");
    EXPECT_EQ(got[1].call, "EF2GH");
    EXPECT_DOUBLE_EQ(got[1].longitude, -18.4);
    // Table "S" becomes table "\" with overlay "S", as in the stored record above.
    EXPECT_EQ(std::string({got[1].table, got[1].code, got[1].overlay}), "\\#S");
  }
  // Text that merely contains the word "callsign" yields no station.
  EXPECT_TRUE(AreaStationsOf("not json at all, callsign").empty());
}

TEST(Ionosphere, KIndexOfTheMagnetogram) {
  struct Case {
    double h, c, k;
  };
  // Each case expects the mean of h and c rounded to one decimal: (2.75 + 2) / 2 = 2.375 gives
  // 2.4, and the tie (2 + 2.5) / 2 = 2.25 gives 2.2.
  for (const Case& c : {Case{3, 4, 3.5}, Case{2.67, 3, 2.8}, Case{2, 3, 2.5}, Case{2, 2.5, 2.2}, Case{2.25, 2, 2.1},
                        Case{2.75, 2, 2.4}})
    EXPECT_DOUBLE_EQ(CombinedKIndex(c.h, c.c), c.k) << c.h << " " << c.c;
}

// Pads a page with 320 blanks; a page as short as the unpadded text is rejected, as the "KIEL
// 3-HOUR K 2" case shows.
std::string Padded(const std::string& text) { return text + std::string(320, ' '); }

TEST(Ionosphere, MagnetogramAndBulletin) {
  IonoState st;
  // The labels appear in mixed case, with HTML tags and a colon around them, and are still found.
  IonoOutcome o = ParseMagnetogramPage(
      Padded("<p>kiel 3-hour k: 3</p>\r\nKiel current K 4\r\nsunspot number 123 today\r\n"), st, "12:00:00");
  // 3.5 is the mean of the 3-hour K 3 and the current K 4.
  EXPECT_DOUBLE_EQ(st.kIndex, 3.5);
  EXPECT_DOUBLE_EQ(st.sunspotNumber, 123);
  EXPECT_EQ(st.status, " UPDATED (1) 12:00:00");
  // Two settings writes, one per value taken; the next page, with only the K index, gives one.
  EXPECT_EQ(o.settingsWrites, 2);
  EXPECT_FALSE(o.requestBulletin);
  // Without the sunspot number: the K index is kept and saved, the bulletin gives the rest.
  o = ParseMagnetogramPage(Padded("KIEL 3-HOUR K 2\r\nKIEL CURRENT K 3\r\n"), st, "13:00:00");
  // 2.5 is the mean of 2 and 3.
  EXPECT_DOUBLE_EQ(st.kIndex, 2.5);
  EXPECT_EQ(o.settingsWrites, 1);
  EXPECT_TRUE(o.requestBulletin);
  // Without the sunspot number the update counts as failed, although the K index was taken.
  EXPECT_EQ(st.status, "UPDATE FAILED");
  // The padded part holds a bare "SSN 999"; only the number after "Solar: SSN" is read.
  const std::string bulletin = Padded("SSN 999\r\n") + "Solar: SSN 142 x\r\nA. Middle Latitude 2\r\n Planetary 12\r\n";
  o = ParseSpaceWeatherBulletin(bulletin, st, "13:00:01");
  EXPECT_DOUBLE_EQ(st.sunspotNumber, 142);
  // Only the sunspot number was pending, so the K index of 2.5 stays.
  EXPECT_DOUBLE_EQ(st.kIndex, 2.5);
  EXPECT_EQ(st.status, " UPDATED (M) 13:00:01");
  // Both values wanted: the K index from the end of the " Planetary " line.
  st.sunspotPending = st.kIndexPending = true;
  // Both values pending: the K index is the number at the end of the " Planetary " line, 12.
  o = ParseSpaceWeatherBulletin(bulletin, st, "14:00:00");
  EXPECT_DOUBLE_EQ(st.kIndex, 12);
  EXPECT_EQ(st.status, " UPDATED (2) 14:00:00");
  // A single write for the bulletin, against two for a complete magnetogram page.
  EXPECT_EQ(o.settingsWrites, 1);
  // Without the " Planetary " line: failed, the sunspot number taken but nothing saved.
  st.kIndexPending = true;
  // This bulletin lacks the " Planetary " line while the K index is still pending.
  o = ParseSpaceWeatherBulletin(Padded("Solar: SSN 150 x\r\n"), st, "15:00:00");
  EXPECT_EQ(st.status, "UPDATE FAILED");
  EXPECT_TRUE(o.sunspotTaken);
  EXPECT_EQ(o.settingsWrites, 0);
  // Short pages fail; a bulletin with "ssn" in small letters is not read.
  o = ParseMagnetogramPage("KIEL 3-HOUR K 2", st, "");
  EXPECT_TRUE(o.requestBulletin);
  // The bulletin search is case-sensitive, so "ssn" is not found.
  o = ParseSpaceWeatherBulletin(Padded("Solar: ssn 150 x\r\n"), st, "");
  EXPECT_EQ(st.status, "UPDATE FAILED");
  EXPECT_FALSE(o.sunspotTaken);
}

TEST(Ionosphere, ManualInput) {
  IonoState st;
  // Only the leading number of each text is taken: "120 R" gives 120 and "7.5xyz" gives 7.5.
  EXPECT_TRUE(ApplyManualIonoInput("120 R", "7.5xyz", st));
  EXPECT_DOUBLE_EQ(st.sunspotNumber, 120);
  EXPECT_DOUBLE_EQ(st.kIndex, 7.5);
  // An empty field and "none" are accepted; the K index becomes 0.
  EXPECT_TRUE(ApplyManualIonoInput("", "none", st));
  EXPECT_DOUBLE_EQ(st.kIndex, 0);
  st.autoUpdate = true;
  // With automatic updates on, manual input is refused and the values stay unchanged.
  EXPECT_FALSE(ApplyManualIonoInput("5", "5", st));
  EXPECT_DOUBLE_EQ(st.sunspotNumber, 0);
  // An internet value is shown with "(INET)" after it.
  EXPECT_EQ(InetValueText(3.5), "3.5 (INET)");
}

TEST(InternetSwitches, NextCallOfTheScan) {
  const std::vector<std::string> list{"A", "B", "C"};
  EXPECT_EQ(NextScanCall(list, "B"), "C");
  EXPECT_EQ(NextScanCall(list, "C"), "A");
  // An unknown current call is handled as the first entry: with three entries the second comes
  // next, with one entry the first.
  EXPECT_EQ(NextScanCall(list, "X"), "B");
  EXPECT_EQ(NextScanCall({"A"}, "X"), "A");
  // An empty list gives an empty call.
  EXPECT_EQ(NextScanCall({}, "X"), "");
}

TEST(InternetSwitches, SwitchesAndScan) {
  InternetSwitchState st;
  testing::FakeInternetWindow window;
  // The fake window supplies the clock, the scan list and the selected call that the switches read
  // and write.
  window.clock = 100;
  window.calls = {"A", "B", "C"};
  window.combo = "B";
  // These references read the window's fields directly, so changes made by the switches are
  // visible here.
  bool& chat = window.chatOpen;
  const std::string& combo = window.combo;
  // The one fake window fills all four port parameters.
  InternetSwitches sw(st, window, window, window, window);
  // A right click twice returns to source 1.
  sw.ToggleWebSource();
  EXPECT_EQ(sw.MoniOneCaption(), "i  2");
  sw.ToggleWebSource();
  EXPECT_EQ(sw.MoniOneCaption(), "i  1");
  // The scan: the next call, MONI 1 support on, five ticks per station.
  sw.SetScan(true);
  EXPECT_TRUE(st.internetScanBusy);
  EXPECT_TRUE(st.moniOneSupport);
  EXPECT_EQ(combo, "C");
  EXPECT_EQ(st.lastRawRequestHhmm, -5000);
  // Each station is held for five ticks; only the fifth tick moves the combo on.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(sw.Tick());
  EXPECT_TRUE(sw.Tick());
  EXPECT_EQ(combo, "A");
  // Two selections: one when the scan started, one on the fifth tick.
  EXPECT_EQ(window.selects, 2);
  // MONI ALL support stops the scan and keeps MONI 1 support.
  sw.SetAreaSupport(true);
  EXPECT_FALSE(st.scan);
  EXPECT_FALSE(st.internetScanBusy);
  EXPECT_TRUE(st.moniOneSupport);
  // Switching area support on redraws once.
  EXPECT_EQ(window.draws, 1);
  // MONI 1 support off ends MONI ALL support too.
  sw.SetMoniOneSupport(false);
  EXPECT_FALSE(st.areaSupport);
  // Switching MONI 1 support off also resets the time of the last area request to 0.
  EXPECT_EQ(st.lastAreaRequestHhmm, 0);
  // Ticking MONI ALL support while MONI 1 support is off ticks it.
  sw.SetAreaSupport(true);
  EXPECT_TRUE(st.moniOneSupport);
  // The scan cannot run while the chat window is open.
  chat = true;
  // The request is ignored while the chat window is open.
  sw.SetScan(true);
  EXPECT_FALSE(st.scan);
  EXPECT_FALSE(st.internetScanBusy);
}

}  // namespace
}  // namespace zeblon::internet
