/*
 * Opens, rebuilds and rewrites the MONI 1 log. OpenMoniOneLog prepares the folder and file and
 * reads the records; WriteMoniOneLog turns records into text and replaces the file whole.
 * RestoreMoniOneLog chains these: open, cut older trips, write, then read back.
 */
#include "reception/moni_one_log.h"

#include <algorithm>
#include <system_error>

#include "platform/append_file.h"
#include "platform/safe_file.h"
#include "settings/text_files.h"

namespace zeblon::reception {

namespace fs = std::filesystem;

std::size_t RecordsBeforeLastGap(std::span<const std::string> records, long days) {
  std::size_t before = 0;
  // Each gap found overwrites `before`, so the last one wins: day numbers 10, 12, 45, 47 with days
  // 30 give 45−12=33 > 30, so before is 2.
  for (std::size_t i = 0; i + 1 < records.size(); ++i) {
    if (RecordDayNumber(records[i + 1]) - RecordDayNumber(records[i]) > days) before = i + 1;
  }
  return before;
}

std::string MoniOneLogText(std::span<const std::string> records) {
  std::string text;
  text.reserve(records.size() * 110);
  for (const std::string& record : records) {
    const std::string line = TrimRight(record);
    // Blank records are skipped so they leave no empty CR LF lines.
    if (line.empty()) continue;
    text += line;
    text += "\r\n";
  }
  return text;
}

bool WriteMoniOneLog(const fs::path& path, std::span<const std::string> records, std::string* error) {
  // Replaced whole: a crash in the middle leaves the old log, never a cut one.
  return platform::WriteFileAtomically(path, MoniOneLogText(records), error);
}

MoniOneLogFile OpenMoniOneLog(const fs::path& path) {
  MoniOneLogFile log;
  std::error_code ec;
  const fs::path folder = path.parent_path();
  if (!fs::is_directory(folder, ec)) {
    log.folderMissing = true;
    fs::create_directories(folder, ec);
  }
  // Leftovers of a killed rewrite are removed before reading, so they cannot linger beside the
  // log.
  platform::RemoveLeftoverTemporaryFiles(folder);
  platform::MakeFileWhereMissing(path);
  std::string bytes;
  log.read = ReadWholeFile(path, bytes);
  if (log.read) log.records = MoniOneRecordsOf(bytes);
  return log;
}

MoniOneLogFile RestoreMoniOneLog(const fs::path& path) {
  MoniOneLogFile log = OpenMoniOneLog(path);
  // An unreadable log is left alone, since rewriting its empty record list would erase it.
  if (!log.read) return log;
  const std::size_t before = RecordsBeforeLastGap(log.records, kStartUpGapDays);
  log.records.erase(log.records.begin(), log.records.begin() + static_cast<std::ptrdiff_t>(before));
  log.rewritten = WriteMoniOneLog(path, log.records, &log.writeError);
  // The store holds what the file holds.
  std::string bytes;
  // If the read-back fails, the records stay the cut list just written.
  if (log.rewritten && ReadWholeFile(path, bytes)) log.records = MoniOneRecordsOf(bytes);
  return log;
}

}  // namespace zeblon::reception
