/*
 * Builds, marks and reads the fixed 120-column station records and the log files that mirror them.
 * RecordParts fills a blank record through WriteAt, which never grows the text, and the mark
 * writers and TakeComment then change single columns of a full-length record. AppendToLog opens a
 * log, ends a last line left without its end, appends whole lines and closes it again, and
 * AppendToFile reduces that outcome to a flag and an errno. Log names come from calls through
 * SafeFileName and a case-blind folder match, and MoniOneRecordsOf turns a log's lines back into
 * slots.
 */
#include "reception/station_record.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "geodesy/text.h"
#include "reception/log_appender.h"
#include "settings/text_files.h"

namespace zeblon::reception {

namespace fs = std::filesystem;

namespace {

// Characters first..last (1-based, inclusive) of a text, as far as it has them.
std::string_view Columns(std::string_view text, int first, int last) {
  // A first column below 1 counts as 1, and a reversed range or a start past the end gives an
  // empty view; substr cuts a range running past the end, so Columns("2405", 3, 6) gives "05".
  if (first < 1) first = 1;
  if (last < first) return {};
  const std::size_t start = static_cast<std::size_t>(first - 1);
  if (start >= text.size()) return {};
  return text.substr(start, static_cast<std::size_t>(last - first + 1));
}

}  // namespace

std::string BlankRecord() { return std::string(kRecordLength, ' '); }

void WriteAt(std::string& text, int column, std::string_view value) {
  // A value is cut to the room left: WriteAt(r, 118, "ABCDE") on a 120-character record writes
  // "ABC" only, and a column past the end writes nothing.
  if (column < 1) return;
  const std::size_t start = static_cast<std::size_t>(column - 1);
  if (start >= text.size()) return;
  const std::size_t n = std::min(value.size(), text.size() - start);
  text.replace(start, n, value.substr(0, n));
}

std::string RecordParts::Build(bool trackOrder) const {
  std::string r = BlankRecord();
  WriteAt(r, 1, date);
  WriteAt(r, 8, time);
  if (stamped) WriteAt(r, 12, "T");
  WriteAt(r, 13, position);
  if (trackOrder) {
    // The track point takes the heard-via and the comment before the call.
    WriteAt(r, 91, via);
    WriteAt(r, 43, comment);
    WriteAt(r, 32, messagingMark);
    WriteAt(r, 33, call);
  } else {
    // In this order a call longer than 9 characters loses its tail to the comment, and a long
    // comment loses its tail to the via.
    WriteAt(r, 32, messagingMark);
    WriteAt(r, 33, call);
    WriteAt(r, 43, comment);
    WriteAt(r, 91, via);
  }
  WriteAt(r, 101, symbol);
  WriteAt(r, 105, symbolName);
  return r;
}

std::string RecordParts::BuildClipped() const {
  std::string r = BlankRecord();
  // Each field is cut to its width before it is written, so a 12-character call fills columns
  // 33-41 only and leaves column 42 and the comment untouched.
  const auto put = [&r](int column, int width, std::string_view value) {
    WriteAt(r, column, value.substr(0, std::min<std::size_t>(value.size(), static_cast<std::size_t>(width))));
  };
  put(1, 6, date);
  put(8, 4, time);
  if (stamped) put(12, 1, "T");
  put(13, 19, position);
  put(32, 1, messagingMark);
  put(33, 9, call);
  put(43, 47, comment);
  put(91, 10, via);
  put(101, 3, symbol);
  put(105, 16, symbolName);
  return r;
}

void MarkObject(std::string& record) { WriteAt(record, 90, "_"); }
void MarkEmergency(std::string& record) { WriteAt(record, 42, "!"); }
void MarkStamped(std::string& record) { WriteAt(record, 12, "T"); }
// Columns 43-89 (index 42, 47 characters) of `from` replace the same columns; std::string::replace
// throws std::out_of_range when either text is shorter than 42 characters.
void TakeComment(std::string& record, const std::string& from) { record.replace(42, 47, from, 42, 47); }

long RecordDayNumber(std::string_view record) {
  // Two-digit years before 70 move a century on: "24" gives 2024, "85" gives 1985. With 30-day
  // months, 240501 gives 2024 * 360 + 5 * 30 + 1 = 728791.
  long year = static_cast<long>(LeadingNumber(Columns(record, 1, 2))) + 1900;
  if (year < 1970) year += 100;
  return year * 360 + static_cast<long>(LeadingNumber(Columns(record, 3, 4))) * 30 +
         static_cast<long>(LeadingNumber(Columns(record, 5, 6)));
}

std::string ToSlot(std::string_view text) {
  // Longer texts are cut to 120 and shorter ones padded with blanks, so every slot is exactly
  // kRecordLength long.
  std::string s(text.substr(0, std::min(text.size(), kRecordLength)));
  s.resize(kRecordLength, ' ');
  return s;
}

std::string PositionPart(double northingMetres, double eastingMetres) {
  std::string part(1, kPointMark);
  part += PositionText(TruncateMetres(northingMetres));
  part += PositionText(FloorMetres(eastingMetres));
  return part;
}

std::string CutComment(std::string_view comment) {
  // A comment of exactly 47 characters stays whole; one of 48 or more keeps its first 46 and ends
  // in "~", still 47 wide.
  if (comment.size() <= kCommentWidth) return std::string(comment);
  return std::string(comment.substr(0, kCommentWidth - 1)) + "~";
}

std::string Printable(std::string s) {
  for (char& ch : s) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // Bytes 0-31 and 127 become "_"; bytes from 128 up, such as the point mark, are kept.
    if (c < 32 || c == 127) ch = '_';
  }
  return s;
}

