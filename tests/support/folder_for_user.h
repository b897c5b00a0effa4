// A folder that a process of another user (a child that has dropped root) can
// reach: a fresh one below the system's temporary folder, never below the
// checkout, whose own folder may be one that nobody else can enter (a clone in
// root's home, or in a folder made by `mktemp -d`). Every folder on the way is
// looked at first; where one of them stops the user, the folder is not made and
// `why` says which one it is. The folder goes with the object.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace zeblon::testing_support {

class FolderForUser {
 public:
  FolderForUser(const std::string& prefix, uid_t uid, gid_t gid) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) {
      why_ = "no temporary folder: " + ec.message();
      return;
    }
    // The folders from the root down to the temporary folder must let the user pass.
    fs::path on_the_way;
    for (const fs::path& part : fs::absolute(base)) {
      on_the_way /= part;
      if (!Passable(on_the_way, uid, gid)) {
        why_ = on_the_way.string() + " cannot be entered by user " + std::to_string(uid);
        return;
      }
    }
    std::string name = (base / (prefix + "_XXXXXX")).string();
    if (::mkdtemp(name.data()) == nullptr) {
      why_ = "no folder can be made in " + base.string();
      return;
    }
    path_ = name;
  }
  ~FolderForUser() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  FolderForUser(const FolderForUser&) = delete;
  FolderForUser& operator=(const FolderForUser&) = delete;

  bool made() const { return !path_.empty(); }
  const std::string& why() const { return why_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  // The user (with no groups but its own) may search the folder.
  static bool Passable(const std::filesystem::path& folder, uid_t uid, gid_t gid) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (st.st_uid == uid) return (st.st_mode & S_IXUSR) != 0;
    if (st.st_gid == gid) return (st.st_mode & S_IXGRP) != 0;
    return (st.st_mode & S_IXOTH) != 0;
  }

  std::filesystem::path path_;
  std::string why_;
};

}  // namespace zeblon::testing_support
