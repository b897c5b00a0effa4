/*
 * Turns the start window's control values into settings and holds the plain checks around START.
 * CopyStartControls takes the boxes into a Settings and returns the data folder of its map system.
 * CheckStartPorts then judges the ports held in such a Settings and returns the first refusal
 * message. The caption, font check, unreadable-settings message and settings pre-pass are separate
 * helpers that share no state.
 */
#include "start_window/start_logic.h"

#include "geodesy/text.h"
#include "platform/paths.h"
#include "settings/interface_kind.h"
#include "settings/text_files.h"

namespace zeblon {
namespace {

// Inclusive 1 to 255 on a double, so a fractional value such as 2.5 also passes.
bool PortNumberOk(double n) { return n >= 1 && n <= 255; }

// After trimming, only the digits 0 to 9 are allowed, so "+80", "8 0" and "-1" are refused. "0"
// and "70000" fail the range, as does any very long run of digits.
bool TcpPortOk(const std::string& text) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
  }
  const double n = LeadingNumber(t);
  return n >= 1 && n <= 65535;
}

}  // namespace

// Joins with "/" and checks neither part: "/opt/z" and "UTM" give "/opt/z/UTM".
std::string DataFolderOf(const std::string& app_folder, const std::string& msys) { return app_folder + "/" + msys; }

std::string CopyStartControls(const StartControlValues& v, Settings& s, const std::string& app_folder) {
  s.AprsIsServer = Trim(v.AprsIsServer);
  s.AprsIsPort = Trim(v.AprsIsPort);
  s.UserCall = TrimUpper(v.UserCall);
  // -1, meaning no option was set, keeps the stored interface kind.
  if (v.SelectedInterface >= 0) s.InterfaceKind = v.SelectedInterface;
  // The maps path and the map system named by its last three characters; a
  // trailing separator does not count as one of them.
  std::string maps = platform::UpperWindowsPath(Trim(v.MapsPath));
  while (maps.size() > 1 && (maps.back() == '\\' || maps.back() == '/')) maps.pop_back();
  // The maps path is taken only when the stored map system begins with 'U'. For example,
  // "C:\MAPS\UTM\" loses its trailing separator and gives MapSystem "UTM". A path of three
  // characters or fewer becomes the whole map system.
  if (!maps.empty() && !s.MapSystem.empty() && s.MapSystem[0] == 'U') {
    s.MapRootFolder = maps;
    s.MapSystem = platform::UpperAscii(maps.size() > 3 ? maps.substr(maps.size() - 3) : maps);
  }
  if (const std::string t = platform::UpperWindowsPath(Trim(v.TempPath)); !t.empty()) s.TempFolder = t;
  const std::string t3 = Trim(v.PortOrHost), t4 = Trim(v.BaudOrHostPort);
  const InterfaceKind kind = InterfaceKindOf(s.InterfaceKind);
  // The kind here may be the one just selected, so the boxes go into that kind's fields. An empty
  // box keeps the stored value.
  if (kind == InterfaceKind::Pk232) {
    // A 16-bit field; a number beyond it is held at its end (and refused as a port).
    if (!t3.empty()) s.TncComPort = ToWholeNumber<std::int16_t>(LeadingNumber(t3));
    if (!t4.empty()) s.TncBaud = platform::UpperAscii(t4);
  } else if (kind == InterfaceKind::AgwRemote) {
    if (!t3.empty()) s.AgwHost = t3;
    if (!t4.empty()) s.AgwPort = t4;
  } else if (IsScs(kind)) {
    // Unlike the TNC port, the SCS port gets no 16-bit clamp.
    if (!t3.empty()) s.ScsComPort = LeadingNumber(platform::UpperAscii(t3));
    if (!t4.empty()) s.ScsBaud = platform::UpperAscii(t4);
  }
  if (const std::string t = TrimUpper(v.MoniCall); !t.empty()) s.MoniOneCall = t;
  if (const std::string t = Trim(v.NmeaPort); !t.empty()) s.GpsSource = t;
  // Reset to 4800 unless the box's leading number is positive: an empty box or "0" gives "4800",
  // while "9600" is kept as typed.
  s.GpsBaud = "4800";
  if (const std::string t = Trim(v.NmeaBaud); LeadingNumber(t) > 0) s.GpsBaud = t;
  if (!v.SelectedRadioMode.empty()) s.RadioMode = v.SelectedRadioMode;
  // A drive letter alone gets its colon.
  if (s.TempFolder.size() == 1) s.TempFolder += ":";
  if (s.MapRootFolder.size() == 1) s.MapRootFolder += ":";
  // The value is rounded half to even, then clamped to 1..100: "0.4" gives 1, "2.5" gives 2 and
  // "150" gives 100. An empty box keeps the stored value, but a stored value below 1 becomes 10
  // and one above 100 becomes 100.
  if (const std::string t = TrimUpper(v.AlarmDistance); !t.empty()) {
    const double d = RoundHalfEven(LeadingNumber(t));
    s.AlarmDistanceKm = d < 1 ? 1 : d > 100 ? 100 : static_cast<int>(d);
  } else {
    if (s.AlarmDistanceKm < 1) s.AlarmDistanceKm = 10;
    if (s.AlarmDistanceKm > 100) s.AlarmDistanceKm = 100;
  }
  // Neither number is range-checked here.
  s.SunspotNumber = LeadingNumber(v.SunspotNumber);
  s.KIndex = LeadingNumber(v.KIndex);
  s.IonoAutoUpdate = v.IonoFromInternet;
  s.SmartLog = v.SmartLog;
  s.LogsOn = v.SaveLog;
  return DataFolderOf(app_folder, s.MapSystem);
}

