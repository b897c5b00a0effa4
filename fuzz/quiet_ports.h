// The map's actions and the main cycle as a receive pass sees them where no
// window is: nothing is drawn, focused, centred or timed. The fuzz targets'
// host and the corpus's quiet host stand on it.
#pragma once

#include "settings/cycle_control.h"
#include "settings/map_actions.h"

namespace zeblon_fuzz {

class NoMapNoCycle : public zeblon::MapActions, public zeblon::CycleControl {
 public:
  void DrawMap() override {}
  bool WindowActive() const override { return false; }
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
  int CycleInterval() const override { return 6000; }
  void SetCycleInterval(int) override {}
};

}  // namespace zeblon_fuzz
