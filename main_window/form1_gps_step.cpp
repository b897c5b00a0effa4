// The connection of the main window's GPS step (panels/gps_step) and its
// GPS-INFO line over the map.
#include "main_window/form1.h"

namespace zeblon {

using namespace platform;

// The window's side of the GPS step's port (panels/gps_step.h).
class Form1::GpsWindow : public panels::GpsStepPort {
 public:
  explicit GpsWindow(Form1& f) : f_(f) {}

  // The line lies in the map picture, under the picture viewer and under every
  // frame of the window that opens over the map; clicks go through it to the map.
  QRect MapArea() const override { return f_.Picture1->rect(); }
  void StackOverMap(QWidget& line) override { line.lower(); }

 private:
  Form1& f_;
};

void Form1::BuildGpsStep() {
  Label39 = Add<Label>(Picture1, {0, 0, 824, 18}, "Label39");
  Label39->setAutoFillBackground(true);
  Label39->setAttribute(Qt::WA_TransparentForMouseEvents);
  Label39->hide();
  if (!gps_window_) gps_window_ = std::make_unique<GpsWindow>(*this);
  // The step reads the GPS port of the link of the moment: AttachRadioLink hands it a new one.
  gps_step_ = std::make_unique<panels::GpsStep>(gps_, nav_, settings_, shell_, RadioLink().GpsPort(), *Label39,
                                                *column_, *chat_->Check16, *map_core_, *gps_window_);
}

}  // namespace zeblon
