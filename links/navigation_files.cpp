/*
 * Ends the GPS navigation recording's files at shutdown and decides at start-up whether the
 * recording runs. EndRecordedRoute resolves and makes the navigation folder, then hands the
 * state's record, open line and position texts to WriteNavigationFiles. That function builds the
 * STOP line with NavigationStopLine, appends it to the way file and rewrites the two
 * current-position files. NavigationRecordingWanted looks only at the GPS source text and at what
 * the folder holds.
 */
#include "links/navigation_files.h"

#include "geodesy/text.h"
#include "platform/append_file.h"
#include "platform/paths.h"
#include "platform/safe_file.h"
#include "settings/text_files.h"

namespace zeblon::links {

namespace {

// The navigation folder, C:\MAP\<map system> below the program folder, as named.
std::string NavigationFolder(std::string_view map_system, const std::filesystem::path& program_folder) {
  return platform::WindowsPathToLinux("C:\\MAP\\" + std::string(map_system), program_folder);
}

}  // namespace

std::string NavigationStopLine(std::string_view record) {
  std::string line = std::string(record) + " STOP   ZEBLON_NAVIGATION_ENDED";
  // resize pads or cuts to 54 characters, so the tail always starts in the same column. A
  // 6-character record gives 6 + 31 = 37 characters, padded with 17 spaces, plus the 14-character
  // tail: 68.
  line.resize(54, ' ');
  return line + "@(xxx)@yyy@zzz";
}

bool WriteNavigationFiles(const std::filesystem::path& folder, std::string_view record, std::string& navigation_line,
                          std::string_view north, std::string_view east, std::string* refusal) {
  std::string stop = NavigationStopLine(record);
  ConvertToDosCodePage(stop);
  stop = TrimRight(stop);
  std::string way;
  // An open way line has no line end yet, so one is written before the STOP line.
  if (!navigation_line.empty()) way += "\r\n";
  way += stop + "\r\n";
  bool ok = true;
  // Only a plain file: a FIFO or a device in its place is left alone.
  ok = platform::AppendToPlainFile(folder / "QTHWAY.TXT", way) && ok;
  // The first refusal of the two rewrites is the one told.
  std::string first, second;
  const bool act = WriteFileAtomically(folder / "QTHACT.TXT", stop + "\r\n", &first);
  // Both rewrites run even when the first has failed, so one refusal never blocks the other file.
  const bool position =
      WriteFileAtomically(folder / "QTHACTPR.TXT", "\xFE" + std::string(north) + std::string(east) + "\r\n", &second);
  // A failed append to the way file still leaves the refusal empty when both rewrites succeeded;
  // only the return value shows it.
  if (refusal != nullptr) *refusal = !act ? first : !position ? second : std::string();
  // The STOP line becomes the open line whatever the writes gave.
  navigation_line = stop;
  return ok && act && position;
}

bool EndRecordedRoute(NavigationState& nav, std::string_view map_system, const std::filesystem::path& program_folder,
                      std::string* refusal) {
  // With no recording running, nothing is written and the shutdown counts it as success.
  if (nav.NavigationActive != 1 || nav.NavigationRecording != 1) return true;
  const std::filesystem::path folder = platform::ResolveOrSame(NavigationFolder(map_system, program_folder));
  std::error_code ec;
  // The error of a folder that cannot be made is dropped here; the writes that follow then fail
  // and give the result.
  std::filesystem::create_directories(folder, ec);
  return WriteNavigationFiles(folder, nav.NavigationRecord, nav.NavigationLine, nav.GpsNorthText, nav.GpsEastText,
                              refusal);
}

bool NavigationRecordingWanted(std::string_view gps_source, std::string_view map_system,
                               const std::filesystem::path& program_folder) {
  // The source needs a leading number above zero and the upper-case word SAVE, since find is
  // case-sensitive.
  if (LeadingNumber(gps_source) <= 0 || gps_source.find("SAVE") == std::string_view::npos) return false;
  const auto nav = platform::ResolveCaseInsensitive(NavigationFolder(map_system, program_folder));
  std::error_code ec;
  if (!nav || !std::filesystem::is_directory(*nav, ec)) return false;
  // An error while listing ends the loop with false. Only a regular file counts, so a folder
  // holding only subfolders gives false.
  for (std::filesystem::directory_iterator it(*nav, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) return true;
  }
  return false;
}

}  // namespace zeblon::links