std::string ShortLogLine(std::string_view record) {
  // Columns 1-58, a blank, columns 90-120 of the record held to its slot length.
  std::string line;
  line.reserve(92);  // room for a line end
  line.assign(90, ' ');
  const std::string_view r = record.substr(0, std::min(record.size(), kRecordLength));
  // Columns 1-58 go to indices 0-57, index 58 stays blank, and columns 90-120 go to indices 59-89;
  // copy takes only what a short record has, leaving the rest blank.
  r.substr(0, 58).copy(line.data(), 58);
  if (r.size() > 89) r.substr(89).copy(line.data() + 59, 31);
  return line;
}

std::string AlarmTimeText(std::string_view date, std::string_view time) {
  // Date and time are cut or blank-padded to 6 and 4 characters first, so the substr calls below
  // stay in range; "240501" and "1234" give "2024-05-01 12:34".
  std::string d(date.substr(0, std::min<std::size_t>(date.size(), 6)));
  std::string t(time.substr(0, std::min<std::size_t>(time.size(), 4)));
  d.resize(6, ' ');
  t.resize(4, ' ');
  return "20" + d.substr(0, 2) + "-" + d.substr(2, 2) + "-" + d.substr(4, 2) + " " + t.substr(0, 2) + ":" +
         t.substr(2, 2);
}

std::string AlarmBlock(const AlarmRecord& a, std::string_view mapZoneText, bool internet) {
  // Every line ends in CR LF; the internet flag changes only the label of the latitude and
  // longitude line.
  const std::string rule(60, '-');
  std::string b;
  b += rule + "\r\n";
  b += "STATION : " + a.call + "\r\n";
  b += "TIME    : " + a.time + "\r\n";
  b += (internet ? "QTH GLL : " : "GLL     : ") + a.latText + " " + a.lonText + "\r\n";
  b += "UTM(Z" + std::string(mapZoneText) + "): " + a.northText + " " + a.eastText + "\r\n";
  b += "INFO    : " + a.comment + "\r\n";
  b += rule + "\r\n";
  return b;
}

