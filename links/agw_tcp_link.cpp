#include "links/agw_tcp_link.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpSocket>

#include <algorithm>

#include "platform/paths.h"
#include "platform/wait.h"
#include "settings/text_files.h"

namespace zeblon::links {
namespace {

// The phase clock's beat, and the most one beat counts: a longer gap between
// two beats is time the event loop stood still (a pause, a long step).
constexpr int kPhaseBeatMs = 100;
constexpr qint64 kBeatCountsAtMostMs = 250;

}  // namespace

AgwTcpLink::AgwTcpLink(QObject* parent) : QObject(parent), socket_(std::make_unique<QTcpSocket>()) {
  connect(socket_.get(), &QTcpSocket::connected, this, [this] { OnConnected(); });
  connect(socket_.get(), &QTcpSocket::readyRead, this, [this] { OnReadyRead(); });
  connect(socket_.get(), &QTcpSocket::disconnected, this, [this] { OnSocketGone(); });
  connect(socket_.get(), &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
    // A look for arrivals that found none (ReadWhatWaits) is no loss.
    if (!(looking_ && e == QAbstractSocket::SocketTimeoutError)) OnSocketGone();
  });
  phaseBeat_.setInterval(kPhaseBeatMs);
  phaseBeat_.setTimerType(Qt::PreciseTimer);
  connect(&phaseBeat_, &QTimer::timeout, this, [this] { PhaseBeat(); });
  sinceDown_.start();
}

AgwTcpLink::~AgwTcpLink() {
  socket_->disconnect(this);
  socket_->abort();
}

void AgwTcpLink::StartAttempt() {
  socket_->abort();
  reader_.Clear();
  connected_ = false;
  state_ = State::Connecting;
  StartPhase();
  socket_->connectToHost(QString::fromStdString(host_), static_cast<quint16>(port_));
}

std::string AgwRegistrationRefusedText(const std::string& host, int port, const std::string& call,
                                       std::uint8_t radioPort) {
  return "PACKET ENGINE AT " + host + ":" + std::to_string(port) + " REFUSED TO REGISTER " + call + " ON ITS PORT " +
         std::to_string(radioPort + 1) + "; RECEIVING AND SENDING GO ON";
}

std::string AgwRegisteredText(const std::string& host, int port, const std::string& call, std::uint8_t radioPort) {
  return "PACKET ENGINE AT " + host + ":" + std::to_string(port) + " REGISTERED " + call + " ON ITS PORT " +
         std::to_string(radioPort + 1);
}

std::string AgwRadioPortMissingText(std::uint8_t radioPort, int enginePorts) {
  return "PACKET ENGINE HAS NO RADIO PORT " + std::to_string(radioPort + 1) + " (IT HAS " +
         std::to_string(enginePorts) + "): SENDING ON ITS PORT 1";
}

void AgwTcpLink::OnConnected() {
  if (state_ != State::Connecting) return;
  connected_ = true;
  refused_ = false;
  // The registration, then the question which ports the engine has: its answer
  // follows the registration's and settles the port of every frame after it.
  registerPort_ = FramePort();
  const auto frame = BuildAgwFrame('X', registerPort_, txCall_, "APRS");
  const auto ports = BuildAgwFrame('G', 0, "", "");
  if (!frame || !Write(*frame + *ports)) {
    GoDown(false);
    return;
  }
  state_ = State::Registering;
  StartPhase();
}

void AgwTcpLink::StartPhase() {
  phaseRan_ = 0;
  sinceBeat_.start();
  phaseBeat_.start();
}

void AgwTcpLink::PhaseBeat() {
  phaseRan_ += std::min(sinceBeat_.restart(), kBeatCountsAtMostMs);
  EndOverdueAttempt();
}

qint64 AgwTcpLink::PhaseElapsed() const { return phaseRan_ + std::min(sinceBeat_.elapsed(), kBeatCountsAtMostMs); }

int AgwTcpLink::PhaseLimit() const {
  switch (state_) {
    case State::Connecting: return limits_.connectMs;
    case State::Registering: return limits_.registerMs;
    default: return -1;
  }
}

