// Draws the program's pictures at build time, all of them our own drawings:
//   ZEBLSYM0.BMP, ZEBLSYM1.BMP  the symbol sheets of the primary and the alternate
//                              table: 16 cells a row on a 21-pixel pitch, 6 rows;
//   STARTPIC.JPG               the start picture: six views of 400 x 300 pixels
//                              stacked into 400 x 1800 (one view per ten minutes);
//   FLAG_EN.BMP, FLAG_DE.BMP, FLAG_SV.BMP  the pictures of the language options;
//   TALMOR.BMP                 the picture of TALMOR's menu: 32 x 32 pixels in the
//                              16 colours of the standard palette, 4 bits a pixel.
// Usage: make_pictures <output folder>
#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QLinearGradient>
#include <QFile>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace {

// Cell pitch: a 20-pixel drawing box plus a 1-pixel border, so cell n starts at ((n-1)%16*21,
// (n-1)/16*21).
constexpr int kPitch = 21;
constexpr int kCols = 16;
// Sixteen columns by six rows give 96 cells for the 94 codes, so the last two cells of the sixth
// row stay blank.
constexpr int kRows = 6;

// A pictogram is drawn into a 20 x 20 box at the cell's origin + 1.
using Draw = std::function<void(QPainter&)>;

// Outline colour shared by every pictogram's pen and by the wheels.
const QColor kInk(20, 20, 20);

// Sets both pen and brush, so any shape drawn next gets a dark outline around the given fill until
// a later call changes them.
void Outline(QPainter& p, const QColor& fill, double width = 1.0) {
  p.setPen(QPen(kInk, width));
  p.setBrush(fill);
}

// Draws a solid dark disc with no outline; r defaults to 2.2 pixels and heavier vehicles pass
// larger radii.
void Wheel(QPainter& p, double x, double y, double r = 2.2) {
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawEllipse(QPointF(x, y), r, r);
}

// Each factory returns a lambda that captures its colours by value, so the map can hold it and
// call it later on any painter.
Draw Car(const QColor& body) {
  return [body](QPainter& p) {
    Outline(p, body);
    QPainterPath path;
    path.moveTo(1.5, 14);
    path.lineTo(1.5, 10);
    path.lineTo(5, 9.5);
    path.lineTo(7.5, 5.5);
    path.lineTo(13.5, 5.5);
    path.lineTo(16, 9.5);
    path.lineTo(18.5, 10);
    path.lineTo(18.5, 14);
    path.closeSubpath();
    p.drawPath(path);
    p.setBrush(QColor(190, 230, 255));
    p.drawRect(QRectF(8.3, 6.7, 4.4, 2.8));
    Wheel(p, 5.5, 14.5);
    Wheel(p, 14.5, 14.5);
  };
}

Draw Truck(const QColor& body, bool long_trailer = false) {
  return [body, long_trailer](QPainter& p) {
    Outline(p, body);
    // A long trailer widens the box by one pixel and pushes the cab right, making room for the
    // middle wheel at x = 9.
    p.drawRect(QRectF(1, 4, long_trailer ? 12 : 11, 9));
    p.drawRect(QRectF(long_trailer ? 13 : 12, 7, long_trailer ? 6 : 7, 6));
    p.setBrush(QColor(190, 230, 255));
    p.drawRect(QRectF(long_trailer ? 15 : 14.5, 8, 3, 2.5));
    Wheel(p, 4, 14.5);
    if (long_trailer) Wheel(p, 9, 14.5);
    Wheel(p, 16, 14.5);
  };
}

Draw Van(const QColor& body) {
  return [body](QPainter& p) {
    Outline(p, body);
    QPainterPath path;
    path.moveTo(1.5, 14);
    path.lineTo(1.5, 5);
    path.lineTo(13, 5);
    path.lineTo(18.5, 9.5);
    path.lineTo(18.5, 14);
    path.closeSubpath();
    p.drawPath(path);
    p.setBrush(QColor(190, 230, 255));
    // The windscreen triangle follows the slope of the van's front from (13, 5) to (18.5, 9.5).
    p.drawPolygon(QPolygonF({QPointF(13, 6.5), QPointF(16.5, 9.5), QPointF(13, 9.5)}));
    Wheel(p, 5, 14.5);
    Wheel(p, 15, 14.5);
  };
}

Draw Bus() {
  return [](QPainter& p) {
    Outline(p, QColor(250, 200, 30));
    p.drawRoundedRect(QRectF(1, 4, 18, 10), 2, 2);
    p.setBrush(QColor(190, 230, 255));
    // Four windows at x = 2.5, 6.5, 10.5 and 14.5, each 3 wide, leaving 1-pixel gaps inside the
    // 18-pixel body.
    for (int i = 0; i < 4; ++i) p.drawRect(QRectF(2.5 + i * 4, 6, 3, 3));
    Wheel(p, 5, 14.5);
    Wheel(p, 15, 14.5);
  };
}

Draw House(const QColor& wall, const QColor& roof) {
  return [wall, roof](QPainter& p) {
    // The roof is drawn first, so the wall rectangle starting at y = 9 overlaps and hides the
    // roof's lower edge.
    Outline(p, roof);
    p.drawPolygon(QPolygonF({QPointF(10, 1.5), QPointF(19, 9), QPointF(1, 9)}));
    Outline(p, wall);
    p.drawRect(QRectF(3.5, 9, 13, 9));
    p.setBrush(QColor(120, 70, 30));
    p.drawRect(QRectF(8.5, 12, 3, 6));
  };
}

Draw Star(const QColor& fill, int points = 5) {
  return [fill, points](QPainter& p) {
    Outline(p, fill);
    QPolygonF poly;
    // Builds 2 * points vertices, with tips (radius 9.5) and notches (radius 4.0) alternating.
    for (int i = 0; i < points * 2; ++i) {
      const double r = i % 2 == 0 ? 9.5 : 4.0;
      // Starting at -pi/2 puts the first tip straight up; with points = 5 each step is 36 degrees,
      // so the tips fall 72 degrees apart.
      const double a = -M_PI / 2 + i * M_PI / points;
      poly << QPointF(10 + r * std::cos(a), 10.5 + r * std::sin(a));
    }
    p.drawPolygon(poly);
  };
}

