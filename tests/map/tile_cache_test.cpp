// The tile cache: tiles kept as their inks (half a byte a pixel at 16 colours, one
// at 256) paint the very pixels that the same tiles kept in full colour painted, at
// every zoom and palette work, and the cache keeps its bytes within its budget
// however many tiles pass through it, but for the tiles of the drawing under way.
#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "geodesy/text.h"
#include "map/bmp.h"
#include "map/map_display.h"
#include "map/map_tile.h"
#include "map/tile_cache.h"
#include "tile_fixture.h"

namespace zeblon::map {
namespace {

namespace fs = std::filesystem;

// A tile file as Qt's own bitmap reader gives it, in full colour after the palette
// work: brightness on the red, green and blue of every colour, the marked ink of a
// 16-colour tile yellow.
QImage FullColour(const fs::path& file, const PaletteWork& work) {
  QImage tile(QString::fromStdString(file.string()));
  if (tile.format() != QImage::Format_Indexed8) return tile.convertToFormat(QImage::Format_RGB32);
  QList<QRgb> table = tile.colorTable();
  const double f = work.backgroundMode - 0.4;
  const auto bright = [f](int v) { return static_cast<int>(std::min(255.0, RoundHalfEven(f * v))); };
  for (QRgb& c : table)
    if (work.backgroundMode > 0) c = qRgb(bright(qRed(c)), bright(qGreen(c)), bright(qBlue(c)));
  if (table.size() == 16 && work.markedInk >= 0) table[work.markedInk] = qRgb(255, 255, 0);
  tile.setColorTable(table);
  return tile.convertToFormat(QImage::Format_RGB32);
}

// The map picture as tiles kept in full colour painted it: each tile scaled to its
// side up to 1000 pixels and painted whole; above 1000 only the part that shows,
// scaled by the painter.
QImage FullColourPicture(const MapView& v, const fs::path& folder, const PaletteWork& work) {
  const int w = static_cast<int>(v.widthPx), h = static_cast<int>(v.heightPx);
  QImage picture(w, h, QImage::Format_RGB32);
  picture.fill(QColor(80, 80, 80));
  QPainter p(&picture);
  const auto range = v.Tiles();
  const auto s = static_cast<std::int64_t>(v.scale);
  for (std::int64_t n = range.south; n <= range.north; n += s) {
    for (std::int64_t e = range.west; e <= range.east; e += s) {
      const auto place = v.TilePlacement(n, e);
      const double side = place.side;
      QImage img = FullColour(folder / TileName(n, e), work);
      if (std::lround(side) < kTilePixels)
        img = img.scaled(static_cast<int>(std::lround(side)), static_cast<int>(std::lround(side)),
                         Qt::IgnoreAspectRatio, Qt::FastTransformation);
      if (img.width() == static_cast<int>(std::lround(side))) {
        p.drawImage(QPoint(static_cast<int>(place.x), static_cast<int>(place.y)), img);
        continue;
      }
      const double k = img.width() / side;
      const double x = static_cast<double>(place.x), y = static_cast<double>(place.y);
      const double l = std::max(0.0, -x), t = std::max(0.0, -y);
      const double r = std::min(side, w - x), b = std::min(side, h - y);
      const int sl = static_cast<int>(std::floor(l * k)), st = static_cast<int>(std::floor(t * k));
      const int sr = std::min(img.width(), static_cast<int>(std::ceil(r * k)));
      const int sb = std::min(img.height(), static_cast<int>(std::ceil(b * k)));
      if (sr <= sl || sb <= st) continue;
      p.drawImage(QRectF(x + sl / k, y + st / k, (sr - sl) / k, (sb - st) / k), img, QRectF(sl, st, sr - sl, sb - st));
    }
  }
  return picture;
}

int DifferentPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height() + 1;
  int different = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) different += a.pixel(x, y) != b.pixel(x, y);
  return different;
}

