/*
 * Catalogues the map folders under a root, writes their index files and reads those files back
 * through a cache. Build clears everything, scans the root for tagged folders and writes
 * ALLMDIRS.DIR. It then renames tile files, writes one NAME.DIR per folder and lists the pictures.
 * HasTile and Tiles go through Load, which rereads an index file only when its size or write time
 * changed. `written_` records the index files this object created, so DeleteOwnFiles removes only
 * those and also empties the cache.
 */
#include "map/map_index.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include "map/bmp.h"
#include "map/map_tile.h"
#include "platform/paths.h"
#include "settings/text_files.h"
#include "platform/safe_file.h"

namespace zeblon::map {

namespace fs = std::filesystem;

namespace {

// Writes the index file; a refusal is kept in `refusal` when it holds none yet.
bool WriteLines(const fs::path& file, const std::vector<std::string>& lines, std::string& refusal) {
  std::string text;
  // Every line, the last included, ends in CR LF, so an empty list writes an empty file.
  for (const auto& l : lines) text += l + "\r\n";
  std::string error;
  if (platform::WriteFileAtomically(file, std::string_view(text), &error, false)) return true;
  // Only the first failure of a Build is kept; later ones are dropped.
  if (refusal.empty()) refusal = std::move(error);
  return false;
}

}  // namespace

void SortIgnoringCase(std::vector<std::string>& texts) {
  // The sort is stable, so names equal apart from case keep their listing order; each comparison
  // upper-cases fresh copies.
  std::stable_sort(texts.begin(), texts.end(), [](const std::string& a, const std::string& b) {
    return platform::UpperAscii(a) < platform::UpperAscii(b);
  });
}

std::string CentreTileName(double centre_north_km, double centre_east_km, int scale) {
  const auto corner = [scale](double km) {
    // Rounds down to the scale's grid: north 5432.7 at scale 10 gives floor(543.27) * 10 = 5430,
    // and -3.2 gives -10.
    const double c = std::floor(km / scale) * scale;
    // The corner is clamped to the 16-bit range before it becomes an integer.
    return static_cast<std::int64_t>(std::clamp(c, -32768.0, 32767.0));
  };
  return TileName(corner(centre_north_km), corner(centre_east_km));
}

// Only the length and the point's position are checked; the characters themselves are not.
bool IsEightDotThree(std::string_view name) { return name.size() == 12 && name[8] == '.'; }

MapIndex::MapIndex(fs::path map_root, fs::path index_folder)
    : root_(std::move(map_root)), index_folder_(std::move(index_folder)) {}

fs::path MapIndex::FolderPath(const std::string& name) const {
  auto it = folder_paths_.find(name);
  // Names not listed by the last Build fall back to the root joined with the name as given.
  return it != folder_paths_.end() ? it->second : root_ / name;
}

std::vector<fs::path> MapIndex::OwnFiles() const {
  std::vector<fs::path> out;
  for (const auto& n : written_) out.push_back(index_folder_ / n);
  return out;
}

void MapIndex::DeleteOwnFiles() {
  std::error_code ec;
  for (const auto& n : written_) fs::remove(index_folder_ / n, ec);
  written_.clear();
  cache_.clear();
}

void MapIndex::Build(const std::array<std::string, kLevels>& suffixes) {
  // Clearing the cache here means any pointer earlier returned by HasTile, Tiles or Load must not
  // be used after a rebuild.
  DeleteOwnFiles();
  for (auto& f : folders_) f.clear();
  for (auto& c : chosen_) c.clear();
  folder_lines_.clear();
  folder_paths_.clear();
  pictures_.clear();
  write_refusal_.clear();
  std::error_code ec;
  // A failed creation is not reported here; the index writes below then fail and fill
  // `write_refusal_`.
  fs::create_directories(index_folder_, ec);

  // The map folders, in listing order, once per tag they hold.
  std::vector<std::string> unsorted[kLevels];
  // An error from the iterator ends the scan silently, leaving the folders found so far.
  for (fs::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code dec;
    if (!it->is_directory(dec)) continue;
    const std::string name = platform::UpperAscii(Trim(it->path().filename().string()));
    for (int level = 0; level < kLevels; ++level) {
      if (name.find(kScaleTags[level]) == std::string::npos) continue;
      unsorted[level].push_back(name);
      // A name with two tags is pushed once per tag, so it appears twice in ALLMDIRS.DIR and is
      // indexed twice; `emplace` keeps its first path.
      folder_lines_.push_back(name);
      folder_paths_.emplace(name, it->path());
    }
  }
  if (WriteLines(index_folder_ / "ALLMDIRS.DIR", folder_lines_, write_refusal_)) written_.insert("ALLMDIRS.DIR");

  // Each scale's folder.
  for (int level = 0; level < kLevels; ++level) {
    folders_[level] = unsorted[level];
    SortIgnoringCase(folders_[level]);
    // The first sorted entry is the default; a later match below overrides it, and the last
    // matching entry wins.
    chosen_[level] = folders_[level].empty() ? std::string() : folders_[level].front();
    const std::string want = platform::UpperAscii(Trim(suffixes[level]));
    if (want.empty()) continue;
    // The suffix is taken from the sixth character, not from after the tag: "M5000ABC" yields
    // "ABC", but "XM5000ABC" yields "00ABC".
    for (const auto& entry : folders_[level])
      if (entry.size() > 5 && platform::UpperAscii(entry.substr(5)) == want) chosen_[level] = entry;
  }

  // One tile index per folder line.
  for (const auto& name : folder_lines_) {
    const fs::path folder = FolderPath(name);
    // Names of eight characters, a point and three get the extension .BMP.
    std::vector<fs::path> to_rename;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code fec;
      if (!it->is_regular_file(fec)) continue;
      const std::string file = it->path().filename().string();
      if (IsEightDotThree(file) && file.substr(8) != ".BMP") to_rename.push_back(it->path());
    }
    // Renames are collected first and done after the listing, so the directory is not changed
    // while it is iterated.
    for (const auto& from : to_rename) {
      const fs::path to = folder / (from.filename().string().substr(0, 8) + ".BMP");
      std::error_code rec;
      if (fs::exists(to, rec))
        fs::remove(from, rec);
      else
        fs::rename(from, to, rec);
    }
    std::vector<std::string> tiles;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string file = it->path().filename().string();
      if (IsEightDotThree(file) && file.substr(8) == ".BMP") tiles.push_back(file);
    }
    ec.clear();
    const std::string index_name = name + ".DIR";
    // A name holding '/' gets no index file, so HasTile on it reports nullopt.
    if (index_name.find('/') == std::string::npos && WriteLines(index_folder_ / index_name, tiles, write_refusal_))
      written_.insert(index_name);
  }

  // The coordinate-named pictures.
  std::vector<std::string> pictures;
  const fs::path pics = platform::ResolveOrSame(root_ / "UTMPICS");
  for (fs::directory_iterator it(pics, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fec;
    if (!it->is_regular_file(fec)) continue;
    std::string name = it->path().filename().string();
    if (platform::UpperAscii(name).find("THUMB") != std::string::npos) continue;
    // The cap applies before sorting, so which pictures are kept depends on the listing order.
    if (static_cast<int>(pictures.size()) >= kMaxPictures) break;
    // Pads short names with spaces and cuts long ones to exactly 12 characters.
    name.resize(12, ' ');
    pictures.push_back(name);
  }
  SortIgnoringCase(pictures);
  pictures_ = std::move(pictures);
}

