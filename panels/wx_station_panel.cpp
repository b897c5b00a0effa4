/*
 * Builds the weather-station frame with nine reading rows, an empty remark row, a grey 159 by 159
 * picture and a close button, then fills it from a record. ShowForRecord checks the record's
 * symbol to decide whether the frame shows at all. Unless the user closed the frame, it passes the
 * record on to ShowStation, which sets the title from the record's stamp and redraws the picture.
 * Only when a report was drawn does ShowStation write each reading after its words. The close
 * button, ShowForRecord and the header's AllowShowingAgain all share the closed_by_user_ flag.
 */
#include "panels/wx_station_panel.h"

#include <QPixmap>

#include "platform/program_fonts.h"
#include "reception/station_record.h"
#include "stations/station_layers.h"
#include "stations/wx_report.h"

namespace zeblon::panels {
namespace {

// The words before each reading (the same in every language).
constexpr const char* kWords[] = {"WIND DIR   deg:",
                                  "WIND SPEED m/s:",
                                  "GUST SPEED m/s:",
                                  "TEMPERATURE \xB0"
                                  "C:",
                                  "RAIN 24 h   mm:",
                                  "RAIN TODAY  mm:",
                                  "RAIN  1 h   mm:",
                                  "HUMIDITY     %:",
                                  "PRESSURE   hPa:"};

// The design caption: the words with one blank more before the unit.
std::string DesignCaption(const std::string& words) {
  std::string s = words;
  // Inserts a second blank before the last one, so "WIND DIR   deg:" becomes "WIND DIR    deg:";
  // words without any blank come back unchanged.
  const std::size_t blank = s.rfind(' ');
  if (blank != std::string::npos) s.insert(blank, " ");
  return s;
}

}  // namespace

WxStationPanel::WxStationPanel(QWidget* parent)
    : platform::Frame(parent, "Frame15", "WX STATION"), picture_(159, 159, QImage::Format_RGB32) {
  setAutoFillBackground(true);
  // The ten rows start at top 24, 16 pixels apart, so the last ends at 24 + 16 × 9 + 15 = 183. The
  // 159-pixel picture placed at 24 also ends at 183, inside the 193-pixel frame.
  platform::Place(this, 0, 0, 353, 193);
  const char* names[] = {"Label29", "Label30", "Label31", "Label32", "Label35",
                         "Label33", "Label34", "Label36", "Label37", "Label38"};
  platform::Label** labels[] = {&Label29, &Label30, &Label31, &Label32, &Label35,
                                &Label33, &Label34, &Label36, &Label37, &Label38};
  // The readings stand right-aligned in five characters: a fixed-pitch font
  // keeps them in one column.
  const QFont fixed = platform::FixedPitchFont(12);
  // Row i shows kWords[i]; the tenth row, the remark, starts empty.
  for (int i = 0; i < 10; ++i) {
    *labels[i] = new platform::Label(this, names[i], i < 9 ? DesignCaption(kWords[i]) : std::string());
    (*labels[i])->setFont(fixed);
    platform::Place(*labels[i], 8, 24 + 16 * i, 169, 15);
  }
  Picture2 = new platform::PictureBox(this, "Picture2");
  platform::Place(Picture2, 184, 24, 159, 159);
  picture_.fill(QColor(224, 224, 224));
  Picture2->setPixmap(QPixmap::fromImage(picture_));
  Command15 = new platform::CommandButton(this, "Command15", "x");
  platform::Place(Command15, 329, 4, 18, 16);
  // The flag is set before OnClosed runs, so the handler already sees ClosedByUser() true.
  Command15->OnClick = [this] {
    hide();
    closed_by_user_ = true;
    if (OnClosed) OnClosed();
  };
  hide();  // opened by the INFO panel
}

bool WxStationPanel::ShowForRecord(const std::string& infoCall, const std::string& infoRecord, int colourDepth) {
  if (reception::RecordView(infoRecord).SymbolCode() != '_') {  // no weather station
    hide();
    return false;
  }
  // Still returns true, so the caller treats the record as a report, but the window stays hidden.
  if (closed_by_user_) return true;
  show();
  raise();
  ShowStation(infoCall, infoRecord, colourDepth);
  return true;
}

void WxStationPanel::ShowStation(const std::string& infoCall, const std::string& wxRecord, int colourDepth) {
  std::string stamp(reception::RecordView(wxRecord).Stamp());  // YYMMDD HHMM
  // Padding to 11 characters keeps substr(7, 4) in range for a short or empty stamp; a longer
  // stamp is cut. "YYMMDD HHMM" becomes "20YY-MM-DD HHMM" in the title.
  stamp.resize(11, ' ');
  SetCaption("WX STATION  " + infoCall + "  20" + stamp.substr(0, 2) + "-" + stamp.substr(2, 2) + "-" +
             stamp.substr(4, 2) + " " + stamp.substr(7, 4));
  const bool report = stations::DrawWxStationPicture(picture_, wxRecord, colourDepth);
  // The image is converted again after each drawing, because the picture box shows its own pixmap
  // and not picture_ itself.
  Picture2->setPixmap(QPixmap::fromImage(picture_));
  // Without a report the title and picture change, but the labels keep the last readings shown.
  if (!report) return;
  const auto wx = stations::DecodeWxReport(wxRecord);
  const stations::WxReading* readings[] = {&wx->windDirection, &wx->windSpeed,       &wx->gustSpeed,
                                           &wx->temperature,   &wx->rainLast24Hours, &wx->rainToday,
                                           &wx->rainLastHour,  &wx->humidity,        &wx->pressure};
  platform::Label* labels[] = {Label29, Label30, Label31, Label32, Label35, Label33, Label34, Label36, Label37};
  // Index i pairs kWords, the label in top-to-bottom order and the reading, so Label35 gets rain
  // 24 h. These captions use kWords without the design's extra blank.
  for (int i = 0; i < 9; ++i) labels[i]->SetCaption(std::string(kWords[i]) + readings[i]->text);
  Label38->SetCaption(wx->remark);
  if (OnReportShown) OnReportShown();
}

}  // namespace zeblon::panels
