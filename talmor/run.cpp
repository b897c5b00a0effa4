/*
 * Implements the shared run helpers: the local clock read through localtime_r, the source listing
 * filtered by extension, the folder checks, and StartRun, which chains CheckFolders, the removal
 * of leftover temporary files and ListSourceFiles before any converter writes. A converter then
 * builds one ProgressLine per file and calls DeleteSource only once that file's result is written.
 * Failures come back as upper-case warning texts ending in " !".
 */
#include "talmor/run.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "geodesy/text.h"
#include "platform/paths.h"
#include "platform/safe_file.h"

namespace talmor {

namespace {

// The name's tail and the extension are compared in upper case, so "a.bmp" matches ".BMP"; a name
// shorter than the extension never matches.
bool EndsWithNoCase(std::string_view name, std::string_view ext) {
  if (name.size() < ext.size()) return false;
  return platform::UpperAscii(name.substr(name.size() - ext.size())) == platform::UpperAscii(ext);
}

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

std::string ClockTimeOfDay() {
  const std::tm t = LocalNow();
  // Each field becomes two digits by /10 and %10, so 9:05:07 gives "09:05:07"; text[8] ends the
  // string.
  char text[9];
  text[0] = static_cast<char>('0' + t.tm_hour / 10);
  text[1] = static_cast<char>('0' + t.tm_hour % 10);
  text[2] = ':';
  text[3] = static_cast<char>('0' + t.tm_min / 10);
  text[4] = static_cast<char>('0' + t.tm_min % 10);
  text[5] = ':';
  text[6] = static_cast<char>('0' + t.tm_sec / 10);
  text[7] = static_cast<char>('0' + t.tm_sec % 10);
  text[8] = 0;
  return text;
}

double ClockSecondsNow() {
  const std::tm t = LocalNow();
  // For example, 13:02:05 gives 46800 + 120 + 5 = 46925 seconds.
  return t.tm_hour * 3600.0 + t.tm_min * 60.0 + t.tm_sec;
}

bool ListSourceFiles(const fs::path& folder, const std::vector<std::string>& extensions,
                     std::vector<std::string>& names, std::string& error) {
  names.clear();
  std::vector<std::string> all;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    error = "CANNOT READ THE SOURCE FOLDER " + folder.string() + " (" + ec.message() + ") !";
    return false;
  }
  // A failed increment sets ec and leaves the loop; ec is tested after the loop, so a partly read
  // folder is refused rather than half listed.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;  // hidden
    std::error_code kind;
    // An entry whose kind cannot be read goes into its own error code and is skipped, not counted
    // as a listing failure.
    if (!it->is_regular_file(kind)) continue;
    all.push_back(name);
  }
  if (ec) {
    error = "CANNOT READ THE SOURCE FOLDER " + folder.string() + " (" + ec.message() + ") !";
    return false;
  }
  std::sort(all.begin(), all.end());  // a listing order that does not depend on the disk
  // Extensions form the outer loop, so names are grouped by extension in the order given, each
  // group sorted; a name is added once for each extension it matches.
  for (const auto& ext : extensions)
    for (const auto& name : all)
      if (EndsWithNoCase(name, ext)) names.push_back(name);
  return true;
}

std::string BaseNameBeforeBmp(std::string_view file_name) {
  const std::string upper = platform::UpperAscii(file_name);
  const auto at = upper.find(".BMP");
  // With no ".BMP" the position is npos and substr keeps the whole name; "ABCD.bmp.old" gives
  // "ABCD".
  return std::string(file_name.substr(0, at));
}

void SortUnique(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end());
  // unique drops only adjacent repeats, so the sort above is needed.
  names.erase(std::unique(names.begin(), names.end()), names.end());
}

fs::path FileInFolder(const fs::path& folder, const std::string& name) {
  const fs::path exact = folder / name;
  std::error_code ec;
  // The exact name is tried first; when neither lookup finds a file, the path as written is
  // returned, so a later open reports that name.
  if (fs::exists(exact, ec)) return exact;
  if (auto found = platform::ResolveCaseInsensitive(exact)) return *found;
  return exact;
}

std::string CheckFolders(const std::vector<fs::path>& folders, const fs::path& source, const fs::path& destination,
                         std::string_view different) {
  // Every ordered pair is tested, so PathInside runs both ways: the destination inside the source
  // and the source inside the destination are both refused.
  for (std::size_t i = 0; i < folders.size(); ++i)
    for (std::size_t j = 0; j < folders.size(); ++j)
      if (i != j && (platform::SamePath(folders[i], folders[j]) || platform::PathInside(folders[i], folders[j])))
        return std::string(different);
  std::error_code ec;
  // The source needs read and search rights to be listed and opened; the destination needs write
  // and search rights to create files.
  if (!fs::is_directory(source, ec) || ::access(source.c_str(), R_OK | X_OK) != 0)
    return "CANNOT READ THE SOURCE FOLDER " + source.string() + " !";
  if (!fs::is_directory(destination, ec) || ::access(destination.c_str(), W_OK | X_OK) != 0)
    return "CANNOT WRITE INTO THE DESTINATION FOLDER " + destination.string() + " !";
  return {};
}

std::optional<RunResult> StartRun(const std::vector<fs::path>& folders, std::string_view different,
                                  const std::vector<std::string>& extensions, RunWindow& window,
                                  std::vector<std::string>& files) {
  const fs::path& source = folders.at(0);
  if (std::string why = CheckFolders(folders, source, folders.at(1), different); !why.empty())
    return RunResult{RunEnd::Refused, why};
  // Files that a killed run was writing into the other folders go first: those
  // of the files a run writes there, which carry the sources' extensions, also
  // when the file was new; only those of a TALMOR still at work there stay.
  const auto written_here = [&extensions](std::string_view target) {
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](const std::string& ext) { return EndsWithNoCase(target, ext); });
  };
  // The loop starts at 1, so the source folder is never cleaned.
  for (std::size_t i = 1; i < folders.size(); ++i) platform::RemoveLeftoverTemporaryFilesOf(folders[i], written_here);
  std::string error;
  if (!ListSourceFiles(source, extensions, files, error)) return RunResult{RunEnd::Refused, error};
  if (files.size() > kMaxSourceFiles)
    return RunResult{RunEnd::Refused, "MORE THAN 10000 SOURCE FILES IN " + source.string() + " !"};
  if (files.empty()) {
    window.Append(std::string(kLineBreak) + "NO SOURCE DATA FOUND !" + std::string(kLineBreak));
    return RunResult{RunEnd::NoSourceData, {}};
  }
  return std::nullopt;
}

std::string ProgressLine(const std::string& name, std::size_t i, std::size_t total, std::string_view tail) {
  return name + "  " + NumberTextUntrimmed(static_cast<double>(i)) + "/" + NumberText(static_cast<double>(total)) +
         std::string(tail) + std::string(kLineBreak);
}

bool DeleteSource(const fs::path& file, std::string& error) {
  std::error_code ec;
  // remove returns false without an error code for a file that is already gone; that also counts
  // as a failure, and its message then has no reason in brackets.
  if (!fs::remove(file, ec) || ec) {
    error = "CANNOT DELETE THE SOURCE FILE " + file.string() + (ec ? " (" + ec.message() + ")" : "") + " !";
    return false;
  }
  return true;
}

}  // namespace talmor
