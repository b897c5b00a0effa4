// The connection of the main window's GPS step (panels/gps_step) and its
// GPS-INFO line over the map.
#include "main_window/form1.h"

namespace zeblon {

using namespace platform;

void Form1::BuildGpsStep() {
  Label39 = Add<Label>(Picture1, {0, 0, 824, 18}, "Label39");
  Label39->setAutoFillBackground(true);
  Label39->setAttribute(Qt::WA_TransparentForMouseEvents);
  Label39->hide();
  // The step reads the GPS port of the link of the moment: AttachRadioLink hands it a new one.
  // A track file or the way log left alone, and the GPS port's line lost or back,
  // are told in the RAW list (made before).
  gps_step_ =
      std::make_unique<panels::GpsStep>(gps_, nav_, settings_, shell_, RadioLink().GpsPort(), *Label39, *column_,
                                        *chat_->Check16, *map_core_, *Picture1, *raw_list_, *raw_list_);
}

}  // namespace zeblon
