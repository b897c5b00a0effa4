/*
 * Builds the tool's Qt windows: a menu and three converter windows (data files, image names, map
 * tiles) that share one ConverterWindow base made of two drive-and-folder lists, a delete box, a
 * progress box and two buttons. Tool creates each window on first use and switches between them,
 * hiding the others so they come back where they stood. A converter's Start checks its inputs,
 * locks START, runs the converter synchronously with the window as its RunWindow, then Report sets
 * the buttons back and warns on failure. While a run is under way, Pump lets Qt handle events, and
 * running_ turns BACK and close into a stop request rather than leaving.
 */
#include "talmor/windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalBlocker>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QWindow>
#include <cstdlib>
#include <memory>

#include "geodesy/text.h"
#include "map/map_tile.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "platform/program_fonts.h"
#include "platform/qtext.h"
#include "talmor/file_converters.h"
#include "talmor/tile_converter.h"
#include "settings/text_files.h"

namespace talmor {

using zeblon::Trim;

namespace {

// Only the last 4000 characters of progress text are kept; KeepProgress drops older text from the
// front.
constexpr std::size_t kProgressLimit = 4000;
const char kWarning[] = "WARNING!";

// Every refusal and failure is shown in the same exclamation box titled WARNING! with a single OK
// button.
void Warn(const std::string& text) {
  platform::MsgBox(text, kWarning, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
}

// Drops the carriage return of each CR LF pair, so "A\r\nB" shows as "A\nB"; a carriage return
// that is not followed by a line feed stays.
QString ForDisplay(const std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) shown += text[i];
  return platform::ToQ(shown);
}

void UseToolFont(QWidget* w) { w->setFont(platform::FixedPitchFont()); }

// The drive lists offer, in this order: "/", then $HOME when it is set and not empty, then the
// program folder's drive_c when that is a directory.
std::vector<std::string> DriveRoots() {
  std::vector<std::string> roots{"/"};
  if (const char* home = std::getenv("HOME"); home && *home) roots.push_back(home);
  std::error_code ec;
  const fs::path drive_c = platform::ProgramFolder() / "drive_c";
  if (fs::is_directory(drive_c, ec)) roots.push_back(drive_c.string());
  return roots;
}

// Shows in the drive list the root that holds the folder list's folder.
void FollowFolder(platform::ComboBox* drive, FolderList* dir) {
  // The longest root that contains the folder wins, and with ">=" a later root of equal length
  // beats an earlier one: for /home/u/maps with roots "/" and "/home/u", the second is chosen.
  // When no root matches, best stays -1 and the combo shows no selection.
  int best = -1;
  std::size_t best_length = 0;
  for (int i = 0; i < drive->ListCount(); ++i)
    if (platform::PathInside(dir->Path(), drive->List(i)) && drive->List(i).size() >= best_length)
      best = i, best_length = drive->List(i).size();
  // Signals are blocked so that setting the index here does not start the combo's click handling,
  // which would set the folder list's path again.
  const QSignalBlocker quiet(drive);
  drive->setCurrentIndex(best);
}

void FillDrives(platform::ComboBox* drive, FolderList* dir) {
  // Not editable, so only the listed roots can be chosen.
  drive->setEditable(false);
  for (const auto& root : DriveRoots()) drive->AddItem(root);
  // SetPath calls OnShown every time the list is filled, so the drive combo also follows
  // navigation by double click.
  dir->OnShown = [drive, dir] { FollowFolder(drive, dir); };
  FollowFolder(drive, dir);
  drive->OnClick = [drive, dir] {
    // A root that cannot be read: back to the one of the folder list.
    if (!dir->SetPath(drive->List(drive->ListIndex()))) FollowFolder(drive, dir);
  };
}

// Hides a window of the tool so that it comes back where it stood: a shown
// window's place (where the window manager or the user put it) becomes its own,
// which the window system is given when it is shown again; a window manager
// would otherwise place it anew, anywhere on the screen.
void HideInPlace(QWidget& window) {
  // windowHandle() can be null for a window that has never been shown, and only a visible window
  // has a place worth keeping.
  if (window.isVisible() && window.windowHandle() != nullptr) {
    window.windowHandle()->setFramePosition(window.frameGeometry().topLeft());
  }
  window.hide();
}

}  // namespace

// ---------------------------------------------------------------------------

FolderList::FolderList(QWidget* parent, const char* name) : QListWidget(parent) {
  setObjectName(name);
  // Starts at the process's current folder; the converter windows then move the list with
  // SetDefaultFolder when their folder is found.
  path_ = fs::current_path();
  SetPath(path_);
  connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    // Row 0 holds the current folder's full path, so double-clicking it changes nothing; ".." goes
    // to the parent and any other row to that subfolder.
    if (row(item) == 0) return;  // the folder itself
    const std::string entry = platform::FromQ(item->text());
    SetPath(entry == ".." ? path_.parent_path() : path_ / entry);
  });
}

