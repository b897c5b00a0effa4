// The map display: its state, the redraw (DrawMap) and the steering of the map.
//
// MapDisplay owns what the map shows (centre, scale, zoom, centring mode, the
// switches of grids, circles and overlays, the palette work), the map folder
// index, the tile cache and the layers, and draws the map picture into an image
// (Picture1) and, for a map type other than the plain scale folder, the plain
// folder's mosaic beneath it (Picture3). It knows no window: what the redraw
// shows beside the picture (read-out captions, scale text, gauges, scale marks,
// the map tooltip) comes out in MapOutputs; what the window around it does
// (captions, pointer, focus, timer) it asks of a MapDrawSteps port, the picture
// viewer and the sun curve of a MapPictureSteps port, and the circles take Fopt
// from a source set with SetFopt; the station passes draw as layers of the map's
// layer stack (layers()).
// The drawing order is the stack's (map/layers/layer_stack.h).
//
// DrawMap runs the redraw in its order: the INFO panel's MAP caption and the sun
// curve hidden; the picture viewer's shortcut; the busy pointer; the GPS position
// into the user position; the centring (MONI 1, user position, own object, alarm
// position); the focus; the view (centre held to +/-9999.999 km, folder, zoom,
// metres per pixel); the layers set up and their places switched for this drawing
// (the tiles, grids, circles with Fopt, tile frames, MONI ALL, picture markers,
// GPS track, POIs, centre cross, MONI 1 placed at the centre or at its position,
// QTH and object markers); the layer stack drawn; the base mosaic; the read-outs
// (and the MONI 1 line); scale text and gauges; the scale marks; the end:
// MapDrawnOnce, pointer, the main cycle's timer on unless centring on the object,
// tooltip tag, MapSaveDrawing cleared, the drawing counted, the view-changed
// listeners.
#pragma once

#include <QImage>
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "map/layers/circles_layer.h"
#include "map/layers/grid_layer.h"
#include "map/layers/layer_stack.h"
#include "map/layers/overlay_layers.h"
#include "map/layers/tile_frames_layer.h"
#include "map/layers/tile_layer.h"
#include "map/map_index.h"
#include "map/map_view.h"
#include "map/readouts.h"
#include "map/tile_cache.h"

