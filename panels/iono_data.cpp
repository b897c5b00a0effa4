/*
 * Drives the IONO DATA frame. Opening it fills its two boxes from the shared ionosphere state; OK
 * applies the typed values, saves them when they are accepted and resumes the cycle; and a web
 * update's outcome is written back into the boxes. Any change or click in either box stops the
 * main cycle.
 */
#include "panels/iono_data.h"

#include <QCoreApplication>

#include "geodesy/text.h"

namespace zeblon::panels {

IonoData::IonoData(IonoPanel& panel, InternetWiring& internet, CycleControl& cycle, const map::MapState& mapState,
                   MapActions& map, Settings& settings, SettingsWriter& settingsWriter)
    : panel_(panel),
      internet_(internet),
      state_(internet.Iono()),
      cycle_(cycle),
      map_state_(mapState),
      map_(map),
      settings_(settings),
      settings_writer_(settingsWriter) {
  for (platform::TextBox* box : {panel_.Text17, panel_.Text18}) {
    // OnChange also fires for text set from code, so Open and ShowOutcome stop the cycle too.
    box->OnChange = [this] { cycle_.StopCycle(); };
    box->OnClick = [this] { cycle_.StopCycle(); };
  }
}

void IonoData::Open(int button) {
  // A right release before the map's first drawing does nothing.
  if (button != 2 || map_state_.MapDrawnOnce != 1) return;
  panel_.Text17->SetText(NumberText(state_.sunspotNumber));
  panel_.Text18->SetText(NumberText(state_.kIndex));
  panel_.show();
  panel_.raise();
  // Lets the frame paint before the web update is started.
  QCoreApplication::processEvents();
  if (!state_.autoUpdate) return;
  // With automatic update the boxes show the values in the web's format and are disabled while the
  // update runs.
  panel_.Text17->SetText(internet::InetValueText(state_.sunspotNumber));
  panel_.Text18->SetText(internet::InetValueText(state_.kIndex));
  panel_.Text17->setEnabled(false);
  panel_.Text18->setEnabled(false);
  internet_.StartIonoUpdateByUser();
}

void IonoData::TakeTypedValues() {
  if (internet::ApplyManualIonoInput(panel_.Text17->Text(), panel_.Text18->Text(), state_)) {
    // The values are saved only when ApplyManualIonoInput accepts them; the frame closes and the
    // map is drawn in either case.
    SaveValues();
  }
  panel_.hide();
  cycle_.StartCycle();
  map_.DrawMap();
}

void IonoData::SaveValues() {
  settings_.SunspotNumber = state_.sunspotNumber;
  settings_.KIndex = state_.kIndex;
  settings_writer_.Write();  // the main cycle starts with it
}

void IonoData::ShowOutcome(const internet::IonoOutcome& outcome) {
  panel_.Label46->SetCaption(state_.status);
  if (outcome.sunspotTaken) panel_.Text17->SetText(internet::InetValueText(state_.sunspotNumber));
  if (outcome.kIndexTaken) panel_.Text18->SetText(internet::InetValueText(state_.kIndex));
}

}  // namespace zeblon::panels
