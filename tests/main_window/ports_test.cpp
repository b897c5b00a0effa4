// What the window's controllers ask of the window are ports whose functions are
// all pure virtual: a port the window leaves unimplemented, or implements with a
// function missing, is a compile error in the window (its `make_unique` of the
// implementing class), not a step that silently does nothing. Each port must
// stay abstract: one that gains default bodies for every function could be
// instantiated empty again.
#include <type_traits>

#include "links/aprs_is_link.h"
#include "links/pause_timer.h"
#include "main_window/form1.h"
#include "panels/chat.h"
#include "stations/station_layers.h"
#include "start_window/start_window_host.h"
#include "talmor/run.h"

namespace zeblon {
namespace {

template <typename... Ports>
constexpr bool AllAbstract() {
  return (std::is_abstract_v<Ports> && ...);
}

static_assert(
    AllAbstract<
        CycleControl, WaitPointer, links::RadioTickSteps, links::WebTickSteps, links::ClockLabelStep, links::EventsStep,
        links::MoniOneCallStep, links::EmergencyReshowStep, links::FrameWidthStep, links::GpsReadStep,
        links::ChatTickSteps, links::MonitorListStep, links::RadioLinkWindow, MapActions, panels::InfoPort,
        panels::ChatActions, panels::RawListActions, panels::RawListNotes, reception::InfoOpener, SettingsWriter,
        panels::TxSetupPort, panels::EmergencyWindowPort, panels::ObjectBeaconSwitch, links::BeaconTiming,
        reception::ReceptionSettingsUpdate, WindowTexts, panels::ChatInternetSupport, internet::InternetControls,
        internet::InternetWindow, internet::MoniOneFrameWidths, internet::InfoNewestReport, internet::SharedNotice,
        reception::MoniOneSelection, links::RadioTransmit, reception::ReceptionHost, map::MapPort, map::ToolPort,
        map::MapWidgetPort, map::MapPressTools, map::MapDrawSteps, map::MapPictureSteps, map::WindowMap,
        StartWindowHost, stations::StationPassesWindow, stations::StationSwitchControls, stations::MoniOneReadoutsView,
        links::PauseNotice, links::AprsIsLinkWindow, panels::ChatQueueWindow, ::talmor::RunWindow>());
// The window's map is made over every part it works with: an attachment without them cannot be made.
static_assert(!std::is_default_constructible_v<map::MapAttachment>);
// What the receive passes reach besides the window's own part, each implemented by its owner.
static_assert(AllAbstract<reception::AprsMessageSender, reception::MonitorListView, reception::EmergencyOpener,
                          reception::InfoPanelUpdates, reception::LeftAloneFileNotices>());

}  // namespace
}  // namespace zeblon