bool FolderList::SetPath(const fs::path& path) {
  std::error_code ec;
  // weakly_canonical resolves ".." and links, so the comparison with path_ and the parent entry
  // work on the real folder; on any error the list stays as it is.
  fs::path target = fs::weakly_canonical(path, ec);
  if (ec || !fs::is_directory(target, ec)) return false;
  std::vector<std::string> folders;
  fs::directory_iterator it(target, ec);
  if (ec) return false;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    // A failed step ends the listing early and keeps the folders read so far; entries beginning
    // with a dot are skipped, and an entry whose kind cannot be read is left out.
    if (ec) break;
    std::error_code kind;
    const std::string name = it->path().filename().string();
    if (!name.empty() && name[0] != '.' && it->is_directory(kind)) folders.push_back(name);
  }
  std::sort(folders.begin(), folders.end());
  clear();
  addItem(platform::ToQ(target.string()));  // the folder itself, then its parent and subfolders
  // Enabled but not selectable, so the heading row cannot be picked like a folder.
  item(0)->setFlags(Qt::ItemIsEnabled);
  QFont bold = font();
  bold.setBold(true);
  item(0)->setFont(bold);
  // At the file system root there is no ".." entry.
  if (target.has_parent_path() && target != target.root_path()) addItem("..");
  for (const auto& f : folders) addItem(platform::ToQ(f));
  // Worked out before path_ changes: refilling the same folder calls only OnShown, while moving
  // elsewhere also calls OnChange, which the tile window uses to guess the scale.
  const bool changed = target != path_;
  path_ = target;
  setToolTip(platform::ToQ(path_.string()));
  if (OnShown) OnShown();
  if (changed && OnChange) OnChange();
  return true;
}

// ---------------------------------------------------------------------------

ConverterWindow::ConverterWindow(Tool& tool, const char* name, const std::string& caption, const std::string& heading)
    : tool_(tool) {
  setObjectName(name);
  setWindowTitle(platform::ToQ(caption));
  UseToolFont(this);
  // From top to bottom: heading, the two folder columns, the options area, the delete box, the
  // progress box, then BACK and START.
  auto* layout = new QVBoxLayout(this);
  Label4 = new platform::Label(this, "Label4", heading);
  layout->addWidget(Label4);
  auto* folders = new QGridLayout;
  Label2 = new platform::Label(this, "Label2", "SOURCE PATH:");
  Label3 = new platform::Label(this, "Label3", "DESTINATION PATH:");
  Drive1 = new platform::ComboBox(this, "Drive1");
  Drive2 = new platform::ComboBox(this, "Drive2");
  Dir1 = new FolderList(this, "Dir1");
  Dir2 = new FolderList(this, "Dir2");
  FillDrives(Drive1, Dir1);
  FillDrives(Drive2, Dir2);
  folders->addWidget(Label2, 0, 0);
  folders->addWidget(Drive1, 1, 0);
  folders->addWidget(Dir1, 2, 0);
  folders->addWidget(Label3, 0, 1);
  folders->addWidget(Drive2, 1, 1);
  folders->addWidget(Dir2, 2, 1);
  layout->addLayout(folders);
  auto* options = new QVBoxLayout;
  // Kept so that a derived window's constructor can add its own controls between the folder lists
  // and the delete box.
  options_area_ = options;
  layout->addLayout(options);
  Check1 = new platform::CheckBox(this, "Check1", "DELETE CONVERTED SOURCE FILES");
  layout->addWidget(Check1);
  Label6 = new platform::Label(this, "Label6", "INFO:");
  layout->addWidget(Label6);
  Text2 = new platform::TextArea(this, "Text2");
  Text2->setReadOnly(true);
  Text2->setMinimumHeight(220);
  layout->addWidget(Text2);
  auto* buttons = new QHBoxLayout;
  Command2 = new platform::CommandButton(this, "Command2", "BACK");
  Command1 = new platform::CommandButton(this, "Command1", "START");
  buttons->addWidget(Command2);
  buttons->addWidget(Command1);
  layout->addLayout(buttons);
}