Draw Diamond(const QColor& fill) {
  return [fill](QPainter& p) {
    Outline(p, fill);
    p.drawPolygon(QPolygonF({QPointF(10, 1), QPointF(19, 10), QPointF(10, 19), QPointF(1, 10)}));
  };
}

Draw Plane(const QColor& fill, bool large) {
  return [fill, large](QPainter& p) {
    Outline(p, fill);
    // Small planes are shrunk to 0.8 about the box centre (10, 10): the nose at y = 1 moves to 10
    // + (1 - 10) * 0.8 = 2.8.
    const double s = large ? 1.0 : 0.8;
    QPainterPath path;
    // Every outline point goes through this scaling, so the large and small planes share one set
    // of coordinates.
    auto pt = [s](double x, double y) { return QPointF(10 + (x - 10) * s, 10 + (y - 10) * s); };
    path.moveTo(pt(10, 1));
    path.lineTo(pt(11.5, 3));
    path.lineTo(pt(11.5, 8));
    path.lineTo(pt(19, 12));
    path.lineTo(pt(19, 13.5));
    path.lineTo(pt(11.5, 11.5));
    path.lineTo(pt(11.5, 16));
    path.lineTo(pt(14, 18));
    path.lineTo(pt(14, 19));
    path.lineTo(pt(10, 18));
    path.lineTo(pt(6, 19));
    path.lineTo(pt(6, 18));
    path.lineTo(pt(8.5, 16));
    path.lineTo(pt(8.5, 11.5));
    path.lineTo(pt(1, 13.5));
    path.lineTo(pt(1, 12));
    path.lineTo(pt(8.5, 8));
    path.lineTo(pt(8.5, 3));
    path.closeSubpath();
    p.drawPath(path);
  };
}

Draw Helicopter() {
  return [](QPainter& p) {
    Outline(p, QColor(230, 60, 60));
    p.drawEllipse(QRectF(3, 7, 9, 7));
    p.drawRect(QRectF(11, 9.5, 7, 2));
    p.setPen(QPen(kInk, 1.4));
    p.drawLine(QPointF(1, 5), QPointF(15, 5));
    p.drawLine(QPointF(7.5, 5), QPointF(7.5, 7));
    p.drawLine(QPointF(4, 16.5), QPointF(12, 16.5));
    p.drawLine(QPointF(18, 8), QPointF(18, 13));
  };
}

// sail picks between two triangular sails and a cabin block; both are drawn before the hull so the
// hull covers their lower edges.
Draw Boat(const QColor& hull, bool sail) {
  return [hull, sail](QPainter& p) {
    if (sail) {
      Outline(p, Qt::white);
      p.drawPolygon(QPolygonF({QPointF(10, 1), QPointF(10, 12), QPointF(3, 12)}));
      p.drawPolygon(QPolygonF({QPointF(11, 3), QPointF(11, 12), QPointF(16, 12)}));
    } else {
      Outline(p, Qt::white);
      p.drawRect(QRectF(6, 7, 7, 5));
    }
    Outline(p, hull);
    p.drawPolygon(QPolygonF({QPointF(1, 12), QPointF(19, 12), QPointF(16, 17), QPointF(4, 17)}));
    p.setPen(QPen(QColor(40, 110, 220), 1.2));
    // The water line spans the full 20-pixel box at y = 19, below the hull's keel at y = 17.
    p.drawLine(QPointF(0, 19), QPointF(20, 19));
  };
}

Draw Balloon() {
  return [](QPainter& p) {
    Outline(p, QColor(240, 70, 70));
    p.drawEllipse(QRectF(3.5, 0.5, 13, 13));
    p.setPen(QPen(kInk, 0.8));
    p.drawLine(QPointF(6, 12), QPointF(8.5, 16));
    p.drawLine(QPointF(14, 12), QPointF(11.5, 16));
    Outline(p, QColor(160, 100, 40));
    p.drawRect(QRectF(8, 16, 4, 3));
  };
}

Draw Person(const QColor& shirt, bool running) {
  return [shirt, running](QPainter& p) {
    Outline(p, QColor(240, 200, 160));
    p.drawEllipse(QRectF(8, 0.5, 4.5, 4.5));
    // Limbs are drawn as thick round-capped lines: shirt colour for the body and arms, kInk for
    // the legs.
    p.setPen(QPen(shirt, 2.4, Qt::SolidLine, Qt::RoundCap));
    if (running) {
      p.drawLine(QPointF(10, 5.5), QPointF(9, 11));
      p.drawLine(QPointF(9.5, 7), QPointF(14, 9));
      p.drawLine(QPointF(9.5, 7), QPointF(5.5, 9.5));
      p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(9, 11), QPointF(14, 14));
      p.drawLine(QPointF(14, 14), QPointF(13, 18.5));
      p.drawLine(QPointF(9, 11), QPointF(6, 15));
      p.drawLine(QPointF(6, 15), QPointF(2.5, 15.5));
    } else {
      p.drawLine(QPointF(10, 5.5), QPointF(10, 12));
      p.drawLine(QPointF(10, 7), QPointF(6, 10));
      p.drawLine(QPointF(10, 7), QPointF(14, 10));
      p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(10, 12), QPointF(7, 18.5));
      p.drawLine(QPointF(10, 12), QPointF(13, 18.5));
    }
  };
}

// Starts with no brush, so the wheels are drawn as rings rather than discs.
Draw Bike(bool motor) {
  return [motor](QPainter& p) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, 1.4));
    p.drawEllipse(QPointF(4.5, 14), 3.5, 3.5);
    p.drawEllipse(QPointF(15.5, 14), 3.5, 3.5);
    // The frame colour also tells the two kinds apart: red with an engine block, blue without.
    p.setPen(QPen(motor ? QColor(220, 40, 40) : QColor(30, 120, 220), 1.6));
    p.drawLine(QPointF(4.5, 14), QPointF(9, 8));
    p.drawLine(QPointF(9, 8), QPointF(15.5, 14));
    p.drawLine(QPointF(9, 8), QPointF(14, 7));
    p.drawLine(QPointF(14, 7), QPointF(15.5, 14));
    if (motor) {
      Outline(p, QColor(220, 40, 40));
      p.drawRect(QRectF(7.5, 9, 5, 3.5));
    }
    // The pen is reset to kInk after the optional engine so the handlebar and seat look the same
    // on both bikes.
    p.setPen(QPen(kInk, 1.4));
    p.drawLine(QPointF(14, 7), QPointF(13, 4.5));
    p.drawLine(QPointF(7, 8), QPointF(10, 8));
  };
}

