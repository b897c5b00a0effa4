// The CHAT and SAVED MESSAGES windows joined to the main window: the chat's
// controller (panels/chat_controller.h) made over the window's frames, settings,
// shared ports, the internet boxes and the radio link's transmit step.
// form1.h comes first: the page fetcher's namespace would hide the controls' one.
#include "main_window/form1.h"

#include "internet/message_web_send.h"

namespace zeblon {

void Form1::WireChat() {
  auto web = std::make_unique<internet::WebMessageQueue>(internet_boxes_->Controls(), static_cast<WaitPointer&>(*this),
                                                         static_cast<CycleControl&>(*this));
  chat_controller_ = std::make_unique<panels::ChatController>(
      *chat_, *saved_, *column_, std::move(web), reception_, *raw_list_, tx_setup_->Identity(),
      static_cast<CycleControl&>(*this), static_cast<MapActions&>(*this), *info_controller_, settings_, shell_,
      *internet_boxes_, *link_transmit_, static_cast<reception::ReceptionSettingsUpdate&>(*this),
      static_cast<WindowTexts&>(*this));
  // The chat is made after the INFO panel and the internet boxes, which ask it.
  info_controller_->ConnectPanels(*chat_controller_, *raw_list_, *moni_one_select_, tx_setup_->Identity());
  internet_boxes_->ConnectChat(*chat_, chat_controller_->Queue(), chat_controller_->Web());
}

}  // namespace zeblon
