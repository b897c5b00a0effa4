#include "platform/safe_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/support/file_faults.h"
#include "tests/support/folder_for_user.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class SafeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(ZEBLON_BINARY_DIR) / "test_tmp" /
           ("safe_file_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<std::string> Names() const { return NamesIn(dir_); }
  static std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  void Touch(const std::string& name) const { std::ofstream(dir_ / name) << "x"; }

  fs::path dir_;
};

TEST_F(SafeFile, ReplacesTheFileWholeAndLeavesNothingElse) {
  const fs::path file = dir_ / "ZEBLON.INI";
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(file, std::string(100, 'a'), &error)) << error;
  ASSERT_TRUE(WriteFileAtomically(file, std::string(50, 'b'), &error)) << error;
  EXPECT_EQ(Read(file), std::string(50, 'b'));
  const std::vector<std::uint8_t> bytes = {0, 1, 2, 0xFF};
  ASSERT_TRUE(WriteFileAtomically(file, bytes, &error, false)) << error;
  EXPECT_EQ(Read(file), std::string("\0\1\2\xFF", 4));
  EXPECT_EQ(Names(), std::vector<std::string>{"ZEBLON.INI"});
  EXPECT_EQ(TemporaryFileFor(file), dir_ / ("ZEBLON.INI.tmp" + std::to_string(::getpid())));

  EXPECT_FALSE(WriteFileAtomically(dir_ / "missing" / "x.BMP", "x", &error));
  EXPECT_EQ(error.rfind("CANNOT WRITE " + (dir_ / "missing" / "x.BMP").string() + " (", 0), 0u) << error;
}

TEST_F(SafeFile, FullDiskIsReportedAndLeavesTheOldFile) {
  const fs::path file = dir_ / "T.TRK";
  ASSERT_TRUE(WriteFileAtomically(file, "old"));
  std::string error;
  bool written = true;
  {
    const zeblon::testing_support::FileSizeLimit full(1000);
    ASSERT_TRUE(full.set());
    written = WriteFileAtomically(file, std::string(5000, 'n'), &error);
  }
  EXPECT_FALSE(written);
  EXPECT_NE(error.find("CANNOT WRITE"), std::string::npos) << error;
  EXPECT_EQ(Read(file), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"T.TRK"});
}

TEST_F(SafeFile, ALinkInPlaceOfTheTemporaryFileIsNotFollowed) {
  const fs::path file = dir_ / "QTHACT.TXT", victim = dir_ / "victim";
  Touch("victim");
  fs::create_symlink(victim, TemporaryFileFor(file));
  ASSERT_TRUE(WriteFileAtomically(file, "new"));
  EXPECT_EQ(Read(file), "new");
  EXPECT_EQ(Read(victim), "x");
  EXPECT_FALSE(fs::is_symlink(file));
}

// A target that is a symbolic link is written through it: the file it leads to
// is replaced (through an absolute link, a chain of relative ones, one to a file
// still missing), the links stay links and no temporary file is left on either
// side. A loop of links is refused and changes nothing.
TEST_F(SafeFile, ALinkIsWrittenThroughAndStaysALink) {
  fs::create_directory(dir_ / "real");
  std::ofstream(dir_ / "real" / "a.ini") << "old a";
  std::ofstream(dir_ / "real" / "b.ini") << "old b";
  fs::create_symlink(dir_ / "real" / "a.ini", dir_ / "A.INI");
  fs::create_symlink("C.INI", dir_ / "B.INI");
  fs::create_symlink(fs::path("real") / "b.ini", dir_ / "C.INI");
  fs::create_symlink(fs::path("real") / "d.ini", dir_ / "D.INI");
  const struct {
    const char* link;
    const char* file;
  } cases[] = {{"A.INI", "real/a.ini"}, {"B.INI", "real/b.ini"}, {"D.INI", "real/d.ini"}};
  for (const auto& c : cases) {
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(dir_ / c.link, std::string("new ") + c.link, &error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir_ / c.link)) << c.link;
    EXPECT_EQ(Read(dir_ / c.file), std::string("new ") + c.link);
  }
  EXPECT_TRUE(fs::is_symlink(dir_ / "C.INI"));
  fs::create_symlink("L2", dir_ / "L1");
  fs::create_symlink("L1", dir_ / "L2");
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(dir_ / "L1", "x", &error));
  EXPECT_EQ(error, "CANNOT WRITE " + (dir_ / "L1").string() + " (" + std::strerror(ELOOP) + ")");
  EXPECT_EQ(Names(), (std::vector<std::string>{"A.INI", "B.INI", "C.INI", "D.INI", "L1", "L2", "real"}));
  std::vector<std::string> real;
  for (const auto& e : fs::directory_iterator(dir_ / "real")) real.push_back(e.path().filename().string());
  std::sort(real.begin(), real.end());
  EXPECT_EQ(real, (std::vector<std::string>{"a.ini", "b.ini", "d.ini"}));
}

