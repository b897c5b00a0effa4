// Received texts that wait for the receive pass: the packet engine's monitor
// texts between passes, a serial TNC's frames read and not yet handed to the
// pass. Held in arrival order and bounded, so that a flood costs the oldest
// texts rather than the computer's memory.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace zeblon::reception {

// The most the waiting texts may hold, in bytes and in texts (an empty text
// counts as one); beyond either, the oldest go.
inline constexpr std::size_t kWaitingBytesCap = 4 << 20;
inline constexpr std::size_t kWaitingTextsCap = 16384;

// What one turn of the pass takes at most of the waiting texts that become
// frames, and only while the receive buffer holds less: a backlog waits in
// arrival order for the following turns instead of being moved into the
// receive buffer at once, where every cut frame would move all of it.
inline constexpr std::size_t kTurnShare = 2048;

class WaitingTexts {
 public:
  // A text joins the end; beyond the bounds the oldest go and are counted.
  void Push(std::string text) {
    bytes_ += text.size();
    texts_.push_back(std::move(text));
    while ((bytes_ > kWaitingBytesCap || texts_.size() > kWaitingTextsCap) && !texts_.empty()) {
      bytes_ -= texts_.front().size();
      texts_.pop_front();
      ++dropped_;
    }
  }
  bool Empty() const { return texts_.empty(); }
  std::size_t Count() const { return texts_.size(); }
  // The oldest text, taken away (the queue must not be empty).
  std::string TakeOldest() {
    std::string text = std::move(texts_.front());
    texts_.pop_front();
    bytes_ -= text.size();
    return text;
  }
  // The texts the bounds dropped since the count was last taken.
  std::size_t Dropped() const { return dropped_; }
  std::size_t TakeDropped() {
    const std::size_t n = dropped_;
    dropped_ = 0;
    return n;
  }

 private:
  std::deque<std::string> texts_;
  std::size_t bytes_ = 0;
  std::size_t dropped_ = 0;
};

}  // namespace zeblon::reception
