// The main window's settings file as every controller that changes a setting
// writes it: the settings as they are now, written whole, or a few of its lines
// replaced. The main window implements it once, and tells a file that cannot be
// written the same way for both. A writing whole also switches the main cycle on
// (Timer1), whether the file could be written or not; the callers say so where
// they call it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zeblon {

class SettingsWriter {
 public:
  virtual ~SettingsWriter() = default;
  // The file written; one that cannot be written is told in a box that lets the cycle go on.
  virtual void Write() = 0;
  // Only the lines of the `entries` keys replaced, the keys that have none added
  // at the end where `append` (PatchSettingsFile); a file that cannot be written
  // is told as Write tells it. The main cycle is left as it is.
  virtual void WriteLines(const std::vector<std::pair<std::string, std::string>>& entries, bool append) = 0;
};

}  // namespace zeblon
