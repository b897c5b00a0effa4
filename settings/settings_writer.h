// The main window's settings file as every controller that changes a setting
// writes it: the settings as they are now, written whole. The main window
// implements it once. A writing also switches the main cycle on (Timer1), whether
// the file could be written or not; the callers say so where they call it.
#pragma once

namespace zeblon {

class SettingsWriter {
 public:
  virtual ~SettingsWriter() = default;
  // The file written; one that cannot be written is told in a box that lets the cycle go on.
  virtual void Write() = 0;
};

}  // namespace zeblon
