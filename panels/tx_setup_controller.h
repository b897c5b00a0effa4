// The TX switch and the TX setup panel at work: the switch's left click turns
// the own beacon on or off, its right click opens the panel, and the panel's OK
// takes the entries (or refuses them), renews the link with the new call and
// sets the window's TX controls anew. The IGATE box beside the switch acts at
// once, as the OK would with it. The rules are in links/tx_setup.h; the
// controller works on the panel and the controls it is given, the radio link
// (the window's link of the moment, handed anew when the window sets another),
// the main cycle's beacon timing and the own object's beacon; it holds the main
// cycle, draws and focuses the map, writes the settings, has the receive path's
// settings taken anew and applies the window's texts again through the shared
// ports, and reaches the main window itself (its title and size) through its
// own port. It owns the own station's TX identity, which the OK changes and
// the rest of the program reads.
#pragma once

#include <QSize>
#include <functional>
#include <string>

#include "links/beacon_timing.h"
#include "links/gps_reader.h"
#include "links/radio_link.h"
#include "links/tx_identity.h"
#include "panels/control_column.h"
#include "panels/frames.h"
#include "panels/object_setup.h"
#include "panels/tx_setup_panel.h"
#include "reception/reception_settings_update.h"
#include "settings/cycle_control.h"
#include "settings/map_actions.h"
#include "settings/settings.h"
#include "settings/settings_writer.h"
#include "settings/window_texts.h"

namespace zeblon::panels {

// What the TX switch and the TX setup panel need of the main window itself.
class TxSetupPort {
 public:
  virtual ~TxSetupPort() = default;
  // The title's digipeater mark (column 61, left alone when empty) and IGate field (76).
  virtual void MarkTitle(const std::string& digi_mark, const std::string& igate_mark) = 0;
  // The panel covers the window.
  virtual QSize WindowSize() const = 0;
};

class TxSetupController : public links::ClockLabelStep {
 public:
  // `timeOfDay`: the local clock the clock label shows; `link`: the radio
  // link as it is now (SetRadioLink hands over another); `beacons`: the main
  // cycle's beacon timing, whose next full tick finds the position beacon due
  // after the TX switch and the OK; after the OK the receive path's settings
  // are taken anew (`receptionSettings`, with the new echo header) and the
  // window's texts applied again (`texts`).
  TxSetupController(TxSetupPanel& panel, ControlColumn& column, InfoPanel& info, ChatFrame& chat,
                    ObjectSetupPanel& object, Settings& settings, const links::GpsReader& gps,
                    const std::function<void(int& hours, int& minutes)>& timeOfDay, links::RadioLinkService& link,
                    links::BeaconTiming& beacons, CycleControl& cycle, MapActions& map, SettingsWriter& writer,
                    reception::ReceptionSettingsUpdate& receptionSettings, WindowTexts& texts, TxSetupPort& port);

  // The radio link that the window set in place of the last one.
  void SetRadioLink(links::RadioLinkService& link) { link_ = &link; }
  // The own object's beacon, which the TX switch turns off with the TX (the
  // object set-up is made after the controller).
  void ConnectObjectBeacon(ObjectBeaconSwitch& object) { object_beacon_ = &object; }

  // The own station's TX identity, for reading.
  const links::TxIdentity& Identity() const { return identity_; }
  // The start-up's values into the identity.
  void TakeStartValues(const links::StartValues& start);
  // The dual HF mode as the panel's HF-DUAL box (Check2) shows it.
  void TakeHfDualBox();

  // The TX switch's mouse-up: 1 left (switch), 2 right (open the TX setup panel).
  void ToggleTransmitOrOpenTxSetup(int button);  // Check6, TX
  // The TX setup panel's OK.
  void TxSetupOk();
  // The clock label: the local time with the radio mode of the own station's
  // identity and whether the clock follows GPS time (the main cycle's step).
  void UpdateClockLabel() override;
  // The IGATE box's click (Check15): while the box is enabled (a call that may
  // gate) its state becomes the IGate setting, marked in the title and written
  // to the settings file, and the APRS-IS link logs in or out at once. A
  // disabled box changes nothing: the stored choice is kept for a valid call.
  void SwitchIGate();

 private:
  TxSetupPanel& tx_;
  ControlColumn& column_;
  InfoPanel& info_;
  ChatFrame& chat_;
  ObjectSetupPanel& object_;
  Settings& settings_;
  const links::GpsReader& gps_;
  links::TxIdentity identity_{settings_};
  // The IGate as it works: the setting, while the box is enabled.
  int IGateInEffect() const;

  const std::function<void(int& hours, int& minutes)>& time_of_day_;
  links::RadioLinkService* link_;
  links::BeaconTiming& beacons_;
  ObjectBeaconSwitch* object_beacon_ = nullptr;
  CycleControl& cycle_;
  MapActions& map_;
  SettingsWriter& writer_;
  reception::ReceptionSettingsUpdate& reception_settings_;
  WindowTexts& texts_;
  TxSetupPort& port_;
  bool ok_running_ = false;
};

}  // namespace zeblon::panels
