// Stores filled the way the program fills them: TNC2 lines through the real
// receive pass into MONI ALL and the MONI 1 track.
#pragma once

#include <string>
#include <vector>

#include "fuzz/corpus.h"
#include "fakes.h"
#include "reception/receive_pass.h"

namespace zeblon::stations::testing {

class Received {
 public:
  Received() {
    inputs.dataFolder = folder.path();
    inputs.limits = {3000, 9998};
    inputs.mapCentralMeridian = 15.0;  // zone 33
    inputs.mapZoneText = "33";
    file.UserCall = "N0CALL";
    inputs.txCall = "N0CALL-1";
    TakeSettings();
    chat.ownCall = "N0CALL-1";
  }
  // The receive settings made anew from `file` and `inputs`.
  void TakeSettings() { st.TakeSettings(file, inputs); }
  // The watched station (CALL).
  void Watch(const std::string& call) {
    file.MoniOneCall = call;
    TakeSettings();
  }
  // One TNC2 line ("SRC>DEST,PATH:payload") received at the given local time;
  // without a "*" in its path it was heard directly from its source.
  void Receive(std::string line, int hour = 12, int minute = 0) {
    host.now.hour = hour;
    host.now.minute = minute;
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos && line.substr(0, colon).find('*') == std::string::npos) {
      const std::size_t gt = line.find('>');
      if (gt < colon) line.insert(gt, "*");
    }
    const std::string m = reception::corpus::Tnc2ToMonitor(line);
    if (!m.empty()) pass.ProcessFrame(m.substr(0, m.size() - 1));
  }
  // The newest MONI ALL record of a call ("" when none).
  std::string Newest(const std::string& call) const {
    for (int i = st.stations.MoniAllCount(); i >= 1; --i)
      if (reception::RecordView(st.stations.MoniAll()[i]).Call() == call) return st.stations.MoniAll()[i];
    return {};
  }

  reception::testing::TempDataFolder folder;
  Settings file;  // the settings file's values
  reception::ReceptionInputs inputs;
  reception::ReceptionState st;
  reception::testing::FakeHost host;
  reception::ChatLines chat;
  reception::ReceivePass pass{st, host, chat};
};

}  // namespace zeblon::stations::testing
