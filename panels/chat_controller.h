// The CHAT and SAVED MESSAGES windows at work: the lines shown in their states,
// the queueing of own messages, the retry pass of the main cycle and the sending
// of every message (radio or web send page), the automatic answer, the chat log.
// It works on the two frames and the CHAT box it is given, holds and resumes the
// main cycle and focuses the map through the shared ports, reads the settings and
// the shell's values, asks the internet boxes for the internet support, sends
// through the window's radio link, has the receive path's settings taken anew
// when the automatic answer changes, applies the window's texts again and puts
// its notes into the RAW list; the logic is in panels/chat.h,
// panels/saved_messages.h, links/message_sender.h and internet/message_web_send.h.
#pragma once

#include <QObject>
#include <filesystem>
#include <memory>
#include <string>

#include "settings/cycle_control.h"
#include "links/cycle_tick.h"
#include "links/radio_transmit.h"
#include "links/tx_identity.h"
#include "panels/chat.h"
#include "panels/chat_actions.h"
#include "panels/control_column.h"
#include "panels/frames.h"
#include "panels/internet_boxes.h"
#include "settings/map_actions.h"
#include "reception/info_opener.h"
#include "reception/reception_host.h"
#include "reception/reception_settings_update.h"
#include "reception/reception_state.h"
#include "settings/settings.h"
#include "settings/shell_state.h"
#include "settings/window_texts.h"

namespace zeblon::internet {
class WebMessageQueue;
}

namespace zeblon::panels {

class ChatController : public QObject,
                       public panels::ChatActions,
                       public links::ChatTickSteps,
                       public reception::AprsMessageSender,
                       private panels::ChatQueueWindow {
 public:
  // `column`: the CHAT box Check7 and the SHOW SAVED and DELETE SAVED buttons
  // (Command24, Command25) beside it.
  // `reception`: the MONI ALL log a picked call is looked up in, the MONI 1
  // call of the receive settings, and the RAW list's lines the chat's notes go to;
  // `rawList`: the RAW list, filled anew with each note; `tx`: the call the own messages go out
  // under, the HF dual mode and whether the own call can be a licensed one; `info`: the INFO panel, opened on a picked
  // call's last record in the MONI ALL log. `settings`: the interface kind (the modem number); `shell`: the data
  // folder, which holds the chat log, and the screen's twips per pixel; `internet`: the internet boxes; `radio`: the
  // transmit step and the TNC's port; `receptionSettings`: taken anew when the automatic answer changes (the receive
  // side answers by it); `texts`: the AUTO-A box's and the chat's tooltips.
  ChatController(panels::ChatFrame& chat, panels::SavedMessagesPanel& saved, panels::ControlColumn& column,
                 std::unique_ptr<internet::WebMessageQueue> web, reception::ReceptionState& reception,
                 reception::MonitorListView& rawList, const links::TxIdentity& tx, CycleControl& cycle, MapActions& map,
                 reception::InfoOpener& info, const Settings& settings, const ShellState& shell,
                 panels::ChatInternetSupport& internet, links::RadioTransmit& radio,
                 reception::ReceptionSettingsUpdate& receptionSettings, WindowTexts& texts);
  ~ChatController() override;

  panels::ChatQueue& Queue() { return queue_; }
  panels::AutoAnswer& Answer() { return answer_; }
  // AutoAnswerText as the answer goes out (code page 850), for the receive side.
  std::string AnswerTextSent() const;
  internet::WebMessageQueue& Web() { return *web_; }
  // The internet notice shows the web send of a message (sending or its failure).
  bool WebSendNoticeShown() const;
  int MessageCounter() const { return counter_; }
  // OutgoingMessage is set: a message was queued and has not been sent yet.
  bool MessageWaiting() const { return waiting_; }

  // The main cycle's retry pass (SendPendingMessages), and SAVED MESSAGES
  // hidden before its redraw.
  void SendPendingMessages() override;
  void HideSavedMessages() override;
  // The receive side's acknowledgements and replies (reception::AprsMessageSender);
  // nothing while the own call is not a valid one.
  void SendAprsMessage(const std::string& outgoing) override;
  // QueueChatMessage: the two boxes' message as the newest pending line.
  void QueueChatMessage();
  // The chat log in the data folder's log folder made, empty, where it is missing.
  void CreateChatLog();

  // The handlers.
  void MessageKeyDown(int key_code, int shift);    // Text3
  void AddresseeKeyDown(int key_code, int shift);  // Text2
  void ShowOrHideChat();                           // Check7, CHAT
  void SwitchMeOnly();                             // Check8, ME!
  // The AUTO-A box (Check16) switched; false when it was refused and went off
  // again (no valid own call).
  bool SwitchAutoAnswer();  // Check16, AUTO-A
  // The AUTO-A box ticked by the program (at every start): a box that was off
  // runs its handler as for the user's tick, refused without a valid own call.
  void SwitchAutoAnswerOn();
  void ShowSavedMessages();    // Command24, SHOW SAVED
  void DeleteSavedMessages();  // Command25, DELETE SAVED
  void CloseChat();            // Command27, close, pending lines given up
  void CloseSavedMessages();   // Command28, close SAVED MESSAGES
  // A call picked with the left button from chat line `index` at the caret
  // position, or from the marked saved text.
  void PickFromLine(int index, int caret);
  void PickFromSaved(const std::string& marked);

  // The lines into the eight boxes with their colours.
  void ShowLines();

  // panels::ChatActions: the INFO panel's CHAT and PING on its station.
  void OpenTo(const std::string& call) override;
  void Ping(const std::string& call) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // panels::ChatQueueWindow: the chat frame as the lines and the receive side see it.
  bool Visible() override;
  bool MeOnly() override;
  void OpenForUser() override;
  // The automatic answer: the receive side gives the text (as sent) with its "AA: ".
  void QueueMessage(const std::string& addressee, const std::string& text) override;
  void LinesChanged() override { ShowLines(); }
  void HeldLineDropped(const std::string& line) override;

  bool NoRadio() const;
  // A note for the user that needs no answer: a line in the RAW list, shown at once.
  void Notice(const std::string& text);
  void FocusInput();
  void Log(const std::string& line);
  void TakeCall(const std::string& call);
  panels::ChatQueue::Sent Send(const std::string& outgoing, long lineId);

  panels::ChatFrame& chat_;
  panels::SavedMessagesPanel& saved_;
  platform::CheckBox& check7_;
  reception::ReceptionState& reception_;
  reception::MonitorListView& raw_list_;
  const links::TxIdentity& tx_;
  CycleControl& cycle_;
  MapActions& map_;
  reception::InfoOpener& info_;
  const Settings& settings_;
  const ShellState& shell_;
  panels::ChatInternetSupport& internet_;
  links::RadioTransmit& radio_;
  reception::ReceptionSettingsUpdate& reception_settings_;
  WindowTexts& texts_;
  panels::ChatQueue queue_{static_cast<panels::ChatQueueWindow&>(*this)};
  panels::AutoAnswer answer_;
  std::unique_ptr<internet::WebMessageQueue> web_;
  int counter_ = 0;
  bool waiting_ = false;
};

}  // namespace zeblon::panels
