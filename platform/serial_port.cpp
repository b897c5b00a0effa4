/*
 * Maps COM port numbers to devices, parses line settings texts and wraps a QSerialPort held
 * through a unique_ptr that Open creates and Close destroys. When the port is missing or not open,
 * the methods other than Open return false, empty or zero, or do nothing. Open parses the settings
 * before it touches the device, keeps the path it opened in device_, and applies the settings only
 * once the port is open. DeviceKey and DeviceKeyOf build the same stat key, so LeadsElsewhere can
 * compare the open descriptor with what device_ names now. Reads and waits poll with zero or
 * bounded timeouts.
 */
#include "platform/serial_port.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSerialPort>
#include <sys/stat.h>
#include <charconv>
#include <filesystem>
#include <vector>

#include "platform/paths.h"

namespace platform {

namespace fs = std::filesystem;

std::string SerialDeviceForPort(int port_number) {
  // The link or file is matched case-insensitively; without one, port 1 becomes /dev/ttyS0.
  const fs::path link = ProgramFolder() / ("COM" + std::to_string(port_number));
  if (auto found = ResolveCaseInsensitive(link)) return found->string();
  return "/dev/ttyS" + std::to_string(port_number - 1);
}

// Blanks are dropped anywhere before splitting on commas, so " 9600, n ,8,1" gives "9600", "n",
// "8", "1" and parity N. A trailing comma adds an empty fifth field and fails. `out` is written
// only on success.
bool ParseLineSettings(const std::string& text, LineSettings& out) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : text) {
    if (c == ',') {
      parts.push_back(cur);
      cur.clear();
    } else if (c != ' ') {
      cur.push_back(c);
    }
  }
  parts.push_back(cur);
  if (parts.size() != 4) return false;
  auto num = [](const std::string& s, int& v) {
    // The number must use the whole field, so "8x" and an empty field both fail.
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
  };
  LineSettings ls;
  if (!num(parts[0], ls.baud) || ls.baud <= 0) return false;
  if (parts[1].size() != 1) return false;
  ls.parity = static_cast<char>(std::toupper(static_cast<unsigned char>(parts[1][0])));
  if (ls.parity != 'N' && ls.parity != 'E' && ls.parity != 'O') return false;
  if (!num(parts[2], ls.dataBits) || ls.dataBits < 5 || ls.dataBits > 8) return false;
  if (!num(parts[3], ls.stopBits) || (ls.stopBits != 1 && ls.stopBits != 2)) return false;
  out = ls;
  return true;
}

