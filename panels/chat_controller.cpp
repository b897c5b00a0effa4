#include "panels/chat_controller.h"

#include <QFont>
#include <QMouseEvent>
#include <QPalette>

#include "geodesy/text.h"
#include "internet/message_web_send.h"
#include "links/computer_clock.h"
#include "links/message_sender.h"
#include "links/radio_link.h"
#include "panels/saved_messages.h"
#include "platform/append_file.h"
#include "platform/program_fonts.h"
#include "platform/qtext.h"
#include "platform/wait.h"
#include "reception/messages.h"
#include "reception/station_record.h"
#include "settings/interface_kind.h"
#include "settings/text_files.h"

namespace zeblon::panels {

namespace {

// Chat texts hold code page 850 bytes: shown as the characters they are there.
QString DosToQ(std::string_view text) {
  QString q;
  q.reserve(static_cast<qsizetype>(text.size()));
  for (char c : text) q.append(QChar(panels::DosCharToUnicode(static_cast<unsigned char>(c))));
  return q;
}

}  // namespace

ChatController::ChatController(panels::ChatFrame& chat, panels::SavedMessagesPanel& saved,
                               panels::ControlColumn& column, std::unique_ptr<internet::WebMessageQueue> web,
                               reception::ReceptionState& reception, reception::MonitorListView& rawList,
                               const links::TxIdentity& tx, CycleControl& cycle, MapActions& map,
                               reception::InfoOpener& info, const Settings& settings, const ShellState& shell,
                               panels::ChatInternetSupport& internet, links::RadioTransmit& radio,
                               reception::ReceptionSettingsUpdate& receptionSettings, WindowTexts& texts)
    : chat_(chat),
      saved_(saved),
      check7_(*column.Check7),
      reception_(reception),
      raw_list_(rawList),
      tx_(tx),
      cycle_(cycle),
      map_(map),
      info_(info),
      settings_(settings),
      shell_(shell),
      internet_(internet),
      radio_(radio),
      reception_settings_(receptionSettings),
      texts_(texts) {
  web_ = std::move(web);
  // The lines and boxes in the program's fixed-pitch font, so the columns stand under the header.
  const QFont font = ::platform::LinesFont();
  chat_.setFont(font);  // the caption (the header) and every line and box in it
  saved_.Text5->setFont(font);
  QPalette p = saved_.Text5->palette();
  p.setColor(QPalette::Base, ::platform::PlatformColour(0xB0C0A8));
  saved_.Text5->setPalette(p);

  chat_.Text3->OnKeyDown = [this](int key, int shift) { MessageKeyDown(key, shift); };
  chat_.Text2->OnKeyDown = [this](int key, int shift) { AddresseeKeyDown(key, shift); };
  chat_.Text2->OnChange = [this] { cycle_.ArmPause(6000); };
  chat_.Text2->OnClick = [this] { cycle_.ArmPause(2000); };
  chat_.Text3->OnChange = [this] {
    if (!answer_.on) cycle_.ArmPause(6000);
  };
  chat_.Text3->OnClick = [this] { cycle_.ArmPause(2000); };
  chat_.Check8->OnClick = [this] { SwitchMeOnly(); };
  column.Command24->OnClick = [this] { ShowSavedMessages(); };
  column.Command25->OnClick = [this] { DeleteSavedMessages(); };
  chat_.Command27->OnClick = [this] { CloseChat(); };
  saved_.Command28->OnClick = [this] { CloseSavedMessages(); };
  check7_.OnClick = [this] { ShowOrHideChat(); };
  chat_.Check16->OnClick = [this] {
    // The receive path answers messages by this switch.
    if (!SwitchAutoAnswer()) return;
    reception_settings_.UpdateReceptionSettings();
    texts_.ApplyTexts();
  };
  for (QWidget* w : chat_.Text1) w->installEventFilter(this);
  saved_.Text5->viewport()->installEventFilter(this);
  ShowLines();
}

ChatController::~ChatController() = default;

bool ChatController::Visible() { return !chat_.isHidden(); }

bool ChatController::MeOnly() { return chat_.Check8->Value() == 1; }

void ChatController::OpenForUser() {
  check7_.SetValue(1);
  chat_.show();
  chat_.raise();
  chat_.Check8->SetValue(1);
}

void ChatController::QueueMessage(const std::string& addressee, const std::string& text) {
  const std::string typed = panels::DosTextToTyped(text);
  if (answer_.on) answer_.text = typed;
  chat_.Text2->SetText(addressee);
  chat_.Text3->SetText(typed);
  chat_.Text3->KeyDown(13, 0);
}

void ChatController::HeldLineDropped(const std::string& line) {
  Notice("CHAT MESSAGE DROPPED FROM THE QUEUE: " + Trim(line));
}

std::string ChatController::AnswerTextSent() const { return panels::TypedTextToDos(answer_.text); }

bool ChatController::WebSendNoticeShown() const { return web_->ShowsNotice(); }

bool ChatController::NoRadio() const { return InterfaceKindOf(settings_.InterfaceKind) == InterfaceKind::NoRadio; }

// The chat's news are notes in the RAW list, as the radio link's own are (links/radio_link.h).
void ChatController::Notice(const std::string& text) {
  links::AddLinkNotice(reception_.monitorLines, text);
  raw_list_.MonitorLinesChanged();
}

void ChatController::FocusInput() {
  if (NoRadio()) return;
  if (!chat_.Text2->Text().empty())
    chat_.Text3->setFocus();
  else
    chat_.Text2->setFocus();
}

void ChatController::ShowLines() {
  for (int i = 0; i < 8; ++i) {
    const panels::ChatLine& l = queue_.At(i);
    ::platform::TextBox* box = chat_.Text1[static_cast<std::size_t>(i)];
    QPalette p = box->palette();
    p.setColor(QPalette::Text, ::platform::PlatformColour(l.colour));
    // A line whose last transmission did not go out stands on a pale red ground.
    p.setColor(QPalette::Base, l.failed ? QColor(255, 208, 208) : chat_.palette().color(QPalette::Window));
    box->setPalette(p);
    box->setToolTip(l.failed ? QStringLiteral("NOT SENT - IT IS TRIED AGAIN") : QString());
    box->setText(DosToQ(l.text));
    box->setCursorPosition(0);
  }
}

void ChatController::Log(const std::string& line) {
  const reception::LocalTime t = ComputerClockNow();
  const std::filesystem::path dataFolder = std::filesystem::path(shell_.DataFolder);
  const reception::LogAppend logged =
      reception::AppendToLog(reception::ChatLogPath(dataFolder), reception::ChatLogLine(t, line));
  // A log whose name leads to a FIFO or a device is left alone, told the first time only.
  if (logged.leftAlone) {
    if (reception::NoteLogLeftAlone(reception_, logged.notice)) raw_list_.MonitorLinesChanged();
  } else if (!logged.ok) {
    Notice("CANNOT WRITE THE CHAT LOG " + reception::ChatLogPath(dataFolder).string());
  }
}

// ---------------------------------------------------------------------------
// Sending

panels::ChatQueue::Sent ChatController::Send(const std::string& outgoing, long lineId) {
  links::MessageLink l;
  l.interfaceKind = static_cast<int>(settings_.InterfaceKind);
  l.hfDualOn = tx_.HfDualOn();
  l.transmit = [this](const std::string& info) { return radio_.Transmit(info); };
  l.writeTnc = [this](const std::string& bytes) { return radio_.WriteTnc(bytes); };
  l.pause = [this](float seconds) { ::platform::Pause(seconds); };
  l.web = [this, lineId](const std::string& out) {
    const std::string url = internet_.WebSendUrl(tx_.EffectiveCall(), out);
    web_->Send(url, [this, lineId](bool sent, const std::string&) {
      if (lineId != 0) queue_.WebOutcome(lineId, sent);
    });
  };
  switch (links::SendAprsMessage(l, outgoing)) {
    case links::MessageSent::Yes: return panels::ChatQueue::Sent::Yes;
    case links::MessageSent::No: return panels::ChatQueue::Sent::No;
    case links::MessageSent::ToWeb: return panels::ChatQueue::Sent::Later;
  }
  return panels::ChatQueue::Sent::No;
}

void ChatController::SendAprsMessage(const std::string& outgoing) {
  // Nothing is sent by itself under a call that cannot be a licensed one.
  if (tx_.CallValid()) Send(outgoing, 0);
  waiting_ = false;  // OutgoingMessage is handed on
}

void ChatController::CreateChatLog() {
  ::platform::MakeFileWhereMissing(reception::ChatLogPath(std::filesystem::path(shell_.DataFolder)));
}

void ChatController::HideSavedMessages() { saved_.hide(); }

void ChatController::SendPendingMessages() {
  cycle_.StopCycle();
  waiting_ = false;
  queue_.RetryPass([this](const std::string& info, long id) { return Send(info, id); });
  cycle_.StartCycle();
}

void ChatController::QueueChatMessage() {
  const std::string txCall = tx_.EffectiveCall();
  // Typed characters go out in code page 850 (Text3_KeyPress), as other stations of this program read them.
  const auto m = panels::BuildChatMessage(chat_.Text2->Text(), panels::TypedTextToDos(chat_.Text3->Text()), txCall,
                                          counter_, NoRadio());
  if (!m) {
    // Nothing to send, or no one to send it to: the box that lacks it gets the focus.
    if (Trim(chat_.Text2->Text()).empty() && !chat_.Text3->Text().empty()) {
      chat_.Text2->setFocus();
      chat_.Text2->selectAll();
    }
    return;
  }
  cycle_.StopWatchdog();
  cycle_.StopCycle();
  waiting_ = true;
  queue_.Add(m->line, m->colour);
  Log(m->line);
  if (!answer_.on) chat_.Text3->SetText("");
  chat_.Text3->setFocus();
  cycle_.StartCycle();
}

// ---------------------------------------------------------------------------
// Handlers

void ChatController::MessageKeyDown(int key_code, int) {
  cycle_.ArmPause(2000);
  if (key_code != 13) return;
  if (!answer_.on) {
    QueueChatMessage();
    return;
  }
  if (Trim(chat_.Text2->Text()).empty()) {
    chat_.Text3->SetText(answer_.Store(chat_.Text3->Text()));
    // The box holds at most 60 characters: the answer is what it shows, the text
    // every answer then carries and the receive side looks for among the lines;
    // a character code page 850 lacks is kept as the stand-in every answer sends.
    answer_.text = panels::DosTextToTyped(panels::TypedTextToDos(chat_.Text3->Text()));
    reception_settings_.UpdateReceptionSettings();
    return;
  }
  QueueChatMessage();
}

void ChatController::AddresseeKeyDown(int key_code, int) {
  cycle_.ArmPause(2000);
  if (key_code == 13) chat_.Text3->setFocus();
}

void ChatController::ShowOrHideChat() {
  if (check7_.Value() != 1) {
    chat_.hide();
    map_.FocusMapWhenActive();
    return;
  }
  chat_.show();
  chat_.raise();
  FocusInput();
  internet_.StopScan();
  if (NoRadio()) {
    chat_.Check16->SetValue(0);
    chat_.Text2->SetText(reception_.settings().moniOneCall);
    chat_.Text2->setEnabled(false);
    internet_.StartMoniOneSupport();
  }
  texts_.ApplyTexts();
}

void ChatController::SwitchMeOnly() { FocusInput(); }

bool ChatController::SwitchAutoAnswer() {
  if (chat_.Check16->Value() == 1 && !tx_.CallValid()) {
    // Without a valid own call nothing is answered automatically: the box, hidden
    // where the user could not switch it off, goes off again.
    chat_.Check8->SetValue(1);
    chat_.Check8->setEnabled(false);
    chat_.Check16->setEnabled(false);
    chat_.Check16->hide();
    chat_.Text2->setEnabled(false);
    chat_.Check16->SetValue(0);  // runs the box's handler again, which switches the answer off
    return false;
  }
  const int twips = shell_.TwipsPerPixelX;
  const int tpp = twips > 0 ? twips : 15;
  ::platform::CheckBox* box = chat_.Check16;
  if (box->Value() == 1) {
    chat_.Text2->SetText("");
    const std::string text = answer_.SwitchOn(NoRadio());
    chat_.Text3->SetText(text);
    box->SetCaption("AUTO ANSWER TEXT:");
    box->resize(2385 / tpp, box->height());
    texts_.ApplyTexts();
    if (!chat_.isHidden()) chat_.Text3->setFocus();
  } else {
    chat_.Text2->SetText("");
    chat_.Text3->SetText("");
    box->SetCaption("AUTO-A");
    box->resize(1095 / tpp, box->height());
    texts_.ApplyTexts();
    map_.FocusMapWhenActive();
    answer_.SwitchOff();
  }
  reception_settings_.UpdateReceptionSettings();
  return true;
}

void ChatController::SwitchAutoAnswerOn() { chat_.Check16->SetValue(1); }

void ChatController::ShowSavedMessages() {
  cycle_.StopWatchdog();
  cycle_.StopCycle();
  cycle_.SetCycleInterval(30000);  // the next full tick closes the window
  cycle_.StartCycle();
  const panels::SavedLog log = panels::ShowSavedLog(reception::ChatLogPath(std::filesystem::path(shell_.DataFolder)));
  if (!log.ok) Notice(log.error);
  std::string shown;
  shown.reserve(log.text.size());
  for (char c : log.text)
    if (c != '\r') shown += c;
  saved_.Text5->setPlainText(DosToQ(shown));
  saved_.show();
  saved_.raise();
  if (!NoRadio()) {
    if (chat_.Text2->Text().empty())
      chat_.Text2->setFocus();
    else
      chat_.Text3->setFocus();
  }
}

void ChatController::DeleteSavedMessages() {
  std::vector<std::string> lines;
  for (int i = 0; i < 8; ++i) lines.push_back(queue_.At(i).text);
  const std::filesystem::path dataFolder = std::filesystem::path(shell_.DataFolder);
  std::string error;
  const reception::LocalTime t = ComputerClockNow();
  if (!panels::DeleteSavedLog(reception::ChatLogPath(dataFolder), lines, t, &error)) Notice(error);
  saved_.hide();
  map_.FocusMapWhenActive();
}

void ChatController::CloseChat() {
  check7_.SetValue(0);
  queue_.GiveUpPending();
  chat_.hide();
  saved_.hide();
  map_.FocusMapWhenActive();
}

void ChatController::CloseSavedMessages() {
  saved_.hide();
  cycle_.StopCycle();
  cycle_.SetCycleInterval(1000);
  cycle_.StartCycle();
  map_.FocusMapWhenActive();
}

void ChatController::TakeCall(const std::string& call) {
  if (call.size() >= 3) {
    chat_.Text2->SetText(call);
    const int i = panels::LastRecordOfCall(reception_.stations.MoniAll(), reception_.stations.MoniAllCount(), call);
    if (i > 0) info_.OpenOnReport(call, i, reception::InfoMode::MoniAll);
  }
  map_.FocusMapWhenActive();
  cycle_.SetCycleInterval(6000);
  cycle_.StartCycle();
}

void ChatController::OpenTo(const std::string& call) {
  // The automatic answer goes off first, as the AUTO-A box's handler switches it off.
  chat_.Check16->SetValue(0);
  if (chat_.Check16->OnClick) chat_.Check16->OnClick();
  if (chat_.isHidden()) {
    check7_.SetValue(1);
    chat_.show();
    chat_.raise();
    chat_.Check16->SetValue(0);
  }
  chat_.Text2->SetText(call);
  chat_.Text3->setFocus();
}

void ChatController::Ping(const std::string& call) {
  if (chat_.isHidden()) {
    check7_.SetValue(1);
    chat_.show();
    chat_.raise();
  }
  chat_.Text2->SetText(call);
  chat_.Text3->SetText("?APRST");
  chat_.Text3->KeyDown(13, 0);  // queued and sent as the user's Enter in the box sends it
  // The answer text as the box holds it (the receive side keeps it as it goes out).
  if (answer_.on) chat_.Text3->SetText(answer_.text);
}

void ChatController::PickFromLine(int index, int caret) {
  cycle_.StopCycle();
  TakeCall(panels::CallFromChatLine(queue_.At(index).text, caret));
}

void ChatController::PickFromSaved(const std::string& marked) {
  cycle_.StopCycle();
  TakeCall(panels::CallFromMarkedText(marked));
}

bool ChatController::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonRelease) {
    auto* m = static_cast<QMouseEvent*>(e);
    if (m->button() == Qt::LeftButton) {
      for (int i = 0; i < 8; ++i) {
        if (watched == chat_.Text1[static_cast<std::size_t>(i)]) {
          const int caret = chat_.Text1[static_cast<std::size_t>(i)]->cursorPosition();
          PickFromLine(i, caret);
          return false;
        }
      }
      if (watched == saved_.Text5->viewport()) {
        const std::string marked = ::platform::FromQ(saved_.Text5->textCursor().selectedText());
        PickFromSaved(marked);
        return false;
      }
    } else if (m->button() == Qt::RightButton || m->button() == Qt::MiddleButton) {
      for (QWidget* w : chat_.Text1) {
        if (watched != w) continue;
        cycle_.SetCycleInterval(6000);
        cycle_.StartCycle();
      }
    }
  }
  return QObject::eventFilter(watched, e);
}

}  // namespace zeblon::panels
