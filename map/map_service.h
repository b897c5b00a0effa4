// The map as the main window drives it: what it is attached to (the map, the
// typed controls it steers, the stores it reads, the shared services and the
// window's two ports), the calls the window's start-up, function keys and
// picture viewer make of it, and the map service that joins the map's
// controller (map/map_controller.h) and the map tools (map/map_tools.h) over the
// attachment. Only wiring: the map's handlers live in the controller and the
// tools.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <QLabel>

#include "reception/info_opener.h"
#include "reception/reception_settings_update.h"
#include "reception/reception_state.h"
#include "settings/cycle_control.h"
#include "settings/map_actions.h"
#include "settings/settings.h"
#include "settings/settings_writer.h"
#include "settings/shell_state.h"
#include "settings/wait_pointer.h"
#include "settings/window_texts.h"
#include "map/map_controller.h"
#include "map/map_display.h"
#include "map/map_tools.h"
#include "map/map_widget.h"

namespace zeblon::map {

// What the window's map is attached to: the window's map, the controls it steers
// (typed platform controls, numbered object names kept), the stores it reads, the
// shared services it uses and the ports through which it reaches the rest of the
// window (which fills them).
struct MapAttachment {
  Settings* settings = nullptr;  // folders and ionosphere values read; the chosen POI and TRK files kept
  MapDisplay* map = nullptr;     // the one map state with its named changes
  const reception::ReceptionState* reception = nullptr;  // the store counts, the watched station
  const ShellState* shell = nullptr;                     // the program and data folders
  reception::StationStore* stations = nullptr;           // readied before every drawing the window asks for
  UserFiles* files = nullptr;                            // the POI and TRK lines
  OwnFiles* ownFiles = nullptr;                          // the map index files, deleted at shutdown
  MapControls controls;
  ToolControls toolControls;
  QLabel* picture = nullptr;  // the map picture box
  MapPort* port = nullptr;
  ToolPort* toolPort = nullptr;
  const DocumentOpener* openDocument = nullptr;  // the desktop's opener, held as the window keeps it
  reception::InfoOpener* infoOpener = nullptr;   // the INFO panel the finder opens and the PIC box closes
  SettingsWriter* settingsWriter = nullptr;      // the settings file the POI and TRK choices go to
  MapActions* actions = nullptr;                 // the picture viewer closed, the centring options cleared
  CycleControl* cycle = nullptr;                 // the main cycle: on after a drawing, paused by the tools
  WaitPointer* waitPointer = nullptr;            // off after a drawing
  reception::ReceptionSettingsUpdate* receptionSettings = nullptr;  // taken anew when the tone box changes
  WindowTexts* texts = nullptr;                                     // applied again when a scale's folder changes
};

class WindowMap {
 public:
  virtual ~WindowMap() = default;
  // Joins the map to the window; the first complete attachment makes its controller and tools.
  virtual void Attach(const MapAttachment& attachment) = 0;
  // Rebuilds the map index files in the temporary folder and fills the scale combos.
  virtual void BuildMapIndex() = 0;
  // Redraws the map; every completed drawing sets MapDrawnOnce and ends with the
  // wait pointer off and the main cycle's timer on. The prepare step runs first:
  // the station store takes the state the drawing shows.
  virtual void DrawMap() = 0;
  // F1 and F3 to F10 (key codes 112, 114 … 121).
  virtual void FunctionKey(int key_code) = 0;
  // Picture mode off, the picture viewer hidden and its video stopped.
  virtual void ClosePictureViewer() = 0;
};

class MapService : public WindowMap {
 public:
  // `display` and `widget` are the window's map and map picture box.
  MapService(MapDisplay& display, MapWidget& widget);
  ~MapService() override;

  void Attach(const MapAttachment& attachment) override;
  void BuildMapIndex() override;
  void DrawMap() override;
  void FunctionKey(int key_code) override;
  void ClosePictureViewer() override;

  MapDisplay& display() { return display_; }
  // The sun curve, finders, picture viewer, outside maps, POI and TRK files.
  MapTools* tools() { return tools_.get(); }

  static std::filesystem::path IndexFolder(const std::string& temp_folder, const std::string& program_folder) {
    return MapController::IndexFolder(temp_folder, program_folder);
  }

 private:
  MapDisplay& display_;
  MapWidget& widget_;
  MapAttachment map_;
  std::unique_ptr<MapController> controller_;
  std::unique_ptr<MapTools> tools_;
};

}  // namespace zeblon::map
