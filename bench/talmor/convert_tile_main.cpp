// Runs TALMOR's map tile converter once over a folder, without windows:
//   talmor_convert_tiles SOURCE DESTINATION TEMP SCALE
// Used by the benchmark to time the converter as a whole process.
#include <cstdio>
#include <string>

#include "talmor/tile_converter.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s SOURCE DESTINATION TEMP SCALE\n", argv[0]);
    return 2;
  }
  talmor::TileRunOptions options;
  options.source = argv[1];
  options.destination = argv[2];
  options.temp = argv[3];
  options.scale = std::stoi(argv[4]);
  // No window: progress and events go nowhere, the clock is the computer's.
  struct NoWindow : talmor::RunWindow {
    void Append(const std::string&) override {}
    void Pump() override {}
    bool StopRequested() const override { return false; }
    std::string TimeOfDay() const override { return talmor::ClockTimeOfDay(); }
    double SecondsNow() const override { return talmor::ClockSecondsNow(); }
    void Beep() override {}
  } none;
  const auto result = talmor::ConvertMapTiles(options, none);
  if (result.end != talmor::RunEnd::Ready) {
    std::fprintf(stderr, "%s\n", result.message.c_str());
    return 1;
  }
  return 0;
}
