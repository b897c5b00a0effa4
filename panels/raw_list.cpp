/*
 * Runs the RAW packet list (List1): it refills the list from the monitor lines, shows and hides it
 * with the RAW box, and empties the report log with CLEAR MONI ALL. Mouse events on the list's
 * viewport go through eventFilter to ListPressed, ListMoved and ListReleased. A left click reads
 * the selected line's station name with RawLineStationName, finds its newest report with
 * OpenInfoOnStation and opens the INFO panel there. With an SCS TNC link, the right button held on
 * the list writes the temporary mode's press command to the port and shows TemporaryNotice; the
 * notice follows the pointer, and the release writes the return command. Scrolling and station
 * lookups stop Timer1 and restart it with a longer interval.
 */
#include "panels/raw_list.h"

#include <QAbstractSlider>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include "links/radio_link.h"
#include "panels/station_info.h"
#include "platform/serial_port.h"
#include "platform/wait.h"
#include "reception/station_record.h"
#include "reception/tnc_prompt.h"
#include "settings/interface_kind.h"
#include "settings/text_files.h"

namespace zeblon::panels {

using namespace platform;

std::string RawLineStationName(const std::string& line) {
  // The ")" or ";" test is made on the line's first character, ahead of any TNC prompt; the length
  // test is on the whole line.
  const bool qualifies = (!line.empty() && (line[0] == ')' || line[0] == ';')) || line.find('*') != std::string::npos;
  if (!qualifies || line.size() < 12) return {};
  // The name is read where the header starts: the TNC's prompts ahead of it
  // (once or more) are no part of it, as the store leaves them out of the call.
  const std::size_t from = reception::HeaderStart(line);
  std::size_t end = std::string::npos;
  // The scan starts two characters past the header start, so a name has at least two characters,
  // and stops before the twelfth. For example, ")ABC!…" with its header at 0 finds "!" at 4, gives
  // ")ABC" and, after ")" is stripped, "ABC".
  for (std::size_t i = from + 2; i < from + 12 && i < line.size(); ++i) {
    if (line[i] == '!' || line[i] == '*' || line[i] == '>') {
      end = i;
      break;
    }
  }
  // Without an end mark within that window the line names no station.
  if (end == std::string::npos) return {};
  std::string name = line.substr(from, end - from);
  if (!name.empty() && name[0] == '}') name.erase(0, 1);
  if (!name.empty() && (name[0] == ')' || name[0] == ';')) name.erase(0, 1);
  return Trim(name);
}

bool OpenInfoOnStation(reception::ReceptionState& st, const std::string& name) {
  if (name.empty()) return false;
  int found = 0;
  // The log is read from index 1 up to its count, within the vector's size; a later match
  // overwrites an earlier one, so the highest index found wins.
  for (int i = 1; i <= st.stations.MoniAllCount() && i < static_cast<int>(st.stations.MoniAll().size()); ++i) {
    std::string call(reception::RecordView(st.stations.MoniAll()[i]).CallField());
    if (call.size() < 9) call.clear();  // a record cut within its call has none
    // Blanks inside the call field are removed so that it compares with the trimmed name.
    std::erase(call, ' ');
    if (call == name) found = i;
  }
  // With no match, nothing in `st.info` has been touched.
  if (found == 0) return false;
  st.info.Open(name, found, reception::InfoMode::MoniAll);
  st.info.ShowRecord(st.stations.MoniAll()[found]);
  return true;
}

TemporaryMode TemporaryModeFor(const std::string& radio_mode) {
  // The two commands swap roles between the modes: the press sends the other mode's command, and
  // the release sends the current mode's command back.
  const std::string fsk = "\x1b%B300\r", rpr = "\x1b%BR300\r";
  if (radio_mode == "300R") {
    return {fsk, rpr, "TEMPORARY MODE FSK 300 Bd RELEASE BUTTON TO RETURN TO RPR 300 Bd"};
  }
  if (radio_mode == "300") {
    return {rpr, fsk, "TEMPORARY MODE RPR 300 Bd RELEASE BUTTON TO RETURN TO FSK 300 Bd"};
  }
  return {};
}

void TemporaryNoticePlace(int tx, int ty, int list_left, int list_top, int x, int y, int& left, int& top) {
  // A twips-per-pixel value of zero or less falls back to 15, which also keeps the divisions below
  // from dividing by zero.
  tx = tx > 0 ? tx : 15;
  ty = ty > 0 ? ty : 15;
  // For example, tx 15, list_left 10 and x 150 twips give (150 + 150 + 75) / 15 = 25 pixels; ty
  // 15, list_top 100 and y 900 give (1500 + 900 − 795) / 15 = 107.
  left = (tx * list_left + x + 75) / tx;
  top = (ty * list_top + y - 795) / ty;
}

TemporaryNotice::TemporaryNotice(QWidget* window) : PanelFrame(window, "Frame21", "", {0, 0, 560, 30}) {
  Label49 = Add<Label>(this, {6, 6, 548, 20}, "Label49");
  setStyleSheet("QGroupBox { background: rgb(255, 255, 192); }");
}

RawList::RawList(ListBox& list1, CheckBox& check3, CommandButton& command3, QWidget& picture1, TemporaryNotice& notice,
                 reception::ReceptionState& reception, platform::SerialPort* port, const Settings& settings,
                 const ShellState& shell, CycleControl& cycle, MapActions& mapActions, reception::InfoOpener& info,
                 std::vector<QWidget*> framesOver, QObject* parent)
    : QObject(parent),
      list_(list1),
      check3_(check3),
      picture1_(picture1),
      notice_(notice),
      reception_(reception),
      port_(port),
      settings_(settings),
      shell_(shell),
      cycle_(cycle),
      map_actions_(mapActions),
      info_(info),
      frames_over_(std::move(framesOver)) {
  check3.OnClick = [this] { ShowOrHideRawList(); };
  command3.OnClick = [this] { ClearMoniAll(); };
  // The viewport is kept so that eventFilter can compare against it without asking the list again.
  viewport_ = list_.viewport();
  viewport_->installEventFilter(this);
  list_.setMouseTracking(true);
  // Only the user's scrolling holds the cycle back, not the cycle's own upkeep.
  connect(list_.verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int) { HoldCycleWhileScrolling(); });
}

