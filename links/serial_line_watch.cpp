/*
 * Builds the notice texts for a serial line and holds the state of one missing line. Miss records
 * why the line went, the device path and settings to reopen it with, and stamps the time.
 * TryReopen retries the open no sooner than kLineRetrySeconds after the last stamp unless forced,
 * and on success ends the wait and returns the back or opened notice.
 */
#include "links/serial_line_watch.h"

#include <chrono>
#include <utility>

#include "platform/serial_port.h"

namespace zeblon::links {

namespace {

// Every line notice has one form, e.g. "GPS RECEIVER", 3, "LOST" gives "LINE TO THE GPS RECEIVER
// ON COM3 LOST".
std::string LineText(std::string_view what, int portNumber, std::string_view state) {
  return "LINE TO THE " + std::string(what) + " ON COM" + std::to_string(portNumber) + " " + std::string(state);
}

}  // namespace

std::string LineLostText(std::string_view what, int portNumber) { return LineText(what, portNumber, "LOST"); }
std::string LineNotOpenText(std::string_view what, int portNumber) { return LineText(what, portNumber, "NOT OPEN"); }
std::string LineBackText(std::string_view what, int portNumber) { return LineText(what, portNumber, "BACK"); }
std::string LineOpenedText(std::string_view what, int portNumber) { return LineText(what, portNumber, "OPENED"); }
std::string LineMovedText(std::string_view what, int portNumber) {
  return LineText(what, portNumber, "LEADS TO ANOTHER DEVICE");
}
std::string SettingUpText(std::string_view what, int portNumber) {
  return "SETTING UP THE " + std::string(what) + " ON COM" + std::to_string(portNumber);
}
std::string NoAnswerText(std::string_view what, int portNumber) {
  return "NO ANSWER FROM THE " + std::string(what) + " ON COM" + std::to_string(portNumber);
}

double SerialLineWatch::Now() const {
  if (clock) return clock();
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SerialLineWatch::Miss(Missing why, const platform::SerialPort& port, std::string what, int portNumber,
                           std::string lineSettings) {
  why_ = why;
  what_ = std::move(what);
  portNumber_ = portNumber;
  // The device name is kept so TryReopen reopens that same path rather than one derived from the
  // number.
  device_ = port.DeviceName();
  lineSettings_ = std::move(lineSettings);
  // Stamping the miss makes the first attempt come kLineRetrySeconds later.
  lastAttempt_ = Now();
}

std::string SerialLineWatch::Notice() const {
  switch (why_) {
    case Missing::Lost: return LineLostText(what_, portNumber_);
    case Missing::NotOpened: return LineNotOpenText(what_, portNumber_);
    case Missing::None: break;
  }
  return {};
}

std::optional<std::string> SerialLineWatch::TryReopen(platform::SerialPort& port, bool force) {
  if (!Waiting() || port.IsOpen()) return std::nullopt;
  const double now = Now();
  // E.g. missed at 10.0, a call at 12.5 tries nothing (2.5 < 3.0); one at 13.0 tries.
  if (!force && now - lastAttempt_ < kLineRetrySeconds) return std::nullopt;
  // Stamped before Open, so a failed attempt also waits a full interval.
  lastAttempt_ = now;
  if (!port.Open(portNumber_, lineSettings_, device_)) return std::nullopt;
  // The old reason chooses BACK for a lost line, OPENED for one that never opened.
  was_ = std::exchange(why_, Missing::None);
  return was_ == Missing::Lost ? LineBackText(what_, portNumber_) : LineOpenedText(what_, portNumber_);
}

}  // namespace zeblon::links
