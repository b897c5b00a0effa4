/*
 * Runs the waits on one process-wide clock: a static SecondsClock that a test may set, otherwise
 * steady_clock seconds. Both pauses measure from their start, end once the elapsed time reaches
 * the target or goes negative, and sleep at most kStep between looks. With a test clock they only
 * yield, so they end only when the test moves time.
 */
#include "platform/wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>
#include <thread>

namespace platform {
namespace {

SecondsClock& Clock() {
  static SecondsClock clock;
  return clock;
}

double MonotonicSeconds() {
  using namespace std::chrono;
  // Seconds since steady_clock's epoch; only differences are used.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The longest sleep between two looks at the clock.
constexpr double kStep = 0.005;

void SleepUpTo(double seconds) {
  if (Clock()) {
    // A test clock: yield only, the test moves time.
    std::this_thread::yield();
    return;
  }
  // With 0.3 s left it sleeps 0.005 s; with 0.002 s left, 0.002 s.
  const double s = seconds < kStep ? seconds : kStep;
  if (s > 0) std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

}  // namespace

void SetWaitClock(SecondsClock clock) { Clock() = std::move(clock); }

double WaitClockNow() { return Clock() ? Clock()() : MonotonicSeconds(); }

void Pause(float seconds) {
  const double t0 = WaitClockNow();
  for (;;) {
    const double d = WaitClockNow() - t0;
    // A negative difference, from a test clock set back, ends the wait instead of stretching it.
    if (d >= seconds || d < 0) return;
    SleepUpTo(seconds - d);
  }
}

void PauseWithEvents(float seconds) { PauseWithEventsWhile(seconds, {}); }

void PauseWithEventsWhile(float seconds, const std::function<bool()>& goOn) {
  const double t0 = WaitClockNow();
  for (;;) {
    // Events run only when an application object exists.
    if (QCoreApplication::instance() != nullptr) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // goOn is asked after the events, so a handler that changes its answer ends the wait on the
    // same turn.
    if (goOn && !goOn()) return;
    const double d = WaitClockNow() - t0;
    if (d >= seconds || d < 0) return;
    SleepUpTo(seconds - d);
  }
}

}  // namespace platform