// The file a write replaces keeps its mode, whatever the umask; directly or
// through a link, which stays a link. One nobody may write (no write permission
// for owner, group or others) is left exactly as it was, for root too, and the
// failure says so; a single write permission anywhere lets it be replaced. A new
// file gets 0666 less the umask.
TEST_F(SafeFile, AReplacedFileKeepsItsModeAndAReadOnlyOneIsLeftAlone) {
  fs::create_directory(dir_ / "real");
  const auto mode_of = [](const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777u;
  };
  const struct {
    const char* what;
    const char* name;  // in dir_
    const char* file;  // the file written: the name itself, or where the link leads (in real/)
    mode_t mode;       // before; 0: missing
    mode_t umask;
    mode_t after;  // 0: refused
  } cases[] = {
      {"owner only", "ZEBLON.INI", nullptr, 0600, 022, 0600},
      {"group reads", "GROUP.INI", nullptr, 0640, 022, 0640},
      {"wider than the umask", "WIDE.INI", nullptr, 0664, 077, 0664},
      {"only the group writes", "GW.INI", nullptr, 0460, 022, 0460},
      {"only others write", "OW.INI", nullptr, 0442, 022, 0442},
      {"through a link", "LINK.INI", "kept.ini", 0600, 022, 0600},
      {"new", "NEW.INI", nullptr, 0, 022, 0644},
      {"new under a narrow umask", "NARROW.INI", nullptr, 0, 027, 0640},
      {"new through a link", "NEWLINK.INI", "new.ini", 0, 077, 0600},
      {"read-only", "RO.INI", nullptr, 0444, 022, 0},
      {"owner read only", "OWNER.INI", nullptr, 0400, 022, 0},
      {"no permission at all", "NONE.INI", nullptr, 0000, 022, 0},
      {"read-only through a link", "ROLINK.INI", "ro.ini", 0444, 022, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path target = dir_ / c.name, file = c.file ? dir_ / "real" / c.file : target;
    if (c.file) fs::create_symlink(fs::path("real") / c.file, target);
    if (c.mode != 0 || c.after == 0) {
      std::ofstream(file) << "old";
      ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
    }
    const mode_t umask_before = ::umask(c.umask);
    std::string error;
    const bool written = WriteFileAtomically(target, "new", &error);
    ::umask(umask_before);
    EXPECT_EQ(written, c.after != 0) << error;
    EXPECT_EQ(mode_of(file), c.after != 0 ? c.after : c.mode);
    EXPECT_EQ(fs::is_symlink(target), c.file != nullptr);
    if (c.after != 0) {
      EXPECT_EQ(Read(file), "new");
    } else {
      ::chmod(file.c_str(), 0600);
      EXPECT_EQ(Read(file), "old");
      EXPECT_EQ(error, "CANNOT WRITE " + target.string() + " (" +
                           (c.file ? "it leads to " + (dir_ / "real" / c.file).string() + ", a read-only file"
                                   : std::string("the file is read-only")) +
                           ")");
    }
  }
  for (const fs::path& folder : {dir_, dir_ / "real"})
    for (const auto& e : fs::directory_iterator(folder))
      EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// Root keeps a replaced file's owner and group. A user who may not give them
// still writes a file of someone else's in a folder open to all (it becomes
// the user's, with its mode kept), and a read-only file of the user's own is
// refused to the user as well. The user's folder lies where the user can reach
// it, whatever folder the checkout lies in.
TEST_F(SafeFile, TheOwnerIsKeptWhereItMayBeAndNeverStopsAWrite) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user takes root";
  constexpr uid_t kUser = 65534, kOther = 4242;
  constexpr gid_t kUserGroup = 65534, kOtherGroup = 4343;
  const zeblon::testing_support::FolderForUser shared("zeblon_safe_file_owner", kUser, kUserGroup);
  if (!shared.made()) GTEST_SKIP() << "no folder the user can reach: " << shared.why();
  const fs::path& dir = shared.path();
  const fs::path theirs = dir / "THEIRS.INI", own = dir / "OWN.INI", ro = dir / "RO.INI";
  for (const fs::path& f : {theirs, own, ro}) std::ofstream(f) << "old";
  ASSERT_EQ(::chown(theirs.c_str(), kOther, kOtherGroup), 0);
  ASSERT_EQ(::chmod(theirs.c_str(), 0606), 0);
  ASSERT_EQ(::chown(own.c_str(), kUser, kUserGroup), 0);
  ASSERT_EQ(::chmod(own.c_str(), 0640), 0);
  ASSERT_EQ(::chown(ro.c_str(), kUser, kUserGroup), 0);
  ASSERT_EQ(::chmod(ro.c_str(), 0444), 0);
  const auto owner = [](const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return std::make_tuple(st.st_uid, st.st_gid, st.st_mode & 07777);
  };

  // As root: owner, group and mode stay.
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(own, "root", &error)) << error;
  EXPECT_EQ(owner(own), std::make_tuple(kUser, kUserGroup, 0640u));
  EXPECT_EQ(Read(own), "root");

  // As the unprivileged user, in a folder every user may write.
  ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kUserGroup) != 0 || ::setuid(kUser) != 0) ::_exit(10);
    int result = 0;
    if (!WriteFileAtomically(theirs, "user")) result |= 1;
    if (!WriteFileAtomically(own, "user")) result |= 2;
    std::string why;
    if (WriteFileAtomically(ro, "user", &why) || why != "CANNOT WRITE " + ro.string() + " (the file is read-only)")
      result |= 4;
    ::_exit(result);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(owner(theirs), std::make_tuple(kUser, kUserGroup, 0606u));
  EXPECT_EQ(Read(theirs), "user");
  EXPECT_EQ(owner(own), std::make_tuple(kUser, kUserGroup, 0640u));
  EXPECT_EQ(Read(own), "user");
  EXPECT_EQ(owner(ro), std::make_tuple(kUser, kUserGroup, 0444u));
  EXPECT_EQ(Read(ro), "old");
  EXPECT_EQ(NamesIn(dir), (std::vector<std::string>{"OWN.INI", "RO.INI", "THEIRS.INI"}));
}