Draw Cross(const QColor& cross, const QColor& field) {
  return [cross, field](QPainter& p) {
    Outline(p, field);
    p.drawRect(QRectF(1, 1, 18, 18));
    // The bar pair is drawn without a pen so the two rectangles merge into one cross with no seam
    // where they overlap.
    p.setPen(Qt::NoPen);
    p.setBrush(cross);
    p.drawRect(QRectF(7.5, 3, 5, 14));
    p.drawRect(QRectF(3, 7.5, 14, 5));
  };
}

Draw WeatherStation() {
  return [](QPainter& p) {
    // A sun half behind a cloud.
    Outline(p, QColor(255, 200, 0));
    p.drawEllipse(QRectF(1, 1, 10, 10));
    Outline(p, QColor(235, 240, 250));
    QPainterPath cloud;
    cloud.addEllipse(QRectF(4, 8, 8, 7));
    cloud.addEllipse(QRectF(9, 6, 9, 9));
    cloud.addRect(QRectF(5, 11.5, 12, 5));
    // simplified() merges the two ellipses and the rectangle into one outline, so no inner edges
    // show where they overlap.
    p.drawPath(cloud.simplified());
    p.setPen(QPen(QColor(30, 90, 220), 1.2));
    p.drawLine(QPointF(7, 17.5), QPointF(6, 19.5));
    p.drawLine(QPointF(11, 17.5), QPointF(10, 19.5));
    p.drawLine(QPointF(15, 17.5), QPointF(14, 19.5));
  };
}

Draw Sun() {
  return [](QPainter& p) {
    p.setPen(QPen(QColor(240, 150, 0), 1.4));
    // Eight rays 45 degrees apart, each running from radius 6 to 9; the disc of radius 5 drawn
    // afterwards leaves a 1-pixel gap to the rays.
    for (int i = 0; i < 8; ++i) {
      const double a = i * M_PI / 4;
      p.drawLine(QPointF(10 + 6 * std::cos(a), 10 + 6 * std::sin(a)),
                 QPointF(10 + 9 * std::cos(a), 10 + 9 * std::sin(a)));
    }
    Outline(p, QColor(255, 210, 0));
    p.drawEllipse(QPointF(10, 10), 5, 5);
  };
}

// The default rain colour is an invalid QColor, which draws a plain cloud; snow only matters when
// a rain colour is given.
Draw Cloud(const QColor& fill, const QColor& rain = QColor(), bool snow = false) {
  return [fill, rain, snow](QPainter& p) {
    Outline(p, fill);
    QPainterPath cloud;
    cloud.addEllipse(QRectF(1, 5, 9, 8));
    cloud.addEllipse(QRectF(7, 2, 11, 11));
    cloud.addRect(QRectF(3, 9, 15, 4));
    p.drawPath(cloud.simplified());
    // With snow, three "*" glyphs are drawn in 6-pixel columns starting at x = 3, 8 and 13;
    // otherwise three slanted strokes are drawn 5 pixels apart.
    if (rain.isValid()) {
      p.setPen(QPen(rain, 1.4));
      for (int i = 0; i < 3; ++i) {
        if (snow)
          p.drawText(QRectF(3 + i * 5, 12, 6, 8), Qt::AlignCenter, "*");
        else
          p.drawLine(QPointF(5 + i * 5, 15), QPointF(4 + i * 5, 18.5));
      }
    }
  };
}

Draw Lightning() {
  return [](QPainter& p) {
    // Builds a grey cloud pictogram and calls it at once, then draws the bolt over it with the
    // same painter.
    Cloud(QColor(150, 150, 160))(p);
    Outline(p, QColor(255, 220, 0));
    p.drawPolygon(QPolygonF({QPointF(10, 10), QPointF(7, 15), QPointF(10, 15), QPointF(8, 20), QPointF(14, 13),
                             QPointF(11, 13), QPointF(13, 10)}));
  };
}

Draw Antenna(bool tower) {
  return [tower](QPainter& p) {
    p.setPen(QPen(kInk, 1.4));
    if (tower) {
      p.drawLine(QPointF(10, 3), QPointF(5, 19));
      p.drawLine(QPointF(10, 3), QPointF(15, 19));
      p.drawLine(QPointF(7, 12), QPointF(13, 12));
      p.drawLine(QPointF(6, 16), QPointF(14, 16));
    } else {
      p.drawLine(QPointF(10, 6), QPointF(10, 19));
      p.drawLine(QPointF(4, 6), QPointF(16, 6));
      p.drawLine(QPointF(5, 10), QPointF(15, 10));
    }
    p.setPen(QPen(QColor(220, 30, 30), 1.2));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree, counted anticlockwise from three o'clock: a
    // 30-degree start with a 120-degree span gives two arcs bulging upward above the mast.
    p.drawArc(QRectF(5, -1, 10, 8), 30 * 16, 120 * 16);
    p.drawArc(QRectF(2, -3, 16, 12), 30 * 16, 120 * 16);
  };
}

Draw Gateway() {
  return [](QPainter& p) {
    // A diamond with a lightning arrow from the radio to the net.
    Diamond(QColor(130, 200, 255))(p);
    // The Diamond pictogram is drawn first; the bolt uses a thinner 0.8 outline so it stays
    // readable on top.
    Outline(p, QColor(255, 230, 0), 0.8);
    p.drawPolygon(QPolygonF(
        {QPointF(11, 3), QPointF(6, 11), QPointF(9.5, 11), QPointF(8, 17), QPointF(14, 9), QPointF(10.5, 9)}));
  };
}

