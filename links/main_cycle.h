// The main cycle: Timer1 ticks every CycleInterval and runs the cycle's steps in
// their order; Timer2 is the one-shot pause that switches Timer1 back on a while
// after a user action paused it (see pause_timer.h).
//
// A receive pass takes what waited when it began, up to a share, and ends. When
// it leaves work (frames waiting for a pass, text at the TNC port), the next
// pass comes at once through the event loop (a zero-time single shot), so that
// redraws and input get their turn between passes; the follow-up is the whole
// tick when the tick is due (Timer1's interval gone since the last tick began,
// which every pass's restart of Timer1 would otherwise put off), else the pass
// alone. Nothing follows up while the cycle is held or paused (Timer1 off): the
// work waits for the tick that comes when the cycle runs again.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

#include "links/pause_timer.h"

namespace zeblon::links {

class MainCycle : public QObject {
  Q_OBJECT
 public:
  explicit MainCycle(QObject* parent = nullptr);

  QTimer* Timer1() { return timer1_; }
  QTimer* Timer2() { return timer2_; }

  // Timer1 on or off (a start restarts its count).
  void Start() { timer1_->start(); }
  // Timer1 on where it is off; one that runs keeps its count.
  void SwitchOn() {
    if (!timer1_->isActive()) timer1_->start();
  }
  void Stop() { timer1_->stop(); }
  bool Running() const { return timer1_->isActive(); }
  // Both timers off: a shutdown, or a window that holds everything (the terminal).
  void StopAll();
  // Timer1 and Timer2 on again after a window that held everything closes.
  void Resume();

  // Pauses the cycle for `interval_ms` (Timer1 off, Timer2 armed).
  void ArmPause(int interval_ms);
  // The pause's end also ends the internet notice and the internet support;
  // `notice` lives as long as the cycle.
  void ConnectPause(PauseNotice& notice);

  // The tick's steps; nothing runs while it is empty.
  std::function<void()> OnTick;
  // The receive pass alone, between ticks.
  std::function<void()> OnReceivePass;
  // True when the last receive pass left work for the next one.
  std::function<bool()> ReceiveWorkLeft;

 private:
  void Tick();
  void FollowUp();
  // Queues the follow-up when the last pass left work.
  void FollowUpWhenWorkLeft();

  QTimer* timer1_;
  QTimer* timer2_;
  QTimer* followUp_;        // zero-time single shot
  QElapsedTimer lastTick_;  // since the last tick began
  bool in_tick_ = false;    // a tick or a follow-up pass runs
};

}  // namespace zeblon::links
