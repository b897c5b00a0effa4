/*
 * Shows the map picture in a Qt label and turns mouse and key events into calls on the shared
 * MapDisplay. Window work goes through a MapWidgetPort and finder, sun-curve and picture-viewer
 * work goes through MapPressTools; each defaults to an owned do-nothing object, so neither pointer
 * is ever null. A press syncs the port, lets the display decide, then follows the PressResult
 * flags: leave picture mode, untick options, redraw or publish, and search. A search that finds
 * nothing shows the base picture, or opens the sun curve, until the button is released.
 */
#include "map/map_widget.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "map/navigation.h"
#include "platform/wait.h"

namespace zeblon::map {

namespace {

// Modifier bits as the arrow-key step takes them: 1 Shift, 2 Ctrl, 4 Alt. Shift+Ctrl gives 3,
// which ArrowStep turns into a step of 28 pixels.
int ShiftMask(Qt::KeyboardModifiers m) {
  int mask = 0;
  if (m & Qt::ShiftModifier) mask |= 1;
  if (m & Qt::ControlModifier) mask |= 2;
  if (m & Qt::AltModifier) mask |= 4;
  return mask;
}

// Qt buttons as the display's press codes; the middle button becomes 4 and any other button 0.
int ButtonOf(Qt::MouseButton b) {
  if (b == Qt::LeftButton) return kLeftButton;
  if (b == Qt::RightButton) return kRightButton;
  if (b == Qt::MiddleButton) return 4;
  return 0;
}

}  // namespace

// The map alone: it draws itself; there is no window whose fields it takes or gives back.
class MapWidget::Alone : public MapWidgetPort {
 public:
  // The widget's own drawing port: Draw is the only call that does anything, by having the display
  // paint its picture.
  explicit Alone(MapDisplay& display) : display_(display) {}
  void Sync() override {}     // no window fields to take
  void Publish() override {}  // nobody holds the map's fields
  void Draw() override { display_.DrawMap(); }
  void ReadoutsChanged() override {}  // no captions beside the map
  void UntickOptions() override {}    // no centring options to clear

 private:
  MapDisplay& display_;
};

// No tools: nothing is found, there is no sun curve and no picture viewer.
class MapWidget::NoTools : public MapPressTools {
 public:
  bool Find() override { return false; }
  void SunCurve(bool) override {}
  bool SunCurveOpen() const override { return false; }
  std::string PictureName() const override { return {}; }
  void LeftPictureMode() override {}
};

// port_ and tools_ start on the owned defaults, so every handler can call through them without a
// null check.
MapWidget::MapWidget(MapDisplay& display, QWidget* parent)
    : QLabel(parent),
      display_(display),
      alone_(std::make_unique<Alone>(display)),
      no_tools_(std::make_unique<NoTools>()),
      port_(alone_.get()),
      tools_(no_tools_.get()) {
  setObjectName(QStringLiteral("Picture1"));
  // Move events then arrive with no button held, so the cursor read-outs follow the pointer.
  setMouseTracking(true);
  // The widget takes keyboard focus, so arrow and Enter keys reach keyPressEvent.
  setFocusPolicy(Qt::StrongFocus);
  // paintEvent paints the widget itself, so Qt erases no background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

MapWidget::~MapWidget() = default;

// Passing null falls back to the owned default port rather than storing null.
void MapWidget::SetPort(MapWidgetPort* port) { port_ = port != nullptr ? port : alone_.get(); }

void MapWidget::SetTools(MapPressTools* tools) { tools_ = tools != nullptr ? tools : no_tools_.get(); }

// The port renders into the display's picture first; update then schedules paintEvent to show it.
void MapWidget::Redraw() {
  port_->Draw();
  update();
}

void MapWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The base picture is shown only while a failed search holds it up and it exists; otherwise the
  // current picture is shown.
  const QImage& img = showing_base_ && !display_.base_picture().isNull() ? display_.base_picture() : display_.picture();
  if (img.isNull())
    p.fillRect(rect(), QColor(80, 80, 80));
  else
    p.drawImage(QPoint(0, 0), img);
}

void MapWidget::resizeEvent(QResizeEvent* e) {
  QLabel::resizeEvent(e);
  // The display learns the new box size, so its next drawing fits the widget.
  display_.TakePictureBoxSize(width(), height());
}

// Sync must come first, so PressAt works on the window's current fields.
void MapWidget::Press(int button, double x, double y) {
  port_->Sync();
  display_.NoteMapInteraction(platform::WaitClockNow());
  const auto r = display_.PressAt(button, x, y, tools_->PictureName());
  if (r.leavePictureMode) tools_->LeftPictureMode();
  if (r.untickOptions) port_->UntickOptions();
  if (r.redraw)
    Redraw();
  else
    port_->Publish();  // the window holds the freed map (and the selected point) before any finder draws
  // Only a press whose result asks for a search reaches the finders; when one finds something, the
  // normal picture stays.
  if (!r.search) return;
  const bool found = tools_->Find();
  if (found) return;
  // A map from a folder other than the base folder swaps to the base picture until release; on the
  // base map itself the sun curve opens instead.
  if (display_.state().MapFolderPath != display_.state().MapBaseFolder) {
    showing_base_ = true;
    update();
  } else {
    tools_->SunCurve(true);
  }
}

// The cursor pixel is set before its text is built, and the port is told afterwards, so its
// captions show the new position.
void MapWidget::Move(double x, double y) {
  display_.SetCursorPixel(x, y);
  display_.ShowCursorPosition();
  port_->ReadoutsChanged();
  if (tools_->SunCurveOpen()) tools_->SunCurve(true);
}

void MapWidget::mousePressEvent(QMouseEvent* e) {
  const QPointF p = e->position();
  Press(ButtonOf(e->button()), p.x(), p.y());
}

void MapWidget::mouseMoveEvent(QMouseEvent* e) {
  const QPointF p = e->position();
  Move(p.x(), p.y());
}

// Ending a press undoes what a failed search showed: the base picture goes and the sun curve is
// switched off.
void MapWidget::mouseReleaseEvent(QMouseEvent*) {
  if (showing_base_) {
    showing_base_ = false;
    update();
  }
  tools_->SunCurve(false);
}

void MapWidget::keyPressEvent(QKeyEvent* e) {
  const int mask = ShiftMask(e->modifiers());
  const MapState& s = display_.state();
  // The cursor is truncated to whole pixels; Enter presses there as a left click.
  const int x = static_cast<int>(s.CursorX), y = static_cast<int>(s.CursorY);
  int code = 0;
  switch (e->key()) {
    // Arrow keys become the key codes 37 to 40 that ArrowTarget takes.
    case Qt::Key_Left: code = 37; break;
    case Qt::Key_Up: code = 38; break;
    case Qt::Key_Right: code = 39; break;
    case Qt::Key_Down: code = 40; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: Press(kLeftButton, x, y); return;
    default: QLabel::keyPressEvent(e); return;
  }
  // Example: cursor at (100, 50) with Ctrl+Right gives mask 2 and a step of 19, so the target is
  // (119, 50) if it lies inside the widget.
  const auto target = ArrowTarget(code, mask, x, y, width(), height());
  // nullopt: the step would leave the picture, so neither the pointer nor the cursor moves.
  if (!target) return;
  // The mouse pointer is moved too, so pointer and read-outs agree; Move then updates the display
  // as a real mouse move would.
  QCursor::setPos(mapToGlobal(QPoint(target->first, target->second)));
  Move(target->first, target->second);
}

}  // namespace zeblon::map
