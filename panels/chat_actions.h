// What the INFO panel asks of the CHAT window about the station it shows; the
// chat's controller implements it.
#pragma once

#include <string>

namespace zeblon::panels {

class ChatActions {
 public:
  virtual ~ChatActions() = default;
  // The chat opened and addressed to `call`, the automatic answer off, the
  // message box focused.
  virtual void OpenTo(const std::string& call) = 0;
  // "?APRST" queued to `call` as the user's own message (the chat opened for it);
  // the message box holds the automatic answer's text again while that is on.
  virtual void Ping(const std::string& call) = 0;
};

}  // namespace zeblon::panels
