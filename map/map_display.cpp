/*
 * Keeps the map's one state, its folders, index, tile cache and layer stack, and draws the map
 * into an image. Named changes edit the state; SetCentre, SetUserPosition,
 * TakeCentreAsUserPosition and every DrawMap tell the view-changed listeners. DrawMap reads the
 * state (after TakeInputs has copied in the other owners' values), sets up and switches each
 * layer, renders the stack, and leaves what the window shows beside the picture in the outputs.
 * The window is reached only through the draw-steps and picture-steps pointers, which fall back to
 * a shared do-nothing object, so a drawing never needs a window. SetFolders comes before
 * BuildMapIndex.
 */
#include "map/map_display.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "geodesy/text.h"
#include "map/map_tile.h"
#include "map/navigation.h"
#include "platform/memory.h"
#include "platform/paths.h"
#include "settings/text_files.h"

namespace zeblon::map {

namespace fs = std::filesystem;

// The tag is the base folder's last five characters, or the whole folder when shorter. With base
// folder "/maps/M0050", "Scale M0001" becomes "Scale M0050", and "Scale," becomes "Scale, M0050".
// An empty or all-blank tooltip stays empty.
std::string TooltipWithScaleTag(std::string tooltip, const std::string& base_folder) {
  tooltip = Trim(tooltip);
  if (tooltip.empty()) return tooltip;
  const std::string tag = base_folder.size() >= 5 ? base_folder.substr(base_folder.size() - 5) : base_folder;
  // Only a tooltip whose fifth character from the end is 'M' has its last five characters swapped
  // for the tag.
  if (tooltip.size() >= 5 && tooltip[tooltip.size() - 5] == 'M') tooltip = tooltip.substr(0, tooltip.size() - 5) + tag;
  // The language texts end the tooltip with ", " (trimmed to ","): the tag follows it.
  if (tooltip.size() >= 1 && tooltip.back() == ',') tooltip += " " + tag;
  return tooltip;
}

namespace {

// A map without a window around it (the benchmarks, the map's own tests): no
// caption, pointer, focus, MONI 1 line or timer to serve, no viewer or sun curve.
class NoWindow final : public MapDrawSteps, public MapPictureSteps {
 public:
  void InfoMapCaption(const std::string&) override {}
  void Busy(bool) override {}
  void Focus() override {}
  void ShowMoniOneLine() override {}
  void DrawingDone() override {}
  void HideSunCurve() override {}
  void ShowPicture() override {}
};

// One shared instance, made on first use, serves both ports of every display without a window.
NoWindow& NoWindowAround() {
  static NoWindow none;
  return none;
}

}  // namespace

// Without folders: empty root and default index; the layers are registered as in the other
// constructor.
MapDisplay::MapDisplay() : draw_steps_(&NoWindowAround()), picture_steps_(&NoWindowAround()) { RegisterLayers(); }

// root_ is declared before index_, so it copies map_root before index_ takes the moved path.
MapDisplay::MapDisplay(fs::path map_root, fs::path index_folder)
    : root_(map_root),
      draw_steps_(&NoWindowAround()),
      picture_steps_(&NoWindowAround()),
      index_(std::move(map_root), std::move(index_folder)) {
  RegisterLayers();
}

void MapDisplay::SetDrawSteps(MapDrawSteps* steps) {
  // A null pointer falls back to the do-nothing object, so DrawMap calls the steps without checks.
  // The cast gives both branches one type.
  draw_steps_ = steps != nullptr ? steps : static_cast<MapDrawSteps*>(&NoWindowAround());
}

void MapDisplay::SetPictureSteps(MapPictureSteps* steps) {
  picture_steps_ = steps != nullptr ? steps : static_cast<MapPictureSteps*>(&NoWindowAround());
}

// The stack keeps each layer by address, which is why the display cannot be copied. The MONI ALL
// place is not registered here; DrawMap only switches it, and the station passes add their layers
// through layers().
void MapDisplay::RegisterLayers() {
  layers_.Add(LayerPlace::kTiles, &tiles_);
  layers_.Add(LayerPlace::kGrids, &grids_);
  layers_.Add(LayerPlace::kCircles, &circles_);
  layers_.Add(LayerPlace::kTileFrames, &frames_);
  layers_.Add(LayerPlace::kPictures, &pictures_);
  layers_.Add(LayerPlace::kGpsTrack, &track_);
  layers_.Add(LayerPlace::kPois, &pois_);
  layers_.Add(LayerPlace::kCentreCross, &cross_);
  layers_.Add(LayerPlace::kMarkers, &markers_);
}

void MapDisplay::SetFolders(fs::path map_root, fs::path index_folder) {
  // Same folders: a no-op, so the index's files and the cache survive. Otherwise the old index
  // deletes its own files first, and the cache is cleared, since its tiles came from the old root.
  if (map_root == root_ && index_folder == index_.index_folder()) return;
  index_.DeleteOwnFiles();
  root_ = map_root;
  index_ = MapIndex(std::move(map_root), std::move(index_folder));
  cache_.Clear();
}

void MapDisplay::BuildMapIndex() {
  ++rebuilds_;
  // Each combo text is overwritten with the index's choice. MarkAvailableScales puts back the
  // user's choices that still exist.
  index_.Build(suffixes_);
  for (int level = 0; level < kLevels; ++level) s_.ComboText[level] = index_.Chosen(level);
}

void MapDisplay::SetCentre(double north_km, double east_km) {
  s_.CentreNorth = north_km;
  s_.CentreEast = east_km;
  NotifyViewChanged();
}

void MapDisplay::SetUserPosition(double north_km, double east_km) {
  s_.UserNorth = north_km;
  s_.UserEast = east_km;
  NotifyViewChanged();
}

// At zoom 1 the metres per pixel equal the scale level, so 5000 gives 5000. No listener is told.
void MapDisplay::SetScale(double scale) {
  s_.MapScale = scale;
  s_.MetresPerPixel = scale;
  s_.ZoomFactor = 1;
}

void MapDisplay::SetPictureSize(double width_px, double height_px) {
  // A zero or negative side keeps the last size; TakePictureBoxSize takes zero as it comes.
  if (width_px <= 0 || height_px <= 0) return;
  s_.MapWidthPx = width_px;
  s_.MapHeightPx = height_px;
}

void MapDisplay::TakePictureBoxSize(double width_px, double height_px) {
  s_.MapWidthPx = width_px;
  s_.MapHeightPx = height_px;
}

// A one-way copy. The spans only point at the owners' TRK and POI lines, so those lines must stay
// alive until the drawing that uses them.
void MapDisplay::TakeInputs(const RedrawInputs& in) {
  s_.ObjectName = in.objectName;
  s_.ObjectNorth = in.objectNorth;
  s_.ObjectEast = in.objectEast;
  s_.TwipsPerPixelX = in.twipsPerPixelX;
  s_.TwipsPerPixelY = in.twipsPerPixelY;
  s_.MoniAllDisplayLevel = in.moniAllDisplayLevel;
  s_.ObjectBeaconOn = in.objectBeaconOn;
  s_.TrackLines = in.trackLines;
  s_.PoiLines = in.poiLines;
  s_.MoniAllCount = in.moniAllCount;
  s_.MoniOneCount = in.moniOneCount;
  s_.MoniOneNorth = in.moniOneNorth;
  s_.MoniOneEast = in.moniOneEast;
  s_.MoniAllLimit = in.moniAllLimit;
  s_.MoniOneTrackLimit = in.moniOneTrackLimit;
  s_.AlarmNorthText = in.alarmNorthText;
  s_.AlarmEastText = in.alarmEastText;
  s_.TrackShown = in.trackShown;
  s_.ComboText = in.comboText;
  s_.TileFramesShown = in.tileFramesShown;
  s_.InfoPanelVisible = in.infoPanelVisible;
  s_.GpsFixMoved = in.gpsFixMoved;
  s_.GpsNorth = in.gpsNorth;
  s_.GpsEast = in.gpsEast;
}

// Each delegates to the navigation step on the whole state; true means the map must be redrawn.
bool MapDisplay::ScaleOut() { return map::ScaleOut(s_); }
bool MapDisplay::ScaleIn() { return map::ScaleIn(s_); }
bool MapDisplay::ZoomOut() { return map::ZoomOut(s_); }
bool MapDisplay::ZoomIn() { return map::ZoomIn(s_); }
bool MapDisplay::ZoomReset() { return map::ZoomReset(s_); }

bool MapDisplay::ChooseFolder(int level, const std::string& folder) { return map::ChooseFolder(s_, level, folder); }

std::vector<std::pair<std::string, std::string>> MapDisplay::TakeCentreAsUserPosition() {
  // The settings lines come back to the caller; the listeners see the new user position first.
  auto entries = SetQthToCentre(s_);
  NotifyViewChanged();
  return entries;
}

int MapDisplay::StepPoiDisplayMode() {
  // Cycles 0, 1, 2, 0; the background mode below steps the same way.
  s_.PoiDisplayMode = (s_.PoiDisplayMode + 1) % 3;
  return s_.PoiDisplayMode;
}

int MapDisplay::StepBackgroundMode() {
  s_.Palette.backgroundMode = (s_.Palette.backgroundMode + 1) % 3;
  return s_.Palette.backgroundMode;
}

PressResult MapDisplay::PressAt(int button, double x, double y, const std::string& picture_name) {
  return PressOnMap(s_, button, x, y, picture_name);
}

// The leading number gives the zone and the meridian: "33" gives zone 33 and meridian 33*6-183 =
// 15; "32" gives 9.
void MapDisplay::SetMapZone(const std::string& zone_text) {
  s_.MapZoneText = zone_text;
  const double zone = LeadingNumber(zone_text);
  s_.Zone = zone > 0 ? static_cast<int>(zone) : 33;
  s_.MapCentralMeridian = LeadingNumber(zone_text) * 6 - 183;
  s_.MapMeridianText = MeridianText(s_.MapCentralMeridian);
}

void MapDisplay::NotifyViewChanged() {
  // Each listener runs in the order it was added and gets the state as it is now.
  for (const auto& listener : listeners_) listener(s_);
}

// Normalised holds centre, zoom and size within their bounds; DrawMap writes its values back into
// the state.
MapView MapDisplay::MakeView() const {
  MapView v =
      MapView::Of(s_.CentreNorth, s_.CentreEast, s_.MapScale, s_.ZoomFactor, s_.MapWidthPx, s_.MapHeightPx, s_.Zone);
  v.centralMeridian = s_.MapCentralMeridian;
  v.falseEastingM = s_.MapFalseEasting;
  return v.Normalised();
}

// A scale with no level (negative) keeps the folder in use. The base folder is the first five
// characters of the folder name: "ABCDEsat" has base "ABCDE".
void MapDisplay::ResolveFolders() {
  const int level = ScaleLevel(s_.MapScale);
  if (level >= 0) s_.CurrentMapFolder = s_.ComboText[level];
  s_.MapFolderPath = root_.string() + "/" + s_.CurrentMapFolder;
  const std::string base = s_.CurrentMapFolder.substr(0, std::min<std::size_t>(5, s_.CurrentMapFolder.size()));
  s_.MapBaseFolder = root_.string() + "/" + base;
  folder_path_ = s_.CurrentMapFolder.empty() ? fs::path() : index_.FolderPath(s_.CurrentMapFolder);
  // A folder path that does not exist is resolved; if it cannot be, the same path is kept.
  if (!folder_path_.empty() && !fs::exists(folder_path_)) folder_path_ = platform::ResolveOrSame(folder_path_);
  base_path_ = base.empty() ? fs::path() : platform::ResolveOrSame(root_ / base);
}

// The grids drawn are the systems chosen by the three read-out pairs; systems outside 0–4 are
// ignored. Systems 1–4 need the centre in latitude and longitude, and 2–4 also its converted
// texts, parsed by their leading numbers.
GridSettings MapDisplay::GridFor() const {
  GridSettings g;
  for (int pair = 0; pair < 3; ++pair) {
    const int sys = s_.ReadoutSystem[pair];
    if (sys >= 0 && sys < 5) g.systems[sys] = true;
  }
  g.gkCentralMeridian = s_.Zones.gkCentralMeridian;
  g.ownZoneCentralMeridian = s_.Zones.ownZoneCentralMeridian;
  if (g.systems[1] || g.systems[2] || g.systems[3] || g.systems[4]) {
    try {
      const MapPoint p = ConvertMapKmToLatLon(s_.CentreNorth, s_.CentreEast, s_.MapCentralMeridian, s_.MapFalseEasting);
      g.centre.lat = p.latitude;
      g.centre.lon = p.longitude;
      if (g.systems[2] || g.systems[3] || g.systems[4]) {
        const AllSystemsTexts t = ConvertLatLonToAllSystems(p.latitude, p.longitude, s_.Zones, s_.MapFalseEasting);
        g.centre.gkNorth = LeadingNumber(t.gkNorth);
        g.centre.gkEast = LeadingNumber(t.gkEast);
        g.centre.ownNorth = LeadingNumber(t.ownZoneNorth);
        g.centre.ownEast = LeadingNumber(t.ownZoneEast);
        g.centre.rt90North = LeadingNumber(t.rt90North);
        g.centre.rt90East = LeadingNumber(t.rt90East);
      }
    } catch (const geodesy::GeodesyError&) {
      // A failed conversion leaves only system 0's grid.
      g.systems[1] = g.systems[2] = g.systems[3] = g.systems[4] = false;
    }
  }
  return g;
}

void MapDisplay::DrawMap() {
  // The INFO panel's MAP caption; in picture mode only the picture.
  draw_steps_->InfoMapCaption(map_lock_ == 1 ? "MAP L" : "MAP");
  picture_steps_->HideSunCurve();
  // The scale row shows only after a drawing that marks it: never over the INFO
  // panel's record line, which shares its row.
  out_.ScaleFrameShown = false;
  // Picture mode draws no map and counts no drawing, but the timer, viewer, pointer and listeners
  // are served as after a drawing.
  if (s_.PictureMode == 1) {
    draw_steps_->DrawingDone();
    picture_steps_->ShowPicture();
    draw_steps_->Busy(false);
    NotifyViewChanged();
    return;
  }
  // The busy pointer; a moving GPS fix is the user's position.
  draw_steps_->Busy(true);
  // The GPS fix replaces the user position before the centring, so centring mode 2 follows it.
  if (s_.GpsFixMoved == 1) {
    s_.UserNorth = s_.GpsNorth;
    s_.UserEast = s_.GpsEast;
  }
  // The centring: a later rule overrides an earlier one.
  out_.UntickCentringOptions = false;
  // A MONI 1 position with either coordinate 0 counts as none. A later rule overrides an earlier
  // one: the object beats modes 1 and 2, and mode 3 beats all.
  if (s_.CentreMode == 1 && s_.MoniOneNorth != 0 && s_.MoniOneEast != 0) {
    s_.CentreNorth = s_.MoniOneNorth;
    s_.CentreEast = s_.MoniOneEast;
  }
  if (s_.CentreMode == 2) {
    s_.CentreNorth = s_.UserNorth;
    s_.CentreEast = s_.UserEast;
  }
  if (s_.CentreOnObject == 1) {
    s_.CentreNorth = s_.ObjectNorth;
    s_.CentreEast = s_.ObjectEast;
  }
  // Mode 3 falls back to 0, so the jump to the alarm position happens once. It also leaves picture
  // mode and asks the window to untick the centring options.
  if (s_.CentreMode == 3) {
    out_.UntickCentringOptions = true;
    s_.PictureMode = 0;
    s_.CentreMode = 0;
    s_.CentreNorth = LeadingNumber(s_.AlarmNorthText);
    s_.CentreEast = LeadingNumber(s_.AlarmEastText);
  }
  // The focus.
  draw_steps_->Focus();
  // The view holds centre, zoom and size within their bounds.
  ResolveFolders();
  // The centre, zoom and scale are written back as the view holds them, so the read-outs and
  // listeners see what was drawn.
  view_ = MakeView();
  s_.CentreNorth = view_.centreNorthKm;
  s_.CentreEast = view_.centreEastKm;
  s_.ZoomFactor = view_.zoom;
  s_.MapScale = view_.scale;
  s_.MetresPerPixel = view_.MetresPerPixel();
  s_.PixelsPerKm = view_.PixelsPerKm();
  s_.ViewNorthMin = view_.ViewNorthMin();
  s_.ViewNorthMax = view_.ViewNorthMax();
  s_.ViewEastMin = view_.ViewEastMin();
  s_.ViewEastMax = view_.ViewEastMax();
  const int w = static_cast<int>(view_.widthPx), h = static_cast<int>(view_.heightPx);
  // The image is made again only when the size changes, and it is at least 1x1, since a folded box
  // may have zero size.
  if (picture_.width() != w || picture_.height() != h)
    picture_ = QImage(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
  // The grey shows wherever no tile is drawn.
  picture_.fill(QColor(80, 80, 80));
  QPainter p(&picture_);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.setFont(MapFont());
  // The tiles of this drawing, both mosaics, stay in the cache until the next one.
  cache_.BeginDrawing();
  // The layers for this drawing: each set up, each place switched on or off.
  s_.Palette.frameClosed = false;
  // With no resolved folder the tiles are read from the root.
  tiles_.SetFolder(folder_path_.empty() ? root_ / "" : folder_path_);
  tiles_.SetPaletteState(&s_.Palette);
  tiles_.SetSaveDrawing(s_.MapSaveDrawing == 1);
  // Each optional layer is switched every drawing, so a switch turned off hides it; it is set up
  // only while shown.
  layers_.SetShown(LayerPlace::kGrids, s_.GridOn == 1);
  if (s_.GridOn == 1) {
    const GridSettings g = GridFor();
    grids_.Set(g);
    // Only system 1's conversion gives the centre latitude; a failed one has cleared it.
    if (g.systems[1]) {
      s_.CentreLat = g.centre.lat;
      s_.CentreLon = g.centre.lon;
    }
  }
  layers_.SetShown(LayerPlace::kCircles, s_.CirclesOn == 1);
  if (s_.CirclesOn == 1) {
    const double cm = s_.MapCentralMeridian, fe = s_.MapFalseEasting;
    // The meridian and false easting are captured by value, so the circles convert with this
    // drawing's zone; a failed conversion gives 0, 0.
    circles_.SetConversions(
        [cm, fe](double n, double e, double& lat, double& lon) {
          try {
            const MapPoint pt = ConvertMapKmToLatLon(n, e, cm, fe);
            lat = pt.latitude;
            lon = pt.longitude;
          } catch (const geodesy::GeodesyError&) {
            lat = lon = 0;
          }
        },
        fopt_);
  }
  // The tile frames are hidden while the INFO panel is visible.
  layers_.SetShown(LayerPlace::kTileFrames, !s_.InfoPanelVisible);
  if (!s_.InfoPanelVisible) frames_.Set(s_.TileFramesShown, s_.ComboText);
  layers_.SetShown(LayerPlace::kMoniAll, s_.MoniAllDisplayLevel > 0);
  layers_.SetShown(LayerPlace::kPictures, (s_.PictureDisplay & 1) != 0);
  if ((s_.PictureDisplay & 1) != 0) pictures_.Set(index_.Pictures(), s_.PictureMarkerColour);
  layers_.SetShown(LayerPlace::kGpsTrack, s_.TrackShown == 1);
  if (s_.TrackShown == 1) track_.Set(s_.TrackLines, s_.OwnTrackColour);
  layers_.SetShown(LayerPlace::kPois, s_.PoiDisplayMode > 0);
  if (s_.PoiDisplayMode > 0) pois_.Set(s_.PoiLines, s_.PoiDisplayMode, s_.PoiColour, s_.TwipsPerPixelX);
  // MONI 1 at the centre when the map follows it, else at its position, where a
  // free map shows the centre cross.
  layers_.SetShown(LayerPlace::kCentreCross, s_.CentreMode == 0);
  // Following MONI 1, its marker sits at the centre pixel, rounded half-even. Otherwise its
  // position is cast to whole pixels, cutting any fraction.
  if (s_.CentreMode == 1) {
    s_.MoniOnePixelX = static_cast<long>(RoundHalfEven(view_.CentreX()));
    s_.MoniOnePixelY = static_cast<long>(RoundHalfEven(view_.CentreY()));
  } else {
    s_.MoniOnePixelX = static_cast<long>(view_.PixelX(s_.MoniOneEast));
    s_.MoniOnePixelY = static_cast<long>(view_.PixelY(s_.MoniOneNorth));
  }
  MarkerSettings m;
  m.userNorth = s_.UserNorth;
  m.userEast = s_.UserEast;
  m.gpsMoved = s_.GpsFixMoved == 1;
  m.ownTrackColour = s_.OwnTrackColour;
  m.objectName = s_.ObjectName;
  m.objectNorth = s_.ObjectNorth;
  m.objectEast = s_.ObjectEast;
  m.objectSent = s_.ObjectBeaconOn == 1;
  m.twipsPerPixelX = s_.TwipsPerPixelX;
  markers_.Set(m);
  // The stack, lowest place first.
  layers_.render(p, view_);
  p.end();
  // Memory goes back to the system only if a tile layer let some go.
  bool parts_let_go = tiles_.let_go();
  // The plain folder's mosaic beneath a map of another type.
  if (!base_path_.empty() && s_.MapBaseFolder != s_.MapFolderPath) {
    if (base_.width() != picture_.width() || base_.height() != picture_.height())
      base_ = QImage(picture_.size(), QImage::Format_RGB32);
    base_.fill(QColor(80, 80, 80));
    QPainter bp(&base_);
    base_tiles_.SetFolder(base_path_);
    base_tiles_.SetPaletteState(nullptr);
    base_tiles_.render(bp, view_);
    parts_let_go = parts_let_go || base_tiles_.let_go();
  }
  // The memory the drawing let go goes back to the system after it: that of the
  // tiles dropped and the files read (the cache's), and that of the coloured
  // parts of the drawing before that this one did not show again.
  cache_.EndDrawing();
  if (parts_let_go) platform::GiveFreedMemoryBackSoon();
  // The read-outs.
  ShowCentrePosition();
  ShowCursorPosition();
  ShowMoniOnePosition();
  // The scale text and the gauges.
  out_.ScaleText = ScaleBarText(s_.MetresPerPixel);
  out_.Gauge = GaugesFor(s_.MoniAllCount, s_.MoniAllLimit, s_.MoniOneCount, s_.MoniOneTrackLimit, s_.TwipsPerPixelX);
  // The scale marks.
  MarkAvailableScales();
  // The end of a drawing.
  s_.MapDrawnOnce = 1;
  draw_steps_->Busy(false);
  // While centring on the own object the timer is not switched on. Clearing the flag keeps that
  // centring to this one drawing.
  if (s_.CentreOnObject != 1) draw_steps_->DrawingDone();
  s_.CentreOnObject = 0;
  out_.Tooltip = TooltipWithScaleTag(out_.Tooltip, s_.MapBaseFolder);
  // Only this one drawing is written to a file.
  s_.MapSaveDrawing = 0;
  ++drawings_;
  // The listeners run last and see the state the drawing ends with.
  NotifyViewChanged();
}

void MapDisplay::MarkAvailableScales() {
  // While the INFO panel is visible the scale row stays hidden, as DrawMap left it.
  if (s_.InfoPanelVisible) return;
  out_.ScaleFrameShown = true;
  for (int level = 0; level < kLevels; ++level)
    out_.ComboColour[level] = kTileScales[level] == s_.MapScale ? QColor(224, 224, 0) : QColor(192, 192, 192);
  for (int level = 0; level < kLevels; ++level) {
    out_.BoxBackground[level] = QColor(128, 128, 128);
    const std::string name = CentreTileName(s_.CentreNorth, s_.CentreEast, kTileScales[level]);
    // No answer means the level's index file has gone. A false answer keeps the grey; a true one
    // lightens the box.
    const auto has = index_.HasTile(s_.ComboText[level], name);
    if (!has) {
      // The index file has gone: rebuild it, keeping the folders the user chose.
      const auto chosen = s_.ComboText;
      // After a rebuild the user's choices return only where the new folder lists still hold them.
      // The levels after this one keep the colours they had until the next drawing.
      BuildMapIndex();
      for (int l = 0; l < kLevels; ++l) {
        const auto& list = index_.Folders(l);
        if (std::find(list.begin(), list.end(), chosen[l]) != list.end()) s_.ComboText[l] = chosen[l];
      }
      return;
    }
    if (*has) out_.BoxBackground[level] = QColor(160, 192, 192);
  }
}

namespace {

ReadoutFrame FrameOf(const MapState& s) {
  ReadoutFrame f;
  f.mapCentralMeridian = s.MapCentralMeridian;
  f.mapFalseEasting = s.MapFalseEasting;
  // The zone text comes from the zone number, not from MapZoneText.
  f.mapZoneText = std::to_string(s.Zone);
  std::string meridian = NumberText(s.MapCentralMeridian);
  while (meridian.size() < 3) meridian = " " + meridian;
  f.mapMeridianText = meridian;
  f.zones = s.Zones;
  return f;
}

}  // namespace

void MapDisplay::ShowCentrePosition() {
  const auto c = ReadoutCaptionsFor(ReadoutPair::kCentre, s_.ReadoutSystem[0], s_.CentreNorth, s_.CentreEast,
                                    CentreValueText(s_.CentreNorth), CentreValueText(s_.CentreEast), FrameOf(s_));
  out_.Readouts[0] = c.north;
  out_.Readouts[1] = c.east;
  // The latitude and longitude are stored only when the pair's system converted the centre.
  if (c.converted) {
    s_.CentreLat = c.point.latitude;
    s_.CentreLon = c.point.longitude;
  }
}

void MapDisplay::ShowCursorPosition() {
  // The view is made from the state as it is now, not the last drawing's, so the cursor read-out
  // follows a scale or zoom change that has not been drawn yet.
  const MapView v = MakeView();
  const MapKm at = CursorPosition(v.centreNorthKm, v.centreEastKm, s_.CursorX, s_.CursorY, v.widthPx, v.heightPx,
                                  v.MetresPerPixel());
  s_.CursorNorth = at.north;
  s_.CursorEast = at.east;
  const auto c = ReadoutCaptionsFor(ReadoutPair::kCursor, s_.ReadoutSystem[1], s_.CursorNorth, s_.CursorEast,
                                    TrackedValueText(s_.CursorNorth), TrackedValueText(s_.CursorEast), FrameOf(s_));
  out_.Readouts[2] = c.north;
  out_.Readouts[3] = c.east;
}

void MapDisplay::ShowMoniOnePosition() {
  // The MONI 1 position is cut to whole metres in the state itself, not just in its text.
  s_.MoniOneNorth = CutToWholeMetres(s_.MoniOneNorth);
  s_.MoniOneEast = CutToWholeMetres(s_.MoniOneEast);
  const auto c = ReadoutCaptionsFor(ReadoutPair::kMoniOne, s_.ReadoutSystem[2], s_.MoniOneNorth, s_.MoniOneEast,
                                    TrackedValueText(s_.MoniOneNorth), TrackedValueText(s_.MoniOneEast), FrameOf(s_));
  out_.Readouts[4] = c.north;
  out_.Readouts[5] = c.east;
  draw_steps_->ShowMoniOneLine();
}

bool MapDisplay::StepReadoutSystem(int pair) {
  // A pair outside 0–2 changes nothing and asks for no redraw.
  if (pair < 0 || pair > 2) return false;
  s_.ReadoutSystem[pair] = NextReadoutSystem(s_.ReadoutSystem[pair], s_.MapCentralMeridian);
  if (s_.ReadoutSystem[0] != 0) {
    // The zones of the centre as it is now, not of the longitude an earlier
    // read-out left (0 before the centre was ever converted).
    try {
      const MapPoint c = ConvertMapKmToLatLon(s_.CentreNorth, s_.CentreEast, s_.MapCentralMeridian, s_.MapFalseEasting);
      s_.CentreLat = c.latitude;
      s_.CentreLon = c.longitude;
    } catch (const geodesy::GeodesyError&) {
    }
    // If the conversion fails, the zones follow the longitude a read-out left before.
    s_.Zones = ComputeZoneMeridians(s_.CentreLon);
  }
  // Only the clicked pair's read-out is shown again.
  if (pair == 0) ShowCentrePosition();
  if (pair == 1) ShowCursorPosition();
  if (pair == 2) ShowMoniOnePosition();
  // The grids follow the read-out systems, so a redraw is needed only while they are on.
  return s_.GridOn == 1;
}

}  // namespace zeblon::map
