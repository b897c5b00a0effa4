// The APRS-IS link of the IGate: kept connected and logged in by the main
// cycle, and the one way out of gated lines.
//
// The main cycle calls Upkeep once per tick (link upkeep, login, the window
// title's IGate field, the ageing of the duplicate list); the receive pass gets
// its gate hook from GateHookFor. The link is for sending: what the server
// sends is only searched for the login answer.
//
// Upkeep, while a passcode is set and the interface kind gates (0, 1, 5, 6):
// - IGate off: the link is closed, the login no longer counts.
// - IGate on and the link down: it is (re)opened; a link that was up and is
//   down now is reported ("... CLOSED THE LINK") once.
// - IGate on and the link up: the login line goes out once per connection; the
//   answer "# logresp CALL verified" makes the login count, "# logresp CALL
//   unverified" stops the IGate with a message until the IGate is switched off
//   and on again or the call, passcode or server change; no answer within
//   kLoginAnswerLimit closes the link, and the next tick opens it anew.
// - A server that stops reading is a lost link: when the bytes the program
//   holds for it would pass kUnsentLimit, or bytes wait for it and none is taken
//   for kUnsentTimeLimit, the link is closed with a note, and the next tick
//   opens it anew.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "links/aprs_is.h"
#include "settings/settings.h"
#include "reception/igate.h"
#include "reception/monitor_input.h"

namespace zeblon::links {

// The program's version, as the APRS-IS login names it.
inline constexpr const char* kProgramVersion = "8.08";

// What the link reads of the settings and the main window's fields.
struct AprsIsSettings {
  reception::InterfaceKind interfaceKind = reception::InterfaceKind::NoRadio;  // MODEM
  bool igateOn = false;                                                        // IGATE
  std::string server;                                                          // AISRV
  std::string port;                                                            // AIPRT, decimal text
  std::string userCall;                                                        // USER
  std::string passcode;  // AprsIsPasscode (ComputeAprsIsPasscode of USER)
  std::string version = kProgramVersion;
};

// The link's settings from the main window's settings, its passcode and version.
AprsIsSettings AprsIsSettingsFrom(const Settings& s, std::string_view passcode, std::string_view version);

// AprsIsLogin: "user CALL pass CODE vers ZEBLON VERSION filter b/ZZ9ZZZ" CR LF.
std::string AprsIsLoginLine(std::string_view userCall, std::string_view passcode, std::string_view version);

// The TCP port of a port text (its leading digits), 0 when it is none (0 or above 65535).
int AprsIsPortNumber(std::string_view text);

// True when the link is kept at all: a passcode above 0 and a gating interface.
bool AprsIsLinkKept(const AprsIsSettings& s);

// The window title with its IGate field (columns 76-90) for the state: "IGate
// connected" once verified ("      connected" with the IGate off), "IGate" while
// the IGate is on and not verified, blanks with the IGate off.
std::string WithIGateTitleField(std::string title, bool verified, bool igateOn);

// The TCP client under the link (a QTcpSocket; tests may put in their own).
class AprsIsSocket {
 public:
  virtual ~AprsIsSocket() = default;
  virtual bool Connected() const = 0;
  virtual void Close() = 0;
  // Starts a connection; the outcome shows in Connected() later.
  virtual void Connect(const std::string& host, int port) = 0;
  // Hands the text to the link; false when it cannot go out.
  virtual bool Send(const std::string& text) = 0;
  // The bytes handed to Send that the program still holds: the system's own
  // send buffer is full (the server does not read, or cannot be reached).
  virtual std::size_t Unsent() const = 0;
  // The bytes handed to Send that the server has not yet taken: those the
  // program holds and those the system holds.
  virtual std::size_t Waiting() const = 0;
  // The bytes the server has taken since the socket was made.
  virtual std::uint64_t Taken() const = 0;
  // Set by the link: received data, in arrival order.
  std::function<void(std::string_view)> onData;
};

std::unique_ptr<AprsIsSocket> MakeTcpAprsIsSocket();

// What the link tells the window it works for.
class AprsIsLinkWindow {
 public:
  virtual ~AprsIsLinkWindow() = default;
  // A message the user must see: the login was not verified. Called from the
  // main cycle, so it must not stop it (no modal box).
  virtual void Message(const std::string& text) = 0;
  // A note on the link's state (status line): the server closed the link, ...
  virtual void Notice(const std::string& text) = 0;
};

class AprsIsLink {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds kLoginAnswerLimit{60};
  // The bytes the program may hold for the server (Unsent): some 700 gated
  // lines of usual length, beside what the system's send buffer (up to some MB)
  // and the server's receive buffer hold. The program hands the system what it
  // can take at once, so only a server that has stopped reading lets the
  // program's part grow.
  static constexpr std::size_t kUnsentLimit = 64 * 1024;
  // How long bytes may wait for the server (Waiting) without any being taken.
  // A server that reads takes them within a round trip.
  static constexpr std::chrono::seconds kUnsentTimeLimit{60};

