// The map joined to the main window: the window's side of the map's ports
// (map/map_controller.h, map/map_tools.h), the controls the map steers and the
// shared services the window hands it.
#include "main_window/form1.h"
#include "panels/map_controls.h"
#include "platform/paths.h"

namespace zeblon {

class Form1::MapWindow : public map::MapPort, public map::ToolPort {
 public:
  explicit MapWindow(Form1& f) : f_(f) {}

  // map::MapPort
  map::MapInputs Inputs() const override {
    map::MapInputs in;
    in.moniAllDisplayLevel = f_.station_controls_->Switches().Level();
    in.objectBeaconOn = f_.object_setup_ != nullptr ? f_.object_setup_->ObjectBeaconOn() : 0;
    in.trackLines = f_.user_files_.tracks.lines();
    in.poiLines = f_.user_files_.pois.lines();
    in.gpsFixMoved = f_.gps_.GpsFixMoved;
    in.gpsNorth = f_.gps_.GpsNorth;
    in.gpsEast = f_.gps_.GpsEast;
    return in;
  }

  // map::ToolPort: the station switches live in stations/, above the map.
  int MoniAllDisplayLevel() const override { return f_.station_controls_->Switches().Level(); }
  int StationFilterMask() const override { return f_.station_controls_->Switches().FilterMask(); }

 private:
  Form1& f_;
};

map::MapAttachment Form1::MapAttachmentOf() {
  if (!map_window_) map_window_ = std::make_shared<MapWindow>(*this);
  return {
      .settings = settings_,
      .map = *map_core_,
      .picture = *map_widget_,
      .reception = reception_,
      .shell = shell_,
      .stations = reception_.stations,
      .files = user_files_,
      .ownFiles = own_temp_files_,
      .controls = panels::MapControlsOf(*column_, *qth_, info_, *scales_, *inks_),
      .toolControls = panels::ToolControlsOf(*column_, viewer_, poi_, trk_),
      .port = *map_window_,
      .toolPort = *map_window_,
      .openDocument = seams_.OpenDocument,  // tests replace the opener after the map is made
      .infoOpener = *info_controller_,
      .settingsWriter = *this,
      .actions = *this,
      .cycle = *this,
      .waitPointer = *this,
      .receptionSettings = *this,
      .texts = *this,
  };
}

void Form1::SetMap(const map::WindowMapMaker& make) {
  // The map in place first lets go of the controls before the new one wires them.
  map_.reset();
  map_ = make(MapAttachmentOf());
}

}  // namespace zeblon
