#include "reception/receive_pass.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>

#include "geodesy/text.h"
#include "reception/messages.h"
#include "reception/moni_one_log.h"
#include "settings/text_files.h"

namespace zeblon::reception {
namespace {

// The minute of the day of a time text HHMM (what stands of it read as numbers).
int MinutesOfDay(std::string_view hhmm) {
  const auto digit = [&hhmm](std::size_t i) { return hhmm[i] >= '0' && hhmm[i] <= '9'; };
  if (hhmm.size() >= 4 && digit(0) && digit(1) && digit(2) && digit(3))
    return ((hhmm[0] - '0') * 10 + (hhmm[1] - '0')) * 60 + (hhmm[2] - '0') * 10 + (hhmm[3] - '0');
  const std::string_view hours = hhmm.substr(0, 2), minutes = hhmm.size() > 2 ? hhmm.substr(2, 2) : std::string_view();
  return static_cast<int>(LeadingNumber(hours)) * 60 + static_cast<int>(LeadingNumber(minutes));
}

std::string CallWithoutSsid(std::string_view call) { return std::string(call.substr(0, call.find('-'))); }

// What one append to a log tells in the RAW list: a log left alone, or the
// writes failing or working again. True when the list got a line.
bool NoteLogAppend(ReceptionState& st, const LogAppend& w) {
  return w.leftAlone ? NoteLogLeftAlone(st, w.notice) : NoteLogWrite(st, w.ok, w.error);
}

}  // namespace

RecordSymbol CompleteSymbol(std::string_view symbolText, const reception::SymbolTable& symbols) {
  RecordSymbol r;
  r.symbol = std::string(symbolText);
  if (r.symbol.size() < 2) r.symbol = "/\"";
  if (r.symbol[0] != '/' && r.symbol[0] != '\\') r.symbol = std::string{'\\', r.symbol[1], r.symbol[0]};
  r.index = reception::SymbolIndexOf(r.symbol[0], r.symbol[1]);
  if (r.index > 194 || r.index < 1) {
    r.index = 194;
    r.symbol = "\\~";
  }
  r.name = reception::SymbolNameOf(symbols[static_cast<std::size_t>(r.index)]) + " ";
  if (r.symbol.size() == 3) r.name += r.symbol[2];
  return r;
}

void RecordEmergency(ReceptionState& st, const ReceptionPorts& ports, const RecordParts& parts,
                     const std::string& northText, const std::string& eastText, double northKm, double eastKm,
                     bool internet) {
  AlarmRecord& a = st.alarm;
  a.call = parts.call;
  a.time = AlarmTimeText(parts.date, parts.time);
  a.northText = northText;
  a.eastText = eastText;
  a.latText.clear();
  a.lonText.clear();
  ports.window.ConvertMapKmToLatLon(northKm, eastKm, a.latText, a.lonText);
  a.comment = parts.comment;
  a.file = FindFileInFolder(LogFolder(st.settings().dataFolder), "_ALARM_.TXT");
  if (NoteLogAppend(st, AppendToLog(a.file, AlarmBlock(a, st.settings().mapZoneText, internet))))
    ports.monitorList.MonitorLinesChanged();
}

void AppendToReportLogs(ReceptionState& st, const ReceptionPorts& ports, const std::string& record) {
  if (!st.settings().logsOn) return;
  const auto folder = LogFolder(st.settings().dataFolder);
  bool told = false;
  const LogAppend shortLog = AppendToLog(FindFileInFolder(folder, "_LOG_.TXT"), ShortLogLine(record) + "\r\n");
  if (shortLog.leftAlone)
    told = NoteLogLeftAlone(st, shortLog.notice);
  else if (!shortLog.ok)
    told = NoteLogWrite(st, false, shortLog.error);
  const LogAppend longLog = AppendToLog(FindFileInFolder(folder, "_LOGL_.TXT"), record + "\r\n");
  // A log left alone has failed nothing: the other one alone says whether the writes work again.
  if (longLog.leftAlone)
    told = NoteLogLeftAlone(st, longLog.notice) || told;
  else if (!longLog.ok || shortLog.ok || shortLog.leftAlone)
    told = NoteLogWrite(st, longLog.ok, longLog.error) || told;
  if (told) ports.monitorList.MonitorLinesChanged();
}

bool NoteLogLeftAlone(ReceptionState& st, const std::string& notice) {
  if (notice.empty()) return false;
  AddToMonitorLines(st.monitorLines, "\n*** " + notice + " ***\n");
  return true;
}

bool NoteMoniOneLogWrite(ReceptionState& st, const std::filesystem::path& log, bool ok, const std::string& error) {
  const bool toldForThisLog = !st.moniOneLogRefusal.empty() && st.moniOneLogRefused == log;
  if (ok) {
    st.moniOneLogRefusal.clear();
    st.moniOneLogRefused.clear();
    if (!toldForThisLog) return false;
    AddToMonitorLines(st.monitorLines, "\n*** THE MONI 1 LOG " + log.string() + " IS WRITTEN AGAIN ***\n");
    return true;
  }
  ++st.failedLogWrites;
  const std::string refusal = error.empty() ? "CANNOT WRITE " + log.string() : error;  // no reason known
  if (toldForThisLog && st.moniOneLogRefusal == refusal) return false;
  st.moniOneLogRefusal = refusal;
  st.moniOneLogRefused = log;
  AddToMonitorLines(st.monitorLines, "\n*** " + refusal + " ***\n");
  return true;
}

bool IsDiskFull(int error) { return error == ENOSPC || error == EDQUOT; }

std::string LogWriteNotice(bool failing, int error) {
  if (!failing) return "THE LOG FILES ARE WRITTEN AGAIN";
  if (IsDiskFull(error)) return "DISK FULL: THE LOG FILES ARE NOT WRITTEN";
  if (error == 0) return "THE LOG FILES CANNOT BE WRITTEN";  // no reason known
  return "THE LOG FILES CANNOT BE WRITTEN (" + UpperCase(std::strerror(error)) + ")";
}

namespace {

// Room for more than a few lines on the file system of the folder.
bool RoomIn(const std::filesystem::path& folder) {
  struct statvfs fs {};
  if (::statvfs(folder.c_str(), &fs) != 0) return true;  // nothing known: the write that worked tells
  return static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize >= 64 * 1024;
}

}  // namespace

bool NoteLogWrite(ReceptionState& st, bool ok, int error) {
  if (!ok) {
    ++st.failedLogWrites;
    if (st.logWritesFailing) return false;
    st.logWritesFailing = true;
    st.logWriteError = error;
  } else {
    if (!st.logWritesFailing) return false;
    if (IsDiskFull(st.logWriteError) && !RoomIn(LogFolder(st.settings().dataFolder))) return false;
    st.logWritesFailing = false;
  }
  AddToMonitorLines(st.monitorLines, "\n*** " + LogWriteNotice(st.logWritesFailing, st.logWriteError) + " ***\n");
  return true;
}

std::string LabelText(std::string_view text) {
  std::string label;
  label.reserve(text.size() + 4);
  for (char c : text) {
    label += c;
    if (c == '&') label += '&';
  }
  return label;
}

std::string AlarmDistanceText(double km) {
  double tenths = std::floor(km * 10.0);
  if (!std::isfinite(tenths) || tenths < 0) tenths = 0;
  std::string digits = std::to_string(static_cast<long long>(tenths));
  while (digits.size() < 2) digits.insert(digits.begin(), '0');
  digits.insert(digits.size() - 1, ".");
  return digits;
}

void ReceptionState::ClearMoniAll() {
  stations.ClearMoniAll();
  monitorLines = MonitorLines{};
}

void ReceptionState::JoinReceiveBuffer(std::string_view text, const std::vector<std::size_t>& connectedInText) {
  for (const std::size_t at : connectedInText) connectedFrames.push_back(receiveBuffer.size() + at);
  receiveBuffer += text;
}

FrameCut ReceptionState::CutReceiveBuffer() {
  FrameCut cut = CutFrame(receiveBuffer);
  const std::size_t frameStart = cut.dropped - cut.frameText.size();
  std::size_t gone = 0;
  for (; gone < connectedFrames.size() && connectedFrames[gone] < cut.dropped; ++gone)
    if (cut.kind == FrameCut::Kind::Frame && connectedFrames[gone] == frameStart) cut.connected = true;
  ForgetConnectedFrames(gone, cut.dropped);
  return cut;
}

void ReceptionState::DropReceiveBufferFront(std::size_t n) {
  receiveBuffer.erase(0, n);
  std::size_t gone = 0;
  while (gone < connectedFrames.size() && connectedFrames[gone] < n) ++gone;
  ForgetConnectedFrames(gone, n);
}

void ReceptionState::ForgetConnectedFrames(std::size_t count, std::size_t dropped) {
  connectedFrames.erase(connectedFrames.begin(), connectedFrames.begin() + static_cast<std::ptrdiff_t>(count));
  for (std::size_t& at : connectedFrames) at -= dropped;
}

ReceivePass::ReceivePass(ReceptionState& state, const ReceptionPorts& ports, ChatPanel& chat,
                         const reception::SymbolTable& symbols)
    : st_(state), ports_(ports), chat_(chat), symbols_(symbols) {}

void ReceivePass::Log(const std::filesystem::path& path, std::string_view bytes) {
  if (NoteLogAppend(st_, AppendToLog(path, bytes))) ports_.monitorList.MonitorLinesChanged();
}

namespace {
constexpr const char* kLogNames[] = {"_LOGRAW_.TXT", "_LOG_.TXT", "_LOGL_.TXT", "_CHATLOG.TXT"};
}  // namespace

void ReceivePass::Log(LogFile file, std::string_view bytes, std::string_view lineEnd) {
  PendingLog& log = logs_[file];
  if (logsFolder_.native() != st_.settings().dataFolder.native()) {
    for (PendingLog& l : logs_) l.path.clear();
    appender_.CloseAll();
    logsFolder_ = st_.settings().dataFolder;
  }
  if (log.path.empty()) log.path = FindFileInFolder(LogFolder(st_.settings().dataFolder), kLogNames[file]);
  log.bytes.append(bytes);
  log.bytes.append(lineEnd);
  // Outside a pass the line goes into its file at once; so does a chat line in a
  // pass, since the chat window writes its own lines (a queued automatic answer)
  // into the same log straight after it.
  if (!inPass_ || file == kLogChat) WriteOutLogs();
}

void ReceivePass::WriteOutLogs() {
  LogAppender::Piece pieces[kLogFiles];
  LogFile files[kLogFiles];
  std::size_t n = 0;
  for (int f = 0; f < kLogFiles; ++f) {
    if (logs_[f].bytes.empty()) continue;
    pieces[n].path = &logs_[f].path;
    pieces[n].bytes = logs_[f].bytes;
    files[n++] = static_cast<LogFile>(f);
  }
  if (n == 0) return;
  appender_.AppendAll(pieces, n);
  bool failed = false, told = false, logsWritten = false;
  for (std::size_t i = 0; i < n; ++i) {
    if (pieces[i].ok) {
      logsWritten = logsWritten || files[i] != kLogChat;
      continue;
    }
    // A log whose name leads to a FIFO, a device or a folder is left alone (its
    // lines are dropped), told once; the others go on as they were.
    if (pieces[i].leftAlone) {
      told = NoteLogLeftAlone(st_, pieces[i].notice) || told;
      continue;
    }
    // A chat log that cannot be written loses its lines only.
    if (files[i] != kLogChat) told = NoteLogWrite(st_, false, pieces[i].error) || told;
    // The folder may have gone or changed: look for the file again next time.
    logs_[files[i]].path.clear();
    failed = true;
  }
  if (!failed && logsWritten) told = NoteLogWrite(st_, true, 0) || told;
  for (PendingLog& log : logs_) log.bytes.clear();
  if (failed) appender_.CloseFiles();
  if (told) ports_.monitorList.MonitorLinesChanged();
}

void ReceivePass::Run(MonitorSource& source, const FrameGate& gate) {
  st_.passEventLevel = 0;
  inPass_ = true;
  gate_ = &gate;
  struct EndOfPass {
    ReceivePass& pass;
    ~EndOfPass() {
      pass.inPass_ = false;
      pass.gate_ = nullptr;
      pass.WriteOutLogs();
      // Whichever way the pass ends, the main cycle runs on.
      pass.ports_.cycle.StartCycle();
    }
  } end{*this};
  try {
    Turns(source);
  } catch (const std::exception&) {
    // A fault outside the work on one frame: what waits is dropped and the map
    // redrawn. The buffer starts again at a line start, so that the next header
    // is read whole.
    st_.ResetReceiveBuffer();
    ports_.map.DrawMap();
  }
}

void ReceivePass::Turns(MonitorSource& source) {
  for (;;) {
    TurnRead read = source.ReadTurn();
    if (read.leave == TurnRead::Leave::AtOnce) return;
    // An interface with nothing more to read ends the pass with a redraw, but
    // only once the frames that arrived whole before are taken.
    const bool dry = read.leave == TurnRead::Leave::WithRedraw;
    if (dry) {
      read.text.clear();
      read.connectedFrames.clear();
    }

    const std::string text =
        ApplyHeardMark(std::move(read.text), st_.receiveBuffer, st_.payloadLineNext, read.connectedFrames);
    if (!text.empty()) {
      AddToMonitorLines(st_.monitorLines, text);
      st_.JoinReceiveBuffer(text, read.connectedFrames);
      ports_.monitorList.MonitorLinesChanged();
      if (st_.settings().logsOn) Log(kLogRaw, text);
    }

    const FrameCut cut = st_.CutReceiveBuffer();
    if (dry && cut.kind != FrameCut::Kind::Frame) {
      ports_.map.DrawMap();
      return;
    }
    int level = kLevelNone;
    std::string callText;
    if (cut.kind == FrameCut::Kind::Incomplete && st_.receiveBuffer.size() > kReceiveBufferCap) {
      // A frame start whose payload line never ends: without its line start the
      // next cut drops the header, and the text after it goes as text without a frame.
      st_.DropReceiveBufferFront(1);
    }
    if (cut.kind == FrameCut::Kind::Incomplete && st_.receiveBuffer.size() > 400) {
      ports_.map.DrawMap();
      return;
    }
    if (cut.kind == FrameCut::Kind::Frame) {
      ports_.cycle.StopCycle();
      bool ownEcho = false;
      try {
        level = ProcessFrame(cut.frameText, &ownEcho, cut.connected);
      } catch (const std::exception&) {
        // Whatever went wrong concerns this frame only.
        ++st_.malformedFrames;
        level = kLevelNone;
      }
      if (ownEcho) continue;
      callText = lastCall_;
    }
    const bool progressed = !text.empty() || cut.kind == FrameCut::Kind::Frame;
    if (EndOfFrame(level, callText, progressed) == Next::End) return;
  }
}

int ReceivePass::ProcessFrame(const std::string& frameText, bool* ownEcho, bool connected) {
  FrameValues& v = frame_;
  v.Reset();
  lastCall_.clear();
  const HeaderOutcome header = NormaliseHeader(frameText, st_.settings().txCall, st_.settings().ownEchoHeader, v);
  if (header == HeaderOutcome::Drop) return kLevelNone;
  // One rule for a source on every kind: what junk or noise made of a header,
  // or a call no radio frame carries, is neither stored nor gated.
  if (!IsRadioSourceCall(FrameSource(st_.settings().interfaceKind, frameText))) return kLevelNone;
  // The UI frame the store takes goes to the gate as it is, before its payload
  // is decoded; the own transmissions heard back too (the gate sends them as
  // TCPIP). A connected session's frame is no traffic for APRS-IS.
  if (gate_ != nullptr && !connected) gate_->Offer(frameText);
  if (header == HeaderOutcome::OwnEcho) {
    if (ownEcho) *ownEcho = true;
    return kLevelNone;
  }
  DecodeContext ctx;
  ctx.now = ports_.window.Now();
  ctx.utcOffsetHours = st_.settings().utcOffsetHours;
  ctx.mapCentralMeridian = st_.settings().mapCentralMeridian;
  ctx.mapFalseEasting = st_.settings().mapFalseEasting;
  ctx.onMessage = [this](const FrameValues& m) {
    HandleMessage(m, st_.settings(), chat_, ports_, [this](std::string_view line) { Log(kLogChat, line); });
  };
  const DecodeResult result = DecodePayload(v, ctx);
  if (result == DecodeResult::Malformed) {
    ++st_.malformedFrames;
    st_.lastMalformedReason = result.reason;
  }
  if (result != DecodeResult::Position) return kLevelNone;
  lastCall_.assign(v.callText.view());
  return StoreReport(v);
}

int ReceivePass::StoreReport(FrameValues& v) {
  const ReceptionSettings& s = st_.settings();
  int level = kLevelNone;

  // Position texts and their km values.
  const std::int64_t northM = TruncateMetres(v.northing);
  const std::int64_t eastM = FloorMetres(v.easting);
  const std::string northText = PositionText(northM);
  const std::string eastText = PositionText(eastM);
  // The record's values are made in their places in parts, known below by their names.
  RecordParts parts;
  parts.position.reserve(1 + northText.size() + eastText.size());
  parts.position += kPointMark;
  parts.position += northText;
  parts.position += eastText;
  const std::string& position = parts.position;
  const double northKm = static_cast<double>(northM) / 1000.0;
  const double eastKm = static_cast<double>(eastM) / 1000.0;

  // Date and time.
  std::string& date = parts.date;
  std::string& time = parts.time;
  if (v.thirdPartyFlag == 1 && !v.stampDate.empty() && !v.stampTime.empty()) {
    date = v.stampDate.str();
    time = v.stampTime.str();
  } else {
    const LocalTime now = ports_.window.Now();
    date = TwoDigits(now.year % 100) + TwoDigits(now.month) + TwoDigits(now.day);
    time = TwoDigits(now.hour) + TwoDigits(now.minute);
  }

  // Symbol.
  RecordSymbol sym = CompleteSymbol(v.symbolText, symbols_);
  const int index = sym.index;
  st_.symbolIndex = index;
  if (index == 101) v.emergencyFlag = 1;
  const std::string& row = symbols_[index];
  parts.symbol = Printable(std::move(sym.symbol));
  parts.symbolName = Printable(std::move(sym.name));

  // Comment.
  v.decodedComment = CutComment(v.decodedComment);
  parts.comment = Printable(v.decodedComment.str());
  parts.call = Printable(v.callText.str());
  parts.via = Printable(v.viaText.str());
  const std::string& call = parts.call;
  const std::string& via = parts.via;

  // Record.
  parts.stamped = v.stampDeviates == 1;
  parts.messagingMark = v.messagingMark.str();
  std::string record = parts.Build(false);
  if (v.objectFlag == 1) MarkObject(record);
  if (v.emergencyFlag == 1) MarkEmergency(record);

  // Emergency.
  if (v.emergencyFlag == 1) {
    RecordEmergency(st_, ports_, parts, northText, eastText, northKm, eastKm, false);
    level = kLevelEmergency;
  }

  // Duplicate test.
  const std::string_view trimmed = TrimView(record);
  const int newMinutes = MinutesOfDay(time);
  const std::string trimmedVia = Trim(via);
  // Records begin with their date, never with a blank: records equal without
  // their outer blanks then hold the same position, so a record at another
  // position needs no further look.
  const bool noLeadingBlank = !record.empty() && record[0] != ' ';
  const std::uint64_t northHead = RecordView(record).NorthHead();  // a quick first look
  const std::string* const slots = st_.stations.MoniAll().data();
  const int count = st_.stations.MoniAllCount();
  for (int i = 1; i <= count; ++i) {
    const std::string& stored = slots[i];
    const RecordView old(stored);
    // Each record lives apart from the others: its bytes are asked for some records ahead.
    if (i + 16 <= count) __builtin_prefetch(RecordView(slots[i + 16]).NorthData());
    const bool samePosition = old.NorthHead() == northHead && old.Position() == position;
    // The common case in few steps: another position, no leading blank.
    if (!samePosition && noLeadingBlank && !stored.empty() && stored[0] != ' ') continue;
    if (samePosition) {
      if (std::abs(MinutesOfDay(old.Time()) - newMinutes) < 10 && old.ViaView() != trimmedVia) return level;
    }
    if (TrimView(stored) == trimmed) return level;
  }

  // Store and log.
  st_.stations.Add(record, s.moniAllLimit);
  if (s.logsOn) {
    Log(kLogShort, ShortLogLine(record), "\r\n");
    Log(kLogLong, record, "\r\n");
  }
  level = std::max(level, kLevelReport);

  // MONI ALL distance alarm.
  const int cls = v.objectFlag == 1 ? 3 : reception::SymbolClassOf(row);
  const int bit = cls == 2 ? 1 : cls == 1 ? 2 : cls == 0 ? 4 : cls == 3 ? 8 : 0;
  const std::string userCall = Trim(s.userCall);
  if (s.moniAllAlarmOn && s.moniAllDisplayLevel != 0 && (bit == 0 || (s.stationFilterMask & bit) != 0) &&
      v.callText != s.moniOneCall && userCall != v.callText && userCall != CallWithoutSsid(v.callText)) {
    const double d = std::hypot(northKm - s.userNorth, eastKm - s.userEast);
    if (d < s.alarmDistanceKm) {
      DistanceAlarm alarm;
      alarm.moniOne = false;
      alarm.frameCaption =
          "MONI ALL  < " + std::to_string(s.alarmDistanceKm) + " km  ALARM   " + AlarmTimeText(date, time);
      alarm.labelCaption = call + "    D = " + AlarmDistanceText(d) + " km !";
      ports_.window.ShowDistanceAlarm(alarm);
    }
  }

  if (!s.moniOneCall.empty() && v.callText == s.moniOneCall) MoniOneStage(v, parts, level);
  return level;
}

void MoniOneAlarmAndFollow(const ReceptionState& st, const ReceptionPorts& ports, const std::string& call,
                           std::string_view date, std::string_view time) {
  const ReceptionSettings& s = st.settings();
  const MoniOneNewest& n = st.stations.Newest();
  if (s.moniOneAlarmOn) {
    const double d = std::hypot(s.userNorth - n.north, s.userEast - n.east);
    if (d < s.alarmDistanceKm) {
      DistanceAlarm alarm;
      alarm.moniOne = true;
      alarm.frameCaption =
          "MONI 1  < " + std::to_string(s.alarmDistanceKm) + " km  ALARM   " + AlarmTimeText(date, time);
      alarm.labelCaption = Printable(call) + "    D = " + AlarmDistanceText(d) + " km !";
      ports.window.ShowDistanceAlarm(alarm);
    }
  }
  ports.window.FollowMoniOneStation();
  ports.map.ClosePictureViewer();
}

bool RewriteMoniOneLog(ReceptionState& st, const ReceptionPorts& ports) {
  const std::filesystem::path log = MoniOneLogPath(st.settings().dataFolder, st.settings().moniOneCall);
  std::string error;
  const bool ok = WriteMoniOneLog(log, st.stations.TrackRecords(), &error);
  if (NoteMoniOneLogWrite(st, log, ok, error)) ports.monitorList.MonitorLinesChanged();
  return ok;
}

void ReceivePass::MoniOneStage(const FrameValues& v, const RecordParts& parts, int& level) {
  const ReceptionSettings& s = st_.settings();
  // Append: the values of the stored record without the emergency and object marks
  // (the store takes the newest fields from it).
  st_.stations.AddWatched(parts.Build(true), s.smartLog, s.moniOneTrackLimit);
  RewriteMoniOneLog(st_, ports_);
  MoniOneAlarmAndFollow(st_, ports_, v.callText.str(), parts.date, parts.time);
  if (s.toneOn) ports_.window.Beep();
  level = std::max(level, kLevelMoniOne);
}

// The pass goes on while its turns bring text or frames: every frame that has
// arrived whole is taken in the pass that received it, never left in the
// receive buffer for a later pass (on a quiet channel, for the next frame). A
// turn that brought neither ends the pass, which draws what it stored once.
ReceivePass::Next ReceivePass::EndOfFrame(int frameLevel, const std::string& callText, bool progressed) {
  st_.passEventLevel = std::max(st_.passEventLevel, frameLevel);
  if (st_.passEventLevel == kLevelNone) {
    // A turn that brought neither text nor a frame would only repeat itself.
    if (progressed) return Next::Turn;
    ports_.cycle.StartCycle();
    ports_.window.AfterQuietPass();
    return Next::End;
  }
  // A report of the INFO panel's station: the panel follows it to the newest slot.
  if (frameLevel > kLevelNone && st_.info.StationReported(callText, st_.stations, st_.settings().moniOneCall)) {
    if (st_.info.Visible()) ports_.info.ShowWxInfoForRecord(st_.info.Record());
    ports_.info.RefreshInfoPanel();
  }
  if (frameLevel == kLevelMoniOne) {
    ports_.map.ClosePictureViewer();
    ports_.map.DrawMap();
  }
  if (frameLevel == kLevelEmergency) ports_.emergency.Show();
  if (progressed) return Next::Turn;
  if (!ports_.map.PictureViewerShown()) {
    ports_.map.DrawMap();
    return Next::End;
  }
  ports_.window.AfterQuietPass();
  return Next::End;
}

}  // namespace zeblon::reception
