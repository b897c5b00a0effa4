// The temporary files that the map itself wrote (map index files, tile copies),
// which the shutdown deletes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>

namespace zeblon::map {

// The temporary files that the program itself wrote (map index files, tile copies)
// and the folders it made for them: the shutdown deletes exactly these, never a
// pattern of a shared folder.
class OwnFiles {
 public:
  void Add(const std::filesystem::path& file);
  // A folder of the program's own (the map index folder): removed after the files,
  // and only when nothing else is left in it.
  void AddFolder(const std::filesystem::path& folder);
  // Deletes every recorded file that still exists, then every recorded folder that
  // is empty then; returns how many files were deleted.
  int DeleteAll();

 private:
  std::set<std::string> files_;
  std::set<std::string> folders_;
};

}  // namespace zeblon::map
