// The main cycle's tick (RunCycleTick) as a plain object: the order of its
// steps, the ones that end the tick early, the transmissions that are due and
// the interval of the next tick. Each step is carried out by the module that
// owns it (the radio link, the web polls, the panels), handed in as TickSteps.
//
// The tick cannot run inside itself: an event pump of a step (or a wait of a
// beacon that lets events run) that meets the next Timer1 event returns at once.
// Beacon intervals are measured on a monotonic clock of seconds.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "links/beacon_timing.h"
#include "reception/aprs_decode.h"
#include "settings/cycle_control.h"
#include "settings/map_actions.h"

namespace zeblon::links {

// How a tick ended.
enum class TickEnd {
  Full,           // ran to its end
  ScanStep,       // the next MONI 1 scan step ran
  MoniOneChange,  // a changed MONI 1 call was taken
  StatusBeacon,   // the 20-minute status beacon went out
  Ionosphere,     // the hourly ionosphere update was requested
  MoniOnePoll,    // the MONI 1 station's raw packets were requested
  AreaPoll,       // the stations of the area were requested
  Reentered       // called while a tick was running: nothing done
};

// The main window's state that a tick reads, taken afresh every tick.
struct TickInputs {
  int interfaceKind = 4;     // MODEM
  reception::LocalTime now;  // the local clock (the status minute)
  std::string userCall;      // USER
  bool aprsIsVerified = false;
  bool digiOn = false;            // DIGI (kind 0: as the digipeater watch found it)
  int beaconIntervalMinutes = 0;  // TXON; 0 is MANUAL
  bool txOn = false;              // the TX box Check6
  bool objectBoxOn = false;       // the OBJ box Check18
  bool objectBeaconOn = false;    // ObjectBeaconOn: the own object is being sent
  bool chatOn = false;            // the CHAT box Check7
  bool messageWaiting = false;    // OutgoingMessage not empty
  bool pictureMode = false;       // a picture replaces the map
  std::string gpsSource;          // NMEA
};

// The tick's steps, grouped by the module that implements them. Those
// returning bool end the tick when they return true (PollTimeLimit's answer
// is not the tick's).

// The radio link's steps (links::RadioLinkService).
class RadioTickSteps {
 public:
  virtual ~RadioTickSteps() = default;
  virtual void AprsIsUpkeep() = 0;           // APRS-IS link upkeep and login
  virtual void TitleFieldsAndAgeing() = 0;   // IGate and log title fields, duplicate list ageing
  virtual void WatchUiDigipeater() = 0;      // the engine's digipeater watched: kind 0 only
  virtual void HfDualKeepAlive() = 0;        // SCS TNC keep-alive: kind 5 only (it tests HfDualOn)
  virtual void LinkUpkeep() = 0;             // the packet engine's reconnect, a missing TNC line opened again
  virtual void DecodeReceivedTraffic() = 0;  // the radio's frames since the last tick
  // The own beacon (`status`: the 20-minute status beacon) and the own object,
  // each under the wait pointer while it waits for its transmit step.
  virtual void SendBeacon(bool status) = 0;
  virtual void SendObjectBeacon() = 0;
};

// The web's steps (InternetWiring, one layer up).
class WebTickSteps {
 public:
  virtual ~WebTickSteps() = default;
  virtual void StopWebBrowser() = 0;    // the page loader stopped
  virtual bool ScanStep() = 0;          // count down; true when the scan step ran
  virtual bool PollTimeLimit() = 0;     // the web polls switched off past their time limit (true)
  virtual bool IonosphereUpdate() = 0;  // true when the hourly update was requested
  virtual bool MoniOneWebPoll() = 0;    // true when the MONI 1 raw packets were requested
  virtual bool AreaWebPoll() = 0;       // true when the area's stations were requested
};

// The panels' steps (panels stand above links), each implemented by its panel.
class MoniOneCallStep {  // the MONI 1 selection
 public:
  virtual ~MoniOneCallStep() = default;
  virtual bool TakeChangedMoniOneCall() = 0;  // true when a changed MONI 1 call was taken
};
class EmergencyReshowStep {  // the EMERGENCY window
 public:
  virtual ~EmergencyReshowStep() = default;
  virtual void ReshowTick() = 0;  // EMERGENCY shown again while the alarm stands
};
class FrameWidthStep {  // the MONI 1 read-out frames
 public:
  virtual ~FrameWidthStep() = default;
  virtual void RestoreWidths() = 0;  // both frames at their standard width
};
class GpsReadStep {  // the GPS step
 public:
  virtual ~GpsReadStep() = default;
  virtual void Read() = 0;  // the GPS source read (nothing when none is set)
};
class ChatTickSteps {  // the chat with its message queue and SAVED MESSAGES
 public:
  virtual ~ChatTickSteps() = default;
  virtual void HideSavedMessages() = 0;    // before the redraw
  virtual void SendPendingMessages() = 0;  // the chat lines waiting or due for a retry
};
class MonitorListStep {  // the RAW list
 public:
  virtual ~MonitorListStep() = default;
  virtual void ShowNewestLine() = 0;  // the RAW list at its newest line
};

// The clock label (the TX setup, which owns the radio mode it shows).
class ClockLabelStep {
 public:
  virtual ~ClockLabelStep() = default;
  virtual void UpdateClockLabel() = 0;
};

// The application's pending events handled once in a tick (the window's
// activation among them: MainWindowActive); the computer's clock and events
// implement it (internet/computer_clock_and_events.h).
class EventsStep {
 public:
  virtual ~EventsStep() = default;
  virtual void PumpEvents() = 0;  // pending events, MainWindowActive
};

// Who carries out the steps of one tick: each owner its own. The map is drawn
// through the map's actions (unless a picture is shown; every drawing switches
// Timer1 on).
struct TickSteps {
  RadioTickSteps& radio;
  WebTickSteps& web;
  ClockLabelStep& clock;
  EventsStep& events;
  MoniOneCallStep& moniOneCall;
  EmergencyReshowStep& emergency;
  FrameWidthStep& frames;
  GpsReadStep& gps;
  ChatTickSteps& chat;
  MonitorListStep& monitorList;
  MapActions& map;
};

class CycleTick : public BeaconTiming {
 public:
  static constexpr int kCycleInterval = 6000;  // ms

