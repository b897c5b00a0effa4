/*
 * Builds the per-redraw settings of the station passes and hooks the MONI ALL and MONI 1 drawings
 * into the map's layer stack. Attach stores one draw callback in each pass layer, and each
 * callback refreshes settings_ from the controls and the shell's colour depth before it renders.
 * Both layers were given settings_ and sheets_ at construction. The destructor takes the passes
 * out of the stack again, but only after Attach has run.
 */
#include "stations/station_layers.h"

#include <QPoint>
#include <algorithm>

namespace zeblon::stations {

using map::MapView;

// directOnly and colourDepth come from the caller; every other field is read from the switches s.
StationDrawSettings StationDrawSettings::From(const StationSwitches& s, bool directOnly, int colourDepth) {
  StationDrawSettings d;
  d.moniAllLevel = s.Level();
  d.wxLevel = s.WxLevel();
  d.filterMask = s.FilterMask();
  d.mobileFilter = s.MobileFilter();
  d.directOnly = directOnly;
  d.moniOneLevel = s.MoniOneLevel();
  d.colourDepth = colourDepth;
  return d;
}

// The initialisers rely on the header's declaration order: settings_ and sheets_ are declared
// before all_ and one_, so both layers receive objects that already exist.
StationPasses::StationPasses(const reception::ReceptionState& state, std::filesystem::path programFolder,
                             std::function<reception::LocalTime()> now, const StationSwitchControls& controls,
                             const ShellState& shell, MoniOneReadoutsView& readouts, StationPassesWindow& window)
    : st_(state),
      controls_(controls),
      shell_(shell),
      readouts_(readouts),
      window_(window),
      sheets_(std::move(programFolder)),
      all_(state.stations, state.alarm, state.settings().moniOneCall, settings_, sheets_, now),
      one_(state.stations, settings_, sheets_, now) {}

// Without Attach map_ stays null and the map's stack holds nothing of this object to remove.
StationPasses::~StationPasses() {
  if (map_ == nullptr) return;
  map_->layers().Remove(&all_pass_);
  map_->layers().Remove(&one_pass_);
}

void StationPasses::Attach(map::MapDisplay& map) {
  // A second Attach is ignored, so the passes are never added twice and stay bound to the first
  // map.
  if (map_ != nullptr) return;
  map_ = &map;
  all_pass_.draw = [this](QPainter& p, const MapView& v) {
    settings_ = controls_.DrawSettings(shell_.ColourDepth);
    if (settings_.moniAllLevel >= 4 || settings_.moniOneLevel >= 4) sheets_.Reload();  // a replaced sheet shows at once
    p.setFont(map::MapFont());
    window_.Busy(true);
    all_.render(p, v);
    window_.Busy(false);
  };
  one_pass_.draw = [this](QPainter& p, const MapView& v) {
    // The map's MONI 1 pixel is read as long and clamped to +/-4000 before the int cast, so a
    // value of 100000 becomes 4000 rather than overflowing the int.
    const long x = map_->state().MoniOnePixelX, y = map_->state().MoniOnePixelY;
    settings_ = controls_.DrawSettings(shell_.ColourDepth);
    readouts_.Show(MoniOneReadoutsOf(st_));
    // Only the MONI 1 level counts here, while the MONI ALL pass also reloads for a MONI ALL level
    // of 4 or more.
    if (settings_.moniOneLevel >= 4) sheets_.Reload();
    p.setFont(map::MapFont());
    one_.SetStationPixel(
        QPoint(static_cast<int>(std::clamp<long>(x, -4000, 4000)), static_cast<int>(std::clamp<long>(y, -4000, 4000))));
    window_.Busy(true);
    one_.render(p, v);
    window_.Busy(false);
  };
  map.layers().Add(map::LayerPlace::kMoniAll, &all_pass_);
  map.layers().Add(map::LayerPlace::kMoniOne, &one_pass_);
}

}  // namespace zeblon::stations
