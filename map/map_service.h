// The map as the main window drives it: what it is made with (the map, the
// typed controls it steers, the stores it reads, the shared services and the
// window's two ports), the calls the window's start-up, function keys and
// picture viewer make of it, and the map service that joins the map's
// controller (map/map_controller.h) and the map tools (map/map_tools.h) over the
// attachment. Only wiring: the map's handlers live in the controller and the
// tools.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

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

// What the window's map is made with: the window's map and its picture box, the
// controls it steers (typed platform controls, numbered object names kept), the
// stores it reads, the shared services it uses and the ports through which it
// reaches the rest of the window (which fills them). Every part but the controls
// is a reference: an attachment without one of them does not compile.
struct MapAttachment {
  Settings& settings;                          // folders and ionosphere values read; the chosen POI and TRK files kept
  MapDisplay& map;                             // the one map state with its named changes
  MapWidget& picture;                          // the map picture box
  const reception::ReceptionState& reception;  // the store counts, the watched station
  const ShellState& shell;                     // the program and data folders
  reception::StationStore& stations;           // readied before every drawing the window asks for
  UserFiles& files;                            // the POI and TRK lines
  OwnFiles& ownFiles;                          // the map index files and their folder, deleted at shutdown
  MapControls controls;
  ToolControls toolControls;
  MapPort& port;
  ToolPort& toolPort;
  const DocumentOpener& openDocument;                     // the desktop's opener, held as the window keeps it
  reception::InfoOpener& infoOpener;                      // the INFO panel the finder opens and the PIC box closes
  SettingsWriter& settingsWriter;                         // the settings file the POI and TRK choices and QTH OK go to
  MapActions& actions;                                    // the picture viewer closed, the centring options cleared
  CycleControl& cycle;                                    // the main cycle: on after a drawing, paused by the tools
  WaitPointer& waitPointer;                               // off after a drawing
  reception::ReceptionSettingsUpdate& receptionSettings;  // taken anew when the tone box changes
  WindowTexts& texts;                                     // applied again when a scale's folder changes
};

// The window's map, made attached (WindowMapMaker): it has every part it works with from its start.
class WindowMap {
 public:
  virtual ~WindowMap() = default;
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

// Makes the window's map over what it is attached to.
using WindowMapMaker = std::function<std::unique_ptr<WindowMap>(const MapAttachment& attachment)>;

class MapService : public WindowMap {
 public:
  // Makes the map's controller and tools over the attachment, which wire the controls.
  explicit MapService(const MapAttachment& attachment);
  ~MapService() override = default;
  MapService(const MapService&) = delete;
  MapService& operator=(const MapService&) = delete;

  void BuildMapIndex() override;
  void DrawMap() override;
  void FunctionKey(int key_code) override;
  void ClosePictureViewer() override;

  MapDisplay& display() { return display_; }
  // The sun curve, finders, picture viewer, outside maps, POI and TRK files.
  MapTools& tools() { return tools_; }

  static std::filesystem::path IndexFolder(const std::string& temp_folder, const std::string& program_folder) {
    return MapController::IndexFolder(temp_folder, program_folder);
  }

 private:
  MapDisplay& display_;
  // The tools press on the controller: they are made after it and go before it.
  MapController controller_;
  MapTools tools_;
};

}  // namespace zeblon::map
