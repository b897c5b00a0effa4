// The RAW packet list (List1) at work: the RAW box shows and hides it, CLEAR MONI
// ALL empties the report log with it, a left click opens the INFO panel on the
// station of a line, scrolling holds the main cycle back, and with an SCS TNC the
// right button held on the list switches the TNC for the time being between FSK
// 300 and RPR 300.
#pragma once

#include <QObject>
#include <string>
#include <vector>

#include "links/cycle_tick.h"
#include "panels/frames.h"
#include "reception/info_opener.h"
#include "reception/reception_host.h"
#include "reception/reception_state.h"
#include "settings/cycle_control.h"
#include "settings/map_actions.h"
#include "settings/settings.h"
#include "settings/shell_state.h"
#include "stations/station_layers.h"

namespace platform {
class SerialPort;
}

namespace zeblon::panels {

// The station a monitor line names: lines that begin with ")" or ";" or hold a
// "*", at least 12 characters long, whose name ends with "!", "*" or ">" at
// positions 3 … 12 of the text where the header starts (behind the TNC's
// prompts, reception::HeaderStart); a leading "}", a leading ")" or ";" and the
// blanks around taken away. "" when the line names none.
std::string RawLineStationName(const std::string& line);

// The INFO panel opened on the newest report of `name` in the report log (its
// state in `st.info`); false, with nothing changed, when the log has none.
bool OpenInfoOnStation(reception::ReceptionState& st, const std::string& name);

// The temporary mode of an SCS TNC by its radio mode: the command on the press,
// the one on the release and the notice. Empty for another mode.
struct TemporaryMode {
  std::string press, release, notice;
};
TemporaryMode TemporaryModeFor(const std::string& radio_mode);

// Where the notice stands: 75 twips right of the pointer and 795 twips above it
// (pointer in twips relative to the list, list edges in pixels).
void TemporaryNoticePlace(int tpp_x, int tpp_y, int list_left, int list_top, int x_twips, int y_twips, int& left,
                          int& top);

// The temporary-mode notice (Frame21 with Label49).
class TemporaryNotice : public PanelFrame {
  Q_OBJECT
 public:
  explicit TemporaryNotice(QWidget* window);
  platform::Label* Label49;
};

// The RAW list as the INFO panel's RAW button opens it on the shown station.
class RawListActions {
 public:
  virtual ~RawListActions() = default;
  // The list shown (the RAW box ticked) unless it is.
  virtual void Open() = 0;
  // The newest line of `call` selected and scrolled to; while it is, the main
  // cycle runs at four times its interval.
  virtual void ShowStationLine(const std::string& call) = 0;
};

// The RAW list as a step beside the receive pass tells in it a note on a link's
// state (the GPS receiver's line lost or back): a line as the radio link's notes are.
class RawListNotes {
 public:
  virtual ~RawListNotes() = default;
  virtual void Tell(const std::string& text) = 0;
};

class RawList : public QObject,
                public RawListActions,
                public RawListNotes,
                public links::MonitorListStep,
                public reception::MonitorListView,
                public reception::LeftAloneFileNotices {
  Q_OBJECT
 public:
  // `reception`: the report log and the INFO panel's state; `port`: MSComm1 (the
  // SCS TNC), or null; `settings`: the link's interface kind and radio mode;
  // `shell`: the screen's twips per pixel; `info`: the INFO panel, opened on a
  // clicked line's station; `framesOver`: the frames that open on the list's
  // place above the record line (INFO, WX STATION, EMERGENCY), kept above it.
  RawList(platform::ListBox& list1, platform::CheckBox& check3, platform::CommandButton& command3, QWidget& picture1,
          TemporaryNotice& notice, reception::ReceptionState& reception, platform::SerialPort* port,
          const Settings& settings, const ShellState& shell, CycleControl& cycle, MapActions& mapActions,
          reception::InfoOpener& info, std::vector<QWidget*> framesOver, QObject* parent = nullptr);

  void Open() override;
  void ShowStationLine(const std::string& call) override;
  // The main cycle's step: the list at its newest line.
  void ShowNewestLine() override;
  // reception::MonitorListView: the list filled anew from the monitor lines,
  // its newest line selected.
  void MonitorLinesChanged() override;

  // A note for the user that needs no answer, a line in the list as the links'
  // notes are.
  void Tell(const std::string& text) override;
  // reception::LeftAloneFileNotices: the notice a line as the logs' are
  // (reception::NoteLogLeftAlone), the list filled anew.
  void TellFileLeftAlone(const std::string& notice) override;

  void ShowOrHideRawList();  // Check3, RAW
  // MSComm1 of another radio link (the window's link set anew).
  void SetPort(platform::SerialPort* port) { port_ = port; }
  // The heard stations' drawing, whose MONI ALL call lists and counters CLEAR
  // MONI ALL forgets with the log (the drawing is made after the list).
  void ConnectStationDrawing(stations::StationPasses& drawing) { drawing_ = &drawing; }
  void ClearMoniAll();                               // Command3, CLR
  void HoldCycleWhileScrolling();                    // List1
  void ListPressed(int button, int x_px, int y_px);  // List1
  void ListMoved(int buttons, int x_px, int y_px);   // List1
  void ListReleased(int button);                     // List1
  int RawWindowShown = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void PlaceNotice(int x_px, int y_px);
  // Timer1 off, set to `interval_ms` and on again.
  void HoldCycleFor(int interval_ms);
  // The link is an SCS TNC: a right press holds the other radio mode.
  bool ScsTncLink() const;
  platform::ListBox& list_;
  QWidget* viewport_ = nullptr;  // the list's, whose mouse events are watched
  platform::CheckBox& check3_;
  QWidget& picture1_;
  TemporaryNotice& notice_;
  reception::ReceptionState& reception_;
  platform::SerialPort* port_;  // MSComm1 (the SCS TNC)
  const Settings& settings_;
  const ShellState& shell_;
  stations::StationPasses* drawing_ = nullptr;
  CycleControl& cycle_;
  MapActions& map_actions_;
  reception::InfoOpener& info_;
  std::vector<QWidget*> frames_over_;
};

}  // namespace zeblon::panels
