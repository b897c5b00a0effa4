// The internet layer's surroundings as tests give them: one fake that answers
// the main cycle, the controls around the internet boxes, the window's events
// and clock, the wait pointer, the map's actions and the panels around the
// boxes, writing what was asked of it into a list of events and counters.
#pragma once

#include <string>
#include <vector>

#include "internet/internet_ports.h"
#include "internet/internet_wiring.h"
#include "reception/moni_one_selection.h"
#include "settings/cycle_control.h"
#include "settings/map_actions.h"
#include "settings/shell_state.h"
#include "settings/wait_pointer.h"

namespace zeblon::internet::testing {

class FakeInternetWindow : public CycleControl,
                           public InternetControls,
                           public InternetWindow,
                           public WaitPointer,
                           public MapActions,
                           public reception::MoniOneSelection,
                           public MoniOneFrameWidths,
                           public InfoNewestReport {
 public:
  // "timer1 on/off", "timer2 <ms>", "notice <text> <colour>", "notice hidden",
  // "hourglass"/"pointer", "settings", in the order they came.
  std::vector<std::string> events;
  double clock = 0;  // seconds since midnight
  int hhmm = 0;
  ShellState shell = [] {
    ShellState s;
    s.InternetPollLimit = 900;
    return s;
  }();
  double centreLatitude = 0, centreLongitude = 0;
  bool chatOpen = false;
  std::vector<std::string> calls;  // the MONI 1 combo's list and text
  std::string combo;
  int switchesShown = 0, draws = 0, selects = 0, focuses = 0, frameRestores = 0, newestReports = 0;

  // CycleControl
  void StopCycle() override { events.push_back("timer1 off"); }
  void StartCycle() override { events.push_back("timer1 on"); }
  void SwitchCycleOn() override { events.push_back("timer1 switched on"); }
  void HoldCycle() override { events.push_back("hold"); }
  void ArmPause(int interval_ms) override { events.push_back("timer2 " + std::to_string(interval_ms)); }
  void StopWatchdog() override { events.push_back("timer2 off"); }
  int CycleInterval() const override { return 1000; }
  void SetCycleInterval(int) override {}

  // InternetControls
  void ShowNotice(const std::string& text, int colour) override {
    events.push_back("notice " + text + " " + std::to_string(colour));
  }
  void HideNotice() override { events.push_back("notice hidden"); }
  void SwitchesChanged() override { ++switchesShown; }
  bool ChatOpen() override { return chatOpen; }
  void CloseChat() override { chatOpen = false; }
  void DirectOnlyOff() override {}
  std::vector<std::string> StoredCalls() override { return calls; }
  std::string ComboText() override { return combo; }
  void SetComboText(const std::string& text) override { combo = text; }
  void MapCentre(double& latitude, double& longitude) override {
    latitude = centreLatitude;
    longitude = centreLongitude;
  }
  void SaveIonoValues() override { events.push_back("settings"); }
  // The values themselves are in the ionosphere state the tests read.
  void ShowIono(const IonoOutcome&) override {}

  // InternetWindow
  // A test runs the event loop itself where it waits.
  void PumpEvents() override {}
  double ClockSeconds() const override { return clock; }
  int Hhmm() const override { return hhmm; }

  // WaitPointer
  void ShowWaitPointer(bool on) override { events.push_back(on ? "hourglass" : "pointer"); }

  // MapActions
  void DrawMap() override { ++draws; }
  bool WindowActive() const override { return true; }
  void FocusMapWhenActive() override { ++focuses; }
  void ClosePictureViewer() override {}
  bool PictureViewerShown() const override { return false; }
  void ClearCentreOptions() override {}
  void CentreMapOn(double, double) override {}

  // The panels around the boxes.
  void SelectMoniOneStation(const std::string&) override {}
  void TakeComboCall() override { ++selects; }
  void RestoreWidths() override { ++frameRestores; }
  void ShowNewestReport() override { ++newestReports; }

  // Everything the internet wiring works with around it, this fake's.
  InternetSurroundings Surroundings() { return {*this, *this, *this, shell, *this, *this, *this}; }
};

}  // namespace zeblon::internet::testing