namespace zeblon::map {

struct MapState {
  // What the map shows.
  double CentreNorth = 0, CentreEast = 0;  // km of the map zone
  double MapScale = 5000, ZoomFactor = 1;
  double MetresPerPixel = 5000, PixelsPerKm = 0.2;
  double MapWidthPx = 800, MapHeightPx = 600;
  int Zone = 33;
  double MapCentralMeridian = 15, MapFalseEasting = 500000;
  std::string MapZoneText, MapMeridianText;  // the map system's UTM zone ("33") and its meridian (" 15")
  double ViewNorthMin = 0, ViewNorthMax = 0, ViewEastMin = 0, ViewEastMax = 0;
  // Centring: 0 free, 1 MONI 1, 2 user position, 3 one jump to the alarm position.
  int CentreMode = 0;
  int CentreOnObject = 0;
  // When the user last acted on the map (a press on it, a centring option, a
  // position read back), in seconds of the monotonic wait clock; long ago at start.
  // A GPS fix centres the map on the own position only 30 s after it.
  double LastMapInteraction = -1e9;
  // 1 once the user has moved the map away from the own position (a press on the
  // map, the EMERGENCY window's jumps), until USER QTH is clicked: meanwhile every
  // GPS step renews LastMapInteraction, so no fix takes the map back.
  int MapMovedByUser = 0;
  double UserNorth = 0, UserEast = 0;
  double GpsNorth = 0, GpsEast = 0;
  int GpsFixMoved = 0;
  double MoniOneNorth = 0, MoniOneEast = 0;
  long MoniOnePixelX = 0, MoniOnePixelY = 0;
  std::string ObjectName;
  double ObjectNorth = 0, ObjectEast = 0;
  int ObjectBeaconOn = 0;
  std::string AlarmNorthText, AlarmEastText;
  // Switches.
  int GridOn = 0, CirclesOn = 0;
  int MoniAllDisplayLevel = 0;
  int PictureDisplay = 0;  // bit 0: picture markers
  int TrackShown = 0;      // the TRK box
  int PoiDisplayMode = 0;  // 0 off, 1 points, 2 points and texts
  std::array<bool, kLevels> TileFramesShown{};
  int MapSaveDrawing = 0, MapDrawnOnce = 0, PictureMode = 0;
  bool InfoPanelVisible = false;
  PaletteState Palette;
  // Folders: the text of each scale's combo and what the redraw made of it.
  std::array<std::string, kLevels> ComboText;
  std::string CurrentMapFolder, MapFolderPath, MapBaseFolder;
  // Read-outs.
  std::array<int, 3> ReadoutSystem{};  // centre, cursor, MONI 1 pair
  ZoneMeridians Zones;
  double CentreLat = 0, CentreLon = 0;
  double CursorX = 0, CursorY = 0, CursorNorth = 0, CursorEast = 0;
  double SelectedNorth = 0, SelectedEast = 0;
  // Gauges and screen.
  long MoniAllCount = 0, MoniAllLimit = 50, MoniOneCount = 0, MoniOneTrackLimit = 250;
  int TwipsPerPixelX = 15, TwipsPerPixelY = 15;
  QColor OwnTrackColour{0, 255, 255}, PoiColour{255, 224, 0}, PictureMarkerColour{255, 255, 255};
  // The user's TRK and POI lines (owned by their panels).
  std::span<const std::string> TrackLines, PoiLines;
};

struct MapOutputs {
  // Read-out captions: Label1, Label2 (centre), Label3, Label4 (cursor), Label7, Label8 (MONI 1).
  std::array<std::string, 6> Readouts;
  std::string ScaleText;
  Gauges Gauge;
  // Scale marks: text colour of each combo, background of each "maps grid" box.
  std::array<QColor, kLevels> ComboColour;
  std::array<QColor, kLevels> BoxBackground;
  bool ScaleFrameShown = false;  // Frame16
  bool UntickCentringOptions = false;
  std::string Tooltip;  // the map's tooltip; its scale tag is kept up to date
};

// The redraw's inputs kept by other owners (the settings' object, the store
// counts and the watched station, the alarm position, the GPS fix, the TRK and
// POI lines, the scale combos and boxes, the window's switches), read into the
// map state in one way before a drawing or a press.
struct RedrawInputs {
  std::string objectName;
  double objectNorth = 0, objectEast = 0;
  int objectBeaconOn = 0;
  int twipsPerPixelX = 15, twipsPerPixelY = 15;
  int moniAllDisplayLevel = 0;
  std::span<const std::string> trackLines, poiLines;
  long moniAllCount = 0, moniOneCount = 0;
  double moniOneNorth = 0, moniOneEast = 0;
  long moniAllLimit = 50, moniOneTrackLimit = 250;
  std::string alarmNorthText, alarmEastText;
  int trackShown = 0;
  std::array<std::string, kLevels> comboText;
  std::array<bool, kLevels> tileFramesShown{};
  bool infoPanelVisible = false;
  int gpsFixMoved = 0;
  double gpsNorth = 0, gpsEast = 0;
};

// What a press on the map asks for (map/navigation.h's PressOnMap).
struct PressResult {
  bool redraw = false;
  bool untickOptions = false;
  bool leavePictureMode = false;
  bool search = false;  // a right press: the finders, then the base map or sun curve
};

// What a drawing asks of the window around the map (the map controller).
class MapDrawSteps {
 public:
  virtual ~MapDrawSteps() = default;
  virtual void InfoMapCaption(const std::string& caption) = 0;  // "MAP" / "MAP L"
  // The wait pointer over the map picture, for the whole drawing (the window's
  // own shows only while the station passes draw).
  virtual void Busy(bool on) = 0;
  virtual void Focus() = 0;            // the map takes the focus
  virtual void ShowMoniOneLine() = 0;  // the MONI 1 line from the new MONI 1 position
  virtual void DrawingDone() = 0;      // the main cycle's timer on again
};

// What a drawing asks of the map's tools (the picture viewer and the sun curve).
class MapPictureSteps {
 public:
  virtual ~MapPictureSteps() = default;
  virtual void HideSunCurve() = 0;
  virtual void ShowPicture() = 0;  // picture mode: the viewer's drawing instead of the map
};

class MapDisplay {
 public:
  // map_root: the folder of the map folders; index_folder: the program's own
  // temporary folder for the index files.
  MapDisplay(std::filesystem::path map_root, std::filesystem::path index_folder);
  MapDisplay();
  MapDisplay(const MapDisplay&) = delete;  // the stack holds its layers by address
  MapDisplay& operator=(const MapDisplay&) = delete;
  // The folders, once the settings are known (before BuildMapIndex).
  void SetFolders(std::filesystem::path map_root, std::filesystem::path index_folder);

