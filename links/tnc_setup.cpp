#include "links/tnc_setup.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

#include "platform/serial_port.h"
#include "platform/wait.h"

namespace zeblon::links {

namespace {

// The longest stretch of a wait between two looks at `goOn`.
constexpr double kWaitSlice = 0.05;

}  // namespace

void WaitWithEvents(float seconds, const std::function<bool()>& goOn) {
  const double start = platform::WaitClockNow();
  for (;;) {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
    if (goOn && !goOn()) return;
    const double passed = platform::WaitClockNow() - start;
    if (passed >= seconds || passed < 0) return;
    platform::PauseWithEvents(static_cast<float>(std::min(kWaitSlice, seconds - passed)));
  }
}

TncRunResult TncSetUp::Run(const TncCommandSet& set, platform::SerialPort& port, TncRunOptions o) {
  struct RunningMark {
    bool& running;
    explicit RunningMark(bool& r) : running(r) { running = true; }
    ~RunningMark() { running = false; }
  } mark(running_);
  const std::function<bool()> goOn = [this, &port] { return !ending_ && !(port.IsOpen() && port.LineLost()); };
  o.device = port.DeviceName();
  o.keepInput = true;
  o.closeAtEnd = false;
  o.goOn = goOn;
  o.wait = [goOn](float seconds, bool) { WaitWithEvents(seconds, goOn); };
  return RunTncCommandSet(set, port, o);
}

std::vector<HeldTncWrite> TncSetUp::TakeHeld() { return std::exchange(held_, {}); }

std::optional<TncSettings> TncSetUp::TakeResend() { return std::exchange(resend_, std::nullopt); }

}  // namespace zeblon::links
