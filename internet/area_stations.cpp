#include "internet/area_stations.h"

#include <algorithm>
#include <cmath>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "geodesy/geodesy.h"
#include "geodesy/text.h"
#include "internet/internet_pass.h"
#include "settings/text_files.h"

namespace zeblon::internet {
namespace {

bool Digits(std::string_view s, std::size_t at, std::size_t n, int& out) {
  if (at + n > s.size()) return false;
  out = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

std::string Text(const QJsonValue& v) { return Utf8ToCp1252(v.toString().toStdString()); }

// A coordinate as the service writes it: a number, or a number in quotes.
bool Coordinate(const QJsonValue& v, double& out) {
  if (v.isDouble()) {
    out = v.toDouble();
    return true;
  }
  if (!v.isString()) return false;
  const std::string t = Trim(Text(v));
  if (t.empty()) return false;
  out = LeadingNumber(t);
  return true;
}

// A symbol character: the first of its text ("\/" in the answer reads "/").
bool SymbolChar(const QJsonValue& v, char& out) {
  const std::string t = Text(v);
  if (t.empty()) return false;
  out = t[0];
  return true;
}

// One station object; false for an object, a call with a blank, or a key missing.
bool StationOf(const QJsonObject& o, AreaStation& st) {
  st = AreaStation{};
  st.call = Text(o.value("callsign"));
  if (st.call.empty() || st.call.find(' ') != std::string::npos) return false;
  if (o.value("type").toString() == QLatin1String("O")) return false;
  const std::string received = Text(o.value("posreceived"));
  if (received.size() < 19) return false;
  st.date = received.substr(0, 10);
  st.time = received.substr(11, 8);
  if (!Coordinate(o.value("lat"), st.latitude) || !Coordinate(o.value("lon"), st.longitude)) return false;
  if (!SymbolChar(o.value("symbolcode"), st.code) || !SymbolChar(o.value("symboltable"), st.table)) return false;
  if (st.table != '/' && st.table != '\\') {
    st.overlay = st.table;
    st.table = '\\';
  }
  return true;
}

// Every object that carries a "callsign", in the order of the answer, wherever it
// stands (the answer's array, or an array inside an object).
void CollectStations(const QJsonValue& v, std::vector<AreaStation>& out) {
  if (v.isArray()) {
    for (const QJsonValue& e : v.toArray()) CollectStations(e, out);
  } else if (v.isObject()) {
    const QJsonObject o = v.toObject();
    if (o.contains("callsign")) {
      AreaStation st;
      if (StationOf(o, st)) out.push_back(st);
      return;
    }
    for (const QJsonValue& e : o) CollectStations(e, out);
  }
}

// The arrays and objects open at a place of a JSON text, followed character by
// character (brackets inside strings do not count).
class JsonNesting {
 public:
  // Takes the next character; true when it closed an element of an array (an
  // array or object whose container is an array).
  bool Next(char c) {
    if (inString_) {
      if (escaped_)
        escaped_ = false;
      else if (c == '\\')
        escaped_ = true;
      else if (c == '"')
        inString_ = false;
      return false;
    }
    if (c == '"') {
      inString_ = true;
    } else if (c == '[' || c == '{') {
      open_ += c;
    } else if ((c == ']' || c == '}') && !open_.empty()) {
      open_.pop_back();
      return !open_.empty() && open_.back() == '[';
    }
    return false;
  }
  // What closes everything open, innermost first.
  std::string Closing() const {
    std::string closing;
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) closing += *it == '[' ? ']' : '}';
    return closing;
  }

 private:
  std::string open_;
  bool inString_ = false, escaped_ = false;
};

// An answer cut short (or broken) at `end`: its beginning up to the last element
// of an array that ended before `end`, with what was still open closed after it;
// every station whole before the cut is in it. Empty when no element ended.
std::string WholeBeginning(std::string_view text, std::size_t end) {
  end = std::min(end, text.size());
  std::size_t last = 0;
  JsonNesting scan;
  for (std::size_t i = 0; i < end; ++i)
    if (scan.Next(text[i])) last = i + 1;
  if (last == 0) return {};
  JsonNesting kept;
  for (std::size_t i = 0; i < last; ++i) kept.Next(text[i]);
  return std::string(text.substr(0, last)) + kept.Closing();
}

QJsonDocument ParseJson(std::string_view text, QJsonParseError& error) {
  return QJsonDocument::fromJson(QByteArray(text.data(), static_cast<qsizetype>(text.size())), &error);
}

}  // namespace

std::vector<AreaStation> AreaStationsOf(std::string_view answer) {
  std::vector<AreaStation> out;
  QJsonParseError error{};
  QJsonDocument doc = ParseJson(answer, error);
  if (error.error != QJsonParseError::NoError) {
    // Cut short in transfer: the stations that came whole are kept.
    const std::string whole = WholeBeginning(answer, static_cast<std::size_t>(std::max(0, error.offset)));
    if (whole.empty()) return out;
    doc = ParseJson(whole, error);
    if (error.error != QJsonParseError::NoError) return out;
  }
  CollectStations(doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()), out);
  return out;
}

