// The map's controller: the map module's MapDisplay behind the window's map
// controls (scale and zoom buttons, centring options, QTH OK, grid, circles, PIC,
// POI, the scale combos and "maps grid" boxes, the read-out labels, brightness and
// palette inks) and its picture box. The handlers are thin: each calls the map
// module and redraws. The map state is the map display's own; the rest of the
// window reads it and changes it through the display's named changes.
//
// The window hands the controller its controls (MapControls), the shared
// services it uses (the map's actions, the main cycle's control, the wait
// pointer, the INFO panel's opener, the receive path's settings update, the
// window's texts, the window's own values), the station store the prepare step
// readies, the record of the map's own temporary files, and the redraw's inputs
// other owners keep through a port (MapPort), which the program fills.
#pragma once

#include <QObject>
#include <array>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "map/map_display.h"
#include "map/map_widget.h"
#include "map/own_files.h"
#include "platform/controls.h"
#include "reception/info_opener.h"
#include "reception/reception_settings_update.h"
#include "reception/reception_state.h"
#include "reception/station_store.h"
#include "settings/cycle_control.h"
#include "settings/map_actions.h"
#include "settings/settings.h"
#include "settings/settings_writer.h"
#include "settings/shell_state.h"
#include "settings/wait_pointer.h"
#include "settings/window_texts.h"

namespace zeblon::map {

// True while a text box (or a combo box one types in) has the keyboard focus:
// typing there keeps it when the map would take the focus.
bool TypingInTextBox();

// The map's controls in the window (numbered object names in the comments).
struct MapControls {
  platform::CommandButton *scaleOut = nullptr, *scaleIn = nullptr;  // Command1, Command2
  platform::CommandButton *zoomOut = nullptr, *zoomIn = nullptr;    // Command7, Command8
  platform::CommandButton* zoomReset = nullptr;                     // Command9
  platform::CommandButton* poiMode = nullptr;                       // Command73
  platform::CommandButton* background = nullptr;                    // Command72: brightness, right: inks
  platform::CommandButton* inkReset = nullptr;                      // Command43
  platform::CommandButton* inkFold = nullptr;                       // Command42
  platform::CommandButton* lastRow = nullptr;                       // Command57: the scale text goes below it
  platform::CheckBox* grid = nullptr;                               // Check4
  platform::CheckBox* circles = nullptr;                            // Check9
  platform::CheckBox* pictures = nullptr;                           // Check12
  platform::CheckBox* directOnly = nullptr;                         // Check24: redraws in its colour
  platform::CheckBox* tone = nullptr;                               // Check1
  platform::CheckBox* track = nullptr;                              // Check14: the GPS track shown
  platform::CheckBox* transmit = nullptr;           // Check6: shown by QTH OK with a call and a position
  platform::OptionButton* followUser = nullptr;     // Option1
  platform::OptionButton* followMoniOne = nullptr;  // Option2
  // The read-out pairs: centre (Label1, Label2), cursor (Label3, Label4), MONI 1 (Label7, Label8).
  std::array<platform::Label*, 6> readouts{};
  platform::Label* moniOneLine = nullptr;             // Label11
  platform::Label* moniAllGauge = nullptr;            // Label26
  platform::Label* moniOneGauge = nullptr;            // Label27
  QWidget* qthPanel = nullptr;                        // Frame of QTH setup
  platform::CommandButton* qthOk = nullptr;           // Command21
  platform::CommandButton* infoMapButton = nullptr;   // Command12 of the INFO panel: MAP / MAP L
  QWidget* scaleRow = nullptr;                        // Frame16
  std::array<platform::ComboBox*, kLevels> combos{};  // each scale's folder
  std::array<platform::CheckBox*, kLevels> marks{};   // each scale's "maps grid" box
  QWidget* inkFrame = nullptr;                        // Frame17: the palette inks
  std::array<platform::OptionButton*, 16> inks{};
};

// The redraw's inputs kept by other owners.
struct MapInputs {
  int moniAllDisplayLevel = 0;
  int objectBeaconOn = 0;
  std::span<const std::string> trackLines, poiLines;  // the user's TRK and POI lines
  int gpsFixMoved = 0;
  double gpsNorth = 0, gpsEast = 0;
};

// What the controller needs of the window itself: the inputs its other owners keep.
class MapPort {
 public:
  virtual ~MapPort() = default;
  virtual MapInputs Inputs() const = 0;
};

class MapController : private MapWidgetPort, private MapDrawSteps {
 public:
  // `display` and `widget` are the window's map and map picture box; `settings`
  // (folders, ionosphere values, object, the own call), `reception` (the store
  // counts, the watched station, the alarm position) and `shell` (the program
  // folder) are read. `actions` closes the picture viewer and clears the centring
  // options and tells whether the window is active; `info` closes the INFO panel
  // for the PIC box; `cycle` and `wait` end every drawing. `stations` is the
  // store of `reception`, readied by the prepare step before every drawing the
  // window asks for; `own_files` records the map index files and their folder for the shutdown.
  // `reception_settings` is taken anew when the tone box changes (the passes'
  // beep follows it); `texts` are applied again when a scale's folder changes;
  // `writer` takes the own position QTH OK writes into the settings file.
  MapController(MapDisplay& display, MapWidget& widget, const Settings& settings,
                const reception::ReceptionState& reception, reception::StationStore& stations, const ShellState& shell,
                const MapControls& controls, MapActions& actions, reception::InfoOpener& info, CycleControl& cycle,
                WaitPointer& wait, OwnFiles& own_files, reception::ReceptionSettingsUpdate& reception_settings,
                WindowTexts& texts, SettingsWriter& writer, MapPort& port);
  ~MapController() override;
  MapController(const MapController&) = delete;
  MapController& operator=(const MapController&) = delete;

