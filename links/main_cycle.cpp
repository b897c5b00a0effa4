#include "links/main_cycle.h"

#include "links/pause_timer.h"

namespace zeblon::links {

MainCycle::MainCycle(QObject* parent)
    : QObject(parent), timer1_(new QTimer(this)), timer2_(new QTimer(this)), followUp_(new QTimer(this)) {
  timer1_->setObjectName("Timer1");
  timer1_->setInterval(6000);
  timer2_->setObjectName("Timer2");
  timer2_->setInterval(2000);
  followUp_->setSingleShot(true);
  followUp_->setInterval(0);
  connect(timer1_, &QTimer::timeout, this, &MainCycle::Tick);
  connect(followUp_, &QTimer::timeout, this, &MainCycle::FollowUp);
}

void MainCycle::StopAll() {
  timer2_->stop();
  timer1_->stop();
  followUp_->stop();
}

void MainCycle::Resume() {
  timer1_->start();
  timer2_->start();
}

void MainCycle::ArmPause(int interval_ms) { links::ArmPause(*timer1_, *timer2_, interval_ms); }

void MainCycle::ConnectPause(PauseNotice& notice) { ConnectPauseTimer(*timer1_, *timer2_, notice); }

void MainCycle::Tick() {
  // A step that lets events run must not start the next tick inside this one.
  if (in_tick_ || !OnTick) return;
  in_tick_ = true;
  followUp_->stop();  // the tick's own pass takes what waits
  lastTick_.start();
  OnTick();
  in_tick_ = false;
  FollowUpWhenWorkLeft();
}

void MainCycle::FollowUp() {
  // Inside a tick or pass (a step let events run) the running one looks again at
  // its end; a held or paused cycle leaves the work to the tick that resumes it.
  if (in_tick_ || !timer1_->isActive()) return;
  if (lastTick_.isValid() && lastTick_.elapsed() >= timer1_->interval()) {
    Tick();
    return;
  }
  if (!OnReceivePass) return;
  in_tick_ = true;
  OnReceivePass();
  in_tick_ = false;
  FollowUpWhenWorkLeft();
}

void MainCycle::FollowUpWhenWorkLeft() {
  if (ReceiveWorkLeft && ReceiveWorkLeft() && timer1_->isActive()) followUp_->start();
}

}  // namespace zeblon::links
