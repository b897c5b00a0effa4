/*
 * Tests the talmor converters that turn RT90 positions into UTM zone 33: the nine-character text
 * of one field, the position column chosen by file extension, the rewrite of single lines, and
 * whole folder runs over data files and over map pictures renamed to UTM squares. Expected values
 * are built with the same conversion functions (ConvertRt90PointToUtm33, DataFieldText,
 * UtmPictureName), so the tests check where fields land and how files are handled, not the geodesy
 * itself. The FileRun fixture gives each test its own empty source and destination folders and a
 * Recorder whose text collects the progress lines a run prints.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "geodesy/text.h"
#include "map/map_tile.h"
#include "talmor/file_converters.h"

namespace {

using namespace talmor_test;
using talmor::RunEnd;

// The mark a data line must carry right before its position column; a line without it there is
// left unchanged.
const std::string kMark = "\xFE";

// A StationRecord with the position mark at column 13 and RT90 km at 14-31.
std::string Record(const std::string& north, const std::string& east) {
  // "240501 1230 " is 12 characters, so the mark sits at index 12 and the nine-character northing
  // and easting fill indexes 13 to 30, which the Lines test reads back as substr(13, 18).
  std::string r = "240501 1230 " + kMark + north + east + "'SM5XYZ-9 " + std::string(48, ' ') + "_";
  return r;
}

// The expected 18-character UTM field for an RT90 point given in kilometres: the converter takes
// metres, and each result goes back through DataFieldText. EXPECT rather than ASSERT lets a failed
// conversion still return text for the comparison.
std::string Utm(double rt90_north_km, double rt90_east_km) {
  double n = 0, e = 0;
  EXPECT_TRUE(talmor::ConvertRt90PointToUtm33(rt90_north_km * 1000, rt90_east_km * 1000, n, e));
  return talmor::DataFieldText(n) + talmor::DataFieldText(e);
}

TEST(DataFields, FieldText) {
  // The expected texts show metres floored to whole metres and written as kilometres with three
  // decimals in nine characters: 6581234.9 gives " 6581.234" and -123455.5 floors to -123456,
  // giving " -123.456". 10000000 gives " 9999.990", -20000000 gives "-9999.999", and 5 loses its
  // leading zero as "     .005".
  const struct {
    double metres;
    const char* text;
  } cases[] = {
      {6581234.9, " 6581.234"}, {512345.6, "  512.345"},  {10000000, " 9999.990"},  {9999990.7, " 9999.990"},
      {-123456, " -123.456"},   {-123455.5, " -123.456"}, {-20000000, "-9999.999"}, {5, "     .005"},
  };
  for (const auto& c : cases) EXPECT_EQ(talmor::DataFieldText(c.metres), c.text) << c.metres;
}

TEST(DataFields, ColumnsByExtension) {
  // Column 14 for station records, 2 for points and tracks whatever the case, and 0 for other
  // extensions, which the folder run leaves alone (NOTES.DOC stays in the source below).
  EXPECT_EQ(talmor::PositionColumn("SM5XYZ.TXT"), 14);
  EXPECT_EQ(talmor::PositionColumn("home.poi"), 2);
  EXPECT_EQ(talmor::PositionColumn("20240501.TRK"), 2);  // where ZEBLON writes track positions
  EXPECT_EQ(talmor::PositionColumn("X.DOC"), 0);
}

TEST(DataFields, Lines) {
  const std::string utm = Utm(6581.234, 1628.5);
  const std::string record = Record(" 6581.234", " 1628.500");
  // Only the 18 characters of the position change; the length and everything before and after stay
  // as they were.
  const std::string converted = talmor::ConvertDataLine(record, 14);
  EXPECT_EQ(converted.size(), record.size());
  EXPECT_EQ(converted.substr(0, 13), record.substr(0, 13));
  EXPECT_EQ(converted.substr(13, 18), utm);
  EXPECT_EQ(converted.substr(31), record.substr(31));

  // A chat log line (no position mark at column 13) stays as it is.
  const std::string chat = "SM5XYZ-9 :SM0ABC   :hello there, how are you{12";
  EXPECT_EQ(talmor::ConvertDataLine(chat, 14), chat);

  const std::string poi = kMark + " 6581.234 1628.500 Home {http://x}";
  EXPECT_EQ(talmor::ConvertDataLine(poi, 2), kMark + utm + " Home {http://x}");
  const std::string trk = kMark + " 6581.234 1628.500 20240501 1230";
  EXPECT_EQ(talmor::ConvertDataLine(trk, 2), kMark + utm + " 20240501 1230");

  // Lines without a place for the easting stay; a cut easting is replaced as far as the line goes.
  EXPECT_EQ(talmor::ConvertDataLine("", 2), "");
  // A line that ends after the northing has no easting to replace and comes back whole.
  EXPECT_EQ(talmor::ConvertDataLine(kMark + " 6581.234", 2), kMark + " 6581.234");
  const std::string cut = kMark + " 6581.234 1628.5";
  // The cut line is 17 characters long, so only the first 16 characters of the UTM field replace
  // what follows the mark.
  EXPECT_EQ(talmor::ConvertDataLine(cut, 2), kMark + utm.substr(0, 16));
}

class FileRun : public ::testing::Test {
 protected:
  // The scratch folder is named after the running test, so each test starts with its own empty RN
  // and U33 folders.
  void SetUp() override {
    root = Scratch(::testing::UnitTest::GetInstance()->current_test_info()->name());
    options.source = root / "RN";
    options.destination = root / "U33";
    fs::create_directories(options.source);
    fs::create_directories(options.destination);
  }
  fs::path root;
  talmor::FileRunOptions options;
  Recorder rec;
};

TEST_F(FileRun, DataFilesInSortedOrder) {
  const std::string record = Record(" 6581.234", " 1628.500");
  WriteText(options.source / "A.POI", kMark + " 6581.234 1628.500 Home\r\n");
  // B.TXT mixes CR LF, a bare LF and a last line without an end; the expected output shows every
  // line written back ending in CR LF, and the chat line unchanged.
  WriteText(options.source / "B.TXT", record + "\r\nchat line\n" + record);  // LF and no last line end
  WriteText(options.source / "C.TRK", kMark + " 6581.234 1628.500 20240501 1230\r\n");
  WriteText(options.source / "d.poi", "");
  WriteText(options.source / "NOTES.DOC", "left alone");
  // With deleteSources set, each converted source is deleted, so only the file with an unhandled
  // extension remains; the empty d.poi still counts as 4/4 and is written empty.
  options.deleteSources = true;
  const auto result = talmor::ConvertDataFiles(options, rec);
  ASSERT_EQ(result.end, RunEnd::Ready) << result.message;
  EXPECT_EQ(rec.text,
            "A.POI   1/4  DONE\r\nB.TXT   2/4  DONE\r\nC.TRK   3/4  DONE\r\nd.poi   4/4  DONE\r\n\r\nREADY !\r\n");
  const std::string utm = Utm(6581.234, 1628.5);
  EXPECT_EQ(ReadText(options.destination / "A.POI"), kMark + utm + " Home\r\n");
  const std::string converted = talmor::ConvertDataLine(record, 14);
  EXPECT_EQ(ReadText(options.destination / "B.TXT"), converted + "\r\nchat line\r\n" + converted + "\r\n");
  EXPECT_EQ(ReadText(options.destination / "C.TRK"), kMark + utm + " 20240501 1230\r\n");
  EXPECT_EQ(ReadText(options.destination / "d.poi"), "");
  EXPECT_EQ(FilesIn(options.source), std::vector<std::string>{"NOTES.DOC"});
}

TEST_F(FileRun, DestinationFileOfTheSameNameInAnotherCaseIsReplaced) {
  WriteText(options.source / "HOME.POI", kMark + " 6581.234 1628.500 Home\r\n");
  // A destination file whose name differs only in case is overwritten under its existing
  // lower-case name rather than joined by a second file.
  WriteText(options.destination / "home.poi", "old\r\n");
  ASSERT_EQ(talmor::ConvertDataFiles(options, rec).end, RunEnd::Ready);
  EXPECT_EQ(FilesIn(options.destination), std::vector<std::string>{"home.poi"});
  EXPECT_EQ(ReadText(options.destination / "home.poi"), kMark + Utm(6581.234, 1628.5) + " Home\r\n");
}

TEST_F(FileRun, DataFilesRefusedAndFailed) {
  // The source folder is still empty here, so the run stops before anything else is checked.
  EXPECT_EQ(talmor::ConvertDataFiles(options, rec).end, RunEnd::NoSourceData);
  EXPECT_EQ(rec.text, "\r\nNO SOURCE DATA FOUND !\r\n");
  WriteText(options.source / "A.POI", kMark + " 6581.234 1628.500 Home\r\n");
  auto same = options;
  // source/../RN spells the source folder another way, and the run still refuses it as the same
  // path.
  same.destination = options.source / ".." / "RN";
  EXPECT_EQ(talmor::ConvertDataFiles(same, rec).message, "SOURCE / DESTINATION  PATHS  HAVE TO BE DIFFERENT !");
  // The destination file cannot be written: reported, the source stays.
  fs::create_directory(options.destination / "A.POI");
  options.deleteSources = true;
  const auto result = talmor::ConvertDataFiles(options, rec);
  EXPECT_EQ(result.end, RunEnd::Failed);
  EXPECT_NE(result.message.find("CANNOT WRITE"), std::string::npos);
  EXPECT_TRUE(fs::exists(options.source / "A.POI"));
}

TEST_F(FileRun, MoreThan10000SourceFilesAreRefusedBeforeAnythingIsWritten) {
  // The loop runs from 0 to 10000 inclusive, so there are 10001 files, one over the limit; the run
  // refuses before it writes or deletes anything.
  for (int i = 0; i <= 10000; ++i) WriteText(options.source / ("L" + std::to_string(i) + ".TXT"), "");
  options.deleteSources = true;
  const auto result = talmor::ConvertDataFiles(options, rec);
  EXPECT_EQ(result.end, RunEnd::Refused);
  EXPECT_EQ(result.message, "MORE THAN 10000 SOURCE FILES IN " + options.source.string() + " !");
  EXPECT_TRUE(FilesIn(options.destination).empty());
  EXPECT_EQ(FilesIn(options.source).size(), 10001u);
}

TEST(PictureNames, UtmNameOfTheSquareCentre) {
  for (const char* name : {"60001200", "65801628", "5410@850"}) {
    const auto corner = zeblon::map::TileCornerOfName(name);
    double n = 0, e = 0;
    // The square's centre is its corner plus half a kilometre each way; its UTM point, floored to
    // whole kilometres, names the expected tile.
    ASSERT_TRUE(talmor::ConvertRt90PointToUtm33((corner.northKm + 0.5) * 1000, (corner.eastKm + 0.5) * 1000, n, e));
    const auto expected = zeblon::map::TileName(static_cast<std::int64_t>(std::floor(n / 1000)),
                                                static_cast<std::int64_t>(std::floor(e / 1000)));
    EXPECT_EQ(talmor::UtmPictureName(name), expected) << name;
  }
}

TEST_F(FileRun, PicturesCopiedUnderTheirUtmNames) {
  const std::vector<std::uint8_t> a{'B', 'M', 1, 2, 3}, b{'B', 'M', 9};
  WriteBytes(options.source / "65801628.bmp", a);
  WriteBytes(options.source / "65901628.BMP", b);
  // The run takes a picture name as its first eight characters plus .BMP, so this file merges with
  // 65901628.BMP: two pictures are copied and this one stays even with deleteSources set. The
  // progress lines also show the lower-case .bmp upper-cased.
  WriteBytes(options.source / "65901628X.BMP", b);  // same 8 characters: one entry
  options.deleteSources = true;
  const auto result = talmor::ConvertImageNames(options, rec);
  ASSERT_EQ(result.end, RunEnd::Ready) << result.message;
  EXPECT_EQ(rec.text, "65801628.BMP   1/2  DONE\r\n65901628.BMP   2/2  DONE\r\n\r\nREADY !\r\n");
  EXPECT_EQ(ReadBytes(options.destination / talmor::UtmPictureName("65801628")), a);
  EXPECT_EQ(ReadBytes(options.destination / talmor::UtmPictureName("65901628")), b);
  EXPECT_EQ(FilesIn(options.source), std::vector<std::string>{"65901628X.BMP"});
}

TEST_F(FileRun, PicturesThatWouldOverwriteEachOtherAreRefused) {
  // The RT90 and UTM squares differ slightly in size: some neighbouring pair of
  // squares shares one UTM square.
  std::string first, second;
  // Searches one row of RT90 squares for two neighbours that get the same UTM name; the ASSERT
  // below stops the test if the range holds none.
  for (int e = 1200; e < 1900 && first.empty(); ++e) {
    const std::string x = "6100" + std::to_string(e), y = "6100" + std::to_string(e + 1);
    if (talmor::UtmPictureName(x) == talmor::UtmPictureName(y)) first = x, second = y;
  }
  ASSERT_FALSE(first.empty());
  WriteBytes(options.source / (first + ".BMP"), {'B', 'M', 1});
  WriteBytes(options.source / (second + ".BMP"), {'B', 'M', 2});
  options.deleteSources = true;
  const auto result = talmor::ConvertImageNames(options, rec);
  EXPECT_EQ(result.end, RunEnd::Refused);
  EXPECT_EQ(result.message, "TWO PICTURES GET THE SAME UTM NAME: " + first + ".BMP AND " + second + ".BMP -> " +
                                talmor::UtmPictureName(first) + " ! NOTHING IS COPIED.");
  EXPECT_TRUE(FilesIn(options.destination).empty());
  EXPECT_EQ(FilesIn(options.source).size(), 2u);
}

TEST_F(FileRun, PictureThatCannotBeWrittenIsReportedAndKept) {
  WriteBytes(options.source / "65801628.BMP", {'B', 'M', 1});
  WriteBytes(options.source / "65901628.BMP", {'B', 'M', 2});
  // The directory blocks only the second copy, so the first picture is copied and its source
  // deleted before the run ends Failed.
  fs::create_directory(options.destination / talmor::UtmPictureName("65901628"));  // in the way of the copy
  options.deleteSources = true;
  const auto result = talmor::ConvertImageNames(options, rec);
  EXPECT_EQ(result.end, RunEnd::Failed);
  EXPECT_EQ(result.message.rfind("CANNOT WRITE", 0), 0u) << result.message;
  // The first picture was copied and then deleted; the second stays where it was.
  EXPECT_EQ(ReadBytes(options.destination / talmor::UtmPictureName("65801628")),
            (std::vector<std::uint8_t>{'B', 'M', 1}));
  EXPECT_EQ(FilesIn(options.source), std::vector<std::string>{"65901628.BMP"});
}

TEST_F(FileRun, PictureMissingUnderItsCutName) {
  // Only the longer name exists; cut to eight characters it names a file that is not there, so the
  // run refuses and copies nothing.
  WriteBytes(options.source / "65801628X.BMP", {'B', 'M'});
  const auto result = talmor::ConvertImageNames(options, rec);
  EXPECT_EQ(result.end, RunEnd::Refused);
  EXPECT_EQ(result.message, "SOURCE FILE 65801628.BMP NOT FOUND (A PICTURE NAME IS 8 CHARACTERS AND .BMP) !");
  EXPECT_TRUE(FilesIn(options.destination).empty());
}

}  // namespace
