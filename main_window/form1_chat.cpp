// The CHAT and SAVED MESSAGES windows joined to the main window: the window's
// side of the chat's port (panels/chat_controller.h) and the chat's controller
// made over the window's frames, settings, shared ports, the internet boxes and
// the radio link's transmit step.
// form1.h comes first: the page fetcher's namespace would hide the controls' one.
#include "main_window/form1.h"

#include "internet/message_web_send.h"

namespace zeblon {

class Form1::ChatHost : public panels::ChatPort {
 public:
  explicit ChatHost(Form1& f) : f_(f) {}

  void ApplyTexts() override { f_.ApplyLanguageTexts(); }
  void AutoAnswerChanged() override { f_.UpdateReceptionSettings(); }
  void Notice(const std::string& text) override { f_.ShowLinkNotice(text); }

 private:
  Form1& f_;
};

void Form1::WireChat() {
  if (!chat_host_) chat_host_ = std::make_unique<ChatHost>(*this);
  auto web = std::make_unique<internet::WebMessageQueue>(internet_boxes_->Controls(), static_cast<WaitPointer&>(*this),
                                                         static_cast<CycleControl&>(*this));
  chat_controller_ = std::make_unique<panels::ChatController>(
      *chat_, *saved_, *column_, std::move(web), reception_, tx_setup_->Identity(), static_cast<CycleControl&>(*this),
      static_cast<MapActions&>(*this), *info_controller_, settings_, shell_, *internet_boxes_, *link_transmit_,
      *chat_host_);
  // The chat is made after the INFO panel and the internet boxes, which ask it.
  info_controller_->ConnectPanels(*chat_controller_, *raw_list_, *moni_one_select_, tx_setup_->Identity());
  internet_boxes_->ConnectChat(*chat_, chat_controller_->Queue(), chat_controller_->Web());
}

}  // namespace zeblon
