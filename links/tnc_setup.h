// A serial TNC's command set sent while the program goes on: to a TNC whose line
// came back, to one that was not there at START and is plugged in, and at the TX
// setup's OK.
//
// The set's waits let window events run, so the window stays live however long
// the set takes (START's set of the PK-232 takes half a minute). While it runs,
// nothing else reaches the TNC: the receive pass leaves the port alone, and what
// others write meanwhile (a beacon, an acknowledgement, an automatic answer, a
// chat line) is held in its order and goes out after the set's last command. A
// set ends at once where its line goes away or the program ends.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "links/tnc_commands.h"

namespace platform {
class SerialPort;
}

namespace zeblon::links {

// A write to the TNC that waits for the end of a set.
struct HeldTncWrite {
  enum class Kind {
    Transmission,  // an own packet: its information field, sent as the link sends one
    Bytes          // bytes as they were written (a chat line in terminal mode, a switch)
  };
  Kind kind = Kind::Bytes;
  std::string bytes;
};

class TncSetUp {
 public:
  // A set runs (Run has not returned yet).
  bool Running() const { return running_; }

  // Runs `set` on `port`, open on the TNC's device: its openings open that device
  // again, its waits let events run, what it reads goes to `options.input`, and
  // the port stays open at its end. The set ends early where its line goes away
  // (the result's `cut`, or an opening that failed), where the port's path comes
  // to lead to another device than the one the set began on (MovedAway), or
  // where the program ends.
  TncRunResult Run(const TncCommandSet& set, platform::SerialPort& port, TncRunOptions options);
  // The last set ended because the port's path came to lead to another device.
  bool MovedAway() const { return movedAway_; }

  // The program ends: a set that runs ends at its next step or within its wait.
  void End() { ending_ = true; }
  bool Ending() const { return ending_; }

  // A write of others while a set runs; taken out in order once it ended.
  void Hold(HeldTncWrite write) { held_.push_back(std::move(write)); }
  std::vector<HeldTncWrite> TakeHeld();
  // The writes held are owed to nobody (the line went away again).
  void DropHeld() { held_.clear(); }

  // The TX setup's OK while a set runs: its commands go after the set, with the
  // values of the last OK.
  void WantResend(const TncSettings& s) { resend_ = s; }
  std::optional<TncSettings> TakeResend();

 private:
  bool running_ = false;
  bool ending_ = false;
  bool movedAway_ = false;
  std::vector<HeldTncWrite> held_;
  std::optional<TncSettings> resend_;
};

}  // namespace zeblon::links