std::string CheckStartPorts(const Settings& s) {
  const InterfaceKind kind = InterfaceKindOf(s.InterfaceKind);
  // The checks run in this order, and the first one that fails gives the only message returned.
  if (kind == InterfaceKind::Pk232 && !PortNumberOk(s.TncComPort)) {
    return "COMM PORT OUT OF RANGE ( 1 - 255 ) !";
  }
  if (IsScs(kind) && !PortNumberOk(s.ScsComPort)) {
    return "COMM PORT OUT OF RANGE ( 1 - 255 ) !";
  }
  if (UsesPacketEngine(kind) && !TcpPortOk(s.AgwPort)) {
    return "HOST PORT OUT OF RANGE ( 1 - 65535 ) !";
  }
  // An empty APRS-IS port is allowed. A non-empty one must pass the digits-only TCP test.
  if (!Trim(s.AprsIsPort).empty() && !TcpPortOk(s.AprsIsPort)) {
    return "SERVER PORT OUT OF RANGE ( 1 - 65535 ) !";
  }
  // A GPS source whose leading number is 0 skips the range test. The conflict test compares that
  // same number with the serial port of a PK-232 or SCS interface, e.g. "3" against port 3.
  const double nmea = LeadingNumber(s.GpsSource);
  if (nmea != 0 && !PortNumberOk(nmea)) return "NMEA PORT OUT OF RANGE ( 1 - 255 ) !";
  if ((kind == InterfaceKind::Pk232 && nmea == s.TncComPort) || (IsScs(kind) && nmea == s.ScsComPort)) {
    return "NMEA PORT / COMM PORT  CONFLICT !";
  }
  return {};
}

std::string StartCaptionFor(int interface_kind) {
  switch (InterfaceKindOf(interface_kind)) {
    case InterfaceKind::Pk232: return "40 s ...";
    case InterfaceKind::ScsTnc: return "12 s ...";
    case InterfaceKind::ScsPtc: return "25 s ...";
    default: return "...";
  }
}

// The loop does not stop at the first match, and an empty list gives false. Upper-casing makes the
// match case-insensitive.
bool FontCheckPasses(const std::vector<std::string>& font_names) {
  bool passed = false;
  for (const std::string& name : font_names) {
    if (platform::UpperAscii(name).find("QW7_F") != std::string::npos) passed = true;
  }
  return passed;
}

std::string SettingsUnreadableMessage(const std::string& path, const std::string& why) {
  return "THE SETTINGS FILE CANNOT BE READ:\r\n" + path + "\r\n(" + why +
         ")\r\n\r\nNOTHING IS WRITTEN INTO IT AND START IS REFUSED. MAKE IT A FILE THAT CAN BE READ, OR REMOVE IT,"
         " THEN START ZEBLON AGAIN.";
}

// The prefixes are compared case-sensitively at the start of each line, and lines shorter than
// five characters never match. Each "WVER=" line overwrites the last, so the final one wins.
PrePassResult PrePassSettings(std::string_view text) {
  PrePassResult r;
  for (const std::string& line : SplitLines(SettingsTextOfBytes(text))) {
    if (line.compare(0, 5, "TEMP=") == 0) r.notFirstRun = true;
    if (line.compare(0, 5, "WVER=") == 0) {
      r.hasWver = true;
      r.wver = platform::UpperAscii(Trim(line.substr(5)));
    }
  }
  return r;
}

}  // namespace zeblon
