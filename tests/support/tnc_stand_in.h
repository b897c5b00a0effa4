// A serial TNC for tests, on the device end of a pseudo-terminal pair: it takes
// its commands and answers them as a TNC of its kind does, and it keeps its
// state as one does: it prints the frames it hears only once it was told to
// monitor them, and forgets that when it loses its power (its line pulled with
// it, or a restart or reset command). A TNC with a power of its own keeps its
// state while its line is away (PlugKeepingPower). What it received is recorded
// byte for byte, with the command lines it took and the lines it put on the air.
//
// - PK-232 (kind 1): lines end in CR. In command mode each line is a command,
//   answered with CR LF and "cmd:"; "MONITOR 5" and "MFROM ALL" make it monitor,
//   "RESTART" forgets its settings, "K" goes to converse mode. In converse mode
//   every line goes on the air, none is a command; ^C goes back to command mode,
//   answered with CR LF and "cmd:".
// - SCS TNC (kind 5): ESC begins a command (answered with CR LF and its prompt
//   "* "), which CR ends (answered with CR LF); ESC "MU" makes it monitor, ESC
//   "%R" resets it. A line without ESC goes on the air.
// - SCS PTC (kind 6): lines end in CR (an LF after it is passed over). At its
//   cmd: level "PAC" goes to its packet level, where "K" goes to converse mode
//   and "Q" back to the cmd: level. ESC is answered with CR LF and the prompt of
//   the level ("cmd: ", "pac: "); each command line with CR LF and the prompt of
//   the level it leaves the TNC in. In converse mode a line without ESC goes on
//   the air, one with ESC is a command of the packet level. "MONITOR 1" makes it
//   monitor, "RESET" forgets everything.
// A silent stand-in records and answers nothing, and never monitors: a device on
// the line that is not the TNC.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/pty_pair.h"

namespace zeblon::testing_support {

class TncStandIn {
 public:
  TncStandIn(PtyPair& line, int kind) : line_(line), kind_(kind) {}
  ~TncStandIn() { PowerOff(); }
  TncStandIn(const TncStandIn&) = delete;
  TncStandIn& operator=(const TncStandIn&) = delete;

  // A device on the line that answers nothing (set before PowerOn).
  void SetSilent(bool silent) { silent_ = silent; }

  // The TNC switched on: it reads its line, as it was at power-on (not monitoring).
  void PowerOn() {
    PowerOff();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ForgetSettings();
    }
    Run();
  }
  // The TNC switched off: it reads nothing more and forgets its settings.
  void PowerOff() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  // The line pulled: the TNC reads nothing more. Plugged back in, a TNC that
  // lost its power with it starts again on the new line (Plug); one with a
  // power of its own (a USB adapter, a loose connector) keeps its mode and its
  // monitor settings (PlugKeepingPower).
  void Pull() {
    PowerOff();
    line_.Pull();
  }
  bool Plug() {
    if (!line_.Plug()) return false;
    PowerOn();
    return true;
  }
  bool PlugKeepingPower() {
    PowerOff();
    if (!line_.Plug()) return false;
    Run();
    return true;
  }
  // The TNC as a run of the program leaves it set up: monitoring, and the
  // PK-232 and the PTC in converse mode.
  void LeftRunning() {
    std::lock_guard<std::mutex> lock(mutex_);
    monitor_ = mfrom_ = true;
    level_ = kind_ == 5 ? Level::Command : Level::Converse;
  }

