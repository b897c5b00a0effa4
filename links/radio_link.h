// The radio link as the main window sees it: the service the window's start-up,
// main cycle and shutdown call, the questions the link answers about itself
// (engine up, TNC and GPS port open, APRS-IS verified), and the port through
// which a link reaches the window it serves (its title, the program's end,
// message boxes). The own station's TX identity, the GPS reader's time
// validity and the chat lines are read from their owners, handed in at the
// attach; the link's notes go into the RAW list's lines of the reception state
// itself. What the receive pass reaches outside the link (the window, the map,
// the main cycle, the panels it opens) are the reception ports, handed to the
// link apart. The minimal
// link below does the least the window needs until a real link
// (links/live_radio_link.h) replaces it.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "links/aprs_is_link.h"
#include "links/cycle_tick.h"
#include "links/gps_reader.h"
#include "links/serial_line_watch.h"
#include "links/serial_tnc_reader.h"
#include "links/tnc_commands.h"
#include "links/tnc_setup.h"
#include "links/tx_identity.h"
#include "platform/serial_port.h"
#include "reception/reception_host.h"
#include "reception/reception_state.h"
#include "settings/settings.h"
#include "settings/wait_pointer.h"

namespace zeblon::links {

// What a radio link needs of the window it serves: a port the window implements
// whole, each function pure virtual.
class RadioLinkWindow {
 public:
  virtual ~RadioLinkWindow() = default;
  // The window title the link writes its fields and notices into (the APRS-IS
  // step's IGate field, the log field, the packet engine's notice).
  virtual std::string WindowTitle() = 0;
  virtual void SetWindowTitle(const std::string& title) = 0;
  virtual void EndProgram(int code) = 0;  // the program ends at once, nothing saved
  // A message the user must see and answer (a message box). It stops the main
  // cycle while it is open: only for what the user's own action or the start-up
  // brings about.
  virtual void Message(const std::string& text, const std::string& title) = 0;
  // A message the user must see about what happened while nobody watched (a box
  // that is not modal): the main cycle and the links go on.
  virtual void Note(const std::string& text, const std::string& title) = 0;
};

// The link carries out its own steps of the main cycle (RadioTickSteps).
class RadioLinkService : public RadioTickSteps, private AprsIsLinkWindow {
 public:
  ~RadioLinkService() override = default;
  // The settings, the reception state (the link's notes go into its RAW list
  // lines), the own station's TX identity (its owner, the TX setup, changes
  // it; the link reads the call and the HF dual mode as they are now), the GPS
  // reader (whether the computer's clock follows GPS time, as it is now), the
  // chat window's lines (null: the link keeps lines of its own), the wait
  // pointer its beacons go out under, the window the link works for and the
  // reception ports (the link's receive pass decodes through them, the link's
  // notes refill the RAW list through them); the APRS-IS link is made here,
  // telling the user through the window.
  virtual void Attach(const Settings& settings, reception::ReceptionState& reception, const TxIdentity& identity,
                      const GpsReader& gps, reception::ChatPanel* chat, WaitPointer& wait, RadioLinkWindow& window,
                      const reception::ReceptionPorts& ports);
  // The radio link of the interface kind and the GPS port, at start-up.
  virtual void BringUp() = 0;
  // The shutdown's close of the radio link by the interface kind: the TNC's last
  // commands with their waits.
  virtual void Close() = 0;
  // The shutdown's end of the TCP link to a remote AGW Packet Engine (kind 3), after
  // the close and its common wait.
  virtual void Disconnect() = 0;
  // The main cycle's steps of the link: the receive pass, the look at the
  // packet engine's link (reconnecting a lost one) and at the serial TNC's line
  // (opening a missing one again).
  void DecodeReceivedTraffic() override {}
  void LinkUpkeep() override {}
  // The last receive pass left work for the next one (frames waiting for a
  // pass, text at the TNC port): the main cycle runs the next pass at once.
  virtual bool ReceiveWorkLeft() { return false; }
  // The own beacon (`status`: the 20-minute status beacon) and the own
  // object's beacon as the link sends them; SendBeacon and SendObjectBeacon
  // hold them under the wait pointer.
  virtual void SendOwnBeacon(bool status, bool aprsIsVerified) {
    (void)status;
    (void)aprsIsVerified;
  }
  virtual void SendOwnObject() {}
  // The TX setup OK with the packet engine (kinds 0 and 3): the link closed and
  // opened again with `tx_call` registered in place of the old call.
  virtual void RenewRegistration(const std::string& tx_call) { (void)tx_call; }
  // The TX setup OK with a serial TNC (kinds 1, 5, 6): the commands that depend on
  // the panel sent again on the TNC port. A port whose line is missing is opened
  // again first, at once (SerialLineWatch), and the TNC gets START's whole set
  // with `tnc`'s values, as the upkeep sends it (SetUpTnc); so does a TNC that
  // answered none of the last such set. A port that still does not open is passed
  // over. While a set runs, the commands go after it. What the TNC printed before
  // them and the frames among its answers go to the next receive pass, read by
  // the serial reader's rules (SerialTncReader::TakeAnswers); its answers do not.
  void ResendTncCommands(const TncSettings& tnc);
  // An own information field through the transmit step; false when nothing went
  // out. While the TNC gets a command set it is held, and goes out after the set.
  virtual bool Transmit(const std::string& infoField) {
    (void)infoField;
    return false;
  }
  // The chat lines of a link with a receive path (the window's fed passes
  // decode through the same ones); null for a link without.
  virtual reception::ChatPanel* Chat() { return nullptr; }

