// The log files kept open between passes: what was appended is in the file
// when the append returns, and a file deleted (or its folder removed) while
// open is made anew by its name, also when the deletion happened while another
// file of the folder was being written. A disk that fills in the middle of a
// line leaves whole lines only, and the RAW list is told once when the logs stop
// being written and once when they are written again. A line torn by a program
// killed in the middle of an append is ended by the next program. Only plain
// files are written: a name that leads to a FIFO, a device, a socket or a
// folder is left alone, without waiting, and told once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>

#include "fakes.h"
#include "reception/log_appender.h"
#include "tests/support/file_faults.h"

namespace zeblon::reception {
namespace {

using testing::TempDataFolder;
namespace fs = std::filesystem;

TEST(LogAppender, AppendsAreInTheFileAtOnceAndOneFileOpenEach) {
  TempDataFolder folder;
  LogAppender appender;
  const fs::path a = folder.log("A.TXT"), b = folder.log("B.TXT");
  ASSERT_TRUE(appender.Append(a, "one\r\n"));
  EXPECT_EQ(folder.read("A.TXT"), "one\r\n");
  LogAppender::Piece batch[] = {{&a, "two\r\n"}, {&b, "x"}, {&a, "three\r\n"}};
  appender.AppendAll(batch, 3);
  for (const auto& p : batch) EXPECT_TRUE(p.ok);
  EXPECT_EQ(folder.read("A.TXT"), "one\r\ntwo\r\nthree\r\n");
  EXPECT_EQ(folder.read("B.TXT"), "x");
  EXPECT_EQ(appender.OpenFiles(), 2u);
}

TEST(LogAppender, AFileThatWentIsMadeAnew) {
  struct Case {
    const char* what;
    void (*remove)(const TempDataFolder&);
    const char* aAfter;  // what A.TXT holds in the end
  };
  const Case cases[] = {
      {"deleted", [](const TempDataFolder& f) { fs::remove(f.log("B.TXT")); }, "a1a2"},
      {"renamed away", [](const TempDataFolder& f) { fs::rename(f.log("B.TXT"), f.path() / "B.OLD"); }, "a1a2"},
      {"folder removed and made again",
       [](const TempDataFolder& f) {
         fs::remove_all(f.path() / "LOG");
         fs::create_directories(f.path() / "LOG");
       },
       "a2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDataFolder folder;
    LogAppender appender;
    const fs::path a = folder.log("A.TXT"), b = folder.log("B.TXT");
    ASSERT_TRUE(appender.Append(a, "a1"));
    ASSERT_TRUE(appender.Append(b, "b1"));
    c.remove(folder);
    // A batch without B comes first: B's going must still be seen at B's next append.
    ASSERT_TRUE(appender.Append(a, "a2"));
    ASSERT_TRUE(appender.Append(b, "b2"));
    EXPECT_EQ(folder.read("B.TXT"), "b2");
    EXPECT_EQ(folder.read("A.TXT"), c.aAfter);
  }
}

// Another file renamed over an open log (a restored copy put back) takes its
// name: the next append goes into that file, from whichever folder it came.
// A FIFO renamed over it is left alone, told the first time only.
TEST(LogAppender, AFileRenamedOverAnOpenLogTakesItsLines) {
  struct Case {
    const char* what;
    const char* from;  // the folder the new file is made in, below the data folder
    bool fifo;
  };
  const Case cases[] = {
      {"a plain file from another folder", "ELSEWHERE", false},
      {"a plain file from the same folder", "LOG", false},
      {"a FIFO from another folder", "ELSEWHERE", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDataFolder folder;
    LogAppender appender;
    const fs::path log = folder.log("B.TXT"), other = folder.log("A.TXT");
    ASSERT_TRUE(appender.Append(log, "b1\r\n"));
    ASSERT_TRUE(appender.Append(other, "a1\r\n"));
    fs::create_directories(folder.path() / c.from);
    const fs::path restored = folder.path() / c.from / "B.RESTORED";
    if (c.fifo) {
      ASSERT_EQ(::mkfifo(restored.c_str(), 0644), 0);
    } else {
      std::ofstream(restored, std::ios::binary) << "restored\r\n";
    }
    fs::rename(restored, log);

    LogAppender::Piece batch[] = {{&log, "b2\r\n"}, {&other, "a2\r\n"}};
    appender.AppendAll(batch, 2);
    EXPECT_TRUE(batch[1].ok);
    EXPECT_EQ(folder.read("A.TXT"), "a1\r\na2\r\n");
    if (!c.fifo) {
      EXPECT_TRUE(batch[0].ok);
      EXPECT_EQ(folder.read("B.TXT"), "restored\r\nb2\r\n");
      continue;
    }
    EXPECT_TRUE(batch[0].leftAlone);
    EXPECT_EQ(batch[0].notice, log.string() + " CANNOT BE WRITTEN (" + log.string() + " is a FIFO, not a plain file)");
    EXPECT_FALSE(appender.Append(log, "b3\r\n"));
    LogAppender::Piece again[] = {{&log, "b4\r\n"}};
    appender.AppendAll(again, 1);
    EXPECT_TRUE(again[0].leftAlone);
    EXPECT_EQ(again[0].notice, "");
    EXPECT_TRUE(fs::is_fifo(log));
  }
}

TEST(LogAppender, AFolderThatIsGoneFailsTheAppendUntilItIsBack) {
  TempDataFolder folder;
  LogAppender appender;
  const fs::path a = folder.log("A.TXT");
  ASSERT_TRUE(appender.Append(a, "a1"));
  fs::remove_all(folder.path() / "LOG");
  EXPECT_FALSE(appender.Append(a, "lost"));
  fs::create_directories(folder.path() / "LOG");
  EXPECT_TRUE(appender.Append(a, "a2"));
  EXPECT_EQ(folder.read("A.TXT"), "a2");
}

// A disk that takes `room` bytes more, at most `chunk` bytes a write, and then
// fails with ENOSPC (or, `takesNothing`, writes nothing).
struct FillingDisk {
  std::size_t room = static_cast<std::size_t>(-1);
  std::size_t chunk = static_cast<std::size_t>(-1);
  bool takesNothing = false;
  WriteFunction Write() {
    return [this](int fd, const void* bytes, std::size_t count) -> ssize_t {
      if (room == 0) {
        if (takesNothing) return 0;
        errno = ENOSPC;
        return -1;
      }
      const ssize_t n = ::write(fd, bytes, std::min({count, chunk, room}));
      if (n > 0) room -= static_cast<std::size_t>(n);
      return n;
    };
  }
};

TEST(LogAppender, AFullDiskLeavesWholeLinesOnly) {
  struct Case {
    const char* what;
    FillingDisk disk;
    bool ok;
    const char* kept;  // of "one\r\ntwo\r\nthree\r\n" after "old\r\n"
  };
  const Case cases[] = {
      {"full in the first line", {2}, false, ""},
      {"full in the second line", {8}, false, "one\r\n"},
      {"full right after a line end", {5}, false, "one\r\n"},
      {"full in the last line end", {16}, false, "one\r\ntwo\r\n"},
      {"a write that takes nothing", {8, static_cast<std::size_t>(-1), true}, false, "one\r\n"},
      {"short writes, room enough", {100, 3}, true, "one\r\ntwo\r\nthree\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDataFolder folder;
    LogAppender appender;
    FillingDisk disk = c.disk;
    appender.SetWriteFunction(disk.Write());
    const fs::path a = folder.log("A.TXT"), b = folder.log("B.TXT");
    disk.room += 5;
    ASSERT_TRUE(appender.Append(a, "old\r\n"));
    LogAppender::Piece batch[] = {{&a, "one\r\ntwo\r\nthree\r\n"}, {&b, "b\r\n"}};
    appender.AppendAll(batch, 2);
    EXPECT_EQ(batch[0].ok, c.ok);
    EXPECT_EQ(batch[0].error, c.ok ? 0 : ENOSPC);
    EXPECT_EQ(folder.read("A.TXT"), std::string("old\r\n") + c.kept);
    // Room again: the next line follows on a line of its own.
    disk.room = static_cast<std::size_t>(-1);
    ASSERT_TRUE(appender.Append(a, "next\r\n"));
    EXPECT_EQ(folder.read("A.TXT"), std::string("old\r\n") + c.kept + "next\r\n");
  }
}

TEST(LogAppender, AFileSizeLimitCutsTheAppendsOfTheOpenedFilesBackToWholeLines) {
  // The kernel's own short write: a file may not grow beyond 20 bytes.
  TempDataFolder folder;
  const fs::path a = folder.log("A.TXT");
  ASSERT_TRUE(AppendToFile(a, "0123456789\r\n"));
  {
    testing_support::FileSizeLimit limit(20);
    ASSERT_TRUE(limit.set());
    int error = 0;
    EXPECT_FALSE(AppendToFile(a, "abc\r\ndefghij\r\n", &error));
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(folder.read("A.TXT"), "0123456789\r\nabc\r\n");
    EXPECT_FALSE(AppendToFile(a, "klmnopqrstu\r\n", &error));
    EXPECT_EQ(folder.read("A.TXT"), "0123456789\r\nabc\r\n");
  }
  EXPECT_TRUE(AppendToFile(a, "end\r\n"));
  EXPECT_EQ(folder.read("A.TXT"), "0123456789\r\nabc\r\nend\r\n");
}

// A program killed (kill -9) in the middle of an append of many lines leaves
// the last line torn; the next program's first append, through either
// appender, ends that line (a CR already there gets its LF) before its own.
TEST(LogAppender, ALineTornByAKilledProgramIsEndedByTheNextOne) {
  std::string lines;
  for (int i = 0; lines.size() < 10000; ++i) lines += "line " + std::to_string(i) + std::string(50, '.') + "\r\n";
  ASSERT_NE(lines[4095], '\n');
  const std::size_t afterCr = lines.find('\r', 4096) + 1;
  struct Case {
    const char* what;
    std::size_t written;  // of the lines, when the program is killed
    bool sameAppender;    // the next program appends through a LogAppender, else AppendToFile
    const char* owed;
  };
  const Case cases[] = {
      {"torn in a line, the next appends through a LogAppender", 4096, true, "\r\n"},
      {"torn in a line, the next appends through AppendToFile", 4096, false, "\r\n"},
      {"torn after a CR, the next appends through a LogAppender", afterCr, true, "\n"},
      {"torn after a CR, the next appends through AppendToFile", afterCr, false, "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDataFolder folder;
    const fs::path a = folder.log("A.TXT");
    ASSERT_TRUE(AppendToFile(a, "before\r\n"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      LogAppender appender;
      appender.SetWriteFunction([&c](int fd, const void* bytes, std::size_t) -> ssize_t {
        [[maybe_unused]] const ssize_t n = ::write(fd, bytes, c.written);
        ::kill(::getpid(), SIGKILL);
        return -1;
      });
      appender.Append(a, lines);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const std::string torn = "before\r\n" + lines.substr(0, c.written);
    ASSERT_EQ(folder.read("A.TXT"), torn);

    if (c.sameAppender) {
      LogAppender next;
      ASSERT_TRUE(next.Append(a, "next\r\n"));
      ASSERT_TRUE(next.Append(a, "last\r\n"));
    } else {
      ASSERT_TRUE(AppendToFile(a, "next\r\n"));
      ASSERT_TRUE(AppendToFile(a, "last\r\n"));
    }
    EXPECT_EQ(folder.read("A.TXT"), torn + c.owed + "next\r\nlast\r\n");
  }
}

// The receive pass on a disk that fills: every log keeps whole lines, the RAW
// list is told once that the disk is full and once that the logs are written
// again, and nothing received is lost from the stores.
TEST(LogAppender, TheReceivePassOnAFillingDisk) {
  TempDataFolder folder;
  ReceptionState st;
  Settings file;
  file.LogsOn = 1;
  ReceptionInputs in;
  in.dataFolder = folder.path();
  in.mapCentralMeridian = -75.0;
  in.mapZoneText = "18";
  st.TakeSettings(file, in);
  testing::FakeHost host;
  ChatLines chat;
  ReceivePass pass(st, host, chat);
  FillingDisk disk;
  pass.SetLogWriteFunction(disk.Write());
  int heard = 0;
  // Passes of one frame each.
  const auto passOf = [&](int frames) {
    for (int i = 0; i < frames; ++i, ++heard) {
      testing::ScriptedSource source;
      const std::string minutes = std::to_string(10 + heard % 50);
      source.reads.push_back({testing::Monitor("S" + std::to_string(heard) + "*>APRS",
                                               "!4903." + minutes + "N/07201.75W-station " + std::to_string(heard)),
                              TurnRead::Leave::No});
      pass.Run(source);
    }
  };
  const auto notices = [&](const std::string& text) {
    int n = 0;
    for (int i = 0; i <= st.monitorLines.count; ++i) n += st.monitorLines.lines[i].find(text) != std::string::npos;
    return n;
  };
  passOf(3);
  ASSERT_EQ(st.stations.MoniAllCount(), 3);
  // The disk fills in the middle of the next pass's lines, and stays full.
  disk.room = 150;
  for (int i = 0; i < 4; ++i) passOf(2);
  EXPECT_EQ(st.stations.MoniAllCount(), 11);
  EXPECT_TRUE(st.logWritesFailing);
  EXPECT_GT(st.failedLogWrites, 0);
  EXPECT_EQ(notices("*** DISK FULL: THE LOG FILES ARE NOT WRITTEN ***"), 1);
  // Room again.
  disk.room = static_cast<std::size_t>(-1);
  passOf(1);
  passOf(1);
  EXPECT_FALSE(st.logWritesFailing);
  EXPECT_EQ(notices("*** THE LOG FILES ARE WRITTEN AGAIN ***"), 1);
  EXPECT_EQ(notices("DISK FULL"), 1);
  // Every log line is whole: the records 120 characters, the short lines 90,
  // the raw lines those of the frames; the last station is in every log.
  const auto lines = [&](const std::string& name) {
    std::vector<std::string> out;
    const std::string text = folder.read(name);
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find("\r\n", at);
      EXPECT_NE(end, std::string::npos) << name << " ends in a torn line";
      if (end == std::string::npos) break;
      out.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return out;
  };
  for (const auto& [name, length] : {std::pair<std::string, std::size_t>{"_LOGL_.TXT", 120}, {"_LOG_.TXT", 90}}) {
    SCOPED_TRACE(name);
    const std::vector<std::string> got = lines(name);
    EXPECT_GE(got.size(), 5u);
    for (const std::string& line : got) EXPECT_EQ(line.size(), length) << line;
    EXPECT_NE(got.back().find("S" + std::to_string(heard - 1) + " "), std::string::npos);
  }
  const std::vector<std::string> raw = lines("_LOGRAW_.TXT");
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const bool header = raw[i].size() > 1 && raw[i][0] == 'S' && raw[i].find("*>APRS <UI>:") != std::string::npos;
    const bool payload = raw[i].rfind("!4903.", 0) == 0;
    EXPECT_TRUE(header || payload) << raw[i];
  }
}

// What stands under a log's name, through both ways of appending (the kept-open
// logs and the one-off append): a plain file, or nothing, is written; anything
// else is left alone and told the first time only, with nothing written into it
// and nothing waiting (70 kB more than fill a pipe). Once the thing is gone,
// the name is written again.
TEST(LogAppender, OnlyPlainFilesAreWrittenAndAnythingElseIsToldOnce) {
  const std::string bytes = std::string(70 * 1024 - 2, 'x') + "\r\n";
  struct Case {
    const char* what;
    // Puts the thing under `name` (beside it what it needs); a reader's descriptor or -1.
    std::function<int(const fs::path& name)> make;
    const char* kind;  // "" for a name that is written, else what the notice says it is
    bool through_link;
  };
  const auto fifo = [](const fs::path& at) { return ::mkfifo(at.c_str(), 0644) == 0; };
  const Case cases[] = {
      {"missing: made", [](const fs::path&) { return -1; }, "", false},
      {"a plain file: appended",
       [](const fs::path& n) {
         std::ofstream(n, std::ios::binary) << "old\r\n";
         return -1;
       },
       "", false},
      {"a link to a plain file: appended",
       [](const fs::path& n) {
         std::ofstream(n.parent_path() / "REAL.TXT", std::ios::binary) << "old\r\n";
         fs::create_symlink("REAL.TXT", n);
         return -1;
       },
       "", false},
      {"a FIFO without a reader",
       [&](const fs::path& n) {
         EXPECT_TRUE(fifo(n));
         return -1;
       },
       "a FIFO", false},
      {"a FIFO with a reader",
       [&](const fs::path& n) {
         EXPECT_TRUE(fifo(n));
         return ::open(n.c_str(), O_RDONLY | O_NONBLOCK);
       },
       "a FIFO", false},
      {"a link to a FIFO with a reader",
       [&](const fs::path& n) {
         EXPECT_TRUE(fifo(n.parent_path() / "PIPE"));
         fs::create_symlink("PIPE", n);
         return ::open(n.c_str(), O_RDONLY | O_NONBLOCK);
       },
       "a FIFO", true},
      {"a link to /dev/null",
       [](const fs::path& n) {
         fs::create_symlink("/dev/null", n);
         return -1;
       },
       "a character device", true},
      {"a link to /dev/full",
       [](const fs::path& n) {
         fs::create_symlink("/dev/full", n);
         return -1;
       },
       "a character device", true},
      {"a folder",
       [](const fs::path& n) {
         fs::create_directory(n);
         return -1;
       },
       "a folder", false},
      {"a socket",
       [](const fs::path& n) {
         const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un a{};
         a.sun_family = AF_UNIX;
         EXPECT_LT(n.native().size(), sizeof a.sun_path);
         n.native().copy(a.sun_path, sizeof a.sun_path - 1);
         EXPECT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
         return s;  // closed with the readers
       },
       "a socket", false},
  };
  enum Way { kKeptOpen, kOneOff };
  for (const Way way : {kKeptOpen, kOneOff}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (way == kKeptOpen ? ", kept open" : ", one-off"));
      TempDataFolder folder;
      const fs::path name = folder.log("_LOGRAW_.TXT");
      const int reader = c.make(name);
      const std::string before = fs::is_regular_file(name) ? folder.read("_LOGRAW_.TXT") : "";
      LogAppender appender;
      const auto append = [&] {
        if (way == kOneOff) return AppendToLog(name, bytes);
        LogAppender::Piece piece;
        piece.path = &name;
        piece.bytes = bytes;
        appender.AppendAll(&piece, 1);
        return LogAppend{piece.ok, piece.error, piece.leftAlone, piece.notice};
      };
      const LogAppend first = append(), second = append();
      if (*c.kind == '\0') {
        EXPECT_TRUE(first.ok && second.ok) << first.error;
        EXPECT_FALSE(first.leftAlone);
        EXPECT_EQ(folder.read("_LOGRAW_.TXT"), before + bytes + bytes);
        EXPECT_TRUE(fs::is_regular_file(name));
        continue;
      }
      const std::string is = c.through_link ? " leads to " + fs::canonical(name).string() + "," : " is";
      EXPECT_FALSE(first.ok);
      EXPECT_TRUE(first.leftAlone);
      EXPECT_EQ(first.notice,
                name.string() + " CANNOT BE WRITTEN (" + name.string() + is + " " + c.kind + ", not a plain file)");
      EXPECT_TRUE(second.leftAlone);
      EXPECT_EQ(second.notice, "") << "told again";
      EXPECT_EQ(appender.OpenFiles(), 0u);
      if (reader >= 0 && fs::is_fifo(name)) {
        char got[16];
        EXPECT_LE(::read(reader, got, sizeof got), 0) << "written into the FIFO";
      }
      if (reader >= 0) ::close(reader);
      // Gone, and the name is a log again.
      fs::remove(name);
      const LogAppend again = append();
      EXPECT_TRUE(again.ok) << again.error;
      EXPECT_EQ(folder.read("_LOGRAW_.TXT"), bytes);
    }
  }
}

// The receive pass with its raw log and its chat log FIFOs: every frame is
// stored and goes into the other logs, the RAW list tells each FIFO once, and
// the title's failure state is not touched.
TEST(LogAppender, TheReceivePassLeavesFifoLogsAlone) {
  TempDataFolder folder;
  ReceptionState st;
  Settings file;
  file.LogsOn = 1;
  ReceptionInputs in;
  in.dataFolder = folder.path();
  in.txCall = "QW7TK";
  file.UserCall = "QW7TK";
  in.mapCentralMeridian = -75.0;
  in.mapZoneText = "18";
  st.TakeSettings(file, in);
  testing::FakeHost host;
  ChatLines chat;
  ReceivePass pass(st, host, chat);
  for (const char* name : {"_LOGRAW_.TXT", "_CHATLOG.TXT"}) ASSERT_EQ(::mkfifo(folder.log(name).c_str(), 0644), 0);
  const std::string comment(200, 'c');
  const auto message = [](int i) { return i % 100 == 5 || i % 100 == 15; };
  const auto passes = [&](int from, int to) {
    for (int i = from; i < to; ++i) {
      testing::ScriptedSource source;
      const std::string call = "S" + std::to_string(i);
      const std::string payload = message(i) ? ":QW7TK    :are you there " + std::to_string(i) + "{" + std::to_string(i)
                                             : "!4903." + std::to_string(10 + i % 50) + "N/07201.75W-" + comment;
      source.reads.push_back({testing::Monitor(call + "*>APRS", payload), TurnRead::Leave::No});
      pass.Run(source);
    }
  };
  const auto notices = [&](const std::string& text) {
    int n = 0;
    for (int i = 0; i <= st.monitorLines.count; ++i) n += st.monitorLines.lines[i].find(text) != std::string::npos;
    return n;
  };
  passes(0, 30);
  for (const char* name : {"_LOGRAW_.TXT", "_CHATLOG.TXT"}) {
    const std::string path = folder.log(name).string();
    EXPECT_EQ(notices("*** " + path + " CANNOT BE WRITTEN (" + path + " is a FIFO, not a plain file) ***"), 1);
  }
  // The RAW list keeps its newest 400 lines: none of them tells it again.
  passes(30, 400);
  EXPECT_EQ(notices("CANNOT BE WRITTEN"), 0);
  for (const char* name : {"_LOGRAW_.TXT", "_CHATLOG.TXT"}) EXPECT_TRUE(fs::is_fifo(folder.log(name)));
  EXPECT_FALSE(st.logWritesFailing);
  const std::string stored = folder.read("_LOGL_.TXT");
  for (int i = 0; i < 400; ++i) {
    if (message(i)) continue;
    EXPECT_NE(stored.find(" S" + std::to_string(i) + " "), std::string::npos) << i;
  }
  EXPECT_NE(chat.text[7].find("are you there 315"), std::string::npos) << chat.text[7];
}

}  // namespace
}  // namespace zeblon::reception
