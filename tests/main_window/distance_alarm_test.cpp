// The distance-alarm notice (Frame12 with Label25) through the real receive
// pass of the main window: a station heard inside the alarm distance opens it
// with the MONI ALL colours, the watched station with the MONI 1 colours; the
// notice keeps the last alarm, stations outside the distance or with the
// alarm switched off leave it alone, and its close button hides it. The alarm
// switches and the own position hold through everything that makes the receive
// path's settings anew.
#include <QApplication>
#include <cmath>
#include <functional>
#include <memory>

#include "links/own_beacon.h"
#include "main_window/form1.h"
#include "links/live_radio_link.h"
#include "platform/controls.h"
#include "reception/station_record.h"
#include "tests/reception/fakes.h"
#include "tests/support/agw_engine.h"
#include "tests/support/form1_access.h"
#include "tests/support/program_folder.h"

namespace zeblon {
namespace {

constexpr double kUserNorth = 5818.0, kUserEast = 391.0;  // km of zone 33

class DistanceAlarmTest : public testing_support::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    Start("MODEM=4\r\n");
  }
  // The window started on the settings with `radio` (MODEM and its keys).
  void Start(const std::string& radio) {
    Write("ZEBLON.INI", "TEMP=" + folder_.string() + "\r\nUSER=AB1CD\r\n" + radio +
                            "MSYS=U33\r\nLANG=11\r\nDIST=5\r\nDISA=1\r\n"
                            "UTN=5818\r\nUTE=391\r\nUUN=5818\r\nUUE=391\r\nCALL=QW7TK-9\r\nNOAT=1\r\nWVER=WIN10\r\n");
    form_ = std::make_unique<Form1>();
    form_->SetRadioLink(std::make_unique<links::LiveRadioLink>());
    form_->show();
    PumpUntil([&] { return form_->ForTests().Map().state().MapDrawnOnce == 1; });
    ASSERT_EQ(form_->ForTests().Map().state().MapDrawnOnce, 1);
    std::filesystem::create_directories(form_->Reception().settings().dataFolder / "LOG");
  }

  platform::CheckBox* Box(const char* name) {
    return static_cast<platform::CheckBox*>(platform::FindControl(*form_, name));
  }
  // A left click on a km ALARM box: its value, then the release.
  void SetAlarmBox(const char* name, bool on) {
    Box(name)->SetValue(on ? 1 : 0);
    Box(name)->OnMouseUp(1);
  }

  // One receive pass over a position report of `call` at the given offset from
  // the user's position in the settings file, as the TNC hands it over.
  void Heard(const std::string& call, double northKm, double eastKm, const char* symbol = "/>") {
    HeardAt(call, kUserNorth + northKm, kUserEast + eastKm, symbol);
  }
  void HeardAt(const std::string& call, double northKm, double eastKm, const char* symbol = "/>") {
    const auto& rs = form_->Reception().settings();
    const links::LatLon p = links::MapKmToLatLon(northKm, eastKm, rs.mapCentralMeridian, rs.mapFalseEasting);
    const std::string row = std::string(symbol) + " ";
    reception::testing::ScriptedSource source;
    source.reads.push_back({call + ">APRS <UI>:\r\n!" + links::FormatAprsPosition(p, row, "") + "test\r\n",
                            reception::TurnRead::Leave::No});
    form_->ForTests().RunReceivePass(source);
  }

  panels::DistanceAlarmPanel& Notice() { return form_->ForTests().DistanceAlarmFrame(); }
  bool Shown() { return !Notice().isHidden(); }
  // "20YY-MM-DD HH:MM" of a stored record.
  static std::string Stamp(const std::string& record) {
    return "20" + record.substr(0, 2) + "-" + record.substr(2, 2) + "-" + record.substr(4, 2) + " " +
           record.substr(7, 2) + ":" + record.substr(9, 2);
  }
  std::string NewestMoniAll() { return form_->HeardStations().MoniAll()[form_->HeardStations().MoniAllCount()]; }
  void ExpectColours(QWidget* w, const QColor& back, const QColor& fore) {
    EXPECT_EQ(w->palette().color(QPalette::Window), back) << w->objectName().toStdString();
    EXPECT_EQ(w->palette().color(QPalette::WindowText), fore) << w->objectName().toStdString();
  }