TEST(TileCacheTest, TilesOfInksPaintTheVeryPixelsOfTilesInFullColour) {
  testing::TempFolder root, index;
  constexpr int kW = 300, kH = 240;
  constexpr double kNorth = 6583.37, kEast = 401.93;
  // Every tile of the zoom-8 views: 16 colours at M0010, all three depths at M0050.
  for (std::int64_t n = 6570; n <= 6590; n += 10)
    for (std::int64_t e = 380; e <= 410; e += 10) testing::WriteNoiseTile(root.path() / "M0010", n, e, 10, 4);
  for (std::int64_t n = 6500; n <= 6600; n += 50)
    for (std::int64_t e = 300; e <= 450; e += 50)
      testing::WriteNoiseTile(root.path() / "M0050", n, e, 50, std::array{4, 8, 24}[(n / 50 + e / 50) % 3]);
  MapDisplay d(root.path(), index.path());
  d.BuildMapIndex();
  MapState& s = d.SceneForTests();
  s.MapWidthPx = kW;
  s.MapHeightPx = kH;
  s.CentreMode = 1;  // following a MONI 1 station without a position: no centre cross
  struct Case {
    int scale;
    PaletteWork work;
  };
  // A tile of 256 colours or of 24 bits clears the marked ink of the drawing.
  const Case cases[] = {{10, {0, -1}}, {10, {1, 3}}, {10, {2, 12}}, {50, {0, -1}}, {50, {1, -1}}, {50, {2, -1}}};
  // One view after another with only the palette work changed.
  for (double zoom : {0.125, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "scale " << c.scale << " zoom " << zoom << " brightness "
                                        << c.work.backgroundMode << " ink " << c.work.markedInk);
      s.CentreNorth = kNorth;
      s.CentreEast = kEast;
      s.MapScale = c.scale;
      s.ZoomFactor = zoom;
      s.Palette.backgroundMode = c.work.backgroundMode;
      s.Palette.markedInk = c.work.markedInk;
      d.DrawMap();
      const QImage want = FullColourPicture(d.view(), root.path() / ScaleTag(c.scale), c.work);
      EXPECT_EQ(DifferentPixels(d.picture(), want), 0);
      // Drawn from the cache the second time, the same.
      d.DrawMap();
      EXPECT_EQ(DifferentPixels(d.picture(), want), 0);
    }
  }
}

TEST(TileCacheTest, ATileScaledToAnySidePaintsThePixelsOfItsColoursScaled) {
  testing::TempFolder folder;
  for (int bits : {4, 8, 24}) testing::WriteNoiseTile(folder.path(), 6500 + bits, 0, 1, bits);
  TileCache cache;
  for (int bits : {4, 8, 24}) {
    const fs::path file = folder.path() / TileName(6500 + bits, 0);
    const QImage colours = FullColour(file, {});
    for (int side : {1, 3, 7, 99, 125, 250, 333, 500, 667, 999, 1000, 4000}) {
      SCOPED_TRACE(::testing::Message() << bits << " bits, side " << side);
      const auto tile = cache.Get(file, {}, side);
      ASSERT_TRUE(tile.ok);
      const int want_side = std::min(side, kTilePixels);
      const QImage want = colours.scaled(want_side, want_side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
      QImage got;
      if (tile.inks) {
        EXPECT_EQ(tile.inks->bits(), bits);
        got = QImage(tile.side(), tile.side(), QImage::Format_RGB32);
        for (int y = 0; y < got.height(); ++y)
          for (int x = 0; x < got.width(); ++x) got.setPixel(x, y, tile.colours[tile.inks->Ink(x, y)]);
      } else {
        got = tile.image->convertToFormat(QImage::Format_RGB32);
      }
      EXPECT_EQ(DifferentPixels(got, want), 0);
    }
  }
}

TEST(TileCacheTest, AnyPartOfATileOfInksIsPutIntoTheColoursOfTheTileInFullColour) {
  // Parts that start and end on either half of a byte of a 16-colour tile, at a
  // side whose rows end in half a byte and at one whose rows end in a whole one.
  testing::TempFolder folder;
  for (int bits : {4, 8}) testing::WriteNoiseTile(folder.path(), 6500 + bits, 0, 1, bits);
  TileCache cache;
  const QPoint at(3, 2);
  for (int bits : {4, 8}) {
    const fs::path file = folder.path() / TileName(6500 + bits, 0);
    const QImage colours = FullColour(file, {2, 5});
    for (int side : {1000, 999, 125}) {
      const auto tile = cache.Get(file, {2, 5}, side);
      ASSERT_TRUE(tile.ok);
      ASSERT_TRUE(tile.inks);
      const QImage want = colours.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
      const int e = side - 1;
      const QRect parts[] = {{0, 0, side, side}, {1, 0, side - 1, 3}, {0, 5, side - 1, 2}, {1, 7, side - 2, 2},
                             {e, 0, 1, side},    {0, e, side, 1},     {2, 2, 7, 9},        {3, 1, 8, 4},
                             {3, 3, 1, 1},       {4, 4, 1, 1},        {e - 1, e - 1, 2, 2}};
      for (const QRect& part : parts) {
        SCOPED_TRACE(::testing::Message() << bits << " bits, side " << side << ", part " << part.x() << "," << part.y()
                                          << " " << part.width() << " x " << part.height());
        QImage got(part.width() + 6, part.height() + 4, QImage::Format_RGB32);
        got.fill(qRgb(1, 2, 3));
        tile.inks->ToColours(part, tile.colours, got, at);
        QImage expected(got.size(), QImage::Format_RGB32);
        expected.fill(qRgb(1, 2, 3));
        QPainter(&expected).drawImage(at, want.copy(part));
        EXPECT_EQ(DifferentPixels(got, expected), 0);
      }
    }
  }
}

TEST(TileCacheTest, KeepsItsBytesWithinItsBudget) {
  testing::TempFolder folder;
  const int tiles = testing::WritePatternTiles(folder.path(), 6500, 6540, 0, 70, 10);  // 5 x 8 tiles
  ASSERT_EQ(tiles, 40);
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(folder.path())) files.push_back(e.path());
  std::sort(files.begin(), files.end());

  // A tile of 16 colours takes half a byte a pixel and its palette, in full and
  // scaled to 125 pixels (a row of 63 bytes, the last with one pixel).
  TileCache big(std::size_t{1} << 30);
  ASSERT_TRUE(big.Get(files[0], {}, 1000).ok);
  EXPECT_EQ(big.bytes(), 500u * 1000 + 64);
  ASSERT_TRUE(big.Get(files[0], {2, 3}, 125).ok);
  EXPECT_EQ(big.bytes(), 500u * 1000 + 64 + 63 * 125 + 64);

  // Many tiles at every side, three times over: never more than the budget.
  TileCache cache(std::size_t{6} << 20);
  for (int pass = 0; pass < 3; ++pass)
    for (const fs::path& file : files)
      for (int side : {125, 1000, 250, 4000, 500}) {
        SCOPED_TRACE(::testing::Message() << file << " side " << side);
        ASSERT_TRUE(cache.Get(file, {pass, -1}, side).ok);
        EXPECT_LE(cache.bytes(), cache.budget());
      }
  cache.Clear();
  EXPECT_EQ(cache.bytes(), 0u);

  // The tiles scaled down stay, the full tiles read to scale them go first: a
  // redraw of a zoomed-out view of 40 tiles reads no file again.
  TileCache small(std::size_t{3} << 20);
  for (const fs::path& file : files) ASSERT_TRUE(small.Get(file, {}, 125).ok);
  EXPECT_EQ(small.file_reads(), 40u);
  EXPECT_LE(small.bytes(), small.budget());
  for (const fs::path& file : files) ASSERT_TRUE(small.Get(file, {}, 125).ok);
  EXPECT_EQ(small.file_reads(), 40u);

  // A tile that alone passes the budget is still given for painting, and stays
  // alone.
  TileCache tiny(1000);
  for (const fs::path& file : {files[0], files[1]}) {
    const auto tile = tiny.Get(file, {}, 1000);
    ASSERT_TRUE(tile.ok);
    EXPECT_EQ(tile.side(), 1000);
    EXPECT_EQ(tiny.bytes(), 500u * 1000 + 64);
  }
}