  // CycleInterval: the interval of a tick without transmit work (tests shorten it).
  int cycleInterval = kCycleInterval;
  // Seconds on a monotonic clock; tests install their own.
  std::function<double()> clock;

  // One tick: the steps through their owners in `steps`; Timer1 off for the
  // redraw and on again with the next tick's interval through `cycle`.
  TickEnd Run(const TickInputs& in, const TickSteps& steps, CycleControl& cycle);

  // What the last full tick found due.
  bool MessageRetryDue() const { return messageRetryDue_; }
  bool ObjectBeaconDue() const { return objectBeaconDue_; }
  bool PositionBeaconDue() const { return positionBeaconDue_; }
  int LastInterval() const { return lastInterval_; }
  bool Running() const { return running_; }

  // The TX switch and the TX setup OK make the next full tick find the
  // position beacon due (the "zero date").
  void ResetPositionBeacon() override { lastPositionBeacon_.reset(); }
  void ResetObjectBeacon() override { lastObjectBeacon_.reset(); }

 private:
  double Now() const;
  bool StatusSlotDue(const TickInputs& in, std::string& slot) const;
  bool RunsGps(const std::string& gpsSource) const;

  bool running_ = false;
  bool messageRetryDue_ = false, objectBeaconDue_ = false, positionBeaconDue_ = false;
  int messageRetryCountdown_ = 0;
  int lastInterval_ = kCycleInterval;
  std::optional<double> lastObjectBeacon_, lastPositionBeacon_;
  std::string lastStatusSlot_;
};

// A gating interface kind (the settings' MODEM number): reception::IsGatingInterface.
bool IsGatingKind(int interfaceKind);

}  // namespace zeblon::links
