#include "start_window/smart_log.h"

#include <chrono>
#include <cmath>
#include <system_error>

#include "settings/settings.h"
#include "settings/text_files.h"
#include "reception/moni_one_log.h"
#include "reception/station_record.h"

namespace zeblon {
namespace fs = std::filesystem;
namespace {

double MonotonicSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Load: the records of the file, every other line skipped. A file that cannot
// be read gives `error` "CANNOT READ <file> (<reason>)".
bool LoadLog(const fs::path& file, std::vector<std::string>& lines, std::string& error) {
  std::string bytes, why;
  if (!ReadWholeFile(file, bytes, &why)) {
    error = "CANNOT READ " + file.string() + " (" + why + ")";
    return false;
  }
  lines.clear();
  for (std::string& l : SplitLines(bytes)) {
    if (IsMoniOneLogRecord(l)) lines.push_back(std::move(l));
  }
  return true;
}

}  // namespace

int SpeedTestPasses(const std::function<double()>& clock, double seconds) {
  auto now = [&clock] { return clock ? clock() : MonotonicSeconds(); };
  const double t0 = now();
  int passes = 0;
  for (;;) {
    const double t = now();
    // A clock that goes backwards cannot hold the test up: the difference is absolute.
    if (std::fabs(t - t0) >= seconds) break;
    if (passes < kSpeedTestMaxPasses)
      ++passes;
    else
      break;
  }
  return passes;
}

double SmartLogLineLimit(int passes) {
  if (passes > kSpeedTestMaxPasses) passes = kSpeedTestMaxPasses;
  const double limit = passes / 150.0 * 3.0;
  return limit < kSmartLogMinLineLimit ? kSmartLogMinLineLimit : limit;
}

bool IsMoniOneLogRecord(const std::string& line) { return line.size() >= 103 && line.size() <= 120; }

std::vector<std::string> DropBeforeLastGaps(const std::vector<std::string>& lines) {
  const std::size_t before = reception::RecordsBeforeLastGap(lines, reception::kSmartLogGapDays);
  return {lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()};
}

void ThinPass(std::vector<std::string>& lines, double threshold_km, double fraction) {
  // The lines kept so far end with the reference line (slot i); `next` is the
  // first line not yet looked at (slot i + 1). Kept lines are moved down in place.
  const size_t n = lines.size();
  if (n < 2) return;
  size_t kept = 1;  // slots 1 .. i are lines[0 .. kept - 1]
  size_t next = 1;
  auto keep_next = [&] {
    if (kept != next) lines[kept] = std::move(lines[next]);
    ++kept;
    ++next;
  };
  auto count = [&] { return static_cast<double>(kept + (n - next)); };
  while (next < n && static_cast<double>(kept) < count() * fraction) {
    const reception::RecordView ref(lines[kept - 1]), cand(lines[next]);
    const bool close = std::fabs(ref.NorthKm() - cand.NorthKm()) < threshold_km &&
                       std::fabs(ref.EastKm() - cand.EastKm()) < threshold_km;
    if (close) {
      ++next;  // removed
      // From slot 1 the comparison goes on from slot 2, the former slot 3.
      if (kept == 1 && next < n) keep_next();
    } else {
      keep_next();
    }
  }
  while (next < n) keep_next();
  lines.resize(kept);
}

SmartLogResult TrimMoniOneLogFile(const fs::path& log_file, double line_limit) {
  SmartLogResult r;
  if (line_limit < kSmartLogMinLineLimit) line_limit = kSmartLogMinLineLimit;
  std::error_code ec;
  fs::create_directories(log_file.parent_path(), ec);
  // A missing log is made empty, by the writer that says why it cannot be.
  std::vector<std::string> lines;
  if (!fs::exists(log_file, ec) && !reception::WriteMoniOneLog(log_file, lines, &r.error)) return r;
  if (!LoadLog(log_file, lines, r.error)) return r;
  r.ran = true;
  r.linesRead = static_cast<int>(lines.size());

  // Stage 1: the gaps.
  if (static_cast<double>(lines.size()) > line_limit) {
    r.gapStage = true;
    lines = DropBeforeLastGaps(lines);
    // A log that cannot be written is left as it is: the sweeps would re-read it unchanged.
    if (!reception::WriteMoniOneLog(log_file, lines, &r.error)) return r;
  }

  // Stage 2: the sweeps.
  static constexpr struct {
    double threshold;
    double fraction;
  } kPasses[] = {{0.01, 3.0 / 4}, {0.05, 2.0 / 3}, {0.1, 1.0 / 2}, {0.2, 1.0 / 3}, {0.5, 1.0 / 4}};
  double factor = 1;
  for (;;) {
    if (!LoadLog(log_file, lines, r.error)) return r;
    for (const auto& p : kPasses) {
      if (static_cast<double>(lines.size()) > line_limit) ThinPass(lines, factor * p.threshold, p.fraction);
    }
    if (!reception::WriteMoniOneLog(log_file, lines, &r.error)) return r;
    ++r.sweeps;
    if (static_cast<double>(lines.size()) <= line_limit || r.sweeps >= kSmartLogMaxSweeps) break;
    factor *= 2;
  }
  r.linesKept = static_cast<int>(lines.size());
  return r;
}

}  // namespace zeblon
