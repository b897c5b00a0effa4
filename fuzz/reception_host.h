// Shared by the fuzz targets of the receive and internet passes: the window's side
// as the passes see it, and a data folder with its LOG folder in the scratch folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/scratch.h"
#include "internet/internet_ports.h"
#include "fuzz/quiet_ports.h"
#include "reception/reception_host.h"
#include "reception/reception_state.h"

namespace zeblon_fuzz {

// Every port the passes reach, doing nothing but watching what goes on the air.
class FuzzHost : public zeblon::reception::ReceptionHost,
                 public NoMapNoCycle,
                 public zeblon::reception::AprsMessageSender,
                 public zeblon::reception::MonitorListView,
                 public zeblon::reception::EmergencyOpener,
                 public zeblon::reception::InfoPanelUpdates {
 public:
  operator zeblon::reception::ReceptionPorts() { return {*this, *this, *this, *this, *this, *this, *this}; }

  zeblon::reception::LocalTime Now() override { return {2024, 5, 31, 23, 59, 0}; }
  void ConvertMapKmToLatLon(double, double, std::string& a, std::string& b) override {
    a = "N";
    b = "E";
  }
  void ShowDistanceAlarm(const zeblon::reception::DistanceAlarm&) override {}
  void Beep() override {}
  void FollowMoniOneStation() override {}
  void AfterQuietPass() override {}

  void SendAprsMessage(const std::string& m) override {
    for (char c : m)
      if (static_cast<unsigned char>(c) < 32 || c == 127) std::abort();  // control bytes never go on the air
  }
  void MonitorLinesChanged() override {}
  void Show() override {}
  void ShowWxInfoForRecord(const std::string&) override {}
  void RefreshInfoPanel() override {}
};

inline const std::filesystem::path& DataFolder() {
  static const std::filesystem::path folder = [] {
    auto p = ScratchFolder() / "data";
    std::filesystem::create_directories(p / "LOG");
    return p;
  }();
  return folder;
}

// The settings both passes start from: logs on in the data folder, small stores,
// the own call.
// What the receive settings of the fuzz targets are made of: the settings file's
// values and the window's inputs.
struct FuzzSettings {
  zeblon::Settings file;
  zeblon::reception::ReceptionInputs in;

  FuzzSettings() {
    file.LogsOn = 1;
    file.SmartLog = 1;
    file.UserCall = "N0CALL";
    in.dataFolder = DataFolder();
    in.limits = {50, 250};
    in.txCall = "N0CALL-1";
  }
  void ApplyTo(zeblon::reception::ReceptionState& state) const { state.TakeSettings(file, in); }
};

// The window the internet passes end in: its boxes and notice show nothing.
class FuzzInternetWindow : public zeblon::internet::InternetControls,
                           public zeblon::internet::InternetWindow,
                           public zeblon::internet::InfoNewestReport {
 public:
  void ShowNotice(const std::string&, int) override {}
  void HideNotice() override {}
  void SwitchesChanged() override {}
  bool ChatOpen() override { return false; }
  void CloseChat() override {}
  void DirectOnlyOff() override {}
  std::vector<std::string> StoredCalls() override { return {}; }
  std::string ComboText() override { return {}; }
  void SetComboText(const std::string&) override {}
  void MapCentre(double& latitude, double& longitude) override { latitude = longitude = 0; }
  void SaveIonoValues() override {}
  void ShowIono(const zeblon::internet::IonoOutcome&) override {}
  void PumpEvents() override {}
  void ShowNewestReport() override {}
  double ClockSeconds() const override { return 0; }
  int Hhmm() const override { return 1200; }
};

}  // namespace zeblon_fuzz