TEST(TileCacheTest, TheTilesOfTheDrawingUnderWayStayUntilTheNextBegins) {
  testing::TempFolder folder;
  testing::WritePatternTiles(folder.path(), 6500, 6510, 0, 20, 10);  // 2 x 3 tiles
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(folder.path())) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files.size(), 6u);
  const std::size_t full = 500 * 1000 + 64;

  // Room for two full tiles; a drawing of six keeps all six, and the next drawing
  // of the same tiles reads none again.
  TileCache cache(2 * full + 1000);
  cache.BeginDrawing();
  for (const fs::path& file : files) ASSERT_TRUE(cache.Get(file, {}, 1000).ok);
  EXPECT_EQ(cache.bytes(), 6 * full);
  cache.BeginDrawing();
  for (const fs::path& file : files) ASSERT_TRUE(cache.Get(file, {}, 1000).ok);
  EXPECT_EQ(cache.file_reads(), 6u);
  EXPECT_EQ(cache.bytes(), 6 * full);

  // A drawing of other tiles lets them go: the full tiles read only to be scaled
  // down go first, then those of the drawing before; the scaled tiles stay.
  for (int side : {125, 500}) {
    cache.BeginDrawing();
    for (const fs::path& file : files) ASSERT_TRUE(cache.Get(file, {}, side).ok);
    EXPECT_LE(cache.bytes(), cache.budget());
    const auto reads = cache.file_reads();
    cache.BeginDrawing();
    for (const fs::path& file : files) ASSERT_TRUE(cache.Get(file, {}, side).ok);
    EXPECT_EQ(cache.file_reads(), reads);
  }
}

// A view of 24-bit tiles, four bytes a pixel in the cache, needs more than the
// cache's budget: its redraw still reads no file again.
TEST(TileCacheTest, ARedrawOfAViewOfMoreTilesThanTheBudgetHoldsReadsNoFile) {
  testing::TempFolder root, index;
  for (std::int64_t n = 6500; n <= 6600; n += 50)
    for (std::int64_t e = 300; e <= 400; e += 50) testing::WriteNoiseTile(root.path() / "M0050", n, e, 50, 24);
  MapDisplay d(root.path(), index.path());
  d.BuildMapIndex();
  MapState& s = d.SceneForTests();
  s.MapWidthPx = 2400;
  s.MapHeightPx = 2400;
  s.MapScale = 50;
  s.ZoomFactor = 1;
  s.CentreNorth = 6575;
  s.CentreEast = 375;
  s.CentreMode = 1;
  d.DrawMap();
  EXPECT_EQ(d.cache().file_reads(), 9u);
  EXPECT_GT(d.cache().bytes(), d.cache().budget());
  d.DrawMap();
  EXPECT_EQ(d.cache().file_reads(), 9u);
}

}  // namespace
}  // namespace zeblon::map
