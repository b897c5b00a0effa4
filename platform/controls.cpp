/*
 * Wraps Qt widgets as controls whose events run optional std::function handlers, with texts passed
 * through ToQ and FromQ. Each constructor sets the object name and connects a Qt signal to Run, so
 * a handler fires whether the user or code changed the value. The setters compare first, so
 * setting an unchanged value from code fires nothing. Mouse overrides call the Qt base and then
 * the handler with the number from MouseButtonNumber; CheckBox's press is the one that runs its
 * handler first. Label paints its own cut text when elided at the frame edge, and ComboBox blocks
 * its signals while it edits its list.
 */
#include "platform/controls.h"

#include <QKeyEvent>

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>

#include "platform/qtext.h"

namespace platform {
namespace {

// An empty handler is skipped, so every On… member may be left unset.
void Run(const Handler& h) {
  if (h) h();
}

// Runs a mouse handler for the buttons that have a number.
void RunMouse(const MouseHandler& h, const QMouseEvent* e) {
  // A button numbered 0, such as a side button, never reaches the handler.
  const int button = MouseButtonNumber(e->button());
  if (h && button != 0) h(button);
}

}  // namespace

int MouseButtonNumber(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

// Only key presses aimed at a widget whose top-level window is `window` count.
int FunctionKeyPressedIn(const QWidget& window, const QObject* watched, const QEvent* e) {
  if (e->type() != QEvent::KeyPress || !watched->isWidgetType()) return 0;
  if (static_cast<const QWidget*>(watched)->window() != &window) return 0;
  const int key = static_cast<const QKeyEvent*>(e)->key();
  // F1 to F10 are consecutive in Qt, so F3 gives 112 + 2 = 114; F11 and every other key give 0.
  return key >= Qt::Key_F1 && key <= Qt::Key_F10 ? 112 + (key - Qt::Key_F1) : 0;
}

void Place(QWidget* w, int left, int top, int width, int height) { w->setGeometry(left, top, width, height); }

// All three roles are set so that a line edit (Text), a button (ButtonText) and a label
// (WindowText) all take the colour.
void SetTextColour(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::Text, c);
  p.setColor(QPalette::ButtonText, c);
  p.setColor(QPalette::WindowText, c);
  w->setPalette(p);
}

void SetBackColour(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, c);
  p.setColor(QPalette::Button, c);
  // Without auto-fill, a child widget does not paint its Window role, and the colour would not
  // show.
  w->setAutoFillBackground(true);
  w->setPalette(p);
}

TextBox::TextBox(QWidget* parent, const char* name) : QLineEdit(parent) {
  setObjectName(name);
  connect(this, &QLineEdit::textChanged, this, [this] { Run(OnChange); });
}
std::string TextBox::Text() const { return FromQ(text()); }
void TextBox::SetText(std::string_view t) {
  const QString q = ToQ(t);
  // The comparison lets OnChange run through textChanged only when the text really differs.
  if (q != text()) setText(q);
}
void TextBox::mousePressEvent(QMouseEvent* e) {
  // The base runs first, so the cursor is already placed when OnClick runs.
  QLineEdit::mousePressEvent(e);
  Run(OnClick);
}
void TextBox::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  Run(OnLostFocus);
}
void TextBox::KeyDown(int key_code, int shift) {
  if (OnKeyDown) OnKeyDown(key_code, shift);
}
void TextBox::keyPressEvent(QKeyEvent* e) {
  int code = 0;
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: code = 13; break;
    case Qt::Key_Escape: code = 27; break;
    case Qt::Key_Backspace: code = 8; break;
    default:
      // Printable keys keep Qt's code, so A (0x41) gives 65. Arrows and other keys at or above
      // 0x100 give 0.
      if (e->key() >= 0x20 && e->key() < 0x100) code = e->key();
  }
  const Qt::KeyboardModifiers m = e->modifiers();
  // The flags add, so Ctrl+Shift gives 1 + 2 = 3.
  const int shift = (m & Qt::ShiftModifier ? 1 : 0) + (m & Qt::ControlModifier ? 2 : 0) + (m & Qt::AltModifier ? 4 : 0);
  // The handler runs before the base takes the key, so it still sees the text without that key.
  KeyDown(code, shift);
  QLineEdit::keyPressEvent(e);
}

TextArea::TextArea(QWidget* parent, const char* name) : QPlainTextEdit(parent) {
  setObjectName(name);
  connect(this, &QPlainTextEdit::textChanged, this, [this] { Run(OnChange); });
}
std::string TextArea::Text() const { return FromQ(toPlainText()); }
void TextArea::SetText(std::string_view t) {
  const QString q = ToQ(t);
  if (q != toPlainText()) setPlainText(q);
}