  // Rebuilds the map index files in the temporary folder and fills the scale combos.
  void BuildMapIndex();
  // A drawing asked for (by the window, the map's buttons or a click on the map):
  // first the prepare step, where the stores take the state the drawing shows
  // (with smart logging the stamped reports leave the watched station's track),
  // then DrawMap, which changes no store.
  void PrepareAndDraw();
  // The picture box takes the focus in the active window.
  void FocusMap();
  // Every completed drawing ends here: the wait pointer off, the main cycle's timer
  // switched on where it is off (SwitchCycleOn), the window repainted.
  void FinishDrawing();

  // The folder of the map index files: one of the program's own below the temporary
  // folder, named after the program folder, so that programs in other folders that
  // share the temporary folder keep their own.
  static std::filesystem::path IndexFolder(const std::string& temp_folder, const std::string& program_folder);

 private:
  // The picture box's questions.
  void Sync() override;
  void Publish() override;
  void Draw() override;
  void ReadoutsChanged() override;
  void UntickOptions() override;
  // The drawing's questions.
  void InfoMapCaption(const std::string& caption) override;
  void Busy(bool on) override;
  void Focus() override;
  void ShowMoniOneLine() override;
  void DrawingDone() override;

  // A refusal of the map index's files said, once (index_refusal_told_).
  void TellIndexRefusal();
  // The controls' handlers, by group.
  void Wire();
  void WireNavigation();
  void WireCentring();
  void WireSwitches();
  void ShowDirectOnlyColour();  // Check24's back colour for its tick: red, or its colour at rest
  void WireInks();
  void WireScaleFolders();
  void WireReadoutsAndFolderFocus();
  void WireTone();
  void AttachToMap();
  // A step of the map's own state (a scale or zoom button), then a drawing when it
  // changed and, with `focus`, the focus back to the map.
  void StepAndDraw(bool (MapDisplay::*step)(), bool focus);
  // The drawing: the inputs read, the map drawn and its results shown beside the
  // picture. It changes no store, only the map's own state.
  void DrawMap();
  // The redraw's inputs kept by their owners (the object in the settings, the
  // store counts and the watched station, the GPS fix, the TRK and POI lines, the
  // scale combos and boxes) read into the map state, one way.
  void TakeInputs();
  void ShowOutputs();
  void ColourInks();
  void QthOk();
  void ChooseFolder(int level);

  MapDisplay& display_;
  MapWidget& widget_;
  const Settings& settings_;
  const reception::ReceptionState& reception_;
  reception::StationStore& stations_;
  const ShellState& shell_;
  MapControls c_;
  MapActions& actions_;
  reception::InfoOpener& info_;
  CycleControl& cycle_;
  WaitPointer& wait_;
  OwnFiles& own_files_;
  // The map index's refusal last told ("" while the index is written): a rebuild
  // at every drawing says it once.
  std::string index_refusal_told_;
  reception::ReceptionSettingsUpdate& reception_settings_;
  WindowTexts& texts_;
  SettingsWriter& writer_;
  MapPort& port_;
  std::unique_ptr<QObject> label_clicks_;
  platform::Label* scale_text_ = nullptr;
};

}  // namespace zeblon::map