  // The APRS-IS link's upkeep and login; the title's IGate field and the ageing
  // of the duplicate list.
  void AprsIsUpkeep() override;
  void AprsIsTitleAndAgeing();
  // The main cycle's title step: the IGate field with the duplicate list's
  // ageing, and the log field (whether the log files cannot be written, and why).
  void TitleFieldsAndAgeing() override;
  // The packet engine's own digipeater is another program's, which does not run
  // here: there is nothing to watch.
  void WatchUiDigipeater() override {}
  // The SCS TNC's keep-alive while HF dual mode is on.
  void HfDualKeepAlive() override;
  // The own beacon (`status`: the status beacon) by the APRS-IS login as it
  // stands, and the own object's beacon: each waits for its transmit step
  // under the wait pointer.
  void SendBeacon(bool status) final;
  void SendObjectBeacon() final;
  // The shutdown's close: Close, a wait of 0.2 s with the pending events, and
  // for a remote packet engine Disconnect with another such wait.
  void CloseForShutdown();
  // The shutdown's last step on the ports: what MSComm1 and MSComm2 still hold
  // goes out, then they close. Bounded: a port whose line is stuck (flow control
  // held) gives up after two seconds.
  void DrainAndClosePorts();

  // The APRS-IS passcode of the start-up's call ("0": no login, no IGate).
  void TakeAprsIsPasscode(std::string passcode) { state_.AprsIsPasscode = std::move(passcode); }

  // What the window and its controllers ask of the link.
  // The packet engine's link is up (AgwDataPending 1): registered, frames flow.
  bool EngineUp() const { return state_.AgwDataPending == 1; }
  bool TncPortOpen() const { return state_.MSComm1.IsOpen(); }  // MSComm1
  bool GpsPortOpen() const { return state_.MSComm2.IsOpen(); }  // MSComm2
  // The APRS-IS server verified the login (the own beacon and the IGate go out).
  bool AprsIsVerified() const { return state_.AprsIs->Verified(); }
  // The passcode the APRS-IS login sends ("0": none).
  const std::string& AprsIsPasscode() const { return state_.AprsIsPasscode; }

  // The link's serial ports, for what works on them beside the link: the TNC's
  // port (MSComm1) for the terminal, the RAW list's TNC keys and the TX setup's
  // TNC commands; the GPS port (MSComm2) for the GPS step.
  platform::SerialPort& TncPort() { return state_.MSComm1; }
  platform::SerialPort& GpsPort() { return state_.MSComm2; }
  // Bytes straight to the TNC's port (a chat line in terminal mode); false when
  // they did not go out. While the TNC gets a command set they wait for its end.
  bool WriteTnc(const std::string& bytes);
  // A command set runs on the TNC's port outside START (TncSetUp): the receive
  // pass leaves the port alone, and what goes to the TNC waits for its end.
  bool TncSettingUp() const { return state_.SetUp.Running(); }

  // The IGate's hand-off of the receive pass over the APRS-IS link.
  reception::FrameGate IGateHook();
  // MSComm1's live reader for the serial TNC kinds, made on first use.
  SerialTncReader& TncReader();

