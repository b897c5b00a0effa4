#include "platform/append_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <utility>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The names left alone, each with the thing (device, inode) it named when it was refused.
class LeftAloneNames {
 public:
  // Notes that `path` names `st`, no plain file; true the first time for that thing.
  bool Refuse(const fs::path& path, const struct stat& st) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const std::pair<dev_t, ino_t> thing{st.st_dev, st.st_ino};
    auto [it, added] = names_.try_emplace(path.native(), thing);
    if (added) return true;
    if (it->second == thing) return false;
    it->second = thing;
    return true;
  }
  // `path` names a plain file or nothing again.
  void Forget(const fs::path& path) {
    const std::lock_guard<std::mutex> lock(mutex_);
    names_.erase(path.native());
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::pair<dev_t, ino_t>> names_;
};

LeftAloneNames& LeftAlone() {
  static LeftAloneNames names;
  return names;
}

AppendOpen Refused(const fs::path& path, const struct stat& st) {
  AppendOpen r;
  r.leftAlone = true;
  if (LeftAlone().Refuse(path, st)) r.notice = CannotBeWrittenText(path, st.st_mode);
  return r;
}

}  // namespace

const char* FileKindName(unsigned mode) {
  if (S_ISREG(mode)) return "a plain file";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return "no plain file";
}

std::string CannotBeWrittenText(const fs::path& path, unsigned mode) {
  std::string what = path.string();
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(path, ec))) {
    const fs::path file = fs::canonical(path, ec);
    if (!ec)
      what += " leads to " + file.string() + ",";
    else
      what += " leads to";
  } else {
    what += " is";
  }
  const std::string kind = FileKindName(mode);
  what += " " + kind;
  if (kind != "no plain file") what += ", not a plain file";
  return path.string() + " CANNOT BE WRITTEN (" + what + ")";
}

AppendOpen OpenPlainFileForAppending(const fs::path& path, bool read_too) {
  // What is there is looked at first, so that a FIFO or a device is not even opened.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return Refused(path, st);
  }
  LeftAlone().Forget(path);
  constexpr int kFlags = O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = ::open(path.c_str(), (read_too ? O_RDWR : O_WRONLY) | kFlags, 0644);
  if (fd < 0 && read_too && errno == EACCES) fd = ::open(path.c_str(), O_WRONLY | kFlags, 0644);
  AppendOpen r;
  if (fd < 0) {
    r.error = errno;
    // Something put in the file's place since (a FIFO without a reader says ENXIO).
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return Refused(path, st);
    errno = r.error;
    return r;
  }
  // And the open descriptor itself: what was opened, whatever the name said before.
  struct stat opened {};
  if (::fstat(fd, &opened) != 0) {
    r.error = errno;
    ::close(fd);
    errno = r.error;
    return r;
  }
  if (!S_ISREG(opened.st_mode)) {
    ::close(fd);
    return Refused(path, opened);
  }
  // A plain file: its writes behave as any file's.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags != -1) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  r.fd = fd;
  return r;
}

bool AppendToPlainFile(const fs::path& path, std::string_view bytes, std::string* notice) {
  if (notice != nullptr) notice->clear();
  AppendOpen open = OpenPlainFileForAppending(path, false);
  if (open.leftAlone && notice != nullptr) *notice = std::move(open.notice);
  if (open.fd < 0) return false;
  std::size_t done = 0;
  bool ok = true;
  while (done < bytes.size()) {
    const ssize_t n = ::write(open.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  const int e = errno;
  if (::close(open.fd) != 0) ok = false;
  errno = e;
  return ok;
}

bool MakeFileWhereMissing(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && (!S_ISLNK(st.st_mode) || ::stat(path.c_str(), &st) == 0)) return true;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace platform
