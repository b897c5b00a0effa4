/*
 * Keeps an IGate's link to an APRS-IS server. Upkeep, called by the main cycle on each pass,
 * connects, sends the login once, reads the server's answer from the receive buffer, and drops the
 * link when the server closes it, does not answer the login in time, or stops taking bytes; a
 * later pass connects again. Gated lines go out through SendGatedLine only after the login is
 * verified and are filtered for repeats. The TCP socket counts the bytes the server has taken, so
 * a stalled server can be noticed.
 */
#include "links/aprs_is_link.h"

#include <QTcpSocket>

#include <algorithm>

#include "platform/socket_queue.h"
#include "settings/text_files.h"

namespace zeblon::links {

// IGateOn counts as on only when it is exactly 1.
AprsIsSettings AprsIsSettingsFrom(const Settings& s, std::string_view passcode, std::string_view version) {
  AprsIsSettings a;
  a.interfaceKind = static_cast<reception::InterfaceKind>(s.InterfaceKind);
  a.igateOn = s.IGateOn == 1;
  a.server = s.AprsIsServer;
  a.port = s.AprsIsPort;
  a.userCall = s.UserCall;
  a.passcode = passcode;
  a.version = version;
  return a;
}

std::string AprsIsLoginLine(std::string_view userCall, std::string_view passcode, std::string_view version) {
  std::string line = "user ";
  line += AprsIsCall(userCall);
  line += " pass ";
  line += passcode;
  line += " vers ZEBLON ";
  line += version;
  line += " filter b/ZZ9ZZZ\r\n";
  return line;
}

// Only the leading digits after trimming count: "14580x" gives 14580, while "70000" and a text
// without a leading digit give 0, which keeps Upkeep from connecting.
int AprsIsPortNumber(std::string_view text) {
  const std::string t = Trim(text);
  long value = 0;
  for (char c : t) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > 65535) return 0;
  }
  return static_cast<int>(value);
}

// Reading stops at the first nonzero value, so "0012" stops at 1 and no long passcode can
// overflow; "-1" or "abc" give 0.
bool AprsIsLinkKept(const AprsIsSettings& s) {
  long passcode = 0;
  for (char c : Trim(s.passcode)) {
    if (c < '0' || c > '9') break;
    passcode = passcode * 10 + (c - '0');
    if (passcode > 0) break;  // above 0 is all that counts
  }
  return passcode > 0 && reception::IsGatingInterface(s.interfaceKind);
}

// The title is padded to 90 characters, and columns 75–89 hold the field. Unverified with IGate
// off blanks all 15; unverified with IGate on blanks only 81–89, the "connected" part. Once
// verified, the field is written unless "IGate connected" is already present.
std::string WithIGateTitleField(std::string title, bool verified, bool igateOn) {
  if (title.size() < 90) title.resize(90, ' ');
  if (!verified) {
    if (!igateOn) {
      title.replace(75, 15, 15, ' ');
    } else {
      title.replace(81, 9, 9, ' ');
    }
  } else if (title.find("IGate connected") == std::string::npos) {
    title.replace(75, 15, igateOn ? "IGate connected" : "      connected");
  }
  return Trim(title);
}

// ---------------------------------------------------------------------------

