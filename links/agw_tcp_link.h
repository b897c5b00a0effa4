// Our client of the packet engine's TCP host interface (Winsock1): connect,
// register the own call, switch monitoring on, send UI frames with a digipeater
// list, unregister. Arrivals are cut into frames by their length field; only
// monitor frames go on to the receive side, each as its monitor text.
//
// When the link comes up it asks the engine which radio ports it has (the port
// query "G"). Every frame goes out on the radio port of the mode; where the
// engine is known not to have that port, on the engine's first port instead, and
// the first transmission that does so says it once. An engine that refuses to
// register the own call keeps the link: the refusal is told, and monitoring and
// sending go on (the engine sends UI frames of any call); one refused on a port
// the engine turns out not to have is asked again on a port it has.
//
// The link watches itself: a connection lost or a send that fails marks it down
// (AgwDataPending 0) and says so through the status hook, after every frame that
// arrived before the loss has been handed over; Upkeep(), called by
// the main cycle, connects and registers again without blocking. Every wait has
// a time limit on a monotonic clock that counts only while the event loop turns:
// a wait without events (the pause after a transmission) uses none of it, and
// before a limit ends an attempt, what the engine did meanwhile is looked at, so
// that a connection it took and answered is never dropped for the program's wait.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "links/agw_frame.h"

class QTcpSocket;

namespace zeblon::links {

// The texts the link shows.
inline constexpr const char* kAgwTitle = "ZEBLON  TCP/IP AGWPE";
inline constexpr const char* kAgwHostNotFound = "TCP/IP AGWPE HOST NOT FOUND !";
inline constexpr const char* kAgwNotFound = "TCP/IP AGWPE NOT FOUND !";
inline constexpr const char* kAgwLinkLost = "TCP/IP AGWPE LINK LOST - RECONNECTING";
inline constexpr const char* kAgwLinkRestored = "TCP/IP AGWPE LINK RESTORED";
inline constexpr const char* kAgwCallTooLong = "TCP/IP AGWPE: OWN CALL LONGER THAN 10 CHARACTERS !";
// The engine at host:port refused to register `call` on its port (0-based, told
// from 1 as the engine numbers its ports).
std::string AgwRegistrationRefusedText(const std::string& host, int port, const std::string& call,
                                       std::uint8_t radioPort);
// The registration after a refusal, on another port.
std::string AgwRegisteredText(const std::string& host, int port, const std::string& call, std::uint8_t radioPort);
// The mode's radio port (0-based) is not among the engine's `enginePorts`: the
// transmissions go out on its first port.
std::string AgwRadioPortMissingText(std::uint8_t radioPort, int enginePorts);

class AgwTcpLink : public QObject {
 public:
  enum class State { Down, Connecting, Registering, Up };
  enum class ConnectResult {
    Registered,
    HostNotFound,   // refused, unreachable, unknown host, or no connection within the limit
    NotRegistered,  // connected, but no answer to the registration within the limit
    // Connected and monitoring, the link up, but the engine answered that it does
    // not register the call (told through the status hook).
    RegistrationRefused,
    CallRefused,  // the own call does not fit the frame's call field
    Pending       // ConnectInBackground: the attempt runs on, the answer comes later
  };

  // The attempt's limits count the time the event loop turned (AgwTcpLink's phase clock).
  struct Limits {
    int connectMs = 5000;    // from the connect call to the connection
    int registerMs = 10000;  // from the registration to its answer
    int retryMs = 5000;      // between two attempts of the upkeep
  };

  explicit AgwTcpLink(QObject* parent = nullptr);
  ~AgwTcpLink() override;

  // Where monitor texts go (header line, CR, payload, CR CR), one per frame.
  void SetMonitorSink(std::function<void(std::string)> sink) { sink_ = std::move(sink); }
  // Told when the link goes down after it was up, and when it is up again; and
  // what the engine refused (the registration, a radio port it does not have).
  void SetStatusHook(std::function<void(const std::string&)> hook) { status_ = std::move(hook); }
  // Told whenever the link comes up (registered, monitoring on) or goes down.
  void SetUpDownHook(std::function<void(bool up)> hook) { up_down_ = std::move(hook); }
  // Told when an attempt ends without the link coming up: the connection refused
  // or not made within its time, the registration refused or not answered in time.
  void SetAttemptFailedHook(std::function<void()> hook) { attempt_failed_ = std::move(hook); }
  void SetLimits(const Limits& limits) { limits_ = limits; }