Draw Phone() {
  return [](QPainter& p) {
    Outline(p, QColor(60, 60, 60));
    p.drawRoundedRect(QRectF(6, 1, 8, 18), 2, 2);
    p.setBrush(QColor(150, 220, 150));
    p.drawRect(QRectF(7.5, 3, 5, 6));
    p.setBrush(Qt::white);
    // A keypad of three rows by two columns; the keys are 2 x 1.5 pixels, laid out 3 pixels apart
    // across and 2.5 down.
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 2; ++c) p.drawRect(QRectF(7.5 + c * 3, 10.5 + r * 2.5, 2, 1.5));
    }
  };
}

Draw Fire() {
  return [](QPainter& p) {
    Outline(p, QColor(255, 120, 0));
    QPainterPath flame;
    flame.moveTo(10, 1);
    flame.cubicTo(16, 7, 18, 12, 15, 17);
    flame.cubicTo(13, 19.5, 7, 19.5, 5, 17);
    flame.cubicTo(2, 13, 5, 9, 7, 7);
    flame.cubicTo(7, 10, 8, 11, 9, 11);
    flame.cubicTo(8, 7, 9, 4, 10, 1);
    p.drawPath(flame);
    // The inner core has no outline, so it reads as a glow inside the flame.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 230, 60));
    p.drawEllipse(QRectF(7.5, 12, 5, 6));
  };
}

Draw Tent() {
  return [](QPainter& p) {
    Outline(p, QColor(60, 160, 60));
    p.drawPolygon(QPolygonF({QPointF(10, 2), QPointF(19, 17), QPointF(1, 17)}));
    p.setBrush(QColor(30, 80, 30));
    p.drawPolygon(QPolygonF({QPointF(10, 8), QPointF(13, 17), QPointF(7, 17)}));
  };
}

// The radius can be anything up to 9.5 before the disc touches the 20 x 20 clip; the tables use
// 3.5, 5 and 8.5.
Draw Dot(const QColor& fill, double r = 5) {
  return [fill, r](QPainter& p) {
    Outline(p, fill);
    p.drawEllipse(QPointF(10, 10), r, r);
  };
}

Draw Numbered(char digit) {
  return [digit](QPainter& p) {
    Outline(p, QColor(40, 140, 40));
    p.drawEllipse(QPointF(10, 10), 8.5, 8.5);
    // The pen colour set here is used for the text, while the disc keeps the green brush and dark
    // outline set just before.
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, QString(QChar(digit)));
  };
}

Draw Triangle(const QColor& fill) {
  return [fill](QPainter& p) {
    Outline(p, fill);
    p.drawPolygon(QPolygonF({QPointF(10, 1.5), QPointF(19, 18), QPointF(1, 18)}));
  };
}

Draw Emergency() {
  return [](QPainter& p) {
    Outline(p, QColor(230, 20, 20), 1.2);
    QPolygonF oct;
    for (int i = 0; i < 8; ++i) {
      // Offsetting by pi/8 gives the octagon flat top and bottom edges instead of a vertex
      // pointing up.
      const double a = M_PI / 8 + i * M_PI / 4;
      oct << QPointF(10 + 9.5 * std::cos(a), 10 + 9.5 * std::sin(a));
    }
    p.drawPolygon(oct);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8.7, 4, 2.6, 8));
    p.drawEllipse(QRectF(8.7, 13.5, 2.6, 2.6));
  };
}

Draw Hospital() {
  return [](QPainter& p) {
    Outline(p, QColor(30, 90, 220));
    p.drawRect(QRectF(1, 1, 18, 18));
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(QPointF(6, 5), QPointF(6, 15));
    p.drawLine(QPointF(14, 5), QPointF(14, 15));
    p.drawLine(QPointF(6, 10), QPointF(14, 10));
  };
}

Draw Computer() {
  return [](QPainter& p) {
    Outline(p, QColor(80, 80, 90));
    p.drawRect(QRectF(2, 3, 16, 11));
    p.setBrush(QColor(120, 200, 255));
    p.drawRect(QRectF(3.5, 4.5, 13, 8));
    Outline(p, QColor(80, 80, 90));
    p.drawRect(QRectF(0.5, 15, 19, 3));
  };
}

Draw Tractor() {
  return [](QPainter& p) {
    Outline(p, QColor(40, 160, 40));
    p.drawRect(QRectF(2, 8, 11, 5));
    p.drawRect(QRectF(9, 3, 5, 6));
    p.setBrush(QColor(190, 230, 255));
    p.drawRect(QRectF(10, 4, 3, 3));
    // The rear wheel (radius 4.5) is drawn larger than the front one (radius 2.8).
    Wheel(p, 13.5, 14, 4.5);
    Wheel(p, 4, 15, 2.8);
  };
}

Draw Train() {
  return [](QPainter& p) {
    Outline(p, QColor(60, 60, 180));
    p.drawRect(QRectF(1, 6, 12, 8));
    p.drawRect(QRectF(12, 3, 6, 11));
    p.drawRect(QRectF(3, 2, 3, 4));
    Wheel(p, 4, 15.5, 2);
    Wheel(p, 9, 15.5, 2);
    Wheel(p, 15, 15.5, 2);
  };
}

Draw Lighthouse() {
  return [](QPainter& p) {
    Outline(p, Qt::white);
    p.drawPolygon(QPolygonF({QPointF(8, 5), QPointF(12, 5), QPointF(14, 19), QPointF(6, 19)}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 30, 30));
    p.drawRect(QRectF(7, 9, 6.5, 3));
    p.drawRect(QRectF(6.3, 14, 7.5, 3));
    p.setBrush(QColor(255, 220, 0));
    p.drawRect(QRectF(8, 2, 4, 3));
  };
}

Draw Letter(const QColor& fill, const QString& text, const QColor& ink = Qt::white) {
  return [fill, text, ink](QPainter& p) {
    Outline(p, fill);
    p.drawRoundedRect(QRectF(1, 1, 18, 18), 3, 3);
    p.setPen(ink);
    QFont f = p.font();
    // Text longer than one character drops to 8 pixels so labels of two or three letters fit
    // across the 20-pixel tile; single glyphs get 13 pixels.
    f.setPixelSize(text.size() > 1 ? 8 : 13);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, text);
  };
}

