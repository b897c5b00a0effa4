/*
 * Implements the radio link service that the main window drives. Attach stores the owners it is
 * handed, and notices from the link and from the APRS-IS link go to the RAW list and the window
 * title. Command sets run on MSComm1 through TncSetUp. While a set runs, the TNC writes,
 * transmissions and resends are held, and SendWhatWaited sends them once it ends. KeepTncLine and
 * SetUpTnc reopen a missing or moved serial line and send START's set. TncSilentUntold keeps a
 * silent TNC's message until it answers. MinimalRadioLink does only the least the window needs.
 */
#include "links/radio_link.h"

#include <QCoreApplication>

#include <optional>

#include "links/cycle_tick.h"
#include "links/radio_bringup.h"
#include "links/title_fields.h"
#include "links/tnc_commands.h"
#include "platform/wait.h"
#include "reception/frame_assembly.h"
#include "settings/interface_kind.h"

namespace zeblon::links {

// Must run before any other member, since they all dereference the stored pointers. Only addresses
// are kept, so each owner must outlive the service.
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
  // The cast picks the private AprsIsLinkWindow base, so the APRS-IS link's Message and Notice
  // calls come back to this service.
  state_.AprsIs = std::make_unique<AprsIsLink>(static_cast<AprsIsLinkWindow&>(*this));
}

// Uses Note, not the modal Message, so the main cycle goes on while the box is open.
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
  // Tells the RAW list view its lines changed, so the notice shows at once.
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
  // The title is written only when the log field changed it.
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
  // While the TNC gets a command set, its last command keeps the mode.
  if (!identity_->HfDualOn() || state_.SetUp.Running()) return;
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
  // Once End has run, Ending() is true, so KeepTncLine returns at once and SetUpTnc stops after
  // its run.
  state_.SetUp.End();  // a set that runs ends there; none starts after
  Close();
  QCoreApplication::processEvents();
  platform::PauseWithEvents(0.2f);
  QCoreApplication::processEvents();
  // Only a remote packet engine gets Disconnect and a second wait.
  if (InterfaceKindOf(settings_->InterfaceKind) == InterfaceKind::AgwRemote) {
    Disconnect();
    QCoreApplication::processEvents();
    platform::PauseWithEvents(0.2f);
  }
}

void RadioLinkService::DrainAndClosePorts() {
  for (platform::SerialPort* port : {&state_.MSComm1, &state_.MSComm2}) {
    if (port->IsOpen()) {
      // Waits at most 2000 ms for the port to empty, so a stuck line cannot hold the shutdown.
      port->Drain(2000);
      port->Close();
    }
  }
}

// The checks run in order: a running set defers, a closed port is reopened at once and gets
// START's whole set, a silent TNC gets START's set again, and otherwise the resend set goes out,
// then what waited.
void RadioLinkService::ResendTncCommands(const TncSettings& tnc) {
  if (state_.SetUp.Running()) {
    state_.SetUp.WantResend(tnc);  // after the set that runs
    return;
  }
  if (!state_.MSComm1.IsOpen()) {
    const std::optional<std::string> back = state_.TncLine.TryReopen(state_.MSComm1, true);
    if (back) SetUpTnc(tnc, *back);
    return;
  }
  if (!state_.TncSilentUntold.empty()) {
    SetUpTnc(tnc, state_.TncSilentUntold);
    return;
  }
  SendTncResendSet(tnc);
  SendWhatWaited();
}

TncRunResult RadioLinkService::RunTncSet(const TncCommandSet& set, TncRunOptions options) {
  SerialTncReader& reader = TncReader();
  // Text the TNC printed before the set goes to the reader first, so it is not taken as an answer.
  reader.TakeWaiting();
  // The kind always comes from the settings, whatever the caller passed.
  options.kind = InterfaceKindOf(settings_->InterfaceKind);
  // Captures the reader by reference, which is safe because state_.TncReader owns it for the
  // service's life.
  options.input = [&reader](std::string_view text) { reader.TakeAnswers(text); };
  return state_.SetUp.Run(set, state_.MSComm1, options);
}

void RadioLinkService::SendTncResendSet(const TncSettings& tnc) {
  TncRunOptions o;
  o.portNumber = TncPortNumber(tnc);
  o.maxPromptReads = 10;
  // The resend set's bounds are at most 10 prompt reads and a 2000 ms drain.
  o.drainTimeoutMs = 2000;
  RunTncSet(TncResendSet(tnc), o);
}

void RadioLinkService::SetUpTnc(const TncSettings& tnc, std::string told) {
  const std::string name = TncKindName(settings_->InterfaceKind);
  const int com = TncComNumber();
  TitleEngineNotice(SettingUpText(name, com));
  // Default options are START's limits; only the port number is set.
  TncRunOptions o;  // START's limits
  o.portNumber = com;
  const TncRunResult r = RunTncSet(TncStartSet(tnc), o);
  if (state_.SetUp.Ending()) return;  // the program ends: nothing more goes to the TNC
  if (!r.portOpened || !state_.MSComm1.IsOpen() || state_.MSComm1.LineLost() || state_.SetUp.MovedAway()) {
    // Gone again before the set's end: what the TNC printed up to the loss is
    // taken as a loss leaves it; missing as it was, nothing said but a path that
    // now leads to another device, whose device gets a whole set when the upkeep
    // opens it; what waited for the set is owed to nobody.
    TncReader().LeaveDevice();
    if (state_.SetUp.MovedAway()) ListNotice(LineMovedText(name, com));
    state_.SetUp.DropHeld();
    state_.SetUp.TakeResend();
    const SerialLineWatch::Missing was = state_.TncLine.WasMissing();
    // A line that never opened stays NotOpened; every other loss is recorded as Lost.
    MissTncLine(was == SerialLineWatch::Missing::NotOpened ? was : SerialLineWatch::Missing::Lost);
    return;
  }
  // An answer clears the silent note and tells `told`. With no answer, `told` is kept for the next
  // answered set, and the port stays open.
  if (r.tncAnswered) {
    state_.TncSilentUntold.clear();
    TncLineBack(told);
  } else {
    state_.TncSilentUntold = told;
    TitleEngineNotice(NoAnswerText(name, com));
  }
  if (const std::string m = TncRunMessage(r, name, com); !m.empty()) ListNotice(m);
  SendWhatWaited();
}

