// The plain rules of the station display: ages and colours, the filters and
// levels with the alarm switches, and the MONI 1 read-outs and smart-log removal.
#include "stations/station_display.h"

#include <gtest/gtest.h>

#include "reception/station_record.h"

namespace zeblon::stations {
namespace {

using reception::BlankRecord;
using reception::LocalTime;
using reception::RecordView;

// Builds a record from the given date, time, call, via and symbol; every other field is left as
// RecordParts sets it by default.
std::string Record(const std::string& date, const std::string& time, const std::string& call,
                   const std::string& symbol = "/>", const std::string& via = "") {
  reception::RecordParts p;
  p.date = date;
  p.time = time;
  p.call = call;
  p.via = via;
  p.symbol = symbol;
  return p.Build(false);
}

// With now at 14:32 on 240517, the cases fit grey = 255 minus the age, held within 0..255: 60
// minutes gives 195, 255 minutes gives 0, and a time 28 minutes ahead gives -28 and stays at 255.
TEST(StationColours, AgesAndGreys) {
  const LocalTime now{2024, 5, 17, 14, 32, 0};
  struct Case {
    const char* date;
    const char* time;
    long age;
    int grey;
  };
  // The last case crosses a year end into a leap year: 231231 23:59 to 240517 14:32 is 137 days
  // (Jan 31 + Feb 29 + Mar 31 + Apr 30 + 16) plus 1 + 872 minutes, that is 198153.
  const Case cases[] = {
      {"240517", "1432", 0, 255},  {"240517", "1332", 60, 195},  {"240517", "1017", 255, 0},
      {"240516", "1432", 1440, 0}, {"240517", "1500", -28, 255}, {"231231", "2359", 198153, 0},
  };
  for (const auto& c : cases) {
    const std::string r = Record(c.date, c.time, "X");
    EXPECT_EQ(AgeMinutes(RecordView(r), now), c.age) << c.date << " " << c.time;
    EXPECT_EQ(GreyOfAge(AgeMinutes(RecordView(r), now)), (Rgb{c.grey, c.grey, c.grey})) << c.date << " " << c.time;
  }
  // Not a date: no age, drawn as the oldest.
  for (const char* bad : {"241317", "2405xx", "      ", "240230"}) {
    // The bad dates are month 13, non-digits, blanks and 30 February.
    const std::string r = Record(bad, "1200", "X");
    EXPECT_FALSE(AgeMinutes(RecordView(r), now)) << bad;
    EXPECT_EQ(GreyOfAge(AgeMinutes(RecordView(r), now)), (Rgb{0, 0, 0}));
  }
  // A valid date does not rescue an impossible time: hour 25 or minute 61 also gives no age.
  EXPECT_FALSE(AgeMinutes(RecordView(Record("240517", "2561", "X")), now));
}

// The cases fit these rules at levels 2 to 6: under 60 minutes is Recent, 60 to 359 is Hours, and
// 360 or more is Old. Levels 1 and 4 give Recent whatever the age. A walking symbol ("/[" or "\,")
// is Pedestrian unless the record is stamped.
TEST(StationColours, MoniOneTrackByAgeKindAndLevel) {
  const LocalTime now{2024, 5, 17, 14, 32, 0};
  auto colour = [&](const char* time, const char* symbol, bool stamped, int level) {
    std::string r = Record("240517", time, "X", symbol);
    if (stamped) reception::MarkStamped(r);
    const RecordView v(r);
    // The age, the walking test and the stamp are all taken from the same view, the way the map's
    // track drawing passes them.
    return TrackColour(level, AgeMinutes(v, now), WalkingSymbol(v), v.Stamped());
  };
  EXPECT_EQ(colour("1333", "/>", false, 2), kTrackColourRecent);  // 59 minutes
  EXPECT_EQ(colour("1332", "/>", false, 2), kTrackColourHours);   // 60
  EXPECT_EQ(colour("0833", "/>", false, 3), kTrackColourHours);   // 359
  EXPECT_EQ(colour("0832", "/>", false, 5), kTrackColourOld);     // 360
  EXPECT_EQ(colour("0832", "/>", false, 1), kTrackColourRecent);  // level 1 and 4: one colour
  EXPECT_EQ(colour("0832", "/>", true, 4), kTrackColourRecent);
  EXPECT_EQ(colour("1422", "/[", false, 6), kTrackColourPedestrian);
  EXPECT_EQ(colour("1422", "\\,", false, 2), kTrackColourPedestrian);
  EXPECT_EQ(colour("1422", "/[", true, 6), kTrackColourStamped);
  const RecordView undated(Record("xx", "1422", "X"));
  // An undated record has no age and gets the Old colour, as the oldest does.
  EXPECT_EQ(TrackColour(2, AgeMinutes(undated, now), WalkingSymbol(undated), undated.Stamped()), kTrackColourOld);
}

TEST(StationClasses, SymbolRowsAndFilterBits) {
  const reception::SymbolTable& t = reception::StandardSymbolTable();
  // The class comes from the symbol's row ("/>" mobile 0, "/-" fixed 1, "/#" digipeater 2, "/_"
  // weather 4). An object mark overrides it to 3 even with a mobile symbol.
  EXPECT_EQ(StationClassOf(RecordView(Record("", "", "A", "/>")), t), 0);
  EXPECT_EQ(StationClassOf(RecordView(Record("", "", "A", "/-")), t), 1);
  EXPECT_EQ(StationClassOf(RecordView(Record("", "", "A", "/#")), t), 2);
  EXPECT_EQ(StationClassOf(RecordView(Record("", "", "A", "/_")), t), 4);
  std::string object = Record("", "", "A", "/>");
  reception::MarkObject(object);
  EXPECT_EQ(StationClassOf(RecordView(object), t), 3);
  // Blank, short and out-of-range symbols take the fill row: "No Symbol", fixed.
  for (const char* s : {"", "/", "\x01\x01", "\xff~", "\x7f\x7f"}) {
    int index = -1;
    // SymbolRowOf also writes the symbol's cell index through the pointer. For these inputs that
    // index is 0 or lies in 195..200.
    EXPECT_EQ(SymbolRowOf(s, t, &index), reception::kNoSymbolRow) << s;
    EXPECT_TRUE(index == 0 || (index >= 195 && index <= 200)) << s;
  }
  // The bits do not follow the class order: class 0 is bit 4, class 2 is bit 1.
  const int bits[] = {4, 2, 1, 8, 16};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(FilterBitOf(c), bits[c]);
}

TEST(StationSwitches, ClassBoxesAndAlarmAvailability) {
  StationSwitches s;
  s.SetMoniAllAlarm(true);
  EXPECT_TRUE(s.MoniOneAlarmOn());
  // Hiding the digipeater class (bit 1) leaves 2+4+8+16 = 30. Hiding fixed, objects and weather
  // then leaves only bit 4, the mobile class. The MONI ALL alarm stays on while any class is
  // shown.
  EXPECT_EQ(s.SetClassShown(2, false).alarmCaption, AlarmCaption::Red);
  EXPECT_EQ(s.FilterMask(), 30);
  s.SetClassShown(1, false);
  s.SetClassShown(3, false);
  s.SetClassShown(4, false);
  EXPECT_EQ(s.FilterMask(), 4);
  EXPECT_TRUE(s.MoniAllAlarmOn());
  // The mobile button cycles 1, 2, 0 and back to 1. At 0 the mobile bit is cleared, the mask
  // becomes 0 and the MONI ALL alarm goes off.
  s.PressMobile();  // 1 -> 2
  EXPECT_EQ(s.MobileFilter(), 2);
  EXPECT_EQ(s.PressMobile().alarmCaption, AlarmCaption::DarkRed);  // 2 -> 0: nothing shown
  EXPECT_EQ(s.FilterMask(), 0);
  EXPECT_FALSE(s.MoniAllAlarmOn());
  EXPECT_EQ(s.PressMobile().alarmCaption, AlarmCaption::Red);  // 0 -> 1, level 2
  EXPECT_EQ(s.FilterMask(), 4);
  while (s.Level() > 0) s.LevelDown();
  // At level 0 the alarm caption is not touched by a class box.
  EXPECT_EQ(s.SetClassShown(2, true).alarmCaption, AlarmCaption::Unchanged);  // level 0
}

TEST(StationSwitches, LevelsUpToWxAndDown) {
  StationSwitches s;
  std::vector<std::string> captions;
  for (int i = 0; i < 5; ++i) {
    s.LevelUp();
    captions.push_back(s.LevelCaption());
  }
  // Each LevelUp step advances the caption, and "WX" is the top: further steps keep it. At "WX",
  // Level() reads 1 with WxLevel() true.
  EXPECT_EQ(captions, (std::vector<std::string>{"3", "4", "5", "WX", "WX"}));
  EXPECT_EQ(s.Level(), 1);
  EXPECT_TRUE(s.WxLevel());
  // At "WX" the weather box stays ticked.
  s.SetClassShown(4, false);
  bool ticked = false;
  // The out-parameter reports that the box was ticked again.
  s.SetClassShown(4, false, &ticked);
  EXPECT_TRUE(ticked);
  EXPECT_TRUE(s.ClassShown(4));
  s.LevelDown();
  EXPECT_EQ(s.LevelCaption(), "5");
  s.SetMoniAllAlarm(true);
  // Going down to "0" switches the MONI ALL alarm off but leaves the MONI 1 alarm on.
  for (int i = 0; i < 6; ++i) s.LevelDown();
  EXPECT_EQ(s.LevelCaption(), "0");
  EXPECT_FALSE(s.MoniAllAlarmOn());
  EXPECT_TRUE(s.MoniOneAlarmOn());
  // From 0 with a weather box unticked, "WX" ticks it again.
  s.SetClassShown(4, false);
  // Climbing from 0 back to "WX" forces the weather class shown.
  for (int i = 0; i < 6; ++i) s.LevelUp();
  EXPECT_TRUE(s.ClassShown(4));
}

TEST(StationSwitches, AlarmBoxesAndDistance) {
  StationSwitches s;
  s.SetMoniOneAlarm(false);
  // Turning on the MONI ALL alarm also turns on the MONI 1 alarm. Turning MONI 1 off turns MONI
  // ALL off, but not the other way round.
  s.SetMoniAllAlarm(true);
  EXPECT_TRUE(s.MoniOneAlarmOn());
  s.SetMoniAllAlarm(false);
  EXPECT_TRUE(s.MoniOneAlarmOn());
  s.SetMoniAllAlarm(true);
  s.SetMoniOneAlarm(false);
  EXPECT_FALSE(s.MoniAllAlarmOn());
  // Distances are trimmed and held within 1..100. Unreadable, empty or negative text gives 1.
  // Halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14.
  const std::pair<const char*, int> cases[] = {{"0", 1}, {"250", 100}, {"12.5", 12},   {"13.5", 14}, {"abc", 1},
                                               {"", 1},  {"-7", 1},    {"1e300", 100}, {" 42 ", 42}, {"99.5", 100}};
  for (const auto& [text, km] : cases) EXPECT_EQ(StationSwitches::AlarmDistanceFromText(text), km) << text;
  // The MONI 1 level stays within 1..6.
  for (int i = 0; i < 9; ++i) s.MoniOneLevelUp();
  EXPECT_EQ(s.MoniOneLevel(), 6);
  for (int i = 0; i < 9; ++i) s.MoniOneLevelDown();
  EXPECT_EQ(s.MoniOneLevel(), 1);
}

TEST(MoniOne, StampedRecordsRemovedAndReadouts) {
  reception::ReceptionState st;
  std::vector<std::string> track;
  for (int i = 1; i <= 5; ++i) {
    track.push_back(Record("240517", "120" + std::to_string(i), "W"));
    // Records 1, 3 and 4 are stamped, so only 1202 and 1205 remain. They close up to slots 1 and
    // 2, since the track is read from 1, and slot 3 reads blank.
    if (i == 1 || i == 3 || i == 4) reception::MarkStamped(track.back());
  }
  st.stations.LoadTrack(track);
  st.stations.RemoveStamped();
  ASSERT_EQ(st.stations.MoniOneCount(), 2);
  EXPECT_EQ(RecordView(st.stations.MoniOneTrack()[1]).Time(), "1202");
  EXPECT_EQ(RecordView(st.stations.MoniOneTrack()[2]).Time(), "1205");
  EXPECT_TRUE(RecordView(st.stations.MoniOneTrack()[3]).AllBlank());

  Settings file;
  file.MoniOneCall = "SM5ABCDEF-15";
  st.TakeSettings(file, {});
  reception::MoniOneNewest newest;
  newest.date = "240517";
  newest.time = "1432";
  newest.comment = "A&B";
  st.stations.SetNewest(newest);
  const MoniOneReadouts r = MoniOneReadoutsOf(st);
  // The read-outs show the watched call without its "-15" suffix and the count of remaining track
  // records. The stamp date is written out as "2024-05-17", and each "&" in the comment is
  // doubled.
  EXPECT_EQ(r.call, "SM5ABCDEF");
  EXPECT_EQ(r.count, "2");
  EXPECT_EQ(r.stamp, "2024-05-17 1432");
  EXPECT_EQ(r.text, "TEXT: A&&B");
  // With an empty track the stamp is blank, even though a newest report is still set.
  st.stations.LoadTrack({});
  EXPECT_EQ(MoniOneReadoutsOf(st).stamp, "");
}

}  // namespace
}  // namespace zeblon::stations
