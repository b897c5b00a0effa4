/*
 * Draws every station of the MONI ALL log on the map, one pass per render call. ReadSlots
 * refreshes the cached fields and pixel positions of the slots. GroupByCall then chains the slots
 * of each call into one list through next_ and marks each call's newest slot in newestOf_. render
 * turns those marks into the drawing order, FindLabels lays out each station's labels, and
 * DrawStation draws the track, marker, symbol and labels. The calls must come in that order, since
 * each step reads the vectors the one before it fills.
 */
#include "stations/moni_all_layer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geodesy/text.h"
#include "reception/station_record.h"
#include "stations/pixel_writer.h"
#include "stations/wx_pictures.h"

namespace zeblon::stations {

using map::MapPen;
using map::MapView;
using reception::RecordView;

namespace {

// Each axis is tested on its own, so a point at (2000, 0) counts as off the picture even though y
// is 0.
bool Visible(int x, int y) { return std::abs(x) < 1900 && std::abs(y) < 1900; }

// Function-local statics: each colour is built once, on first use, and is shared by every pass and
// station.
const Paint& RadioPaint() {
  static const Paint p(ToQColor(kStationColour));
  return p;
}
const Paint& InternetPaint() {
  static const Paint p(ToQColor(kInternetStationColour));
  return p;
}
const Paint& WhitePaint() {
  static const Paint p(kWhite);
  return p;
}

}  // namespace

// now_ may be empty; ReadSlots then uses a default-constructed LocalTime.
MoniAllLayer::MoniAllLayer(const reception::StationStore& stations, const reception::AlarmRecord& alarm,
                           const std::string& watchedCall, const StationDrawSettings& settings,
                           const SymbolSheets& sheets, std::function<reception::LocalTime()> now,
                           const reception::SymbolTable& table)
    : store_(stations),
      alarm_(alarm),
      watchedCall_(watchedCall),
      settings_(settings),
      sheets_(sheets),
      now_(std::move(now)),
      table_(table) {}

// Reads the slots whose records changed since the pass before and places every
// slot on the picture.
void MoniAllLayer::ReadSlots(int count, const MapView& view) {
  // One projection serves every slot of the pass, so tracks and markers stay consistent with each
  // other.
  const MapView::MarkerPixels pixels = view.Markers();
  // When there is no valid clock date, the stamp is empty, every age becomes nothing, and
  // GreyOfAge turns each report black.
  const std::optional<long> now = MinuteStamp(now_ ? now_() : reception::LocalTime{});
  const bool greys = settings_.moniAllLevel == 1;
  // The first callback fills the fields that depend only on the record. The second runs again for
  // the view and clock, which can change while the record stays the same.
  slots_.Update(
      store_.MoniAll(), count,
      [&](Slot& s, std::string_view bytes) {
        const RecordView r(bytes);
        s.north = r.NorthKm();
        s.east = r.EastKm();
        s.stamp = MinuteStamp(r);
        // GroupByCall uses this hash only as the starting bucket; equality is still decided by
        // comparing the call texts.
        s.callHash = TextHash(r.CallView());
        // A report with an empty via path counts as direct, which is what the directOnly switch
        // keeps.
        s.direct = r.ViaView().empty();
        s.internet = r.ViaFromInternet();
        s.object = r.IsObject();
        s.messaging = r.Messaging();
        s.stationClass = StationClassOf(r, table_);
        s.symbolIndex = 0;
        const std::string_view row = SymbolRowOf(r.SymbolView(), table_, &s.symbolIndex);
        // Objects always take marker class 3, whatever their symbol; DrawStation's switch reads
        // this value.
        s.markerClass = s.object ? 3 : reception::SymbolClassOf(row);
      },
      [&](Slot& s) {
        s.x = static_cast<int>(pixels.X(s.east));
        s.y = static_cast<int>(pixels.Y(s.north));
        // Above level 1, grey keeps its old value, but DrawStation paints white at those levels
        // anyway.
        if (greys) s.grey = ToQColor(GreyOfAge(AgeBetween(s.stamp, now))).rgba();
      });
}

// The reports of every call, found through a table of the calls open-addressed
// by their bytes: no text is copied.
void MoniAllLayer::GroupByCall(int count) {
  stations_.clear();
  // Slots are numbered from 1, so 0 in next_ ends a chain.
  next_.assign(static_cast<std::size_t>(count) + 1, 0);
  // -1 marks a slot that is not the newest of any call.
  newestOf_.assign(static_cast<std::size_t>(count) + 1, -1);
  // The size is a power of two, so `& (size - 1)` acts as the modulo, and the table is never more
  // than half full. For example, count 100 grows the size 64 → 128 → 256.
  std::size_t size = 64;
  while (size < 2 * static_cast<std::size_t>(count)) size *= 2;
  hash_.assign(size, -1);
  for (int i = 1; i <= count; ++i) {
    const Slot& slot = slots_[i];
    const std::string_view call = RecordView(slots_.Bytes(i)).CallView();
    // A report without a call joins no station and is never drawn.
    if (call.empty()) continue;
    // Linear probing: a bucket holding a different call sends the search on to the next bucket,
    // wrapping at the end.
    std::size_t at = slot.callHash & (size - 1);
    while (hash_[at] >= 0 && stations_[static_cast<std::size_t>(hash_[at])].call != call) at = (at + 1) & (size - 1);
    if (hash_[at] < 0) {
      hash_[at] = static_cast<int>(stations_.size());
      // A new call starts a chain whose first and last slot are both i.
      stations_.push_back({call, i, i});
    } else {
      Station& s = stations_[static_cast<std::size_t>(hash_[at])];
      // Slots are visited in rising order, so each chain runs in slot order and last is always its
      // highest slot.
      next_[static_cast<std::size_t>(s.last)] = i;
      s.last = i;
    }
  }
  // render walks the slots upward and meets each station at its newest slot through this table.
  for (std::size_t k = 0; k < stations_.size(); ++k)
    newestOf_[static_cast<std::size_t>(stations_[k].last)] = static_cast<int>(k);
}

// Lays out the labels the stations of the drawing order can show where they
// can be seen (a label is laid out once and kept).
void MoniAllLayer::FindLabels(const MapView& view, const QPaintDevice* device) {
  const int level = settings_.moniAllLevel;
  // Levels 3 and 5 show the call with via, symbol, comment and time; levels 2 and 4 show only the
  // call.
  const bool longLabel = level == 3 || level == 5;
  for (int k : order_) {
    Station& station = stations_[static_cast<std::size_t>(k)];
    station.label = station.alarmLabel = -1;
    // Where the station is drawn: its newest report that the direct-only switch lets through.
    const Slot *at = nullptr, *first = nullptr;
    // This is the same walk and directOnly test as DrawStation's, so the label sits at the point
    // where the marker is drawn.
    for (int slot = station.first; slot != 0; slot = next_[static_cast<std::size_t>(slot)]) {
      const Slot& s = slots_[slot];
      if (settings_.directOnly && !s.direct) continue;
      if (!first) first = &s;
      at = &s;
    }
    // The class of its first such report hides it.
    if (!at || (settings_.filterMask & FilterBitOf(first->stationClass)) == 0) continue;
    // At levels 4 and 5, level / 4 is 1, so the label starts 6 pixels further right to clear the
    // symbol picture. DrawStation repeats this formula.
    const int left = at->x + 8 + 6 * (level / 4);
    const RecordView newest(slots_.Bytes(station.last));
    // An empty alarm call matches no station.
    const bool alarmed = !alarm_.call.empty() && alarm_.call == station.call;
    // text_ is built only when the long label or the alarm label needs it. The "_" after the call
    // marks an object.
    if (longLabel || alarmed) {
      text_.assign(station.call);
      text_ += slots_[station.last].object ? "_" : " ";
      text_ += newest.ViaView();
      text_ += ' ';
      text_ += newest.SymbolView();
      text_ += ' ';
      text_ += newest.CommentView();
    }
    auto find = [&](std::string_view text) {
      // A label that is empty or lies wholly off the view gets -1 and is never drawn; otherwise it
      // gets its index in the cache.
      if (text.empty() || !LabelCache::Touches(left, at->y, text.size(), view.widthPx, view.heightPx)) return -1;
      return labels_.Find(text, device);
    };
    // Level 1 has no name label, but an alarmed station still gets its alarm label below.
    if (level >= 2) {
      if (longLabel) {
        std::string text = text_;
        text += ' ';
        text += newest.HourText();
        text += ':';
        text += newest.MinuteText();
        station.label = find(TrimView(text));
      } else {
        station.label = find(station.call);
      }
    }
    // At long levels the alarm label is the long text without the time; otherwise it is the call
    // framed as "! CALL !".
    if (alarmed)
      station.alarmLabel = find(longLabel ? std::string(TrimView(text_)) : "! " + std::string(station.call) + " !");
  }
}

// Emptying slots_ makes the next pass read every record again rather than only the changed ones.
void MoniAllLayer::Forget() {
  drawn_.clear();
  order_.clear();
  stations_.clear();
  slots_ = {};
}

void MoniAllLayer::render(QPainter& painter, const MapView& viewIn) {
  drawn_.clear();  // the drawing order is rebuilt from the log at every pass
  // drawn_ is already cleared, so a disabled layer reports no drawn stations.
  if (settings_.moniAllLevel <= 0) return;
  const MapView view = viewIn.Normalised();
  // Slots run from 1 to count, with index 0 left unused, so count is held to size - 1. For
  // example, a log of 500 entries and a count of 700 give 499.
  const int count = std::clamp(store_.MoniAllCount(), 0, static_cast<int>(store_.MoniAll().size()) - 1);
  MapPen pen(painter, view.widthPx, view.heightPx);
  pen.SetColour(ToQColor(kStationColour));
  painter.setRenderHint(QPainter::Antialiasing, false);
  LineBatch lines(painter);
  // DrawStation is const and takes the view's size from these fields for its Touches test.
  width_ = static_cast<int>(view.widthPx);
  height_ = static_cast<int>(view.heightPx);
  ReadSlots(count, view);
  GroupByCall(count);

  // The calls by their newest slot: the station heard last is drawn last.
  order_.clear();
  for (int slot = 1; slot <= count; ++slot) {
    const int k = newestOf_[static_cast<std::size_t>(slot)];
    if (k < 0) continue;
    const Station& station = stations_[static_cast<std::size_t>(k)];
    if (station.call == watchedCall_) continue;  // drawn by the MONI 1 pass
    order_.push_back(k);
  }
  // drawn_ holds the calls in drawing order, one for each entry of order_.
  drawn_.resize(order_.size());
  for (std::size_t k = 0; k < order_.size(); ++k) drawn_[k].assign(stations_[static_cast<std::size_t>(order_[k])].call);

  // The label cache must be started with the painter's font before FindLabels measures any text.
  labels_.Begin(painter.font());
  FindLabels(view, painter.device());
  for (int k : order_) DrawStation(pen, lines, stations_[static_cast<std::size_t>(k)]);
  // Leaves the pen yellow for whatever paints after this layer.
  pen.SetColour(map::kMapYellow);
}

void MoniAllLayer::DrawStation(MapPen& pen, LineBatch& lines, const Station& station) const {
  const int level = settings_.moniAllLevel;
  const Slot& newest = slots_[station.last];
  const std::string_view call = station.call;
  // The first report that passes the directOnly test fixes the class, and the filter test happens
  // once, on it. Each later report extends the track from the point before it.
  bool classKnown = false, any = false, moved = false;
  int cls = 1;
  int x = 0, y = 0, px = 0, py = 0;
  const Paint* colour = &RadioPaint();
  QRgb grey = WhitePaint().argb;
  for (int slot = station.first; slot != 0; slot = next_[static_cast<std::size_t>(slot)]) {
    const Slot& r = slots_[slot];
    if (settings_.directOnly && !r.direct) continue;
    const Paint& c = r.internet ? InternetPaint() : RadioPaint();
    const QRgb g = level == 1 ? r.grey : WhitePaint().argb;
    if (!classKnown) {
      classKnown = true;
      cls = r.stationClass;
      // A filtered class returns before any line is drawn.
      if ((settings_.filterMask & FilterBitOf(cls)) == 0) return;
    }
    x = r.x;
    y = r.y;
    // The first point starts its band at itself, so it draws no segment.
    if (!any) {
      px = x;
      py = y;
    }
    any = true;
    colour = &c;
    grey = g;
    // With mobile filter 2, a class-0 report at the same pixel as the one before is skipped, and
    // moved records that the position changed at least once.
    if (settings_.mobileFilter == 2 && cls == 0) {
      if (x == px && y == py) continue;
      moved = true;
    }
    // Objects (class 3) get no track lines. Segments that fall wholly outside the view, allowing a
    // 2-pixel margin, are not drawn.
    if (cls != 3 && Touches(px, py, x, y, 2, width_, height_))
      lines.Stretch(px, py, x, y, c, Paint(QColor::fromRgba(g)));
    px = x;
    py = y;
  }
  // x and y now hold the last passing report, which is the point where the marker and labels go.
  if (!any || call.empty() || !Visible(x, y)) return;
  const Paint& col = *colour;
  const Paint greyPaint(QColor::fromRgba(grey));
  const int markerClass = newest.markerClass;
  const bool hiddenMobile = settings_.mobileFilter == 2 && !moved;

  // Marker at levels 1 to 3 ("WX" is level 1).
  if (level <= 3) {
    // Marker classes: 0 banded diamond, 1 nested squares, 2 rings, 3 rings with a stem and dot.
    // Any other class is weather, drawn as rings with a bar and the optional diagram.
    switch (markerClass) {
      case 0:
        if (!hiddenMobile) lines.BandedDiamond(x, y, col, greyPaint);
        break;
      case 1:
        for (int i = 1; i <= 5; ++i) {
          lines.SetColour(i == 3 ? greyPaint : col);
          lines.Square(x, y, i);
        }
        break;
      case 2:
        for (int i = 1; i <= 6; ++i) lines.Ring(pen, x, y, i, (i == 3 || i == 4) ? greyPaint : col);
        break;
      case 3:
        for (int i = 1; i <= 6; ++i) lines.Ring(pen, x, y, i, i == 4 ? greyPaint : col);
        lines.SetColour(greyPaint);
        lines.Line(x, y, x, y + 3);
        lines.Point(x, y - 2);
        break;
      default:  // weather
        for (int i = 1; i <= 6; ++i) lines.Ring(pen, x, y, i, i == 4 ? greyPaint : col);
        lines.SetColour(greyPaint);
        lines.Line(x - 4, y, x + 4, y);
        if (settings_.wxLevel) DrawWxDiagram(pen.painter(), x, y, slots_.Bytes(station.last), settings_.colourDepth);
        break;
    }
  }
  // A class-0 station that never moved under filter 2 gets no symbol, label, messaging mark or
  // alarm label.
  if (settings_.mobileFilter == 2 && cls == 0 && !moved) return;

  // Symbol picture at levels 4 and 5.
  if (level >= 4) {
    sheets_.PaintCell(pen.painter(), newest.symbolIndex, x - 11, y - 10);
    const std::string_view symbol = RecordView(slots_.Bytes(station.last)).SymbolView();
    // The symbol's third character is its overlay, drawn in black over the picture.
    if (symbol.size() >= 3) {
      const QColor keep = pen.Colour();
      pen.SetColour(kBlack);
      pen.Text(x - 4, y - 7, symbol.substr(2, 1));
      pen.SetColour(keep);
    }
  }

  const int left = x + 8 + 6 * (level / 4);
  if (level >= 2 && station.label >= 0) labels_.Draw(pen, lines, left, y, station.label, col, greyPaint);
  // The messaging square appears only at levels 2 and 3, and never for objects.
  if ((level == 2 || level == 3) && newest.messaging && markerClass != 3) {
    static const Paint green(ToQColor(kMessagingGreen));
    lines.SetColour(green);
    lines.Square(x, y, 1);
  }
  if (station.alarmLabel >= 0) {
    static const Paint orange(ToQColor(kAlarmOrange)), black(kBlack);
    labels_.Draw(pen, lines, left, y, station.alarmLabel, orange, black);
  }
}

}  // namespace zeblon::stations
