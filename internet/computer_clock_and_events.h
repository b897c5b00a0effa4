// The program's pending events and the computer's local clock, as the internet
// layer waits on its requests and stamps its polls and as the main cycle's tick
// lets the pending events run: the one implementation of internet::InternetWindow
// and links::EventsStep that the program makes (tests make their own fakes).
#pragma once

#include "internet/internet_ports.h"
#include "links/cycle_tick.h"

namespace zeblon::internet {

class ComputerClockAndEvents : public InternetWindow, public links::EventsStep {
 public:
  // The application's pending events handled once (QCoreApplication): both the
  // internet layer's wait and the tick's events step.
  void PumpEvents() override;
  // The computer's local time: seconds since midnight (with milliseconds), and HHMM.
  double ClockSeconds() const override;
  int Hhmm() const override;
};

}  // namespace zeblon::internet