void RawList::ShowOrHideRawList() {
  RawWindowShown = check3_.Value() == 1 ? 1 : 0;
  if (RawWindowShown == 0) {
    list_.hide();
  } else {
    list_.move(picture1_.x(), list_.y());
    list_.show();
    list_.raise();
    // The frames that open over the list's place are raised after it, so the list does not cover
    // them.
    for (QWidget* frame : frames_over_) frame->raise();
  }
  map_actions_.FocusMapWhenActive();
}

void RawList::MonitorLinesChanged() {
  const reception::MonitorLines& m = reception_.monitorLines;
  list_.Clear();
  for (int i = 0; i <= m.count && i < static_cast<int>(m.lines.size()); ++i) list_.AddItem(m.lines[i]);
  // On an empty list this passes −1.
  list_.SetListIndex(list_.ListCount() - 1);
}

void RawList::Tell(const std::string& text) {
  links::AddLinkNotice(reception_.monitorLines, text);
  MonitorLinesChanged();
}

void RawList::TellFileLeftAlone(const std::string& notice) {
  if (reception::NoteLogLeftAlone(reception_, notice)) MonitorLinesChanged();
}

void RawList::Open() {
  if (RawWindowShown != 0) return;
  // Ticking the box runs its handler, which shows the list; only when the box is already ticked is
  // the handler called directly.
  if (check3_.Value() != 1) {
    check3_.SetValue(1);  // the box's handler shows the list
  } else {
    ShowOrHideRawList();
  }
}

void RawList::ShowNewestLine() { list_.SetListIndex(list_.ListCount() - 1); }

void RawList::ShowStationLine(const std::string& call) {
  cycle_.StopCycle();
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(list_.ListCount()));
  // The list's texts are copied out so that FindRawLine can search them; a negative row means no
  // line was found.
  for (int i = 0; i < list_.ListCount(); ++i) lines.push_back(list_.List(i));
  const int row = FindRawLine(lines, call);
  if (row >= 0) {
    // The interval is quadrupled only when a line was found; the cycle is started again either
    // way.
    cycle_.SetCycleInterval(4 * cycle_.CycleInterval());
    list_.setCurrentRow(row);
    list_.item(row)->setSelected(true);
    list_.scrollToItem(list_.item(row));
  }
  cycle_.StartCycle();
}

void RawList::ClearMoniAll() {
  cycle_.StopCycle();
  // The drawing forgets its MONI ALL data before the log is cleared; without a connected drawing
  // this step is skipped.
  if (drawing_ != nullptr) drawing_->ForgetMoniAll();
  reception_.ClearMoniAll();
  reception_.info.StepTo(0);
  list_.clearSelection();
  list_.Clear();
  // The list is left holding one empty line, not no lines at all.
  list_.AddItem("");
  map_actions_.FocusMapWhenActive();
  cycle_.StartCycle();
  map_actions_.DrawMap();
}

