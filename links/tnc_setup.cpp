#include "links/tnc_setup.h"

#include <utility>

#include "links/running_mark.h"
#include "platform/serial_port.h"
#include "platform/wait.h"

namespace zeblon::links {

TncRunResult TncSetUp::Run(const TncCommandSet& set, platform::SerialPort& port, TncRunOptions o) {
  RunningMark mark(running_);
  const std::function<bool()> goOn = [this, &port] { return !ending_ && !(port.IsOpen() && port.LineLost()); };
  o.device = port.DeviceName();
  o.keepInput = true;
  o.closeAtEnd = false;
  o.goOn = goOn;
  o.wait = [goOn](float seconds, bool) { platform::PauseWithEventsWhile(seconds, goOn); };
  return RunTncCommandSet(set, port, o);
}

std::vector<HeldTncWrite> TncSetUp::TakeHeld() { return std::exchange(held_, {}); }

std::optional<TncSettings> TncSetUp::TakeResend() { return std::exchange(resend_, std::nullopt); }

}  // namespace zeblon::links
