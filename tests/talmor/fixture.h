// Small helpers of the TALMOR tests: scratch folders and tiles built in code.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "map/bmp.h"
#include "talmor/run.h"

namespace talmor_test {

namespace fs = std::filesystem;

// Wipes and recreates the folder test_tmp/talmor/<name> under the build folder, so every call
// hands back an empty folder and whatever an earlier run left there is gone.
inline fs::path Scratch(const std::string& name) {
  const fs::path dir = fs::path(ZEBLON_BINARY_DIR) / "test_tmp" / "talmor" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Entry i holds i * 0x010203, so entry 2 is 0x020406 and every index gets its own colour.
inline std::vector<std::uint32_t> Palette(int entries) {
  std::vector<std::uint32_t> p;
  for (int i = 0; i < entries; ++i) p.push_back(static_cast<std::uint32_t>(i * 0x010203));
  return p;
}

// A 4-bit tile gets 16 palette entries and any other depth 256, then all 1000 x 1000 pixels are
// set to value.
inline zeblon::map::Tile FilledTile(int bits, std::uint32_t value) {
  auto tile = zeblon::map::Tile::Make(bits, Palette(bits == 4 ? 16 : 256));
  for (int r = 0; r < 1000; ++r)
    for (int c = 0; c < 1000; ++c) tile.SetPixel(r, c, value);
  return tile;
}

inline void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

inline std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Names are sorted, so tests can compare the result with a listed vector whatever order the folder
// yields.
inline std::vector<std::string> FilesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A run's window that collects the progress text, with a fixed clock.
struct Recorder : talmor::RunWindow {
  // Every progress text the run appends, in order.
  std::string text;
  int pumps = 0;
  int beeps = 0;
  // StopRequested gives false while stop is empty; otherwise it asks stop on every poll, so a test
  // can stop at a chosen moment.
  std::function<bool()> stop;  // empty: no stop asked for
  void Append(const std::string& t) override { text += t; }
  void Pump() override { ++pumps; }
  bool StopRequested() const override { return stop && stop(); }
  // A fixed clock makes the progress text exact: every line shows 12:00:00 and every duration
  // comes out as 0 min.
  std::string TimeOfDay() const override { return "12:00:00"; }
  double SecondsNow() const override { return 43200.0; }
  void Beep() override { ++beeps; }
};

}  // namespace talmor_test
