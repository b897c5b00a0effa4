/*
 * Puts the map's tools onto the window's controls and carries out each one. The constructor
 * creates the sun-curve, track-point and picture labels, and Wire hooks the control handlers, the
 * event filter and the map's two tool interfaces; the destructor's Unwire clears those handlers
 * again. Each handler hands the work to the map modules and then acts on the map only through the
 * display, the controller, the user's POI and TRK files and the settings. The picture index, the
 * POI being edited and the last picture-page refusal persist between calls, and every tool that
 * occupies the user arms a pause of the main cycle.
 */
#include "map/map_tools.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFocusEvent>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <unistd.h>
#ifdef ZEBLON_HAVE_VIDEO
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QVideoWidget>
#endif

#include "geodesy/text.h"
#include "map/finders.h"
#include "map/layers/sun_curve_picture.h"
#include "map/map_display.h"
#include "map/map_widget.h"
#include "map/navigation.h"
#include "map/outside_maps.h"
#include "map/picture_page.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/qtext.h"
#include "settings/text_files.h"
#include "platform/wait.h"

namespace zeblon::map {
namespace fs = std::filesystem;
namespace {

// Fills the background only when it is not fully transparent, so a label given alpha 0 (as the
// track text is) lets the map show through.
void SetTextColour(QLabel* l, const QColor& fg, const QColor& bg) {
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, fg);
  p.setColor(QPalette::Window, bg);
  l->setPalette(p);
  l->setAutoFillBackground(bg.alpha() != 0);
}

// Writes the picture as a bitmap to a file that does not exist yet: through a
// temporary file linked to its name, so that a file that appeared meanwhile is
// never replaced.
bool WriteNewBitmap(const QImage& image, const fs::path& file) {
  // A null picture writes nothing and returns false.
  if (image.isNull()) return false;
  // The temporary name holds the process id, so two running instances writing into the same folder
  // do not share a temporary file.
  const fs::path tmp = file.parent_path() / ("~MAP_" + std::to_string(::getpid()) + ".BMP");
  if (!image.save(QString::fromStdString(tmp.string()), "BMP")) return false;
  std::error_code ec;
  // A hard link fails when the target already exists, so an existing file keeps its content and
  // the error code makes the result false; the temporary file goes in both cases.
  fs::create_hard_link(tmp, file, ec);
  fs::remove(tmp);
  return !ec;
}

}  // namespace

MapTools::MapTools(MapDisplay& display, MapWidget& widget, MapController& controller, Settings& settings,
                   const reception::ReceptionState& reception, const ShellState& shell, UserFiles& files,
                   const ToolControls& controls, SettingsWriter& writer, reception::InfoOpener& info,
                   CycleControl& cycle, const DocumentOpener& open_document, ToolPort& port)
    : display_(display),
      widget_(widget),
      controller_(controller),
      settings_(settings),
      reception_(reception),
      shell_(shell),
      files_(files),
      c_(controls),
      writer_(writer),
      info_(info),
      cycle_(cycle),
      open_document_(open_document),
      port_(port) {
  // The sun curve sits on the map's parent when there is one, so it is not clipped to the map; the
  // track text always sits on the map because it is placed at the cursor's map coordinates.
  QWidget* area = widget_.parentWidget() != nullptr ? widget_.parentWidget() : &widget_;
  picture4_ = new QLabel(area);
  picture4_->setObjectName("Picture4");
  picture4_->setGeometry(0, 0, map::kSunCurveWidth, map::kSunCurveHeight);
  picture4_->hide();
  track_text_ = new QLabel(&widget_);
  track_text_->setObjectName("TrackPointText");
  track_text_->setFont(map::MapFont());
  track_text_->hide();
  // The picture label exists only with a viewer; ShowPositionPicture checks the viewer before it
  // uses the label.
  if (c_.viewer != nullptr) {
    picture_view_ = new QLabel(c_.viewerPage);
    picture_view_->setObjectName("PictureView");
    picture_view_->setAlignment(Qt::AlignCenter);
    SetTextColour(picture_view_, Qt::white, QColor(0x50, 0x50, 0x50));
  }
  // Wire registers this object with the map and the display, so construction must be complete by
  // this point.
  Wire();
}

// Clears every handler and registration made in Wire, since the handlers capture this object.
MapTools::~MapTools() { Unwire(); }

std::string MapTools::AppFolder() const { return shell_.AppFolder; }