void ConverterWindow::SetProgress(std::string text) {
  KeepProgress(std::move(text));
  ShowProgress();
}

void ConverterWindow::KeepProgress(std::string text) {
  // A 4100-character text loses its first 100 characters.
  if (text.size() > kProgressLimit) text.erase(0, text.size() - kProgressLimit);
  progress_ = std::move(text);
  // Marks the box as stale; ShowProgress repaints only while this is false.
  progress_shown_ = false;
}

void ConverterWindow::ShowProgress() {
  if (progress_shown_) return;
  Text2->setPlainText(ForDisplay(progress_));
  Text2->moveCursor(QTextCursor::End);  // the newest line shows
  progress_shown_ = true;
}

void ConverterWindow::AppendProgress(const std::string& text) {
  // Goes through KeepProgress, so appended text is trimmed to the limit as well.
  KeepProgress(progress_ + text);
  // During a run the box shows the text when pending events run next (laying
  // out the whole box for every line would cost more than the run's work).
  if (!running_) ShowProgress();
}

void ConverterWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Shown by the tool, not restored from the task bar: a restore keeps the
  // progress of the last run.
  if (!e->spontaneous()) Activate();
}

// A run asks after every row, far more often than anyone notices: pending
// events run when a few milliseconds have passed since they last ran.
void ConverterWindow::Pump() {
  // Start invalidates the timer, so the first call of a run always handles events; after that,
  // events are handled at most once every 5 ms.
  if (last_pump_.isValid() && last_pump_.elapsed() < 5) return;
  ShowProgress();
  // The run holds the event loop, and this is where clicks on BACK or on close reach the window
  // and set stop_requested_.
  QCoreApplication::processEvents();
  last_pump_.start();
}

void ConverterWindow::Beep() { QApplication::beep(); }

// Rules are shown in dark red, starting with one line break; each line is followed by the number
// of breaks given with it.
void ConverterWindow::ShowRules(const std::vector<std::pair<std::string, int>>& lines) {
  QPalette p = Text2->palette();
  p.setColor(QPalette::Text, QColor(128, 0, 0));
  Text2->setPalette(p);
  std::string text(kLineBreak);
  for (const auto& [line, breaks] : lines) {
    text += line;
    for (int i = 0; i < breaks; ++i) text += kLineBreak;
  }
  SetProgress(text);
  QCoreApplication::processEvents();
  // SetProgress left the cursor at the end; moving it back to the start shows the rules from their
  // first line.
  Text2->moveCursor(QTextCursor::Start);
}

void ConverterWindow::StartProgress() {
  Command1->setEnabled(false);
  Command2->setEnabled(true);
  Label6->SetCaption("PROGRESS:");
  SetProgress({});
  // Puts back the normal palette, undoing the dark red of the rules.
  Text2->setPalette(QApplication::palette(Text2));
}

void ConverterWindow::Report(const RunResult& result) {
  ShowProgress();
  switch (result.end) {
    case RunEnd::Ready: Command1->setEnabled(true); break;
    // Only Activate turns START back on, so a folder with no source data cannot be run again
    // straight away.
    case RunEnd::NoSourceData: break;  // START stays off until the next activation
    case RunEnd::Stopped: Command1->setEnabled(true); break;
    case RunEnd::Refused:
    case RunEnd::Failed:
      AppendProgress(std::string(kLineBreak) + "STOPPED: " + result.message + std::string(kLineBreak));
      Command1->setEnabled(true);
      // No message box once the tool is ending.
      if (!tool_.Ended()) Warn(result.message);
      break;
  }
}

void ConverterWindow::SetDefaultFolder(FolderList* list, const std::string& windows_path) {
  // The Windows-style path is mapped below the program folder and matched without regard to case;
  // when nothing is found, the list keeps its current folder.
  const std::string linux_path = platform::WindowsPathToLinux(windows_path, platform::ProgramFolder());
  if (auto found = platform::ResolveCaseInsensitive(linux_path)) list->SetPath(*found);
}

