// A flag that says a piece of work runs: set while the mark lives, cleared on
// every way out of the work.
#pragma once

namespace zeblon::links {

struct RunningMark {
  bool& mark;
  explicit RunningMark(bool& m) : mark(m) { mark = true; }
  ~RunningMark() { mark = false; }
  RunningMark(const RunningMark&) = delete;
  RunningMark& operator=(const RunningMark&) = delete;
};

}  // namespace zeblon::links
