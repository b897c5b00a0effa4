// The window's captions and tooltips in the settings' language, applied again
// when the state some of them show changes (the alarm distance, the AUTO-A box,
// a scale's folder, the INFO panel's step label). The main window implements it
// once and hands it to every controller whose state a text shows. It lies this
// low so that every layer can hold it.
#pragma once

namespace zeblon {

class WindowTexts {
 public:
  virtual ~WindowTexts() = default;
  // Every caption and tooltip applied again in the language of the settings.
  virtual void ApplyTexts() = 0;
};

}  // namespace zeblon
