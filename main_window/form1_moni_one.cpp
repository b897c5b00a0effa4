// The watched station (MONI 1): the connection of its call combo and selection
// (panels/moni_one_select) and the map centre on the track's newest record.

#include "main_window/form1.h"
#include "map/moni_one_centre.h"

namespace zeblon {

void Form1::WireMoniOneSelect() {
  moni_one_select_ = std::make_unique<panels::MoniOneSelect>(
      *column_, *info_, *Label5, *chat_, settings_, shell_, reception_, *map_core_, *moni_one_frames_,
      static_cast<CycleControl&>(*this), static_cast<MapActions&>(*this), *info_controller_,
      static_cast<reception::ReceptionSettingsUpdate&>(*this), static_cast<SettingsWriter&>(*this));
}

}  // namespace zeblon