namespace {

// Parity other than E or O means none. The data bits cast works because QSerialPort's DataBits
// values are 5 to 8 themselves.
void Apply(QSerialPort& port, const LineSettings& ls) {
  port.setBaudRate(ls.baud);
  port.setParity(ls.parity == 'E'   ? QSerialPort::EvenParity
                 : ls.parity == 'O' ? QSerialPort::OddParity
                                    : QSerialPort::NoParity);
  port.setDataBits(static_cast<QSerialPort::DataBits>(ls.dataBits));
  port.setStopBits(ls.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
  port.setFlowControl(QSerialPort::NoFlowControl);
}

}  // namespace

SerialPort::SerialPort() = default;

SerialPort::~SerialPort() { Close(); }

bool SerialPort::Open(int port_number, const std::string& settings, const std::string& device) {
  // Closing first means a failed Open leaves the port closed, not the earlier one open.
  Close();
  last_error_.clear();
  LineSettings ls;
  if (!ParseLineSettings(settings, ls)) {
    last_error_ = "UNUSABLE PORT SETTINGS " + settings;
    return false;
  }
  device_ = device.empty() ? SerialDeviceForPort(port_number) : device;
  port_ = std::make_unique<QSerialPort>();
  port_->setPortName(QString::fromStdString(device_));
  if (!port_->open(QIODevice::ReadWrite)) {
    last_error_ = "CANNOT OPEN " + device_ + ": " + port_->errorString().toStdString();
    // Dropping the unopened port keeps IsOpen false after the failure.
    port_.reset();
    return false;
  }
  Apply(*port_, ls);
  // A device that sends without end fills the port's buffer no further: the
  // rest waits in the device until the buffer is read.
  port_->setReadBufferSize(kReadBufferBytes);
  return true;
}

bool SerialPort::SetLineSettings(const std::string& settings) {
  LineSettings ls;
  // The settings are parsed only when the port is open.
  if (!IsOpen() || !ParseLineSettings(settings, ls)) return false;
  Apply(*port_, ls);
  return true;
}

bool SerialPort::IsOpen() const { return port_ && port_->isOpen(); }

namespace {

// A character device by its device number (a node made again for the same
// device is the same device), anything else by its file.
std::string KeyOf(const struct stat& st) {
  // The "c" and "f" prefixes keep a device number from ever equalling a file key.
  if (S_ISCHR(st.st_mode)) return "c" + std::to_string(st.st_rdev);
  return "f" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

}  // namespace

std::string DeviceKeyOf(const std::string& path) {
  struct stat named {};
  // stat follows links, so a link to nothing gives an empty key.
  if (path.empty() || ::stat(path.c_str(), &named) != 0) return {};
  return KeyOf(named);
}

std::string SerialPort::DeviceKey() const {
  struct stat open_device {};
  // fstat reads the descriptor itself, so a COMn link made again afterwards does not change this
  // key.
  if (!IsOpen() || ::fstat(static_cast<int>(port_->handle()), &open_device) != 0) return {};
  return KeyOf(open_device);
}

bool SerialPort::LeadsElsewhere() const {
  const std::string open = DeviceKey();
  const std::string named = DeviceKeyOf(device_);
  // Both keys must exist, so a closed port or a path that leads nowhere gives false.
  return !open.empty() && !named.empty() && open != named;
}

bool SerialPort::LineLost() const {
  // A pulled USB adapter shows as a resource error; a pseudo-terminal whose far end
  // closed fails every read (EIO) instead.
  return port_ && (port_->error() == QSerialPort::ResourceError || port_->error() == QSerialPort::ReadError);
}

void SerialPort::Close() {
  if (port_) {
    port_->close();
    port_.reset();
  }
}

bool SerialPort::Write(const std::string& bytes, int timeout_ms) {
  if (!IsOpen()) return false;
  // write only queues into QSerialPort's buffer; a short count means queueing failed.
  const qint64 n = port_->write(bytes.data(), static_cast<qint64>(bytes.size()));
  if (n != static_cast<qint64>(bytes.size())) {
    last_error_ = "WRITE FAILED ON " + device_;
    return false;
  }
  QElapsedTimer t;
  t.start();
  // Each wait gets only the time left. A failed wait ends the loop early, and the check below
  // decides. With timeout_ms 0 it succeeds only if nothing is pending.
  while (port_->bytesToWrite() > 0 && t.elapsed() < timeout_ms) {
    if (!port_->waitForBytesWritten(static_cast<int>(timeout_ms - t.elapsed()))) break;
  }
  if (port_->bytesToWrite() > 0) {
    last_error_ = "WRITE TIMED OUT ON " + device_;
    return false;
  }
  return true;
}

std::string SerialPort::ReadAll() {
  if (!IsOpen()) return {};
  // A zero-time wait pulls what the device holds into the buffer without blocking.
  port_->waitForReadyRead(0);
  const QByteArray data = port_->readAll();
  return std::string(data.constData(), static_cast<size_t>(data.size()));
}

bool SerialPort::WaitForInput(int timeout_ms) {
  if (!IsOpen()) return false;
  // Input already buffered counts, so this returns at once.
  if (port_->bytesAvailable() > 0) return true;
  return port_->waitForReadyRead(timeout_ms);
}

long long SerialPort::InBufferCount() {
  if (!IsOpen()) return 0;
  port_->waitForReadyRead(0);
  return port_->bytesAvailable();
}

void SerialPort::WaitUntilWritten(int timeout_ms) {
  if (!IsOpen()) return;
  QElapsedTimer t;
  t.start();
  while (port_->bytesToWrite() > 0 && t.elapsed() < timeout_ms) {
    // At least 1 ms is passed so a nearly spent timeout never becomes 0 or negative; the elapsed
    // check still bounds the loop.
    port_->waitForBytesWritten(static_cast<int>(std::max<qint64>(1, timeout_ms - t.elapsed())));
  }
}

void SerialPort::Drain(int timeout_ms) {
  if (!IsOpen()) return;
  WaitUntilWritten(timeout_ms);
  // Only the input is thrown away: what was written stays in the line's buffer and
  // still goes out (flushing the output would lose the last commands sent).
  port_->clear(QSerialPort::Input);
  // clear empties the device's input and readAll empties QSerialPort's own buffer.
  port_->readAll();
}

}  // namespace platform
