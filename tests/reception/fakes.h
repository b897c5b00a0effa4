// Test doubles for the windows the receive pass talks to, and a temporary
// data folder with its LOG folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "reception/receive_pass.h"

namespace zeblon::reception::testing {

// Every port a receive pass reaches, in one fake: the window, the map, the main
// cycle (Timer1), the chat's sending, the RAW list, the EMERGENCY window and the
// INFO panel. It stands for the passes' ReceptionPorts wherever they are asked.
class FakeHost : public ReceptionHost,
                 public MapActions,
                 public CycleControl,
                 public AprsMessageSender,
                 public MonitorListView,
                 public EmergencyOpener,
                 public InfoPanelUpdates {
 public:
  LocalTime now{2024, 5, 1, 12, 34, 0};
  int drawMaps = 0;
  int emergencyWindows = 0;
  int quietEnds = 0;
  int follows = 0;
  int beeps = 0;
  bool timer1 = true;
  bool pictureShown = false;
  std::vector<std::string> sent;
  std::vector<DistanceAlarm> alarms;

  operator ReceptionPorts() { return {*this, *this, *this, *this, *this, *this, *this}; }

  // ReceptionHost
  LocalTime Now() override { return now; }
  void ConvertMapKmToLatLon(double northKm, double eastKm, std::string& lat, std::string& lon) override {
    lat = "LAT" + std::to_string(static_cast<long long>(northKm));
    lon = "LON" + std::to_string(static_cast<long long>(eastKm));
  }
  void ShowDistanceAlarm(const DistanceAlarm& a) override { alarms.push_back(a); }
  void Beep() override { ++beeps; }
  void FollowMoniOneStation() override { ++follows; }
  void AfterQuietPass() override { ++quietEnds; }

  // MapActions: every drawing switches Timer1 on at its end.
  void DrawMap() override {
    ++drawMaps;
    timer1 = true;
  }
  bool WindowActive() const override { return false; }
  void FocusMapWhenActive() override {}
  void ClosePictureViewer() override {}
  bool PictureViewerShown() const override { return pictureShown; }
  void ClearCentreOptions() override {}
  void CentreMapOn(double, double) override {}

  // CycleControl
  void StopCycle() override { timer1 = false; }
  void StartCycle() override { timer1 = true; }
  void SwitchCycleOn() override { timer1 = true; }
  void HoldCycle() override { timer1 = false; }
  void ArmPause(int) override { timer1 = false; }
  void StopWatchdog() override {}
  int CycleInterval() const override { return 6000; }
  void SetCycleInterval(int) override {}

  // AprsMessageSender
  void SendAprsMessage(const std::string& m) override { sent.push_back(m); }
  // MonitorListView
  void MonitorLinesChanged() override {
    if (onMonitorLinesChanged) onMonitorLinesChanged();
  }
  std::function<void()> onMonitorLinesChanged;
  // EmergencyOpener
  void Show() override {
    ++emergencyWindows;
    DrawMap();
  }
  // InfoPanelUpdates
  void ShowWxInfoForRecord(const std::string&) override {}
  void RefreshInfoPanel() override {}
};

// A source that hands out prepared reads, one per turn, then nothing.
class ScriptedSource : public MonitorSource {
 public:
  std::vector<TurnRead> reads;
  std::size_t next = 0;
  TurnRead ReadTurn() override { return next < reads.size() ? reads[next++] : TurnRead{}; }
};

// A data folder below the system's temporary folder with an empty LOG folder.
class TempDataFolder {
 public:
  TempDataFolder() {
    std::random_device rd;
    path_ =
        std::filesystem::temp_directory_path() / ("zeblon-reception-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_ / "LOG");
  }
  ~TempDataFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path log(const std::string& name) const { return path_ / "LOG" / name; }
  std::string read(const std::string& name) const {
    std::ifstream in(log(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::filesystem::path path_;
};

// A frame as the TNC2-form monitor text: header line, " <UI>:" CR LF, payload CR LF.
inline std::string Monitor(const std::string& header, const std::string& payload) {
  return header + " <UI>:\r\n" + payload + "\r\n";
}

// A gate that keeps the lines the kind's line format makes of the frames a pass
// hands it (before the uplink's duplicate rule), the login verified.
inline FrameGate LineRecorder(InterfaceKind kind, std::string txCall, std::vector<std::string>& lines) {
  return {[] { return true; },
          [kind, call = std::move(txCall), &lines](std::string_view frame) {
            if (std::optional<std::string> line = GateLine(kind, frame, call)) lines.push_back(std::move(*line));
          }};
}

}  // namespace zeblon::reception::testing
