// The radio link joined to the main window: the window's side of the link's
// port (links/radio_link.h), its title, the program's end and its message
// boxes. The link's receive pass reaches the window and the panels through the
// reception ports (form1_reception.cpp); the GPS reader and the chat lines are
// handed to the link as they are.
#include "main_window/form1.h"
#include "platform/message_box.h"
#include "platform/qtext.h"

namespace zeblon {

class Form1::LinkWindow : public links::RadioLinkWindow {
 public:
  explicit LinkWindow(Form1& f) : f_(f) {}

  std::string WindowTitle() override { return platform::FromQ(f_.windowTitle()); }
  void SetWindowTitle(const std::string& title) override { f_.setWindowTitle(platform::ToQ(title)); }
  void EndProgram(int code) override { f_.end_program_(code); }
  void Message(const std::string& text, const std::string& title) override {
    platform::MsgBox(text, title, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
  }
  void Note(const std::string& text, const std::string& title) override {
    platform::ShowNote(text, title, platform::MsgIcon::Exclamation, &f_);
  }

 private:
  Form1& f_;
};

void Form1::SetRadioLink(std::unique_ptr<links::RadioLinkService> s) {
  radio_link_ = std::move(s);
  AttachRadioLink();
}

void Form1::AttachRadioLink() {
  if (!link_window_) link_window_ = std::make_unique<LinkWindow>(*this);
  // The chat controller is made before the first attach (WireControls runs
  // before it in the constructor): the link decodes into the chat window's lines.
  radio_link_->Attach(settings_, reception_, tx_setup_->Identity(), gps_, &chat_controller_->Queue(),
                      static_cast<WaitPointer&>(*this), *link_window_, PassPorts(*chat_controller_));
  // The terminal and the RAW list's TNC keys work on the link's own port.
  terminal_io_->SetPort(radio_link_->TncPort());
  raw_list_->SetPort(&radio_link_->TncPort());
  // The TX setup works on the link itself, the GPS step on its GPS port.
  tx_setup_->SetRadioLink(*radio_link_);
  gps_step_->SetPort(radio_link_->GpsPort());
}

}  // namespace zeblon