  // ConnectAgwTcp: connects to host:port, registers `txCall` and switches
  // monitoring on; lets events run while it waits, within the limits.
  ConnectResult Connect(const std::string& host, int port, const std::string& txCall);
  // The same without waiting: the attempt starts and the registration follows
  // when the engine answers (an engine may read a new client's commands only a
  // second later); an attempt that fails is left to the upkeep. Pending, or at
  // once CallRefused (no attempt) or HostNotFound (a port out of range).
  ConnectResult ConnectInBackground(const std::string& host, int port, const std::string& txCall);

  // The main cycle's look at the link: after a loss (or a failed start) it
  // starts a new attempt once the retry time has passed. An attempt that runs
  // past its limit ends by itself, whether the main cycle looks or not. Never blocks.
  void Upkeep();

  // SendAgwTcpUiFrame: one UI frame from the own call to the destination through
  // the path. Nothing is sent while the link is down. False when nothing went
  // out (down, a call that does not fit its field, or a send error, which marks
  // the link down).
  bool SendUiFrame(const std::string& txCall, const std::string& destination, const std::string& path,
                   const std::string& infoField, const std::string& radioMode);

  // DisconnectAgwTcp: unregisters (with a wait of `waitSeconds` letting events
  // run) and closes; no further attempts.
  void Disconnect(float waitSeconds = 1.0f);

  bool DataPending() const { return state_ == State::Up; }  // AgwDataPending
  // The engine's number of radio ports as it last answered the port query; nullopt
  // before an answer from the engine at this address.
  std::optional<int> EnginePorts() const { return enginePorts_; }
  State state() const { return state_; }
  int Reconnections() const { return reconnections_; }

 private:
  void StartAttempt();
  void OnConnected();
  void OnReadyRead();
  void OnSocketGone();
  // Hands over what the socket still holds while the link is up (its whole
  // frames), before a lost link lets the socket go.
  void DeliverWhatArrived();
  // Takes in, without waiting, what has arrived and the event loop has not read.
  void ReadWhatWaits();
  void GoDown(bool lost);
  // Ends the attempt when its phase has run past the phase's limit and the
  // engine has not answered meanwhile.
  void EndOverdueAttempt();
  // The limit of the current attempt's phase; -1 outside an attempt.
  int PhaseLimit() const;
  // The phase clock: it starts with each phase of an attempt and counts the
  // time between its beats, a beat's share at most, so that a time the event
  // loop stood still counts as one beat's share.
  void StartPhase();
  void PhaseBeat();
  qint64 PhaseElapsed() const;
  // What the engine did while the program did not look, taken in at once (a
  // millisecond at most): true when the attempt moved on (the connection made,
  // registered, or gone).
  bool EngineActed();
  bool Write(const std::string& bytes);
  // The port byte of the frames sent now: the mode's radio port, or the engine's
  // first port where it does not have that one.
  std::uint8_t FramePort() const { return AgwPortOnEngine(radioPort_, enginePorts_); }

  std::unique_ptr<QTcpSocket> socket_;
  AgwFrameReader reader_;
  std::function<void(std::string)> sink_;
  std::function<void(const std::string&)> status_;
  std::function<void(bool)> up_down_;
  std::function<void()> attempt_failed_;
  Limits limits_;
  State state_ = State::Down;
  bool wanted_ = false;        // the link should be up (Connect was called, no Disconnect)
  bool wasUp_ = false;         // up at least once since Connect
  bool lostReported_ = false;  // the loss was told and the restoring is still to be told
  bool connected_ = false;     // the current attempt reached the engine
  bool looking_ = false;       // ReadWhatWaits looks for arrivals
  std::string host_;
  int port_ = 0;
  std::string txCall_;
  // AgwRadioPort: the radio port of the mode.
  std::uint8_t radioPort_ = 0;
  // The engine's radio ports, from its answer to the port query.
  std::optional<int> enginePorts_;
  // The port of the current registration, and whether the engine refused it.
  std::uint8_t registerPort_ = 0;
  bool refused_ = false;
  // The missing port and the engine's count last told.
  std::optional<std::pair<std::uint8_t, int>> toldPortMissing_;
  qint64 phaseRan_ = 0;      // the current phase's time counted up to the last beat
  QElapsedTimer sinceBeat_;  // since the last beat of the phase clock
  QTimer phaseBeat_;         // the phase clock's beat, while an attempt runs
  QElapsedTimer sinceDown_;  // since the link went down
  int reconnections_ = 0;
};

}  // namespace zeblon::links
