// Payload decoding: every position form, timestamps, objects and items, and
// the frames that must be dropped.
#include <gtest/gtest.h>

#include <cmath>

#include "reception/aprs_decode.h"
#include "reception/frame_assembly.h"

namespace zeblon::reception {
namespace {

// The map zone around a longitude, so that every test position projects.
DecodeContext Context(double longitude = 15.0) {
  DecodeContext ctx;
  // Picks the 6-degree zone whose central meridian lies within 3 degrees of the longitude: 15
  // gives floor(2.5)*6+3 = 15, and -72 gives floor(-12)*6+3 = -69.
  ctx.mapCentralMeridian = std::floor(longitude / 6.0) * 6.0 + 3.0;
  // The fixed clock the timestamp cases are measured against: 12:34:00 on the first of the month,
  // with zero UTC offset unless a case sets its own.
  ctx.now = {2024, 5, 1, 12, 34, 0};
  ctx.utcOffsetHours = 0;
  return ctx;
}

FrameValues Frame(const std::string& payload, const std::string& dest = "APRS", const std::string& call = "SRC-9") {
  FrameValues v;
  v.callText = call;
  v.destinationCall = dest;
  // A single space is the via value of a frame heard directly, the same value NormaliseHeader
  // gives an unmarked path.
  v.viaText = " ";
  // An empty payload gets '\0' as its data type, so indexing never runs past the string.
  v.dataTypeChar = payload.empty() ? '\0' : payload[0];
  v.payloadText = payload;
  return v;
}

// One row per position form: the frame fields to decode, then the expected position with its
// tolerance, symbol, comment and messaging mark.
struct PositionCase {
  const char* name;
  std::string payload;
  std::string dest;
  std::string call;
  double lat, lon, tolerance;
  const char* symbol;
  const char* comment;
  const char* messaging;
};

TEST(DecodePositions, FormsGiveTheirPositionSymbolAndComment) {
  // Plain latitudes read degrees plus minutes/60, so "4903.50N" is 49 + 3.5/60 = 49.0583333.
  // Ambiguity blanks act as missing digits: "4903.  N" gives 49 + 3/60 = 49.05. The compressed
  // rows allow 1e-4 where every other form must match to 1e-6.
  const PositionCase cases[] = {
      {"plain", "!4903.50N/07201.75W-Test", "APRS", "SRC", 49.0583333, -72.0291667, 1e-6, "/-", "Test", " "},
      {"plain with messaging", "=4903.50N/07201.75W-Test", "APRS", "SRC", 49.0583333, -72.0291667, 1e-6, "/-", "Test",
       "'"},
      {"zulu timestamp", "@092345z4903.50N/07201.75W-Test", "APRS", "SRC", 49.0583333, -72.0291667, 1e-6, "/-", "Test",
       "'"},
      {"hms timestamp", "/123400h4903.50S\\07201.75E_ wx", "APRS", "SRC", -49.0583333, 72.0291667, 1e-6, "\\_", "wx",
       " "},
      {"ambiguity 1", "!4903.5 N/07201.7 W>", "APRS", "SRC", 49.0583333, -72.0283333, 1e-6, "/>", "", " "},
      {"ambiguity 2", "!4903.  N/07201.  W>", "APRS", "SRC", 49.05, -72.0166667, 1e-6, "/>", "", " "},
      {"overlay", "!4903.50N907201.75W#digi", "APRS", "SRC", 49.0583333, -72.0291667, 1e-6, "9#", "digi", " "},
      {"altitude stripped", "!4903.50N/07201.75W>/A=001234 on the road", "APRS", "SRC", 49.0583333, -72.0291667, 1e-6,
       "/>", " on the road", " "},
      {"compressed", "!/5L!!<*e7>7P[", "APRS", "SRC", 49.5, -72.75, 1e-4, "/>", "7P[", " "},
      {"compressed with timestamp", "@092345z/5L!!<*e7>7P[", "APRS", "SRC", 49.5, -72.75, 1e-4, "/>", "7P[", "'"},
      {"compressed altitude", "=/5L!!<*e7OS]S", "APRS", "SRC", 49.5, -72.75, 1e-4, "/O", "S]S", "'"},
      {"compressed range", "!/5L!!<*e7>{?!", "APRS", "SRC", 49.5, -72.75, 1e-4, "/>", "{?!", " "},
      {"mic-e", "`(_fn\"Oj/]", "S32U6T", "SRC", 33.4273333, -12.129, 1e-6, "/j", "", " "},
      {"mic-e with comment", "`(_fn\"Oj/]Hello", "S32U6T", "SRC", 33.4273333, -12.129, 1e-6, "/j", "Hello", " "},
      {"mic-e offset", "'v_fl\x1c->/", "S32U6T", "SRC", 33.4273333, -90.129, 1e-6, "/>", "", " "},
      {"nmea rmc", "$GPRMC,123456,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,E*68", "APRS", "SRC-9", 49.2741667,
       -123.1853333, 1e-6, "/>", "", " "},
      {"nmea gga south", "$GPGGA,123519,3351.1234,S,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47", "APRS", "SRC", -33.852,
       11.5166667, 1e-6, "", "", " "},
  };
  for (const auto& c : cases) {
    FrameValues v = Frame(c.payload, c.dest, c.call);
    // The zone follows each case's own longitude, so a position far from 15 degrees still
    // projects; ASSERT stops at the first form that is not a position.
    ASSERT_EQ(DecodePayload(v, Context(c.lon)), DecodeResult::Position) << c.name;
    EXPECT_NEAR(v.latitude, c.lat, c.tolerance) << c.name;
    EXPECT_NEAR(v.longitude, c.lon, c.tolerance) << c.name;
    EXPECT_EQ(v.symbolText, c.symbol) << c.name;
    EXPECT_EQ(v.decodedComment, c.comment) << c.name;
    EXPECT_EQ(v.messagingMark, c.messaging) << c.name;
    // Finite northing and easting show the projection ran for every form, not only the latitude
    // and longitude fields.
    EXPECT_TRUE(std::isfinite(v.northing) && std::isfinite(v.easting)) << c.name;
  }
}

TEST(DecodePositions, ProjectionOffsetMovesFiveHundredThousandthsOfADegree) {
  FrameValues v = Frame("!4903.50N/07201.75W-Test");
  ASSERT_EQ(DecodePayload(v, Context()), DecodeResult::Position);
  // The projected values are the decoded ones plus 0.00005: 49.0583333 + 0.00005 = 49.0583833, and
  // -72.0291667 + 0.00005 = -72.0291167.
  EXPECT_NEAR(v.projectedLatitude, 49.0583833, 1e-7);
  EXPECT_NEAR(v.projectedLongitude, -72.0291167, 1e-7);
}

// A Mic-E report reads its destination's first six characters: the same report
// in the chained and in the comma form of the header gives the same position.
TEST(DecodePositions, MicEInEitherHeaderForm) {
  // The payload ends in CR as a cut frame's text does, so decoding runs on what NormaliseHeader
  // leaves of it.
  const std::string payload = "`(_fn\"Oj/]\r";
  std::vector<std::pair<double, double>> places;
  for (const std::string header :
       {"SRC>WIDE1-1*>S32U6T", "SRC>S32U6T,WIDE1-1*", "SRC*>S32U6T,WIDE1-1,WIDE2-1", "SRC>S32U6T-2,WIDE1-1*"}) {
    FrameValues v;
    // No own call and no own echo are given, so none of these headers can be taken for an own
    // echo.
    ASSERT_EQ(NormaliseHeader(header + " <UI>:\r\n" + payload, "", "", v), HeaderOutcome::Payload) << header;
    ASSERT_EQ(DecodePayload(v, Context()), DecodeResult::Position) << header;
    places.emplace_back(v.latitude, v.longitude);
  }
  // Every header form must give exactly the position of the first.
  for (const auto& place : places) EXPECT_EQ(place, places.front());
}

TEST(DecodePositions, MicEMessageCodeAndLongitudeCharacters) {
  // Destination digits in the first three places: the message code Emergency.
  FrameValues e = Frame("`(_fn\"Oj/]", "012U6T");
  // The only difference between the two frames is the destination: digits in its first three
  // places set the emergency flag, letters leave it 0.
  ASSERT_EQ(DecodePayload(e, Context()), DecodeResult::Position);
  EXPECT_EQ(e.emergencyFlag, 1);
  FrameValues n = Frame("`(_fn\"Oj/]", "S32U6T");
  ASSERT_EQ(DecodePayload(n, Context()), DecodeResult::Position);
  EXPECT_EQ(n.emergencyFlag, 0);

  struct Case {
    char degreeChar;
    bool offset;
    double degrees;
  };
  // The expectations fix the mapping: 0x76 gives 90 degrees and 0x7f gives 99. With the offset bit
  // set, 0x76 gives 0 and 0x7f gives 9.
  const Case cases[] = {{'\x76', false, 90}, {'\x76', true, 0}, {'\x7f', false, 99}, {'\x7f', true, 9}};
  for (const auto& c : cases) {
    // Offset bit from the fifth destination character: "6" clear, "V" set; minutes and hundredths 0.
    FrameValues v = Frame(std::string("`") + c.degreeChar + "X\x1c" + "n\"Oj/]", c.offset ? "S32UV3" : "S32U63");
    // The zone is centred near the expected degrees, so even 99 degrees lies in a zone that
    // projects.
    ASSERT_EQ(DecodePayload(v, Context(c.degrees)), DecodeResult::Position) << int(c.degreeChar);
    EXPECT_NEAR(v.longitude, c.degrees, 1e-9) << int(c.degreeChar) << " offset " << c.offset;
  }
}

TEST(DecodePositions, NmeaSymbolFollowsTheSsid) {
  const std::string rmc = "$GPRMC,123456,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,E*68";
  struct Case {
    const char* call;
    const char* symbol;
  };
  // Only SSIDs 1, 7, 9 and 15 map to a symbol; no SSID and SSID 16 both leave the symbol empty.
  const Case cases[] = {{"ABC-1", "/a"},  {"ABC-7", "/'"}, {"ABC-9", "/>"},
                        {"ABC-15", "/v"}, {"ABC", ""},     {"ABC-16", ""}};
  for (const auto& c : cases) {
    FrameValues v = Frame(rmc, "APRS", c.call);
    // The RMC sentence lies at 123 degrees west, so the zone is centred there.
    ASSERT_EQ(DecodePayload(v, Context(-123)), DecodeResult::Position);
    EXPECT_EQ(v.symbolText, c.symbol) << c.call;
  }
}

TEST(DecodeObjects, LiveObjectsAndItemsBecomeReportsOfTheirName) {
  FrameValues o = Frame(";LEADER   *092345z4903.50N/07201.75W>088/036", "APRS", "SENDER-1");
  ASSERT_EQ(DecodePayload(o, Context(-72)), DecodeResult::Position);
  // The object's name, space padding trimmed, becomes the report's call; the sending station moves
  // into viaText.
  EXPECT_EQ(o.callText, "LEADER");
  EXPECT_EQ(o.viaText, "SENDER-1");
  // A live object is rewritten as a timestamped position with messaging, so the later stages treat
  // it like one.
  EXPECT_EQ(o.dataTypeChar, '@');
  EXPECT_EQ(o.messagingMark, "'");
  EXPECT_EQ(o.objectFlag, 1);
  EXPECT_EQ(o.stampDeviates, 0);  // an object's own stamp is not compared
  EXPECT_NEAR(o.latitude, 49.0583333, 1e-6);

  // An item's name runs up to its '!' live mark, and the item becomes a '=' report.
  FrameValues i = Frame(")AID #2!4903.50N/07201.75WA", "APRS", "SENDER-1");
  ASSERT_EQ(DecodePayload(i, Context(-72)), DecodeResult::Position);
  EXPECT_EQ(i.callText, "AID #2");
  EXPECT_EQ(i.dataTypeChar, '=');
  EXPECT_EQ(i.objectFlag, 1);
  EXPECT_EQ(i.symbolText, "/A");
}

TEST(DecodeDrops, FramesWithoutAPositionAreNotReports) {
  // Each case must yield anything but Position. The two latitude rows are 0.9/60 = 0.015 and
  // 1.2/60 = 0.02, both dropped, while 0001.26 (0.021) below still passes.
  const std::pair<const char*, std::string> cases[] = {
      {"status", ">Status text"},
      {"killed object", ";LEADER   _092345z4903.50N/07201.75W>"},
      {"killed item", ")AID #2_4903.50N/07201.75WA"},
      {"telemetry", "T#005,199,000,255,073,123,01101001"},
      {"query", "?APRS?"},
      {"latitude 0.015", "!0000.90N/01000.00E-"},
      {"latitude -0.02", "!0001.20S/01000.00E-"},
      {"mic-e short destination", "`(_fn\"Oj/]"},
  };
  for (const auto& [name, payload] : cases) {
    FrameValues v = Frame(payload, std::string(name) == "mic-e short destination" ? "S32U6" : "APRS");
    EXPECT_NE(DecodePayload(v, Context()), DecodeResult::Position) << name;
  }
  // These two frames show the drop stops short of 0.021 degrees and does not reach a zero
  // longitude.
  FrameValues pass = Frame("!0001.26N/01000.00E-");
  EXPECT_EQ(DecodePayload(pass, Context()), DecodeResult::Position);
  FrameValues zeroLon = Frame("!4903.50N/00000.00E-");
  EXPECT_EQ(DecodePayload(zeroLon, Context()), DecodeResult::Position);
}

TEST(DecodeDrops, MalformedFormsNeverBecomePositions) {
  struct Case {
    std::string payload, dest;
    MalformedReason reason;
  };
  using enum MalformedReason;
  // Some literals are split so that "fn" is not read as more hex digits of the escape before it.
  // The "49O3.50N" row shows a plain form that fails is then tried as compressed, and the
  // compressed reason is the one reported.
  const Case cases[] = {
      {"@320000z4903.50N/07201.75W-", "APRS", Timestamp},    // day 32
      {"@012500z4903.50N/07201.75W-", "APRS", Timestamp},    // hour 25
      {"/12a400h4903.50N/07201.75W-", "APRS", Timestamp},    // not digits
      {"!/5L!!<*e", "APRS", CompressedPosition},             // short compressed
      {"@092345z/5L!!<*e7", "APRS", CompressedPosition},     // short compressed after a stamp
      {"!/5L\x7f!<*e7>7P[", "APRS", CompressedPosition},     // not a base-91 character
      {"!/5L!!<*e7\x01", "APRS", CompressedPosition},        // no symbol code
      {"!49O3.50N/07201.75W-", "APRS", CompressedPosition},  // a letter in the latitude: no compressed form either
      {"!4903.50N/07201.75W", "APRS", PlainPosition},        // no symbol code
      {"`(_", "S32U6T", MicE},                               // short Mic-E
      {"`(_fn\"Oj", "S32U6T", MicE},                         // Mic-E without symbol table
      {"`(_fn\"Oj/]", "S32u6T", MicE},                       // invalid destination character
      {"`(_fn\"Oj/]", "S32M6T", MicE},                       // invalid destination character
      {"`\x10_fn\"Oj/]", "S32U6T", MicE},                    // invalid longitude character
      {"`(\x1d"
       "fn\"Oj/]",
       "S32U6T", MicE},  // minutes below the defined characters
      {"`(\xf0"
       "fn\"Oj/]",
       "S32U6T", MicE},                                          // invalid minutes character
      {"`(_fn\"Oj/]", "Y92U6T", MicE},                           // latitude beyond 90
      {"!9903.50N/07201.75W-", "APRS", OutOfRange},              // latitude beyond 90
      {"!4903.50N/19201.75W-", "APRS", OutOfRange},              // longitude beyond 180
      {"$GPRMC,1,A,9999.99,N,00000.00,E,", "APRS", OutOfRange},  // latitude beyond 90
  };
  for (const Case& c : cases) {
    FrameValues v = Frame(c.payload, c.dest);
    const DecodeResult r = DecodePayload(v, Context());
    // Both the result and its reason are checked; the reason's text goes into the failure message.
    EXPECT_EQ(r, DecodeResult::Malformed) << c.payload;
    EXPECT_EQ(r.reason, c.reason) << c.payload << ": " << MalformedReasonText(r.reason);
  }
}

TEST(DecodeTimestamps, OwnStampComparedWithTheClock) {
  struct Case {
    const char* payload;
    int utcOffset;
    int thirdParty;
    int deviates;
    const char* stampDate;
    const char* stampTime;
  };
  // Zulu stamps differ from the 12:34 clock by 3, 2 and 3 minutes, so a 2-minute gap passes and a
  // 3-minute gap deviates. With a +2 offset, local 12:34 is 10:34 UTC, which matches "011034z".
  // The "120000h" stamp is 34 minutes off.
  const Case cases[] = {
      {"@011231z4903.50N/07201.75W-", 0, 0, 1, "", ""},  // 3 minutes before the clock
      {"@011232z4903.50N/07201.75W-", 0, 0, 0, "", ""},  // 2 minutes
      {"@011237z4903.50N/07201.75W-", 0, 0, 1, "", ""},  // 3 minutes after
      {"@011034z4903.50N/07201.75W-", 2, 0, 0, "", ""},  // local time two hours ahead of UTC
      {"/123400h4903.50N/07201.75W-", 0, 0, 0, "", ""},           {"/120000h4903.50N/07201.75W-", 0, 0, 1, "", ""},
      {"@011231/4903.50N/07201.75W-", 0, 0, 0, "", ""},            // local stamp: not compared
      {"@011231z4903.50N/07201.75W-", 0, 1, 0, "240501", "1231"},  // relayed: the stamp is the time
  };
  for (const auto& c : cases) {
    FrameValues v = Frame(c.payload);
    // A relayed frame's stamp is stored as its date and time instead of being compared.
    v.thirdPartyFlag = c.thirdParty;
    DecodeContext ctx = Context(-72);
    ctx.utcOffsetHours = c.utcOffset;
    ASSERT_EQ(DecodePayload(v, ctx), DecodeResult::Position) << c.payload;
    EXPECT_EQ(v.stampDeviates, c.deviates) << c.payload;
    EXPECT_EQ(v.stampDate, c.stampDate) << c.payload;
    EXPECT_EQ(v.stampTime, c.stampTime) << c.payload;
  }
}

TEST(DecodeMessages, MessageFormGoesToTheMessageStageAndStoresNothing) {
  FrameValues v = Frame(":N0CALL   :hello{12");
  int calls = 0;
  DecodeContext ctx = Context();
  // The message callback receives the frame with its payload unchanged; the test counts the calls
  // to prove exactly one.
  ctx.onMessage = [&](const FrameValues& m) {
    ++calls;
    EXPECT_EQ(m.payloadText, ":N0CALL   :hello{12");
  };
  // A message form yields NoReport, so nothing is stored as a position.
  EXPECT_EQ(DecodePayload(v, ctx), DecodeResult::NoReport);
  EXPECT_EQ(calls, 1);
}

TEST(StripAltitude, CommentCleanUp) {
  // The expected outputs show that text up to and including a 6-digit altitude is dropped ("Going
  // /A=000099" leaves nothing). A "}" near the start drops what precedes it, one at the eighth
  // character is kept, and a signed altitude loses only its "/A=".
  const std::pair<std::string, std::string> cases[] = {
      {"/A=001234 rest", " rest"}, {"Going /A=000099", ""},         {"}abc", "abc"},    {"12345}x/A=12y", "y"},
      {"1234567}x", "1234567}x"},  {"/A=-00012 neg", "-00012 neg"}, {"plain", "plain"},
  };
  for (const auto& [in, out] : cases) {
    FrameText c;
    c = in;
    StripAltitude(c);
    EXPECT_EQ(c, out) << in;
  }
}

}  // namespace
}  // namespace zeblon::reception
