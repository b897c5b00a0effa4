/*
 * Answers right-click lookups by testing stored entries against a square around the clicked point
 * in map kilometres: received stations, pictures, and track or POI lines. Each finder walks its
 * whole list with no early exit, so a later match overwrites an earlier one, and reports a 1-based
 * slot with 0 for no hit. The station finder also turns a record's symbol into a class and checks
 * it against the filter mask.
 */
#include "map/finders.h"

#include <cmath>

#include "geodesy/text.h"
#include "map/layers/overlay_layers.h"
#include "map/picture_page.h"
#include "settings/text_files.h"
#include "reception/station_record.h"
#include "reception/symbol_table.h"

namespace zeblon::map {
namespace {

// Classes outside 0 to 4 give bit 0, so the mask test in FindStationAt always rejects such a
// record.
int MaskBitOfClass(int station_class) {
  switch (station_class) {
    case 2: return 1;
    case 1: return 2;
    case 0: return 4;
    case 3: return 8;
    case 4: return 16;
    default: return 0;
  }
}

}  // namespace

// This is ten pixels in kilometres: at 250 m per pixel, r is 2.5 km.
double FinderRadiusKm(double metres_per_pixel) { return metres_per_pixel / 100.0; }

// At 249.5 m per pixel, rounding gives 250 and trunc(2.5) gives 2, so r is 2.5 km. A non-finite
// scale gives r = 0.5 km.
double PictureFinderRadiusKm(double metres_per_pixel) {
  const double whole = RoundHalfEven(metres_per_pixel);
  const double hundreds = std::isfinite(whole) ? std::trunc(whole / 100.0) : 0;
  return 0.5 + hundreds;
}

// Both comparisons are strict, so a point exactly r away is not a hit, and an r of 0 or less
// matches nothing.
bool InFinderSquare(double north, double east, double selected_north, double selected_east, double r) {
  return std::fabs(east - selected_east) < r && std::fabs(north - selected_north) < r;
}

// An object returns 3 before the symbol is read. A symbol shorter than two characters, or an index
// outside the table, falls back to the class of the no-symbol row.
int StationClassOfRecord(std::string_view record) {
  const reception::RecordView r(record);
  if (r.IsObject()) return 3;
  const std::string_view symbol = r.SymbolView();
  const auto& table = reception::StandardSymbolTable();
  if (symbol.size() >= 2) {
    const int index = reception::SymbolIndexOf(symbol[0], symbol[1]);
    if (index >= 0 && index < reception::kSymbolTableRows) return reception::SymbolClassOf(table[index]);
  }
  return reception::SymbolClassOf(reception::kNoSymbolRow);
}

StationHit FindStationAt(std::span<const std::string> moni_one_track, std::string_view moni_one_call,
                         std::span<const std::string> moni_all_log, double selected_north, double selected_east,
                         double metres_per_pixel, const StationFilter& filter) {
  const double r = FinderRadiusKm(metres_per_pixel);
  const auto at = [&](const std::string& rec) {
    const reception::RecordView v(rec);
    return InFinderSquare(v.NorthKm(), v.EastKm(), selected_north, selected_east, r);
  };
  StationHit hit;
  // Any track hit returns before the log is searched, and the last matching track record is the
  // one kept.
  for (std::size_t i = 0; i < moni_one_track.size(); ++i) {
    if (!at(moni_one_track[i])) continue;
    hit.index = long(i) + 1;
    hit.moniOne = true;
    hit.call = std::string(moni_one_call);
    hit.record = moni_one_track[i];
  }
  if (hit.moniOne) return hit;
  for (std::size_t i = 0; i < moni_all_log.size(); ++i) {
    const std::string& rec = moni_all_log[i];
    if (!at(rec)) continue;
    const reception::RecordView v(rec);
    const std::string call = v.Call();
    // A report without a call is skipped. With directOnly set, any record with a non-empty via
    // path is skipped too.
    if (call.empty()) continue;
    if (filter.directOnly && !v.ViaView().empty()) continue;
    if ((filter.mask & MaskBitOfClass(StationClassOfRecord(rec))) == 0) continue;
    hit.index = long(i) + 1;
    hit.call = call;
    hit.record = rec;
  }
  return hit;
}

int FindPictureAt(std::span<const std::string> names, double selected_north, double selected_east,
                  double metres_per_pixel) {
  const double r = PictureFinderRadiusKm(metres_per_pixel);
  int found = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const PicturePlace p = PictureCentre(names[i]);
    if (InFinderSquare(p.north, p.east, selected_north, selected_east, r)) found = int(i) + 1;
  }
  return found;
}

LineHit FindLineAt(std::span<const std::string> lines, double selected_north, double selected_east,
                   double metres_per_pixel) {
  const double r = FinderRadiusKm(metres_per_pixel);
  LineHit hit;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!InFinderSquare(LineNorth(lines[i]), LineEast(lines[i]), selected_north, selected_east, r)) continue;
    hit.index = long(i) + 1;
    hit.text = LineFinderText(lines[i]);
  }
  return hit;
}

bool TextHoldsLink(std::string_view text) {
  return text.find('{') != std::string_view::npos && text.find('}') != std::string_view::npos;
}

}  // namespace zeblon::map