  bool Monitoring() {
    std::lock_guard<std::mutex> lock(mutex_);
    return !silent_ && monitor_ && mfrom_;
  }
  // In converse mode (the PK-232, the PTC): what comes without ESC goes on the air.
  bool Conversing() {
    std::lock_guard<std::mutex> lock(mutex_);
    return level_ == Level::Converse;
  }
  // Every byte received since the stand-in was made, or since the last Forget.
  std::string Received() {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }
  // The command lines it took (upper case, without ESC and line end), and the
  // lines it put on the air, in order, since it was made or the last Forget.
  std::vector<std::string> Commands() {
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_;
  }
  std::vector<std::string> Transmitted() {
    std::lock_guard<std::mutex> lock(mutex_);
    return transmitted_;
  }
  void ForgetReceived() {
    std::lock_guard<std::mutex> lock(mutex_);
    received_.clear();
    commands_.clear();
    transmitted_.clear();
  }
  // The TNC hears frames and prints them (`printed`, in its own form) when it
  // monitors; false when it does not, and nothing is printed.
  bool Hear(const std::string& printed) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (silent_ || !monitor_ || !mfrom_) return false;
    return WriteLocked(printed);
  }
  // Whatever the device prints, monitoring or not (a torn frame, a device's own text).
  bool Print(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    return WriteLocked(text);
  }

 private:
  enum class Level { Command, Packet, Converse };

  void ForgetSettings() {
    monitor_ = false;
    mfrom_ = kind_ != 1;  // only the PK-232 has a monitor filter of its own
    level_ = Level::Command;
    line_text_.clear();
    escaped_ = false;
  }
  bool WriteLocked(const std::string& bytes) { return line_.WriteWhole(bytes); }
  static std::string Upper(std::string s) {
    for (char& c : s)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
  }
  std::string PtcPrompt() const { return level_ == Level::Command ? "\r\ncmd: " : "\r\npac: "; }
  // A line that goes on the air, or a command.
  void TakeLine(std::string line, bool escaped) {
    const bool command = kind_ == 1   ? level_ != Level::Converse
                         : kind_ == 5 ? escaped
                                      : escaped || level_ != Level::Converse;
    if (!command) {
      transmitted_.push_back(line);
      return;
    }
    const std::string c = Upper(line);
    commands_.push_back(c);
    switch (kind_) {
      case 1:
        if (c == "MONITOR 5") monitor_ = true;
        if (c == "MFROM ALL") mfrom_ = true;
        if (c == "RESTART") ForgetSettings();
        if (c == "K") level_ = Level::Converse;
        if (level_ != Level::Converse) WriteLocked("\r\ncmd:");
        break;
      case 5:
        if (c == "MU") monitor_ = true;
        if (c == "%R") ForgetSettings();
        WriteLocked("\r\n");
        break;
      default:
        if (c == "MONITOR 1") monitor_ = true;
        if (c == "RESET") ForgetSettings();
        if (level_ == Level::Converse) level_ = Level::Packet;  // an ESC command
        if (c == "PAC" && level_ == Level::Command) level_ = Level::Packet;
        if (c == "Q") level_ = Level::Command;
        if (c == "K" && level_ == Level::Packet) level_ = Level::Converse;
        if (level_ != Level::Converse) WriteLocked(PtcPrompt());
        break;
    }
  }
  void Take(char ch) {
    if (kind_ == 1 && ch == '\x03') {
      level_ = Level::Command;  // ^C: command mode
      line_text_.clear();
      WriteLocked("\r\ncmd:");
      return;
    }
    if (ch == '\x1b' && kind_ != 1) {
      escaped_ = true;
      WriteLocked(kind_ == 5 ? "\r\n* " : PtcPrompt());
      return;
    }
    if (ch == '\n' && kind_ == 6 && line_text_.empty()) return;  // the LF of a CR LF
    if (ch == '\r') {
      TakeLine(std::exchange(line_text_, {}), std::exchange(escaped_, false));
    } else if (line_text_.size() < 4096) {
      line_text_ += ch;
    }
  }
  void Run() {
    stop_ = false;
    thread_ = std::thread([this] {
      while (!stop_) {
        pollfd p{line_.fd(), POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN)) continue;
        char buf[512];
        const ssize_t n = ::read(line_.fd(), buf, sizeof buf);
        if (n <= 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        received_.append(buf, static_cast<std::size_t>(n));
        if (silent_) continue;
        for (ssize_t i = 0; i < n; ++i) Take(buf[i]);
      }
    });
  }

  PtyPair& line_;
  const int kind_;
  std::atomic<bool> silent_{false};
  std::atomic<bool> stop_{true};
  std::thread thread_;
  std::mutex mutex_;
  std::string received_;
  std::vector<std::string> commands_, transmitted_;
  std::string line_text_;  // the line coming in
  bool escaped_ = false;   // it began with ESC
  bool monitor_ = false, mfrom_ = false;
  Level level_ = Level::Command;
};

}  // namespace zeblon::testing_support
