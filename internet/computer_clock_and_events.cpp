/*
 * Connects the internet window and the events step to Qt: one pass over the pending events for
 * each wait, and the computer's local clock as seconds since midnight or HHMM.
 */
#include "internet/computer_clock_and_events.h"

#include <QCoreApplication>
#include <QTime>

#include "internet/web_polls.h"
#include "links/computer_clock.h"

namespace zeblon::internet {

void ComputerClockAndEvents::PumpEvents() { QCoreApplication::processEvents(); }

double ComputerClockAndEvents::ClockSeconds() const { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; }

int ComputerClockAndEvents::Hhmm() const { return HhmmOf(ComputerClockNow()); }

}  // namespace zeblon::internet