std::function<bool(const std::string&)> MapTools::Opener() {
  // Any document that no program opens gets a message, unlike the web maps and the globe, which
  // pass over it silently.
  return [this](const std::string& path) { return open_document_(path, platform::Unopened::Say); };
}

void MapTools::HideSunCurve() {
  picture4_->hide();
  track_text_->hide();
}

bool MapTools::SunCurveOpen() const { return picture4_->isVisible(); }

std::string MapTools::PictureName() const {
  const auto& pics = display_.index().Pictures();
  // The picture index is 1-based and 0 means none: with three pictures, index 3 gives the third
  // name, while 0 or 4 gives an empty name.
  return picture_index_ >= 1 && std::size_t(picture_index_) <= pics.size() ? pics[picture_index_ - 1] : std::string();
}

void MapTools::Wire() {
  // The map and the display call back here (finder, sun curve, picture steps) until Unwire resets
  // them to null.
  widget_.SetTools(this);
  display_.SetPictureSteps(this);

  // Each group of controls is wired only when its key control exists; the other controls of the
  // group are assumed to exist with it.
  if (c_.viewer != nullptr) {
    c_.picturePrevious->OnClick = [this] { StepPicture(-1); };
    c_.pictureNext->OnClick = [this] { StepPicture(+1); };
    c_.videoStart->OnClick = [this] { ShowPositionPicture(); };
    c_.pictureCentre->OnClick = [this] { CentreAtPicture(); };
    // Whoever hides the viewer, its video stops with it.
    c_.viewer->installEventFilter(this);
  }
  if (c_.poiCombo != nullptr) {
    c_.help->OnClick = [this] { FunctionKey(112); };
    c_.saveMap->OnClick = [this] { SaveMap(); };
    // Left button opens the globe, right button reads a globe position from the clipboard (F5);
    // with either button the focus returns to the map.
    c_.globe->OnMouseDown = [this](int button) {
      if (button == map::kLeftButton) ShowInGlobe();
      if (button == map::kRightButton) ReadPositionFromClipboard(false);
      controller_.FocusMap();
    };
    c_.poiCombo->OnClick = [this] { ChoosePoiFile(c_.poiCombo->Text(), false); };
    c_.trackCombo->OnClick = [this] { ChooseTrackFile(c_.trackCombo->Text()); };
    for (QComboBox* combo : {static_cast<QComboBox*>(c_.trackCombo), static_cast<QComboBox*>(c_.poiCombo)}) {
      combo->installEventFilter(this);
      if (combo->lineEdit() != nullptr) combo->lineEdit()->installEventFilter(this);
    }
    // Left button hides the TRK panel; a right button on an unchecked box checks it and shows the
    // panel, and on a checked box toggles the panel. Any other value or button returns without a
    // redraw.
    c_.track->OnMouseUp = [this](int button) {
      if (c_.trackPanel == nullptr) return;
      if (button == map::kLeftButton) {
        c_.trackPanel->hide();
      } else if (button == map::kRightButton) {
        if (c_.track->Value() == 0) {
          c_.track->SetValue(1);
          c_.trackPanel->show();
          c_.trackPanel->raise();
        } else if (c_.track->Value() == 1) {
          c_.trackPanel->setVisible(!c_.trackPanel->isVisible());
          if (c_.trackPanel->isVisible()) c_.trackPanel->raise();
        } else {
          return;
        }
      } else {
        return;
      }
      // Redraws only after the map has been drawn once.
      if (display_.state().MapDrawnOnce == 1) controller_.PrepareAndDraw();
    };
  }
  if (c_.poiEditor != nullptr) {
    c_.poiOk->OnClick = [this] { PoiOk(); };
    c_.poiCancel->OnClick = [this] { PoiCancel(); };
    c_.poiToCentre->OnClick = [this] { display_.SelectCentre(); };
    c_.poiOpenLink->OnClick = [this] { PoiOpenLink(); };
    // Each edit of the POI text pauses the cycle for another 2000 ms.
    c_.poiText->OnChange = [this] { cycle_.ArmPause(2000); };
  }
  if (c_.trackPanel != nullptr) {
    c_.trackPrevious->OnClick = [this] { StepTrackFile(-1); };
    c_.trackNext->OnClick = [this] { StepTrackFile(+1); };
    c_.trackPanel->installEventFilter(this);
  }
}

