/*
 * Runs one GPS tick for the main cycle. It fills a tick context with the map's projection, the
 * data and navigation folders and the local and UTC time, resolves the drop file or serial port
 * the settings name, and lets the port keeper read with it. A local view carries each of the
 * tick's display calls to the window's controls, and the centre mode the tick may change is
 * written back to the map. SetPort swaps the port and makes the keeper forget the old one.
 */
#include "panels/gps_step.h"

#include <QDateTime>

#include "platform/paths.h"
#include "platform/wait.h"

namespace zeblon::panels {

namespace fs = std::filesystem;

// Only the GPS port is held by pointer, so that SetPort can replace it; every other collaborator
// is a reference that must outlive the step.
GpsStep::GpsStep(links::GpsReader& gps, links::NavigationState& nav, const Settings& settings, const ShellState& shell,
                 platform::SerialPort& gpsPort, platform::Label& line, ControlColumn& column,
                 platform::CheckBox& autoAnswer, map::MapDisplay& map, const QWidget& mapPicture,
                 reception::LeftAloneFileNotices& rawList, RawListNotes& rawNotes)
    : gps_(gps),
      nav_(nav),
      settings_(settings),
      shell_(shell),
      gps_port_(&gpsPort),
      line_(line),
      column_(column),
      auto_answer_(autoAnswer),
      map_(map),
      map_picture_(mapPicture),
      raw_list_(rawList),
      raw_notes_(rawNotes) {}

void GpsStep::Read() {
  const std::string& source = settings_.GpsSource;
  // With no source set, Read returns before the map is held or any time is taken.
  if (!links::GpsSourceSet(source)) return;
  // A map the user moved away counts as acted on now.
  map_.HoldMovedMap(platform::WaitClockNow());
  const std::string app_folder = shell_.AppFolder;
  links::GpsTickContext c;
  c.mapCentralMeridian = map_.state().MapCentralMeridian;
  c.mapFalseEasting = map_.state().MapFalseEasting;
  c.dataFolder = shell_.DataFolder;
  // The navigation folder is the map system's folder under C:\MAP\, turned into this platform's
  // path against the program folder and then resolved.
  c.navigationFolder =
      platform::ResolveOrSame(platform::WindowsPathToLinux("C:\\MAP\\" + settings_.MapSystem, app_folder));
  const QDateTime now = QDateTime::currentDateTime();
  // Both times come from the single reading in `now`, so the local fields and the UTC seconds
  // describe the same instant.
  c.now = {now.date().year(), now.date().month(),  now.date().day(),
           now.time().hour(), now.time().minute(), now.time().second()};
  c.utcNow = static_cast<std::time_t>(now.toSecsSinceEpoch());
  // Measured on the same wait clock that HoldMovedMap was just given, so the two agree.
  c.secondsSinceMapInteraction = platform::WaitClockNow() - map_.state().LastMapInteraction;
  fs::path drop;
  if (links::GpsSourceIsDropFile(source)) {
    fs::path p = platform::WindowsPathToLinux(source, app_folder);
    // A relative drop path is anchored at the program folder, not the working directory.
    if (p.is_relative()) p = fs::path(app_folder) / p;
    drop = platform::ResolveOrSame(p);
  }
  // Only a source with a port number above zero gets the port; every other source reads with a
  // null port.
  platform::SerialPort* port = links::GpsPortNumber(source) > 0 ? gps_port_ : nullptr;
  const links::GpsTickResult r = port_keeper_.Read(gps_, nav_, port, source, settings_.GpsBaud, drop, c);
  // The window's controls behind the tick's view.
  struct View : links::GpsTickView {
    platform::Label& readout;
    ControlColumn& column;
    platform::CheckBox& autoAnswer;
    reception::LeftAloneFileNotices& rawList;
    RawListNotes& rawNotes;
    View(platform::Label& l, ControlColumn& c, platform::CheckBox& a, reception::LeftAloneFileNotices& r,
         RawListNotes& n)
        : readout(l), column(c), autoAnswer(a), rawList(r), rawNotes(n) {}
    void HideReadout() override { readout.hide(); }
    void ShowReadout(const std::string& text) override {
      readout.SetCaption(text);
      readout.show();
    }
    void ChooseUserQth() override {
      column.Option1->SetValue(true);
      column.Option2->setChecked(false);
    }
    bool TransmitOn() const override { return column.Check6->Value() == 1; }
    bool AutoAnswerOn() const override { return autoAnswer.Value() == 1; }
    void TickAutoAnswer() override { autoAnswer.SetValue(1); }
    void TellFileLeftAlone(const std::string& notice) override { rawList.TellFileLeftAlone(notice); }
    void TellLineNotice(const std::string& notice) override { rawNotes.Tell(notice); }
  } view(line_, column_, auto_answer_, raw_list_, raw_notes_);
  // The tick may change the centre mode through this copy, which SetCentreMode then hands back to
  // the map.
  int centre_mode = map_.state().CentreMode;
  links::ApplyGpsTick(r, centre_mode, view);
  map_.SetCentreMode(centre_mode);
  if (r.fix) {
    // The line lies along the top of the map, over whatever the map shows and under
    // the frames that open there (their captions stay in sight): the lowest of the
    // picture's children, under the picture viewer; clicks go through it to the map.
    const QRect map = map_picture_.rect();
    // An 18-pixel strip as wide as the map picture, placed at the picture's own origin.
    line_.setGeometry(map.x(), map.y(), map.width(), 18);
    line_.lower();
  }
}

}  // namespace zeblon::panels
