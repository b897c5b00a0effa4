// The internet boxes of the control column at work: MONI 1 internet support
// (Check22, its right click the other web source), MONI ALL internet support
// (Check23), the scan of the stored MONI 1 stations (Check27) and the IONO DATA
// frame opened from the distance-circle box (Check9). It shows the web requests'
// notice over the map (Text10) and joins the switches, the polls and the
// ionosphere values (internet/internet_wiring.h) to the controls it is given,
// for which it answers the internet layer's controls port; the window and the
// panels around them the internet layer reaches through what it is handed
// (InternetSurroundings), the main cycle through CycleControl. It answers the
// pause's end about its notice (links::PauseNotice) and the chat about the
// internet support (ChatInternetSupport).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "internet/internet_ports.h"
#include "internet/internet_wiring.h"
#include "settings/cycle_control.h"
#include "links/pause_timer.h"
#include "map/map_display.h"
#include "panels/control_column.h"
#include "panels/frames.h"
#include "panels/iono_data.h"
#include "platform/controls.h"
#include "reception/reception_host.h"
#include "reception/reception_state.h"
#include "settings/settings.h"
#include "settings/settings_writer.h"

namespace zeblon::panels {

// What the chat asks of the internet boxes.
class ChatInternetSupport {
 public:
  virtual ~ChatInternetSupport() = default;
  // Check7 ticked: the internet scan of the MONI 1 stations stops.
  virtual void StopScan() = 0;
  // Check7 ticked without radio: MONI 1 internet support on (Check22 ticked, the
  // poll time and request count started anew).
  virtual void StartMoniOneSupport() = 0;
  // The web send page's address for a message from the call `from`.
  virtual std::string WebSendUrl(const std::string& from, const std::string& outgoing) = 0;
};

class InternetBoxes : private internet::InternetControls, private links::PauseNotice, public ChatInternetSupport {
 public:
  // `column`: the internet boxes, the CHAT and direct-only boxes and the MONI 1
  // combo (Combo9); `notice`: the web requests' notice over the map; `iono`: the
  // IONO DATA frame; `reception`: the state the web polls store their reports in;
  // `ports`: what the web passes reach as they decode; `map`: the
  // map's state (its centre for the area request, its first drawing for the IONO
  // DATA frame); `settings` and `settingsWriter`: the ionosphere values kept in
  // the settings and the settings file written.
  InternetBoxes(ControlColumn& column, platform::TextBox& notice, IonoPanel& iono, reception::ReceptionState& reception,
                const reception::ReceptionPorts& ports, CycleControl& cycle, const InternetSurroundings& around,
                const map::MapState& map, Settings& settings, SettingsWriter& settingsWriter);
  ~InternetBoxes() override;
  InternetBoxes(const InternetBoxes&) = delete;
  InternetBoxes& operator=(const InternetBoxes&) = delete;

  // The chat, made after the boxes: its frame (hidden when the polls close the
  // chat), its lines (the web passes' messages go there) and its web send, which
  // shares the notice.
  void ConnectChat(QWidget& chatFrame, reception::ChatPanel& lines, internet::SharedNotice& webSend);

  // The station data from the web: switches, polls, ionosphere values.
  InternetWiring& Internet() { return *internet_; }
  // The notice and boxes as the internet layer reaches them (the chat's web send
  // shows the same notice).
  internet::InternetControls& Controls() { return *this; }
  // The notice as the pause's end sees it: the watchdog of the web poll ends the
  // support while the notice is still the poll's.
  links::PauseNotice& Notice() { return *this; }
  // The boxes show the switch state, Check22 the web source, and the MONI 1
  // combo, Check22 and Check27 their back colours (the scan's while it runs);
  // the boxes' handlers do not run meanwhile.
  void ShowSwitches();
  // At start-up: the saved ionosphere values, the switches from their first state
  // (the first web source, no request made yet) shown, and with the automatic
  // update the magnetogram page requested.
  void StartUp(double sunspot_number, double k_index, bool auto_update);

 private:
  void WireBoxes();
  void SetNoticeColour(int colour);

  // internet::InternetControls
  void ShowNotice(const std::string& text, int colour) override;
  void HideNotice() override;
  void SwitchesChanged() override { ShowSwitches(); }
  bool ChatOpen() override;
  void CloseChat() override;
  void DirectOnlyOff() override;
  std::vector<std::string> StoredCalls() override;
  std::string ComboText() override;
  void SetComboText(const std::string& text) override;
  // A centre the conversion cannot take leaves both as they are.
  void MapCentre(double& latitude, double& longitude) override;
  void SaveIonoValues() override;
  void ShowIono(const internet::IonoOutcome& outcome) override;

  // links::PauseNotice
  bool Shown() const override;
  bool OtherRequestsNotice() const override;
  void EndInternetSupport() override;

  // ChatInternetSupport
  void StopScan() override;
  void StartMoniOneSupport() override;
  std::string WebSendUrl(const std::string& from, const std::string& outgoing) override;

  ControlColumn& column_;
  platform::TextBox& notice_;
  IonoPanel& iono_;
  CycleControl& cycle_;
  const map::MapState& map_;
  QWidget* chat_frame_ = nullptr;
  internet::SharedNotice* web_send_ = nullptr;
  std::unique_ptr<InternetWiring> internet_;
  std::unique_ptr<IonoData> iono_data_;  // the IONO DATA frame at work
  bool showing_switches_ = false;
};

}  // namespace zeblon::panels
