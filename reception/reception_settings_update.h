// The receive path's settings taken anew: the one writer of them, which gathers
// everything they depend on (the settings, the TX identity, the map's zone, the
// station switches, the tone box, the store limits, the automatic answer) as it
// stands now. Whoever changes one of those calls it. The main window implements
// it once and hands it to every controller that changes one of them; it lies in
// reception/ so that the map can hold it.
#pragma once

namespace zeblon::reception {

class ReceptionSettingsUpdate {
 public:
  virtual ~ReceptionSettingsUpdate() = default;
  virtual void UpdateReceptionSettings() = 0;
};

}  // namespace zeblon::reception
