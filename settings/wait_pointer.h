// The wait pointer (the hourglass) over the main window and its map picture
// while a step holds the window: a transmission's wait, a web request, a
// drawing. The main window implements it once and hands it to every controller
// and pass that shows it; each shows it and takes it back itself.
#pragma once

namespace zeblon {

class WaitPointer {
 public:
  virtual ~WaitPointer() = default;
  // The wait pointer over the window and the map picture (true), or the normal one again.
  virtual void ShowWaitPointer(bool on) = 0;
};

}  // namespace zeblon
