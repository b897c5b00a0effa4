// The station INFO panel joined to the main window: the window's side of the
// panel's port (panels/station_info_controller.h) and the panel's controller made
// over the window's panels, settings, map and shared ports.
#include "main_window/form1.h"

#include "geodesy/text.h"
#include "platform/wait.h"

namespace zeblon {

class Form1::InfoWindow : public panels::InfoPort {
 public:
  explicit InfoWindow(Form1& f) : f_(f) {}

  void Pause(float seconds) override { platform::PauseWithEvents(seconds); }
  bool ShutDown() const override { return f_.shutdown_done_; }
  void ApplyTexts() override { f_.ApplyLanguageTexts(); }
  void HideScales() override { f_.scales_->hide(); }
  void MoniOneNewestChanged() override { f_.TakeMoniOneNewestOrCentre(); }
  int ColourDepth() const override { return f_.shell_.ColourDepth; }
  void SelectMoniOneStation(const std::string& call) override { f_.moni_one_select_->SelectMoniOneStation(call); }
  panels::RetransmitContext RetransmitContextNow() const override {
    panels::RetransmitContext c;
    c.userCall = f_.settings_.UserCall;
    c.txCall = f_.tx_setup_->Identity().EffectiveCall();
    c.now = ComputerClockNow();
    c.utcOffsetHours = UtcOffsetWholeHours(f_.settings_);
    return c;
  }
  bool Transmit(const std::string& infoField) override { return f_.RadioLink().Transmit(infoField); }
  void WaitCursor(bool on) override { f_.ShowWaitPointer(on); }

 private:
  Form1& f_;
};

void Form1::WireInfoPanel() {
  wx_->OnReportShown = [this] { FocusMapWhenActive(); };
  if (!info_window_) info_window_ = std::make_unique<InfoWindow>(*this);
  // The chat and the RAW list it asks are handed over once they are made (WireChat).
  info_controller_ = std::make_unique<panels::InfoController>(*info_, *Label5, *wx_, reception_, settings_, *map_core_,
                                                              static_cast<CycleControl&>(*this),
                                                              static_cast<MapActions&>(*this), *info_window_);
}

}  // namespace zeblon
