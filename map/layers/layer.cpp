/*
 * Shared drawing help for the map layers: the map font, the symbol markers built as painter paths,
 * segment clipping, and MapPen, which wraps the painter with the picture's size. MapPen keeps a
 * current colour as a zero-width pen; the overloads taking a colour swap it in and restore the old
 * one. Lines are clipped to the picture plus a 4-pixel margin and rounded to whole pixels; points,
 * boxes, circles and text give up on anything that cannot land in the picture.
 */
#include "map/layers/layer.h"

#include <QFontMetrics>
#include <cmath>

#include "platform/program_fonts.h"
#include "platform/qtext.h"

namespace zeblon::map {

QFont MapFont() {
  QFont f = platform::DesignFont();  // 9 points on a screen of 96 dpi, on every screen
  // Without antialiasing the text's pixels are exact.
  f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

// E.g. at 15 twips per pixel, or when the value is 0 or less, 17 * 96 / 72 = 22.67 pixels.
double SymbolEm(int twips_per_pixel_x) {
  // 17 points scaled as the screen's twips per pixel scale the window (15 at 96 pixels an inch).
  return 17.0 * (twips_per_pixel_x > 0 ? twips_per_pixel_x : 15) / 15 * 96 / 72;
}

// Stroking the triangle with 0.1 em round joins and uniting the stroke with it rounds its corners
// and grows it by 0.05 em; simplified makes one outline for fillPath.
QPainterPath PoiMark(double em) {
  QPainterPath triangle;
  triangle.moveTo(0.5 * em, 0.12 * em);
  triangle.lineTo(0.92 * em, 0.84 * em);
  triangle.lineTo(0.08 * em, 0.84 * em);
  triangle.closeSubpath();
  QPainterPathStroker rounded;
  rounded.setWidth(0.1 * em);
  rounded.setJoinStyle(Qt::RoundJoin);
  return rounded.createStroke(triangle).united(triangle).simplified();
}

// Subtracting the letter from the disc leaves the i as a hole through which the map shows.
QPainterPath InfoMark(double em) {
  QPainterPath disc;
  disc.addEllipse(QPointF(0.5 * em, 0.5 * em), 0.44 * em, 0.44 * em);
  QPainterPath letter;
  letter.addEllipse(QPointF(0.5 * em, 0.27 * em), 0.07 * em, 0.07 * em);  // the dot
  letter.addRect(QRectF(0.45 * em, 0.41 * em, 0.1 * em, 0.36 * em));      // the stem
  letter.addRect(QRectF(0.39 * em, 0.41 * em, 0.06 * em, 0.06 * em));     // its serif at the top
  letter.addRect(QRectF(0.37 * em, 0.71 * em, 0.26 * em, 0.06 * em));     // its foot
  return disc.subtracted(letter).simplified();
}

// Liang-Barsky: p is the direction component and q the distance to each edge; p 0 means parallel,
// and outside if q < 0. Entering edges raise t0 and leaving ones lower t1; the segment is gone
// once they cross. E.g. (-10, 5) to (10, 5) in 0..8 gives t0 0.5, t1 0.9: (0, 5) to (8, 5).
bool ClipSegment(double& ax, double& ay, double& bx, double& by, double x0, double y0, double x1, double y1) {
  if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) return false;
  double t0 = 0, t1 = 1;
  const double dx = bx - ax, dy = by - ay;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {ax - x0, x1 - ax, ay - y0, y1 - ay};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) {
      if (r > t1) return false;
      if (r > t0) t0 = r;
    } else {
      if (r < t0) return false;
      if (r < t1) t1 = r;
    }
  }
  // The new start goes to temporaries first, since bx and by still need the old ax and ay.
  const double nax = ax + t0 * dx, nay = ay + t0 * dy;
  bx = ax + t1 * dx;
  by = ay + t1 * dy;
  ax = nax;
  ay = nay;
  return true;
}

