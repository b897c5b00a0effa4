// The station record: one received position report as a fixed text of 120
// characters with its fields at fixed columns, the two report stores and the
// formats of the station logs.
//
// Columns (1-based): 1-6 date YYMMDD, 8-11 time HHMM, 12 "T" (own timestamp off
// the clock), 13 the position mark (byte 254), 14-22 northing km, 23-31 easting
// km, 32 "'" messaging, 33-41 call or object name, 42 "!" emergency, 43-89
// comment, 90 "_" object or item, 91-100 heard-via, 101-103 symbol table, code
// and overlay, 105-120 symbol name, a blank and the overlay.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "geodesy/text.h"
#include "settings/text_files.h"

namespace zeblon::reception {

inline constexpr std::size_t kRecordLength = 120;
inline constexpr char kPointMark = '\xFE';  // "þ" in the 8-bit code page
inline constexpr int kMoniAllSlots = 3001;
inline constexpr int kMoniOneSlots = 10000;
inline constexpr int kMoniOneMaxLines = 9998;  // lines a restoring reader takes
inline constexpr std::size_t kCommentWidth = 47;

// A record of 120 blanks.
std::string BlankRecord();

// Writes value into a fixed text from the 1-based column over as many
// characters as it has; the text never grows (what would run past its end is
// cut). The record's fields are written by the named writers below.
void WriteAt(std::string& text, int column, std::string_view value);

// ---------------------------------------------------------------------------
// The record's fields by name. The record's columns are written down here and
// in station_record.cpp only; every other reader and writer goes through these.

// Read access to the fields of one record. A text shorter than a record reads
// as far as it goes: a field past its end is empty, a mark past it a blank.
class RecordView {
 public:
  explicit RecordView(std::string_view record) : r_(record) {}
  std::string_view text() const { return r_; }

  std::string_view Date() const { return Field(1, 6); }          // YYMMDD
  std::string_view Time() const { return Field(8, 11); }         // HHMM
  std::string_view HourText() const { return Field(8, 9); }      // HH
  std::string_view MinuteText() const { return Field(10, 11); }  // MM
  // "YYMMDD HHMM": records in this order are in time order.
  std::string_view Stamp() const { return Field(1, 11); }
  // "T": the time is the own clock's, not the station's.
  bool Stamped() const { return At(12) == 'T'; }

  // The date, the time and the position.
  std::string_view UpToPosition() const { return Field(1, 31); }
  // The position: the mark, the northing and the easting texts.
  std::string_view Position() const { return Field(13, 31); }
  // The place: the northing and the easting texts.
  std::string_view Place() const { return Field(14, 31); }
  double NorthKm() const { return LeadingNumber(Field(14, 22)); }
  double EastKm() const { return LeadingNumber(Field(23, 31)); }
  // The first eight bytes of the northing text as one number, for a quick
  // first look at whether two records stand at one place (0 when the text is
  // too short to hold the easting).
  std::uint64_t NorthHead() const {
    std::uint64_t head = 0;
    if (r_.size() >= 31) std::memcpy(&head, r_.data() + 13, sizeof head);
    return head;
  }
  // Where the northing starts (for a prefetch).
  const char* NorthData() const { return r_.data() + 13; }

  // Whether the text goes as far as the call (a shorter one is no report).
  bool ReachesCall() const { return r_.size() >= 33; }
  bool Messaging() const { return At(32) == '\''; }
  // The call or object name as stored (blank-padded), trimmed, and as a text.
  std::string_view CallField() const { return Field(33, 41); }
  std::string_view CallView() const { return TrimView(CallField()); }
  std::string Call() const { return std::string(CallView()); }
  // The date, time, position and call: the same report of the same station.
  std::string_view ReportKey() const { return Field(1, 41); }
  bool Emergency() const { return At(42) == '!'; }

  std::string_view CommentField() const { return Field(43, 89); }
  std::string_view CommentView() const { return TrimView(CommentField()); }
  std::string Comment() const { return std::string(CommentView()); }
  // The record from the comment on, to its end (a weather report reads its
  // first word).
  std::string_view FromComment() const { return Field(43, static_cast<int>(r_.size())); }
  // The position, the messaging mark, the call, the emergency mark and the
  // comment: what a report says apart from its time and the way it came.
  std::string_view PositionToComment() const { return Field(13, 89); }
  // Everything after the date, the time and the "T" mark.
  std::string_view FromPosition() const { return Field(13, 120); }

  bool IsObject() const { return At(90) == '_'; }
  std::string_view ViaView() const { return TrimView(Field(91, 99)); }
  std::string Via() const { return std::string(ViaView()); }
  // A heard-via starting with a lower-case letter: the report came from the
  // internet ("inet", a gate's name). ViaFromInternet looks at the first
  // character that is not a blank, ViaStartsInLowerCase at the field's first.
  bool ViaFromInternet() const {
    const std::string_view via = ViaView();
    return !via.empty() && static_cast<unsigned char>(via[0]) > 96;
  }
  bool ViaStartsInLowerCase() const { return static_cast<unsigned char>(At(91)) > 96; }

  // The symbol: table, code and overlay (trimmed), the table and code alone,
  // each character apart, and the name.
  std::string_view SymbolView() const { return TrimView(Field(101, 103)); }
  std::string Symbol() const { return std::string(SymbolView()); }
  std::string_view SymbolPair() const { return Field(101, 102); }
  std::string_view SymbolTableMark() const { return Field(101, 101); }
  std::string_view SymbolCodeAndOverlay() const { return Field(102, 103); }
  char SymbolCode() const { return At(102); }
  std::string SymbolName() const { return std::string(TrimView(Field(105, 120))); }

