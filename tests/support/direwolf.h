// The real packet engine for tests: Debian's direwolf on a free local port,
// fed audio made by gen_packets on its standard input or as UDP datagrams (from
// a thread of the test's own, so the audio keeps its pace while the program
// holds the event loop); and the packets the live tests hear.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_until.h"

namespace zeblon::testing_support {

inline int FreePort() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  return s.serverPort();
}

inline std::string RunTool(const QString& program, const QStringList& args, const std::string& input) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  if (!p.waitForStarted(5000)) return {};
  p.write(input.data(), static_cast<qint64>(input.size()));
  p.closeWriteChannel();
  if (!p.waitForFinished(10000)) {
    p.kill();
    p.waitForFinished(2000);
  }
  const QByteArray out = p.readAll();
  // Without its colour codes.
  return std::regex_replace(out.toStdString(), std::regex("\x1b\\[[0-9;]*m"), "");
}

// The audio of one packet line (16-bit samples at 44100 Hz, without the WAV
// header), then a second of silence so the channel is free again.
inline std::string PacketAudio(const QTemporaryDir& dir, const std::string& line) {
  const QString wav = dir.filePath("p.wav");
  RunTool("gen_packets", {"-r", "44100", "-o", wav, "-"}, line);
  std::ifstream in(wav.toStdString(), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::string audio = s.str();
  if (audio.size() > 44) audio.erase(0, 44);
  audio.append(88200, '\0');
  return audio;
}

// Mono samples as the same samples on both channels of a stereo sound card.
inline std::string StereoAudio(const std::string& mono) {
  std::string stereo;
  stereo.reserve(mono.size() * 2);
  for (std::size_t i = 0; i + 1 < mono.size(); i += 2) stereo.append(mono, i, 2).append(mono, i, 2);
  return stereo;
}

class Direwolf {
 public:
  // `extraArgs` go before the others (e.g. "-d", "a": the AGW clients' frames on the console).
  // `audioOut` is the sound device its transmissions go to ("null": none; "pulse":
  // ALSA's PulseAudio plugin, reaching the server that `environment` names).
  // `channels` radio channels (1, or 2 on a stereo sound card), each at 1200 Bd;
  // with 2 its standard input takes stereo samples (StereoAudio). With
  // `audioUdpPort` its audio comes as UDP datagrams to that port of 127.0.0.1
  // (UdpAudioFeed) instead of its standard input.
  explicit Direwolf(const QTemporaryDir& dir, int port, const QStringList& extraArgs = {},
                    const std::string& audioOut = "null",
                    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(), int channels = 1,
                    int audioUdpPort = 0)
      : port_(port) {
    const std::string conf = dir.filePath("dw.conf").toStdString();
    std::ofstream out(conf);
    const std::string in = audioUdpPort > 0 ? "UDP:" + std::to_string(audioUdpPort) : "stdin";
    out << "ADEVICE " << in << " " << audioOut << "\nARATE 44100\nACHANNELS " << channels << "\n";
    for (int c = 0; c < channels; ++c) out << "CHANNEL " << c << "\nMYCALL N0CALL-1" << c << "\nMODEM 1200\n";
    out << "AGWPORT " << port << "\nKISSPORT 0\n";
    out.close();
    args_ = extraArgs + QStringList{"-t", "0", "-c", QString::fromStdString(conf), "-r", "44100"};
    if (audioUdpPort == 0) args_ << "-";
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&process_, &QProcess::readyRead, [this] { output_ += process_.readAll().toStdString(); });
    Start();
  }
  ~Direwolf() { Stop(); }
  // Starts it (again, after Stop) and waits until its port takes connections,
  // letting events run; false when it does not come up.
  bool Start() {
    process_.start("direwolf", args_);
    started_ = process_.waitForStarted(5000) && RunUntil(
                                                    [this] {
                                                      QTcpSocket s;
                                                      s.connectToHost("127.0.0.1", static_cast<quint16>(port_));
                                                      return s.waitForConnected(200);
                                                    },
                                                    10000);
    return started_;
  }
  void Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(3000);
  }
  bool started() const { return started_; }
  void Feed(const std::string& audio) { process_.write(audio.data(), static_cast<qint64>(audio.size())); }
  // The same while the program's events wait: the audio goes in, and direwolf's
  // output is read until `done` holds for it (or `ms` pass), without the event
  // loop running, so that what direwolf sends the program stays unread.
  bool FeedWithoutEvents(const std::string& audio, const std::function<bool(const std::string&)>& done, int ms) {
    Feed(audio);
    QElapsedTimer t;
    t.start();
    while (!done(output_) && t.elapsed() < ms) {
      if (process_.bytesToWrite() > 0) process_.waitForBytesWritten(20);
      process_.waitForReadyRead(20);  // its readyRead keeps the output
    }
    return done(output_);
  }
  const std::string& output() const { return output_; }

 private:
  int port_;
  QStringList args_;
  QProcess process_;
  std::string output_;
  bool started_ = false;
};

