// Every text of both windows as the user sees it, in English, German and Swedish:
// the start window with its TX setup and APRS-IS inputs, and after START the main
// window with every frame that opens on demand. Each label, box, button and frame
// caption must show its whole text in its own font, inside its control and inside
// the frames around it, and no text may lie under (or over) a control beside it.
// The MONI 1 comment and distance line show cut with "…" at their frames' standard
// width, and whole while the mouse moves over them.
//
// Every text is drawn in a face that the program folder carries, whatever fonts
// the machine prefers: the test runs under the machine's own default fonts and,
// a process each, under the sets of font_sets/ (FONTCONFIG_FILE, CMakeLists.txt).
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "app/program.h"
#include "main_window/form1.h"
#include "reception/receive_pass.h"
#include "start_window/form0.h"
#include "tests/support/built_program.h"
#include "tests/support/direwolf.h"
#include "tests/support/find.h"
#include "tests/support/form1_access.h"
#include "tests/support/one_frame.h"
#include "tests/support/program_folder.h"

namespace zeblon {
namespace {

namespace fs = std::filesystem;
using testing_support::Find;
using testing_support::LogRecord;
using testing_support::ProgramFolderTest;

// The name a fault is told by: the control's own numbered name, or that of the
// control it is part of (a combo box's edit field).
std::string NameOf(const QWidget* w) {
  for (; w != nullptr; w = w->parentWidget()) {
    const QString n = w->objectName();
    if (!n.isEmpty() && !n.startsWith(QStringLiteral("qt_"))) return n.toStdString();
  }
  return "?";
}

// The part of `w` that the controls around it let show, in w's coordinates.
QRect VisiblePart(const QWidget& w, const QWidget& window) {
  QRect r = w.rect();
  QPoint offset(0, 0);
  for (const QWidget* c = &w; c != &window && c->parentWidget() != nullptr; c = c->parentWidget()) {
    offset += c->pos();
    r = r.intersected(c->parentWidget()->rect().translated(-offset));
  }
  return r;
}

// Where a control's text is drawn and where it may be drawn, in the control's
// coordinates.
struct Shown {
  QString text;
  QRect text_rect;           // the text as drawn
  QRect room;                // the room the control gives its text
  std::vector<QRect> lines;  // the text's lines as drawn
  QRect box;                 // a check box's or option button's box
};

std::optional<Shown> ShownText(const QWidget& w) {
  const QFontMetrics fm(w.font());
  QStyle* style = w.style();
  if (const auto* label = qobject_cast<const QLabel*>(&w)) {
    const auto* own = qobject_cast<const platform::Label*>(label);
    const QString shown = own != nullptr ? own->ShownText() : label->text();
    if (shown.isEmpty()) return std::nullopt;
    const int m = label->margin();
    const QRect room = label->contentsRect().adjusted(m, m, -m, -m);
    const int flags = static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect drawn = fm.boundingRect(room, flags, shown);
    // The lines one by one: a caption may leave empty lines where boxes lie on it.
    std::vector<QRect> lines;
    int top = drawn.top();
    for (const QString& paragraph : shown.split(QLatin1Char('\n'))) {
      const QRect p = paragraph.isEmpty() ? QRect(0, 0, 0, fm.height())
                                          : fm.boundingRect(QRect(room.left(), 0, room.width(), 100000),
                                                            flags & ~Qt::AlignVertical_Mask, paragraph);
      if (!paragraph.isEmpty()) lines.push_back(p.translated(0, top - p.top()));
      top += p.height();
    }
    return Shown{shown, drawn, room, lines, {}};
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(&w)) {
    if (button->text().isEmpty()) return std::nullopt;
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    opt.icon = button->icon();
    opt.iconSize = button->iconSize();
    const int icon = opt.icon.isNull() ? 0 : opt.iconSize.width() + 4;
    const QSize text = fm.size(Qt::TextShowMnemonic, opt.text);
    if (qobject_cast<const QPushButton*>(button) != nullptr) {
      const QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
      QRect drawn(0, 0, text.width() + icon, text.height());
      drawn.moveCenter(room.center());
      return Shown{opt.text, drawn, room, {drawn}, {}};
    }
    const bool check = qobject_cast<const QCheckBox*>(button) != nullptr;
    const QRect room =
        style->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, button);
    const QRect indicator =
        style->subElementRect(check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &opt, button);
    QRect drawn(room.left(), 0, text.width() + icon, text.height());
    drawn.moveTop(room.center().y() - text.height() / 2);
    return Shown{opt.text, drawn, room, {drawn}, indicator};
  }
  if (const auto* box = qobject_cast<const QGroupBox*>(&w)) {
    if (box->title().isEmpty()) return std::nullopt;
    QStyleOptionGroupBox opt;
    opt.initFrom(box);
    opt.text = box->title();
    opt.lineWidth = 1;
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    opt.textAlignment = box->alignment();
    if (box->isFlat()) opt.features |= QStyleOptionFrame::Flat;
    const QRect drawn = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
    return Shown{opt.text, drawn, box->rect(), {drawn}, {}};
  }
  if (const auto* edit = qobject_cast<const QLineEdit*>(&w)) {
    // A box the user types into (or picks from) scrolls what he typed; the boxes
    // in which the program shows its texts must show them whole.
    const bool typed = !edit->isReadOnly() && edit->isEnabled();
    if (edit->displayText().isEmpty() || typed) return std::nullopt;
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.lineWidth = edit->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    const QRect room = style->subElementRect(QStyle::SE_LineEditContents, &opt, edit)
                           .marginsRemoved(edit->textMargins())
                           .adjusted(2, 0, -2, 0);  // the edit's own margin beside its text
    QRect drawn(room.left(), room.top(), fm.horizontalAdvance(edit->displayText()), room.height());
    if (edit->alignment() & Qt::AlignRight) drawn.moveRight(room.right());
    if (edit->alignment() & Qt::AlignHCenter) drawn.moveCenter(room.center());
    return Shown{edit->displayText(), drawn, room, {drawn}, {}};
  }
  return std::nullopt;
}

// What a control paints over the controls beneath it: a text control without a
// background only its text (and its box), any other control its whole place.
std::vector<QRect> Ink(const QWidget& w) {
  const bool transparent =
      (qobject_cast<const QLabel*>(&w) != nullptr || qobject_cast<const QCheckBox*>(&w) != nullptr ||
       qobject_cast<const QRadioButton*>(&w) != nullptr) &&
      !w.autoFillBackground();
  if (!transparent) return {w.rect()};
  std::optional<Shown> s = ShownText(w);
  if (!s) return {};
  if (!s->box.isEmpty()) s->lines.push_back(s->box);
  return s->lines;
}

// The frames that open over the map (and over the column) lie over their
// neighbours by design; so do the map, the RAW list, the notice over the map and
// the record line. Only the controls inside them and the column's are checked
// against their neighbours.
bool LiesOverOthers(const QWidget& w, const QWidget& window) {
  if (w.parentWidget() != &window) return false;
  if (qobject_cast<const QGroupBox*>(&w) != nullptr) return true;
  static const std::set<std::string> kOverlays = {"Picture1", "Picture3", "List1",       "Text10",
                                                  "Label5",   "Label39",  "WebBrowser1", "PaletteInks"};
  return kOverlays.count(w.objectName().toStdString()) > 0 || w.objectName().isEmpty();
}

// Every text of `window` that is cut or lies under (or over) a neighbour, one
// line each.
std::set<std::string> TextFaults(const QWidget& window) {
  std::set<std::string> faults;
  auto say = [&](const QWidget& w, const QString& text, const std::string& what) {
    faults.insert(NameOf(&w) + " \"" + text.toStdString() + "\": " + what);
  };
  const QList<QWidget*> all = window.findChildren<QWidget*>();
  for (QWidget* w : all) {
    w->ensurePolished();
    const std::optional<Shown> s = ShownText(*w);
    if (!s) continue;
    // A control shown now must show its text inside the frames around it; a hidden
    // one (shown on other occasions) at least inside its own place.
    const QRect room = w->isVisibleTo(&window) ? s->room.intersected(VisiblePart(*w, window)) : s->room;
    if (s->text_rect.left() < room.left() || s->text_rect.right() > room.right()) {
      std::ostringstream m;
      m << "cut: " << s->text_rect.width() << " px of text in " << room.width() << " px";
      say(*w, s->text, m.str());
    }
    if (s->text_rect.top() < room.top() || s->text_rect.bottom() > room.bottom()) {
      std::ostringstream m;
      m << "cut: " << s->text_rect.height() << " px high text in " << room.height() << " px";
      say(*w, s->text, m.str());
    }
  }
  // Neighbours under one parent.
  for (QWidget* parent : all + QList<QWidget*>{const_cast<QWidget*>(&window)}) {
    if (!parent->isVisibleTo(&window) && parent != &window) continue;
    std::vector<QWidget*> kids;
    for (QObject* o : parent->children()) {
      auto* k = qobject_cast<QWidget*>(o);
      if (k != nullptr && !k->isWindow() && k->isVisibleTo(&window) && !LiesOverOthers(*k, window)) kids.push_back(k);
    }
    for (QWidget* a : kids) {
      const std::optional<Shown> s = ShownText(*a);
      if (!s) continue;
      // A control above its neighbour that paints its background shows its text
      // over the neighbour.
      const int a_order = static_cast<int>(parent->children().indexOf(a));
      for (QWidget* b : kids) {
        if (b == a) continue;
        const bool covers = a_order > parent->children().indexOf(b) && Ink(*a) == std::vector<QRect>{a->rect()};
        if (covers) continue;
        for (const QRect& text : s->lines)
          for (const QRect& ink : Ink(*b))
            if (ink.translated(b->pos()).intersects(text.translated(a->pos()))) {
              std::ostringstream m;
              const QRect t = text.translated(a->pos()), i = ink.translated(b->pos());
              m << "lies under or over " << NameOf(b) << " (" << t.x() << "," << t.y() << " " << t.width() << "x"
                << t.height() << " / " << i.x() << "," << i.y() << " " << i.width() << "x" << i.height() << ")";
              say(*a, s->text, m.str());
            }
      }
    }
  }
  return faults;
}

// Every text inside `on_top` (the frames opened last, or the whole window) that
// another control covers where it is painted: the control found at the text's
// left end, middle and right end must be the text's own.
std::set<std::string> CoveredTexts(const QWidget& window, const QWidget& on_top) {
  std::set<std::string> faults;
  QList<QWidget*> all = on_top.findChildren<QWidget*>();
  all.push_back(const_cast<QWidget*>(&on_top));
  for (QWidget* w : all) {
    if (!w->isVisibleTo(&window)) continue;
    const std::optional<Shown> s = ShownText(*w);
    if (!s) continue;
    const QRect visible = VisiblePart(*w, window);
    for (const QRect& line : s->lines) {
      const QRect seen = line.intersected(visible);
      if (seen.isEmpty()) continue;
      const int y = seen.center().y();
      for (const int x : {seen.left() + 1, seen.center().x(), seen.right() - 1}) {
        QWidget* found = window.childAt(w->mapTo(&window, QPoint(x, y)));
        if (found != w && !w->isAncestorOf(found)) {
          faults.insert(NameOf(w) + " \"" + s->text.toStdString() + "\": covered by " + NameOf(found));
        }
      }
    }
  }
  return faults;
}

// Every text of `window` drawn in a face other than those the program folder
// carries, one line each.
std::set<std::string> ForeignFaces(const QWidget& window) {
  static const std::set<QString> kCarried = {"QW7_F3", "QW7_F6", "QW7_F8", "QW7_T6", "DejaVu Sans", "DejaVu Sans Mono"};
  std::set<std::string> faults;
  QList<QWidget*> all = window.findChildren<QWidget*>();
  all.push_back(const_cast<QWidget*>(&window));
  for (QWidget* w : all) {
    const std::optional<Shown> s = ShownText(*w);
    const QString family = QFontInfo(w->font()).family();
    if (s && kCarried.count(family) == 0)
      faults.insert(NameOf(w) + " \"" + s->text.toStdString() + "\": drawn in " + family.toStdString());
  }
  return faults;
}

// The machine's default fonts that a set of font_sets/ makes, found by the name
// of the fontconfig file in force; none when the machine's own are in force.
struct FontSet {
  const char* name;
  const char* sans_serif;
  const char* monospace;
};
const FontSet* FontSetInForce() {
  static constexpr FontSet kSets[] = {{"dejavu", "DejaVu Sans", "DejaVu Sans Mono"},
                                      {"noto", "Noto Sans", "Noto Sans Mono"},
                                      {"liberation", "Liberation Sans", "Liberation Mono"}};
  const char* file = std::getenv("FONTCONFIG_FILE");
  if (file == nullptr) return nullptr;
  const fs::path path(file);
  for (const FontSet& set : kSets)
    if (path.parent_path().filename() == "font_sets" && path.stem() == set.name) return &set;
  return nullptr;
}

std::string Listed(const std::set<std::string>& faults) {
  std::string out;
  for (const std::string& f : faults) out += "  " + f + "\n";
  return out;
}

// The check itself on a window of its own: a caption wider than its box, a caption
// under the box beside it, and a label cut by the frame it lies in are found; the
// same controls with room to spare are not.
TEST(TextFitCheck, FindsCutCaptionsAndCaptionsUnderABox) {
  QWidget window;
  window.resize(400, 200);
  platform::Add<platform::CheckBox>(&window, {0, 0, 60, 20}, "Cut", "Quick Info 0/1");
  platform::Add<platform::CheckBox>(&window, {0, 30, 200, 20}, "Whole", "Quick Info 0/1");
  platform::Add<platform::CheckBox>(&window, {0, 60, 200, 20}, "Under", "AUTO ANSWER TEXT:");
  platform::Add<platform::TextBox>(&window, {60, 60, 80, 20}, "Box");
  auto* frame = platform::Add<QFrame>(&window, {0, 90, 60, 20});
  platform::Add<platform::Label>(frame, {0, 0, 300, 20}, "Clipped", "TEXT: a comment longer than its frame");
  window.show();
  const std::set<std::string> faults = TextFaults(window);
  auto found = [&](const std::string& start) {
    return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) { return f.rfind(start, 0) == 0; });
  };
  EXPECT_TRUE(found("Cut \"Quick Info 0/1\": cut")) << Listed(faults);
  EXPECT_FALSE(found("Whole")) << Listed(faults);
  EXPECT_TRUE(found("Under \"AUTO ANSWER TEXT:\": lies under or over Box")) << Listed(faults);
  EXPECT_TRUE(found("Clipped \"TEXT: a comment longer than its frame\": cut")) << Listed(faults);
  EXPECT_EQ(faults.size(), 3u) << Listed(faults);
  EXPECT_FALSE(CoveredTexts(window, window).empty());  // the box lies over the caption
}

class TextFitTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    // The program's own fonts from the program folder, as the program loads them.
    testing_support::LayOutBuiltProgram(folder_);
    Write("ZEBLON.INI", "HOSTP=" + std::to_string(testing_support::FreePort()) +
                            "\r\nIONA=0\r\nDIST=25\r\nUUN=6581.5\r\nUUE=401.25\r\n"
                            // The clock's longest radio mode.
                            "HBAUD=19200\r\n");
  }
  // The pictures of each set of default fonts in a folder of their own.
  void Screenshot(QWidget& w, const std::string& name) {
    fs::path dir = fs::path(ZEBLON_BINARY_DIR) / "artefacts";
    if (const FontSet* set = FontSetInForce()) dir /= std::string("fonts_") + set->name;
    fs::create_directories(dir);
    ASSERT_TRUE(w.grab().save(QString::fromStdString((dir / name).string()), "PNG"));
  }
  static void MouseMoveOver(QWidget* w, int x) {
    QMouseEvent e(QEvent::MouseMove, QPointF(x, 2), w->mapToGlobal(QPointF(x, 2)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
  }
};

// A station's stored report with a comment of full length.
std::string HeardReport(const std::string& call, const std::string& symbol, const std::string& comment) {
  reception::RecordParts parts;
  parts.date = "240517";
  parts.time = "0930";
  parts.position = reception::PositionPart(6581500, 401250);
  parts.call = call;
  parts.symbol = symbol;
  parts.comment = comment;
  return parts.Build(false);
}

// A weather station's report.
std::string WeatherReport(const std::string& call) {
  std::string record(120, ' ');
  record.replace(0, 11, "240517 0930");
  record.replace(42, 36, "180/010g015t050r001p010P005h65b10132");
  record.replace(32, call.size(), call);
  record.replace(100, 2, "/_");
  return record;
}

TEST_F(TextFitTest, EveryTextShowsWholeInBothWindowsInEveryLanguage) {
  // The machine's defaults are the set's (its fonts are installed: scripts/deps.sh).
  if (const FontSet* set = FontSetInForce()) {
    SCOPED_TRACE(set->name);
    EXPECT_EQ(QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family().toStdString(), set->sans_serif);
    EXPECT_EQ(QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family().toStdString(), set->monospace);
  }
  // The watched station's log with a comment longer than the comment's frame.
  Write("U33/LOG/QW7TK.TXT",
        LogRecord("240305", " 6582.500", "  402.250", "QTH JO89 - 145.500 MHz - listening daily, 73 de Tom") + "\r\n");
  const struct {
    int lang;
    const char* option;
    const char* tag;
  } languages[] = {{11, "Option1", "en"}, {12, "Option2", "de"}, {13, "Option3", "sv"}};
  for (const auto& l : languages) {
    SCOPED_TRACE(l.tag);
    Program program;
    Form0* form0 = testing_support::OpenStartWindow(program);
    Find<platform::OptionButton>(*form0, l.option)->SetValue(true);
    form0->Text8->SetText("SM5XYZ");
    form0->Text5->SetText("QW7TK");
    // The start window with its APRS-IS inputs open, then with its TX setup, for
    // every radio interface (each names its ports and TX options in its own way);
    // the AGW Packet Engine last, for the start.
    Find<platform::CommandButton>(*form0, "Command14")->click();
    std::set<std::string> start_faults;
    for (const char* option : {"Option4", "Option9", "Option10", "Option11", "Option13", "Option5"}) {
      Find<platform::OptionButton>(*form0, option)->SetValue(true);
      for (const std::string& f : TextFaults(*form0)) start_faults.insert(f);
      for (const std::string& f : CoveredTexts(*form0, *form0)) start_faults.insert(f);
      for (const std::string& f : ForeignFaces(*form0)) start_faults.insert(f);
      Screenshot(*form0, std::string("text_fit_start_") + l.tag + ".png");
      Find<platform::CommandButton>(*form0, "Command5")->click();
      for (const std::string& f : TextFaults(*form0)) start_faults.insert(f);
      for (const std::string& f : CoveredTexts(*form0, *Find(*form0, "Frame4"))) start_faults.insert(f);
      Screenshot(*form0, std::string("text_fit_start_tx_") + l.tag + ".png");
      Find<platform::CommandButton>(*form0, "fr4Command3")->click();  // ABORT
    }
    EXPECT_TRUE(start_faults.empty()) << "start window:\n" << Listed(start_faults);
    Find<platform::CommandButton>(*form0, "Command15")->click();  // the APRS-IS inputs' OK

    Form1& main = program.MainWindow();
    main.ForTests().Seams().SpeedTestClock = [t = 0.0]() mutable { return t += 2; };
    main.ForTests().Seams().OpenDocument = [](const std::string&, platform::Unopened) { return true; };
    form0->Command1->click();
    PumpUntil([&] { return main.ForTests().Map().state().MapDrawnOnce == 1; }, 20000);
    for (const auto& m : platform::MessageLog()) ADD_FAILURE() << m.text;
    ASSERT_EQ(main.ForTests().Map().state().MapDrawnOnce, 1);
    main.resize(1024, 740);
    QCoreApplication::processEvents();
    ASSERT_EQ(main.CurrentSettings().LanguageSetting, l.lang);

    // The column, then every frame that opens on demand, a few at a time as they
    // open together: each scene checked and photographed, then closed again.
    std::map<std::string, std::string> main_faults;  // each with the scene it was first seen in
    // The frames a scene opens lie on top: nothing covers their texts.
    auto scene = [&](const std::string& name, std::initializer_list<const char*> on_top,
                     const std::function<void()>& open, const std::function<void()>& close) {
      open();
      main.setWindowState(Qt::WindowNoState);  // an alarm maximises the window
      main.resize(1024, 740);
      QCoreApplication::processEvents();
      for (const std::string& f : TextFaults(main)) main_faults.emplace(f, name);
      for (const std::string& f : ForeignFaces(main)) main_faults.emplace(f, name);
      for (const char* frame : on_top) {
        QWidget* top = frame == std::string("Form1") ? static_cast<QWidget*>(&main) : Find(main, frame);
        EXPECT_TRUE(top != nullptr && top->isVisible()) << frame;
        if (top == nullptr) continue;
        for (const std::string& f : CoveredTexts(main, *top)) main_faults.emplace(f, name);
      }
      Screenshot(main, "text_fit_main_" + name + "_" + l.tag + ".png");
      close();
    };
    auto hide = [&](std::initializer_list<const char*> frames) {
      return [&main, frames] {
        for (const char* f : frames) Find(main, f)->hide();
      };
    };
    scene(
        "column", {"Form1"}, [] {}, [] {});
    scene(
        "tx", {"Frame4"}, [&] { main.ForTests().TxSetup().ToggleTransmitOrOpenTxSetup(2); },
        [&] { main.TxPanel().fr4Command3->click(); });  // ABORT
    scene(
        "info", {"Frame1", "Frame15", "Frame18", "PaletteInks"},
        [&] {
          main.ForTests().StoreHeardReport(HeardReport("SM5ABC-12", "/>", "on the road to Uppsala, QRV 145.500"));
          ASSERT_TRUE(main.ForTests().Info().OpenOnCall("SM5ABC-12"));
          main.ForTests().Info().ShowWxInfoForRecord(WeatherReport("SM5ABC-12"));
          Find<platform::CheckBox>(main, "Check3")->click();       // RAW, over the lower map
          Find<platform::CheckBox>(main, "Check9")->OnMouseUp(2);  // IONO DATA
          Find(main, "PaletteInks")->show();
        },
        hide({"Frame1", "Frame15", "Frame18", "PaletteInks"}));  // the RAW list stays for the alarms
    scene(
        "chat", {"Frame3"}, [&] { Find<platform::CheckBox>(main, "Check7")->click(); },  // with AUTO-A on
        [&] { Find<platform::CheckBox>(main, "Check7")->click(); });
    scene(
        "alarms", {"Frame12", "Frame14"},
        [&] {
          auto* check21 = Find<platform::CheckBox>(main, "Check21");  // MONI ALL km ALARM
          check21->SetValue(1);
          check21->OnMouseUp(1);
          testing_support::RunOneFrame(main, "SM5AAA-12>APRS", "!5921.60N/01315.80E>close by");
          testing_support::RunOneFrame(main, "SOS*>APRS", "!5930.00N\\01800.00E!injured, need help");
          for (int i = 0; i < 2; ++i) Find<platform::CheckBox>(main, "Check3")->click();  // RAW opened after them
        },
        [&] {
          hide({"Frame12", "Frame14"})();
          Find<platform::CheckBox>(main, "Check3")->click();  // RAW closed
        });
    scene(
        "qth", {"Frame2"}, [&] { Find<platform::OptionButton>(main, "Option1")->OnMouseUp(2); },  // USER QTH SETUP
        hide({"Frame2"}));
    scene(
        "setups", {"Frame13", "Frame10", "PoiEditor"},
        [&] {
          Find<platform::CheckBox>(main, "Check21")->OnMouseUp(2);  // ALARM DIST SETUP
          for (const char* frame : {"Frame10", "PoiEditor"}) Find(main, frame)->show();
        },
        hide({"Frame13", "Frame10", "PoiEditor"}));
    scene(
        "viewer", {"Frame8"}, [&] { Find(main, "Frame8")->show(); }, hide({"Frame8"}));
    scene(
        "object", {"Frame11"}, [&] { Find<platform::CheckBox>(main, "Check18")->OnMouseUp(2); },
        [&] { Find<platform::CommandButton>(main, "Command32")->click(); });  // CANCEL
    scene(
        "terminal", {"Frame19"}, [&] { main.Form_KeyDown(113); },  // F2, TERM
        [&] { Find<platform::CommandButton>(main, "Command66")->click(); });
    scene(
        "saved", {"Frame7"}, [&] { Find<platform::CommandButton>(main, "Command24")->click(); }, hide({"Frame7"}));

    std::string listed;
    for (const auto& [fault, scene_name] : main_faults) listed += "  " + scene_name + ": " + fault + "\n";
    EXPECT_TRUE(main_faults.empty()) << "main window:\n" << listed;

    // The MONI 1 comment, longer than its frame, shows cut with "…" at the
    // frame's edge, and whole while the mouse moves over it.
    auto* comment = Find<platform::Label>(main, "Label10");
    EXPECT_TRUE(comment->ShownText().endsWith(QChar(0x2026))) << comment->ShownText().toStdString();
    for (const char* name : {"Label10", "Label11"}) {
      auto* label = Find<platform::Label>(main, name);
      MouseMoveOver(label, 20);
      EXPECT_EQ(label->ShownText(), label->text());
      const std::optional<Shown> s = ShownText(*label);
      ASSERT_TRUE(s);
      EXPECT_TRUE(VisiblePart(*label, main).contains(s->text_rect)) << name << " " << s->text.toStdString();
    }
    main.CloseByUser();
  }
}

}  // namespace
}  // namespace zeblon
