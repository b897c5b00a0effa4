#include "links/track_import.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "geodesy/text.h"
#include "platform/paths.h"
#include "platform/safe_file.h"
#include "settings/settings.h"

namespace zeblon::links {
namespace fs = std::filesystem;
namespace {

bool IsBlank(const std::string& line) { return Trim(line).empty(); }

// A field of a TRK or VEC line, or of a way log line: its first column (1-based)
// and its width.
struct LineField {
  size_t from, count;
};
constexpr LineField kTrackTime{21, 13};         // YYYYMMDD HHMM
constexpr LineField kTrackShortTime{23, 11};    // YYMMDD HHMM, within kTrackTime
constexpr LineField kTrackNorthKm{2, 5};        // the whole km of the northing
constexpr LineField kTrackNorthLastFour{3, 4};  // their last four digits
constexpr LineField kTrackEastKm{11, 5};        // the whole km of the easting
constexpr LineField kWayLogTime{11, 11};        // YYMMDD HHMM

// A field of a line; shorter when the line ends first.
std::string FieldOf(const std::string& line, LineField f) {
  if (line.size() < f.from) return {};
  return line.substr(f.from - 1, f.count);
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

// Reads the lines of `file`; false, with "CANNOT READ <file> (<reason>)" in
// `why` when given, where it cannot be read.
bool ReadLines(const fs::path& file, std::vector<std::string>& lines, std::string* why = nullptr) {
  std::string bytes, reason;
  if (!ReadWholeFile(file, bytes, &reason)) {
    if (why != nullptr) *why = "CANNOT READ " + file.string() + " (" + reason + ")";
    return false;
  }
  lines = SplitLines(bytes);
  return true;
}

// Replaces `target` with the lines (platform::WriteFileAtomically: a temporary
// file beside the target, flushed, renamed over it); false with the target
// untouched, and the writer's "CANNOT WRITE <target> (<reason>)" in `why`, when
// any step fails.
bool WriteLines(const fs::path& target, const std::vector<std::string>& lines, std::string* why) {
  return WriteFileAtomically(target, JoinLines(lines), why);
}

// Notes `refusal` among `refusals` unless it is there already.
void NoteRefusal(std::vector<std::string>& refusals, const std::string& refusal) {
  if (std::find(refusals.begin(), refusals.end(), refusal) == refusals.end()) refusals.push_back(refusal);
}

}  // namespace

std::string TrackLineKey(const std::string& line) { return FieldOf(line, kTrackTime); }

bool IsTrackPointLine(std::string_view line) {
  // A position text: blanks in front, an optional "-", digits with at most one
  // point. The GPS reader puts the sign in the first column with the blanks
  // behind it ("-  32.254"); converted files have it before the digits ("  -32.254").
  const auto position = [](std::string_view field) {
    std::string_view text = TrimView(field);
    if (!text.empty() && text[0] == '-') text = TrimView(text.substr(1));
    std::size_t i = 0;
    bool digit = false, point = false;
    for (; i < text.size(); ++i) {
      if (text[i] >= '0' && text[i] <= '9') {
        digit = true;
      } else if (text[i] == '.' && !point) {
        point = true;
      } else {
        return false;
      }
    }
    return digit;
  };
  const auto within = [&line](std::size_t at, int low, int high) {
    const int v = ReadTwoDigits(line, at);
    return v >= low && v <= high;
  };
  constexpr std::size_t kEnd = 33;  // the time's last column
  return line.size() >= kEnd && line[0] == '\xFE' && position(line.substr(1, 9)) && position(line.substr(10, 9)) &&
         line[19] == ' ' && within(20, 0, 99) && within(22, 0, 99) && within(24, 1, 12) && within(26, 1, 31) &&
         line[28] == ' ' && within(29, 0, 23) && within(31, 0, 59);
}

std::string WayLogLineKey(const std::string& line) { return FieldOf(line, kWayLogTime); }

std::vector<std::string> MergeTrackLines(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::string> out;
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const std::string ka = TrackLineKey(a[i]);
    const std::string kb = TrackLineKey(b[j]);
    if (ka < kb) {
      if (!IsBlank(a[i])) out.push_back(a[i]);
      ++i;
    } else if (ka == kb) {
      if (!IsBlank(a[i])) out.push_back(a[i]);
      ++i;
      ++j;
    } else {
      out.push_back(b[j]);
      ++j;
    }
  }
  for (; i < a.size(); ++i) {
    if (!IsBlank(a[i])) out.push_back(a[i]);
  }
  for (; j < b.size(); ++j) out.push_back(b[j]);
  return out;
}

std::optional<std::string> WayLogSummaryLine(const std::vector<std::string>& vec_lines,
                                             const std::string& vec_file_name) {
  const std::string* candidate = nullptr;
  double n0 = 0, e0 = 0;
  float best = 0;
  for (const std::string& line : vec_lines) {
    if (IsBlank(line)) continue;
    const double n = LeadingNumber(FieldOf(line, kTrackNorthKm));
    const double e = LeadingNumber(FieldOf(line, kTrackEastKm));
    if (candidate == nullptr) {
      candidate = &line;
      n0 = n;
      e0 = e;
      continue;
    }
    const float d = std::sqrt(static_cast<float>((n - n0) * (n - n0) + (e - e0) * (e - e0)));
    if (d >= best) {
      candidate = &line;
      best = d;
    }
  }
  if (candidate == nullptr) return std::nullopt;
  const std::string& c = *candidate;
  const std::string tail = vec_file_name.size() > 2 ? vec_file_name.substr(2) : std::string();
  return FieldOf(c, kTrackNorthLastFour) + FieldOf(c, kTrackEastKm) + " " + FieldOf(c, kTrackShortTime) +
         " OUT_A  OUTDOOR_ACT TK" + tail;
}

std::vector<std::string> InsertWayLogLine(const std::vector<std::string>& log_lines, const std::string& summary) {
  const std::string t = WayLogLineKey(summary);
  std::vector<std::string> out;
  bool inserted = false;
  for (const std::string& line : log_lines) {
    if (!inserted) {
      const std::string k = WayLogLineKey(line);
      if (k == t) {
        out.push_back(line);
        out.push_back(summary);
        inserted = true;
        continue;
      }
      if (k > t) {
        out.push_back(summary);
        inserted = true;
      }
    }
    out.push_back(line);
  }
  if (!inserted) out.push_back(summary);
  return out;
}

TrackImportResult ImportVecTrackFiles(const fs::path& app_folder) {
  TrackImportResult result;
  std::error_code ec;
  const fs::path stock = platform::ResolveOrSame(app_folder / "U33");
  const fs::path vec_folder = platform::ResolveOrSame(stock / "VEC");
  fs::create_directories(vec_folder, ec);
  const auto map_folder = platform::ResolveCaseInsensitive(platform::WindowsPathToLinux("C:\\MAP\\U33", app_folder));
  const fs::path trk_folder = platform::ResolveOrSame(stock / "TRK");
  // What an interrupted import left: the work file of earlier versions and the
  // temporary files of killed rewrites.
  fs::remove(stock / "X.INT", ec);
  platform::RemoveLeftoverTemporaryFiles(trk_folder);
  if (map_folder) platform::RemoveLeftoverTemporaryFiles(*map_folder);

  // The names, in a stable order. At most 200 are merged; a file kept whole (no
  // track point in it, or its merge failed) takes none of them, so that files
  // that stay cannot hold back the ones behind them.
  std::vector<fs::path> files;
  for (fs::directory_iterator it(vec_folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fec;
    if (!it->is_regular_file(fec)) continue;
    if (platform::UpperAscii(it->path().extension().string()) == ".VEC") files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) return result;

  // What stays is told after the loop, one line for each kind: thousands of
  // kept files must not push everything else out of the RAW list.
  struct PartlyMerged {
    fs::path file;
    std::size_t points, others;
  };
  struct NotMerged {
    fs::path file;
    std::string why;  // the first file that could not be read or written, and why
  };
  std::vector<fs::path> kept_whole;
  std::vector<PartlyMerged> partly;
  std::vector<NotMerged> not_merged;
  // The refused rewrites of the way log and of the track files' other lines,
  // each told once; the merge goes on without them.
  std::vector<std::string> refusals;
  int merged_files = 0;
  for (const fs::path& vec : files) {
    if (merged_files == kMaxVecFilesPerStart) break;
    const std::string name = vec.filename().string();
    std::vector<std::string> lines;
    std::string why;
    if (!ReadLines(vec, lines, &why)) {
      result.failed.push_back(name);
      not_merged.push_back({vec, why});
      continue;
    }
    // The track points are what is merged; any other line (not blank) stays in
    // the file, and a file of such lines alone stays as it is.
    std::vector<std::string> vec_lines, others;
    for (std::string& l : lines) {
      if (!IsBlank(l)) (IsTrackPointLine(l) ? vec_lines : others).push_back(std::move(l));
    }
    if (vec_lines.empty() && !others.empty()) {
      result.unread.push_back(name);
      kept_whole.push_back(vec);
      continue;
    }

    // The way log, where there is one; a failure here does not stop the merge.
    if (map_folder) {
      const std::string tail = name.size() > 2 ? name.substr(2) : name;
      fs::copy_file(vec, *map_folder / ("TK" + tail), fs::copy_options::overwrite_existing, ec);
      if (const auto summary = WayLogSummaryLine(vec_lines, name)) {
        const fs::path log = platform::ResolveOrSame(*map_folder / "QTHWAY.TXT");
        std::vector<std::string> log_lines;
        ReadLines(log, log_lines);  // a missing way log starts empty
        if (!WriteLines(log, InsertWayLogLine(log_lines, *summary), &why)) NoteRefusal(refusals, why);
      }
    }

    // The day's TRK file.
    fs::create_directories(trk_folder, ec);
    const fs::path target =
        platform::ResolveOrSame(trk_folder / (name.substr(0, std::min<size_t>(8, name.size())) + ".TRK"));
    std::vector<std::string> merged;
    bool ok = true;
    if (fs::exists(target, ec)) {
      std::vector<std::string> trk_lines;
      ok = ReadLines(target, trk_lines, &why);
      if (ok) merged = MergeTrackLines(vec_lines, trk_lines);
    } else {
      merged = vec_lines;
    }
    if (ok) ok = WriteLines(target, merged, &why);
    if (!ok) {
      result.failed.push_back(name);  // kept for a later start
      not_merged.push_back({vec, why});
      continue;
    }
    ++merged_files;
    if (!others.empty()) {
      // What was merged leaves the file; what could not be read stays in it. A
      // file left whole is merged again at the next start, to the same result.
      if (!WriteLines(vec, others, &why)) NoteRefusal(refusals, why);
      result.unread.push_back(name);
      partly.push_back({vec, vec_lines.size(), others.size()});
      continue;
    }
    fs::remove(vec, ec);
    if (ec)
      result.failed.push_back(name);
    else
      ++result.imported;
  }
  // One line for each kind: a file named where it is one, the first and the
  // last counted where they are several.
  const auto note = [&](const std::vector<fs::path>& kind, const std::string& one, const std::string& several) {
    if (kind.empty()) return;
    if (kind.size() == 1) {
      result.notes.push_back("TRACK FILE " + kind.front().string() + one);
      return;
    }
    result.notes.push_back(std::to_string(kind.size()) + " TRACK FILES IN " + vec_folder.string() + " (" +
                           kind.front().filename().string() + " ... " + kind.back().filename().string() + ")" +
                           several);
  };
  std::vector<fs::path> partly_files;
  std::size_t points = 0, others = 0;
  for (const PartlyMerged& p : partly) {
    partly_files.push_back(p.file);
    points += p.points;
    others += p.others;
  }
  const std::string counts = ": " + std::to_string(points) + " TRACK POINTS MERGED; " + std::to_string(others);
  note(partly_files, counts + " OTHER LINES STAY IN IT.", counts + " OTHER LINES STAY IN THEM.");
  note(kept_whole, " NOT MERGED: NO LINE IN IT IS A TRACK POINT. IT IS KEPT.",
       " NOT MERGED: NO LINE IN THEM IS A TRACK POINT. THEY ARE KEPT.");
  std::vector<fs::path> not_merged_files;
  for (const NotMerged& n : not_merged) not_merged_files.push_back(n.file);
  if (!not_merged.empty()) {
    const std::string& why = not_merged.front().why;
    note(not_merged_files, " NOT MERGED: " + why + ". IT IS KEPT.",
         " NOT MERGED, THE FIRST: " + why + ". THEY ARE KEPT.");
  }
  if (refusals.size() == 1) {
    result.notes.push_back("TRACK IMPORT: " + refusals.front() + ".");
  } else if (refusals.size() > 1) {
    result.notes.push_back("TRACK IMPORT: " + refusals.front() + "; " + std::to_string(refusals.size() - 1) +
                           " MORE FILES NOT WRITTEN.");
  }
  return result;
}

}  // namespace zeblon::links