// Audio for direwolf's UDP input at 127.0.0.1:port, sent by a thread of its own:
// the i-th piece `periodMs` * i after the start, in datagrams of 1000 bytes at
// about four times the speed of sound, so that direwolf's socket never
// overflows. Datagrams that find no direwolf are lost, as sound is.
class UdpAudioFeed {
 public:
  using Clock = std::chrono::steady_clock;
  UdpAudioFeed(int port, std::vector<std::string> pieces, int periodMs)
      : pieces_(std::move(pieces)), thread_([this, port, periodMs] { Run(port, periodMs); }) {}
  ~UdpAudioFeed() {
    stop_ = true;
    thread_.join();
  }
  // When each piece began to go out, as far as the feed has come.
  std::vector<Clock::time_point> SentAt() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sentAt_;
  }
  bool Done() const { return SentAt().size() == pieces_.size(); }

 private:
  void Run(int port, int periodMs) {
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    const Clock::time_point start = Clock::now();
    for (std::size_t i = 0; i < pieces_.size() && !stop_; ++i) {
      std::this_thread::sleep_until(start + std::chrono::milliseconds(periodMs * static_cast<int>(i)));
      {
        std::lock_guard<std::mutex> lock(mutex_);
        sentAt_.push_back(Clock::now());
      }
      const std::string& a = pieces_[i];
      for (std::size_t at = 0; at < a.size() && !stop_; at += 1000) {
        ::sendto(s, a.data() + at, std::min<std::size_t>(1000, a.size() - at), 0, reinterpret_cast<sockaddr*>(&to),
                 sizeof to);
        std::this_thread::sleep_for(std::chrono::microseconds(2800));
      }
    }
    ::close(s);
  }

  const std::vector<std::string> pieces_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<Clock::time_point> sentAt_;
  std::thread thread_;
};

// The packets heard: positions of every form, an object, an item, a weather
// report and a message for the user.
inline const std::vector<std::string>& Packets() {
  static const std::vector<std::string> p = {
      "AB1CD-9>APRS,WIDE1-1:!5930.00N/01800.00E>plain",
      "AB2CD>APRS:=/0G!!S*e8>7P[compressed",
      "AB3CD-7>UYSP00,WIDE1-1:`.Y&n\"Oj/]mic",
      "AB4CD>GPSXYZ:$GPRMC,123456,A,5930.000,N,01800.000,E,0.0,0.0,010524,,*1E",
      "AB5CD>APRS:;OBJNAME  *111111z5931.00N/01801.00E-object",
      "AB6CD>APRS:)ITEM!5932.00N/01802.00E-item",
      "AB7CD>APRS:@092345z5933.12N/01803.45E>stamped",
      "AB8CD>APRS:@092345z5934.00N/01804.00E_090/005g010t068r000p000P000h50b10150",
      "AB9CD>APRS::N0CALL   :hello{01",
  };
  return p;
}

}  // namespace zeblon::testing_support