// Mirrors Wire group by group; the event filters stay installed.
void MapTools::Unwire() {
  widget_.SetTools(nullptr);
  display_.SetPictureSteps(nullptr);
  if (c_.viewer != nullptr)
    for (auto* b : {c_.picturePrevious, c_.pictureNext, c_.videoStart, c_.pictureCentre}) b->OnClick = nullptr;
  if (c_.poiCombo != nullptr) {
    c_.help->OnClick = nullptr;
    c_.saveMap->OnClick = nullptr;
    c_.globe->OnMouseDown = nullptr;
    c_.trackCombo->OnClick = nullptr;
    c_.poiCombo->OnClick = nullptr;
    c_.track->OnMouseUp = nullptr;
  }
  if (c_.poiEditor != nullptr) {
    for (auto* b : {c_.poiOk, c_.poiCancel, c_.poiToCentre, c_.poiOpenLink}) b->OnClick = nullptr;
    c_.poiText->OnChange = nullptr;
  }
  if (c_.trackPanel != nullptr) {
    c_.trackPrevious->OnClick = nullptr;
    c_.trackNext->OnClick = nullptr;
  }
}

bool MapTools::eventFilter(QObject* watched, QEvent* e) {
  // The viewer is asked through the event's object: a hide may come while it is being destroyed.
  if (e->type() == QEvent::Hide && c_.viewer != nullptr && watched == c_.viewer &&
      static_cast<QWidget*>(watched)->isHidden()) {
    StopVideo();
  }
  // The combo and panel cases below need the combo group; without it, events pass through
  // unhandled.
  if (c_.poiCombo == nullptr) return false;
  QComboBox* poi = c_.poiCombo;
  QComboBox* trk = c_.trackCombo;
  // Keys and focus may go to the editable combo's line edit instead of the combo itself, so both
  // count as the combo.
  const auto is = [&](QComboBox* c) { return watched == c || (c->lineEdit() != nullptr && watched == c->lineEdit()); };
  if (e->type() == QEvent::KeyPress && is(poi)) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      ChoosePoiFile(c_.poiCombo->Text(), true);
      // The event is consumed, so the combo does not also act on Enter by itself.
      return true;
    }
  } else if (e->type() == QEvent::FocusIn && (watched == poi || watched == trk)) {
    cycle_.ArmPause(4000);
  } else if (e->type() == QEvent::FocusOut && (watched == poi || watched == trk)) {
    // Opening the combo's drop-down list takes focus with the popup reason; that does not count as
    // leaving, so the file is not committed while the user picks from the list.
    if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) {
      if (watched == poi)
        LeavePoiCombo();
      else
        LeaveTrackCombo();
    }
  } else if (e->type() == QEvent::MouseButtonPress && c_.trackPanel != nullptr && watched == c_.trackPanel) {
    // The press is not consumed, so the panel's buttons still get their clicks.
    CentreOnTrackEnd();
  }
  return false;
}

// ---------------------------------------------------------------------------
// Function keys

bool MapTools::FunctionKey(int key_code) {
  // Key codes 112 to 121 are F1 to F10; 113 (F2) is not handled here and returns false.
  switch (key_code) {
    case 112:
      platform::OpenDocumentOrSay(Opener(), platform::ResolveOrSame(fs::path(AppFolder()) / "README.HTM").string(),
                                  "ZEBLON");
      return true;
    case 114: SaveMap(); return true;
    case 115: ShowInGlobe(); return true;
    case 116: ReadPositionFromClipboard(false); return true;
    case 117: ShowInWebMap(1); return true;
    case 118: ShowInWebMap(2); return true;
    case 119: ShowInWebMap(3); return true;
    case 120: ShowInWebMap(0); return true;
    case 121: ReadPositionFromClipboard(true); return true;
    default: return false;
  }
}

// ---------------------------------------------------------------------------
// Finders and the sun curve

