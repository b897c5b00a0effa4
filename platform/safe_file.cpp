#include "platform/safe_file.h"

#include "platform/append_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporaryMark = ".tmp";

std::string Failure(const fs::path& target, int error_number) {
  return "CANNOT WRITE " + target.string() + " (" + std::strerror(error_number) + ")";
}

// Creates the temporary file for writing, with `mode` less the umask; one left by
// a dead process of the same id is replaced. Never follows a link put in its place.
int CreateTemporary(const fs::path& temp, mode_t mode) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(temp.c_str(), kFlags, mode);
  if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0) fd = ::open(temp.c_str(), kFlags, mode);
  return fd;
}

// Gives the temporary file the owner, group and mode of the file it replaces,
// before any byte goes into it. The owner and group are kept where this process
// may give them (root, or a group it belongs to); where it may not, the file
// becomes this process's, as any file it makes. False only when the mode cannot
// be given.
bool TakeOwnerAndMode(int fd, const struct stat& replaced) {
  if (replaced.st_uid != ::geteuid() || replaced.st_gid != ::getegid()) {
    if (::fchown(fd, replaced.st_uid, replaced.st_gid) != 0)
      (void)::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid);
  }
  // After the owner: a change of owner clears the set-id bits.
  return ::fchmod(fd, replaced.st_mode & 07777) == 0;
}

// A file nobody may write (no write permission for its owner, its group or the
// others) is never replaced, whoever runs the program: it was made read-only.
bool ReadOnly(const struct stat& st) { return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

bool WriteAll(int fd, const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool SyncFolder(const fs::path& folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  const bool synced = ::fsync(dir) == 0;
  const int e = errno;
  ::close(dir);
  errno = e;
  return synced;
}

bool ProcessRuns(long pid) {
  if (pid <= 0 || pid > 0x3FFFFFFF) return true;  // not an id of one process: left alone
  if (pid == static_cast<long>(::getpid())) return true;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// Whether a process that runs this program's file runs under `pid` (this one too).
// Without the process table to look into, any process that runs counts.
bool ThisProgramRunsAs(long pid) {
  if (pid == static_cast<long>(::getpid())) return true;
  if (pid <= 0 || pid > 0x3FFFFFFF || !ProcessRuns(pid)) return false;
  std::error_code own_ec, its_ec;
  const fs::path own = fs::read_symlink("/proc/self/exe", own_ec);
  if (own_ec) return true;
  const fs::path its = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", its_ec);
  return !its_ec && its == own;
}

// The file a write of `target` replaces: `target`, or where the symbolic links
// it names lead (a link to a missing file: that file, made by the write).
bool WrittenFile(const fs::path& target, fs::path& file, int& error_number) {
  file = target;
  for (int links = 0;; ++links) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(file, ec))) return true;
    if (links == 40) {
      error_number = ELOOP;
      return false;
    }
    const fs::path to = fs::read_symlink(file, ec);
    if (ec) {
      error_number = ec.value();
      return false;
    }
    file = to.is_absolute() ? to : file.parent_path() / to;
  }
}

// What picks a leftover: given the folder it lies in, the writer's id, the name
// of the file it was to replace, and the name in the swept folder by which that
// file is written (its own, or that of a link leading to it).
using LeftoverPick =
    std::function<bool(const fs::path& folder, long pid, const std::string& target, const std::string& written_as)>;

// Removes the temporary files of `folder` that `leftover` picks; with `only`, of
// those targets alone (a target's name and the name it is written as). Regular
// files only, never a link.
int RemoveTemporaryFilesIn(const fs::path& folder, const LeftoverPick& leftover,
                           const std::map<std::string, std::string>* only) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    long pid = 0;
    if (!IsTemporaryFileName(name, &pid)) continue;
    const std::string target = name.substr(0, name.rfind(kTemporaryMark));
    std::string written_as = target;
    if (only) {
      const auto to = only->find(target);
      if (to == only->end()) continue;
      written_as = to->second;
    }
    if (!leftover(folder, pid, target, written_as)) continue;
    std::error_code kind;
    if (!it->is_regular_file(kind) || it->is_symlink(kind)) continue;
    std::error_code gone;
    if (fs::remove(it->path(), gone)) ++removed;
  }
  return removed;
}