// Does nothing while a set runs. Otherwise the deferred resend goes first, then the held writes in
// the order they were held, each as a transmission or raw bytes.
void RadioLinkService::SendWhatWaited() {
  if (state_.SetUp.Running()) return;
  if (const std::optional<TncSettings> resend = state_.SetUp.TakeResend()) ResendTncCommands(*resend);
  for (const HeldTncWrite& w : state_.SetUp.TakeHeld()) {
    if (w.kind == HeldTncWrite::Kind::Transmission)
      Transmit(w.bytes);
    else
      state_.MSComm1.Write(w.bytes);
  }
}

bool RadioLinkService::WriteTnc(const std::string& bytes) {
  if (state_.SetUp.Running()) {
    state_.SetUp.Hold({HeldTncWrite::Kind::Bytes, bytes});
    // Returns true for held bytes, although they are not yet written.
    return true;
  }
  return state_.MSComm1.Write(bytes);
}

bool RadioLinkService::HoldTransmission(const std::string& infoField) {
  // False means nothing was held, and the caller transmits now.
  if (!state_.SetUp.Running()) return false;  // only a serial TNC gets sets
  state_.SetUp.Hold({HeldTncWrite::Kind::Transmission, infoField});
  return true;
}

void RadioLinkService::KeepTncLine() {
  // Leaves the line alone while a set runs or the program ends, so no second set starts.
  if (state_.SetUp.Running() || state_.SetUp.Ending()) return;
  if (state_.MSComm1.IsOpen()) {
    if (!state_.MSComm1.LeadsElsewhere()) return;
    // The path was made again to another device: what the one open sent is
    // read, and the device the path leads to now is taken as a return.
    TncReader().LeaveDevice();
    ListNotice(LineMovedText(TncKindName(settings_->InterfaceKind), TncComNumber()));
    // The device is a new one, so an old silent note no longer applies.
    state_.TncSilentUntold.clear();
    MissTncLine(SerialLineWatch::Missing::Lost);
    // Passing true tries at once instead of waiting for the next due attempt.
    if (const std::optional<std::string> back = state_.TncLine.TryReopen(state_.MSComm1, true))
      SetUpTnc(TncSettingsFrom(*settings_, identity_->HfDualOn()), *back);
    return;
  }
  // Reopens only when the watch says an attempt is due.
  const std::optional<std::string> back = state_.TncLine.TryReopen(state_.MSComm1);
  if (!back) return;
  SetUpTnc(TncSettingsFrom(*settings_, identity_->HfDualOn()), *back);
}

void RadioLinkService::MissTncLine(SerialLineWatch::Missing why) {
  const int kind = settings_->InterfaceKind;
  // PK-232 uses TncBaud and the SCS kinds use ScsBaud; for example, "9600" becomes "9600,N,8,1".
  const std::string& baud = InterfaceKindOf(kind) == InterfaceKind::Pk232 ? settings_->TncBaud : settings_->ScsBaud;
  state_.TncLine.Miss(why, state_.MSComm1, TncKindName(kind), TncComNumber(), baud + ",N,8,1");
  TitleEngineNotice(state_.TncLine.Notice());
}

void RadioLinkService::TncLineBack(const std::string& told) {
  ListNotice(told);
  TitleEngineNotice(std::string());
}

// Builds TNC settings with HF dual off, only to read the port number.
int RadioLinkService::TncComNumber() const { return TncPortNumber(TncSettingsFrom(*settings_, false)); }

SerialTncReader& RadioLinkService::TncReader() {
  if (!state_.TncReader) {
    // The kind and COM number are taken at first use and kept by the reader afterward.
    const int kind = settings_->InterfaceKind;
    // The reader closed the port and tells the loss; the line is watched until it is back.
    state_.TncReader = std::make_unique<SerialTncReader>(state_.MSComm1, InterfaceKindOf(kind), TncComNumber(),
                                                         [this](const std::string& text) {
                                                           // On a loss, the silent note is cleared, the loss
                                                           // text is told, and the line is watched as Lost.
                                                           state_.TncSilentUntold.clear();
                                                           ListNotice(text);
                                                           MissTncLine(SerialLineWatch::Missing::Lost);
                                                         });
  }
  return *state_.TncReader;
}

// The minimal link only empties the receive buffer.
void MinimalRadioLink::BringUp() { reception_->ResetReceiveBuffer(); }

void MinimalRadioLink::Close() {
  TncRunOptions options;
  // Runs the close set straight on MSComm1, without the serial reader or TncSetUp.
  RunTncCommandSet(TncCloseSet(settings_->InterfaceKind), state_.MSComm1, options);
}

// Sets AgwDataPending to 0, so EngineUp reports false afterward.
void MinimalRadioLink::Disconnect() { state_.AgwDataPending = 0; }

}  // namespace zeblon::links
