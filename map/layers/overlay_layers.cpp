/*
 * Reads the fixed-column TRK and POI lines and the picture names and draws them as the GPS track,
 * POI marks and picture squares. Every layer converts km to pixels as floor((km - view edge +
 * 0.0001) * pixels per km) and bounds the result. The layers hold spans, so the caller's strings
 * must stay alive and unchanged until render.
 */
#include "map/layers/overlay_layers.h"

#include <algorithm>
#include <cmath>

#include <QPainterPath>

#include "geodesy/text.h"
#include "map/map_tile.h"
#include "settings/text_files.h"

namespace zeblon::map {

namespace {

const QColor kBlack(0, 0, 0);

// The characters of a line from `from` (0-based) on, `count` of them or as many as it has.
std::string_view Part(std::string_view line, std::size_t from, std::size_t count) {
  // A line ending before `from` gives an empty part; substr cuts count to what is left.
  if (line.size() <= from) return {};
  return line.substr(from, count);
}

double Bound(double v, double limit) { return std::clamp(v, -limit, limit); }

}  // namespace

// Zero-based offsets: northing at 1 to 9, easting at 10 to 18, the text from 19, the finder text
// from 20.
double LineNorth(std::string_view line) { return LeadingNumber(Part(line, 1, 9)); }
double LineEast(std::string_view line) { return LeadingNumber(Part(line, 10, 9)); }
std::string LineText(std::string_view line) { return Trim(Part(line, 19, std::string_view::npos)); }
std::string LineFinderText(std::string_view line) { return Trim(Part(line, 20, std::string_view::npos)); }

// Each segment is drawn four times in the point's colour, shifted one pixel left, right, up and
// down, then once in black: a 3-pixel band with a black centre.
void GpsTrackLayer::render(QPainter& painter, const MapView& v) {
  MapPen pen(painter, v.widthPx, v.heightPx);
  pen.SetFont(MapFont());
  const QColor green(144, 255, 208), first_label(0, 224, 224);
  double px = 0, py = 0;
  bool previous_skipped = true;
  const std::size_t count = lines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& line = lines_[i];
    const QColor c = line.size() > 34 ? green : colour_;
    const double n = LineNorth(line), e = LineEast(line);
    if (n == 0 && e == 0) {
      previous_skipped = true;
      continue;
    }
    // The 0.0001 keeps a value just below a pixel boundary from flooring one pixel short; ±32000
    // bounds the pixel.
    const double x = Bound(std::floor((e - v.ViewEastMin() + 0.0001) * v.PixelsPerKm()), 32000);
    const double y = Bound(std::floor((v.ViewNorthMax() - n + 0.0001) * v.PixelsPerKm()), 32000);
    // After a break the segment starts at the point itself, so the new piece begins as a dot.
    if (i == 0 || previous_skipped) {
      px = x;
      py = y;
    }
    previous_skipped = false;
    pen.Line(px - 1, py, x - 1, y, c);
    pen.Line(px + 1, py, x + 1, y, c);
    pen.Line(px, py - 1, x, y - 1, c);
    pen.Line(px, py + 1, x, y + 1, c);
    pen.Line(px, py, x, y, kBlack);
    // Two points on the same pixel get a plus of points in the colour with a black centre.
    if (x == px && y == py) {
      pen.Point(x, y - 1, c);
      pen.Point(x - 1, y, c);
      pen.Point(x + 1, y, c);
      pen.Point(x, y + 1, c);
      pen.Point(x, y, kBlack);
    }
    // A one-line track gets a single label, above the point, in its colour.
    if (i == 0 || i + 1 == count) {
      const std::string text = LineText(line);
      const double ty = i == 0 ? y - 12 : y + 2;
      // The box is 8 pixels a character, from 2 pixels below the text's top to 12 pixels lower.
      pen.FilledBox(x + 5, ty + 2, x + 5 + 8.0 * text.size(), ty + 14, kBlack);
      pen.SetColour(i + 1 == count ? c : first_label);
      pen.Text(x + 6, ty, text);
    }
    px = x;
    py = y;
  }
  pen.SetColour(kMapYellow);
}

// The mark is built once per render; at 22.67 pixels its cell centre, 11.3 pixels in, lands on the
// point via the -11 offset.
void PoiLayer::render(QPainter& painter, const MapView& v) {
  MapPen pen(painter, v.widthPx, v.heightPx);
  const QPainterPath mark = PoiMark(SymbolEm(tppx_));
  const QFont text_font = MapFont();
  pen.SetFont(text_font);
  for (const std::string& line : lines_) {
    const double x = std::floor((LineEast(line) - v.ViewEastMin() + 0.0001) * v.PixelsPerKm());
    const double y = std::floor((v.ViewNorthMax() - LineNorth(line) + 0.0001) * v.PixelsPerKm());
    if (std::fabs(x) > 3200 || std::fabs(y) > 3200) continue;
    // Nine prints in black one pixel around the coloured one: its outline.
    for (int col = -12; col <= -10; ++col)
      for (int row = -14; row <= -12; ++row) painter.fillPath(mark.translated(x + col, y + row), kBlack);
    painter.fillPath(mark.translated(x - 11, y - 13), colour_);
    // Mode 2 adds the text to the right of the mark on a black box.
    if (mode_ == 2) {
      const std::string text = LineText(line);
      pen.FilledBox(x + 12, y - 6, x + 12 + 8.0 * text.size(), y + 6, kBlack);
      pen.SetColour(colour_);
      pen.Text(x + 12, y - 8, text);
    }
  }
  pen.SetFont(text_font);
  pen.SetColour(kMapYellow);
}

void PictureLayer::render(QPainter& painter, const MapView& v) {
  MapPen pen(painter, v.widthPx, v.heightPx);
  // At 200 m per pixel or more a fixed 6-pixel square, else half a km, e.g. 50 m per pixel: 20
  // pixels a km, h 10.
  const double h = v.MetresPerPixel() >= 200 ? 3 : RoundHalfEven(v.PixelsPerKm() / 2);
  for (const std::string& name : names_) {
    const auto corner = TileCornerOfName(name);
    // The tile corner plus 0.5 km is the kilometre square's centre; ±4000 bounds the pixel.
    const double x = Bound(std::floor((corner.eastKm + 0.5 - v.ViewEastMin() + 0.0001) * v.PixelsPerKm()), 4000);
    const double y = Bound(std::floor((v.ViewNorthMax() - corner.northKm - 0.5 + 0.0001) * v.PixelsPerKm()), 4000);
    const double l = x - h, r = x + h, t = y - h, b = y + h;
    // Black 1 pixel outside and inside, the colour between.
    pen.Box(l - 1, t - 1, r + 1, b + 1, kBlack);
    pen.Box(l + 1, t + 1, r - 1, b - 1, kBlack);
    pen.Box(l, t, r, b, colour_);
  }
  pen.SetColour(kMapYellow);
}

}  // namespace zeblon::map
