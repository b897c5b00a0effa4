/*
 * Joins the controller and the tools over one attachment and forwards each of the four window
 * calls to whichever one handles it. Members are initialised in declaration order, so
 * `controller_` exists before `tools_` receives a reference to it.
 */
#include "map/map_service.h"

namespace zeblon::map {

MapService::MapService(const MapAttachment& a)
    : display_(a.map),
      controller_(a.map, a.picture, a.settings, a.reception, a.stations, a.shell, a.controls, a.actions, a.infoOpener,
                  a.cycle, a.waitPointer, a.ownFiles, a.receptionSettings, a.texts, a.settingsWriter, a.port),
      tools_(a.map, a.picture, controller_, a.settings, a.reception, a.shell, a.files, a.toolControls, a.settingsWriter,
             a.infoOpener, a.cycle, a.openDocument, a.toolPort) {}

void MapService::BuildMapIndex() { controller_.BuildMapIndex(); }

void MapService::DrawMap() { controller_.PrepareAndDraw(); }

void MapService::FunctionKey(int key_code) { tools_.FunctionKey(key_code); }

void MapService::ClosePictureViewer() { tools_.ClosePictureViewer(); }

}  // namespace zeblon::map
