#include "internet/computer_clock_and_events.h"

#include <QCoreApplication>
#include <QTime>

namespace zeblon::internet {

void ComputerClockAndEvents::PumpEvents() { QCoreApplication::processEvents(); }

double ComputerClockAndEvents::ClockSeconds() const { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; }

int ComputerClockAndEvents::Hhmm() const {
  const QTime t = QTime::currentTime();
  return t.hour() * 100 + t.minute();
}

}  // namespace zeblon::internet