// The fallback: the code character on a disc coloured by the table.
void Fallback(QPainter& p, int table, char code) {
  // Table 0 gets a blue disc and any other table an orange one, so unmapped codes on the two
  // sheets can be told apart.
  const QColor disc = table == 0 ? QColor(70, 110, 200) : QColor(200, 90, 40);
  Outline(p, disc);
  p.drawEllipse(QPointF(10, 10), 9, 9);
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setPixelSize(12);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, QString(QChar(code)));
}

// Maps a code character to its drawing; codes with no entry are drawn by Fallback. A code assigned
// twice keeps its last assignment.
std::map<char, Draw> PrimaryPictograms() {
  std::map<char, Draw> m;
  m['!'] = Letter(QColor(20, 40, 160), "P");  // police station
  m['#'] = Star(QColor(40, 200, 60));         // digi
  m['$'] = Phone();
  m['%'] = Letter(QColor(80, 80, 80), "DX");
  m['&'] = Gateway();                              // HF gateway
  m['\''] = Plane(QColor(240, 240, 240), false);   // small aircraft
  m['+'] = Cross(QColor(220, 20, 20), Qt::white);  // red cross
  m['-'] = House(QColor(250, 240, 200), QColor(200, 50, 40));
  m['.'] = Letter(QColor(200, 30, 30), "X");
  m['/'] = Dot(QColor(220, 20, 20));  // red dot
  // All ten digits become numbered green discs, each showing its own character.
  for (char c = '0'; c <= '9'; ++c) m[c] = Numbered(c);
  m[':'] = Fire();
  m[';'] = Tent();
  m['<'] = Bike(true);  // motorcycle
  m['='] = Train();
  m['>'] = Car(QColor(220, 40, 40));
  m['A'] = Cross(Qt::white, QColor(30, 120, 200));    // aid station
  m['C'] = Boat(QColor(200, 150, 80), false);         // canoe
  m['E'] = Letter(QColor(240, 240, 240), "o", kInk);  // eyeball
  m['F'] = Tractor();
  m['H'] = Letter(QColor(120, 60, 160), "H");  // hotel
  m['I'] = Computer();                         // TCP/IP
  m['K'] = Letter(QColor(200, 120, 20), "S");  // school
  m['O'] = Balloon();
  m['P'] = Car(QColor(30, 50, 170));    // police car
  m['R'] = Van(QColor(240, 230, 200));  // recreational vehicle
  m['U'] = Bus();
  m['X'] = Helicopter();
  m['Y'] = Boat(QColor(250, 250, 250), true);   // yacht
  m['['] = Person(QColor(30, 140, 220), true);  // jogger
  m['\\'] = Triangle(QColor(250, 220, 40));
  m['^'] = Plane(QColor(240, 240, 240), true);  // large aircraft
  m['_'] = WeatherStation();
  m['`'] = Antenna(false);  // dish antenna
  m['a'] = Van(Qt::white);  // ambulance
  m['b'] = Bike(false);
  m['f'] = Letter(QColor(220, 30, 30), "F");     // fire station
  m['g'] = Plane(QColor(250, 250, 190), false);  // glider
  m['h'] = Hospital();
  m['j'] = Car(QColor(90, 120, 60));  // jeep
  m['k'] = Truck(QColor(240, 140, 30));
  m['l'] = Computer();  // laptop
  m['o'] = Letter(QColor(200, 40, 40), "EOC");
  m['p'] = Person(QColor(200, 60, 160), false);  // rover
  m['r'] = Antenna(true);
  m['s'] = Boat(QColor(230, 230, 230), false);  // power boat
  m['u'] = Truck(QColor(120, 120, 200), true);  // truck 18 wheels
  m['v'] = Van(QColor(100, 160, 220));
  m['y'] = Antenna(false);                                     // yagi
  m['z'] = House(QColor(230, 220, 200), QColor(60, 110, 60));  // shelter
  return m;
}

// Same layout for the second sheet; it shares some drawings with the first table but not all of
// its codes.
std::map<char, Draw> AlternatePictograms() {
  std::map<char, Draw> m;
  m['!'] = Emergency();
  m['#'] = Star(QColor(40, 200, 60));                              // overlay digi
  m['$'] = Letter(QColor(40, 140, 60), "$");                       // bank
  m['&'] = Diamond(QColor(250, 150, 40));                          // overlay diamond
  m['\''] = Letter(QColor(30, 30, 30), "X", QColor(255, 80, 80));  // crash site
  m['('] = Cloud(QColor(210, 210, 220));
  m['*'] = Cloud(QColor(235, 240, 250), QColor(120, 160, 255), true);  // snow
  m['+'] = House(QColor(250, 250, 250), QColor(120, 120, 120));        // church
  m['-'] = House(QColor(250, 240, 200), QColor(40, 90, 200));          // home (HF)
  m['0'] = Dot(QColor(250, 240, 60), 8.5);                             // overlay circle
  m['9'] = Letter(QColor(230, 200, 20), "P", kInk);                    // petrol station
  m[':'] = Cloud(QColor(200, 200, 210), QColor(240, 240, 255), true);  // hail
  m['>'] = Car(QColor(250, 230, 60));                                  // overlay car
  m['A'] = Letter(QColor(250, 250, 250), "\u25A0", kInk);              // overlay box
  m['C'] = Boat(QColor(240, 120, 20), false);                          // coast guard
  m['D'] = Cloud(QColor(220, 220, 230), QColor(60, 120, 230));         // drizzle
  m['F'] = Cloud(QColor(220, 230, 240), QColor(40, 200, 240));         // freezing rain
  m['I'] = Cloud(QColor(200, 200, 210), QColor(30, 90, 220));          // rain shower
  m['J'] = Lightning();
  m['L'] = Lighthouse();
  m['N'] = Diamond(QColor(255, 60, 60));           // navigation buoy
  m['R'] = Letter(QColor(160, 90, 40), "\u2615");  // restaurant
  m['S'] = Antenna(false);                         // satellite
  m['T'] = Lightning();                            // thunderstorm
  m['U'] = Sun();
  m['^'] = Plane(QColor(250, 230, 60), true);                  // overlay aircraft
  m['_'] = WeatherStation();                                   // overlay WX station
  m['a'] = Cloud(QColor(150, 150, 160), QColor(30, 90, 220));  // rain
  m['c'] = Letter(QColor(250, 200, 30), "CD", kInk);           // civil defence
  m['k'] = Car(QColor(60, 60, 60));                            // SUV
  m['m'] = Letter(QColor(30, 130, 60), "MP");                  // milepost
  m['n'] = Triangle(QColor(250, 180, 40));                     // overlay triangle
  m['o'] = Dot(QColor(220, 20, 20), 3.5);                      // small circle
  m['p'] = Cloud(QColor(250, 250, 250));                       // partly cloudy
  m['s'] = Boat(QColor(250, 230, 60), false);                  // overlay boat
  m['u'] = Truck(QColor(250, 230, 60));                        // overlay truck
  m['v'] = Van(QColor(250, 230, 60));                          // overlay van
  m['z'] = House(QColor(250, 230, 60), QColor(90, 90, 90));    // overlay shelter
  return m;
}