  // The one map state. The program, the map's controller, tools and picture box
  // included, reads it and changes it through the named changes below.
  const MapState& state() const { return s_; }
  // For tests that set up a scene (or stand in for the drawing) field by field;
  // the program never uses it (scripts/check_layers.sh keeps it so).
  MapState& SceneForTests() { return s_; }

  // Named changes. None tells the view-changed listeners unless it says so.
  // The centre and the user's position (km of the map zone); both tell the
  // view-changed listeners at once (the settings keep them for the file).
  void SetCentre(double north_km, double east_km);
  void SetUserPosition(double north_km, double east_km);
  // Centring: 0 free, 1 MONI 1, 2 user position, 3 one jump to the alarm position.
  void SetCentreMode(int mode) { s_.CentreMode = mode; }
  // The user acted on the map at `now` (seconds of the monotonic wait clock).
  void NoteMapInteraction(double now) { s_.LastMapInteraction = now; }
  // The map was moved away from the own position at `now`: it stays there until
  // the user asks for the own position again (FollowOwnPositionAgain).
  void NoteMapMovedByUser(double now) {
    s_.MapMovedByUser = 1;
    s_.LastMapInteraction = now;
  }
  void FollowOwnPositionAgain() { s_.MapMovedByUser = 0; }
  // The GPS step's start: a map the user moved away counts as acted on at `now`.
  void HoldMovedMap(double now) {
    if (s_.MapMovedByUser == 1) s_.LastMapInteraction = now;
  }
  // The next drawing centres on the own object once.
  void CentreOnObjectOnce() { s_.CentreOnObject = 1; }
  // 1 while the picture viewer shows a picture instead of the map.
  void SetPictureMode(int mode) { s_.PictureMode = mode; }
  // MapLock of the INFO panel: 1 while the map is tied to the panel's report
  // (the MAP button's caption reads "MAP L"), 0 otherwise.
  int MapLock() const { return map_lock_; }
  void SetMapLock(int lock) { map_lock_ = lock; }
  // A scale level at zoom 1.
  void SetScale(double scale);
  // The size of the map picture as the layout made it; a size of 0 keeps the last one.
  void SetPictureSize(double width_px, double height_px);
  // The picture box's size as it is now (0 included: the box may be folded away).
  void TakePictureBoxSize(double width_px, double height_px);
  // The map system's UTM zone ("33"): zone number, central meridian and their texts.
  void SetMapZone(const std::string& zone_text);
  // The inputs kept by other owners, taken before a drawing or a press.
  void TakeInputs(const RedrawInputs& in);
  // The scale and zoom buttons (map/navigation.h); true when the map must be redrawn.
  bool ScaleOut();
  bool ScaleIn();
  bool ZoomOut();
  bool ZoomIn();
  bool ZoomReset();
  // A scale's folder chosen in its combo (map/navigation.h); true when the map
  // must be redrawn.
  bool ChooseFolder(int level, const std::string& folder);
  // QTH OK: the centre becomes the user's position, which tells the view-changed
  // listeners; the settings lines to patch (UUN, UUE).
  std::vector<std::pair<std::string, std::string>> TakeCentreAsUserPosition();
  // The switches of the map's buttons: the grids on or off, the circles as their
  // box, the picture markers on or off, the POIs' next mode (off, points, points
  // and texts) and the background's next brightness; the last two give the new mode.
  void ToggleGrid() { s_.GridOn = s_.GridOn == 1 ? 0 : 1; }
  void SetCirclesShown(bool shown) { s_.CirclesOn = shown ? 1 : 0; }
  void TogglePictureMarkers() { s_.PictureDisplay ^= 1; }
  int StepPoiDisplayMode();
  int StepBackgroundMode();
  // The palette ink marked in the picture (-1: none).
  void MarkInk(int ink) { s_.Palette.markedInk = ink; }
  // A press on the map at pixel (x, y) (map/navigation.h's PressOnMap).
  PressResult PressAt(int button, double x, double y, const std::string& picture_name);
  // The mouse cursor over the map at pixel (x, y); its read-out is not shown yet.
  void SetCursorPixel(double x, double y) {
    s_.CursorX = x;
    s_.CursorY = y;
  }
  // The selected point (where a right press searches and a POI goes).
  void SelectPoint(double north_km, double east_km) {
    s_.SelectedNorth = north_km;
    s_.SelectedEast = east_km;
  }
  void SelectCentre() { SelectPoint(s_.CentreNorth, s_.CentreEast); }
  // The next drawing is the one the map save writes to a file (MapSaveDrawing).
  void DrawNextForSaving() { s_.MapSaveDrawing = 1; }

