/*
 * Runs the main window's web traffic on two fetchers. pageLoader_ carries raw-packet polls, send
 * pages and the ionosphere pages, and each answer is routed by ClassifyPage on its URL;
 * areaLoader_ carries only the area query. Each Start step stops the cycle, shows the wait pointer
 * and a notice before its request. The raw and area receivers undo this through FinishRawPage or
 * EndAreaQuery. The ionosphere update asks for the magnetogram first, then the bulletin when that
 * load fails or its parse asks for it.
 */
#include "internet/web_requests.h"

#include <cmath>

#include "geodesy/text.h"
#include "internet/area_stations.h"

namespace zeblon::internet {

WebRequests::WebRequests(reception::ReceptionState& state, const reception::ReceptionPorts& ports,
                         reception::ChatPanel& chat, InternetSwitchState& switches, IonoState& iono,
                         CycleControl& cycle, InternetControls& controls, InternetWindow& window,
                         WaitPointer& waitPointer, InfoNewestReport& info, WebSources sources)
    : st_(state),
      ports_(ports),
      chat_(chat),
      sw_(switches),
      iono_(iono),
      cycle_(cycle),
      controls_(controls),
      window_(window),
      wait_(waitPointer),
      info_(info),
      sources_(std::move(sources)) {
  pageLoader_.onPageComplete = [this](const std::string& url, const std::string& text) { PageComplete(url, text); };
  pageLoader_.onNavigateError = [this](const std::string& url, const std::string&) { NavigateError(url); };
  areaLoader_.onPageComplete = [this](const std::string&, const std::string& text) { AreaAnswer(text); };
  areaLoader_.onNavigateError = [this](const std::string&, const std::string&) {
    // A failed area query still counts as made, so AreaPollDue waits for the next 4-minute bucket
    // instead of retrying on every tick.
    sw_.lastAreaRequestHhmm = HhmmOf(ports_.window.Now());
    EndAreaQuery();
  };
}

std::string WebRequests::Clock() const {
  const reception::LocalTime t = ports_.window.Now();
  return TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
}

bool WebRequests::RawPollDue(int hhmm) const {
  if (!sw_.moniOneSupport) return false;
  // While an internet scan is busy, the raw poll is due on every tick.
  if (sw_.internetScanBusy) return true;
  const int d = sw_.areaSupport ? 2 : 1;
  // Compares minute buckets. With area support on, d is 2, so 1304 and 1305 both give 652 and only
  // one raw poll runs for that bucket.
  return hhmm / d != sw_.lastRawRequestHhmm / d;
}

bool WebRequests::AreaPollDue(int hhmm) const {
  // Four-minute buckets: 1300 to 1303 all give 325.
  return sw_.areaSupport && !sw_.internetScanBusy && hhmm / 4 != sw_.lastAreaRequestHhmm / 4;
}

bool WebRequests::IonoUpdateDue(double clockSeconds) const {
  // fabs lets a clock that jumped backwards by more than an hour trigger the update too.
  return iono_.autoUpdate && std::fabs(clockSeconds - lastIonoRequest_) > 3600;
}

void WebRequests::StartRawPoll() {
  cycle_.StopCycle();
  wait_.ShowWaitPointer(true);
  controls_.ShowNotice("COLLECTING INTERNET DATA (MONI 1) ...", kNoticeGreen);
  // Pumps events so the notice paints before the blocking part of the request.
  window_.PumpEvents();
  RequestStationRawPackets();
}

void WebRequests::StartAreaPoll() {
  cycle_.StopCycle();
  wait_.ShowWaitPointer(true);
  controls_.ShowNotice("COLLECTING INTERNET DATA (MONI ALL) ...", kNoticeViolet);
  window_.PumpEvents();
  RequestAreaStations();
}

void WebRequests::StartHourlyIonoUpdate(double clockSeconds) {
  iono_.status = "UPDATING...";
  controls_.ShowIono(IonoOutcome{});
  // Set when the request starts, so the next hourly update waits an hour whatever this one's
  // outcome.
  lastIonoRequest_ = clockSeconds;
  RequestMagnetogramPage();
}

void WebRequests::StartIonoUpdateByUser() {
  iono_.status = "UPDATING...";
  controls_.ShowIono(IonoOutcome{});
  cycle_.StopCycle();
  cycle_.ArmPause(6000);
  iono_.sunspotPending = iono_.kIndexPending = true;
  RequestMagnetogramPage();
}

void WebRequests::StopPageLoader() {
  // Stopped by the tick, an ionosphere page that trickles or never ends would
  // never fail, and the bulletin never be asked: its time limit ends it.
  if (pageLoader_.Busy()) {
    const PageKind kind = ClassifyPage(pageLoader_.LocationUrl(), sources_);
    if (kind == PageKind::Iono1 || kind == PageKind::Iono2) return;
  }
  pageLoader_.Stop();
}

void WebRequests::RequestStationRawPackets() {
  controls_.ShowNotice("COLLECTING INTERNET DATA (MONI 1) ...", sw_.webSource == 0 ? kNoticeOlive : kNoticeGreen);
  window_.PumpEvents();
  const int count = st_.stations.MoniOneCount();
  const std::string newest = count > 0 ? st_.stations.MoniOneTrack()[static_cast<std::size_t>(count)] : std::string();
  const reception::LocalTime now = ports_.window.Now();
  lastUrl_ = RawPacketsUrl(sources_, sw_.webSource, st_.settings().moniOneCall, PollHours(newest, now));
  // Recorded before the load, so RawPollDue is false for this bucket while the page is still
  // loading.
  sw_.lastRawRequestHhmm = HhmmOf(now);
  ++sw_.webRequestCount;
  cycle_.ArmPause(60000);
  pageLoader_.Navigate(lastUrl_);
}

void WebRequests::RequestAreaStations() {
  double lat = 0, lon = 0;
  controls_.MapCentre(lat, lon);
  lastUrl_ = AreaUrl(sources_, lat, lon);
  areaLoader_.Navigate(lastUrl_);
}

void WebRequests::RequestMagnetogramPage() {
  lastUrl_ = sources_.ionoUrl1;
  // With no magnetogram address, this address has no host; its navigation error is recognised in
  // NavigateError by "/magnetogram/" and moves on to the bulletin.
  pageLoader_.Navigate(lastUrl_.empty() ? std::string("http:///magnetogram/index.html") : lastUrl_);
}

void WebRequests::RequestSpaceWeatherBulletin() {
  lastUrl_ = sources_.ionoUrl2;
  if (lastUrl_.empty()) {
    ParseIonoPage(false, {});  // no bulletin to ask: the update fails
    return;
  }
  pageLoader_.Navigate(lastUrl_);
}

void WebRequests::PageComplete(const std::string& url, const std::string& text) {
  switch (ClassifyPage(url, sources_)) {
    case PageKind::Blank:
    // The "about:blank" loaded after each ionosphere parse comes back here as Blank and does
    // nothing.
    case PageKind::Other: return;
    case PageKind::RawSource2: {
      const std::string lines = RawLinesFromSource2Page(text, st_.settings().moniOneCall);
      FinishRawPage(!lines.empty(), lines);
      return;
    }
    case PageKind::RawSource1: {
      const std::string lines = RawLinesFromSource1Page(text);
      FinishRawPage(!lines.empty(), lines);
      return;
    }
    // A send page loaded on this loader ends like a raw page without data: nothing is decoded, the
    // notice is hidden and the cycle restarts.
    case PageKind::SendMessage:
      window_.PumpEvents();
      FinishRawPage(false, {});
      return;
    case PageKind::Iono1: ParseIonoPage(true, text); return;
    case PageKind::Iono2: ParseIonoPage(false, text); return;
  }
}

void WebRequests::NavigateError(const std::string& url) {
  const PageKind kind = ClassifyPage(url, sources_);
  // A failed magnetogram step, or the hostless fallback address, moves on to the bulletin; a
  // failed bulletin ends with an empty parse.
  if (kind == PageKind::Iono1 || (sources_.ionoUrl1.empty() && url.find("/magnetogram/") != std::string::npos))
    RequestSpaceWeatherBulletin();
  else if (kind == PageKind::Iono2)
    ParseIonoPage(false, {});
}

void WebRequests::FinishRawPage(bool decode, const std::string& lines) {
  if (decode) {
    std::string webRawLines = lines;
    PassOptions options;
    options.scanBusy = sw_.internetScanBusy;
    options.areaSupportOn = sw_.areaSupport;
    InternetPass pass(st_, ports_, chat_, controls_, info_);
    pass.Run(webRawLines, options);
  }
  wait_.ShowWaitPointer(false);
  controls_.HideNotice();
  cycle_.StartCycle();
}

void WebRequests::AreaAnswer(const std::string& text) {
  sw_.lastAreaRequestHhmm = HhmmOf(ports_.window.Now());
  // Answers of 100 bytes or fewer are taken as holding no stations, but the query still ends and
  // the cycle restarts.
  if (text.size() > 100) {
    ParseAreaStations(text, st_, ports_, controls_, info_);
  }
  EndAreaQuery();
}

void WebRequests::EndAreaQuery() {
  controls_.HideNotice();
  wait_.ShowWaitPointer(false);
  cycle_.StartCycle();
}

void WebRequests::ParseIonoPage(bool magnetogram, const std::string& text) {
  // Loading "about:blank" first moves the loader off the ionosphere page before parsing.
  lastUrl_ = "about:blank";
  pageLoader_.Navigate(lastUrl_);
  const IonoOutcome out =
      magnetogram ? ParseMagnetogramPage(text, iono_, Clock()) : ParseSpaceWeatherBulletin(text, iono_, Clock());
  controls_.ShowIono(out);
  // SaveIonoValues runs once for each settings write the parse reports.
  for (int i = 0; i < out.settingsWrites; ++i) controls_.SaveIonoValues();
  // A value shown switches Timer1 off through the box's change handler; a parse
  // that saves nothing must switch it on itself.
  if ((out.sunspotTaken || out.kIndexTaken) && out.settingsWrites == 0) cycle_.StartCycle();
  if (out.requestBulletin) RequestSpaceWeatherBulletin();
}

}  // namespace zeblon::internet
