/*
 * Turns the lines of an internet feed, each starting with a UTC reception stamp, into station
 * reports and chat messages. InternetPass::Run cuts CRLF-ended lines off the front of a buffer and
 * hands each one to ProcessLine. ProcessLine decodes it through DecodeInternetLine, which also
 * passes message lines to HandleInternetMessage, and stores only records of the MONI 1 call
 * through StoreRecord. EndOfPass then acts on what the pass gathered. level_ and lastSource_ are
 * shared across one pass: Run resets them, StoreRecord raises level_, ProcessLine sets lastSource_
 * for each line, and EndOfPass reads both.
 */
#include "internet/internet_pass.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <exception>

#include "geodesy/geodesy.h"
#include "geodesy/text.h"
#include "reception/messages.h"
#include "settings/text_files.h"

namespace zeblon::internet {
namespace {

using reception::FrameValues;
using reception::RecordView;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads n decimal digits starting at `at` into out. It is false when the text is too short or any
// of them is not a digit; out may then hold a partial value.
bool Digits(std::string_view s, std::size_t at, std::size_t n, int& out) {
  if (at + n > s.size()) return false;
  out = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    if (!IsDigit(s[i])) return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

void AppendDigits(std::string& t, long long n, int width) {
  // Zero-fills on the left up to width and keeps every digit of a wider number, e.g. 7 with width
  // 4 appends "0007".
  std::string d = std::to_string(n);
  while (static_cast<int>(d.size()) < width) d.insert(d.begin(), '0');
  t += d;
}

// The data type characters whose payloads are tried as plain or compressed positions.
bool IsPositionType(char c) { return c == '!' || c == '=' || c == '@' || c == '/'; }

// Zero, and NaN (every comparison with it is false), give 0.
double Sign(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }

std::string Pad9(std::string s) {
  // Fills with blanks to the 9-character addressee field of an outgoing message; a longer text
  // stays whole.
  if (s.size() < 9) s.resize(9, ' ');
  return s;
}

// The text after the first "{", as the number of a message.
std::string_view AfterBrace(std::string_view s) {
  // An empty view when there is no brace.
  const std::size_t b = s.find('{');
  return b == std::string_view::npos ? std::string_view{} : s.substr(b + 1);
}

}  // namespace

// Minutes since 1970-01-01 00:00. Hour, minute, month and the day within the month's length are
// checked, with February 29 only in leap years. The year itself is not checked.
bool MinutesOf(int year, int month, int day, int hour, int minute, long long& out) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return false;
  // Days since 1970-01-01 of the proleptic Gregorian calendar.
  const long long y = month <= 2 ? year - 1 : year;
  // January and February count to the previous year, so the leap day ends the shifted year. The
  // division rounds toward minus infinity so that negative years fall into the right 400-year era.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  // Day of the shifted year counted from March 1: March 1 gives 0, and January 1 gives
  // (153*10+2)/5 = 306.
  const long long doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Check: 1970-01-01 00:00 gives y 1969, era 4, yoe 369, doy 306, doe 135080, and
  // 4*146097+135080-719468 = 0 days, so 0 minutes.
  out = (era * 146097 + doe - 719468) * 1440 + hour * 60 + minute;
  return true;
}

namespace {

// The date of a day number since 1970-01-01.
void CivilOfDays(long long z, int& year, int& month, int& day) {
  // The inverse of MinutesOf's day count. The shift makes day 0 fall on March 1 of year 0, and the
  // era division rounds toward minus infinity. E.g. z 0 gives doe 135080, yoe 369, doy 306, mp 10,
  // and so 1970-01-01.
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Months 1 and 2 belong to the next calendar year of the March-based year.
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

void PutDigits(std::string& t, std::size_t at, long long n, int width) {
  // Overwrites exactly width characters at `at`, last digit last. t must already reach at+width,
  // and higher digits of a larger n are lost.
  for (int i = width - 1; i >= 0; --i) {
    t[at + static_cast<std::size_t>(i)] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
}

}  // namespace

bool ReadLineStamp(std::string_view d, int& year, int& month, int& day, int& hour, int& minute, long long& minutes) {
  // Reads the 14-digit form YYYYMMDDHHMMSS at the start of the line. The seconds are only checked
  // (0 to 59); the result counts whole minutes.
  int second = 0;
  return Digits(d, 0, 4, year) && Digits(d, 4, 2, month) && Digits(d, 6, 2, day) && Digits(d, 8, 2, hour) &&
         Digits(d, 10, 2, minute) && Digits(d, 12, 2, second) && second <= 59 &&
         MinutesOf(year, month, day, hour, minute, minutes);
}

bool RecordMinutes(std::string_view record, long long& out) {
  // The stamp has the form "YYMMDD HHMM": position 6 is the blank that is skipped, and the year is
  // taken as 20YY.
  const std::string_view stamp = RecordView(record).Stamp();  // YYMMDD HHMM
  int yy = 0, mo = 0, dd = 0, hh = 0, mi = 0;
  if (!Digits(stamp, 0, 2, yy) || !Digits(stamp, 2, 2, mo) || !Digits(stamp, 4, 2, dd) || !Digits(stamp, 7, 2, hh) ||
      !Digits(stamp, 9, 2, mi))
    return false;
  return MinutesOf(2000 + yy, mo, dd, hh, mi, out);
}

// Steps in order: the stamp is normalised, taken to local time and compared with the newest MONI 1
// record; then come the header, the relay check, the report-time check, the position forms,
// messages, and finally range and projection checks. Every early return names the first step that
// failed.
LineOutcome DecodeInternetLine(std::string_view rawLine, std::string_view newestMoniOne, const LineSettings& s,
                               InternetLine& l, const std::function<void(const InternetLine&)>& onMessage) {
  // l is reused for every line, so its outputs are cleared before any step can return.
  FrameValues& v = l.v;
  v.Reset();
  l.reportStamp.clear();
  l.relayed = false;
  l.date.clear();
  l.time.clear();

  // Dashed stamp: YYYY-MM-DD HH:MM:SS, to the 14-digit form.
  if (rawLine.size() > 19 && rawLine[4] == '-') {
    // Keeps the 14 digits of "YYYY-MM-DD HH:MM:SS" and appends everything from position 19 on, so
    // both stamp forms continue as "YYYYMMDDHHMMSS,...".
    std::string& t = l.line;
    t.clear();
    static constexpr std::size_t kDigits[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
    for (std::size_t i : kDigits) t += rawLine[i];
    t.append(rawLine.substr(19));
  } else {
    l.line.assign(rawLine);
  }
  std::string& line = l.line;

  // Reception stamp: UTC, rewritten to local time.
  long long utc = 0;
  // A line without a valid stamp is Broken before anything else is read.
  if (!ReadLineStamp(line, l.utcYear, l.utcMonth, l.utcDay, l.utcHour, l.utcMinute, utc)) return LineOutcome::Broken;
  l.localMinutes = utc + static_cast<long long>(s.utcOffsetHours) * 60;
  if (s.utcOffsetHours != 0) {
    // Days are rounded toward minus infinity, so that -1 local minute gives day -1 at 1439 minutes
    // (23:59).
    const long long days = l.localMinutes >= 0 ? l.localMinutes / 1440 : -((-l.localMinutes + 1439) / 1440);
    const long long inDay = l.localMinutes - days * 1440;
    int year = 0, month = 0, day = 0;
    CivilOfDays(days, year, month, day);
    // A year that does not fit the 4-digit field cannot be written back.
    if (year < 0 || year > 9999) return LineOutcome::Broken;
    // Only the first 12 digits are rewritten; the seconds stay as received.
    PutDigits(line, 0, year, 4);
    PutDigits(line, 4, month, 2);
    PutDigits(line, 6, day, 2);
    PutDigits(line, 8, inDay / 60, 2);
    PutDigits(line, 10, inDay % 60, 2);
  }
  // YYMMDD and HHMM of the local stamp, the fields a record carries.
  l.date = line.substr(2, 6);
  l.time = line.substr(8, 4);

  // Time filter: older than the newest MONI 1 record.
  char minuteText[11];
  // Builds "YYMMDD HHMM" in the record stamp's form, so a plain text comparison orders the two in
  // time. Only strictly older lines are dropped; a line of the same minute passes.
  std::memcpy(minuteText, line.data() + 2, 6);
  minuteText[6] = ' ';
  std::memcpy(minuteText + 7, line.data() + 8, 4);
  if (std::string_view(minuteText, 11) < RecordView(newestMoniOne).Stamp()) return LineOutcome::Older;

  // Header.
  const std::size_t comma = line.find(',');
  // The header must read stamp, comma, sender call, '>', destination and ':' in that order. The
  // first ':' ends the header, and the payload follows it.
  const std::size_t gt = line.find('>');
  const std::size_t colon = line.find(':');
  if (comma == std::string::npos || gt == std::string::npos || colon == std::string::npos || gt < comma || colon < gt)
    return LineOutcome::Broken;
  {
    // The sender call is written into the value's own buffer, upper-cased, and then committed.
    std::string& call = v.callText.Buffer();
    call.assign(line, comma + 1, gt - comma - 1);
    reception::UpperCaseInPlace(call);
    v.callText.Commit();
  }
  // The destination ends at the next comma after '>' or at the colon, whichever comes first. A
  // missing comma gives npos, so the colon wins.
  const std::size_t destEnd = std::min(line.find(',', gt + 1), colon);
  // The texts below refer to the line, which lives as long as the values.
  v.destinationCall.Refer(std::string_view(line).substr(gt + 1, destEnd - gt - 1));
  const std::size_t lastComma = line.rfind(',', colon);
  // "TCPIP*" anywhere in the line makes the via "tcpip". Otherwise the via is the lower-cased text
  // between the last comma before the colon and the colon.
  if (line.find("TCPIP*") != std::string::npos)
    v.viaText = "tcpip";
  else {
    std::string& via = v.viaText.Buffer();
    via.assign(line, lastComma + 1, colon - lastComma - 1);
    for (char& c : via)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    v.viaText.Commit();
  }
  // dataTypeChar is the payload's first byte, or '\0' for an empty payload.
  v.payloadText.Refer(std::string_view(line).substr(colon + 1));
  const std::string_view p = v.payloadText;
  v.dataTypeChar = p.empty() ? '\0' : p[0];

  // The program's own relayed packets.
  if (v.destinationCall == "ZEBLRE") {
    // A relayed packet that carries the own call within the line's first 26 characters is the
    // program's own relay. Other relayed packets are kept but skip the report-time check.
    if (!s.txCall.empty() && std::string_view(line).substr(0, 26).find(s.txCall) != std::string_view::npos)
      return LineOutcome::OwnRelay;
    l.relayed = true;
  }

  // Stamp flag: the report's own time more than 2 minutes from the reception.
  if (!l.relayed && (v.dataTypeChar == '@' || v.dataTypeChar == '/') && p.size() >= 8) {
    // A 'z' time reads day, hour and minute in the reception's UTC year and month. An 'h' time
    // reads hour and minute on the reception day, ignoring the seconds. Unreadable digits make the
    // line Broken. E.g. a reception at 12:00 UTC with "115700h" is 3 minutes off, which is more
    // than 2, so the report is flagged.
    long long report = 0;
    int a = 0, b = 0, c = 0;
    bool known = true;
    if (p[7] == 'z') {
      if (!Digits(p, 1, 2, a) || !Digits(p, 3, 2, b) || !Digits(p, 5, 2, c) ||
          !MinutesOf(l.utcYear, l.utcMonth, a, b, c, report))
        return LineOutcome::Broken;
    } else if (p[7] == 'h') {
      if (!Digits(p, 1, 2, b) || !Digits(p, 3, 2, c) || !MinutesOf(l.utcYear, l.utcMonth, l.utcDay, b, c, report))
        return LineOutcome::Broken;
    } else {
      known = false;
    }
    if (known) {
      report += static_cast<long long>(s.utcOffsetHours) * 60;
      if (std::llabs(report - l.localMinutes) > 2) v.stampDeviates = 1;
    }
  }

  // Position forms.
  const char type = v.dataTypeChar;
  if (IsPositionType(type)) {
    // '=' and '@' positions carry the messaging mark.
    if (type == '=' || type == '@') v.messagingMark = "'";
    const std::size_t d = p.find('.');
    // A point at index 5 is the plain form without a time ("!DDMM.mm"). A point at index 12 is the
    // plain form after a 7-character time ("@DDHHMMzDDMM.mm").
    if (d == 5 || d == 12) {
      // Only a 'z' time that agreed with the reception is kept (DDHHMM) for the stamp test near
      // the end.
      if (p.size() >= 8 && p[7] == 'z' && v.stampDeviates == 0) l.reportStamp = std::string(p.substr(1, 6));
      if (!reception::DecodePlainForm(v)) return LineOutcome::NoPosition;
    }
  } else if (type == '$') {
    // The NMEA form's result is not checked here; missing texts are caught by the position checks
    // below.
    reception::DecodeNmeaForm(v);
  }
  if ((v.latText.empty() || v.lonText.empty()) && IsPositionType(type)) {
    // A position type whose plain form set no texts is read as the compressed form.
    if (!reception::DecodeCompressedForm(v)) return LineOutcome::NoPosition;
  }
  if ((type == '`' || type == '\'') && v.destinationCall.size() >= 6) {
    // The Mic-E form also needs a destination of at least 6 characters.
    if (!reception::DecodeMicEForm(v)) return LineOutcome::NoPosition;
    // A comment that starts with a letter, "Z" included, or a digit keeps it.
    if (p.size() >= 10 && p[9] == 'Z' && !TrimView(p.substr(10)).empty()) v.decodedComment = TrimView(p.substr(9));
  }

  // Messages.
  if (type == ':' && !v.callText.empty() && !v.destinationCall.empty() && onMessage) onMessage(l);

  // Completion.
  if (!v.decodedComment.empty()) reception::StripAltitude(v.decodedComment);
  // Lines of every form that still lack either text end here, messages included unless some form
  // set them.
  if (v.latText.empty() || v.lonText.empty()) return LineOutcome::NoPosition;
  if (!l.reportStamp.empty()) {
    // DDHHMM is compared as a number with the UTC day, hour and minute of the reception. E.g.
    // stamp 151230 against 12:31 on day 15 (151231) passes, but against 12:32 it gives BadStamp.
    const double stamp = LeadingNumber(l.reportStamp);
    const double received = l.utcDay * 10000.0 + l.utcHour * 100.0 + l.utcMinute;
    if (std::fabs(stamp - received) > 1) return LineOutcome::BadStamp;
  }
  // The conversion is skipped only when both texts are these exact placeholders.
  if (v.latText != "YYYY" || v.lonText != "XXXX") reception::LatLonFromTexts(v);
  if (!std::isfinite(v.latitude) || !std::isfinite(v.longitude) || std::fabs(v.latitude) > 90.0 ||
      std::fabs(v.longitude) > 180.0)
    return LineOutcome::NoPosition;
  // Latitudes within 0.01 degree of the equator count as no position.
  if (std::fabs(v.latitude) <= 0.01) return LineOutcome::NoPosition;
  // Adds 0.00005 and then restores the sign of the original value: 10.0 becomes 10.00005, -10.0
  // becomes -9.99995, and 0 stays 0.
  v.projectedLatitude = Sign(v.latitude) * std::fabs(v.latitude + 0.00005);
  v.projectedLongitude = Sign(v.longitude) * std::fabs(v.longitude + 0.00005);
  double easting = std::nan(""), northing = std::nan("");
  // Projects onto the map's own meridian and false easting, so records share the map's grid.
  geodesy::ConvertLatLonToUtm(v.projectedLongitude, v.projectedLatitude, s.mapCentralMeridian, easting, northing,
                              s.mapFalseEasting);
  if (!std::isfinite(easting) || !std::isfinite(northing)) return LineOutcome::NoPosition;
  // Keeps both values within the 9 characters of PositionText (9999.000 km).
  if (std::fabs(northing) > 9999000.0 || std::fabs(easting) > 9999000.0) return LineOutcome::NoPosition;
  v.northing = northing;
  v.easting = easting;
  return LineOutcome::Record;
}

// Handles a message only when the second colon stands at 1-based position 5 to 11 of the trimmed
// text after the type character, and only when it is addressed to the transmit or user call. Text
// messages are shown, logged and answered; "mok" and "ack" messages acknowledge.
void HandleInternetMessage(const InternetLine& l, reception::ReceptionState& st, reception::ChatPanel& chat,
                           const reception::ReceptionPorts& ports) {
  const reception::ReceptionSettings& s = st.settings();
  const std::string_view body = l.v.payloadText;
  if (body.empty()) return;
  const std::string_view afterFirst = TrimView(body.substr(1));
  const std::size_t k0 = afterFirst.find(':');
  if (k0 == std::string_view::npos) return;
  const std::size_t k = k0 + 1;  // 1-based
  // E.g. ":DL1AB    :hi" gives "DL1AB    :hi", with the colon at k = 10.
  if (k < 5 || k > 11) return;
  const std::string t = Trim(body);
  const reception::MessageView fields(t, k - 1);
  const std::string addressee = reception::UpperCase(fields.Addressee());
  if (addressee != Trim(s.txCall) && addressee != Trim(s.userCall)) return;
  const std::string sender = reception::Printable(l.v.callText.str());

  const std::string kind(fields.Kind());
  if (kind != "mok" && kind != "ack") {
    // The chat line is 100 characters: sender in 0-8, ':' at 9, addressee in 10-18, ':' at 19, and
    // the text in 20-99. Each field is cut to fit.
    std::string chatLine(100, ' ');
    chatLine.replace(0, std::min<std::size_t>(sender.size(), 9), sender.substr(0, 9));
    chatLine[9] = ':';
    chatLine.replace(10, std::min<std::size_t>(addressee.size(), 9), addressee.substr(0, 9));
    chatLine[19] = ':';
    const std::string text = reception::Printable(TrimRight(fields.Text()));
    chatLine.replace(20, std::min<std::size_t>(text.size(), 80), text.substr(0, 80));
    const std::string wanted = Trim(chatLine);
    // A '{' anywhere makes the message numbered; it is answered, and checked against all chat
    // lines.
    const bool numbered = t.find('{') != std::string::npos;

    bool seen = Trim(chat.Line(7)) == wanted;
    for (int i = 0; i < 8 && numbered && !seen; ++i) seen = Trim(chat.Line(i)) == wanted;
    const auto logPath = reception::FindFileInFolder(reception::LogFolder(s.dataFolder), "_CHATLOG.TXT");
    if (!seen) {
      std::string log;
      if (ReadWholeFile(logPath, log)) {  // a missing or unreadable log counts as empty
        for (const std::string& entry : SplitLines(log)) {
          if (TrimView(std::string_view(entry)).empty()) continue;
          const std::string_view trimmed = TrimView(std::string_view(entry));
          // Log entries start with "YYYYMMDD HHMM" and two blanks (8+1+4+2 = 15 characters), so
          // the chat text begins at 15.
          if (trimmed.size() >= 16 && TrimView(trimmed.substr(15)) == wanted) {
            seen = true;
            break;
          }
        }
      }
    }
    if (!seen) {
      // Only a message not seen before sounds, scrolls in, is logged and, if numbered, answered.
      if (s.toneOn) ports.window.Beep();
      chat.ScrollIn(chatLine, reception::kChatToUser);
      const reception::LocalTime now = ports.window.Now();
      std::string entry;
      AppendDigits(entry, now.year, 4);
      AppendDigits(entry, now.month, 2);
      AppendDigits(entry, now.day, 2);
      entry += ' ';
      AppendDigits(entry, now.hour, 2);
      AppendDigits(entry, now.minute, 2);
      entry += "  " + Trim(chat.Line(7)) + "\r\n";
      const reception::LogAppend logged = reception::AppendToLog(logPath, entry);
      // The monitor list is told only when noting the untouched log reports a change.
      if (logged.leftAlone && reception::NoteLogLeftAlone(st, logged.notice)) ports.monitorList.MonitorLinesChanged();
      if (!chat.Visible()) chat.OpenForUser();
      if (numbered) {
        const std::string number = reception::WithoutControlBytes(Trim(AfterBrace(t)));
        // E.g. sender "DL1AB" with number "12" sends ":DL1AB    :mok12".
        ports.messages.SendAprsMessage(":" + Pad9(reception::WithoutControlBytes(sender)) + ":mok" + number);
      }
    }
  }
  // Read again from the whole trimmed text for every addressed message. Only "mok" or "ack" reach
  // Acknowledge with their number.
  const reception::MessageView ack(t);
  if (ack.Kind() == "mok" || ack.Kind() == "ack") {
    chat.Acknowledge(ack.AckNumber());
  }
}

InternetPass::InternetPass(reception::ReceptionState& state, const reception::ReceptionPorts& ports,
                           reception::ChatPanel& chat, InternetControls& controls, InfoNewestReport& info,
                           const reception::SymbolTable& symbols)
    : st_(state), ports_(ports), chat_(chat), controls_(controls), info_(info), symbols_(symbols) {}

// Both values are reset here, so EndOfPass sees only this pass.
void InternetPass::Run(std::string& lines, const PassOptions& options) {
  level_ = 0;
  lastSource_.clear();
  for (;;) {
    const std::size_t end = lines.find("\r\n");
    // Stops at the first incomplete line, at an empty line at the front, or once the buffer holds
    // 40 bytes or fewer. Whatever remains stays in lines for the next call.
    if (end == std::string::npos || end == 0 || lines.size() <= 40) break;
    const std::string raw = lines.substr(0, end);
    // The line is removed before it is processed, so a line that throws is not read again.
    lines.erase(0, end + 2);
    ++linesRead_;
    try {
      lastOutcome_ = ProcessLine(raw);
    } catch (const std::exception&) {
      // Whatever went wrong concerns this line only.
      lastOutcome_ = LineOutcome::Broken;
    }
  }
  // Runs once for every call, even when no line was taken.
  EndOfPass(options);
}

// Reads the settings again for every line. Only a Record of the MONI 1 call is stored; every other
// call gives NotWatched.
LineOutcome InternetPass::ProcessLine(std::string_view raw) {
  lastSource_.clear();
  const reception::ReceptionSettings& s = st_.settings();
  LineSettings ls;
  ls.utcOffsetHours = s.utcOffsetHours;
  ls.txCall = s.txCall;
  ls.mapCentralMeridian = s.mapCentralMeridian;
  ls.mapFalseEasting = s.mapFalseEasting;
  // The track's record at index MoniOneCount serves as the newest one for the time filter.
  const std::string newest(
      RecordView(st_.stations.MoniOneTrack()[static_cast<std::size_t>(st_.stations.MoniOneCount())]).Stamp());
  const LineOutcome outcome = DecodeInternetLine(
      raw, newest, ls, line_, [this](const InternetLine& l) { HandleInternetMessage(l, st_, chat_, ports_); });
  // The call is kept even for lines that are not stored; after the loop it is the last line's call
  // that EndOfPass checks.
  lastSource_ = line_.v.callText.str();
  if (outcome != LineOutcome::Record) return outcome;
  if (line_.v.callText != s.moniOneCall || s.moniOneCall.empty()) return LineOutcome::NotWatched;
  StoreRecord(line_);
  ++linesStored_;
  // level_ stays raised for the rest of the pass once a record joined the track, so later stored
  // lines refresh as well.
  if (level_ >= 1) RefreshMoniOne(line_);
  return LineOutcome::Record;
}

void InternetPass::StoreRecord(const InternetLine& l) {
  const reception::ReceptionSettings& s = st_.settings();
  const FrameValues& v = l.v;

  // The record.
  const std::int64_t northM = TruncateMetres(v.northing);
  // The northing is truncated and the easting floored, and the km values come from those whole
  // metres. E.g. a northing of 5432109.9 m becomes 5432109, " 5432.109" and 5432.109 km.
  const std::int64_t eastM = FloorMetres(v.easting);
  const std::string northText = PositionText(northM);
  const std::string eastText = PositionText(eastM);
  const double northKm = static_cast<double>(northM) / 1000.0;
  const double eastKm = static_cast<double>(eastM) / 1000.0;
  const reception::RecordSymbol sym = reception::CompleteSymbol(v.symbolText, symbols_);
  // The completed symbol's index is kept in the state; index 101 marks an emergency below.
  st_.symbolIndex = sym.index;
  const std::string comment = reception::Printable(reception::CutComment(v.decodedComment));
  const reception::RecordParts parts{l.date,
                                     l.time,
                                     v.stampDeviates == 1,
                                     std::string(1, reception::kPointMark) + northText + eastText,
                                     v.messagingMark.str(),
                                     reception::Printable(v.callText.str()),
                                     comment,
                                     reception::Printable(v.viaText.str()),
                                     reception::Printable(sym.symbol),
                                     reception::Printable(sym.name)};
  std::string record = parts.BuildClipped();

  // MONI 1 merge: the track in time order, the record added when it is newer.
  const auto later = [&record](const std::string& newest) {
    // Newer means more than 1 minute later, or exactly 1 minute later at a different position or
    // comment. A newest record with an unreadable date never blocks; a record with an unreadable
    // date is never newer. E.g. newest 12:00 and a record at 12:01 with the same text: not added.
    long long n = 0, r = 0;
    if (!RecordMinutes(newest, n)) return true;  // a newest record without a readable date cannot hold newer ones back
    if (!RecordMinutes(record, r)) return false;
    const long long d = r - n;
    return d > 1 || (d > 0 && RecordView(record).PositionToComment() != RecordView(newest).PositionToComment());
  };
  // Only a record that joined the track raises the level or can raise an emergency.
  if (st_.stations.MergeWatched(record, later)) {
    level_ = std::max(level_, reception::kLevelMoniOne);
    if (sym.index == 101 || v.emergencyFlag == 1) {
      // The record is marked before the MONI ALL merge, so that store gets the marked text too.
      reception::MarkEmergency(record);
      reception::RecordEmergency(st_, ports_, parts, northText, eastText, northKm, eastKm, true);
      level_ = reception::kLevelEmergency;
    }
  }

  // MONI ALL: the same report is stored once; a later copy may bring its comment.
  st_.stations.Merge(record, s.moniAllLimit);
  // The MONI ALL merge above and these logs run for every stored line, whether or not the track
  // took it.
  reception::AppendToReportLogs(st_, ports_, record);

  // MONI 1 track upkeep and its log file.
  st_.stations.KeepTrackBounds(s.smartLog, s.moniOneTrackLimit);
  // The track is trimmed after both merges, and then its log file is rewritten from it.
  reception::RewriteMoniOneLog(st_, ports_);
}

void InternetPass::RefreshMoniOne(const InternetLine& l) {
  // The newest slot is renewed before the alarm and follow step reads it.
  st_.stations.RenewNewest();
  reception::MoniOneAlarmAndFollow(st_, ports_, l.v.callText.str(), l.date, l.time);
}

void InternetPass::EndOfPass(const PassOptions& options) {
  const reception::ReceptionSettings& s = st_.settings();
  // Sounds only above level 1.
  if (level_ > 1 && s.toneOn) ports_.window.Beep();
  // A report of the INFO panel's station: the panel follows it to the newest slot.
  if (!lastSource_.empty() && st_.info.StationReported(lastSource_, st_.stations, s.moniOneCall)) {
    // Only the last line's call is checked against the INFO panel's station.
    if (st_.info.Visible()) ports_.info.ShowWxInfoForRecord(st_.info.Record());
    ports_.info.RefreshInfoPanel();
    if (st_.info.Visible()) info_.ShowNewestReport();
  }
  // The viewer is closed and the notice hidden at the end of every pass.
  ports_.map.ClosePictureViewer();
  controls_.HideNotice();
  // At emergency level the emergency view is shown instead of a map redraw. Otherwise the map is
  // redrawn unless both a scan is busy and area support is on.
  if (level_ == reception::kLevelEmergency)
    ports_.emergency.Show();
  else if (!options.scanBusy || !options.areaSupportOn)
    ports_.map.DrawMap();
}

}  // namespace zeblon::internet