namespace {

class TcpAprsIsSocket : public AprsIsSocket {
 public:
  TcpAprsIsSocket() {
    // Every arrival is read in full and handed to onData, which the link points at its receive
    // buffer.
    QObject::connect(&socket_, &QTcpSocket::readyRead, [this] {
      const QByteArray data = socket_.readAll();
      if (onData) onData(std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
    });
  }
  bool Connected() const override { return socket_.state() == QAbstractSocket::ConnectedState; }
  void Close() override { Abort(); }
  void Connect(const std::string& host, int port) override {
    Abort();
    socket_.connectToHost(QString::fromLatin1(host.data(), static_cast<qsizetype>(host.size())),
                          static_cast<quint16>(port));
  }
  bool Send(const std::string& text) override {
    if (!Connected()) return false;
    // The bytes are counted as handed over even when the write was partial, so Taken stays in step
    // with what the socket holds.
    const qint64 n = socket_.write(text.data(), static_cast<qint64>(text.size()));
    if (n > 0) handed_ += static_cast<std::uint64_t>(n);
    if (n != static_cast<qint64>(text.size())) return false;
    socket_.flush();
    return Connected();
  }
  std::size_t Unsent() const override { return static_cast<std::size_t>(socket_.bytesToWrite()); }
  std::size_t Waiting() const override {
    // Bytes still in the socket's buffer plus those the operating system has sent but the server
    // has not yet acknowledged.
    return Unsent() + platform::TcpUnacknowledgedBytes(static_cast<long long>(socket_.socketDescriptor()));
  }
  // What was handed over less what still waits: grows only as the server takes bytes.
  std::uint64_t Taken() const override { return handed_ - std::min<std::uint64_t>(handed_, Waiting()); }

 private:
  // What waits goes with the connection: it was never taken.
  void Abort() {
    // Bytes still waiting are lost with the connection, so they leave handed_ here. Without this,
    // Taken would jump up by them after a reconnect and look like progress.
    handed_ -= std::min<std::uint64_t>(handed_, Waiting());
    socket_.abort();
  }

  QTcpSocket socket_;
  std::uint64_t handed_ = 0;  // the bytes handed to the socket
};

}  // namespace

std::unique_ptr<AprsIsSocket> MakeTcpAprsIsSocket() { return std::make_unique<TcpAprsIsSocket>(); }

AprsIsLink::AprsIsLink(AprsIsLinkWindow& window, std::unique_ptr<AprsIsSocket> socket)
    : window_(window), socket_(std::move(socket)) {
  socket_->onData = [this](std::string_view data) { received_.Arrived(data); };
}

AprsIsLink::~AprsIsLink() {
  // The hook is cleared first so that nothing calls into the link while it is being destroyed.
  socket_->onData = nullptr;
  socket_->Close();
}

void AprsIsLink::Drop() {
  // stopped_ and the receive buffer are left as they are, and callers clear what they need.
  socket_->Close();
  verified_ = false;
  wasConnected_ = false;
  loginSent_ = false;
  waitingSince_.reset();
}

void AprsIsLink::Upkeep(const AprsIsSettings& s, std::string& windowTitle, Clock::time_point now) {
  LinkUpkeep(s, now);
  TitleAndAgeing(s, windowTitle);
}

void AprsIsLink::TitleAndAgeing(const AprsIsSettings& s, std::string& windowTitle) {
  // IGate is shown as on only while it is not stopped, and the repeat memory ages only while the
  // login is verified.
  windowTitle = WithIGateTitleField(std::move(windowTitle), verified_, s.igateOn && !stopped_);
  if (verified_) duplicates_.Age();
}

void AprsIsLink::LinkUpkeep(const AprsIsSettings& s, Clock::time_point now) {
  if (AprsIsLinkKept(s)) {
    const std::string call = AprsIsCall(s.userCall);
    // A login the server did not verify stops the IGate only for this call, passcode, server and
    // port; changing any of them lets it try again.
    const std::string key = call + "\n" + s.passcode + "\n" + s.server + "\n" + s.port;
    if (!s.igateOn) {
      Drop();
      stopped_ = false;
    } else if (stopped_ && stoppedFor_ == key) {
      Drop();
    } else {
      stopped_ = false;
      server_ = Trim(s.server);
      if (!socket_->Connected()) {
        if (wasConnected_) window_.Notice("APRS-IS SERVER " + server_ + " CLOSED THE LINK");
        Drop();
        received_.Clear();
        const int port = AprsIsPortNumber(s.port);
        // The connection is made in the background, so Connected() usually turns true only on a
        // later pass.
        if (port > 0 && !server_.empty()) socket_->Connect(server_, port);
      }
      if (socket_->Connected() && BytesWaitedTooLong(now)) {
        ServerStoppedReading("NOTHING TAKEN IN " + std::to_string(kUnsentTimeLimit.count()) + " S");
      } else if (socket_->Connected()) {
        wasConnected_ = true;
        if (!verified_) {
          switch (FindLoginAnswer(received_.buffer, call)) {
            case LoginAnswer::Verified: verified_ = true; break;
            case LoginAnswer::Unverified:
              Drop();
              stopped_ = true;
              stoppedFor_ = key;
              window_.Message("APRS-IS SERVER " + server_ + " DID NOT VERIFY THE LOGIN OF " + call +
                              " (CHECK USER CALL). IGATE STOPPED.");
              break;
            case LoginAnswer::None: break;
          }
        }
        if (verified_) {
          // Once verified, the buffer is emptied on each pass so the feed that follows does not
          // pile up.
          received_.Clear();
        } else if (!stopped_ && !loginSent_) {
          // The login goes out once per connection. A failed send drops the link, and the next
          // pass reconnects.
          loginSent_ = socket_->Send(AprsIsLoginLine(call, s.passcode, s.version));
          loginSentAt_ = now;
          if (!loginSent_) Drop();
        } else if (!stopped_ && now - loginSentAt_ > kLoginAnswerLimit) {
          window_.Notice("NO LOGIN ANSWER FROM APRS-IS SERVER " + server_);
          Drop();
        }
      }
    }
  }
}

bool AprsIsLink::BytesWaitedTooLong(Clock::time_point now) {
  const std::uint64_t taken = socket_->Taken();
  // The stall clock runs only while bytes wait and Taken stays the same. For example, 300 bytes
  // waiting with Taken stuck at 1200 over several passes gives true once kUnsentTimeLimit has
  // passed.
  if (socket_->Waiting() == 0 || taken != taken_) {
    taken_ = taken;
    waitingSince_.reset();
    return false;
  }
  if (!waitingSince_) waitingSince_ = now;
  return now - *waitingSince_ > kUnsentTimeLimit;
}

void AprsIsLink::ServerStoppedReading(const std::string& why) {
  window_.Notice("APRS-IS SERVER " + server_ + " STOPPED READING (" + why + "), RECONNECTING");
  Drop();
}

bool AprsIsLink::SendGatedLine(const std::string& line, Clock::time_point now) {
  if (!verified_) return false;  // nothing goes out before the login counts
  // A repeat counts as done without being sent.
  if (duplicates_.IsRepeat(line, now)) return true;
  if (socket_->Unsent() + line.size() > kUnsentLimit) {
    ServerStoppedReading(std::to_string(kUnsentLimit / 1024) + " KB UNSENT");
    return false;
  }
  if (!socket_->Send(line)) {
    window_.Notice("APRS-IS LINK TO " + server_ + " LOST WHILE SENDING");
    Drop();
    return false;
  }
  // A line is remembered only after it was sent, so a line lost to a dropped link can be gated
  // again.
  duplicates_.Remember(line, now);
  return true;
}

reception::FrameGate AprsIsLink::GateHookFor(reception::InterfaceKind kind, std::string txCall) {
  reception::FrameGate hook;
  hook.verified = [this] { return verified_; };
  // Both lambdas hold this, so the hook may be used only while the link lives; the call is copied
  // in.
  hook.gate = [this, kind, call = std::move(txCall)](std::string_view frameText) {
    try {
      if (const std::optional<std::string> line = reception::GateLine(kind, frameText, call)) SendGatedLine(*line);
    } catch (const std::exception&) {
      // Gating is a side road: the frame goes on to the store whatever happens here.
    }
  };
  return hook;
}

}  // namespace zeblon::links