// Writes a sheet of 94 cells. table 0 selects the primary pictograms and any other value the
// alternate ones. Returns the result of the save.
bool WriteSheet(const QString& file, int table) {
  // One pixel more than the 16 x 6 cells, so the last cells' 22-pixel squares fit.
  QImage sheet(kCols * kPitch + 1, kRows * kPitch + 1, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  // Builds the whole map on each call; the two sheets are written once each per run.
  const auto pictograms = table == 0 ? PrimaryPictograms() : AlternatePictograms();
  QPainter p(&sheet);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  // Cell n holds the code 32 + n, so n runs over the printable characters '!' (33) to '~' (126).
  for (int n = 1; n <= 94; ++n) {
    const char code = static_cast<char>(32 + n);
    // Example: n = 17 is code '1', at x = (16 % 16) * 21 = 0 and y = (16 / 16) * 21 = 21, the
    // first cell of the second row.
    const int x = ((n - 1) % kCols) * kPitch;
    const int y = ((n - 1) / kCols) * kPitch;
    // save/restore resets the transform, clip, pen, brush and font for every cell, since each
    // pictogram changes these without undoing them.
    p.save();
    p.translate(x + 1, y + 1);
    // The clip keeps anything drawn outside the 20 x 20 box, such as a wide pen stroke, out of the
    // neighbouring cells.
    p.setClipRect(QRect(0, 0, 20, 20));
    // A code with a map entry is drawn by its pictogram; any other code falls back to its own
    // character on a disc.
    if (auto it = pictograms.find(code); it != pictograms.end())
      it->second(p);
    else
      Fallback(p, table, code);
    p.restore();
  }
  p.end();
  return sheet.save(file, "BMP");
}

// One landscape view of the start picture: sky, sun or moon, hills, a mast with
// its signal, a road, coloured for the time of day of band k.
void DrawView(QPainter& p, int k) {
  // The colours of one band: the sky gradient from top to bottom, far and near hills, the sun or
  // moon, and the glow centre.
  struct Sky {
    QColor top, bottom, hill1, hill2, sun;
    double sun_x, sun_y;
  };
  const Sky skies[6] = {
      {QColor(20, 30, 80), QColor(90, 80, 150), QColor(30, 60, 50), QColor(20, 40, 35), QColor(240, 240, 210), 320, 60},
      {QColor(250, 150, 90), QColor(255, 220, 150), QColor(70, 120, 60), QColor(40, 90, 50), QColor(255, 240, 120), 80,
       180},
      {QColor(90, 160, 240), QColor(200, 230, 255), QColor(90, 170, 70), QColor(50, 120, 60), QColor(255, 230, 60), 200,
       50},
      {QColor(60, 130, 220), QColor(170, 210, 250), QColor(110, 170, 80), QColor(60, 130, 70), QColor(255, 240, 120),
       300, 70},
      {QColor(230, 110, 60), QColor(255, 190, 120), QColor(90, 110, 60), QColor(50, 80, 50), QColor(255, 150, 60), 330,
       190},
      {QColor(10, 15, 50), QColor(40, 50, 110), QColor(25, 45, 40), QColor(15, 30, 30), QColor(220, 220, 200), 90, 70},
  };
  // k must be 0 to 5; it indexes the six skies with no bounds check.
  const Sky& s = skies[k];
  QLinearGradient sky(0, 0, 0, 300);
  sky.setColorAt(0, s.top);
  sky.setColorAt(1, s.bottom);
  p.fillRect(QRect(0, 0, 400, 300), sky);
  // Only the two darkest bands, the first and the last, get stars.
  if (k == 0 || k == 5) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 230));
    for (int i = 0; i < 40; ++i) {
      // Forty dots from fixed multiplier patterns, so every build produces the same star field in
      // the top 150 rows.
      p.drawEllipse(QPointF((i * 97) % 400, (i * 53) % 150), 0.9, 0.9);
    }
  }
  // Radius-40 glow around the sun or moon. The colour is solid out to 45% of the radius (18
  // pixels) and then fades to fully transparent at the rim.
  QRadialGradient glow(s.sun_x, s.sun_y, 40);
  glow.setColorAt(0, s.sun);
  glow.setColorAt(0.45, s.sun);
  glow.setColorAt(1, QColor(s.sun.red(), s.sun.green(), s.sun.blue(), 0));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(QPointF(s.sun_x, s.sun_y), 40, 40);

  QPainterPath far;
  far.moveTo(0, 200);
  // The far ridge is sampled every 10 pixels from y = 190 with two sine waves; adding k shifts its
  // phase, so each band shows a different skyline.
  for (int x = 0; x <= 400; x += 10) far.lineTo(x, 190 - 35 * std::sin(x / 60.0 + k) - 10 * std::sin(x / 17.0));
  far.lineTo(400, 300);
  far.lineTo(0, 300);
  p.setBrush(s.hill1);
  p.drawPath(far);
  QPainterPath near;
  near.moveTo(0, 250);
  // The near hills use a gentler wave that shifts twice as fast with k and sit 45 pixels lower on
  // average.
  for (int x = 0; x <= 400; x += 10) near.lineTo(x, 235 - 20 * std::sin(x / 45.0 + 2 * k));
  near.lineTo(400, 300);
  near.lineTo(0, 300);
  p.setBrush(s.hill2);
  p.drawPath(near);

  // The road.
  p.setBrush(QColor(70, 70, 75));
  // A trapezoid narrowing toward y = 230, so the road seems to recede toward the hills; the pen is
  // still off from the glow, so it has no outline.
  p.drawPolygon(QPolygonF({QPointF(170, 300), QPointF(240, 300), QPointF(212, 230), QPointF(200, 230)}));
  p.setPen(QPen(QColor(240, 240, 200), 2, Qt::DashLine));
  p.drawLine(QPointF(205, 299), QPointF(206, 232));

  // The mast on the hill and its waves.
  const double mx = 60 + k * 50;
  // Uses the far hill's formula at x = mx, so the mast's foot sits on the ridge; mx = 60 + 50k is
  // a multiple of 10 and falls exactly on a sampled vertex. For k = 0: 190 - 35 sin(1) - 10
  // sin(3.53) gives about 164.3.
  const double my = 190 - 35 * std::sin(mx / 60.0 + k) - 10 * std::sin(mx / 17.0);
  p.setPen(QPen(QColor(200, 40, 40), 2));
  p.drawLine(QPointF(mx, my), QPointF(mx - 9, my + 4));
  p.drawLine(QPointF(mx, my - 60), QPointF(mx - 9, my + 4));
  p.drawLine(QPointF(mx, my - 60), QPointF(mx + 9, my + 4));
  p.drawLine(QPointF(mx - 6, my - 20), QPointF(mx + 6, my - 20));
  p.drawLine(QPointF(mx - 4, my - 40), QPointF(mx + 4, my - 40));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 255, 255, 180), 1.6));
  // Four arcs of radius 10 to 40 around the mast top (62 pixels above its foot), each spanning 20
  // to 160 degrees so the waves fan upward.
  for (int r = 10; r <= 40; r += 10) p.drawArc(QRectF(mx - r, my - 62 - r, 2 * r, 2 * r), 20 * 16, 140 * 16);

  // A small car on the road, going to the mast's station.
  p.save();
  // The 20-pixel car tile scaled by 1.4 becomes 28 pixels, placed on the road's near end.
  p.translate(190, 262);
  p.scale(1.4, 1.4);
  Car(QColor(220, 40, 40))(p);
  p.restore();
}

