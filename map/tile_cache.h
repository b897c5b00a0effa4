// Decoded map tiles kept between drawings.
//
// A redraw paints tens of tiles; reading and decoding each file anew would cost
// far more than the painting. The cache keeps each tile in its own form: the inks
// of a 16-colour tile half a byte a pixel, as the file holds them, those of a
// 256-colour tile one byte a pixel (both painted through the colour of each ink),
// and the colours of a 24-bit tile four bytes a pixel. It keys them by the file's
// path, length and modification time (a changed or replaced file is read again)
// and the painted side in pixels: at a side below 1000 pixels the tile scaled to
// that side (the nearest pixel, the very pixels a full-colour tile scaled to that
// side shows), at 1000 and above the full 1000 x 1000 tile, which the painter
// scales while it clips. The images are dropped least recently used first when
// their bytes pass the budget; a full tile read only to be scaled down is the
// first to go, and the tiles given for the drawing under way stay (a drawing of
// large tiles on a large screen may pass the budget until the next one begins).
// The memory of dropped tiles, and that of the files read (each file is read
// whole before its pixels are kept), goes back to the system after the drawing.
//
// The palette work changes only the colours of the inks (never a pixel):
// brightness multiplies every palette byte by 0.6 (dark) or 1.6 (bright), taken
// to the nearest whole number (a half to the even one) and held to 255; the marked
// ink of a 16-colour tile becomes yellow. 24-bit tiles are painted as they are.
//
// A file that is missing, unreadable, truncated, of the wrong size or depth gives
// no image and the reason; the caller paints its replacement square.
#pragma once

#include <QImage>
#include <QRect>
#include <array>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zeblon::map {

struct PaletteWork {
  int backgroundMode = 0;  // 0 normal, 1 dark (0.6), 2 bright (1.6)
  int markedInk = -1;      // ink 0 ... 15 of a 16-colour tile drawn yellow; -1 none
  bool operator==(const PaletteWork&) const = default;
};

// Applies the palette work to palette bytes as stored (blue, green, red, reserved
// per entry): brightness on every byte, then for 16-colour palettes the marked ink.
void ApplyPaletteWork(std::vector<std::uint8_t>& palette, const PaletteWork& work, bool sixteen_colours);

// The inks of a square tile of 16 or 256 colours, rows from the north: at 4 bits
// two pixels a byte, the western one in the high half (as a tile file holds them),
// at 8 bits one pixel a byte.
class TileInks {
 public:
  TileInks() = default;
  TileInks(int side, int bits);

  int side() const { return side_; }
  int bits() const { return bits_; }
  QRect rect() const { return {0, 0, side_, side_}; }
  std::size_t bytes() const { return stride_ * static_cast<std::size_t>(side_); }
  std::size_t stride() const { return stride_; }
  std::uint8_t* Row(int y) { return data_.get() + stride_ * static_cast<std::size_t>(y); }
  const std::uint8_t* Row(int y) const { return data_.get() + stride_ * static_cast<std::size_t>(y); }
  int Ink(int x, int y) const {
    const std::uint8_t* row = Row(y);
    return bits_ == 8 ? row[x] : (x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F);
  }

  // The colours (`table` of each ink) of the pixels of `part` into `colours`
  // (Format_RGB32), its top left corner at `at`.
  void ToColours(const QRect& part, const std::array<QRgb, 256>& table, QImage& colours, QPoint at) const;
  // The inks scaled to `side` pixels square, the nearest pixel.
  TileInks Scaled(int side) const;

 private:
  int side_ = 0;
  int bits_ = 0;
  std::size_t stride_ = 0;
  std::unique_ptr<std::uint8_t[]> data_;
};

class TileCache {
 public:
  // Room for the tiles of several full views at zoom 1 (a view of a 1280 x 1024
  // screen shows four 16-colour tiles of about half a MB, one of a large screen a
  // dozen), both mosaics included: 32 such tiles, and the program stays below
  // 80 MB while it pans.
  static constexpr std::size_t kDefaultBudget = std::size_t{16} << 20;

  explicit TileCache(std::size_t budget_bytes = kDefaultBudget);

  struct Tile {
    bool ok = false;
    std::string problem;  // why there is no image
    std::uint64_t fileLength = 0;
    int bits = 0;                              // 4, 8 or 24
    std::vector<std::uint8_t> palette;         // as stored: 64 bytes at 4 bits, 1024 at 8, none at 24
    std::vector<std::uint8_t> paintedPalette;  // the same after the palette work
    // The tile at the painted side (above 1000 pixels the full tile): at 4 and 8
    // bits its inks, painted in `colours`; at 24 bits its colours (Format_RGB32).
    std::shared_ptr<const TileInks> inks;
    std::shared_ptr<const QImage> image;
    std::array<QRgb, 256> colours{};  // the colour of each ink after the palette work; black past the palette
    int side() const { return inks ? inks->side() : image ? image->width() : 0; }
  };

  // The tile at `path` with the palette work applied, for painting at `side` pixels
  // square. `palette_work` false paints the file's own palette (the base mosaic).
  Tile Get(const std::filesystem::path& path, const PaletteWork& work, int side, bool palette_work = true);

  // A drawing begins: the tiles given from now on stay until the next one begins,
  // those given for the one before may go. A cache that is given tiles outside
  // drawings keeps to its budget alone.
  void BeginDrawing() { ++drawing_; }
  // A drawing has ended: when tiles were dropped or files read since the last
  // end, the memory they held (and what the drawing freed besides) goes back to
  // the system.
  void EndDrawing();

  // How often a file was read and decoded (for tests and the benchmark).
  std::uint64_t file_reads() const { return file_reads_; }
  // The bytes of the kept images and palettes, and the most they may take (the
  // tiles of the drawing under way stay even when they alone pass the budget).
  std::size_t bytes() const { return bytes_; }
  std::size_t budget() const { return budget_; }
  void Clear();

 private:
  struct Pixels {
    int bits = 0;
    std::vector<std::uint8_t> palette;
    TileInks inks;  // at 4 and 8 bits
    QImage image;   // RGB32 at 24 bits
  };
  struct Entry {
    std::string key;
    std::shared_ptr<const Pixels> pixels;
    std::size_t bytes = 0;
    std::uint64_t drawing = 0;  // the drawing that was last given it; 0 none
  };
  using List = std::list<Entry>;

  std::shared_ptr<const Pixels> Decode(const std::filesystem::path& path, std::string& problem);
  // The kept image of `key`; `touch` makes it the most recently used, given for
  // the drawing under way.
  std::shared_ptr<const Pixels> Find(const std::string& key, bool touch);
  // Keeps an image, as the most recently used or (`first_to_go`) the least.
  void Insert(std::string key, std::shared_ptr<const Pixels> pixels, bool first_to_go = false);
  void Trim();

  std::size_t budget_;
  std::size_t bytes_ = 0;
  List lru_;  // most recent first
  std::unordered_map<std::string, List::iterator> index_;
  std::uint64_t file_reads_ = 0;
  std::uint64_t drawing_ = 0;
  bool let_go_ = false;  // tiles dropped or files read since the last drawing's end
};

}  // namespace zeblon::map
