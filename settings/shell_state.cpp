/*
 * Converts the TEMP setting to a Linux path against the program folder, resolves it, and falls
 * back to the program folder when it is empty.
 */
#include "settings/shell_state.h"

#include "platform/paths.h"
#include "settings/settings.h"

namespace zeblon {

std::string TempFolderPath(const Settings& settings, const ShellState& shell) {
  const std::string t = platform::WindowsPathToLinux(settings.TempFolder, shell.AppFolder);
  return t.empty() ? shell.AppFolder : platform::ResolveOrSame(t).string();
}

}  // namespace zeblon
