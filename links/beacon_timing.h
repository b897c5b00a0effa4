// The own beacons' timing as the TX switch, the TX setup's OK and the own
// object's set-up change it: the next full tick of the main cycle finds the
// beacon due at once (the "zero date"). The main cycle's tick implements it.
#pragma once

namespace zeblon::links {

class BeaconTiming {
 public:
  virtual ~BeaconTiming() = default;
  virtual void ResetPositionBeacon() = 0;
  virtual void ResetObjectBeacon() = 0;
};

}  // namespace zeblon::links
