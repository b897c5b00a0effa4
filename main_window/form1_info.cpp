// The station INFO panel joined to the main window: the window's side of the
// panel's port (panels/station_info_controller.h), the radio link's transmit step
// as the INFO panel and the chat use it, and the panel's controller made over
// the window's panels, settings, map and shared ports.
#include "main_window/form1.h"

namespace zeblon {

class Form1::InfoWindow : public panels::InfoPort {
 public:
  explicit InfoWindow(Form1& f) : f_(f) {}

  bool ShutDown() const override { return f_.shutdown_done_; }

 private:
  Form1& f_;
};

// The window replaces its radio link at run time (SetRadioLink): the INFO panel
// and the chat send through the link the window holds at the time of the call.
class Form1::LinkTransmit : public links::RadioTransmit {
 public:
  explicit LinkTransmit(Form1& f) : f_(f) {}

  bool Transmit(const std::string& infoField) override { return f_.RadioLink().Transmit(infoField); }
  bool WriteTnc(const std::string& bytes) override { return f_.RadioLink().WriteTnc(bytes); }

 private:
  Form1& f_;
};

void Form1::WireInfoPanel() {
  wx_->OnReportShown = [this] { FocusMapWhenActive(); };
  if (!info_window_) info_window_ = std::make_unique<InfoWindow>(*this);
  if (!link_transmit_) link_transmit_ = std::make_unique<LinkTransmit>(*this);
  // The chat, the RAW list and the MONI 1 selection it asks and the TX setup's
  // call are handed over once they are made (WireChat).
  info_controller_ = std::make_unique<panels::InfoController>(
      *info_, *Label5, *scales_, *wx_, reception_, settings_, *map_core_, static_cast<CycleControl&>(*this),
      static_cast<MapActions&>(*this), static_cast<WaitPointer&>(*this), shell_, *link_transmit_,
      static_cast<WindowTexts&>(*this), *info_window_);
}

}  // namespace zeblon