 protected:
  const Settings* settings_ = nullptr;
  reception::ReceptionState* reception_ = nullptr;
  const TxIdentity* identity_ = nullptr;
  const GpsReader* gps_ = nullptr;
  reception::ChatPanel* chat_ = nullptr;  // the chat window's lines, or null
  WaitPointer* wait_ = nullptr;
  RadioLinkWindow* window_ = nullptr;
  reception::MonitorListView* monitorList_ = nullptr;  // the RAW list
  // The link's ports and their state, the link's own: the window and the tests
  // ask the questions above.
  struct LinkState {
    std::string AprsIsPasscode = "0";
    // The APRS-IS link with its receive buffer and the IGate's duplicate list.
    std::unique_ptr<AprsIsLink> AprsIs;
    platform::SerialPort MSComm1, MSComm2;  // the TNC's port, the GPS port
    // The live reading of MSComm1 for the serial TNC kinds.
    std::unique_ptr<SerialTncReader> TncReader;
    // MSComm1's line while it is missing (lost, or not opened at the start).
    SerialLineWatch TncLine;
    // The command sets sent to the TNC while the program goes on.
    TncSetUp SetUp;
    // The TNC on the open line answered none of the last set sent to it: what to
    // tell once it answers one ("… BACK", "… OPENED"); empty otherwise.
    std::string TncSilentUntold;
    int AgwDataPending = 0;
  };
  LinkState state_;

  // A note on the link's state (the APRS-IS server closed the link, the TNC's
  // line went away): a line in the RAW monitor list, shown there at once.
  void ListNotice(const std::string& text);
  // The packet engine not reached or lost, or the serial TNC's line missing,
  // said in the window title (the link notice's columns); an empty text once
  // the link is back.
  void TitleEngineNotice(const std::string& text);
  // The serial TNC's line is missing (`why`): the title says so until it is
  // back, and MSComm1 is to be opened again on its device with its line
  // settings (the TNC's baud rate of the kind, ",N,8,1").
  void MissTncLine(SerialLineWatch::Missing why);
  // The upkeep's look at the TNC's line: a missing one is opened again when an
  // attempt is due, and an open one whose path now leads to another device (a
  // link made again) is left for the device the path leads to, which is taken as
  // a return. Once the port opens, the TNC gets START's whole set (SetUpTnc).
  void KeepTncLine();
  // START's whole set for the TNC on the open port, with `tnc`'s values (a TNC
  // that lost its power, or was switched on after START, lost its settings or
  // never had them), while the window stays live; a TNC in converse mode is
  // brought to its command level first (TncCommandLevelSet). What the TNC prints
  // meanwhile goes to the receive pass through the serial reader. A TNC that
  // answered as one of its kind does (HoldsTncAnswer): `told` in the RAW list
  // and the title's notice cleared; one that answered nothing: the RAW list and
  // the title say so, and the port stays open (a TNC may print frames without
  // answering). A line that goes away meanwhile, or whose path comes to lead to
  // another device (said in the RAW list), is left as at a loss and is missing
  // as it was before. Then what waited for the set goes out: the TX setup's
  // commands, the writes held.
  void SetUpTnc(const TncSettings& tnc, std::string told);
  // A transmission that waits while a set runs: true when it is held for the set's end.
  bool HoldTransmission(const std::string& infoField);

 private:
  // The APRS-IS link's settings as the settings, the passcode and the program's version are now.
  AprsIsSettings AprsIsSettingsNow() const;
  // The TNC's COM port number as the notices name it (COM or SCOMP by the kind).
  int TncComNumber() const;
  // The resend set on the open TNC port; what the TNC heard meanwhile goes to
  // the next read.
  void SendTncResendSet(const TncSettings& tnc);
  // `set` on the open TNC port while the window stays live (TncSetUp): what
  // waited at the port, and the frames among the TNC's answers, go to the next
  // read through the serial reader.
  TncRunResult RunTncSet(const TncCommandSet& set, TncRunOptions options);
  // What waited for the end of a set: the TX setup's commands, then the writes held.
  void SendWhatWaited();
  // The TNC's line opened again: `told` in the RAW list, the title's notice cleared.
  void TncLineBack(const std::string& told);
  // What the APRS-IS link tells, from inside the main cycle: in the RAW list, and
  // a verification refused also in a box that lets the cycle go on.
  void Message(const std::string& text) override;
  void Notice(const std::string& text) override;
};

// A note on a link's state as the RAW monitor list shows it.
void AddLinkNotice(reception::MonitorLines& lines, const std::string& text);

// The minimal radio link: the window starts with it until a real link is set.
class MinimalRadioLink : public RadioLinkService {
 public:
  void BringUp() override;
  void Close() override;
  void Disconnect() override;
};

}  // namespace zeblon::links
