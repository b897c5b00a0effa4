// The station INFO panel at work: the panel opened on a station, the stepping
// buttons, MAP, WX and close, the mode buttons (deletion of the watched station's
// older or newer positions, search of reports at the selected place), and the
// actions on the shown station (MONI1, PING, CHAT, RAW, retransmission).
// It works on the panel, the record line, the WX STATION window and the reception
// state it is given, reads the settings, the shell's values and the map it is
// given, holds the main cycle, shows the wait pointer and asks the map for
// drawings through the window's shared ports, sends through the window's radio
// link, asks the chat (ChatActions), the RAW list (RawListActions) and the MONI 1
// selection for what its buttons do there, applies the window's texts again
// (the step buttons' tooltips follow the shown label) and asks the main window
// through its own port (InfoPort) whether it has shut down; the work on the stores is in
// panels/station_info. It is the INFO opener that the chat, the MONI 1
// selection, the RAW list and the map's tools hold, and the newest-report
// button the internet passes press.
//
// The record line shows the report as it is: our labels take no "&" as an
// access-key mark, so the report's "&" are not doubled there (the panel's state
// keeps the doubled text for the label controls that do).
#pragma once

#include <QObject>
#include <string>

#include "internet/internet_ports.h"
#include "links/radio_transmit.h"
#include "links/tx_identity.h"
#include "map/map_display.h"
#include "panels/chat_actions.h"
#include "panels/frames.h"
#include "settings/map_actions.h"
#include "panels/raw_list.h"
#include "panels/station_info.h"
#include "panels/wx_station_panel.h"
#include "platform/controls.h"
#include "reception/info_opener.h"
#include "reception/moni_one_selection.h"
#include "reception/reception_state.h"
#include "settings/cycle_control.h"
#include "settings/settings.h"
#include "settings/shell_state.h"
#include "settings/wait_pointer.h"
#include "settings/window_texts.h"

namespace zeblon {

namespace panels {

// What the INFO panel needs of the main window itself.
class InfoPort {
 public:
  virtual ~InfoPort() = default;
  // The window has been shut down.
  virtual bool ShutDown() const = 0;
};

class InfoController : public QObject,
                       public reception::InfoOpener,
                       public reception::InfoPanelUpdates,
                       public internet::InfoNewestReport {
 public:
  // `recordLine`: the read-out line Label5 along the window's foot; `scales`: the
  // scale marks beside the map, which the panel covers. `settings`:
  // the language, the interface kind and the MONI 1 call as the settings hold
  // them. `map`: its scale, metres per pixel, selected place and MapLock.
  // `shell`: the screen's colour depth; `radio`: the retransmission's transmit step.
  InfoController(panels::InfoPanel& panel, platform::Label& recordLine, QWidget& scales, panels::WxStationPanel& wx,
                 reception::ReceptionState& reception, const Settings& settings, map::MapDisplay& map,
                 CycleControl& cycle, MapActions& mapActions, WaitPointer& waitPointer, const ShellState& shell,
                 links::RadioTransmit& radio, WindowTexts& texts, panels::InfoPort& port);
  ~InfoController() override;
  // The chat, the RAW list and the MONI 1 selection, which hold this panel's
  // opener and are made after it, and the TX setup's call the retransmission
  // goes out under: handed over once, before the panel's CHAT, PING, RAW and
  // MONI1 buttons and the record line work.
  void ConnectPanels(panels::ChatActions& chat, panels::RawListActions& rawList, reception::MoniOneSelection& moniOne,
                     const links::TxIdentity& tx);

  // reception::InfoOpener
  bool OpenOnReport(const std::string& call, int index, reception::InfoMode mode) override;
  bool OpenOnPickedReport(const std::string& call, int index, reception::InfoMode mode) override;
  bool OpenOnCall(const std::string& call) override;
  void OpenOnWatchedStation() override;
  // reception::InfoPanelUpdates: a receive pass stored a new report of the
  // shown station; the panel's record changed: the WX STATION window for a
  // weather record.
  void RefreshInfoPanel() override;
  void ShowWxInfoForRecord(const std::string& infoRecord) override;

  // The panel's buttons: newest, oldest, the held stepping buttons (button
  // numbers 1 left, 2 right), MAP, close, WX, the mode buttons (delete older or
  // newer / search back or forward), MONI1, PING, CHAT, RAW, and the record line
  // (a left click retransmits the shown station's position).
  void ShowNewestReport() override;       // Command37
  void ShowOldestReport();                // Command36
  void StepEarlierWhileHeld(int button);  // Command5
  void StepLaterWhileHeld(int button);    // Command6
  void CentreOrRescaleMap(int button);    // Command12, MAP
  void CloseInfoPanel() override;         // Command10
  void ShowWxForReport();                 // Command20
  void DeleteOlderOrSearchBack();         // Command18
  void DeleteNewerOrSearchForward();      // Command19
  void WatchShownStation();               // Command11, MONI1
  void PingShownStation();                // Command41, PING: "?APRST" sent to the station
  void OpenChatWithShownStation();        // Command23, CHAT: the chat addressed to the station
  void ShowRawOfShownStation();           // Command40, RAW
  void RecordLineReleased(int button);    // Label5
  void RetransmitStationPosition();

 protected:
  // The record line's release (it has no handler of its own).
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void OpenInfoPanel(const std::string& call, int index, bool moni_one);
  // The step buttons' captions from the panel's mode.
  void ShowStepCaptions();
  void ShowInfoRecord(const std::string& record);
  void StepOnce(panels::InfoStepKind kind);
  void StepHeld(panels::InfoStepKind kind);
  void InfoModeButton(bool forward);
  void DeleteTrackPositions(bool older);
  void SearchSamePlace(bool forward);

  panels::InfoPanel& panel_;
  platform::Label& record_line_;
  QWidget& scales_;
  panels::WxStationPanel& wx_;
  reception::ReceptionState& reception_;
  const Settings& settings_;
  map::MapDisplay& map_;
  CycleControl& cycle_;
  MapActions& map_actions_;
  WaitPointer& wait_pointer_;
  const ShellState& shell_;
  links::RadioTransmit& radio_;
  WindowTexts& texts_;
  panels::InfoPort& port_;
  panels::ChatActions* chat_ = nullptr;
  panels::RawListActions* raw_list_ = nullptr;
  reception::MoniOneSelection* moni_one_ = nullptr;
  const links::TxIdentity* tx_ = nullptr;
  int button_released_ = 0;  // ButtonReleased of the held stepping buttons
};

}  // namespace panels

}  // namespace zeblon
