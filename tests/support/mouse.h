// Mouse clicks as the user makes them (a press and a release over a control),
// and the pointer's shapes as the user sees them change.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <vector>

namespace zeblon::testing_support {

// A press and release of `button` in the middle of the control (or at `at`).
inline void ClickWith(QWidget& w, Qt::MouseButton button, QPointF at = QPointF(-1, -1)) {
  if (at.x() < 0) at = QPointF(w.width() / 2.0, w.height() / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, at, w.mapToGlobal(at), button, button, Qt::NoModifier);
  QApplication::sendEvent(&w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w.mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &release);
}

// The mouse pointer's shapes over the widgets it is installed on as an event
// filter, each change once, in order.
struct PointerShapes : QObject {
  std::vector<Qt::CursorShape> seen;
  bool eventFilter(QObject* o, QEvent* e) override {
    const Qt::CursorShape now = static_cast<QWidget*>(o)->cursor().shape();
    if (e->type() == QEvent::CursorChange && (seen.empty() || seen.back() != now)) seen.push_back(now);
    return false;
  }
};

}  // namespace zeblon::testing_support
