/*
 * Keeps the three internet switches in the shared InternetSwitchState and runs a switch's change
 * handler only when its setter really changes the value, which is what stops the handlers from
 * recursing when they set each other. Switching MONI 1 support off also drops area support, the
 * chat and the scan, while switching area support on forces MONI 1 support on and stops the scan.
 * A running scan moves the combo to the next stored call each time Tick's countdown runs out.
 */
#include "internet/internet_switches.h"

#include "settings/text_files.h"

namespace zeblon::internet {

std::string NextScanCall(const std::vector<std::string>& calls, const std::string& current) {
  if (calls.empty()) return {};
  std::size_t at = 0;
  // Example: calls {A, B, C} with current "B" gives C, and "C" wraps to A. A duplicated call
  // counts at its last place, and a text that is not in the list leaves `at` at 0, giving the
  // second entry.
  const std::string_view wanted = TrimView(current);
  for (std::size_t i = 0; i < calls.size(); ++i)
    if (TrimView(calls[i]) == wanted) at = i;
  std::size_t next = at + 1;
  if (next == calls.size()) next = 0;
  return calls[next];
}

void InternetSwitches::SetMoniOneSupport(bool on) {
  if (st_.moniOneSupport == on) return;
  st_.moniOneSupport = on;
  MoniOneSupportChanged();
}

void InternetSwitches::SetAreaSupport(bool on) {
  if (st_.areaSupport == on) return;
  st_.areaSupport = on;
  AreaSupportChanged();
}

void InternetSwitches::SetScan(bool on) {
  if (st_.scan == on) return;
  st_.scan = on;
  ScanClicked();
}

void InternetSwitches::StopScan() {
  SetScan(false);
  st_.internetScanBusy = false;
  NormalColours();
}

void InternetSwitches::NormalColours() {
  st_.comboColour = kComboColour;
  st_.moniOneColour = st_.scanColour = kSwitchColour;
}

void InternetSwitches::MoniOneSupportChanged() {
  if (!st_.moniOneSupport) {
    SetAreaSupport(false);
    controls_.CloseChat();
    SetScan(false);
    st_.internetScanBusy = false;
    NormalColours();
  } else {
    st_.internetPollStart = window_.ClockSeconds();
    st_.webRequestCount = 0;
  }
  map_.FocusMapWhenActive();
}

void InternetSwitches::AreaSupportChanged() {
  if (!st_.areaSupport) {
    st_.lastAreaRequestHhmm = 0;
  } else {
    SetMoniOneSupport(true);
    controls_.DirectOnlyOff();
    SetScan(false);
    st_.internetScanBusy = false;
    NormalColours();
    st_.internetPollStart = window_.ClockSeconds();
    st_.webRequestCount = 0;
    map_.DrawMap();
  }
  map_.FocusMapWhenActive();
}

void InternetSwitches::ScanClicked() {
  // With the chat open the scan is refused; SetScan(false) re-enters here only if the scan was on,
  // and then returns at once.
  if (controls_.ChatOpen()) {
    st_.internetScanBusy = false;
    SetScan(false);
    return;
  }
  st_.internetScanBusy = st_.scan;
  if (!st_.scan) {
    NormalColours();
    st_.lastAreaRequestHhmm = 0;
    window_.PumpEvents();
    return;
  }
  st_.scanCountdown = 5;
  SetAreaSupport(false);
  st_.comboColour = st_.moniOneColour = st_.scanColour = kScanColour;
  // -5000 makes the next raw poll due at once.
  st_.lastRawRequestHhmm = -5000;
  st_.lastAreaRequestHhmm = 0;
  controls_.SetComboText(NextScanCall(controls_.StoredCalls(), controls_.ComboText()));
  // The combo shows its new call and pending events are handled before the MONI 1 selection takes
  // the combo's call.
  window_.PumpEvents();
  SetMoniOneSupport(true);
  moniOne_.TakeComboCall();
}

bool InternetSwitches::Tick() {
  if (!st_.internetScanBusy) return false;
  // After a scan step sets the countdown to 5, the fifth Tick takes the next step.
  if (--st_.scanCountdown > 0) return false;
  ScanClicked();
  return true;
}

}  // namespace zeblon::internet
