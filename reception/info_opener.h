// Opening the station INFO panel, as the chat, the MONI 1 selection, the RAW list
// and the map's tools ask it of the INFO panel's controller, which implements it,
// and closing it, as the map's PIC box and finder do, and the panel kept up
// with the receive passes' reports.
// The panel's place in the stores is the reception state's InfoCursor.
#pragma once

#include <string>

#include "reception/info_cursor.h"

namespace zeblon::reception {

class InfoOpener {
 public:
  virtual ~InfoOpener() = default;
  // The panel on slot `index` of `call`'s reports in the mode's store (the MONI 1
  // track or MONI ALL); false (nothing changed) for an empty call or a slot out
  // of range. A MONI ALL slot of the watched station shows the track's newest report.
  virtual bool OpenOnReport(const std::string& call, int index, InfoMode mode) = 0;
  // As OpenOnReport, for a station the user picked on the map: a WX STATION
  // window the user closed shows again for a weather report.
  virtual bool OpenOnPickedReport(const std::string& call, int index, InfoMode mode) = 0;
  // The panel on the newest report of `call`: the MONI 1 track for the watched
  // station, MONI ALL for any other; false (nothing changed) when none is stored.
  virtual bool OpenOnCall(const std::string& call) = 0;
  // The panel on the watched station's newest report, in its MONI 1 mode.
  virtual void OpenOnWatchedStation() = 0;
  // The panel closed (its close button's step).
  virtual void CloseInfoPanel() = 0;
};

// The INFO panel kept up with the receive passes: a stored report of the
// panel's station moved its place in the stores (InfoCursor), and the panel
// shows it, as the panel's controller does.
class InfoPanelUpdates {
 public:
  virtual ~InfoPanelUpdates() = default;
  // The panel's record changed while the panel is shown: the WX STATION window
  // for a weather record (WX INFO frame, Label5).
  virtual void ShowWxInfoForRecord(const std::string& infoRecord) = 0;
  // The panel's captions and record shown anew.
  virtual void RefreshInfoPanel() = 0;
};

}  // namespace zeblon::reception