// Stacks the six views from k = 0 at the top to k = 5 at the bottom, each 300 pixels tall.
bool WriteStartPicture(const QString& file) {
  QImage img(400, 1800, QImage::Format_RGB32);
  // Black only shows if a view leaves a pixel undrawn; the sky gradient fills every band.
  img.fill(Qt::black);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  for (int k = 0; k < 6; ++k) {
    p.save();
    // Each view draws in its own 0..400 x 0..300 coordinates, so the translation alone places band
    // k at rows 300k to 300k + 299.
    p.translate(0, 300 * k);
    // The clip keeps any shape that reaches past 300 pixels from painting into the next band.
    p.setClipRect(QRect(0, 0, 400, 300));
    DrawView(p, k);
    p.restore();
  }
  p.end();
  // Quality 90 for the lossy format; returns false if the file cannot be written.
  return img.save(file, "JPG", 90);
}

// Draws a 30 x 18 flag: which = 0 and 1 pick the first two designs, and any other value the third.
bool WriteFlag(const QString& file, int which) {
  QImage img(30, 18, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  if (which == 0) {
    // English: the crosses on blue.
    img.fill(QColor(20, 40, 120));
    p.setPen(QPen(Qt::white, 4));
    // White diagonals 4 pixels wide are drawn first, then thin red ones over them, so each red
    // diagonal keeps a white edge.
    p.drawLine(0, 0, 30, 18);
    p.drawLine(30, 0, 0, 18);
    p.setPen(QPen(QColor(200, 20, 40), 1.4));
    p.drawLine(0, 0, 30, 18);
    p.drawLine(30, 0, 0, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The upright cross goes on last: white bars 6 wide under red bars 3 wide, centred on x = 15
    // and y = 9.
    p.drawRect(QRectF(12, 0, 6, 18));
    p.drawRect(QRectF(0, 6, 30, 6));
    p.setBrush(QColor(200, 20, 40));
    p.drawRect(QRectF(13.5, 0, 3, 18));
    p.drawRect(QRectF(0, 7.5, 30, 3));
  } else if (which == 1) {
    // German: three bands.
    p.fillRect(QRect(0, 0, 30, 6), Qt::black);
    // The three 6-row bands cover all 18 rows, so this flag needs no background fill.
    p.fillRect(QRect(0, 6, 30, 6), QColor(220, 0, 0));
    p.fillRect(QRect(0, 12, 30, 6), QColor(255, 205, 0));
  } else {
    // Swedish: the yellow cross on blue.
    img.fill(QColor(0, 90, 160));
    // The upright bar sits left of centre, at columns 9 to 12, while the horizontal bar is centred
    // on rows 7 to 10.
    p.fillRect(QRect(9, 0, 4, 18), QColor(255, 205, 0));
    p.fillRect(QRect(0, 7, 30, 4), QColor(255, 205, 0));
  }
  p.end();
  return img.save(file, "BMP");
}

// The 16 colours of the standard palette, in their usual order.
const QRgb kSixteen[16] = {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
                           0xFF008080, 0xFFC0C0C0, 0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                           0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};

// Appends v least significant byte first, as BMP headers need: 630 with 4 bytes gives 0x76, 0x02,
// 0x00, 0x00.
void PutLE(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A picture of the 16 colours written as a bitmap of 4 bits a pixel (Qt writes
// none of fewer than 8).
bool WriteSixteenColourBmp(const QString& file, const QImage& picture) {
  // Maps every pixel to the nearest of the 16 colours; threshold dithering with dither avoidance
  // keeps plain areas from getting mixed-pixel patterns.
  const QImage indexed =
      picture.convertToFormat(QImage::Format_Indexed8, QList<QRgb>(std::begin(kSixteen), std::end(kSixteen)),
                              Qt::ThresholdDither | Qt::AvoidDither);
  const int w = indexed.width();
  const int h = indexed.height();
  // Two pixels per byte, with each row padded to a multiple of 4 bytes. For w = 32: (16 + 3) / 4 *
  // 4 = 16 bytes.
  const int row_bytes = ((w + 1) / 2 + 3) / 4 * 4;
  // Pixel data starts after the 14-byte file header, the 40-byte info header and 16 palette
  // entries of 4 bytes: 118 bytes in.
  const std::uint32_t offset = 14 + 40 + 16 * 4;
  std::string bmp = "BM";
  // File size: for 32 x 32 this is 118 + 16 * 32 = 630. The next field is a reserved zero.
  PutLE(bmp, offset + row_bytes * h, 4);
  PutLE(bmp, 0, 4);
  PutLE(bmp, offset, 4);
  PutLE(bmp, 40, 4);
  PutLE(bmp, w, 4);
  // A positive height means the rows are stored bottom-up, which matches the reversed loop below.
  PutLE(bmp, h, 4);
  PutLE(bmp, 1, 2);
  PutLE(bmp, 4, 2);  // bits a pixel
  PutLE(bmp, 0, 4);  // not compressed
  PutLE(bmp, row_bytes * h, 4);
  // 3780 pixels per metre is about 96 dots per inch, given for both axes.
  PutLE(bmp, 3780, 4);  // 96 dpi
  PutLE(bmp, 3780, 4);
  // The colours-used and colours-important counts are both the full palette.
  PutLE(bmp, 16, 4);
  PutLE(bmp, 16, 4);
  // Palette entries are stored blue, green, red, then a zero byte.
  for (QRgb c : kSixteen) {
    bmp += static_cast<char>(qBlue(c));
    bmp += static_cast<char>(qGreen(c));
    bmp += static_cast<char>(qRed(c));
    bmp += '\0';
  }
  // Rows are written from the bottom up, each starting zero-filled so the padding bytes and the
  // unused nibble of an odd width stay zero.
  for (int y = h - 1; y >= 0; --y) {
    std::string row(row_bytes, '\0');
    for (int x = 0; x < w; ++x) {
      // Masking to 4 bits keeps the index inside a nibble; with this 16-entry colour table the
      // indices are already 0 to 15.
      const int index = indexed.pixelIndex(x, y) & 0x0F;
      // The even pixel takes the high nibble and the odd one the low nibble: for x = 4 and 5, both
      // go into byte 2.
      row[x / 2] = static_cast<char>(row[x / 2] | (x % 2 == 0 ? index << 4 : index));
    }
    bmp += row;
  }
  // Succeeds only if the file opens and every byte is written.
  QFile f(file);
  return f.open(QIODevice::WriteOnly) &&
         f.write(bmp.data(), static_cast<qint64>(bmp.size())) == static_cast<qint64>(bmp.size());
}

// TALMOR's picture: a map tile, sea and land, under the red lines of its new grid
// with the yellow arrow of the conversion.
bool WriteTalmorPicture(const QString& file) {
  // Drawn in RGB with colours taken only from the 16-colour palette, so the later conversion maps
  // each pixel back to its exact index.
  QImage img(32, 32, QImage::Format_RGB32);
  img.fill(QColor(kSixteen[6]));  // the sea
  QPainter p(&img);
  // Antialiasing is off so edges get no blended colours that would fall between palette entries.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QColor(kSixteen[0]));
  p.setBrush(QColor(kSixteen[2]));  // the land
  p.drawPolygon(QPolygon({QPoint(0, 6), QPoint(9, 3), QPoint(15, 9), QPoint(13, 16), QPoint(20, 22), QPoint(27, 20),
                          QPoint(31, 25), QPoint(31, 31), QPoint(0, 31)}));
  p.setBrush(QColor(kSixteen[10]));  // a field
  p.drawRect(3, 20, 6, 5);
  p.setPen(QColor(kSixteen[9]));  // the grid
  // Grid lines at 7, 15, 23 and 31, every 8 pixels both ways, with the last one on the picture's
  // edge.
  for (int v = 7; v < 32; v += 8) {
    p.drawLine(v, 0, v, 31);
    p.drawLine(0, v, 31, v);
  }
  p.setPen(QColor(kSixteen[0]));
  p.setBrush(QColor(kSixteen[11]));  // the arrow
  p.drawPolygon(QPolygon(
      {QPoint(17, 2), QPoint(24, 2), QPoint(24, 0), QPoint(30, 5), QPoint(24, 10), QPoint(24, 8), QPoint(17, 8)}));
  p.setPen(QColor(kSixteen[15]));
  p.setBrush(Qt::NoBrush);
  // A 31 x 31 rectangle with a one-pixel pen covers the outermost pixels 0 to 31 on every side,
  // drawn over the land, grid and arrow.
  p.drawRect(0, 0, 31, 31);  // the frame
  p.end();
  // Written by hand at 4 bits per pixel instead of through QImage::save.
  return WriteSixteenColourBmp(file, img);
}

}  // namespace

// Writes all the pictures into the given folder; exits 0 on success, 1 on a write failure and 2
// without a folder argument.
int main(int argc, char** argv) {
  // A GUI application object is created because painting text into the images needs Qt's font
  // system.
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_pictures <output folder>\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  // mkpath creates the folder and any missing parents; a folder that already exists is fine.
  QDir().mkpath(out);
  // The && chain stops at the first failed write, so the pictures after it are not written in that
  // run.
  bool ok = WriteSheet(out + "/ZEBLSYM0.BMP", 0) && WriteSheet(out + "/ZEBLSYM1.BMP", 1) &&
            WriteStartPicture(out + "/STARTPIC.JPG") && WriteFlag(out + "/FLAG_EN.BMP", 0) &&
            WriteFlag(out + "/FLAG_DE.BMP", 1) && WriteFlag(out + "/FLAG_SV.BMP", 2) &&
            WriteTalmorPicture(out + "/TALMOR.BMP");
  if (!ok) {
    std::fprintf(stderr, "make_pictures: could not write the pictures into %s\n", argv[1]);
    // The message names the folder as given rather than the file that failed.
    return 1;
  }
  return 0;
}
