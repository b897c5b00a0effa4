// The station store, buffers and settings of the receive pass. The main window holds
// one ReceptionState; the pass works on it and reaches the window and the panels
// through ReceptionPorts and ChatPanel.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "reception/aprs_decode.h"
#include "reception/frame_assembly.h"
#include "reception/info_cursor.h"
#include "reception/monitor_input.h"
#include "reception/reception_settings.h"
#include "reception/station_record.h"
#include "reception/station_store.h"

namespace zeblon::reception {

struct ReceptionState {
  // The receive path's view of the settings, read-only: TakeSettings makes it
  // anew, whole, from everything it depends on (reception_settings.h).
  const ReceptionSettings& settings() const { return settings_; }
  void TakeSettings(const Settings& s, const ReceptionInputs& in);

  // The heard stations (MONI ALL, the MONI 1 track and its log).
  StationStore stations;

  std::string receiveBuffer = "\n";
  // The receive buffer ends within a header line's payload line, or right after
  // its header line: the next line that joins it is a payload line (ApplyHeardMark).
  bool payloadLineNext = false;
  // Where the frames of a connected session begin in the receive buffer (the
  // SCS TNC's I frames, converted and stored as UI frames are): the IGate never
  // gets them. In order; moved with the buffer's front by the three below.
  std::vector<std::size_t> connectedFrames;
  // The buffer as at the start: a line start, no frame begun.
  void ResetReceiveBuffer() {
    receiveBuffer.assign(1, '\n');
    payloadLineNext = false;
    connectedFrames.clear();
  }
  // A text joins the buffer, with where its connected session's frames begin in it.
  void JoinReceiveBuffer(std::string_view text, const std::vector<std::size_t>& connectedInText);
  // The next frame cut from the buffer's front (CutFrame), known as a connected
  // session's frame where it is one.
  FrameCut CutReceiveBuffer();
  // `n` characters dropped from the buffer's front.
  void DropReceiveBufferFront(std::size_t n);
  MonitorLines monitorLines;
  AlarmRecord alarm;
  InfoCursor info;  // the station INFO panel's place in the stores
  int symbolIndex = 0;
  int passEventLevel = 0;

  // Counts of what went wrong without stopping the pass (for the curious).
  int failedLogWrites = 0;
  // The log files cannot be written (mostly a full disk): set by the first
  // failed write, with its errno, cleared when writing works again
  // (NoteLogWrite says both in the RAW list).
  bool logWritesFailing = false;
  int logWriteError = 0;
  // The MONI 1 log, rewritten whole at each report of the watched station, has
  // its own: the writer's text of the refusal told in the RAW list and the log
  // it was told for, empty while the log is written (NoteMoniOneLogWrite).
  std::string moniOneLogRefusal;
  std::filesystem::path moniOneLogRefused;
  int malformedFrames = 0;
  MalformedReason lastMalformedReason = MalformedReason::None;  // of the last dropped frame

  // Empties MONI ALL and the monitor list (CLEAR MONI ALL).
  void ClearMoniAll();

 private:
  void ForgetConnectedFrames(std::size_t count, std::size_t dropped);

  ReceptionSettings settings_;
};

// The outcome of a log write (`error` the errno of a failure): a failure is
// counted, and the RAW list is told once when writing starts to fail and once
// when it works again. After a full disk it works again only when the file
// system has room again (not when a short line still fits into the end of a
// file). True when the RAW list got a line.
bool NoteLogWrite(ReceptionState& state, bool ok, int error);
// A log left alone, its name leading to no plain file (a FIFO, a device, a
// folder): the RAW list gets its notice, given only the first time for that
// name (platform/append_file.h); the state of the other writes is not touched.
// True when the RAW list got a line.
bool NoteLogLeftAlone(ReceptionState& state, const std::string& notice);
// The outcome of a rewrite of the MONI 1 log `log` (`error` the writer's "CANNOT
// WRITE <log> (<reason>)" of a refusal, platform::WriteFileAtomically): a
// failure is counted, and the RAW list is told the refusal once ("*** CANNOT
// WRITE <log> (the file is read-only) ***"), again only for another reason or
// another log; once that log is written again, "*** THE MONI 1 LOG <log> IS
// WRITTEN AGAIN ***". The appended logs' state is not touched. True when the
// RAW list got a line.
bool NoteMoniOneLogWrite(ReceptionState& state, const std::filesystem::path& log, bool ok, const std::string& error);
// The RAW list's line for the log writes failing (with the errno of the first
// failure) or working again.
std::string LogWriteNotice(bool failing, int error);
// The errno means a full disk (or the user's quota used up).
bool IsDiskFull(int error);

}  // namespace zeblon::reception
