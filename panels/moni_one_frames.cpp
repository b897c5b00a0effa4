/*
 * Sizes the two MONI 1 read-out frames. Free functions turn widths in twips into whole pixels, and
 * an event filter on both labels widens the matching frame on every mouse move over them.
 * RestoreWidths puts both frames back to their standard widths.
 */
#include "panels/moni_one_frames.h"

#include <QMouseEvent>
#include <utility>

#include "geodesy/text.h"

namespace zeblon {

namespace {
// Rounds half to even, so 1815 twips at 12 per pixel is 151.25 and gives 151.
int Whole(double v) { return static_cast<int>(RoundHalfEven(v)); }
}  // namespace

namespace {
// A screen reporting no twips per pixel counts as one twip a pixel.
int TwipsPerPixel(int tpp) { return std::max(1, tpp); }
}  // namespace

int MoniOneFrameStandardWidth(int tpp_x) { return Whole(1815.0 / TwipsPerPixel(tpp_x)); }

int MoniOneLineStandardWidth(int tpp_x) { return Whole(3000.0 / TwipsPerPixel(tpp_x)); }

int MoniOneFrameWidthUnderMouse(int tpp_x, bool combo_holds_moni_one_call, int mouse_x_twips, int label_width_twips,
                                bool never_narrower) {
  const int tpp = TwipsPerPixel(tpp_x);
  const int standard = never_narrower ? MoniOneFrameStandardWidth(tpp) : MoniOneLineStandardWidth(tpp);
  // The threshold uses integer division: at 15 twips a pixel it is 1200/225 = 5 twips, so the
  // mouse one pixel in (15 twips) already passes it.
  if (!combo_holds_moni_one_call || mouse_x_twips <= 1200 / (tpp * 15)) return standard;
  const int label = Whole(static_cast<double>(label_width_twips) / tpp);
  // At 15 twips a pixel, a 2400-twip label gives 160 pixels, and the comment frame takes max(121,
  // 160) = 160.
  return never_narrower ? std::max(standard, label) : label;
}

MoniOneFrames::MoniOneFrames(panels::ControlColumn& column, const ShellState& shell, const Settings& settings)
    : column_(column), shell_(shell), settings_(settings) {
  column_.Label10->installEventFilter(this);
  column_.Label11->installEventFilter(this);
}

void MoniOneFrames::RestoreWidths() {
  column_.Frame5->resize(MoniOneFrameStandardWidth(shell_.TwipsPerPixelX), column_.Frame5->height());
  column_.Frame9->resize(MoniOneLineStandardWidth(shell_.TwipsPerPixelX), column_.Frame9->height());
}

void MoniOneFrames::Widen(QFrame& frame, const QWidget& label, int mouse_x, bool never_narrower) {
  const int tpp = shell_.TwipsPerPixelX;
  const std::string& call = settings_.MoniOneCall;
  // The combo must hold exactly the settings' call; the pixel position and width are scaled to
  // twips for the check.
  const int w = MoniOneFrameWidthUnderMouse(tpp, column_.Combo9->Text() == call, mouse_x * tpp, label.width() * tpp,
                                            never_narrower);
  frame.resize(w, frame.height());
  frame.raise();  // over the map and the controls beside it
}

bool MoniOneFrames::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseMove) {
    // The mouse position is truncated to a whole pixel.
    const int x = static_cast<int>(static_cast<QMouseEvent*>(e)->position().x());
    if (watched == column_.Label10) Widen(*column_.Frame5, *column_.Label10, x, true);
    if (watched == column_.Label11) Widen(*column_.Frame9, *column_.Label11, x, false);
  }
  // The event is passed on, so the labels still get their mouse moves.
  return QObject::eventFilter(watched, e);
}

}  // namespace zeblon