  std::unique_ptr<Form1> form_;
};

TEST_F(DistanceAlarmTest, MoniAllStationInsideTheDistanceOpensTheNotice) {
  SetAlarmBox("Check21", true);
  ASSERT_TRUE(form_->Reception().settings().moniAllAlarmOn);
  ASSERT_EQ(form_->Reception().settings().alarmDistanceKm, 5);
  ASSERT_FALSE(Shown());

  // Outside the distance and at 6 km: nothing.
  Heard("DL1FAR", 6.0, 0);
  EXPECT_FALSE(Shown());

  Heard("DL2NER-7", 2.35, 0);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Notice().Caption(), "MONI ALL  < 5 km  ALARM   " + Stamp(NewestMoniAll()));
  EXPECT_EQ(Notice().Label25->Caption(), "DL2NER-7    D = 2.3 km !");
  ExpectColours(&Notice(), QColor(152, 0, 184), QColor(255, 255, 255));
  ExpectColours(Notice().Label25, QColor(152, 0, 184), QColor(255, 255, 255));
  // At the top of the window over the map's left edge, on top of the map.
  EXPECT_EQ(Notice().y(), 0);
  EXPECT_EQ(Notice().x(), platform::FindControl(*form_, "Picture1")->x());
  EXPECT_TRUE(form_->windowState() & Qt::WindowMaximized);

  // A later station outside the distance leaves the notice as it was; the close button hides it.
  Heard("DL3FAR", 0, -8.0);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Notice().Label25->Caption(), "DL2NER-7    D = 2.3 km !");
  Notice().Command34->click();
  EXPECT_FALSE(Shown());

  // The user's own call, with or without SSID, never alarms.
  Heard("AB1CD-9", 0.5, 0.5);
  EXPECT_FALSE(Shown());

  // With the MONI ALL box off a near station passes quietly.
  SetAlarmBox("Check21", false);
  Heard("DL4NER", 0.4, -0.2);
  EXPECT_FALSE(Shown());
}

TEST_F(DistanceAlarmTest, WatchedStationAlarmsInMoniOneColoursAndReplacesTheTexts) {
  SetAlarmBox("Check21", true);
  Heard("DL2NER", 0, 1.25);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Notice().Label25->Caption(), "DL2NER    D = 1.2 km !");

  form_->ForTests().MoniOneSelect().SelectMoniOneStation("DL5WLK");
  Heard("DL5WLK", -0.55, 0);
  ASSERT_GE(form_->HeardStations().MoniOneCount(), 1);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(
      Notice().Caption(),
      "MONI 1  < 5 km  ALARM   " + Stamp(form_->HeardStations().MoniOneTrack()[form_->HeardStations().MoniOneCount()]));
  EXPECT_EQ(Notice().Label25->Caption(), "DL5WLK    D = 0.5 km !");
  ExpectColours(&Notice(), QColor(0, 0, 0), QColor(255, 255, 0));
  ExpectColours(Notice().Label25, QColor(0, 0, 0), QColor(255, 255, 0));

  // The MONI 1 box off switches both alarms off.
  Notice().Command34->click();
  SetAlarmBox("Check20", false);
  EXPECT_FALSE(form_->Reception().settings().moniAllAlarmOn);
  Heard("DL5WLK", -0.2, 0);
  Heard("DL6NER", 0.2, 0);
  EXPECT_FALSE(Shown());
}