LogAppend AppendToLog(const fs::path& path, std::string_view bytes) {
  LogAppend r;
  platform::AppendOpen opened = OpenForAppending(path);
  const int fd = opened.fd;
  // A name leading to no plain file returns at once with the notice and ok false, and a failed
  // open returns with its errno.
  if (opened.leftAlone) {
    r.leftAlone = true;
    r.notice = std::move(opened.notice);
    return r;
  }
  if (fd < 0) {
    r.error = opened.error;
    return r;
  }
  // The owed line end goes out before the bytes; the && skips the second append when the first
  // fails, and r.error keeps the errno of the failing one.
  bool torn = false;
  // A last line left without its end (a program killed while it appended) is ended first.
  r.ok = AppendWholeLines(fd, OwedLineEnd(fd), {}, r.error, torn) && AppendWholeLines(fd, bytes, {}, r.error, torn);
  ::close(fd);
  return r;
}

bool AppendToFile(const fs::path& path, std::string_view bytes, int* error) {
  const LogAppend r = AppendToLog(path, bytes);
  // A null pointer only drops the errno; a file left alone also gives false.
  if (error != nullptr) *error = r.error;
  return r.ok;
}

fs::path LogFolder(const fs::path& dataFolder) { return FindFileInFolder(dataFolder, "LOG"); }

std::string SafeFileName(std::string_view name) {
  std::string s;
  s.reserve(name.size() + 1);
  for (char ch : name) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // Each such byte becomes "_" one for one, so "AB/C" gives "AB_C" and the length stays the
    // same.
    const bool bad = c < 32 || c == 127 || ch == '/' || ch == '\\' || ch == ':' || ch == '*' || ch == '?' ||
                     ch == '"' || ch == '<' || ch == '>' || ch == '|';
    s += bad ? '_' : ch;
  }
  // An empty result, or one starting with "." or a blank, gets "_" in front: "" gives "_" and ".."
  // gives "_..".
  if (s.empty() || s.front() == '.' || s.front() == ' ') s.insert(s.begin(), '_');
  return s;
}

namespace {
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    // Only ASCII letters are folded; bytes above 127 must match exactly.
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return false;
  }
  return true;
}
}  // namespace

fs::path FindFileInFolder(const fs::path& folder, std::string_view name) {
  std::error_code ec;
  const fs::path exact = folder / std::string(name);
  // An exact name that exists wins without a folder scan; the error-code overloads keep these
  // calls from throwing.
  if (fs::exists(exact, ec)) return exact;
  // An error opening or stepping through the folder ends the scan, and the exact path is returned
  // as if nothing matched; otherwise the first case-blind match in iteration order is taken.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (SameNameIgnoringCase(entry, name)) return it->path();
  }
  return exact;
}

fs::path MoniOneLogPath(const fs::path& dataFolder, std::string_view call) {
  return FindFileInFolder(LogFolder(dataFolder), SafeFileName(call) + ".TXT");
}

std::vector<std::string> MoniOneRecordsOf(std::string_view bytes) {
  std::vector<std::string> records;
  for (const std::string& line : SplitLines(bytes)) {
    // Lines of 103 to 120 characters count as records and are padded to 120; other lines are
    // dropped.
    if (line.size() >= 103 && line.size() <= kRecordLength) records.push_back(ToSlot(line));
  }
  if (records.size() > static_cast<std::size_t>(kMoniOneMaxLines)) {
    // Of more than 9998 records, only the last 9998 are kept and the oldest are removed from the
    // front.
    records.erase(records.begin(), records.end() - kMoniOneMaxLines);
  }
  return records;
}

std::vector<std::string> ReadMoniOneLog(const fs::path& path, bool* ok) {
  std::string bytes;
  const bool read = ReadWholeFile(path, bytes);
  // A failed read gives an empty list, with ok set false when a pointer is given.
  if (ok) *ok = read;
  return read ? MoniOneRecordsOf(bytes) : std::vector<std::string>{};
}

}  // namespace zeblon::reception
