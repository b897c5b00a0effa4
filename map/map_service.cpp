#include "map/map_service.h"

namespace zeblon::map {

MapService::MapService(MapDisplay& display, MapWidget& widget) : display_(display), widget_(widget) {}

MapService::~MapService() {
  tools_.reset();
  controller_.reset();
}

void MapService::Attach(const MapAttachment& attachment) {
  map_ = attachment;
  const MapAttachment& a = map_;
  if (controller_ != nullptr || a.port == nullptr || a.toolPort == nullptr || a.infoOpener == nullptr ||
      a.settingsWriter == nullptr || a.shell == nullptr || a.actions == nullptr || a.cycle == nullptr ||
      a.waitPointer == nullptr || a.stations == nullptr || a.ownFiles == nullptr || a.openDocument == nullptr ||
      a.receptionSettings == nullptr || a.texts == nullptr)
    return;
  controller_ = std::make_unique<MapController>(display_, widget_, *a.settings, *a.reception, *a.stations, *a.shell,
                                                a.controls, *a.actions, *a.infoOpener, *a.cycle, *a.waitPointer,
                                                *a.ownFiles, *a.receptionSettings, *a.texts, *a.port);
  tools_ = std::make_unique<MapTools>(display_, widget_, *controller_, *a.settings, *a.reception, *a.shell, *a.files,
                                      a.toolControls, *a.settingsWriter, *a.infoOpener, *a.cycle, *a.openDocument,
                                      *a.toolPort);
}

void MapService::BuildMapIndex() {
  if (controller_ != nullptr) controller_->BuildMapIndex();
}

void MapService::DrawMap() {
  if (controller_ != nullptr) controller_->PrepareAndDraw();
}

void MapService::FunctionKey(int key_code) {
  if (tools_ != nullptr) tools_->FunctionKey(key_code);
}

void MapService::ClosePictureViewer() {
  if (tools_ != nullptr)
    tools_->ClosePictureViewer();
  else
    display_.SetPictureMode(0);
}

}  // namespace zeblon::map