// Starts with the yellow pen and no brush, so circles are outlines only.
MapPen::MapPen(QPainter& painter, double width_px, double height_px) : p_(painter), w_(width_px), h_(height_px) {
  p_.setPen(QPen(colour_, 0));
  p_.setBrush(Qt::NoBrush);
}

void MapPen::SetColour(const QColor& c) {
  colour_ = c;
  p_.setPen(QPen(colour_, 0));
}

void MapPen::Line(double x1, double y1, double x2, double y2) {
  // A margin of a few pixels keeps the clipped ends' rounding off the picture edge.
  if (!ClipSegment(x1, y1, x2, y2, -4, -4, w_ + 4, h_ + 4)) return;
  const QPoint a(static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)));
  const QPoint b(static_cast<int>(std::lround(x2)), static_cast<int>(std::lround(y2)));
  // A segment rounded to one pixel is drawn as that point.
  if (a == b)
    p_.drawPoint(a);
  else
    p_.drawLine(a, b);
}

void MapPen::Line(double x1, double y1, double x2, double y2, const QColor& c) {
  const QColor keep = colour_;
  SetColour(c);
  Line(x1, y1, x2, y2);
  SetColour(keep);
}

// Unlike Line, a point is floored and dropped outside [0, w) x [0, h).
void MapPen::Point(double x, double y) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  p_.drawPoint(QPoint(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))));
}

void MapPen::Point(double x, double y, const QColor& c) {
  const QColor keep = colour_;
  SetColour(c);
  Point(x, y);
  SetColour(keep);
}

void MapPen::Box(double x1, double y1, double x2, double y2, const QColor& c) {
  Line(x1, y1, x2, y1, c);
  Line(x2, y1, x2, y2, c);
  Line(x2, y2, x1, y2, c);
  Line(x1, y2, x1, y1, c);
}

// Corners are ordered, boxes wholly off the picture dropped, the rest clamped to -1 .. w and h,
// and both corners included: l 2, r 5 fill 4 pixels.
void MapPen::FilledBox(double x1, double y1, double x2, double y2, const QColor& c) {
  double l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
  if (!(r >= 0 && b >= 0 && l < w_ && t < h_)) return;
  l = std::max(l, -1.0);
  t = std::max(t, -1.0);
  r = std::min(r, w_);
  b = std::min(b, h_);
  const int il = static_cast<int>(std::floor(l)), it = static_cast<int>(std::floor(t));
  p_.fillRect(QRect(il, it, static_cast<int>(std::floor(r)) - il + 1, static_cast<int>(std::floor(b)) - it + 1), c);
}

void MapPen::Circle(double cx, double cy, double r) {
  if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r) || r < 0) return;
  // Wholly outside the picture, or the picture wholly inside the ring: nothing to see.
  if (cx + r < -2 || cx - r > w_ + 2 || cy + r < -2 || cy - r > h_ + 2) return;
  const double fx = std::max(std::fabs(cx), std::fabs(cx - w_));
  const double fy = std::max(std::fabs(cy), std::fabs(cy - h_));
  // The picture corner farthest from the centre lies more than 2 pixels inside the ring: e.g. a
  // 100 x 100 picture, centre (50, 50), r 1000: 70.7 < 998, nothing drawn.
  if (std::hypot(fx, fy) < r - 2) return;
  p_.drawEllipse(QPointF(cx, cy), r, r);
}

void MapPen::SetFont(const QFont& f) { p_.setFont(f); }

void MapPen::Text(double x, double y, std::string_view cp1252) {
  if (cp1252.empty()) return;
  if (!std::isfinite(x) || !std::isfinite(y) || x > w_ + 2 || y > h_ + 2 || x < -32000 || y < -200) return;
  const QFontMetrics fm(p_.font());
  // drawText places the baseline, so the ascent moves the text's top to y; the text is converted
  // from Windows-1252 first.
  p_.drawText(QPointF(std::floor(x), std::floor(y) + fm.ascent()), platform::ToQ(cp1252));
}

}  // namespace zeblon::map
