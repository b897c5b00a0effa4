// The map's periphery: the sun curve on the right button, the right-click finders,
// the picture viewer, the outside maps and the map save (the function keys F1 and
// F3 to F10, READ, SAVE and the globe button), the POI file combo with the POI
// editor, and the TRK file choice with its frame.
//
// MapTools only wires: the work is done by the plain modules (finders.h,
// outside_maps.h, picture_page.h, poi_file.h, track_files.h) and the sun curve
// picture. It changes the map through its named changes (the centre, the
// centring and picture modes), the user's POI and TRK files (UserFiles, which the
// map reads through its inputs), and redraws, focuses and ends a drawing through
// the map's controller.
//
// The window hands the tools their controls (ToolControls), the shared services
// they use (the main cycle's pause, the settings file's writer, the INFO panel's
// opener, the window's folders) and what else they need of the window through a
// port (ToolPort), as it does for the map's controller.
//
// Keystrokes into other programs' windows have no counterpart here: the web maps
// open in the desktop's browser (earlier web-map windows stay open), and the
// position read-backs (F5, F10) read the position or address that the user copied
// to the clipboard.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "map/map_controller.h"
#include "map/map_display.h"
#include "map/map_widget.h"
#include "map/poi_file.h"
#include "map/track_files.h"
#include "platform/controls.h"
#include "platform/process.h"
#include "reception/info_opener.h"
#include "reception/reception_state.h"
#include "settings/cycle_control.h"
#include "settings/settings.h"
#include "settings/settings_writer.h"
#include "settings/shell_state.h"

class QLabel;
class QMediaPlayer;
class QWidget;

namespace zeblon::map {

// The user's POI and TRK files: the current files' lines, which the map draws.
struct UserFiles {
  PoiStore pois;
  TrackFiles tracks;
};

// The tools' controls in the window (numbered object names in the comments).
struct ToolControls {
  platform::CommandButton* help = nullptr;          // Command57: F1, the help page
  platform::CommandButton* saveMap = nullptr;       // Command59
  platform::CommandButton* globe = nullptr;         // Command58: left the globe, right READ
  platform::ComboBox* trackCombo = nullptr;         // Combo1: the TRK file
  platform::ComboBox* poiCombo = nullptr;           // Combo2: the POI file
  platform::CheckBox* track = nullptr;              // Check14: the GPS track shown
  platform::CheckBox* directOnly = nullptr;         // Check24: the finder takes direct stations only
  platform::OptionButton* followUser = nullptr;     // Option1
  platform::OptionButton* followMoniOne = nullptr;  // Option2
  platform::Label* moniOneStamp = nullptr;          // Label9: the MONI 1 station's time
  // The picture viewer (Frame of the pictures) and its page, < > START MAP.
  platform::Frame* viewer = nullptr;
  QWidget* viewerPage = nullptr;                                               // WebBrowser2
  platform::CommandButton *picturePrevious = nullptr, *pictureNext = nullptr;  // Command29, Command30
  platform::CommandButton *videoStart = nullptr, *pictureCentre = nullptr;     // Command70, Command71
  // The POI editor: its text, OK, CANCEL, POS= CENTER and OPEN LINK.
  platform::Frame* poiEditor = nullptr;
  platform::TextBox* poiText = nullptr;                                    // Text4
  platform::CommandButton *poiOk = nullptr, *poiCancel = nullptr;          // Command26, Command22
  platform::CommandButton *poiToCentre = nullptr, *poiOpenLink = nullptr;  // Command64, Command67
  // The TRK file stepping (Frame10): < >.
  platform::Frame* trackPanel = nullptr;
  platform::CommandButton *trackPrevious = nullptr, *trackNext = nullptr;  // Command68, Command69
};

// A document or link handed to the desktop's opener, which returns at once (the
// window takes the next key while a viewer runs); true when it was handed over. A
// document that no program opens is said or passed over as `unopened` asks.
using DocumentOpener = std::function<bool(const std::string& path, platform::Unopened unopened)>;

// What the tools need of the window: the station switches the finder takes.
class ToolPort {
 public:
  virtual ~ToolPort() = default;
  virtual int MoniAllDisplayLevel() const = 0;
  virtual int StationFilterMask() const = 0;
};

class MapTools : public QObject, private MapPressTools, private MapPictureSteps {
  Q_OBJECT
 public:
  // `controller` redraws the map, gives it the focus and ends a drawing;
  // `settings` gives the folders, the language and the offset and keeps the chosen
  // POI and TRK files; `reception` the stations the finder looks at; `shell` the
  // program and data folders; `files` the POI and TRK lines, changed here; `writer`
  // the settings file, written with a chosen POI or TRK file; `info` the INFO
  // panel, opened on a found station and closed when none is found; `cycle` the
  // main cycle, paused while the user works with a tool; `open_document` the
  // desktop's opener of documents and links, held by reference and called as it is
  // at each opening.
  MapTools(MapDisplay& display, MapWidget& widget, MapController& controller, Settings& settings,
           const reception::ReceptionState& reception, const ShellState& shell, UserFiles& files,
           const ToolControls& controls, SettingsWriter& writer, reception::InfoOpener& info, CycleControl& cycle,
           const DocumentOpener& open_document, ToolPort& port);
  ~MapTools() override;