// The same for `folder` and for the files its symbolic links lead to in other
// folders: a write through a link leaves its temporary file beside the file it
// replaces, not beside the link.
int RemoveTemporaryFiles(const fs::path& folder, const LeftoverPick& leftover) {
  int removed = RemoveTemporaryFilesIn(folder, leftover, nullptr);
  std::map<fs::path, std::map<std::string, std::string>> elsewhere;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (!it->is_symlink(kind)) continue;
    fs::path file;
    int error_number = 0;
    if (!WrittenFile(it->path(), file, error_number) || !file.has_parent_path()) continue;
    std::error_code same_ec;
    if (fs::equivalent(file.parent_path(), folder, same_ec)) continue;
    elsewhere[file.parent_path()].emplace(file.filename().string(), it->path().filename().string());
  }
  for (const auto& [there, names] : elsewhere) removed += RemoveTemporaryFilesIn(there, leftover, &names);
  return removed;
}

}  // namespace

fs::path TemporaryFileFor(const fs::path& target) {
  fs::path temp = target;
  temp += std::string(kTemporaryMark) + std::to_string(::getpid());
  return temp;
}

std::string NotPlainFileReason(const fs::path& named, unsigned mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return std::strerror(EISDIR);
  std::string why = std::string(FileKindName(mode)) + ", not a plain file";
  fs::path file;
  int error_number = 0;
  if (WrittenFile(named, file, error_number) && file != named) why = "it leads to " + file.string() + ", " + why;
  return why;
}

bool WriteFileAtomically(const fs::path& target, std::string_view bytes, std::string* error, bool flush) {
  fs::path file;
  int link_error = 0;
  if (!WrittenFile(target, file, link_error)) {
    if (error) *error = Failure(target, link_error);
    return false;
  }
  // Only a plain file is replaced, or made where nothing is: a device, a FIFO or
  // a socket (say /dev/null behind a link) stays what it is, and so does a folder.
  struct stat st {};
  const bool replaces = ::lstat(file.c_str(), &st) == 0;
  if (replaces && !S_ISREG(st.st_mode)) {
    if (error) *error = "CANNOT WRITE " + target.string() + " (" + NotPlainFileReason(target, st.st_mode) + ")";
    return false;
  }
  if (replaces && ReadOnly(st)) {
    if (error) {
      *error = "CANNOT WRITE " + target.string() + " (" +
               (file == target ? std::string("the file is read-only")
                               : "it leads to " + file.string() + ", a read-only file") +
               ")";
    }
    return false;
  }
  const fs::path temp = TemporaryFileFor(file);
  auto fail = [&](int error_number, bool remove) {
    if (remove) ::unlink(temp.c_str());
    if (error) *error = Failure(target, error_number);
    return false;
  };
  // A new file gets the mode any new file gets (0666 less the umask); a replaced
  // one keeps its own, and is never more open than that while it is written.
  const int fd = CreateTemporary(temp, replaces ? 0600 : 0666);
  if (fd < 0) return fail(errno, false);
  if (replaces && !TakeOwnerAndMode(fd, st)) {
    const int e = errno;
    ::close(fd);
    return fail(e, true);
  }
  if (!WriteAll(fd, bytes.data(), bytes.size())) {
    const int e = errno;
    ::close(fd);
    return fail(e, true);
  }
  // The bytes are on the disk before the name points at them.
  if (flush && ::fsync(fd) != 0) {
    const int e = errno;
    ::close(fd);
    return fail(e, true);
  }
  if (::close(fd) != 0) return fail(errno, true);
  if (::rename(temp.c_str(), file.c_str()) != 0) return fail(errno, true);
  // And the new name is on the disk before the caller goes on (and, say, deletes
  // the file this one was made from).
  if (flush && !SyncFolder(file.has_parent_path() ? file.parent_path() : fs::path("."))) return fail(errno, false);
  return true;
}

bool WriteFileAtomically(const fs::path& target, std::span<const std::uint8_t> bytes, std::string* error, bool flush) {
  return WriteFileAtomically(target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error,
                             flush);
}

bool IsTemporaryFileName(std::string_view name, long* pid) {
  const size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark == 0) return false;
  const std::string_view digits = name.substr(mark + kTemporaryMark.size());
  if (digits.empty() || digits.size() > 10) return false;
  long value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (pid) *pid = value;
  return true;
}

int RemoveLeftoverTemporaryFiles(const fs::path& folder) {
  return RemoveTemporaryFiles(folder,
                              [](const fs::path& there, long pid, const std::string& target, const std::string&) {
                                // Only beside the file it was to replace: a name of that form alone may be
                                // someone else's file.
                                std::error_code kind;
                                return !ProcessRuns(pid) && fs::is_regular_file(there / target, kind);
                              });
}

int RemoveLeftoverTemporaryFilesOf(const fs::path& folder,
                                   const std::function<bool(std::string_view target_name)>& written_here) {
  return RemoveTemporaryFiles(folder,
                              [&](const fs::path&, long pid, const std::string&, const std::string& written_as) {
                                return written_here && written_here(written_as) && !ThisProgramRunsAs(pid);
                              });
}

}  // namespace platform