// Only a plain file is replaced, or made where nothing is. A target that is, or
// leads through links to, a device, a FIFO, a socket or a folder stays exactly
// what it was, nothing is left beside it or the link, and the failure says what
// the target is.
TEST_F(SafeFile, OnlyAPlainFileIsReplaced) {
  fs::create_directory(dir_ / "dev");
  const fs::path null_node = dir_ / "dev" / "null", fifo = dir_ / "dev" / "fifo", socket = dir_ / "dev" / "socket";
  const bool root = ::mknod(null_node.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  fs::create_directory(dir_ / "dev" / "folder");
  const auto node = [](const fs::path& p) {
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return std::make_pair(st.st_mode, st.st_rdev);
  };
  const struct {
    const char* name;  // in dir_
    fs::path to;       // what it leads to (empty: it is itself the node)
    fs::path node;     // the node that must stay
    std::string why;
  } cases[] = {
      {"NULL.INI", null_node, null_node,
       "it leads to " + null_node.string() + ", a character device, not a plain file"},
      {"CHAIN.INI", "NULL.INI", null_node,
       "it leads to " + null_node.string() + ", a character device, not a plain file"},
      {"FIFO.INI", fifo, fifo, "it leads to " + fifo.string() + ", a FIFO, not a plain file"},
      {"SOCKET.INI", socket, socket, "it leads to " + socket.string() + ", a socket, not a plain file"},
      {"FOLDER.INI", dir_ / "dev" / "folder", dir_ / "dev" / "folder", std::strerror(EISDIR)},
      {"OWN.FIFO", "", dir_ / "OWN.FIFO", "a FIFO, not a plain file"},
  };
  ASSERT_EQ(::mkfifo((dir_ / "OWN.FIFO").c_str(), 0666), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.node == null_node && !root) continue;  // only root makes device nodes
    const fs::path target = dir_ / c.name;
    if (!c.to.empty()) fs::create_symlink(c.to, target);
    const auto before = node(c.node);
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(target, "TEMP=/tmp\r\n", &error));
    EXPECT_EQ(error, "CANNOT WRITE " + target.string() + " (" + c.why + ")");
    EXPECT_EQ(node(c.node), before);
    if (!c.to.empty()) {
      EXPECT_TRUE(fs::is_symlink(target));
    }
  }
  ::close(sock);
  for (const fs::path& folder : {dir_, dir_ / "dev"})
    for (const auto& e : fs::directory_iterator(folder))
      EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// A write through a link replaces the file beside its target: a write killed