bool MapTools::Find() {
  // A window lower than the finder's minimum finds nothing, so the caller can handle the press in
  // another way.
  if (widget_.window()->height() < map::kFinderMinWindowHeight) return false;
  const map::MapState& s = display_.state();
  const auto pause = [this](int ms) { cycle_.ArmPause(ms); };
  // Finders run in a fixed order (stations, pictures, track points, POIs), and the first one that
  // succeeds ends the search.
  const int level = port_.MoniAllDisplayLevel();
  if (level > 0) {
    pause(3000);
    const reception::ReceptionState& r = reception_;
    // Skips entry 0 and takes at most `count` entries after it: size 5 with count 10 gives entries
    // 1–4, count −2 gives none, and an empty vector gives an empty span.
    const auto filled = [](const std::vector<std::string>& v, int count) {
      std::span<const std::string> all(v);
      if (all.empty()) return all;
      return all.subspan(1, std::size_t(std::clamp(count, 0, int(all.size()) - 1)));
    };
    map::StationFilter filter;
    filter.directOnly = c_.directOnly != nullptr && c_.directOnly->Value() == 1;
    filter.mask = port_.StationFilterMask();
    const map::StationHit hit =
        map::FindStationAt(filled(r.stations.MoniOneTrack(), r.stations.MoniOneCount()), settings_.MoniOneCall,
                           filled(r.stations.MoniAll(), r.stations.MoniAllCount()), s.SelectedNorth, s.SelectedEast,
                           s.MetresPerPixel, filter);
    // An index of 0 means no station was near the selected point.
    if (hit.index > 0) {
      info_.OpenOnPickedReport(hit.call, static_cast<int>(hit.index),
                               hit.moniOne ? reception::InfoMode::MoniOne : reception::InfoMode::MoniAll);
      return true;
    }
    // Nothing there: a panel left open on another station closes (with a redraw).
    info_.CloseInfoPanel();
  }
  // Pictures are searched only when bit 0 of the picture display is set.
  if ((s.PictureDisplay & 1) != 0) {
    pause(3000);
    const int found =
        map::FindPictureAt(display_.index().Pictures(), s.SelectedNorth, s.SelectedEast, s.MetresPerPixel);
    if (found > 0) {
      picture_index_ = found;
      display_.SetPictureMode(1);
      // The map leaves its centring mode and both follow options are cleared, so the map stays put
      // while a picture is shown; the cycle is then paused for 30 s.
      display_.SetCentreMode(0);
      if (c_.followUser != nullptr) {
        c_.followUser->setChecked(false);
        c_.followMoniOne->setChecked(false);
      }
      ShowPositionPicture();
      pause(30000);
      return true;
    }
  }
  if (c_.track != nullptr && c_.track->Value() == 1) {
    pause(3000);
    const std::span<const std::string> lines(files_.tracks.lines());
    const map::LineHit hit = map::FindLineAt(lines, s.SelectedNorth, s.SelectedEast, s.MetresPerPixel);
    if (!hit.text.empty()) {
      // Hits longer than 14 characters are drawn light green; shorter ones take the user's own
      // track colour.
      const QColor colour = hit.text.size() > 14 ? QColor(144, 255, 208) : s.OwnTrackColour;
      SetTextColour(track_text_, colour, QColor(0, 0, 0, 0));
      track_text_->setText(platform::ToQ(hit.text));
      track_text_->adjustSize();
      // The label's top-left corner is at the mouse position, and its size fits the text.
      track_text_->move(int(s.CursorX), int(s.CursorY));
      track_text_->show();
      track_text_->raise();
      return true;
    }
  }
  // With POIs shown, the editor always opens: empty with index 0 for a new point at the selected
  // position, or filled with the nearest POI's line to edit it.
  if (s.PoiDisplayMode > 0 && c_.poiEditor != nullptr) {
    pause(3000);
    platform::Frame& e = *c_.poiEditor;
    e.move(widget_.x(), 0);
    c_.poiToCentre->hide();
    c_.poiOpenLink->hide();
    c_.poiText->SetText("");
    poi_edit_text_.clear();
    poi_edit_index_ = 0;
    const std::span<const std::string> lines(files_.pois.lines());
    const map::LineHit hit = map::FindLineAt(lines, s.SelectedNorth, s.SelectedEast, s.MetresPerPixel);
    // Position-to-centre is offered only for an existing point, and Open Link only when its text
    // holds a link.
    if (hit.index > 0) {
      poi_edit_index_ = hit.index;
      poi_edit_text_ = hit.text;
      c_.poiText->SetText(hit.text);
      c_.poiToCentre->show();
      c_.poiOpenLink->setVisible(map::TextHoldsLink(hit.text));
    }
    e.show();
    e.raise();
    c_.poiText->setFocus();
    return true;
  }
  return false;
}

void MapTools::ShowSunCurve(bool open) {
  if (!open) {
    picture4_->hide();
    return;
  }
  const map::MapState& s = display_.state();
  // The clock is local time; the whole-hour UTC offset from the settings goes with it.
  const QDateTime now = QDateTime::currentDateTime();
  map::SunCurveClock clock;
  clock.year = now.date().year();
  clock.month = now.date().month();
  clock.day = now.date().day();
  clock.secondsSinceMidnight = now.time().msecsSinceStartOfDay() / 1000.0;
  clock.utcOffsetHours = UtcOffsetWholeHours(settings_);
  const auto curve = map::ComputeSunCurve(s.CursorNorth, s.CursorEast, s.MapCentralMeridian, clock);
  // No curve for this position or time hides any earlier one instead of leaving it stale.
  if (!curve) {
    picture4_->hide();
    return;
  }
  picture4_->setPixmap(QPixmap::fromImage(map::SunCurveImage(*curve)));
  picture4_->show();
  picture4_->raise();
}