int ParseAreaStations(std::string answer, reception::ReceptionState& state, const reception::ReceptionPorts& ports,
                      InternetControls& controls, InfoNewestReport& infoPanel, const reception::SymbolTable& symbols) {
  const reception::ReceptionSettings& s = state.settings();
  const auto& log = state.stations.MoniAll();
  int added = 0;
  for (const AreaStation& st : AreaStationsOf(answer)) {
    if (!std::isfinite(st.latitude) || !std::isfinite(st.longitude) || std::fabs(st.latitude) > 90.0 ||
        std::fabs(st.longitude) > 180.0 || std::fabs(st.latitude) <= 0.01)
      continue;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    long long when = 0;
    if (st.date.size() < 10 || st.time.size() < 5 || !Digits(st.date, 0, 4, year) || !Digits(st.date, 5, 2, month) ||
        !Digits(st.date, 8, 2, day) || !Digits(st.time, 0, 2, hour) || !Digits(st.time, 3, 2, minute) ||
        !MinutesOf(year, month, day, hour, minute, when))
      continue;
    const double lat = (st.latitude > 0 ? 1 : -1) * std::fabs(st.latitude + 0.00005);
    const double lon = (st.longitude > 0 ? 1 : st.longitude < 0 ? -1 : 0) * std::fabs(st.longitude + 0.00005);
    double easting = std::nan(""), northing = std::nan("");
    geodesy::ConvertLatLonToUtm(lon, lat, s.mapCentralMeridian, easting, northing, s.mapFalseEasting);
    if (!std::isfinite(easting) || !std::isfinite(northing)) continue;
    if (northing > 9999990.0) northing = 9999990.0;
    const std::string position = reception::PositionPart(northing, easting);

    // Symbol: the last row of the table with this table and code (2 when none).
    std::size_t index = 2;
    for (std::size_t i = 0; i < symbols.size(); ++i)
      if (symbols[i].size() >= 2 && symbols[i][0] == st.table && symbols[i][1] == st.code) index = i;
    const std::string& row = symbols[index];

    reception::RecordParts parts;
    parts.date = st.date.substr(2, 2) + st.date.substr(5, 2) + st.date.substr(8, 2);
    parts.time = st.time.substr(0, 2) + st.time.substr(3, 2);
    parts.position = position.substr(0, 19);
    parts.call = reception::Printable(st.call.substr(0, 9));
    parts.via = "inet";
    parts.symbol = std::string{row.size() > 0 ? row[0] : ' ', row.size() > 1 ? row[1] : ' ',
                               reception::Printable(std::string(1, st.overlay))[0]};
    parts.symbolName = reception::SymbolNameOf(row);
    const std::string record = parts.Build(false);

    // Duplicates (same call, less than 2 minutes and 50 m apart) and older reports of a call.
    const reception::RecordView fresh(record);
    const std::string call = fresh.Call();
    const double north = fresh.NorthKm(), east = fresh.EastKm();
    const int timeOfDay = hour * 60 + minute;
    bool drop = false;
    for (int i = 1; i <= state.stations.MoniAllCount() && !drop; ++i) {
      const std::string& old = log[static_cast<std::size_t>(i)];
      const reception::RecordView stored(old);
      if (stored.CallView() != call) continue;
      long long then = 0;
      if (RecordMinutes(old, then) && std::llabs(then - when) < 2 && std::fabs(stored.NorthKm() - north) < 0.05 &&
          std::fabs(stored.EastKm() - east) < 0.05)
        drop = true;
      int oh = 0, om = 0;
      if (Digits(stored.Time(), 0, 2, oh) && Digits(stored.Time(), 2, 2, om) && timeOfDay < oh * 60 + om) drop = true;
    }
    if (drop) continue;

    state.stations.AddInOrder(record, s.moniAllLimit);
    ++added;
    reception::AppendToReportLogs(state, ports, record);
    const int count = state.stations.MoniAllCount();

    // INFO panel.
    const reception::InfoCursor& info = state.info;
    if (!info.Call().empty() && info.Call() != s.moniOneCall) {
      int last = 0;
      for (int i = 1; i <= count; ++i)
        if (reception::RecordView(log[static_cast<std::size_t>(i)]).CallView() == info.Call()) last = i;
      if (last > 0) {
        state.info.FollowReport(last, reception::InfoMode::MoniAll, log[static_cast<std::size_t>(last)]);
        if (info.Visible()) ports.info.ShowWxInfoForRecord(info.Record());
        ports.info.RefreshInfoPanel();
        if (info.Visible()) infoPanel.ShowNewestReport();
      }
    }
  }
  controls.HideNotice();
  ports.map.DrawMap();
  return added;
}

}  // namespace zeblon::internet
