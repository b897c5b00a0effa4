#include "links/tnc_setup.h"

#include <utility>

#include "links/running_mark.h"
#include "platform/serial_port.h"
#include "platform/wait.h"

namespace zeblon::links {

TncRunResult TncSetUp::Run(const TncCommandSet& set, platform::SerialPort& port, TncRunOptions o) {
  RunningMark mark(running_);
  movedAway_ = false;
  o.device = port.DeviceName();
  // The device the set began on: a path made again meanwhile leads elsewhere,
  // and that device gets a whole set of its own afterwards.
  const std::string began = port.DeviceKey();
  const std::function<bool()> goOn = [this, &port, began, device = o.device] {
    if (ending_ || (port.IsOpen() && port.LineLost())) return false;
    const std::string now = platform::DeviceKeyOf(device);
    movedAway_ = !began.empty() && !now.empty() && now != began;
    return !movedAway_;
  };
  o.closeAtEnd = false;
  o.goOn = goOn;
  o.wait = [goOn](float seconds, bool) { platform::PauseWithEventsWhile(seconds, goOn); };
  return RunTncCommandSet(set, port, o);
}

std::vector<HeldTncWrite> TncSetUp::TakeHeld() { return std::exchange(held_, {}); }

std::optional<TncSettings> TncSetUp::TakeResend() { return std::exchange(resend_, std::nullopt); }

}  // namespace zeblon::links