// With the packet engine on this computer (a small one of the test's own), as
// an operator with a radio has it: the chat's AUTO-A box can be clicked.
class AlarmSwitchesTest : public DistanceAlarmTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    Start("MODEM=0\r\nHOSTP=" + std::to_string(engine_.port()) +
          "\r\nTXID=9\r\nTXON=10\r\nTXTO=APZEB\r\nTXPA=WIDE1-1\r\nTXSY=62\r\n");
    PumpUntil([&] { return form_->ForTests().RadioLink().EngineUp(); }, 5000);
  }
  template <typename T>
  T* Control(const char* name) {
    return static_cast<T*>(platform::FindControl(*form_, name));
  }
  // The user switches to another window and back.
  void ActivateAgain() {
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    PumpUntil([&] { return other.isActiveWindow(); }, 2000);
    ASSERT_FALSE(form_->isActiveWindow());
    form_->activateWindow();
    QApplication::setActiveWindow(form_.get());
    PumpUntil([&] { return form_->isActiveWindow(); }, 2000);
    ASSERT_TRUE(form_->isActiveWindow());
  }
  // The MONI ALL display level stepped with its buttons to `level` (0 to 5).
  void StepLevelTo(int level) {
    auto* label16 = Control<platform::Label>("Label16");
    for (int i = 0; i < 6 && label16->Caption() != std::to_string(level); ++i)
      Control<platform::CommandButton>(std::stoi(label16->Caption()) > level ? "Command13" : "Command14")->click();
    ASSERT_EQ(label16->Caption(), std::to_string(level));
  }

  testing_support::AgwEngine engine_;
};

// Everything that makes the receive path's settings anew keeps the ticked
// MONI ALL km ALARM box alarming, and display level 0 keeping it quiet.
TEST_F(AlarmSwitchesTest, TheAlarmSwitchesHoldWhateverMakesTheReceiveSettingsAnew) {
  auto* check16 = Box("Check16");
  ASSERT_TRUE(check16->isEnabled());
  const struct {
    const char* what;
    std::function<void()> run;
  } events[] = {
      {"the window activated again", [&] { ActivateAgain(); }},
      {"AUTO-A clicked twice",
       [&] {
         check16->click();
         check16->click();
       }},
      {"a MONI 1 station selected", [&] { form_->ForTests().MoniOneSelect().SelectMoniOneStation("DL5WLK"); }},
      {"ALARM DIST OK",
       [&] {
         Box("Check21")->OnMouseUp(2);
         ASSERT_FALSE(Control<QWidget>("Frame13")->isHidden());
         Control<platform::TextBox>("Text9")->SetText("5");
         Control<platform::CommandButton>("Command35")->click();
       }},
      {"TX SETUP OK",
       [&] {
         form_->ForTests().TxSetup().ToggleTransmitOrOpenTxSetup(2);
         ASSERT_FALSE(form_->TxPanel().isHidden());
         form_->TxPanel().fr4Command4->click();
         ASSERT_TRUE(form_->TxPanel().isHidden())
             << (platform::MessageLog().empty() ? "" : platform::MessageLog().back().text);
       }},
      {"a language change", [&] { form_->SetLanguage(12); }},
  };
  const struct {
    int level;
    bool alarms;
  } switches[] = {{2, true}, {0, false}};
  int heard = 0;
  for (const auto& s : switches) {
    for (const auto& e : events) {
      SCOPED_TRACE(std::string(e.what) + " at level " + std::to_string(s.level));
      StepLevelTo(s.level);
      SetAlarmBox("Check21", true);
      e.run();
      EXPECT_EQ(Box("Check21")->Value(), 1);
      EXPECT_EQ(Control<platform::Label>("Label16")->Caption(), std::to_string(s.level));
      Heard("DL" + std::to_string(++heard) + "NR", 0, 1.25);  // a call of six characters at most
      EXPECT_EQ(Shown(), s.alarms);
      // Back to the start for the next case.
      Notice().Command34->click();
      SetAlarmBox("Check21", false);
      form_->SetLanguage(11);
    }
  }
}

// The QTH OK of the own-position frame moves the user: the MONI ALL alarm
// measures from there at once.
TEST_F(AlarmSwitchesTest, TheAlarmMeasuresFromTheOwnPositionAsItIsNow) {
  SetAlarmBox("Check21", true);
  const double north = kUserNorth + 20, east = kUserEast - 15;
  form_->ForTests().Map().SetCentre(north, east);
  Control<platform::CommandButton>("Command21")->click();  // QTH OK: the own position is the map's centre
  ASSERT_DOUBLE_EQ(form_->CurrentSettings().UserNorth, north);
  Heard("DL1OLD", 0, 1.25);  // near where the user was
  EXPECT_FALSE(Shown());
  HeardAt("DL2NEW", north, east + 1.25);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Notice().Label25->Caption(), "DL2NEW    D = 1.2 km !");
}

}  // namespace
}  // namespace zeblon