// ---------------------------------------------------------------------------
// The picture viewer

void MapTools::ShowPositionPicture() {
  const auto& pics = display_.index().Pictures();
  // Out-of-range indices (including 0 before any picture was found) do nothing.
  if (c_.viewer == nullptr || picture_index_ < 1 || std::size_t(picture_index_) > pics.size()) return;
  const std::string& name = pics[picture_index_ - 1];
  platform::Frame& v = *c_.viewer;
  v.SetCaption(name);
  // The picture lies in UTMPICS under the map root folder, which the settings hold in Windows
  // form.
  const fs::path root = platform::ResolveOrSame(platform::WindowsPathToLinux(settings_.MapRootFolder, AppFolder()));
  const fs::path path = platform::ResolveOrSame(root / "UTMPICS" / name);
  v.show();
  v.raise();
  const bool video = map::IsVideoName(name);
  c_.videoStart->setVisible(video);
  // The page of the picture, for a browser; the viewer itself shows the picture.
  // A page that cannot be written is said once, in a box that lets the cycle go on.
  std::string refusal;
  if (WriteFileAtomically(fs::path(AppFolder()) / "PIC.HTM", map::PicturePage(Utf8ToCp1252(path.string())), &refusal)) {
    picture_page_refusal_.clear();
  } else if (refusal != picture_page_refusal_) {
    picture_page_refusal_ = refusal;
    platform::ShowNote(refusal + " !", "ZEBLON", platform::MsgIcon::Exclamation, &v);
  }
  picture_view_->setGeometry(0, 0, c_.viewerPage->width(), c_.viewerPage->height());
  // Clearing first means a picture that cannot be read leaves the grey page instead of the
  // previous picture.
  picture_view_->clear();
  if (!video) {
    QImageReader reader(QString::fromStdString(path.string()));
    // Applies the orientation stored in the file before scaling to the page with the aspect ratio
    // kept.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (!image.isNull())
      picture_view_->setPixmap(
          QPixmap::fromImage(image.scaled(picture_view_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  }
  picture_view_->show();
  // Showing a still picture also stops any video still playing from the previous picture.
  if (video)
    PlayVideo(path.string());
  else
    StopVideo();
  controller_.FocusMap();  // in the active window
}

void MapTools::PlayVideo(const std::string& path) {
#ifdef ZEBLON_HAVE_VIDEO
  if (c_.viewer == nullptr) return;
  // Creates the player and its view once, on the first video; later videos reuse them.
  if (player_ == nullptr) {
    player_ = new QMediaPlayer(this);
    auto* view = new QVideoWidget(c_.viewerPage);
    view->setObjectName("VideoView");
    video_view_ = view;
    player_->setVideoOutput(view);
    // Sound only where there is a screen to watch the video on.
    if (!platform::IsHeadless()) player_->setAudioOutput(new QAudioOutput(player_));
  }
  video_view_->setGeometry(0, 0, c_.viewerPage->width(), c_.viewerPage->height());
  video_view_->show();
  video_view_->raise();
  player_->stop();
  // Setting an empty source first drops the previous media before the new path is set, also when
  // the path is the same.
  player_->setSource(QUrl());
  player_->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
  player_->play();
#else
  (void)path;  // no video player in this build: the grey page stays
#endif
}

void MapTools::StopVideo() {
#ifdef ZEBLON_HAVE_VIDEO
  // Before any video has been played there is no player and nothing to stop.
  if (player_ == nullptr) return;
  player_->stop();
  video_view_->hide();
#endif
}

void MapTools::StepPicture(int step) {
  const int next = map::StepPicture(picture_index_, int(display_.index().Pictures().size()), step);
  // When the step leaves the index unchanged, nothing is shown again.
  if (next == picture_index_) return;
  picture_index_ = next;
  ShowPositionPicture();
}

void MapTools::ClosePictureViewer() {
  StopVideo();
  if (c_.viewer != nullptr) c_.viewer->hide();
  display_.SetPictureMode(0);
}

void MapTools::CentreAtPicture() {
  const auto& pics = display_.index().Pictures();
  if (picture_index_ < 1 || std::size_t(picture_index_) > pics.size()) return;
  const map::PicturePlace c = map::PictureCentre(pics[picture_index_ - 1]);
  TakeCentre(c.north, c.east);
}

// Used by the picture centre, the clipboard readers and the track end: the centre is set first,
// then the viewer and its modes are left, the follow options are cleared, and only then does one
// redraw happen.
void MapTools::TakeCentre(double north, double east) {
  display_.SetCentre(north, east);
  StopVideo();
  if (c_.viewer != nullptr) c_.viewer->hide();
  display_.SetPictureMode(0);
  display_.SetCentreMode(0);
  if (c_.followUser != nullptr) {
    c_.followUser->setChecked(false);
    c_.followMoniOne->setChecked(false);
  }
  controller_.PrepareAndDraw();
  controller_.FocusMap();
}

// ---------------------------------------------------------------------------
// Outside maps and the map save

void MapTools::ShowInWebMap(int which) {
  static constexpr map::WebMap kMaps[] = {map::WebMap::kGoogleMaps, map::WebMap::kSwedish, map::WebMap::kNorwegian,
                                          map::WebMap::kFinnish};
  // F6 gives 1 (Swedish), F7 gives 2, F8 gives 3 and F9 gives 0; any other value opens nothing.
  if (which < 0 || which > 3) return;
  // An outside map that does not open is passed over without a word.
  open_document_(map::WebMapAddress(kMaps[which], display_.state().CentreNorth, display_.state().CentreEast),
                 platform::Unopened::Skip);
}

void MapTools::ShowInGlobe() {
  // The cycle pauses for 30 s while the user looks at the globe.
  cycle_.ArmPause(30000);
  const Settings& set = settings_;
  const int centre_mode = display_.state().CentreMode;
  const long count = reception_.stations.MoniOneCount();
  const std::string caption = c_.moniOneStamp != nullptr ? c_.moniOneStamp->Caption() : std::string();
  const map::KmlPlacemark k =
      map::PlacemarkAt(display_.state().CentreNorth, display_.state().CentreEast, display_.state().MapCentralMeridian,
                       centre_mode == 1, count, Trim(set.MoniOneCall), caption);
  const fs::path file = fs::path(AppFolder()) / "ZEBLON.KML";
  std::string refusal;
  // A KML file that cannot be written is reported, and the globe is not opened on the old file.
  if (!WriteFileAtomically(file, map::KmlText(k), &refusal)) {
    platform::MsgBox(refusal + " !", "ZEBLON", platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
    return;
  }
  // A globe program that is missing is passed over without a word, as the web maps are.
  open_document_(file.string(), platform::Unopened::Skip);
}

bool MapTools::ReadPositionFromClipboard(bool web_map_address) {
  const QClipboard* clip = QGuiApplication::clipboard();
  if (clip == nullptr) return false;
  // Clipboard text is converted to CP1252 before parsing, as the text parsers expect that
  // encoding.
  const std::string text = Utf8ToCp1252(clip->text().toStdString());
  // F10 parses a copied web-map address; F5 parses a position copied from the globe. Text that
  // does not parse returns false and leaves the map unchanged.
  const auto p = web_map_address ? map::ParseWebMapAddress(text) : map::ParseGlobePosition(text);
  if (!p) return false;
  const map::MapState& s = display_.state();
  // Latitude and longitude become the map's north and east in km, using its central meridian and
  // false easting.
  const map::CentreKm c = map::CentreOfLatLon(*p, s.MapCentralMeridian, s.MapFalseEasting);
  display_.NoteMapInteraction(platform::WaitClockNow());
  TakeCentre(c.north, c.east);
  return true;
}

void MapTools::SaveMap() {
  const fs::path folder = platform::ResolveOrSame(fs::path(AppFolder()) / "MY_MAPS");
  std::error_code ec;
  // A folder that cannot be created is not reported here; the bitmap write then fails.
  fs::create_directories(folder, ec);
  const fs::path file = map::NextSavedMapFile(folder);
  const auto question = map::SaveMapQuestion(settings_.LanguageSetting, Utf8ToCp1252(file.string()));
  // Without a question, for example when the settings' language gives none, nothing is saved.
  if (!question) return;
  if (platform::MsgBox(*question, "ZEBLON", platform::MsgButtons::OkCancel, platform::MsgIcon::Exclamation) !=
      platform::MsgResult::Ok)
    return;
  // The draw right after DrawNextForSaving makes the picture that is written; the second draw
  // redraws the map after the write.
  display_.DrawNextForSaving();
  controller_.PrepareAndDraw();
  // The file name comes from NextSavedMapFile, and the write never replaces a file that exists.
  WriteNewBitmap(display_.picture(), file);
  controller_.PrepareAndDraw();
}

// ---------------------------------------------------------------------------
// POI files and the POI editor

void MapTools::EnsureFolders() {
  // Both folders are set again before each file operation, so they follow the data folder
  // currently held in the shell state.
  const fs::path data = fs::path(shell_.DataFolder);
  files_.pois.SetFolder(platform::ResolveOrSame(data / "POI"));
  files_.tracks.SetFolder(platform::ResolveOrSame(data / "TRK"));
}

void MapTools::PoiOk() {
  if (c_.poiEditor == nullptr) return;
  platform::Frame& e = *c_.poiEditor;
  std::string name = ComboName(c_.poiCombo->Text());
  const std::string text = c_.poiText->Text();
  EnsureFolders();
  // No POI file chosen yet: the first point starts the file of the first name,
  // which the combo then lists and shows.
  const bool first_file = name.empty() && !text.empty();
  // With no file chosen and no text, nothing is written and the editor just closes.
  if (first_file) name = map::kFirstPoiFileName;
  if (!name.empty()) {
    // Reloads only when another file is current, so unsaved state of the same file is not reread.
    if (files_.pois.name() != name) files_.pois.Load(name);
    const map::MapState& s = display_.state();
    // Position-to-centre applies only to an existing point, when the selection is the map centre.
    const bool to_centre =
        c_.poiToCentre->isVisible() && s.SelectedNorth == s.CentreNorth && s.SelectedEast == s.CentreEast;
    double north = s.SelectedNorth, east = s.SelectedEast;
    std::string refusal;
    // Ok may change north and east, which is why they are copied into variables and passed on.
    const bool saved = files_.pois.Ok(poi_edit_index_, text, to_centre, north, east, &refusal);
    // The selected point keeps the position cut to whole metres, as the point's line was made from it.
    display_.SelectPoint(north, east);
    if (!saved) {
      // Why: the file's writer says it ("CANNOT WRITE … (the file is read-only)"), else the position was refused.
      platform::MsgBox("POI NOT SAVED: " + (refusal.empty() ? std::string("POSITION OUT OF RANGE") : refusal) + " !",
                       "ZEBLON", platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
    }
  }
  // Clearing the combo empties its text, so the new file's name is set again after the list.
  if (first_file) {
    platform::ComboBox& combo = *c_.poiCombo;
    combo.Clear();
    for (const std::string& n : files_.pois.List()) combo.AddItem(n);
    combo.SetText(name);
  }
  poi_edit_index_ = 0;
  poi_edit_text_.clear();
  c_.poiText->SetText("");
  // The chosen name, possibly empty, is kept in the settings, which LeavePoiCombo later writes.
  settings_.PoiFileName = name;
  e.hide();
  controller_.PrepareAndDraw();
}

void MapTools::PoiCancel() {
  if (c_.poiEditor == nullptr) return;
  poi_edit_index_ = 0;
  poi_edit_text_.clear();
  c_.poiText->SetText("");
  c_.poiEditor->hide();
  // Ends the drawing without redrawing, as nothing in the POI file changed.
  controller_.FinishDrawing();
}

void MapTools::PoiOpenLink() {
  if (c_.poiEditor == nullptr) return;
  const auto link = PoiLink(c_.poiText->Text());
  if (!link) return;
  const std::string target = Cp1252ToUtf8(*link);
  // Links are checked in UTF-8, but the message shows them as the text holds them.
  if (const LinkRefusal why = WhyLinkRefused(target); why != LinkRefusal::None) {
    platform::MsgBox("LINK NOT OPENED: " + *link + "\r\n" + LinkRefusalText(why, settings_.LanguageSetting), "ZEBLON",
                     platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
    return;
  }
  platform::OpenDocumentOrSay(Opener(), target, "ZEBLON");
}

void MapTools::ChoosePoiFile(const std::string& chosen, bool enter) {
  platform::ComboBox& combo = *c_.poiCombo;
  std::string& current = settings_.PoiFileName;
  const int mode = display_.state().PoiDisplayMode;
  // Rebuilds the list from the folder while keeping the typed text, which Clear would otherwise
  // erase.
  const auto rebuild = [&] {
    const std::string keep = combo.Text();
    combo.Clear();
    for (const std::string& n : files_.pois.List()) combo.AddItem(n);
    combo.SetText(keep);
  };
  EnsureFolders();
  // A click picks only from files that exist: an empty pick, the current file or an unlisted name
  // sets the combo back and loads nothing.
  if (!enter) {
    if (chosen.empty() || ComboName(chosen) == ComboName(current)) return;
    rebuild();
    combo.SetText(chosen);
    std::vector<std::string> list;
    for (int i = 0; i < combo.ListCount(); ++i) list.push_back(combo.List(i));
    if (!Listed(list, chosen)) {
      controller_.FinishDrawing();
      combo.SetText(ComboName(current));
      controller_.FocusMap();
      return;
    }
    current = ComboName(chosen);
    controller_.FocusMap();
    files_.pois.Load(current);
    if (mode != 0) controller_.PrepareAndDraw();
    return;
  }
  // Enter can name a new file: a listed name loads it, any other name creates it.
  const std::string name = ComboName(chosen);
  combo.SetText(name);
  if (name.empty() || name == ComboName(current)) {
    controller_.FocusMap();
    return;
  }
  if (Listed(files_.pois.List(), name)) {
    current = name;
    files_.pois.Load(name);
  } else {
    std::string refusal;
    // A refused creation is reported, but the name still becomes the current file.
    if (!files_.pois.Create(name, &refusal))
      platform::MsgBox(refusal + " !", "ZEBLON", platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
    current = name;
    combo.Clear();
    for (const std::string& n : files_.pois.List()) combo.AddItem(n);
    controller_.FinishDrawing();
  }
  combo.SetText(name);
  controller_.FocusMap();
  // The map is redrawn only while POIs are shown.
  if (mode != 0) controller_.PrepareAndDraw();
}

void MapTools::LeavePoiCombo() {
  controller_.FinishDrawing();
  // ComboName normalises the stored name, and the combo shows that form.
  settings_.PoiFileName = ComboName(settings_.PoiFileName);
  c_.poiCombo->SetText(settings_.PoiFileName);
  writer_.Write();  // the main cycle starts with it
}

// ---------------------------------------------------------------------------
// TRK files

void MapTools::ChooseTrackFile(const std::string& chosen) {
  platform::ComboBox& combo = *c_.trackCombo;
  std::string& current = settings_.TrackFileName;
  // Empty picks and the current file are ignored before the folder is read.
  if (chosen.empty() || ComboName(current) == ComboName(chosen)) return;
  EnsureFolders();
  combo.Clear();
  for (const std::string& n : files_.tracks.List()) combo.AddItem(n);
  combo.SetText(chosen);
  std::vector<std::string> list;
  for (int i = 0; i < combo.ListCount(); ++i) list.push_back(combo.List(i));
  // A name not in the folder's list sets the combo back to the current file.
  if (!Listed(list, combo.Text())) {
    controller_.FinishDrawing();
    combo.SetText(ComboName(current));
    controller_.FocusMap();
    return;
  }
  current = ComboName(combo.Text());
  controller_.FocusMap();
  files_.tracks.Load(current);
  // Redraws only while the GPS track checkbox is checked.
  if (c_.track->Value() == 1) controller_.PrepareAndDraw();
}

void MapTools::StepTrackFile(int step) {
  platform::ComboBox& combo = *c_.trackCombo;
  std::vector<std::string> list;
  for (int i = 0; i < combo.ListCount(); ++i) list.push_back(combo.List(i));
  // NeighbourEntry gives the entry `step` places from the combo's current text in the combo's own
  // list; none means the step does nothing.
  const auto next = NeighbourEntry(list, combo.Text(), step);
  if (!next) return;
  combo.SetText(list[*next]);
  ChooseTrackFile(list[*next]);
  // A step is a full choice: the file is loaded and the settings are written at once, as when the
  // user leaves the combo.
  LeaveTrackCombo();
}

void MapTools::LeaveTrackCombo() {
  controller_.FinishDrawing();
  settings_.TrackFileName = ComboName(settings_.TrackFileName);
  c_.trackCombo->SetText(settings_.TrackFileName);
  writer_.Write();  // the main cycle starts with it
}

void MapTools::CentreOnTrackEnd() {
  const auto end = TrackEnd(files_.tracks.lines());
  if (!end) return;  // no track loaded: nothing to centre on
  TakeCentre(end->north, end->east);
}

}  // namespace zeblon::map