void RawList::HoldCycleWhileScrolling() { HoldCycleFor(4 * cycle_.CycleInterval()); }

void RawList::HoldCycleFor(int interval_ms) {
  cycle_.StopCycle();
  cycle_.SetCycleInterval(interval_ms);
  cycle_.StartCycle();
}

void RawList::ListPressed(int button, int x, int y) {
  if (button == 1) {
    cycle_.StopCycle();
    const int row = list_.ListIndex();
    // Only a row that the click has actually selected is looked up; a click on no line opens
    // nothing.
    if (row >= 0 && row < list_.ListCount() && list_.item(row)->isSelected()) {
      if (OpenInfoOnStation(reception_, RawLineStationName(list_.List(row)))) {
        // OpenInfoOnStation has just set `reception_.info`, so its call and index name the report
        // to open on.
        info_.OpenOnReport(reception_.info.Call(), reception_.info.Index(), reception::InfoMode::MoniAll);
      }
    }
    list_.clearSelection();
    // The selection is cleared and Timer1 is restarted with its current interval.
    HoldCycleFor(cycle_.CycleInterval());
    return;
  }
  // Right-button handling applies only to an SCS TNC link; other buttons are ignored.
  if (button != 2 || !ScsTncLink()) return;
  const TemporaryMode m = TemporaryModeFor(settings_.RadioMode);
  if (m.press.empty()) return;                  // no temporary mode for this radio mode: no notice either
  if (port_ != nullptr) port_->Write(m.press);  // refused quietly on a closed port
  Pause(0.1f);
  notice_.Label49->SetCaption(m.notice);
  PlaceNotice(x, y);
  notice_.show();
  notice_.raise();
}

bool RawList::ScsTncLink() const { return InterfaceKindOf(settings_.InterfaceKind) == InterfaceKind::ScsTnc; }

void RawList::ListMoved(int buttons, int x, int y) {
  // The notice follows the pointer only while the right button is held and the notice is shown.
  if ((buttons & 2) != 0 && ScsTncLink() && !notice_.isHidden()) PlaceNotice(x, y);
}

void RawList::ListReleased(int button) {
  if (button != 2 || !ScsTncLink()) return;
  const TemporaryMode m = TemporaryModeFor(settings_.RadioMode);
  // An empty release command means no press command was sent, so there is nothing to undo.
  if (m.release.empty()) return;
  if (port_ != nullptr) port_->Write(m.release);
  Pause(0.1f);
  notice_.hide();
}

void RawList::PlaceNotice(int x, int y) {
  const int tx = shell_.TwipsPerPixelX;
  const int ty = shell_.TwipsPerPixelY;
  int left = 0, top = 0;
  // Pixel positions are turned into twips before the placement formula.
  TemporaryNoticePlace(tx, ty, list_.x(), list_.y(), x * tx, y * ty, left, top);
  notice_.move(left, top);
}

bool RawList::eventFilter(QObject* watched, QEvent* e) {
  // The list is not asked for its viewport here: its events still come while the
  // list is being destroyed.
  if (watched != viewport_) return QObject::eventFilter(watched, e);
  const QEvent::Type type = e->type();
  // Only presses, moves and releases are handled; every other event passes on.
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) {
    return QObject::eventFilter(watched, e);
  }
  // A mouse event only from here on.
  auto* m = static_cast<QMouseEvent*>(e);
  switch (type) {
    case QEvent::MouseButtonPress: {
      const int b = MouseButtonNumber(m->button());
      const QPoint p = m->position().toPoint();
      if (b == 1) {
        // The click selects its line first; the lookup reads the selection.
        QTimer::singleShot(0, this, [this, p] { ListPressed(1, p.x(), p.y()); });
      } else {
        // A right press is handled at once, so it is always handled before its release.
        ListPressed(b, p.x(), p.y());  // at once, so that its release always follows it
      }
      break;
    }
    case QEvent::MouseMove: {
      const QPoint p = m->position().toPoint();
      // Only the right button is passed on, as 2; other held buttons give 0.
      ListMoved((m->buttons() & Qt::RightButton) ? 2 : 0, p.x(), p.y());
      break;
    }
    case QEvent::MouseButtonRelease: ListReleased(MouseButtonNumber(m->button())); break;
    default: break;
  }
  // Events are never consumed here, so the list still does its own selection and scrolling.
  return QObject::eventFilter(watched, e);
}

}  // namespace zeblon::panels