  explicit AprsIsLink(AprsIsLinkWindow& window, std::unique_ptr<AprsIsSocket> socket = MakeTcpAprsIsSocket());
  ~AprsIsLink();
  AprsIsLink(const AprsIsLink&) = delete;
  AprsIsLink& operator=(const AprsIsLink&) = delete;

  // The main cycle's tick's APRS-IS work: LinkUpkeep, then TitleAndAgeing.
  void Upkeep(const AprsIsSettings& s, std::string& windowTitle, Clock::time_point now = Clock::now());
  // Link upkeep and login.
  void LinkUpkeep(const AprsIsSettings& s, Clock::time_point now = Clock::now());
  // The IGate field of the window title, and while verified the ageing of the
  // duplicate list.
  void TitleAndAgeing(const AprsIsSettings& s, std::string& windowTitle);

  // AprsIsVerified.
  bool Verified() const { return verified_; }
  // True while an unverified login answer keeps the IGate stopped.
  bool StoppedUnverified() const { return stopped_; }

  // SendGatedLine: sends one gated line unless it repeats one sent less than 30 s
  // before; nothing before the login counts (false). A line that cannot go out,
  // or would put the unsent bytes past kUnsentLimit, is dropped: the login no
  // longer counts (not verified) and the link is closed, so that the next tick
  // connects and logs in anew; false then.
  bool SendGatedLine(const std::string& line, Clock::time_point now = Clock::now());

  // The receive pass's hand-off: while verified, each frame the pass takes goes
  // to the kind's line format (reception::GateLine) and its line to
  // SendGatedLine. `txCall` is the own call with its SSID (the gate call).
  // Nothing the gate meets is thrown into the pass.
  reception::FrameGate GateHookFor(reception::InterfaceKind kind, std::string txCall);

  const reception::IGateDuplicateList& DuplicateList() const { return duplicates_; }
  const AprsIsReceiveBuffer& ReceiveBuffer() const { return received_; }
  // The bytes handed to the link that the program holds, and those that wait
  // for the server (the system's part too).
  std::size_t UnsentBytes() const { return socket_->Unsent(); }
  std::size_t WaitingBytes() const { return socket_->Waiting(); }

 private:
  void Drop();
  // True when bytes have waited for the server past kUnsentTimeLimit with none taken.
  bool BytesWaitedTooLong(Clock::time_point now);
  void ServerStoppedReading(const std::string& why);

  AprsIsLinkWindow& window_;
  std::unique_ptr<AprsIsSocket> socket_;
  AprsIsReceiveBuffer received_;
  reception::IGateDuplicateList duplicates_;
  bool verified_ = false;
  bool loginSent_ = false;
  bool wasConnected_ = false;
  bool stopped_ = false;
  std::string stoppedFor_;  // the call, passcode and server the stop belongs to
  std::string server_;
  Clock::time_point loginSentAt_{};
  std::uint64_t taken_ = 0;                        // Taken() when it was last seen to grow
  std::optional<Clock::time_point> waitingSince_;  // the first tick that saw bytes wait with none taken
};

}  // namespace zeblon::links
