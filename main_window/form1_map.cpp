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
  map::MapAttachment a;
  a.settings = &settings_;
  a.map = map_core_.get();
  a.reception = &reception_;
  a.shell = &shell_;
  a.stations = &reception_.stations;
  a.files = &user_files_;
  a.ownFiles = &own_temp_files_;
  a.picture = Picture1;
  a.port = map_window_.get();
  a.toolPort = map_window_.get();
  a.openDocument = &seams_.OpenDocument;  // tests replace the opener after the map is attached
  a.infoOpener = info_controller_.get();
  a.settingsWriter = this;
  a.actions = this;
  a.cycle = this;
  a.waitPointer = this;
  a.receptionSettings = this;
  a.texts = this;

  a.controls = panels::MapControlsOf(*column_, *qth_, info_, *scales_, *inks_);
  a.toolControls = panels::ToolControlsOf(*column_, viewer_, poi_, trk_);
  return a;
}

void Form1::SetMap(std::unique_ptr<map::WindowMap> m) {
  map_ = std::move(m);
  map_->Attach(MapAttachmentOf());
}

}  // namespace zeblon