Label::Label(QWidget* parent, const char* name, std::string_view caption) : QLabel(parent) {
  setObjectName(name);
  SetCaption(caption);
}
std::string Label::Caption() const { return FromQ(text()); }
void Label::SetCaption(std::string_view caption) {
  // FitWidth follows the text change, so an auto-sized label takes the new caption's width.
  setText(ToQ(caption));
  FitWidth();
}
void Label::SetAutoSize(bool on) {
  auto_size_ = on;
  FitWidth();
}
void Label::FitWidth() {
  if (auto_size_) resize(sizeHint().width(), height());
}
void Label::SetElidedAtFrameEdge(bool on) {
  elided_at_frame_edge_ = on;
  // The filter goes on the parent frame, so a label without a parent is never repainted on a frame
  // resize.
  if (QWidget* frame = parentWidget()) {
    if (on)
      frame->installEventFilter(this);
    else
      frame->removeEventFilter(this);
  }
  update();
}
bool Label::eventFilter(QObject* watched, QEvent* e) {
  if (watched == parentWidget() && e->type() == QEvent::Resize) update();
  return QLabel::eventFilter(watched, e);
}
QString Label::ShownText() const {
  const QWidget* frame = parentWidget();
  if (!elided_at_frame_edge_ || frame == nullptr) return text();
  // The room runs from the label's text start to the frame's right edge. For example, a 200-pixel
  // frame with the label at x 150 and no margins gives room 50.
  const int room = frame->width() - x() - contentsMargins().left() - margin();
  const QFontMetrics fm(font());
  QStringList lines = text().split(QLatin1Char('\n'));
  for (QString& line : lines) {
    // Each line is cut on its own. std::max keeps the width at 0 when the label starts beyond the
    // frame's edge.
    if (fm.horizontalAdvance(line) > room) line = fm.elidedText(line, Qt::ElideRight, std::max(0, room));
  }
  return lines.join(QLatin1Char('\n'));
}
void Label::paintEvent(QPaintEvent* e) {
  const QString shown = ShownText();
  // An uncut text keeps QLabel's own painting; only a cut text is drawn here, with the label's
  // alignment and palette.
  if (shown == text()) {
    QLabel::paintEvent(e);
    return;
  }
  QPainter painter(this);
  const int m = margin();
  style()->drawItemText(&painter, contentsRect().adjusted(m, m, -m, -m), static_cast<int>(alignment()), palette(),
                        isEnabled(), shown, foregroundRole());
}

CommandButton::CommandButton(QWidget* parent, const char* name, std::string_view caption) : QPushButton(parent) {
  setObjectName(name);
  SetCaption(caption);
  // clicked fires for mouse and keyboard activation alike.
  connect(this, &QPushButton::clicked, this, [this] { Run(OnClick); });
}
std::string CommandButton::Caption() const { return FromQ(text()); }
void CommandButton::SetCaption(std::string_view caption) { setText(ToQ(caption)); }
void CommandButton::mousePressEvent(QMouseEvent* e) {
  QPushButton::mousePressEvent(e);
  RunMouse(OnMouseDown, e);
}
void CommandButton::mouseReleaseEvent(QMouseEvent* e) {
  QPushButton::mouseReleaseEvent(e);
  RunMouse(OnMouseUp, e);
}

CheckBox::CheckBox(QWidget* parent, const char* name, std::string_view caption) : QCheckBox(parent) {
  setObjectName(name);
  // Clicks cycle only between 0 and 1; SetValue turns tristate on when asked for the greyed value.
  setTristate(false);
  SetCaption(caption);
  // stateChanged fires for both user and code changes, so OnClick runs either way.
  connect(this, &QCheckBox::stateChanged, this, [this](int) { Run(OnClick); });
}
int CheckBox::Value() const {
  switch (checkState()) {
    case Qt::Unchecked: return 0;
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
  }
  return 0;
}
void CheckBox::SetValue(int value) {
  // Any value other than 1 or 2 means unticked.
  const Qt::CheckState s = value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
  if (s == Qt::PartiallyChecked) setTristate(true);
  if (s != checkState()) setCheckState(s);
}
std::string CheckBox::Caption() const { return FromQ(text()); }
void CheckBox::SetCaption(std::string_view caption) { setText(ToQ(caption)); }
void CheckBox::mousePressEvent(QMouseEvent* e) {
  // OnMouseDown runs before the base press, so it can set the value before the click handles it.
  RunMouse(OnMouseDown, e);
  QCheckBox::mousePressEvent(e);
}
void CheckBox::mouseReleaseEvent(QMouseEvent* e) {
  // The base release toggles the value through nextCheckState, so OnMouseUp sees the new value.
  QCheckBox::mouseReleaseEvent(e);
  RunMouse(OnMouseUp, e);
}
void CheckBox::nextCheckState() {
  // Only a click is blocked here; SetValue and setCheckState still change the value.
  if (ClickChangesValue) QCheckBox::nextCheckState();
}

