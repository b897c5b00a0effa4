/*
 * Runs one main-cycle tick in a fixed order. The upkeep steps come first. Next come the steps that
 * can end the tick early: scan step, MONI 1 change, status beacon and web polls. Then, with Timer1
 * stopped, the map is redrawn, the due transmissions are chosen and Timer1 restarts with the next
 * interval. Last come the GPS read, the radio's decoding and the transmissions. Beacon times are
 * seconds on a monotonic clock, and one never set counts as infinitely long ago.
 */
#include "links/cycle_tick.h"

#include <chrono>
#include <cmath>
#include <limits>

#include "geodesy/text.h"
#include "links/running_mark.h"
#include "reception/igate.h"
#include "settings/interface_kind.h"

namespace zeblon::links {

bool IsGatingKind(int interfaceKind) { return reception::IsGatingInterface(InterfaceKindOf(interfaceKind)); }

double CycleTick::Now() const {
  if (clock) return clock();
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The status minutes are k, k+20 and k+40, where k is the call's third character when it is a
// digit, else 0. A call whose third character is 5 sends at :05, :25 and :45. The HH:MM slot keeps
// a second tick in that minute from sending again.
bool CycleTick::StatusSlotDue(const TickInputs& in, std::string& slot) const {
  if (!(in.aprsIsVerified || in.digiOn) || !IsGatingKind(in.interfaceKind)) return false;
  const char third = in.userCall.size() >= 3 ? in.userCall[2] : ' ';
  const int k = third >= '0' && third <= '9' ? third - '0' : 0;
  const int m = in.now.minute;
  slot = TwoDigits(in.now.hour) + ":" + TwoDigits(m);
  // The remainder keeps the dividend's sign: a minute before k never matches.
  return (m - k) % 20 == 0 && m - k >= 0 && slot != lastStatusSlot_;
}

bool CycleTick::RunsGps(const std::string& g) const {
  if (LeadingNumber(g) > 0) return true;
  return !(g.find("SAVE") != std::string::npos || g.size() <= 3);
}

TickEnd CycleTick::Run(const TickInputs& in, const TickSteps& steps, CycleControl& cycle) {
  // Checked before anything else, so a call from a step's event pump returns without touching any
  // state.
  if (running_) return TickEnd::Reentered;
  RunningMark mark(running_);
  const InterfaceKind kind = InterfaceKindOf(in.interfaceKind);
  const bool radio = kind != InterfaceKind::NoRadio;

  steps.web.StopWebBrowser();
  if (IsGatingKind(in.interfaceKind)) steps.radio.AprsIsUpkeep();  // the step tests the passcode
  steps.radio.TitleFieldsAndAgeing();
  if (kind == InterfaceKind::AgwLocal) steps.radio.WatchUiDigipeater();
  if (steps.web.ScanStep()) return TickEnd::ScanStep;
  steps.clock.UpdateClockLabel();
  steps.events.PumpEvents();
  if (kind == InterfaceKind::ScsTnc) steps.radio.HfDualKeepAlive();
  if (steps.moniOneCall.TakeChangedMoniOneCall()) return TickEnd::MoniOneChange;
  steps.monitorList.ShowNewestLine();
  steps.emergency.ReshowTick();
  steps.web.PollTimeLimit();
  std::string slot;
  if (StatusSlotDue(in, slot)) {
    steps.radio.SendBeacon(true);
    lastStatusSlot_ = slot;
    return TickEnd::StatusBeacon;
  }
  if (steps.web.IonosphereUpdate()) return TickEnd::Ionosphere;
  if (steps.web.MoniOneWebPoll()) return TickEnd::MoniOnePoll;
  if (steps.web.AreaWebPoll()) return TickEnd::AreaPoll;

  cycle.StopCycle();
  steps.chat.HideSavedMessages();
  if (!in.pictureMode) steps.map.DrawMap();
  steps.frames.RestoreWidths();
  // Cleared on every full tick, so the accessors report this tick's findings only.
  messageRetryDue_ = objectBeaconDue_ = positionBeaconDue_ = false;

  // A waiting message makes the retry due now. Otherwise the countdown is set to 5 when a retry is
  // due and lowered to 4 at once, and it is due again on reaching 0, so a retry comes every fifth
  // full tick.
  if (in.chatOn) {
    if (in.messageWaiting) messageRetryCountdown_ = 0;
    if (messageRetryCountdown_ <= 0) {
      messageRetryDue_ = true;
      messageRetryCountdown_ = 5;
    }
    --messageRetryCountdown_;
  }

  const double now = Now();
  // Beacons wait while a message retry is due. The object beacon is checked first and uses twice
  // the interval. With 10 minutes the object is due after more than 1200 s and the position after
  // more than 600 s, never both in one tick.
  if (in.beaconIntervalMinutes > 0 && radio && in.txOn && !messageRetryDue_) {
    auto elapsed = [&](const std::optional<double>& last) {
      return last ? std::floor(now - *last) : std::numeric_limits<double>::infinity();
    };
    if (in.objectBoxOn && elapsed(lastObjectBeacon_) > in.beaconIntervalMinutes * 120.0) objectBeaconDue_ = true;
    if (!objectBeaconDue_ && elapsed(lastPositionBeacon_) > in.beaconIntervalMinutes * 60.0) positionBeaconDue_ = true;
  }

  // A transmission due: the next tick comes after twice the interval.
  const bool work = objectBeaconDue_ || messageRetryDue_ || positionBeaconDue_;
  lastInterval_ = work ? 2 * cycleInterval : cycleInterval;
  cycle.SetCycleInterval(lastInterval_);
  cycle.StartCycle();

  if (RunsGps(in.gpsSource)) steps.gps.Read();
  if (radio) {
    steps.radio.LinkUpkeep();
    steps.radio.DecodeReceivedTraffic();
  }
  if (messageRetryDue_) steps.chat.SendPendingMessages();
  if (radio) {
    if (in.objectBeaconOn && objectBeaconDue_) {
      steps.radio.SendObjectBeacon();
      // Taken after the send returns, so a wait for the transmit step is not counted into the next
      // interval.
      lastObjectBeacon_ = Now();
    }
    if (positionBeaconDue_) {
      steps.radio.SendBeacon(false);
      lastPositionBeacon_ = Now();
    }
  }
  return TickEnd::Full;
}

}  // namespace zeblon::links
