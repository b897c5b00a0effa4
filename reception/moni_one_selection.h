// Choosing the watched station (MONI 1), as the INFO panel and the internet scan
// ask it of the MONI 1 selection, which implements it.
#pragma once

#include <string>

namespace zeblon::reception {

class MoniOneSelection {
 public:
  virtual ~MoniOneSelection() = default;
  // `call` (upper case, not empty) becomes the watched station.
  virtual void SelectMoniOneStation(const std::string& call) = 0;
  // The call in the MONI 1 combo selected, as the Enter key in the combo selects it.
  virtual void TakeComboCall() = 0;
};

}  // namespace zeblon::reception
