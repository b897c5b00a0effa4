/*
 * Builds the switches and the web requests over one shared switch state and one set of ionosphere
 * values, and hands the main cycle's web steps to them. Each click goes to the switches first and
 * then to Changed, so the boxes always show the state that follows the handlers.
 */
#include "internet/internet_wiring.h"

#include <cmath>

#include "internet/web_requests.h"

namespace zeblon {

InternetWiring::InternetWiring(reception::ReceptionState& state, const reception::ReceptionPorts& ports,
                               CycleControl& cycle, internet::InternetControls& controls,
                               const InternetSurroundings& around, internet::WebSources sources)
    : controls_(controls), around_(around) {
  // switchState_ and chat_ are declared before these pointers, so they already exist when their
  // references are handed over. The web requests receive the relay, so chat lines connected later
  // still get their messages.
  switches_ = std::make_unique<internet::InternetSwitches>(switchState_, controls_, around_.window, around_.map,
                                                           around_.moniOne);
  web_ = std::make_unique<internet::WebRequests>(state, ports, chat_, switchState_, iono_, cycle, controls_,
                                                 around_.window, around_.waitPointer, around_.info, std::move(sources));
}

InternetWiring::~InternetWiring() = default;

void InternetWiring::RequestMagnetogramPage() { web_->RequestMagnetogramPage(); }

void InternetWiring::StartIonoUpdateByUser() { web_->StartIonoUpdateByUser(); }

void InternetWiring::TakeSavedIono(double sunspotNumber, double kIndex, bool autoUpdate) {
  iono_.sunspotNumber = sunspotNumber;
  iono_.kIndex = kIndex;
  iono_.autoUpdate = autoUpdate;
}

void InternetWiring::Changed() { controls_.SwitchesChanged(); }

void InternetWiring::MoniOneSupportClicked(bool on) {
  switches_->SetMoniOneSupport(on);
  Changed();
}

void InternetWiring::AreaSupportClicked(bool on) {
  switches_->SetAreaSupport(on);
  Changed();
}

void InternetWiring::ScanClicked(bool on) {
  switches_->SetScan(on);
  Changed();
}

void InternetWiring::StopScan() {
  switches_->StopScan();
  Changed();
}

void InternetWiring::ToggleWebSource() {
  switches_->ToggleWebSource();
  Changed();
}

bool InternetWiring::PollTimeLimit() {
  const double now = around_.window.ClockSeconds();
  const double limit = static_cast<double>(around_.shell.InternetPollLimit);
  // The difference is taken as an absolute value, so a start later than now also counts. Example:
  // limit 600, start 1000, now 1700 gives 700 > 600, and both supports are switched off.
  if (!(std::fabs(switchState_.internetPollStart - now) > limit)) return false;
  if (!switchState_.moniOneSupport && !switchState_.areaSupport) return false;
  // Area support goes off first; turning MONI 1 support off afterwards finds it already off.
  switches_->SetAreaSupport(false);
  switches_->SetMoniOneSupport(false);
  Changed();
  return true;
}

void InternetWiring::StopWebBrowser() { web_->StopPageLoader(); }

bool InternetWiring::ScanStep() {
  // While a scan runs, the MONI 1 frames get their standard widths back before the countdown step.
  if (switchState_.internetScanBusy) around_.moniOneFrames.RestoreWidths();
  const bool stepped = switches_->Tick();
  if (stepped) Changed();
  return stepped;
}

bool InternetWiring::IonosphereUpdate() {
  const double now = around_.window.ClockSeconds();
  if (!web_->IonoUpdateDue(now)) return false;
  web_->StartHourlyIonoUpdate(now);
  return true;
}

bool InternetWiring::MoniOneWebPoll() {
  if (!web_->RawPollDue(around_.window.Hhmm())) return false;
  web_->StartRawPoll();
  return true;
}

bool InternetWiring::AreaWebPoll() {
  if (!web_->AreaPollDue(around_.window.Hhmm())) return false;
  web_->StartAreaPoll();
  return true;
}

}  // namespace zeblon
