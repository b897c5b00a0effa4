// The pause timer: Timer2 is a one-shot that switches the main cycle's Timer1 back on
// a while after the last user action that paused it, and the watchdog of the web polls.
#pragma once

#include <QTimer>

namespace zeblon::links {

// Arming the pause: Timer1 off, Timer2 off, Timer2's interval, Timer2 on. Switching
// Timer2 off and on restarts its count, so a burst of events postpones the resumption.
void ArmPause(QTimer& timer1, QTimer& timer2, int interval_ms);

// The internet notice the pause's end may close; the internet boxes implement it.
class PauseNotice {
 public:
  virtual ~PauseNotice() = default;
  // The notice is shown (its own visibility, whether or not the window is).
  virtual bool Shown() const = 0;
  // The notice is another request's than the web poll's (a chat message being
  // sent through the web).
  virtual bool OtherRequestsNotice() const = 0;
  // Ends the web poll: the MONI 1 internet support box cleared (its click handler
  // switches the support off), then the notice hidden.
  virtual void EndInternetSupport() = 0;
};

// The pause's end (Timer2): Timer2 off, Timer1 on; when the internet notice is still shown, it
// ends the internet support. The watchdog is the web poll's: while the notice is
// another request's, it leaves both alone.
void Timer2Fired(QTimer& timer1, QTimer& timer2, PauseNotice& notice);

// Makes `timer2` a one-shot whose tick runs Timer2Fired; `notice` outlives every firing of `timer2`.
void ConnectPauseTimer(QTimer& timer1, QTimer& timer2, PauseNotice& notice);

}  // namespace zeblon::links
