// The main window's station data from the web: the internet boxes joined to the
// main cycle, the panels around them and the settings; the boxes wait and stamp
// by the computer's own clock and events (internet/computer_clock_and_events.h).
#include "main_window/form1.h"

namespace zeblon {

void Form1::WireInternet() {
  // The INFO panel, the MONI 1 frames and the MONI 1 selection are made before
  // the boxes; the chat after them (WireChat connects it).
  const InternetSurroundings around{internet_clock_,
                                    static_cast<WaitPointer&>(*this),
                                    static_cast<MapActions&>(*this),
                                    shell_,
                                    *moni_one_select_,
                                    *moni_one_frames_,
                                    *info_controller_};
  internet_boxes_ = std::make_unique<panels::InternetBoxes>(
      *column_, *Text10, *iono_, reception_, PassPorts(web_chat_sending_), static_cast<CycleControl&>(*this), around,
      map_core_->state(), settings_, static_cast<SettingsWriter&>(*this));
  // The watchdog of the web poll ends the support while the boxes' notice is still the poll's.
  cycle_->ConnectPause(internet_boxes_->Notice());
}

}  // namespace zeblon