OptionButton::OptionButton(QWidget* parent, const char* name, std::string_view caption) : QRadioButton(parent) {
  setObjectName(name);
  SetCaption(caption);
  connect(this, &QRadioButton::toggled, this, [this](bool on) {
    // toggled fires for the option that is deselected too; only the option just selected runs
    // OnClick.
    if (on) Run(OnClick);
  });
}
void OptionButton::SetValue(bool value) {
  if (value == isChecked()) return;
  setChecked(value);
}
std::string OptionButton::Caption() const { return FromQ(text()); }
void OptionButton::SetCaption(std::string_view caption) { setText(ToQ(caption)); }
void OptionButton::mouseReleaseEvent(QMouseEvent* e) {
  QRadioButton::mouseReleaseEvent(e);
  RunMouse(OnMouseUp, e);
}

ComboBox::ComboBox(QWidget* parent, const char* name, bool sorted) : QComboBox(parent), sorted_(sorted) {
  setObjectName(name);
  // The combo is editable so that any text can be typed or set. NoInsert keeps Enter from adding
  // the typed text as an entry.
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  connect(this, &QComboBox::editTextChanged, this, [this](const QString&) { Run(OnChange); });
  // activated comes only from the user's choice; SetListIndex runs OnClick itself for choices made
  // from code.
  connect(this, &QComboBox::activated, this, [this](int) { Run(OnClick); });
}
std::string ComboBox::Text() const { return FromQ(currentText()); }
void ComboBox::SetText(std::string_view t) {
  const QString q = ToQ(t);
  if (q != currentText()) setEditText(q);
}
void ComboBox::AddItem(std::string_view item) {
  const QString q = ToQ(item);
  const QString keep = currentText();
  // Inserting, above all the first entry, can change the edit text; blocked signals and the
  // restored text keep OnChange silent.
  blockSignals(true);
  if (sorted_) {
    int at = 0;
    while (at < count() && QString::compare(itemText(at), q, Qt::CaseInsensitive) <= 0) ++at;
    insertItem(at, q);
  } else {
    addItem(q);
  }
  if (currentText() != keep) setEditText(keep);
  blockSignals(false);
}
std::string ComboBox::List(int index) const { return FromQ(itemText(index)); }
void ComboBox::SetListIndex(int index) {
  if (index == currentIndex()) return;
  setCurrentIndex(index);
  Run(OnClick);
}
void ComboBox::Clear() {
  const QString keep = currentText();
  blockSignals(true);
  // clear() also empties the edit text, so the text is put back while signals are blocked.
  clear();
  setEditText(keep);
  blockSignals(false);
}

ListBox::ListBox(QWidget* parent, const char* name) : QListWidget(parent) {
  setObjectName(name);
  connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem*) { Run(OnClick); });
}
void ListBox::AddItem(std::string_view item) { addItem(ToQ(item)); }
std::string ListBox::List(int index) const {
  const QListWidgetItem* it = item(index);
  // An index out of range has no item and gives an empty string.
  return it ? FromQ(it->text()) : std::string();
}
void ListBox::SetListIndex(int index) {
  if (index == currentRow()) return;
  setCurrentRow(index);
  Run(OnClick);
}

PictureBox::PictureBox(QWidget* parent, const char* name) : QLabel(parent) {
  setObjectName(name);
  // The alignment makes the pixmap start at the box's top left corner.
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}
void PictureBox::mousePressEvent(QMouseEvent* e) {
  QLabel::mousePressEvent(e);
  Run(OnClick);
}

Frame::Frame(QWidget* parent, const char* name, std::string_view caption) : QGroupBox(parent) {
  setObjectName(name);
  SetCaption(caption);
}
std::string Frame::Caption() const { return FromQ(title()); }
void Frame::SetCaption(std::string_view caption) { setTitle(ToQ(caption)); }

QWidget* FindControl(const QWidget& root, std::string_view name) {
  // findChild searches all descendants and returns the first widget with that object name, or null
  // when none matches.
  return root.findChild<QWidget*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

}  // namespace platform
