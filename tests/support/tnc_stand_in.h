// A serial TNC for tests, on the device end of a pseudo-terminal pair: it takes
// its commands and answers them as a TNC of its kind does, and it keeps its
// state as one does: it prints the frames it hears only once it was told to
// monitor them, and forgets that when it loses its power (its line pulled, or a
// restart or reset command). What it received is recorded byte for byte.
//
// - PK-232 (kind 1): command lines end in CR; in command mode every CR is
//   answered with CR LF and "cmd:". "MONITOR 5" and "MFROM ALL" make it monitor;
//   "RESTART" forgets it; "K" goes to converse mode (no prompts), ^C back.
// - SCS TNC (kind 5): commands are ESC, the command and CR, each answered with a
//   line end; ESC "MU" makes it monitor, ESC "%R" resets it.
// - SCS PTC (kind 6): lines end in CR LF or CR (with ESC ahead in host commands),
//   each answered with CR LF and "cmd: "; "MONITOR 1" makes it monitor, "RESET"
//   forgets it.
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
      line_text_.clear();
    }
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
  }
  // The TNC switched off: it reads nothing more and forgets its settings.
  void PowerOff() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  // The line pulled (the TNC loses its power with it) and plugged back in (it
  // starts again on the new line).
  void Pull() {
    PowerOff();
    line_.Pull();
  }
  bool Plug() {
    if (!line_.Plug()) return false;
    PowerOn();
    return true;
  }

  bool Monitoring() {
    std::lock_guard<std::mutex> lock(mutex_);
    return !silent_ && monitor_ && mfrom_;
  }
  // Every byte received since the stand-in was made, or since the last Forget.
  std::string Received() {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }
  void ForgetReceived() {
    std::lock_guard<std::mutex> lock(mutex_);
    received_.clear();
  }
  // The TNC hears frames and prints them (`printed`, in its own form) when it
  // monitors; false when it does not, and nothing is printed.
  bool Hear(const std::string& printed) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (silent_ || !monitor_ || !mfrom_) return false;
    return WriteLocked(printed);
  }

 private:
  void ForgetSettings() {
    monitor_ = false;
    mfrom_ = kind_ != 1;  // only the PK-232 has a monitor filter of its own
    converse_ = false;
  }
  bool WriteLocked(const std::string& bytes) { return line_.WriteWhole(bytes); }
  static std::string Upper(std::string s) {
    for (char& c : s)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
  }
  // One command line, without its line end (and, on the SCS kinds, its ESC).
  void TakeLine(std::string line) {
    while (!line.empty() && (line.front() == '\x1b' || line.front() == '\n')) line.erase(0, 1);
    const std::string c = Upper(line);
    switch (kind_) {
      case 1:
        if (c == "MONITOR 5") monitor_ = true;
        if (c == "MFROM ALL") mfrom_ = true;
        if (c == "RESTART") ForgetSettings();
        if (c == "K") converse_ = true;
        if (!converse_) WriteLocked("\r\ncmd:");
        break;
      case 5:
        if (c == "MU") monitor_ = true;
        if (c == "%R") ForgetSettings();
        WriteLocked("\r\n");
        break;
      default:
        if (c == "MONITOR 1") monitor_ = true;
        if (c == "RESET") ForgetSettings();
        WriteLocked("\r\ncmd: ");
        break;
    }
  }
  void Run() {
    while (!stop_) {
      pollfd p{line_.fd(), POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN)) continue;
      char buf[512];
      const ssize_t n = ::read(line_.fd(), buf, sizeof buf);
      if (n <= 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      received_.append(buf, static_cast<std::size_t>(n));
      if (silent_) continue;
      for (ssize_t i = 0; i < n; ++i) {
        const char ch = buf[i];
        if (kind_ == 1 && ch == '\x03') {
          converse_ = false;  // ^C: command mode
          continue;
        }
        if (ch == '\r') {
          TakeLine(std::exchange(line_text_, {}));
        } else if (line_text_.size() < 4096) {
          line_text_ += ch;
        }
      }
    }
  }

  PtyPair& line_;
  const int kind_;
  std::atomic<bool> silent_{false};
  std::atomic<bool> stop_{true};
  std::thread thread_;
  std::mutex mutex_;
  std::string received_;
  std::string line_text_;  // the command line coming in
  bool monitor_ = false, mfrom_ = false, converse_ = false;
};

}  // namespace zeblon::testing_support
