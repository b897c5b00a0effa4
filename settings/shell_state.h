// The main window's own values that its controllers read: the program and data
// folders, the screen's twips per pixel and colour depth, the web polls' time
// limit and the main cycle's interval. The window owns them and hands them out
// for reading.
#pragma once

#include <string>

namespace zeblon {

struct ShellState {
  // The program folder, and the data folder of the map system below it (set at
  // the start-up, from MAPSYSTEM).
  std::string AppFolder;
  std::string DataFolder;
  int TwipsPerPixelX = 15, TwipsPerPixelY = 15;
  int ColourDepth = 24;
  float InternetPollLimit = 0;
  int CycleInterval = 6000;
};

struct Settings;

// The settings file in the program folder.
inline std::string SettingsPath(const ShellState& shell) { return shell.AppFolder + "/ZEBLON.INI"; }

// The temporary folder: TEMP of the settings as a Linux path (resolved where it
// exists), or the program folder when TEMP is empty. Read at each call.
std::string TempFolderPath(const Settings& settings, const ShellState& shell);

}  // namespace zeblon
