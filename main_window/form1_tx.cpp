// The connection of the main window's TX switch and TX setup panel
// (panels/tx_setup_controller) and of its terminal (panels/terminal); the GPS
// step and the RAW list are built with them (form1_gps_step.cpp,
// form1_raw_list.cpp).
#include "links/tx_setup.h"
#include "main_window/form1.h"
#include "platform/qtext.h"

namespace zeblon {

using namespace platform;

// The window's side of the TX setup's port (panels/tx_setup_controller.h).
class Form1::TxWindow : public panels::TxSetupPort {
 public:
  explicit TxWindow(Form1& f) : f_(f) {}

  void MarkTitle(const std::string& digi_mark, const std::string& igate_mark) override {
    std::string title = FromQ(f_.windowTitle());
    if (!digi_mark.empty()) title = links::PlaceTitleMark(title, 61, digi_mark);
    title = links::PlaceTitleMark(title, 76, igate_mark);
    f_.setWindowTitle(ToQ(title));
  }
  QSize WindowSize() const override { return f_.size(); }

 private:
  Form1& f_;
};

void Form1::BuildTxControls() {
  if (!tx_window_) tx_window_ = std::make_unique<TxWindow>(*this);
  // The TX setup works on the link of the moment: AttachRadioLink hands it a new one.
  tx_setup_ = std::make_unique<panels::TxSetupController>(
      *tx_, *column_, *info_, *chat_, *object_, settings_, gps_, seams_.TimeOfDay, RadioLink(), tick_,
      static_cast<CycleControl&>(*this), static_cast<MapActions&>(*this), static_cast<SettingsWriter&>(*this),
      static_cast<reception::ReceptionSettingsUpdate&>(*this), static_cast<WindowTexts&>(*this), *tx_window_);
  tx_->OnOk = [this] { tx_setup_->TxSetupOk(); };
  tx_->StoredPathMemory = [this](int n) { return settings_.PathMemories[static_cast<std::size_t>(n)]; };
  tx_->OnAbort = [this] { cycle_->Start(); };
  tx_->OnSymbolShown = [this](int) { cycle_->StopAll(); };
  column_->Check6->OnMouseUp = [this](int button) { tx_setup_->ToggleTransmitOrOpenTxSetup(button); };
  column_->Check15->OnClick = [this] { tx_setup_->SwitchIGate(); };

  terminal_io_ = new panels::Terminal(*terminal_, RadioLink().TncPort(), this);
  terminal_io_->OnClosed = [this] { cycle_->Resume(); };

  BuildRawList();
  BuildGpsStep();  // tells in the RAW list
}

}  // namespace zeblon
