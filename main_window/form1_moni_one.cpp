// The watched station (MONI 1): the connection of its call combo and selection
// (panels/moni_one_select) and the map centre on the track's newest record.

#include "main_window/form1.h"
#include "map/moni_one_centre.h"

namespace zeblon {

// The window's side of the MONI 1 selection's port (panels/moni_one_select.h).
class Form1::MoniOneWindow : public panels::MoniOneSelectPort {
 public:
  explicit MoniOneWindow(Form1& f) : f_(f) {}

  // The window is the one writer of the receive path's settings.
  void UpdateReceptionSettings() override { f_.UpdateReceptionSettings(); }

 private:
  Form1& f_;
};

void Form1::WireMoniOneSelect() {
  if (!moni_one_window_) moni_one_window_ = std::make_unique<MoniOneWindow>(*this);
  moni_one_select_ = std::make_unique<panels::MoniOneSelect>(
      *column_, *info_, *Label5, *chat_, settings_, shell_, reception_, *map_core_, *moni_one_frames_,
      static_cast<CycleControl&>(*this), static_cast<MapActions&>(*this), *info_controller_, *moni_one_window_);
}

}  // namespace zeblon
