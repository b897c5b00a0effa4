// A main cycle for tests that drive ticks without a window: one object stands
// for every owner of the tick's steps, every step does nothing and the timers
// are not there; a test overrides the steps it watches.
#pragma once

#include "links/cycle_tick.h"
#include "settings/cycle_control.h"
#include "settings/map_actions.h"

namespace zeblon::testing_support {

class QuietTickSteps : public links::RadioTickSteps,
                       public links::WebTickSteps,
                       public links::ClockLabelStep,
                       public links::EventsStep,
                       public links::MoniOneCallStep,
                       public links::EmergencyReshowStep,
                       public links::FrameWidthStep,
                       public links::GpsReadStep,
                       public links::ChatTickSteps,
                       public links::MonitorListStep,
                       public MapActions,
                       public CycleControl {
 public:
  // The tick's owners, all this object.
  links::TickSteps Owners() { return {*this, *this, *this, *this, *this, *this, *this, *this, *this, *this, *this}; }

  void AprsIsUpkeep() override {}
  void TitleFieldsAndAgeing() override {}
  void WatchUiDigipeater() override {}
  void HfDualKeepAlive() override {}
  void LinkUpkeep() override {}
  void DecodeReceivedTraffic() override {}
  void SendBeacon(bool) override {}
  void SendObjectBeacon() override {}
  void StopWebBrowser() override {}
  bool ScanStep() override { return false; }
  bool PollTimeLimit() override { return false; }
  bool IonosphereUpdate() override { return false; }
  bool MoniOneWebPoll() override { return false; }
  bool AreaWebPoll() override { return false; }
  void UpdateClockLabel() override {}
  void PumpEvents() override {}
  bool TakeChangedMoniOneCall() override { return false; }
  void ReshowTick() override {}
  void RestoreWidths() override {}
  void Read() override {}
  void HideSavedMessages() override {}
  void SendPendingMessages() override {}
  void ShowNewestLine() override {}
  void DrawMap() override {}
  bool WindowActive() const override { return true; }
  void FocusMapWhenActive() override {}
  void ClosePictureViewer() override {}
  bool PictureViewerShown() const override { return false; }
  void ClearCentreOptions() override {}
  void CentreMapOn(double, double) override {}
  void StopCycle() override {}
  void StartCycle() override {}
  void SwitchCycleOn() override {}
  void HoldCycle() override {}
  void ArmPause(int) override {}
  void StopWatchdog() override {}
  int CycleInterval() const override { return links::CycleTick::kCycleInterval; }
  void SetCycleInterval(int) override {}
};

}  // namespace zeblon::testing_support