  // The view-changed signal: each listener runs after every drawing (the view may
  // have moved: centring, bounds, scale) and after a named change of the centre or
  // the user's position, and after a press on the map that moved them without a drawing.
  void OnViewChanged(std::function<void(const MapState&)> listener) { listeners_.push_back(std::move(listener)); }
  void NotifyViewChanged();
  MapOutputs& outputs() { return out_; }
  // The window around the map and the map's tools; nullptr: none (a map without
  // a window, as the benchmarks and the map's own tests draw it).
  void SetDrawSteps(MapDrawSteps* steps);
  void SetPictureSteps(MapPictureSteps* steps);
  // Where the circles take Fopt at their compass points (empty: no Fopt shown).
  void SetFopt(FoptOf fopt) { fopt_ = std::move(fopt); }
  // Drawings of the map picture since the display was made (picture mode draws none).
  int drawings() const { return drawings_; }
  // The layers in their drawing order; the station passes add theirs here.
  LayerStack& layers() { return layers_; }
  MapIndex& index() { return index_; }
  TileCache& cache() { return cache_; }
  const QImage& picture() const { return picture_; }
  const QImage& base_picture() const { return base_; }
  // The view of the last drawing.
  const MapView& view() const { return view_; }

  // The per-scale settings (folder suffixes); kept for rebuilds.
  void SetFolderSettings(const std::array<std::string, kLevels>& suffixes) { suffixes_ = suffixes; }
  // Rebuilds the index and takes each scale's chosen folder into its combo text.
  void BuildMapIndex();
  void DrawMap();
  void MarkAvailableScales();

  // Read-outs.
  void ShowCentrePosition();
  void ShowCursorPosition();
  void ShowMoniOnePosition();
  // A left click on a read-out pair (0 centre, 1 cursor, 2 MONI 1): steps its
  // system. True when the map is to be redrawn (the grids follow the system).
  bool StepReadoutSystem(int pair);
  int rebuilds() const { return rebuilds_; }

 private:
  void RegisterLayers();
  MapView MakeView() const;
  GridSettings GridFor() const;
  void ResolveFolders();

  std::filesystem::path root_;
  MapState s_;
  MapOutputs out_;
  MapDrawSteps* draw_steps_;
  MapPictureSteps* picture_steps_;
  FoptOf fopt_;
  int drawings_ = 0;
  MapIndex index_;
  TileCache cache_;
  std::array<std::string, kLevels> suffixes_;
  QImage picture_, base_;
  MapView view_;
  std::filesystem::path folder_path_, base_path_;
  TileLayer tiles_{cache_};
  TileLayer base_tiles_{cache_};
  GridLayer grids_;
  CirclesLayer circles_;
  TileFramesLayer frames_{index_};
  PictureLayer pictures_;
  GpsTrackLayer track_;
  PoiLayer pois_;
  MarkersLayer markers_;
  CentreCrossLayer cross_;
  LayerStack layers_;
  int rebuilds_ = 0;
  int map_lock_ = 0;  // MapLock of the INFO panel
  std::vector<std::function<void(const MapState&)>> listeners_;
};

// The map tooltip with the scale tag of the base folder brought up to date.
std::string TooltipWithScaleTag(std::string tooltip, const std::string& base_folder);

}  // namespace zeblon::map