void AgwTcpLink::EndOverdueAttempt() {
  const int limit = PhaseLimit();
  if (limit < 0 || PhaseElapsed() <= limit) return;
  if (EngineActed()) return;
  GoDown(false);
}

bool AgwTcpLink::EngineActed() {
  const State before = state_;
  if (state_ == State::Connecting) {
    // A connection the engine took is made now (and registers); one still
    // unanswered is given up by the look, as the limit would. A name still being
    // looked up is not waited for.
    if (socket_->state() == QAbstractSocket::ConnectingState) {
      looking_ = true;
      socket_->waitForConnected(1);
      looking_ = false;
    }
  } else {
    // The registration's answer, or the connection's end, read now.
    ReadWhatWaits();
  }
  return state_ != before;
}

void AgwTcpLink::OnReadyRead() {
  const QByteArray bytes = socket_->readAll();
  if (bytes.isEmpty()) return;
  if (!reader_.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
    // A length field no engine sends: the stream is out of step.
    GoDown(state_ == State::Up);
    return;
  }
  while (reader_.HasFrame()) {
    AgwFrame f = reader_.Take();
    if (f.kind == 'G') {
      if (const auto n = AgwPortCount(f.data)) enginePorts_ = n;
      // A registration refused on a port the engine turns out not to have (it
      // was started again with fewer): once more, on a port it has.
      if (state_ == State::Up && refused_ && FramePort() != registerPort_) {
        registerPort_ = FramePort();
        const auto frame = BuildAgwFrame('X', registerPort_, txCall_, "APRS");
        if (frame) Write(*frame);
      }
    } else if (f.kind == 'X' && state_ == State::Up && refused_) {
      refused_ = f.data.empty() || f.data[0] != '\x01';
      if (!refused_ && status_) status_(AgwRegisteredText(host_, port_, txCall_, registerPort_));
    } else if (f.kind == 'X' && state_ == State::Registering) {
      // The registration is read from its own frame, however the stream cut it.
      // An engine that does not register the call still monitors for us and
      // sends our frames: the link comes up either way, a refusal is told.
      refused_ = f.data.empty() || f.data[0] != '\x01';
      state_ = State::Up;
      phaseBeat_.stop();
      const auto monitor = BuildAgwFrame('m', FramePort(), txCall_, "APRS");
      if (!monitor || !Write(*monitor)) {
        GoDown(false);
        return;
      }
      if (wasUp_) {
        ++reconnections_;
        if (lostReported_ && status_) status_(kAgwLinkRestored);
      }
      lostReported_ = false;
      wasUp_ = true;
      if (up_down_) up_down_(true);
      if (refused_ && status_) status_(AgwRegistrationRefusedText(host_, port_, txCall_, registerPort_));
    } else if (state_ == State::Up && IsAgwMonitorKind(f.kind) && sink_) {
      sink_(AgwMonitorText(std::move(f.data)));
    }
  }
}

void AgwTcpLink::OnSocketGone() {
  if (state_ == State::Down) return;
  // Everything the engine sent before the connection went is delivered before
  // the link lets it go: the socket still holds what no readyRead handed over.
  if (state_ == State::Up) DeliverWhatArrived();
  if (state_ == State::Down) return;  // the last arrival was out of step and took the link down
  GoDown(state_ == State::Up);
}

void AgwTcpLink::DeliverWhatArrived() {
  while (state_ == State::Up && socket_->bytesAvailable() > 0) OnReadyRead();
}

void AgwTcpLink::ReadWhatWaits() {
  // Without waiting: reads what the system holds for the socket (readyRead hands
  // it over), or finds the connection gone and lets the link go.
  looking_ = true;
  socket_->waitForReadyRead(0);
  looking_ = false;
  DeliverWhatArrived();
}

void AgwTcpLink::GoDown(bool lost) {
  const bool was_up = state_ == State::Up;
  const bool attempt = state_ == State::Connecting || state_ == State::Registering;
  state_ = State::Down;
  phaseBeat_.stop();
  sinceDown_.start();
  socket_->abort();
  reader_.Clear();
  if (lost) {
    if (!lostReported_ && status_) status_(kAgwLinkLost);
    lostReported_ = true;
  }
  if (was_up && up_down_) up_down_(false);
  if (attempt && attempt_failed_) attempt_failed_();
}