  bool AllBlank() const {
    for (char c : r_)
      if (c != ' ') return false;
    return true;
  }

 private:
  // Characters first..last (1-based, inclusive), as far as the text has them.
  std::string_view Field(int first, int last) const {
    const std::size_t start = static_cast<std::size_t>(first - 1);
    if (last < first || start >= r_.size()) return {};
    return r_.substr(start, static_cast<std::size_t>(last - first + 1));
  }
  char At(int column) const { return column <= static_cast<int>(r_.size()) ? r_[column - 1] : ' '; }
  std::string_view r_;
};

// The values that make a record, written in their fixed order.
struct RecordParts {
  std::string date, time;
  bool stamped = false;
  std::string position, messagingMark, call, comment, via, symbol, symbolName;
  // The record (trackOrder false) or the MONI 1 track point (true), without
  // the emergency and object marks.
  std::string Build(bool trackOrder) const;
  // The record with every field held to its columns (a long call, comment or
  // heard-via never spills into the next field), without the two marks.
  std::string BuildClipped() const;
};

// The marks set on a built record, and the comment a stored record takes from
// a later copy of the same report (both records of full length).
void MarkObject(std::string& record);
void MarkEmergency(std::string& record);
void MarkStamped(std::string& record);
void TakeComment(std::string& record, const std::string& from);

// The day number of a record's date (YYMMDD in columns 1 to 6) for the gap tests
// of the logs: year * 360 + month * 30 + day, two-digit years before 70 in the 2000s.
long RecordDayNumber(std::string_view record);

// A text stored into a slot: blank-padded or cut to 120 characters.
std::string ToSlot(std::string_view text);

// The position part of a record: the mark and the two PositionText values
// (northing truncated toward zero, easting rounded down to whole metres).
std::string PositionPart(double northingMetres, double eastingMetres);

// The comment as stored: one of more than 47 characters becomes its first 46
// and "~".
std::string CutComment(std::string_view comment);

// A value from the air as written into a record: a control byte would break the
// line-by-line files that mirror the stores, so it becomes "_".
std::string Printable(std::string text);

// The _LOG_.TXT line of a record: columns 1-58, a blank and columns 90-120
// (90 characters).
std::string ShortLogLine(std::string_view record);

// The fields of the last emergency (AlarmRecord).
struct AlarmRecord {
  std::string call;
  std::string time;       // "20YY-MM-DD HH:MM"
  std::string northText;  // PositionText values of the record
  std::string eastText;
  std::string latText;
  std::string lonText;
  std::string comment;
  std::filesystem::path file;  // the full path of _ALARM_.TXT
};

// The seven lines of an _ALARM_.TXT block, each followed by CR LF.
// internet: the block of an internet report ("QTH GLL : " on line 4).
std::string AlarmBlock(const AlarmRecord& alarm, std::string_view mapZoneText, bool internet = false);

// "20YY-MM-DD HH:MM" from YYMMDD and HHMM.
std::string AlarmTimeText(std::string_view date, std::string_view time);

// ---------------------------------------------------------------------------
// Files. Every write opens the file, appends to it and closes it again; the
// result says whether it worked (a failed write never throws). A file written
// anew goes through platform::WriteFileAtomically, so it is never left half
// written. An append keeps whole lines only (a full disk never leaves a torn
// line), and a last line that a killed program left without its end is ended
// before it; `error`, when given, gets the errno of a failure. Only a plain file
// is appended to: a name that leads to a FIFO, a device, a socket or a folder is
// left alone (platform/append_file.h), and the append fails (error 0).

bool AppendToFile(const std::filesystem::path& path, std::string_view bytes, int* error = nullptr);

// The outcome of an append to a log (AppendToLog).
struct LogAppend {
  bool ok = false;
  int error = 0;           // the errno of a failure
  bool leftAlone = false;  // the name leads to no plain file: nothing written
  std::string notice{};    // with leftAlone, the first time: the text that tells it
};
// AppendToFile, saying whether the file was left alone and, the first time, how
// to tell it.
LogAppend AppendToLog(const std::filesystem::path& path, std::string_view bytes);

// The LOG folder below the data folder.
std::filesystem::path LogFolder(const std::filesystem::path& dataFolder);

// A call or object name as a file name inside the LOG folder. Names come from
// the air: every byte that could leave the folder or confuse the file system
// ("/", "\", ":", control bytes and a few others) becomes "_", and a name made
// only of points or starting with one gets "_" in front, so the result is
// always one plain file name. An empty name gives "_".
std::string SafeFileName(std::string_view name);

// The path of a file in a folder, matching an existing entry's name without
// regard to letter case; when none exists, folder / name.
std::filesystem::path FindFileInFolder(const std::filesystem::path& folder, std::string_view name);

// The MONI 1 log of a call: LOG / <call>.TXT (the call made safe as above).
std::filesystem::path MoniOneLogPath(const std::filesystem::path& dataFolder, std::string_view call);

// The records of a MONI 1 log's bytes: the lines of 103 to 120 characters, each
// blank-padded to 120; of a longer log the newest kMoniOneMaxLines.
std::vector<std::string> MoniOneRecordsOf(std::string_view bytes);

// The records of a MONI 1 log file as above; `ok` is false when the file could not
// be read (a missing file gives no records).
std::vector<std::string> ReadMoniOneLog(const std::filesystem::path& path, bool* ok = nullptr);

}  // namespace zeblon::reception