// there leaves its temporary file in the target's folder, and the sweep of the
// link's folder removes it there too. Other files of that folder stay, and so do
// the temporary files of a running writer and those of files no link leads to.
TEST_F(SafeFile, TheLeftoversOfAWriteThroughALinkAreRemovedWhereTheWriteWent) {
  fs::create_directories(dir_ / "program");
  fs::create_directories(dir_ / "conf");
  const fs::path link = dir_ / "program" / "ZEBLON.INI", file = dir_ / "conf" / "zeblon.ini";
  ASSERT_TRUE(WriteFileAtomically(file, "old"));
  fs::create_symlink(fs::path("..") / "conf" / "zeblon.ini", link);
  const pid_t child = ::fork();
  if (child == 0) {
    // Killed in the middle of a write through the link: its temporary file is written, not renamed.
    std::ofstream(TemporaryFileFor(file)) << "half";
    ::raise(SIGKILL);
  }
  ::waitpid(child, nullptr, 0);
  const std::string dead = std::to_string(child), own = std::to_string(::getpid());
  const fs::path leftover = dir_ / "conf" / ("zeblon.ini.tmp" + dead);
  ASSERT_TRUE(fs::exists(leftover));
  std::ofstream(dir_ / "conf" / "other.txt") << "x";
  std::ofstream(dir_ / "conf" / ("other.txt.tmp" + dead)) << "x";
  std::ofstream(dir_ / "conf" / ("zeblon.ini.tmp" + own)) << "x";

  EXPECT_EQ(RemoveLeftoverTemporaryFiles(dir_ / "program"), 1);
  EXPECT_FALSE(fs::exists(leftover));
  std::vector<std::string> conf;
  for (const auto& e : fs::directory_iterator(dir_ / "conf")) conf.push_back(e.path().filename().string());
  std::sort(conf.begin(), conf.end());
  EXPECT_EQ(conf,
            (std::vector<std::string>{"other.txt", "other.txt.tmp" + dead, "zeblon.ini", "zeblon.ini.tmp" + own}));
  EXPECT_EQ(Read(file), "old");

  // A work that writes its own files: those a link of its folder leads to count
  // by the link's name.
  std::ofstream(leftover) << "half";
  EXPECT_EQ(RemoveLeftoverTemporaryFilesOf(dir_ / "program", [](std::string_view name) { return name == "OTHER"; }), 0);
  EXPECT_TRUE(fs::exists(leftover));
  EXPECT_EQ(
      RemoveLeftoverTemporaryFilesOf(dir_ / "program", [](std::string_view name) { return name == "ZEBLON.INI"; }), 1);
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_TRUE(fs::exists(dir_ / "conf" / ("other.txt.tmp" + dead)));
}

