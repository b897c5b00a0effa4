/*
 * Tests the start window's pure logic without any window. CopyStartControls copies control values
 * into a Settings and returns a data path, and CheckStartPorts returns a refusal message or an
 * empty string. FontCheckPasses judges a list of font names, and PrePassSettings reads raw
 * settings text. The table tests build each case from Defaults() and Controls(), let the case
 * change them, then run the call under test.
 */
#include "start_window/start_logic.h"

#include <gtest/gtest.h>

namespace zeblon {
namespace {

// Gives every case the same starting Settings; MapSystem is set to U33 so that a maps path which
// yields another system shows up as a change.
Settings Defaults() {
  Settings s;
  SetDefaultSettings(SettingsWindow::Start, s, "/prog", "");
  s.MapSystem = "U33";
  return s;
}

// Baseline control values; the lowercase call lets the loop check in every case that
// CopyStartControls stores it uppercased.
StartControlValues Controls() {
  StartControlValues v;
  v.UserCall = "ab1cd";
  v.SelectedInterface = 0;
  v.AprsIsPort = "14580";
  v.AprsIsServer = "server";
  v.SelectedRadioMode = "300";
  return v;
}

TEST(StartCopy, ControlsIntoSettings) {
  struct Case {
    const char* name;
    std::function<void(StartControlValues&, Settings&)> setup;
    std::function<void(const Settings&, const std::string&)> check;
  };
  const Case cases[] = {
      {"maps path gives the map system", [](StartControlValues& v, Settings&) { v.MapsPath = "d:\\karten\\u32"; },
       [](const Settings& s, const std::string& data) {
         EXPECT_EQ(s.MapRootFolder, "D:\\KARTEN\\U32");
         EXPECT_EQ(s.MapSystem, "U32");
         EXPECT_EQ(data, "/prog/U32");
       }},
      {"a trailing separator is not part of the map system",
       [](StartControlValues& v, Settings&) { v.MapsPath = "/home/op/maps/u34/"; },
       [](const Settings& s, const std::string&) {
         EXPECT_EQ(s.MapSystem, "U34");
         EXPECT_EQ(s.MapRootFolder, "/home/op/maps/u34");  // Linux tells the cases apart
       }},
      {"one letter maps path", [](StartControlValues& v, Settings&) { v.MapsPath = "d"; },
       [](const Settings& s, const std::string&) {
         EXPECT_EQ(s.MapSystem, "D");
         // A single letter is taken as a drive, so the root gains a colon and the system is the
         // letter itself.
         EXPECT_EQ(s.MapRootFolder, "D:");
       }},
      {"alarm distance 0", [](StartControlValues& v, Settings&) { v.AlarmDistance = "0"; },
       [](const Settings& s, const std::string&) { EXPECT_EQ(s.AlarmDistanceKm, 1); }},
      {"alarm distance 250", [](StartControlValues& v, Settings&) { v.AlarmDistance = "250"; },
       [](const Settings& s, const std::string&) { EXPECT_EQ(s.AlarmDistanceKm, 100); }},
      {"alarm distance 12.5", [](StartControlValues& v, Settings&) { v.AlarmDistance = "12.5"; },
       [](const Settings& s, const std::string&) { EXPECT_EQ(s.AlarmDistanceKm, 12); }},
      {"empty alarm distance with a kept 0",
       [](StartControlValues& v, Settings& s) {
         v.AlarmDistance = "";
         // An empty box over a stored 0 falls back to 10; the cases above show the distance
         // truncated (12.5 to 12) and held within 1 to 100.
         s.AlarmDistanceKm = 0;
       },
       [](const Settings& s, const std::string&) { EXPECT_EQ(s.AlarmDistanceKm, 10); }},
      {"NMEA speed 0", [](StartControlValues& v, Settings&) { v.NmeaBaud = "0"; },
       [](const Settings& s, const std::string&) { EXPECT_EQ(s.GpsBaud, "4800"); }},
      {"NMEA speed letters", [](StartControlValues& v, Settings&) { v.NmeaBaud = "fast"; },
       [](const Settings& s, const std::string&) { EXPECT_EQ(s.GpsBaud, "4800"); }},
      {"NMEA speed 9600", [](StartControlValues& v, Settings&) { v.NmeaBaud = "9600"; },
       [](const Settings& s, const std::string&) { EXPECT_EQ(s.GpsBaud, "9600"); }},
      {"empty server box empties AISRV", [](StartControlValues& v, Settings&) { v.AprsIsServer = "  "; },
       [](const Settings& s, const std::string&) { EXPECT_EQ(s.AprsIsServer, ""); }},
      {"empty MONI CALL keeps CALL", [](StartControlValues& v, Settings&) { v.MoniCall = ""; },
       [](const Settings& s, const std::string&) { EXPECT_EQ(s.MoniOneCall, "QW7TK"); }},
      {"SCS port and speed",
       [](StartControlValues& v, Settings&) {
         // Interface 5 writes the SCS port and speed; the TNC port keeps its value from
         // Defaults(), expected to be 2.
         v.SelectedInterface = 5;
         v.PortOrHost = "4";
         v.BaudOrHostPort = "57600";
       },
       [](const Settings& s, const std::string&) {
         EXPECT_EQ(s.ScsComPort, 4);
         EXPECT_EQ(s.ScsBaud, "57600");
         EXPECT_EQ(s.TncComPort, 2);
       }},
      {"PK-232 port rounds half to even",
       [](StartControlValues& v, Settings&) {
         v.SelectedInterface = 1;
         // 2.5 lies halfway, and the result 2 shows the tie goes to the even number.
         v.PortOrHost = "2.5";
       },
       [](const Settings& s, const std::string&) { EXPECT_EQ(s.TncComPort, 2); }},
      {"a PK-232 port beyond 16 bits is held at the end of the field",
       [](StartControlValues& v, Settings&) {
         v.SelectedInterface = 1;
         // The 16-bit signed field holds 32767, which CheckStartPorts then refuses as out of
         // range.
         v.PortOrHost = "99999999999";
       },
       [](const Settings& s, const std::string&) {
         EXPECT_EQ(s.TncComPort, 32767);
         EXPECT_EQ(CheckStartPorts(s), "COMM PORT OUT OF RANGE ( 1 - 255 ) !");
       }},
      {"a negative PK-232 port beyond 16 bits",
       [](StartControlValues& v, Settings&) {
         v.SelectedInterface = 1;
         // The negative end of the same field, -32768.
         v.PortOrHost = "-1E300";
       },
       [](const Settings& s, const std::string&) { EXPECT_EQ(s.TncComPort, -32768); }},
      {"host name keeps its case",
       [](StartControlValues& v, Settings&) {
         v.SelectedInterface = 3;
         // Surrounding spaces are trimmed, but the host name is not uppercased like the call.
         v.PortOrHost = " PacketBox ";
         v.BaudOrHostPort = "8001";
       },
       [](const Settings& s, const std::string&) {
         EXPECT_EQ(s.AgwHost, "PacketBox");
         EXPECT_EQ(s.AgwPort, "8001");
       }},
      {"no interface selected keeps MODEM",
       [](StartControlValues& v, Settings& s) {
         // -1 means no row is selected, so the stored interface kind 6 is left as it was.
         v.SelectedInterface = -1;
         s.InterfaceKind = 6;
       },
       [](const Settings& s, const std::string&) { EXPECT_EQ(s.InterfaceKind, 6); }},
      {"a disabled radio mode counts",
       [](StartControlValues& v, Settings&) {
         // The radio mode is copied whatever the interface, here 4.
         v.SelectedInterface = 4;
         v.SelectedRadioMode = "9600";
       },
       [](const Settings& s, const std::string&) { EXPECT_EQ(s.RadioMode, "9600"); }},
  };
  // Each case gets fresh values, so no case sees another's setup.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings s = Defaults();
    StartControlValues v = Controls();
    c.setup(v, s);
    const std::string data = CopyStartControls(v, s, "/prog");
    EXPECT_EQ(s.UserCall, "AB1CD");
    c.check(s, data);
  }
}

// An empty expected message means the settings are accepted.
TEST(StartPorts, Refusals) {
  struct Case {
    int modem;
    int com;
    double scomp;
    const char* agwPort;
    const char* aprsPort;
    const char* nmea;
    const char* message;
  };
  // Traced from the rows: modem 5 checks the NMEA port against the SCS port (3), modem 1 against
  // the TNC port (2), and modem 0 against neither. A file name such as GPS.TXT is no port. The AGW
  // port is checked only for modem 3, an empty APRS-IS port passes but "0" does not, and NMEA 999
  // is refused.
  const Case cases[] = {
      {5, 2, 3, "8000", "14580", "3", "NMEA PORT / COMM PORT  CONFLICT !"},
      {5, 2, 3, "8000", "14580", "4", ""},
      {1, 2, 3, "8000", "14580", "GPS.TXT", ""},
      {1, 2, 3, "8000", "14580", "2", "NMEA PORT / COMM PORT  CONFLICT !"},
      {0, 2, 3, "8000", "14580", "2", ""},
      {1, 0, 3, "8000", "14580", "", "COMM PORT OUT OF RANGE ( 1 - 255 ) !"},
      {1, 300, 3, "8000", "14580", "", "COMM PORT OUT OF RANGE ( 1 - 255 ) !"},
      {6, 2, 256, "8000", "14580", "", "COMM PORT OUT OF RANGE ( 1 - 255 ) !"},
      {3, 2, 3, "70000", "14580", "", "HOST PORT OUT OF RANGE ( 1 - 65535 ) !"},
      {3, 2, 3, "80a", "14580", "", "HOST PORT OUT OF RANGE ( 1 - 65535 ) !"},
      {4, 2, 3, "70000", "14580", "", ""},
      {4, 2, 3, "8000", "0", "", "SERVER PORT OUT OF RANGE ( 1 - 65535 ) !"},
      {4, 2, 3, "8000", "", "", ""},
      {4, 2, 3, "8000", "14580", "999", "NMEA PORT OUT OF RANGE ( 1 - 255 ) !"},
  };
  for (const Case& c : cases) {
    Settings s = Defaults();
    s.InterfaceKind = c.modem;
    s.TncComPort = c.com;
    s.ScsComPort = c.scomp;
    s.AgwPort = c.agwPort;
    s.AprsIsPort = c.aprsPort;
    s.GpsSource = c.nmea;
    // Modem and NMEA are streamed so that a failing row can be told apart.
    EXPECT_EQ(CheckStartPorts(s), c.message) << c.modem << " " << c.nmea;
  }
}

TEST(StartFonts, PassRule) {
  // "qw7_f3" passes and "QW7_T6" fails, so the prefix is matched regardless of case and one
  // matching name in the list is enough.
  EXPECT_TRUE(FontCheckPasses({"DejaVu Sans", "qw7_f3"}));
  EXPECT_TRUE(FontCheckPasses({"QW7_F8", "Other"}));
  EXPECT_FALSE(FontCheckPasses({"QW7_T6"}));
  EXPECT_FALSE(FontCheckPasses({}));
}

TEST(StartPrePass, FirstRunAndWindowsVersion) {
  // Empty text and text with only TEMP lines, in any case and with leading spaces, both count as a
  // first run.
  EXPECT_FALSE(PrePassSettings("").notFirstRun);
  EXPECT_FALSE(PrePassSettings("temp=x\r\n TEMP=y\r\n").notFirstRun);
  EXPECT_TRUE(PrePassSettings("A=1\r\nTEMP=\r\n").notFirstRun);
  EXPECT_TRUE(PrePassSettings("\xEF\xBB\xBFTEMP=\r\n").notFirstRun);  // a byte order mark hides no line
  // Of several WVER lines the last one wins, even with a leading space before its key, and the
  // value is trimmed and uppercased.
  const PrePassResult r = PrePassSettings("WVER=win7\r\nWVER= win10 \r\n WVER=XP\r\n");
  EXPECT_TRUE(r.hasWver);
  EXPECT_EQ(r.wver, "WIN10");
}

}  // namespace
}  // namespace zeblon