const MapIndex::Cached* MapIndex::Load(const std::string& folder) {
  const fs::path file = index_folder_ / (folder + ".DIR");
  std::error_code ec;
  const auto length = fs::file_size(file, ec);
  if (ec) return nullptr;
  const auto time = fs::last_write_time(file, ec);
  if (ec) return nullptr;
  const auto stamp = static_cast<std::int64_t>(time.time_since_epoch().count());
  auto it = cache_.find(folder);
  // The cache is reused only when both the byte length and the raw write-time tick count are
  // unchanged.
  if (it != cache_.end() && it->second.length == length && it->second.stamp == stamp) return &it->second;
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  std::stringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return nullptr;
  Cached c;
  c.length = length;
  c.stamp = stamp;
  c.names = SplitLines(ss.str());
  c.set.insert(c.names.begin(), c.names.end());
  auto& slot = cache_[folder];
  // Reloading replaces the folder's slot in place; the returned pointer stays valid until `cache_`
  // is cleared.
  slot = std::move(c);
  return &slot;
}

std::optional<bool> MapIndex::HasTile(const std::string& folder, const std::string& tile_name) {
  // A blank folder answers false, not nullopt, so a scale with no folders does not trigger a
  // rebuild.
  if (Trim(folder).empty()) return false;
  const Cached* c = Load(folder);
  if (c == nullptr) return std::nullopt;
  // An exact line match is tried first, then a substring scan, so the tile name "1234" also
  // matches a line "X1234Y".
  if (c->set.count(tile_name) > 0) return true;
  // A line that holds the name with more around it counts as well.
  for (const auto& line : c->names)
    if (line.find(tile_name) != std::string::npos) return true;
  return false;
}

const std::vector<std::string>* MapIndex::Tiles(const std::string& folder) {
  if (Trim(folder).empty()) return nullptr;
  const Cached* c = Load(folder);
  return c != nullptr ? &c->names : nullptr;
}

}  // namespace zeblon::map
