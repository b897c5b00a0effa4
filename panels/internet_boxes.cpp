/*
 * Links the control column's internet boxes, the notice box over the map and the IONO DATA frame
 * to the internet layer. The constructor builds the InternetWiring with this object as its
 * controls port, then IonoData on top of it, and only then hooks the boxes' handlers, so all three
 * exist before any click arrives. ConnectChat comes later: the chat frame and the web send stay
 * null until it runs and are checked wherever they are used. ShowSwitches writes the switch state
 * into the boxes while a flag stops their click handlers from feeding those values back.
 */
#include "panels/internet_boxes.h"

#include <QPalette>
#include <exception>
#include <utility>

#include "internet/web_polls.h"
#include "internet/web_requests.h"
#include "map/readouts.h"

namespace zeblon::panels {

namespace {

// A box's back colour (a platform colour value).
void PaintBack(QWidget& box, int colour) { platform::SetBackColour(&box, platform::PlatformColour(colour)); }

// A combo's back colour is its text field's.
void PaintBack(platform::ComboBox& combo, int colour) {
  // A combo takes its colour through the Base role of its palette rather than the back colour used
  // for the other boxes.
  QPalette p = combo.palette();
  p.setColor(QPalette::Base, platform::PlatformColour(colour));
  combo.setPalette(p);
}

}  // namespace

InternetBoxes::InternetBoxes(ControlColumn& column, platform::TextBox& notice, IonoPanel& iono,
                             reception::ReceptionState& reception, const reception::ReceptionPorts& ports,
                             CycleControl& cycle, const InternetSurroundings& around, const map::MapState& map,
                             Settings& settings, SettingsWriter& settingsWriter)
    : column_(column), notice_(notice), iono_(iono), cycle_(cycle), map_(map) {
  // The wiring is made first because IonoData takes it by reference; Controls() hands out this
  // object while it is still under construction, and only a reference is passed.
  internet_ = std::make_unique<InternetWiring>(reception, ports, cycle_, Controls(), around);
  iono_data_ = std::make_unique<IonoData>(iono_, *internet_, cycle_, map_, around.map, settings, settingsWriter);
  WireBoxes();
}

void InternetBoxes::ConnectChat(QWidget& chatFrame, reception::ChatPanel& lines, internet::SharedNotice& webSend) {
  chat_frame_ = &chatFrame;
  web_send_ = &webSend;
  internet_->ConnectChatLines(lines);
}

InternetBoxes::~InternetBoxes() = default;

void InternetBoxes::WireBoxes() {
  // A click (or a value set from code) hands the box's value to the switches.
  column_.Check22->OnClick = [this] {
    // Values set from code fire OnClick too; the flag keeps ShowSwitches' own writes from being
    // handed back to the switches.
    if (!showing_switches_) internet_->MoniOneSupportClicked(column_.Check22->Value() == 1);
  };
  column_.Check23->OnClick = [this] {
    if (!showing_switches_) internet_->AreaSupportClicked(column_.Check23->Value() == 1);
  };
  column_.Check27->OnClick = [this] {
    if (!showing_switches_) internet_->ScanClicked(column_.Check27->Value() == 1);
  };
  column_.Check22->OnMouseUp = [this](int button) {
    // Button 2 is the right button, which switches the web source.
    if (button == 2) internet_->ToggleWebSource();
  };
  // Every release is passed on; IonoData::Open ignores all but the right button.
  column_.Check9->OnMouseUp = [this](int button) { iono_data_->Open(button); };
  iono_.Command60->OnClick = [this] { iono_data_->TakeTypedValues(); };
}

void InternetBoxes::ShowSwitches() {
  // A call made while the switches are already being written returns at once.
  if (showing_switches_) return;
  showing_switches_ = true;
  const internet::InternetSwitchState& s = internet_->SwitchState();
  column_.Check22->SetValue(s.moniOneSupport ? 1 : 0);
  column_.Check23->SetValue(s.areaSupport ? 1 : 0);
  column_.Check27->SetValue(s.scan ? 1 : 0);
  column_.Check22->SetCaption(internet_->Switches().MoniOneCaption());
  // The flag covers only the value and caption writes; the colours that follow fire no handlers.
  showing_switches_ = false;
  PaintBack(*column_.Combo9, s.comboColour);
  PaintBack(*column_.Check22, s.moniOneColour);
  PaintBack(*column_.Check23, internet::kSwitchColour);
  PaintBack(*column_.Check27, s.scanColour);
}

void InternetBoxes::StartUp(double sunspot_number, double k_index, bool auto_update) {
  internet_->TakeSavedIono(sunspot_number, k_index, auto_update);
  internet_->ResetPollsAtStart();
  ShowSwitches();
  if (auto_update) internet_->RequestMagnetogramPage();
}

void InternetBoxes::ShowNotice(const std::string& text, int colour) {
  notice_.SetText(text);
  SetNoticeColour(colour);
  notice_.show();
  notice_.raise();
  // The notice is a web poll's now: a message's web send shows its own again when it shows.
  if (web_send_ != nullptr) web_send_->NoticeTaken();
}

void InternetBoxes::HideNotice() {
  notice_.hide();
  // The box is left green while hidden; ShowNotice sets its own colour anyway.
  SetNoticeColour(internet::kNoticeGreen);
}

void InternetBoxes::SetNoticeColour(int colour) {
  QPalette p = notice_.palette();
  p.setColor(QPalette::Base, platform::PlatformColour(colour));
  notice_.setPalette(p);
}

bool InternetBoxes::ChatOpen() { return column_.Check7->Value() == 1; }

void InternetBoxes::CloseChat() {
  column_.Check7->SetValue(0);
  // Before ConnectChat there is no frame to hide, and only the box is cleared.
  if (chat_frame_ != nullptr) chat_frame_->hide();
}

void InternetBoxes::DirectOnlyOff() { column_.Check24->SetValue(0); }

std::vector<std::string> InternetBoxes::StoredCalls() {
  std::vector<std::string> calls;
  // The stored calls in list order; an empty combo gives an empty vector.
  for (int i = 0; i < column_.Combo9->ListCount(); ++i) calls.push_back(column_.Combo9->List(i));
  return calls;
}

std::string InternetBoxes::ComboText() { return column_.Combo9->Text(); }

void InternetBoxes::SetComboText(const std::string& text) { column_.Combo9->SetText(text); }

void InternetBoxes::MapCentre(double& latitude, double& longitude) {
  // On an exception the caller's latitude and longitude stay untouched.
  try {
    const map::MapState& m = map_;
    const map::MapPoint p =
        map::ConvertMapKmToLatLon(m.CentreNorth, m.CentreEast, m.MapCentralMeridian, m.MapFalseEasting);
    latitude = p.latitude;
    longitude = p.longitude;
  } catch (const std::exception&) {
    // A centre the conversion cannot take asks around 0/0.
  }
}

void InternetBoxes::SaveIonoValues() { iono_data_->SaveValues(); }

void InternetBoxes::ShowIono(const internet::IonoOutcome& outcome) { iono_data_->ShowOutcome(outcome); }

bool InternetBoxes::Shown() const { return !notice_.isHidden(); }

// The watchdog of the web poll leaves a chat message's web send alone.
bool InternetBoxes::OtherRequestsNotice() const { return web_send_ != nullptr && web_send_->ShowsNotice(); }

void InternetBoxes::EndInternetSupport() {
  // Through Check22's click handler this also hands false to the MONI 1 switch.
  column_.Check22->SetValue(0);
  notice_.hide();
}

void InternetBoxes::StopScan() { internet_->StopScan(); }

void InternetBoxes::StartMoniOneSupport() {
  // Ticking Check22 turns the support on through its handler before the poll limit starts anew.
  column_.Check22->SetValue(1);
  internet_->RestartPollLimit();
}

std::string InternetBoxes::WebSendUrl(const std::string& from, const std::string& outgoing) {
  // The address is built from the web sources the wiring uses at the time of the call.
  return internet::SendMessageUrl(internet_->Web().Sources(), from, outgoing);
}

}  // namespace zeblon::panels