bool AgwTcpLink::Write(const std::string& bytes) {
  if (socket_->state() != QAbstractSocket::ConnectedState) return false;
  const qint64 n = socket_->write(bytes.data(), static_cast<qint64>(bytes.size()));
  if (n != static_cast<qint64>(bytes.size())) return false;
  socket_->flush();
  return true;
}

AgwTcpLink::ConnectResult AgwTcpLink::ConnectInBackground(const std::string& host, int port,
                                                          const std::string& txCall) {
  wanted_ = true;
  wasUp_ = false;
  lostReported_ = false;
  if (host != host_ || port != port_) enginePorts_.reset();  // another engine: its ports are not known
  host_ = host;
  port_ = port;
  txCall_ = txCall;
  if (txCall.size() > kAgwCallField) {
    state_ = State::Down;
    wanted_ = false;  // no attempt can register it
    return ConnectResult::CallRefused;
  }
  if (port < 1 || port > 65535) {
    state_ = State::Down;
    sinceDown_.start();
    return ConnectResult::HostNotFound;
  }
  StartAttempt();
  return ConnectResult::Pending;
}

AgwTcpLink::ConnectResult AgwTcpLink::Connect(const std::string& host, int port, const std::string& txCall) {
  if (const ConnectResult r = ConnectInBackground(host, port, txCall); r != ConnectResult::Pending) return r;
  for (;;) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EndOverdueAttempt();
    if (state_ == State::Up) return refused_ ? ConnectResult::RegistrationRefused : ConnectResult::Registered;
    if (state_ == State::Down) return connected_ ? ConnectResult::NotRegistered : ConnectResult::HostNotFound;
    platform::Pause(0.002f);
  }
}

void AgwTcpLink::Upkeep() {
  if (!wanted_) return;
  switch (state_) {
    case State::Up: return;
    case State::Connecting:
    case State::Registering: EndOverdueAttempt(); return;
    case State::Down:
      if (sinceDown_.elapsed() >= limits_.retryMs) StartAttempt();
      return;
  }
}

bool AgwTcpLink::SendUiFrame(const std::string& txCall, const std::string& destination, const std::string& path,
                             const std::string& infoField, const std::string& radioMode) {
  if (state_ != State::Up) return false;
  const auto data = BuildUiFrameData(path, infoField);
  if (!data) return false;
  radioPort_ = AgwRadioPortFor(radioMode, radioPort_);
  auto upper = [](const std::string& s) { return platform::UpperAscii(TrimView(s)); };
  const std::uint8_t port = FramePort();
  const auto frame = BuildAgwFrame('V', port, upper(txCall), upper(destination), *data);
  if (!frame) return false;
  if (port != radioPort_) {
    // Said once for each port and engine: the user knows where the frames go.
    const std::pair<std::uint8_t, int> missing{radioPort_, enginePorts_.value_or(0)};
    if (toldPortMissing_ != missing && status_) status_(AgwRadioPortMissingText(missing.first, missing.second));
    toldPortMissing_ = missing;
  }
  // A send that finds the connection gone closes the socket at once, with what
  // the engine sent before it went still unread: that is taken first.
  ReadWhatWaits();
  if (state_ != State::Up) return false;
  if (!Write(*frame)) {
    DeliverWhatArrived();
    GoDown(true);
    return false;
  }
  return true;
}

void AgwTcpLink::Disconnect(float waitSeconds) {
  wanted_ = false;
  phaseBeat_.stop();
  if (socket_->state() != QAbstractSocket::ConnectedState) {
    state_ = State::Down;  // an attempt given up is no failed attempt
    socket_->abort();
    return;
  }
  if (const auto frame = BuildAgwFrame('x', FramePort(), txCall_, "APRS")) Write(*frame);
  state_ = State::Down;  // the engine's close during the wait is no loss
  platform::PauseWithEvents(waitSeconds);
  socket_->disconnectFromHost();
  socket_->abort();
  state_ = State::Down;
}

}  // namespace zeblon::links
