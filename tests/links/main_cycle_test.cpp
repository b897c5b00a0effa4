// The main cycle's follow-up passes: a receive pass that leaves work is followed
// at once by the next, through the event loop, with the window's events between
// them; the tick keeps its rhythm while passes follow each other; a held or
// paused cycle runs none.
#include "links/main_cycle.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <functional>

namespace zeblon::links {
namespace {

template <typename F>
void RunUntil(F done, int limit_ms) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < limit_ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A cycle whose tick and passes are counted; each pass takes one piece of the
// work and restarts Timer1's count, as a pass's end does.
struct CountedCycle {
  MainCycle cycle;
  int ticks = 0, passes = 0, work = 0;
  int tickInterval = 60000;
  int workOfATick = 0;              // what the tick's own pass leaves
  std::function<void()> afterTick;  // at the end of the first tick
  CountedCycle() {
    cycle.OnTick = [this] {
      ++ticks;
      cycle.Timer1()->setInterval(tickInterval);
      cycle.Timer1()->start();
      work = workOfATick;
      if (ticks == 1 && afterTick) afterTick();
    };
    cycle.OnReceivePass = [this] {
      ++passes;
      if (work > 0) --work;
      cycle.Start();
    };
    cycle.ReceiveWorkLeft = [this] { return work > 0; };
  }
  // The first tick, from Timer1.
  void FirstTick() {
    cycle.Timer1()->start(5);
    RunUntil([this] { return ticks == 1; }, 2000);
    ASSERT_EQ(ticks, 1);
  }
};

TEST(MainCycle, APassThatLeavesWorkIsFollowedAtOnceWithEventsBetween) {
  CountedCycle c;
  c.workOfATick = 5;
  // An event posted by each pass runs before the next pass.
  int eventsRun = 0;
  c.cycle.OnReceivePass = [&] {
    EXPECT_EQ(eventsRun, c.passes);
    ++c.passes;
    --c.work;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { ++eventsRun; }, Qt::QueuedConnection);
  };
  c.FirstTick();
  RunUntil([&] { return c.work == 0 && eventsRun == c.passes; }, 2000);
  EXPECT_EQ(c.passes, 5);
  // No work left: no more passes until the next tick, which is a minute away.
  RunUntil([] { return false; }, 50);
  EXPECT_EQ(c.passes, 5);
  EXPECT_EQ(c.ticks, 1);
}

// Every pass restarts Timer1's count, so Timer1 alone would never fire while
// passes follow each other: the tick comes through the follow-ups when due.
TEST(MainCycle, TheTickKeepsItsRhythmWhilePassesFollowEachOther) {
  CountedCycle c;
  c.tickInterval = 100;
  c.workOfATick = 1000000;  // a feed that never ends
  c.FirstTick();
  QElapsedTimer t;
  t.start();
  RunUntil([] { return false; }, 1000);
  const double seconds = t.elapsed() / 1000.0;
  EXPECT_GE(c.ticks, 1 + static_cast<int>(seconds * 10 / 2));  // half the ticks at least, on a loaded machine
  EXPECT_LE(c.ticks, 2 + static_cast<int>(seconds * 10));
  EXPECT_GT(c.passes, c.ticks);
}

TEST(MainCycle, AHeldOrPausedCycleRunsNoFollowUp) {
  struct Case {
    const char* what;
    void (*hold)(MainCycle&);
  };
  const Case cases[] = {
      {"held (both timers off)", [](MainCycle& m) { m.StopAll(); }},
      {"paused (Timer1 off, Timer2 armed)", [](MainCycle& m) { m.ArmPause(60000); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    CountedCycle c;
    c.workOfATick = 3;
    c.afterTick = [&] { k.hold(c.cycle); };
    c.FirstTick();
    RunUntil([] { return false; }, 100);
    EXPECT_EQ(c.passes, 0);
    // The cycle runs again: its tick takes the work on.
    c.cycle.Timer1()->start(5);
    RunUntil([&] { return c.work == 0; }, 2000);
    EXPECT_EQ(c.ticks, 2);
    EXPECT_EQ(c.passes, 3);
  }
}

}  // namespace
}  // namespace zeblon::links