// ---------------------------------------------------------------------------

namespace {

// The naming rules shared by the image name and map windows.
const std::vector<std::pair<std::string, int>> kNameRules = {
    {"NEGATIVE VALUES ARE SHOWN AS AN", 1}, {"ASCII CHARACTER FROM 64 UPWARDS", 1},
    {"AT THE RNnn / RNee 1000km-DIGIT", 2}, {"EXAMPLES:", 2},
    {"60001200.BMP MEANS...", 1},           {"RNN =  6000 km,  RNE =  1200 km", 2},
    {"5410@850.BMP MEANS...", 1},           {"RNN =  5410 km,  RNE =  -850 km", 2},
    {"E200B600.BMP MEANS...", 1},           {"RNN = -5200 km,  RNE = -2600 km", 3},
};

std::vector<std::pair<std::string, int>> Join(std::vector<std::pair<std::string, int>> a,
                                              const std::vector<std::pair<std::string, int>>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

FileConverterWindow::FileConverterWindow(Tool& tool, const char* name, const std::string& caption,
                                         const std::string& heading, Converter converter)
    : ConverterWindow(tool, name, caption, heading), converter_(converter) {
  Command1->OnClick = [this] { Start(); };
  Command2->OnClick = [this] {
    HideInPlace(*this);
    tool_.ShowMenu();
  };
}

void FileConverterWindow::Start() {
  if (running_) return;
  // A non-empty answer is the reason for refusing; it is shown and nothing runs.
  if (auto why = CheckFolders({Dir1->Path(), Dir2->Path()}, Dir1->Path(), Dir2->Path(),
                              "SOURCE / DESTINATION  PATHS  HAVE TO BE DIFFERENT !");
      !why.empty()) {
    Warn(why);
    return;
  }
  StartProgress();
  // Cleared here so that a stop requested after the last run does not end this one at once.
  running_ = true;
  stop_requested_ = false;
  last_pump_.invalidate();
  // The converter runs to its end inside this call; the window responds only through Pump
  // meanwhile. A box value of 1 means checked.
  const RunResult result = converter_({Dir1->Path(), Dir2->Path(), Check1->Value() == 1}, *this);
  running_ = false;
  Report(result);
}

void FileConverterWindow::closeEvent(QCloseEvent* e) {
  // Closing a data or image window ends the whole tool, even during a run; End hides every window
  // and asks every converter window to stop.
  e->accept();
  tool_.End();
}

DataWindow::DataWindow(Tool& tool)
    : FileConverterWindow(tool, "Form1", "TALMORDC", "RIKETS N\xC4T  TO  UTM ZONE 33  DATA CONVERTER ",
                          ConvertDataFiles) {
  SetDefaultFolder(Dir1, "C:\\ZEBLON\\RN\\LOG");
  SetDefaultFolder(Dir2, "C:\\ZEBLON\\U33\\LOG");
  // The data window clears the delete box only here, not in Activate as the other two converter
  // windows do.
  Check1->SetValue(0);
}

void DataWindow::Activate() {
  if (running_) return;  // one run at a time: a run under way keeps its window as it is
  Command1->setEnabled(true);
  ShowRules({{"RULES CONCERNING THE FILES:", 3},
             {"DATA FILES AS USED BY ZEBLON IN", 1},
             {"...\\LOG, ...\\POI, ...\\TRK WITH", 1},
             {"THE EXTENSIONS .TXT, .POI, .TRK", 1},
             {"WILL BE CONVERTED TO DESTINATION", 1},
             {"FILES OF THE SAME NAME.", 0}});
}

PictureWindow::PictureWindow(Tool& tool)
    : FileConverterWindow(tool, "Form2", "TALMORIC", "RIKETS N\xC4T  TO  UTM ZONE 33  IMAGE NAME CONVERTER ",
                          ConvertImageNames) {
  SetDefaultFolder(Dir1, "C:\\ZEBLON\\RN\\RNIMAGES");
  SetDefaultFolder(Dir2, "C:\\ZEBLON\\U33\\UTMPICS");
}

void PictureWindow::Activate() {
  if (running_) return;
  Check1->SetValue(0);
  Command1->setEnabled(true);
  stop_requested_ = false;
  ShowRules(Join(
      Join({{"RULES CONCERNING THE FILES:", 3},
            {"IMAGES MAY BE ANY BMP FILES WITH", 1},
            {"COORDINATE-RELATED NAMES, CODED", 1},
            {"LIKE RNnnRNee.BMP WHICH MEANS:", 1},
            {"RNnn = RN km N   RNee = RN km E", 2}},
           kNameRules),
      {{"DESTINATION FILES:", 2}, {"CREATED SIMILAR TO SOURCE FILES", 1}, {"WITH NAMES REFERRING TO UTM Z33", 1}}));
}

// ---------------------------------------------------------------------------

TileWindow::TileWindow(Tool& tool)
    : ConverterWindow(tool, "Form3", "TALMORMC", "RIKETS N\xC4T  TO  UTM ZONE 33  MAP CONVERTER ") {
  auto* grid = new QGridLayout;
  grid->addWidget(new platform::Label(this, "Label7", "TEMP PATH:"), 0, 0);
  Text3 = new platform::TextBox(this, "Text3");
  grid->addWidget(Text3, 0, 1, 1, 2);
  grid->addWidget(new platform::Label(this, "Label1", "SCALE:"), 1, 0);
  Text1 = new platform::TextBox(this, "Text1");
  Text1->SetText("10");
  grid->addWidget(Text1, 1, 1);
  grid->addWidget(new platform::Label(this, "Label8", "m/pixel"), 1, 2);
  grid->addWidget(new platform::Label(this, "Label9", "SPECIALS:"), 2, 0);
  Option1 = new platform::OptionButton(this, "Option1", "AVOID EMPTY PIXELS");
  Option2 = new platform::OptionButton(this, "Option2", "PRIORITIZE CERTAIN PALETTE INKS");
  grid->addWidget(Option1, 2, 1, 1, 2);
  grid->addWidget(Option2, 3, 1, 1, 2);
  Label5 = new platform::Label(this, "Label5", "PRIORITIZE THESE INKS (PRI1 PRI2..)");
  grid->addWidget(Label5, 4, 0, 1, 2);
  Text4 = new platform::TextBox(this, "Text4");
  grid->addWidget(Text4, 4, 2);
  static_cast<QVBoxLayout*>(options_area_)->addLayout(grid);

  // Option1 starts selected and the handler runs once, so the ink list starts empty and disabled.
  Option1->OnClick = [this] { CollisionModeChanged(); };
  Option2->OnClick = [this] { CollisionModeChanged(); };
  Option1->SetValue(true);
  CollisionModeChanged();
  // Hooked before the default folders are set, so finding the default source folder already fills
  // in the scale.
  Dir1->OnChange = [this] { ScaleFromFolder(); };
  Command1->OnClick = [this] { Start(); };
  Command2->OnClick = [this] { Back(); };

  SetDefaultFolder(Dir1, "C:\\ZEBLON\\RN\\M0002");
  SetDefaultFolder(Dir2, "C:\\ZEBLON\\U33\\M0002");
  // The temp path: $TEMP as it is (Linux paths are case-sensitive), else the
  // system's temporary folder.
  std::string temp;
  // When TEMP is unset and the system folder cannot be found, temp_directory_path gives an empty
  // path and the box is left empty.
  if (const char* t = std::getenv("TEMP"); t && *t) temp = t;
  if (temp.empty()) {
    std::error_code ec;
    temp = fs::temp_directory_path(ec).string();
  }
  Text3->SetText(temp);
}

void TileWindow::Activate() {
  if (running_) return;
  Check1->SetValue(0);
  Command1->setEnabled(true);
  stop_requested_ = false;
  ShowRules(Join(Join({{"RULES CONCERNING THE FILES:", 3},
                       {"16-, 256- INK PALETTE OR TC BMP", 2},
                       {"SW-CORNER AT FULL KILOMETER N,E", 2},
                       {"NAME CORRESPONDING TO SW CORNER", 1},
                       {"CODED RNnnRNee.BMP WHICH MEANS:", 1},
                       {"RNnn = RN km N   RNee = RN km E", 2}},
                      kNameRules),
                 {{"SUPPORTED SCALES:", 2},
                  {"2 10 50 200 1000 5000 m/pixel", 3},
                  {"DESTINATION FILES:", 2},
                  {"CREATED SIMILAR TO SOURCE FILES", 1},
                  {"WITH NAMES REFERRING TO UTM Z33", 1}}));
}

void TileWindow::ScaleFromFolder() {
  const std::string path = platform::UpperAscii(Dir1->Path().string());
  // Each scale whose tag occurs in the upper-cased path overwrites the box, so the last match in
  // kTileScales wins; with no match the box is left as it was.
  for (int scale : zeblon::map::kTileScales) {
    if (path.find(zeblon::map::ScaleTag(scale)) != std::string::npos) Text1->SetText(std::to_string(scale));
  }
}

void TileWindow::CollisionModeChanged() {
  const bool priority = Option2->Value();
  Label5->setEnabled(priority);
  // Changing the mode always empties the ink list.
  Text4->SetText("");
  Text4->setEnabled(priority);
}

void TileWindow::Start() {
  if (running_) return;
  // A blank temp path falls back to the system's temporary folder.
  std::string temp = Trim(Text3->Text());
  if (temp.empty()) {
    std::error_code ec;
    temp = fs::temp_directory_path(ec).string();
  }
  TileRunOptions options;
  options.source = Dir1->Path();
  options.destination = Dir2->Path();
  options.temp = temp;
  // The work folder below temp is checked together with the source and destination folders.
  if (auto why = CheckFolders({options.source, options.destination, WorkFolderOf(options.temp)}, options.source,
                              options.destination, "SOURCE / DESTINATION / TEMP  PATHS  HAVE TO BE DIFFERENT !");
      !why.empty()) {
    Warn(why);
    return;
  }
  // The number at the start of the text is rounded half to even, so a leading 10.5 becomes 10;
  // anything that is not a supported scale, such as 12, is refused.
  const double scale = RoundHalfEven(LeadingNumber(Trim(Text1->Text())));
  if (!FitsWholeNumber<int>(scale) || !zeblon::map::IsTileScale(static_cast<int>(scale))) {
    Warn("SUPPORTED SCALES ARE 2 10 50 200 1000 5000 !");
    return;
  }
  options.scale = static_cast<int>(scale);
  options.mode = Option1->Value() ? CollisionMode::AvoidEmptyPixels : CollisionMode::PrioritizeInks;
  // The ink list is read only in PrioritizeInks mode; otherwise priority keeps its default from
  // TileRunOptions.
  if (options.mode == CollisionMode::PrioritizeInks) {
    std::string error;
    if (!ParseInkList(Text4->Text(), options.priority, error)) {
      Warn(error);
      return;
    }
  }
  options.deleteSources = Check1->Value() == 1;
  StartProgress();
  running_ = true;
  stop_requested_ = false;
  last_pump_.invalidate();
  const RunResult result = ConvertMapTiles(options, *this);
  running_ = false;
  Report(result);
  // A run stopped by BACK ends here, back at the menu; if the tool itself is ending, the menu is
  // not shown again.
  if (result.end == RunEnd::Stopped && !tool_.Ended()) ReturnToMenu();
}

void TileWindow::Back() {
  if (running_) {
    // While a run is under way only the flag is set; Start returns to the menu once the run comes
    // back Stopped.
    stop_requested_ = true;  // the run saves its work and returns to the menu
    return;
  }
  ReturnToMenu();
}

void TileWindow::ReturnToMenu() {
  HideInPlace(*this);
  tool_.ShowMenu();
}

void TileWindow::closeEvent(QCloseEvent* e) {
  if (running_) {
    stop_requested_ = true;  // the run ends in order, then the window goes
    // The close is refused during a run; after the stop, Start hides the window through
    // ReturnToMenu.
    e->ignore();
    return;
  }
  e->accept();
  // Closing an idle map window returns to the menu, unless the whole tool is ending.
  if (!tool_.Ended()) tool_.ShowMenu();
}

// ---------------------------------------------------------------------------

MenuWindow::MenuWindow(Tool& tool) : tool_(tool) {
  setObjectName("Form0");
  setWindowTitle("TALMOR");
  UseToolFont(this);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* picture = new QLabel(this);
  picture->setObjectName("Picture1");
  picture->setFixedSize(32, 32);
  // The tool's picture from the program folder (the build draws it); without it the place stays empty.
  if (const auto file = platform::ResolveCaseInsensitive(platform::ProgramFolder() / "TALMOR.BMP"))
    picture->setPixmap(QPixmap(QString::fromStdString(file->string())));
  top->addWidget(picture);
  auto* heading = new platform::Label(
      this, "Label4",
      "  RIKETS N\xC4T  TO  UTM ZONE 33  CONVERTER" + std::string(48, ' ') + "ESPECIALLY DESIGNED FOR ZEBLON-USERS   ");
  heading->setWordWrap(true);
  top->addWidget(heading, 1);
  layout->addLayout(top);
  auto* frame = new platform::Frame(this, "Frame1", "  SELECT WHAT YOU WANT TO CONVERT:  ");
  auto* options = new QVBoxLayout(frame);
  Option1 = new platform::OptionButton(frame, "Option1", "DATA (e.g. LOG, POI, TRK)");
  Option2 = new platform::OptionButton(frame, "Option2", "IMAGE NAMES (e.g. RNIMAGES to UTMPICS)");
  Option3 = new platform::OptionButton(frame, "Option3",
                                       "MAPS (e.g. M0001, M0010 ...)              OBSERVE: EACH SINGLE MAP "
                                       "CONVERSION MAY TAKE UP TO SEVERAL MINUTES (DEPENDING ON YOUR SYSTEM SPEED)!");
  for (auto* o : {Option1, Option2, Option3}) options->addWidget(o);
  Option1->SetValue(true);
  layout->addWidget(frame);
  auto* buttons = new QHBoxLayout;
  Command2 = new platform::CommandButton(this, "Command2", "ABORT");
  Command1 = new platform::CommandButton(this, "Command1", "START");
  buttons->addWidget(Command2);
  buttons->addWidget(Command1);
  layout->addLayout(buttons);
  Command1->OnClick = [this] { tool_.OpenChosenConverter(); };
  Command2->OnClick = [this] { tool_.End(); };
}

void MenuWindow::closeEvent(QCloseEvent* e) {
  e->accept();
  tool_.End();  // as ABORT: no hidden converter window keeps the tool alive
}

// ---------------------------------------------------------------------------

Tool::Tool() = default;
Tool::~Tool() = default;

MenuWindow& Tool::Menu() {
  // Each window is built on first use and lives as long as the Tool.
  if (!menu_) menu_ = std::make_unique<MenuWindow>(*this);
  return *menu_;
}
DataWindow& Tool::Data() {
  if (!data_) data_ = std::make_unique<DataWindow>(*this);
  return *data_;
}
PictureWindow& Tool::Pictures() {
  if (!pictures_) pictures_ = std::make_unique<PictureWindow>(*this);
  return *pictures_;
}
TileWindow& Tool::Tiles() {
  if (!tiles_) tiles_ = std::make_unique<TileWindow>(*this);
  return *tiles_;
}

void Tool::ShowMenu() { Menu().show(); }

void Tool::OpenChosenConverter() {
  // Each selected option hides the menu and the two other converter windows in place before
  // showing its own.
  if (Menu().Option1->Value()) {
    HideInPlace(Tiles());
    HideInPlace(Pictures());
    HideInPlace(Menu());
    Data().show();
  }
  if (Menu().Option2->Value()) {
    HideInPlace(Tiles());
    HideInPlace(Data());
    HideInPlace(Menu());
    Pictures().show();
  }
  if (Menu().Option3->Value()) {
    HideInPlace(Pictures());
    HideInPlace(Data());
    HideInPlace(Menu());
    Tiles().show();
  }
}

void Tool::End() {
  // Repeated calls, for example from several close events, do nothing.
  if (ended_) return;
  ended_ = true;
  // A run under way stops at its next step (the tile converter saves what it has).
  for (QWidget* w : std::initializer_list<QWidget*>{tiles_.get(), pictures_.get(), menu_.get(), data_.get()})
    if (w) w->hide();
  // Every converter window built so far is asked to stop; a run notices at its next check.
  for (ConverterWindow* w : std::initializer_list<ConverterWindow*>{tiles_.get(), pictures_.get(), data_.get()})
    if (w) w->RequestStop();
  // When onEnd is set it is called in place of quitting the application.
  if (onEnd)
    onEnd();
  else
    QCoreApplication::quit();
}

}  // namespace talmor
