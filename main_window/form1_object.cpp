#include "main_window/form1.h"
#include "platform/message_box.h"

namespace zeblon {

// The own object: the OBJ box, the OBJECT SETUP frame with the TX setup panel's
// symbol picker, and the main cycle's object beacon.
void Form1::WireObject() {
  object_setup_ = std::make_unique<panels::ObjectSetup>(
      *object_, *tx_, *column_, settings_, static_cast<CycleControl&>(*this), static_cast<MapActions&>(*this),
      static_cast<SettingsWriter&>(*this), tick_, *map_core_, *Picture1);
  // The TX switch turns the object's beacon off with the TX; the TX setup is made first.
  tx_setup_->ConnectObjectBeacon(*object_setup_);
}

}  // namespace zeblon
