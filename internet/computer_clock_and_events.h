// The program's pending events and the computer's local clock, as the internet
// layer waits on its requests and stamps its polls: the one implementation of
// internet::InternetWindow that the program makes (tests make their own fakes).
#pragma once

#include "internet/internet_ports.h"

namespace zeblon::internet {

class ComputerClockAndEvents : public InternetWindow {
 public:
  // The application's pending events handled once (QCoreApplication).
  void PumpEvents() override;
  // The computer's local time: seconds since midnight (with milliseconds), and HHMM.
  double ClockSeconds() const override;
  int Hhmm() const override;
};

}  // namespace zeblon::internet
