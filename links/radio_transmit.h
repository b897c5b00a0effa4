// The transmit step of the radio link the main window holds at the time of the
// call, as the INFO panel (a station's position sent again) and the chat (its
// messages) use it. The window replaces its link at run time, so nobody keeps
// the link itself: the window implements this once and hands it over.
#pragma once

#include <string>

namespace zeblon::links {

class RadioTransmit {
 public:
  virtual ~RadioTransmit() = default;
  // One information field sent; false: nothing went out.
  virtual bool Transmit(const std::string& infoField) = 0;
  // Bytes written to the TNC's port as they are; false: they were not.
  virtual bool WriteTnc(const std::string& bytes) = 0;
};

}  // namespace zeblon::links
