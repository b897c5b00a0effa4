// The message stage of the receive pass: APRS messages shown in the chat
// window, acknowledged when they are for the user, acknowledgements of the
// user's own messages, the path query "?APRST" and the automatic answer.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "reception/aprs_decode.h"
#include "reception/reception_host.h"
#include "reception/reception_state.h"
#include "settings/text_files.h"

namespace zeblon::reception {

// An APRS message text ":ADDRESSEE:text" read by field: the addressee in the
// characters after the first (nine of them, or as many as given), a separator,
// then the text. The text of an acknowledgement is its kind ("ack", "mok") and
// the number of the message it acknowledges.
class MessageView {
 public:
  explicit MessageView(std::string_view message, std::size_t addresseeLength = 9)
      : m_(message), textAt_(addresseeLength + 2) {}
  std::string Addressee() const { return Trim(Part(1, textAt_ - 2)); }
  std::string_view Text() const { return Part(textAt_, std::string_view::npos); }
  std::string_view Kind() const { return Part(textAt_, 3); }
  std::string AckNumber() const { return Trim(Part(textAt_ + 3, 5)); }

 private:
  std::string_view Part(std::size_t at, std::size_t count) const {
    return at < m_.size() ? m_.substr(at, count) : std::string_view();
  }
  std::string_view m_;
  std::size_t textAt_;
};

// A line of the chat window: the sender (characters 1-9), ":", the addressee
// (11-19), ":" and the text. The sender and the addressee trimmed:
std::string ChatLineSender(std::string_view line);
std::string ChatLineAddressee(std::string_view line);
// Where the text of a chat line starts (0-based).
inline constexpr std::size_t kChatLineTextAt = 20;

// Where the lines for the chat log _CHATLOG.TXT go (the receive pass writes
// them with its other logs).
using ChatLogWriter = std::function<void(std::string_view line)>;

// Handles one frame whose payload has the message form. Nothing it does
// depends on the chat log being writable. Under a user call that is not a valid
// one (IsValidOwnCall) the message is shown but not acknowledged or answered.
void HandleMessage(const FrameValues& v, const ReceptionSettings& settings, ChatPanel& chat,
                   const ReceptionPorts& ports, const ChatLogWriter& chatLog);

// A line of the chat log _CHATLOG.TXT with its CR LF: the date YYYYMMDD, a blank
// (a line logged as it was shown) or "<" (`rewritten`: written anew by DELETE
// SAVED), the time HHMM, two blanks and the chat line trimmed at both ends.
std::string ChatLogLine(const LocalTime& time, std::string_view chatLine, bool rewritten = false);

// The chat log in the data folder's LOG folder (its name matched in any case).
std::filesystem::path ChatLogPath(const std::filesystem::path& dataFolder);

// A text for transmission: every control byte (codes below 32 and 127) left out.
std::string WithoutControlBytes(std::string_view text);

}  // namespace zeblon::reception
