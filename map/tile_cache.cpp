#include "map/tile_cache.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "geodesy/text.h"
#include "map/bmp.h"
#include "platform/memory.h"

namespace zeblon::map {

namespace fs = std::filesystem;

void ApplyPaletteWork(std::vector<std::uint8_t>& palette, const PaletteWork& work, bool sixteen_colours) {
  if (work.backgroundMode > 0) {
    const double f = work.backgroundMode - 0.4;
    for (auto& b : palette) b = static_cast<std::uint8_t>(std::min(255.0, RoundHalfEven(f * b)));
  }
  if (sixteen_colours && work.markedInk >= 0 && work.markedInk < 16 && palette.size() >= 64) {
    const std::size_t k = static_cast<std::size_t>(work.markedInk) * 4;
    palette[k] = 0;        // blue
    palette[k + 1] = 255;  // green
    palette[k + 2] = 255;  // red
  }
}

namespace {

// Which of `length` pixels each of `side` pixels shows, as QImage::scaled picks
// them for an image in full colour. It picks the columns of an image scaled to a
// side as it picks them of one row scaled to that width, and the rows likewise; it
// picks other pixels of an 8-bit image than of a 32-bit one, so a 32-bit row of
// numbered pixels shows them (the same picks for the columns and the rows).
std::vector<int> NearestPixels(int length, int side) {
  QImage numbered(length, 1, QImage::Format_RGB32);
  auto* n = reinterpret_cast<QRgb*>(numbered.scanLine(0));
  for (int i = 0; i < length; ++i) n[i] = 0xFF000000u | static_cast<QRgb>(i);
  const QImage picked = numbered.scaled(side, 1, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  const auto* p = reinterpret_cast<const QRgb*>(picked.constScanLine(0));
  std::vector<int> out(static_cast<std::size_t>(side));
  for (int i = 0; i < side; ++i) out[static_cast<std::size_t>(i)] = static_cast<int>(p[i] & 0xFFFFFF);
  return out;
}

std::string SideKey(const std::string& file_key, int side) { return file_key + '\n' + std::to_string(side); }

}  // namespace

TileInks::TileInks(int side, int bits)
    : side_(side),
      bits_(bits),
      stride_((static_cast<std::size_t>(side) * static_cast<std::size_t>(bits) + 7) / 8),
      data_(std::make_unique_for_overwrite<std::uint8_t[]>(bytes())) {}

void TileInks::ToColours(const QRect& part, const std::array<QRgb, 256>& table, QImage& colours, QPoint at) const {
  const int w = part.width();
  // The colours of the two pixels of each byte at 4 bits.
  std::array<std::array<QRgb, 2>, 256> pairs;
  if (bits_ == 4)
    for (std::size_t b = 0; b < pairs.size(); ++b) pairs[b] = {table[b >> 4], table[b & 0x0F]};
  for (int r = 0; r < part.height(); ++r) {
    const std::uint8_t* src = Row(part.y() + r);
    auto* dst = reinterpret_cast<QRgb*>(colours.scanLine(at.y() + r)) + at.x();
    if (bits_ == 8) {
      src += part.x();
      for (int c = 0; c < w; ++c) dst[c] = table[src[c]];
      continue;
    }
    // Two pixels a byte, both at once; a part that starts at an odd column starts
    // with a low half.
    int c = 0;
    src += part.x() / 2;
    if (part.x() % 2 != 0 && w > 0) dst[c++] = table[*src++ & 0x0F];
    for (; c + 1 < w; c += 2, ++src) std::memcpy(dst + c, pairs[*src].data(), sizeof(pairs[*src]));
    if (c < w) dst[c] = table[*src >> 4];
  }
}

// The scaled tile shows the very pixels that the tile in full colour scaled to
// that side shows.
TileInks TileInks::Scaled(int side) const {
  const std::vector<int> picked = NearestPixels(side_, side);
  TileInks out(side, bits_);
  for (int r = 0; r < side; ++r) {
    const int y = picked[static_cast<std::size_t>(r)];
    std::uint8_t* dst = out.Row(r);
    for (int c = 0; c < side; ++c) {
      const int ink = Ink(picked[static_cast<std::size_t>(c)], y);
      if (bits_ == 8)
        dst[c] = static_cast<std::uint8_t>(ink);
      else if (c % 2 == 0)
        dst[c / 2] = static_cast<std::uint8_t>(ink << 4);
      else
        dst[c / 2] = static_cast<std::uint8_t>(dst[c / 2] | ink);
    }
  }
  return out;
}

TileCache::TileCache(std::size_t budget_bytes) : budget_(budget_bytes) {}

void TileCache::Clear() {
  lru_.clear();
  index_.clear();
  bytes_ = 0;
  let_go_ = true;
}

std::shared_ptr<const TileCache::Pixels> TileCache::Find(const std::string& key, bool touch) {
  const auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  if (touch) {
    lru_.splice(lru_.begin(), lru_, it->second);
    it->second->drawing = drawing_;
  }
  return it->second->pixels;
}

void TileCache::Insert(std::string key, std::shared_ptr<const Pixels> pixels, bool first_to_go) {
  if (auto old = index_.find(key); old != index_.end()) {
    bytes_ -= old->second->bytes;
    lru_.erase(old->second);
    index_.erase(old);
  }
  Entry e;
  e.key = std::move(key);
  e.bytes = static_cast<std::size_t>(pixels->image.sizeInBytes()) + pixels->inks.bytes() + pixels->palette.size();
  e.pixels = std::move(pixels);
  e.drawing = first_to_go ? 0 : drawing_;
  bytes_ += e.bytes;
  const auto at = first_to_go ? lru_.end() : lru_.begin();
  const auto it = lru_.insert(at, std::move(e));
  index_[it->key] = it;
  Trim();
}

void TileCache::Trim() {
  // The most recent entry always stays: the caller is about to paint it. The
  // entries of the drawing under way lie before all others but those first to go.
  while (bytes_ > budget_ && lru_.size() > 1) {
    Entry& last = lru_.back();
    if (drawing_ > 0 && last.drawing == drawing_) break;
    bytes_ -= last.bytes;
    index_.erase(last.key);
    lru_.pop_back();
    let_go_ = true;
  }
}

void TileCache::EndDrawing() {
  // The C library keeps freed heap memory for the program's later use: after a
  // drawing that dropped tiles or read files, the pages they held (and those of
  // the drawing's passing buffers) go back to the system. While the cache fills,
  // no tile is dropped, but every file read passes through a buffer of its size.
  if (!let_go_) return;
  let_go_ = false;
  platform::GiveFreedMemoryBackSoon();
}

std::shared_ptr<const TileCache::Pixels> TileCache::Decode(const fs::path& path, std::string& problem) {
  ++file_reads_;
  let_go_ = true;  // the file's bytes go when its pixels are kept
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!ReadFileBytes(path, bytes, error)) {
    problem = error;
    return nullptr;
  }
  auto tile = zeblon::map::Tile::FromBytes(std::move(bytes), &problem);
  if (!tile) return nullptr;
  auto d = std::make_shared<Pixels>();
  d->bits = tile->bits();
  const int n = kTilePixels;
  const auto& b = tile->bytes();
  const int first = tile->first_pixel();
  const int row_length = tile->row_length();
  if (d->bits == 24) {
    d->image = QImage(n, n, QImage::Format_RGB32);
    for (int r = 0; r < n; ++r) {
      const std::uint8_t* src = b.data() + first + static_cast<std::size_t>(r) * row_length;
      auto* dst = reinterpret_cast<QRgb*>(d->image.scanLine(n - 1 - r));
      for (int c = 0; c < n; ++c) dst[c] = qRgb(src[3 * c + 2], src[3 * c + 1], src[3 * c]);
    }
  } else {
    const std::size_t entries = d->bits == 4 ? 16 : 256;
    d->palette.assign(b.begin() + 54, b.begin() + 54 + static_cast<std::ptrdiff_t>(entries * 4));
    d->inks = TileInks(n, d->bits);
    for (int r = 0; r < n; ++r) {
      const std::uint8_t* src = b.data() + first + static_cast<std::size_t>(r) * row_length;
      std::copy(src, src + d->inks.stride(), d->inks.Row(n - 1 - r));
    }
  }
  return d;
}

TileCache::Tile TileCache::Get(const fs::path& path, const PaletteWork& work_in, int side, bool palette_work) {
  Tile out;
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (ec || !fs::is_regular_file(status)) {
    out.problem = "MISSING";
    return out;
  }
  const std::uint64_t length = fs::file_size(path, ec);
  if (ec) {
    out.problem = "CANNOT READ";
    return out;
  }
  const auto mtime = fs::last_write_time(path, ec);
  const std::int64_t stamp = ec ? 0 : static_cast<std::int64_t>(mtime.time_since_epoch().count());
  out.fileLength = length;
  const std::string file_key = path.string() + '\n' + std::to_string(length) + '\n' + std::to_string(stamp);

  const int paint_side = std::max(1, std::min(side, kTilePixels));
  std::shared_ptr<const Pixels> shown = Find(SideKey(file_key, paint_side), true);
  if (!shown) {
    const bool full_size = paint_side == kTilePixels;
    std::shared_ptr<const Pixels> full = full_size ? nullptr : Find(SideKey(file_key, kTilePixels), false);
    if (!full) {
      full = Decode(path, out.problem);
      if (!full) return out;
      // A tile read only to be scaled down is of no more use once scaled.
      Insert(SideKey(file_key, kTilePixels), full, !full_size);
    }
    if (full_size) {
      shown = full;
    } else {
      auto scaled = std::make_shared<Pixels>();
      scaled->bits = full->bits;
      scaled->palette = full->palette;
      if (full->bits == 24)
        scaled->image = full->image.scaled(paint_side, paint_side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
      else
        scaled->inks = full->inks.Scaled(paint_side);
      shown = scaled;
      Insert(SideKey(file_key, paint_side), std::move(scaled));
    }
  }
  out.bits = shown->bits;
  out.palette = shown->palette;
  if (shown->bits == 24)
    out.image = std::shared_ptr<const QImage>(shown, &shown->image);
  else
    out.inks = std::shared_ptr<const TileInks>(shown, &shown->inks);

  PaletteWork work = palette_work ? work_in : PaletteWork{};
  if (shown->bits != 4) work.markedInk = -1;
  if (shown->bits == 24) work = PaletteWork{};
  out.paintedPalette = out.palette;
  ApplyPaletteWork(out.paintedPalette, work, shown->bits == 4);
  const auto& pal = out.paintedPalette;
  for (std::size_t i = 0; i < out.colours.size() && 4 * i + 3 < pal.size(); ++i)
    out.colours[i] = qRgb(pal[4 * i + 2], pal[4 * i + 1], pal[4 * i]);
  out.ok = true;
  return out;
}

}  // namespace zeblon::map
