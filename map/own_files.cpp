#include "map/own_files.h"

#include <system_error>

namespace zeblon::map {

namespace fs = std::filesystem;

namespace {
std::string Key(const fs::path& p) { return p.lexically_normal().string(); }
}  // namespace

void OwnFiles::Add(const fs::path& file) { files_.insert(Key(file)); }

void OwnFiles::AddFolder(const fs::path& folder) { folders_.insert(Key(folder)); }

int OwnFiles::DeleteAll() {
  int n = 0;
  for (const std::string& f : files_) {
    std::error_code ec;
    if (fs::remove(f, ec)) ++n;
  }
  files_.clear();
  // A folder is removed only when empty: whatever else lies in it stays, and so does the folder.
  for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) {
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(*it, ec)) && fs::is_empty(*it, ec) && !ec) fs::remove(*it, ec);
  }
  folders_.clear();
  return n;
}

}  // namespace zeblon::map
