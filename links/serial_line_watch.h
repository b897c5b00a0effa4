// A serial port whose line is missing, watched until it is back: a TNC or a GPS
// receiver whose device went away under the open port (a USB adapter pulled, the
// far end of a pseudo-terminal closed), or whose port did not open at the start.
//
// The port is opened again on the device path it was given last (a COMn link of
// the program folder stays that link: while the link is missing, the /dev/ttyS
// device of the number is never tried in its place, since it may be another
// device), with the line settings it had, at most once every kLineRetrySeconds on
// a monotonic clock. Opening a device that is not there fails at once: an attempt
// never holds the window.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class SerialPort;
}

namespace zeblon::links {

// The least time between two attempts to open a missing line.
inline constexpr double kLineRetrySeconds = 3.0;

// The notices of the line to `what` ("PK-232", "SCS TNC", "GPS RECEIVER") on COM
// `portNumber`: "LINE TO THE SCS TNC ON COM7 LOST" and the others below.
std::string LineLostText(std::string_view what, int portNumber);
std::string LineNotOpenText(std::string_view what, int portNumber);  // "… NOT OPEN"
std::string LineBackText(std::string_view what, int portNumber);     // "… BACK"
std::string LineOpenedText(std::string_view what, int portNumber);   // "… OPENED"
// "LINE TO THE SCS TNC ON COM7 LEADS TO ANOTHER DEVICE": the path was made again.
std::string LineMovedText(std::string_view what, int portNumber);
// While the TNC on an open line gets its commands: "SETTING UP THE SCS TNC ON COM7".
std::string SettingUpText(std::string_view what, int portNumber);
// The TNC on an open line answered none of them: "NO ANSWER FROM THE SCS TNC ON COM7".
std::string NoAnswerText(std::string_view what, int portNumber);

class SerialLineWatch {
 public:
  enum class Missing {
    None,      // the line is not waited for
    Lost,      // it went away under the open port
    NotOpened  // the port did not open at the start
  };

  // Seconds on a monotonic clock; the steady clock when empty (tests set their own).
  std::function<double()> clock;

  // `port`'s line is missing (`why`, not None): the port, closed, is to be opened
  // again on the device it was given last, with `lineSettings` ("38400,N,8,1").
  // `what` and `portNumber` name the line in the notices. The first attempt
  // comes kLineRetrySeconds later.
  void Miss(Missing why, const platform::SerialPort& port, std::string what, int portNumber, std::string lineSettings);
  Missing Why() const { return why_; }
  // Why the line was missing before TryReopen opened it last (None before any).
  Missing WasMissing() const { return was_; }
  bool Waiting() const { return why_ != Missing::None; }
  // While the line is missing, what says so (LineLostText, LineNotOpenText);
  // empty otherwise.
  std::string Notice() const;
  // An attempt to open the port again, when one is due or at once with `force`
  // (which counts as an attempt: the next one waits its time). Nothing is tried
  // on an open port or while no line is waited for. When the port opens, the
  // watch ends and the line that tells it is returned (LineBackText, or
  // LineOpenedText for a port that had not opened); nothing otherwise.
  std::optional<std::string> TryReopen(platform::SerialPort& port, bool force = false);
  // The line is waited for no longer (another port took its place).
  void Forget() { why_ = Missing::None; }

 private:
  double Now() const;

  Missing why_ = Missing::None;
  Missing was_ = Missing::None;
  std::string what_;
  int portNumber_ = 0;
  std::string device_;
  std::string lineSettings_;
  double lastAttempt_ = 0;  // or the time the line was missed
};

}  // namespace zeblon::links
