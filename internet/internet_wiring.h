// The main window's station data from the web: the internet switches, the web
// requests with their page receivers and the ionosphere values, joined to the
// main cycle's steps. It reaches the window through the ports it is given.
#pragma once

#include <memory>
#include <string>

#include "internet/internet_ports.h"
#include "internet/internet_switches.h"
#include "internet/ionosphere.h"
#include "internet/web_polls.h"
#include "settings/cycle_control.h"
#include "settings/map_actions.h"
#include "settings/shell_state.h"
#include "settings/wait_pointer.h"
#include "links/cycle_tick.h"
#include "reception/moni_one_selection.h"
#include "reception/reception_host.h"
#include "reception/reception_state.h"

namespace zeblon::internet {
class WebRequests;
}

namespace zeblon {

// The chat window's lines (the radio link's) once they are connected, lines of
// its own until then.
class ChatPanelRelay : public reception::ChatPanel {
 public:
  void Connect(reception::ChatPanel& lines) { lines_ = &lines; }

  std::string Line(int index) override { return Chat().Line(index); }
  int Colour(int index) override { return Chat().Colour(index); }
  void SetColour(int index, int colour) override { Chat().SetColour(index, colour); }
  void ScrollIn(const std::string& text, int colour) override { Chat().ScrollIn(text, colour); }
  bool Visible() override { return Chat().Visible(); }
  bool MeOnly() override { return Chat().MeOnly(); }
  void OpenForUser() override { Chat().OpenForUser(); }
  void QueueChatMessage(const std::string& addressee, const std::string& text) override {
    Chat().QueueChatMessage(addressee, text);
  }
  void Acknowledge(const std::string& number) override { Chat().Acknowledge(number); }

 private:
  reception::ChatPanel& Chat() { return lines_ != nullptr ? *lines_ : own_; }
  reception::ChatPanel* lines_ = nullptr;
  reception::ChatLines own_;
};

// What the station data from the web works with around it, each handed over by
// its owner.
struct InternetSurroundings {
  internet::InternetWindow& window;      // the window's events and clock
  WaitPointer& waitPointer;              // over the web requests
  MapActions& map;                       // drawn and focused after a switch
  const ShellState& shell;               // the polls' time limit (InternetPollLimit)
  reception::MoniOneSelection& moniOne;  // the scan takes the combo's call
  internet::MoniOneFrameWidths& moniOneFrames;
  internet::InfoNewestReport& info;  // a pass's new report of the INFO panel's station
};

// The web's steps of the main cycle are carried out here (links::WebTickSteps).
class InternetWiring : public links::WebTickSteps {
 public:
  // `ports`: what the web passes reach, the same the radio link's receive pass
  // decodes through (they draw, alarm, send acknowledgements "mok" and replies,
  // and open the panels through them). The switches and the requests show
  // their state in `controls` and reach the window and the panels around them
  // through `around`; the polls hold the main cycle through `cycle`.
  InternetWiring(reception::ReceptionState& state, const reception::ReceptionPorts& ports, CycleControl& cycle,
                 internet::InternetControls& controls, const InternetSurroundings& around,
                 internet::WebSources sources = internet::WebSourcesFromEnvironment());
  ~InternetWiring() override;
  // The chat window's lines, made after the wiring: the web passes' messages
  // go there from now on (lines of the wiring's own until then).
  void ConnectChatLines(reception::ChatPanel& lines) { chat_.Connect(lines); }

  internet::InternetSwitchState& SwitchState() { return switchState_; }
  internet::IonoState& Iono() { return iono_; }
  internet::InternetSwitches& Switches() { return *switches_; }
  internet::WebRequests& Web() { return *web_; }

  // The ionosphere update of the start-up and of the right click on the distance-circle box.
  void RequestMagnetogramPage();
  void StartIonoUpdateByUser();

  // The main cycle's web steps: the page loader stopped at the tick's start, the
  // scan's step (true when it ran), the hourly ionosphere update and the two web
  // polls (the watched station's raw packets, the stations of the area), each
  // true when its request went out; the polls' time limit is PollTimeLimit.
  void StopWebBrowser() override;
  bool ScanStep() override;
  bool IonosphereUpdate() override;
  bool MoniOneWebPoll() override;
  bool AreaWebPoll() override;

  // The saved ionosphere values at start-up.
  void TakeSavedIono(double sunspotNumber, double kIndex, bool autoUpdate);
  // The polls at start-up: the first web source, the MONI 1 station's raw packets
  // at the first tick, no area request remembered.
  void ResetPollsAtStart() {
    switchState_.webSource = 0;
    MoniOneStationSelected();
  }

  // The boxes' clicks (their values as they are now) and the right click on Check22.
  void MoniOneSupportClicked(bool on);
  void AreaSupportClicked(bool on);
  void ScanClicked(bool on);
  // The CHAT window opened: the scan stops with its colours.
  void StopScan();
  void ToggleWebSource();
  // A MONI 1 station was selected: the next tick polls its raw packets, and the
  // area's last request is forgotten.
  void MoniOneStationSelected() {
    switchState_.lastRawRequestHhmm = -5000;
    switchState_.lastAreaRequestHhmm = 0;
  }
  // The polls' time limit starts again from now, with no request counted (a chat
  // message that needs the web switches the support on, or keeps it on).
  void RestartPollLimit() {
    switchState_.internetPollStart = around_.window.ClockSeconds();
    switchState_.webRequestCount = 0;
  }

  // The polls' time limit (InternetPollLimit): true when the polls were switched
  // off. They close the chat with MONI 1 internet support, with a radio or without.
  bool PollTimeLimit() override;

 private:
  void Changed();

  internet::InternetControls& controls_;
  InternetSurroundings around_;
  internet::InternetSwitchState switchState_;
  internet::IonoState iono_;
  ChatPanelRelay chat_;
  std::unique_ptr<internet::InternetSwitches> switches_;
  std::unique_ptr<internet::WebRequests> web_;
};

}  // namespace zeblon
