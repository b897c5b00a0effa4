// What the internet layer reaches outside itself: the controls the internet
// boxes show their state in (implemented by the boxes), the program's events and
// the computer's clock (internet/computer_clock_and_events.h), and the small
// interfaces of the panels around it, each implemented by its owner. The main
// cycle's timers, the wait pointer, the map's actions and the shell's values it
// is handed as they are (settings/).
#pragma once

#include <string>
#include <vector>

#include "internet/ionosphere.h"

namespace zeblon::internet {

// Notice colours (platform colour values).
inline constexpr int kNoticeGreen = 0x00C000;
inline constexpr int kNoticeOlive = 0x00C0C0;
inline constexpr int kNoticeViolet = 0xFF80E0;

// The controls around the internet boxes: the notice over the map (Text10), the
// switch boxes with the CHAT (Check7) and direct-only (Check24) boxes and the
// MONI 1 combo (Combo9), and the IONO DATA values.
class InternetControls {
 public:
  virtual ~InternetControls() = default;
  // Text10 shown with `text` in `colour`; hidden, its colour green again.
  virtual void ShowNotice(const std::string& text, int colour) = 0;
  virtual void HideNotice() = 0;
  // The switch boxes show the switch state anew.
  virtual void SwitchesChanged() = 0;
  // Check7 ticked; Check7 unticked (its handler runs) and Frame3 hidden.
  virtual bool ChatOpen() = 0;
  virtual void CloseChat() = 0;
  // Check24 unticked.
  virtual void DirectOnlyOff() = 0;
  // Combo9's list, its text, and its text set.
  virtual std::vector<std::string> StoredCalls() = 0;
  virtual std::string ComboText() = 0;
  virtual void SetComboText(const std::string& text) = 0;
  // The map centre in degrees, for the area query.
  virtual void MapCentre(double& latitude, double& longitude) = 0;
  // The ionosphere values as they are now put into the settings, and the
  // settings file written (the main cycle starts with it).
  virtual void SaveIonoValues() = 0;
  // Text17, Text18 and Label46 after a parse of an ionosphere page.
  virtual void ShowIono(const IonoOutcome& outcome) = 0;
};

// What the internet layer needs around it beside the controls: the pending
// events handled while it waits, and the local clock. The program has one
// implementation (internet/computer_clock_and_events.h); tests fake it.
class InternetWindow {
 public:
  virtual ~InternetWindow() = default;
  // The pending events handled before the next step.
  virtual void PumpEvents() = 0;
  // The local time: seconds since midnight, and HHMM.
  virtual double ClockSeconds() const = 0;
  virtual int Hhmm() const = 0;
};

// The MONI 1 read-out frames, which the scan puts back at their standard width
// before each of its steps; the frames implement it.
class MoniOneFrameWidths {
 public:
  virtual ~MoniOneFrameWidths() = default;
  virtual void RestoreWidths() = 0;
};

// The INFO panel's newest-report button (Command37) at work, as a pass that
// stored a new report of the shown station while the panel is open asks it
// (the map's focus, MAP L); the INFO panel's controller implements it.
class InfoNewestReport {
 public:
  virtual ~InfoNewestReport() = default;
  virtual void ShowNewestReport() = 0;
};

// The notice over the map as another request than the web polls shows it too (a
// chat message's web send, internet/message_web_send.h), which implements it.
class SharedNotice {
 public:
  virtual ~SharedNotice() = default;
  // The notice shows this request's text (its sending or its failure).
  virtual bool ShowsNotice() const = 0;
  // A web poll put its own text into the notice.
  virtual void NoticeTaken() = 0;
};

}  // namespace zeblon::internet
