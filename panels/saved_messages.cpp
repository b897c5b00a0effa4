/*
 * Shows the saved chat log, keeps it short, empties it for DELETE SAVED, and picks calls out of
 * chat lines, marked text and the report log. ShowSavedLog creates a missing log, reads it, cuts a
 * long one and returns its text; both rewrites of the file go through WriteFileAtomically.
 */
#include "panels/saved_messages.h"

#include <algorithm>
#include <system_error>

#include "platform/append_file.h"
#include "reception/messages.h"
#include "reception/station_record.h"
#include "settings/text_files.h"

namespace zeblon::panels {

namespace fs = std::filesystem;

namespace {

// A log of 120 lines stays whole, while one of 121 loses its first 21 lines.
constexpr std::size_t kCutAt = 121;  // lines from which the log is cut
constexpr std::size_t kKept = 100;   // lines it keeps then

std::vector<std::string> LogLines(std::string_view bytes) {
  std::vector<std::string> lines = SplitLines(bytes);
  // The last line end does not start another line.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace

SavedLog ShowSavedLog(const fs::path& log) {
  SavedLog r;
  std::error_code ec;
  if (!fs::exists(log, ec)) {
    if (!platform::MakeFileWhereMissing(log)) {
      r.ok = false;
      r.error = "CANNOT CREATE " + log.string();
      return r;
    }
  }
  std::string bytes;
  if (!ReadWholeFile(log, bytes)) {
    r.ok = false;
    r.error = "CANNOT READ " + log.string();
    return r;
  }
  std::vector<std::string> lines = LogLines(bytes);
  r.lines = lines.size();
  if (lines.size() >= kCutAt) {
    // The erase keeps the last kKept lines by their place in the file, and only those are sorted
    // afterwards, so an early line that would sort late is still dropped.
    lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(kKept));
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    if (WriteFileAtomically(log, out, &r.error)) {
      r.cut = true;
    } else {
      r.ok = false;  // the log stays as it was; the window shows what would be kept
    }
  }
  for (const std::string& l : lines) r.text += l + "\r\n";
  return r;
}

bool DeleteSavedLog(const fs::path& log, const std::vector<std::string>& chatLines, const reception::LocalTime& now,
                    std::string* error) {
  std::string out;
  for (const std::string& l : chatLines)
    if (!Trim(l).empty()) out += reception::ChatLogLine(now, l, true);
  return WriteFileAtomically(log, out, error);
}

std::string CallFromChatLine(std::string_view line, int caret) {
  if (caret < 10) return reception::ChatLineSender(line);
  if (caret > 10) return reception::ChatLineAddressee(line);
  return {};
}

std::string CallFromMarkedText(std::string_view marked) {
  std::string call = Trim(marked);
  if (!call.empty() && call[0] == ':') call = Trim(std::string_view(call).substr(1));
  return call;
}

int LastRecordOfCall(const std::vector<std::string>& log, int count, std::string_view call) {
  // The search starts at count or at the log's last slot, whichever is lower, and never tests slot
  // 0: with count 5 and a log of 3 lines only slots 2 and 1 are checked.
  const int last = std::min<int>(count, static_cast<int>(log.size()) - 1);
  for (int i = last; i >= 1; --i)
    if (reception::RecordView(log[static_cast<std::size_t>(i)]).CallView() == call) return i;
  return 0;
}

}  // namespace zeblon::panels