TEST_F(SafeFile, LeftoversOfEndedProcessesAreRemovedOthersStay) {
  const std::string dead = std::to_string(zeblon::testing_support::EndedProcessId());
  const std::string own = std::to_string(::getpid());
  for (const std::string& name :
       {"ZEBLON.INI.tmp" + dead, "QW7TK.TXT.tmp" + dead, "ZEBLON.INI.tmp" + own, std::string("ZEBLON.INI.tmp1"),
        std::string("NOTES.tmp"), "X.tmp" + dead + "a", ".tmp" + dead, "LONE.TXT.tmp" + dead, std::string("ZEBLON.INI"),
        std::string("QW7TK.TXT"), std::string("X")})
    Touch(name);
  fs::create_directory(dir_ / ("FOLDER.tmp" + dead));
  fs::create_directory(dir_ / "FOLDER");
  EXPECT_EQ(RemoveLeftoverTemporaryFiles(dir_), 2);
  std::vector<std::string> expected = {
      ".tmp" + dead,        "FOLDER",     "FOLDER.tmp" + dead, "LONE.TXT.tmp" + dead, "NOTES.tmp", "QW7TK.TXT", "X",
      "X.tmp" + dead + "a", "ZEBLON.INI", "ZEBLON.INI.tmp1",   "ZEBLON.INI.tmp" + own};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(), expected);
  EXPECT_EQ(RemoveLeftoverTemporaryFiles(dir_ / "missing"), 0);

  long pid = 0;
  EXPECT_TRUE(IsTemporaryFileName("A.BMP.tmp123", &pid));
  EXPECT_EQ(pid, 123);
  for (const char* name : {"A.tmp", "A.tmp12345678901", "A.tmp-1", ".tmp5", "A.TMP5"})
    EXPECT_FALSE(IsTemporaryFileName(name)) << name;
}

// Writers killed at any moment of their rewrite: the file is always one of the
// whole versions, and the next start removes what the killed writer left.
TEST_F(SafeFile, AWriterKilledAtAnyMomentLeavesAWholeFileAndNoLeftoverAfterTheCleanup) {
  const fs::path file = dir_ / "ZEBLON.INI";
  const std::string a(200000, 'a'), b(150000, 'b');
  ASSERT_TRUE(WriteFileAtomically(file, a));
  int leftovers = 0;
  for (int trial = 0; trial < 30; ++trial) {
    const pid_t child = ::fork();
    if (child == 0) {
      for (int i = 0;; ++i) WriteFileAtomically(file, i % 2 ? a : b, nullptr, i % 3 != 0);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(300 + 397 * trial % 5000));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const std::string now = Read(file);
    ASSERT_TRUE(now == a || now == b) << "trial " << trial << ": " << now.size() << " bytes";
    leftovers += RemoveLeftoverTemporaryFiles(dir_);
    ASSERT_EQ(Names(), std::vector<std::string>{"ZEBLON.INI"}) << "trial " << trial;
  }
  // Most kills land inside a write; the test would prove nothing if none did.
  EXPECT_GT(leftovers, 0);
}

}  // namespace
}  // namespace platform
