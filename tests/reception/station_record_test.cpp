// The station record's fields read and written by name: every field of a full
// record, a text cut short, the builders and the marks.
#include "reception/station_record.h"

#include <gtest/gtest.h>

namespace zeblon::reception {
namespace {

// Tests the fixed-column station record. RecordParts assembles named values into a string of
// kRecordLength bytes, the Mark functions set the stamp, emergency and object flags, and
// RecordView reads fields back by name from any text, full or cut short. FullRecord is the shared
// fixture: every field filled, then the emergency and object marks set, so each accessor has
// something to find. The builders are also checked for how an overlong value is held to its
// columns or runs into the next one, and TakeComment for replacing only the comment.
std::string FullRecord() {
  RecordParts p;
  p.date = "240517";
  p.time = "1432";
  p.stamped = true;
  p.position = "\xFE 6543.210  672.319";
  p.messagingMark = "'";
  p.call = "SM5ABC-9";
  p.comment = "  hello  ";
  p.via = "SM5DIG";
  p.symbol = "\\#D";
  p.symbolName = "Digipeater D";
  std::string r = p.Build(false);
  MarkEmergency(r);
  MarkObject(r);
  return r;
}

TEST(RecordView, EveryFieldOfAFullRecord) {
  const std::string r = FullRecord();
  // Short values are padded out, so the build is always kRecordLength bytes and every column read
  // below lies inside the string.
  ASSERT_EQ(r.size(), kRecordLength);
  const RecordView v(r);
  EXPECT_EQ(v.Date(), "240517");
  EXPECT_EQ(v.Time(), "1432");
  EXPECT_EQ(v.HourText(), "14");
  EXPECT_EQ(v.MinuteText(), "32");
  EXPECT_EQ(v.Stamp(), "240517 1432");
  EXPECT_TRUE(v.Stamped());
  EXPECT_EQ(v.Position(), "\xFE 6543.210  672.319");
  EXPECT_EQ(v.Place(), " 6543.210  672.319");
  EXPECT_EQ(v.UpToPosition(), "240517 1432T\xFE 6543.210  672.319");
  EXPECT_DOUBLE_EQ(v.NorthKm(), 6543.210);
  EXPECT_DOUBLE_EQ(v.EastKm(), 672.319);
  EXPECT_TRUE(v.Messaging());
  EXPECT_EQ(v.CallField(), "SM5ABC-9 ");
  EXPECT_EQ(v.CallView(), "SM5ABC-9");
  EXPECT_EQ(v.Call(), "SM5ABC-9");
  // The key runs from the date through the nine-byte call field, padding included: the 12 bytes up
  // to the position, the position, the messaging mark and the call field.
  EXPECT_EQ(v.ReportKey(), "240517 1432T\xFE 6543.210  672.319'SM5ABC-9 ");
  EXPECT_TRUE(v.Emergency());
  // The comment field spans 47 columns from byte 42. CommentField keeps the leading blanks and the
  // padding, while Comment trims both ends.
  EXPECT_EQ(v.CommentField(), "  hello" + std::string(40, ' '));
  EXPECT_EQ(v.Comment(), "hello");
  // Bytes 12 to 88 run from the position mark to the end of the comment field, since 42 + 47 = 89.
  EXPECT_EQ(v.PositionToComment(), r.substr(12, 77));
  EXPECT_EQ(v.FromPosition(), r.substr(12));
  EXPECT_EQ(v.FromComment(), r.substr(42));
  EXPECT_TRUE(v.IsObject());
  EXPECT_EQ(v.Via(), "SM5DIG");
  EXPECT_FALSE(v.ViaFromInternet());
  EXPECT_FALSE(v.ViaStartsInLowerCase());
  EXPECT_EQ(v.Symbol(), "\\#D");
  EXPECT_EQ(v.SymbolPair(), "\\#");
  EXPECT_EQ(v.SymbolTableMark(), "\\");
  EXPECT_EQ(v.SymbolCodeAndOverlay(), "#D");
  EXPECT_EQ(v.SymbolCode(), '#');
  EXPECT_EQ(v.SymbolName(), "Digipeater D");
  EXPECT_TRUE(v.ReachesCall());
  EXPECT_FALSE(v.AllBlank());
  EXPECT_TRUE(RecordView(BlankRecord()).AllBlank());
}

TEST(RecordView, HeardViaTheInternet) {
  // The layers look at the first letter of the heard-via, the store at the
  // field's first character.
  struct Case {
    const char* via;
    bool fromInternet, startsInLowerCase;
  } cases[] = {{"inet", true, true}, {"TCPIP", false, false}, {"", false, false}, {" gate", true, false}};
  for (const Case& c : cases) {
    std::string r = BlankRecord();
    WriteAt(r, 91, c.via);
    // The empty case leaves the field blank and reads as neither, while " gate" counts as heard
    // via the internet although its first byte is a blank, yet not as lower case.
    EXPECT_EQ(RecordView(r).ViaFromInternet(), c.fromInternet) << c.via;
    EXPECT_EQ(RecordView(r).ViaStartsInLowerCase(), c.startsInLowerCase) << c.via;
  }
}

TEST(RecordView, AShortTextReadsAsFarAsItGoes) {
  const std::string r = FullRecord();
  // Cut at 36 bytes, the view ends four bytes into the call field (bytes 32 to 35). Later fields
  // read as empty, false or a blank symbol code, while everything before them still parses.
  const RecordView cut(std::string_view(r).substr(0, 36));  // within the call
  EXPECT_EQ(cut.Stamp(), "240517 1432");
  EXPECT_DOUBLE_EQ(cut.EastKm(), 672.319);
  EXPECT_EQ(cut.CallField(), "SM5A");
  EXPECT_TRUE(cut.ReachesCall());
  EXPECT_FALSE(cut.Emergency());
  EXPECT_EQ(cut.Comment(), "");
  EXPECT_EQ(cut.FromComment(), "");
  EXPECT_FALSE(cut.IsObject());
  EXPECT_EQ(cut.SymbolCode(), ' ');
  EXPECT_EQ(cut.NorthHead(), RecordView(r).NorthHead());

  const RecordView tiny(std::string_view(r).substr(0, 20));
  EXPECT_EQ(tiny.Time(), "1432");
  EXPECT_EQ(tiny.Position(), "\xFE 6543.2");
  EXPECT_EQ(tiny.NorthHead(), 0u);  // too short to hold the easting
  EXPECT_FALSE(tiny.ReachesCall());
  EXPECT_EQ(RecordView("").Date(), "");
  EXPECT_FALSE(RecordView("").Stamped());
}

TEST(RecordView, NorthHeadTellsPlacesApart) {
  std::string a = FullRecord(), b = FullRecord();
  WriteAt(b, 8, "1500");  // another time, the same place
  EXPECT_EQ(RecordView(a).NorthHead(), RecordView(b).NorthHead());
  WriteAt(b, 14, " 6543.211");
  EXPECT_EQ(RecordView(a).NorthHead(), RecordView(b).NorthHead());  // only the first eight bytes count
  // A digit inside the first eight bytes differs here (" 6542.21" against " 6543.21"), so the
  // heads differ.
  WriteAt(b, 14, " 6542.210");
  EXPECT_NE(RecordView(a).NorthHead(), RecordView(b).NorthHead());
}

TEST(RecordParts, TheClippedBuildHoldsEveryFieldToItsColumns) {
  RecordParts p;
  p.date = "2405170";
  p.time = "14321";
  p.position = "\xFE 6543.210  672.319XX";
  p.messagingMark = "'";
  p.call = "LONGCALL-15";
  p.comment = std::string(50, 'c');
  p.via = "VIAVIAVIAVIA";
  p.symbol = "/>ZZ";
  p.symbolName = "Car";
  // BuildClipped cuts each value to its field: the seven-byte date to "240517", the five-byte time
  // to "1432", the call to nine bytes, the comment to 47 and the symbol to three.
  const std::string loose = p.Build(false), clipped = p.BuildClipped();
  ASSERT_EQ(loose.size(), kRecordLength);
  ASSERT_EQ(clipped.size(), kRecordLength);
  const RecordView v(clipped);
  EXPECT_EQ(v.Stamp(), "240517 1432");
  // p.stamped is left false, so no stamp mark is set.
  EXPECT_FALSE(v.Stamped());
  EXPECT_EQ(v.Call(), "LONGCALL-");
  EXPECT_FALSE(v.Emergency());
  EXPECT_EQ(v.Comment(), std::string(47, 'c'));
  EXPECT_FALSE(v.IsObject());
  EXPECT_EQ(v.Symbol(), "/>Z");
  EXPECT_EQ(v.SymbolName(), "Car");
  // Unclipped, a long field runs into the next until that one is written.
  EXPECT_EQ(RecordView(loose).Stamp(), "24051701432");
  // Call reads only its nine columns, so the call's overflow beyond them does not show in it.
  EXPECT_EQ(RecordView(loose).Call(), "LONGCALL-");
}

TEST(RecordParts, TheTrackPointWritesViaAndCommentBeforeTheCall) {
  RecordParts p;
  p.date = "240517";
  p.time = "1432";
  p.call = "SM5ABC-9";
  p.comment = std::string(60, 'c');  // runs into the object mark and the heard-via
  p.via = "WIDE";
  const std::string built = p.Build(false), point = p.Build(true);
  const RecordView record(built), track(point);
  // Build(false) writes the heard-via over the comment, leaving "WIDE" and five of the comment's
  // c's in the nine-byte field. Build(true) writes the comment last, so it covers the heard-via.
  EXPECT_EQ(record.Via(), "WIDEccccc");
  EXPECT_EQ(track.Via(), "ccccccccc");
}

TEST(RecordMarks, MarksAndTheCommentTakenFromALaterCopy) {
  std::string r = BlankRecord();
  MarkStamped(r);
  MarkEmergency(r);
  MarkObject(r);
  const RecordView v(r);
  EXPECT_TRUE(v.Stamped());
  EXPECT_TRUE(v.Emergency());
  EXPECT_TRUE(v.IsObject());

  std::string stored = FullRecord();
  RecordParts later;
  later.comment = "a later comment";
  later.call = "OTHER";
  // Only the comment field of the later record is copied, so the stored call and both marks stay.
  TakeComment(stored, later.Build(false));
  EXPECT_EQ(RecordView(stored).Comment(), "a later comment");
  EXPECT_EQ(RecordView(stored).Call(), "SM5ABC-9");  // nothing else changes
  EXPECT_TRUE(RecordView(stored).IsObject());
  EXPECT_TRUE(RecordView(stored).Emergency());
}

}  // namespace
}  // namespace zeblon::reception
