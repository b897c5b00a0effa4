#include "links/radio_link.h"

#include <QCoreApplication>

#include <optional>

#include "links/cycle_tick.h"
#include "links/title_fields.h"
#include "links/tnc_commands.h"
#include "platform/wait.h"
#include "reception/frame_assembly.h"
#include "settings/interface_kind.h"

namespace zeblon::links {

void RadioLinkService::Attach(const Settings& settings, reception::ReceptionState& reception,
                              const TxIdentity& identity, const GpsReader& gps, reception::ChatPanel* chat,
                              WaitPointer& wait, RadioLinkWindow& window, const reception::ReceptionPorts& ports) {
  settings_ = &settings;
  reception_ = &reception;
  identity_ = &identity;
  gps_ = &gps;
  chat_ = chat;
  wait_ = &wait;
  window_ = &window;
  monitorList_ = &ports.monitorList;
  state_.AprsIs = std::make_unique<AprsIsLink>(static_cast<AprsIsLinkWindow&>(*this));
}

void RadioLinkService::Message(const std::string& text) {
  ListNotice(text);
  window_->Note(text, "ZEBLON  APRS-IS");
}

void RadioLinkService::Notice(const std::string& text) { ListNotice(text); }

void AddLinkNotice(reception::MonitorLines& lines, const std::string& text) {
  reception::AddToMonitorLines(lines, "*** " + text + "\r\n");
}

void RadioLinkService::ListNotice(const std::string& text) {
  AddLinkNotice(reception_->monitorLines, text);
  monitorList_->MonitorLinesChanged();
}

void RadioLinkService::TitleEngineNotice(const std::string& text) {
  window_->SetWindowTitle(WithLinkNotice(window_->WindowTitle(), text));
}

reception::FrameGate RadioLinkService::IGateHook() {
  return state_.AprsIs->GateHookFor(InterfaceKindOf(settings_->InterfaceKind), identity_->TxCall());
}

void RadioLinkService::TitleFieldsAndAgeing() {
  AprsIsTitleAndAgeing();
  const std::string title = window_->WindowTitle();
  const std::string marked =
      WithLogWriteTitleField(title, reception_->logWritesFailing, reception::IsDiskFull(reception_->logWriteError));
  if (marked != title) window_->SetWindowTitle(marked);
}

void RadioLinkService::SendBeacon(bool status) {
  wait_->ShowWaitPointer(true);
  SendOwnBeacon(status, AprsIsVerified());
  wait_->ShowWaitPointer(false);
}

void RadioLinkService::SendObjectBeacon() {
  wait_->ShowWaitPointer(true);
  SendOwnObject();
  wait_->ShowWaitPointer(false);
}

void RadioLinkService::HfDualKeepAlive() {
  if (!identity_->HfDualOn()) return;
  state_.MSComm1.Write(std::string(1, kEsc) + "%AU1\r");
  platform::Pause(0.1f);
}

AprsIsSettings RadioLinkService::AprsIsSettingsNow() const {
  return AprsIsSettingsFrom(*settings_, state_.AprsIsPasscode, kProgramVersion);
}

void RadioLinkService::AprsIsUpkeep() { state_.AprsIs->LinkUpkeep(AprsIsSettingsNow()); }

void RadioLinkService::AprsIsTitleAndAgeing() {
  std::string title = window_->WindowTitle();
  state_.AprsIs->TitleAndAgeing(AprsIsSettingsNow(), title);
  window_->SetWindowTitle(title);
}

void RadioLinkService::CloseForShutdown() {
  Close();
  QCoreApplication::processEvents();
  platform::PauseWithEvents(0.2f);
  QCoreApplication::processEvents();
  if (InterfaceKindOf(settings_->InterfaceKind) == InterfaceKind::AgwRemote) {
    Disconnect();
    QCoreApplication::processEvents();
    platform::PauseWithEvents(0.2f);
  }
}

void RadioLinkService::DrainAndClosePorts() {
  for (platform::SerialPort* port : {&state_.MSComm1, &state_.MSComm2}) {
    if (port->IsOpen()) {
      port->Drain(2000);
      port->Close();
    }
  }
}

void RadioLinkService::ResendTncCommands(const TncSettings& tnc) {
  std::optional<std::string> back;
  if (!state_.MSComm1.IsOpen()) {
    back = state_.TncLine.TryReopen(state_.MSComm1, true);
    if (!back) return;
  }
  SendTncResendSet(tnc);
  if (back) TncLineBack(*back);
}

void RadioLinkService::SendTncResendSet(const TncSettings& tnc) {
  TncRunOptions o;
  o.portNumber = TncPortNumber(tnc);
  o.closeAtEnd = false;
  o.maxPromptReads = 10;
  o.drainTimeoutMs = 2000;
  o.keepInput = true;
  const TncRunResult r = RunTncCommandSet(TncResendSet(tnc), state_.MSComm1, o);
  TncReader().HoldForNextRead(HeardAroundCommands(r.inputBefore, r.answers, InterfaceKindOf(tnc.interfaceKind)));
}

void RadioLinkService::KeepTncLine() {
  const std::optional<std::string> back = state_.TncLine.TryReopen(state_.MSComm1);
  if (!back) return;
  SendTncResendSet(TncSettingsFrom(*settings_, identity_->HfDualOn()));
  TncLineBack(*back);
}

void RadioLinkService::MissTncLine(SerialLineWatch::Missing why) {
  const int kind = settings_->InterfaceKind;
  const std::string& baud = InterfaceKindOf(kind) == InterfaceKind::Pk232 ? settings_->TncBaud : settings_->ScsBaud;
  state_.TncLine.Miss(why, state_.MSComm1, TncKindName(kind), TncComNumber(), baud + ",N,8,1");
  TitleEngineNotice(state_.TncLine.Notice());
}

void RadioLinkService::TncLineBack(const std::string& told) {
  ListNotice(told);
  TitleEngineNotice(std::string());
}

int RadioLinkService::TncComNumber() const { return TncPortNumber(TncSettingsFrom(*settings_, false)); }

SerialTncReader& RadioLinkService::TncReader() {
  if (!state_.TncReader) {
    const int kind = settings_->InterfaceKind;
    // The reader closed the port and tells the loss; the line is watched until it is back.
    state_.TncReader = std::make_unique<SerialTncReader>(state_.MSComm1, InterfaceKindOf(kind), TncComNumber(),
                                                         [this](const std::string& text) {
                                                           ListNotice(text);
                                                           MissTncLine(SerialLineWatch::Missing::Lost);
                                                         });
  }
  return *state_.TncReader;
}

void MinimalRadioLink::BringUp() { reception_->ResetReceiveBuffer(); }

void MinimalRadioLink::Close() {
  TncRunOptions options;
  RunTncCommandSet(TncCloseSet(settings_->InterfaceKind), state_.MSComm1, options);
}

void MinimalRadioLink::Disconnect() { state_.AgwDataPending = 0; }

}  // namespace zeblon::links