  // F1 and F3 to F10 (key codes 112, 114 … 121); false for another key.
  bool FunctionKey(int key_code);

  // The pieces, callable on their own (the handlers call them).
  bool Find() override;
  void ShowSunCurve(bool open);
  void ShowPositionPicture();
  void StepPicture(int step);
  void CentreAtPicture();
  // The viewer hidden, its video stopped, picture mode left (the centre stays).
  void ClosePictureViewer();
  void ShowInWebMap(int which);  // 0 Google Maps, 1 Swedish, 2 Norwegian, 3 Finnish
  void ShowInGlobe();
  bool ReadPositionFromClipboard(bool web_map_address);
  void SaveMap();
  void PoiOk();
  void PoiCancel();
  void PoiOpenLink();
  void ChoosePoiFile(const std::string& chosen, bool enter);
  void ChooseTrackFile(const std::string& chosen);
  void StepTrackFile(int step);
  void CentreOnTrackEnd();

  const PoiStore& pois() const { return files_.pois; }
  const TrackFiles& tracks() const { return files_.tracks; }
  QLabel* sunCurve() const { return picture4_; }
  QLabel* pictureView() const { return picture_view_; }
  // The video player of the viewer (nothing where Qt Multimedia is not built).
  QMediaPlayer* videoPlayer() const { return player_; }
  int pictureIndex() const { return picture_index_; }
  long poiEditIndex() const { return poi_edit_index_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // A press on the map's questions.
  void SunCurve(bool open) override { ShowSunCurve(open); }
  bool SunCurveOpen() const override;
  std::string PictureName() const override;
  void LeftPictureMode() override { ClosePictureViewer(); }
  // The drawing's questions.
  void HideSunCurve() override;
  void ShowPicture() override { ShowPositionPicture(); }

  void Wire();
  void Unwire();
  void EnsureFolders();
  void PlayVideo(const std::string& path);
  void StopVideo();
  void TakeCentre(double north, double east);
  void LeaveTrackCombo();
  void LeavePoiCombo();
  std::string AppFolder() const;
  // The desktop's opener for what the user asked to read (the help page, a POI's
  // link): a document that no program opens is said.
  std::function<bool(const std::string&)> Opener();

  MapDisplay& display_;
  MapWidget& widget_;
  MapController& controller_;
  Settings& settings_;
  const reception::ReceptionState& reception_;
  const ShellState& shell_;
  UserFiles& files_;
  ToolControls c_;
  SettingsWriter& writer_;
  reception::InfoOpener& info_;
  CycleControl& cycle_;
  const DocumentOpener& open_document_;
  ToolPort& port_;
  QLabel* picture4_ = nullptr;      // the sun curve
  QLabel* track_text_ = nullptr;    // a track point's time at the mouse pointer
  QLabel* picture_view_ = nullptr;  // the picture in the viewer
  QMediaPlayer* player_ = nullptr;  // a video in the viewer
  QWidget* video_view_ = nullptr;
  int picture_index_ = 0;
  // The refusal of the picture page's last write that was told ("" after a write
  // that worked): the viewer writes the page anew at every redraw, and says a
  // refusal once.
  std::string picture_page_refusal_;
  long poi_edit_index_ = 0;
  std::string poi_edit_text_;
};

}  // namespace zeblon::map
