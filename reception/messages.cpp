#include "reception/messages.h"

#include <algorithm>
#include <string>

#include "geodesy/text.h"
#include "settings/settings.h"

namespace zeblon::reception {
namespace {

std::string Pad9(std::string s) {
  if (s.size() < 9) s.resize(9, ' ');
  return s;
}

// A line still waiting for its acknowledgement has a colour from 251 to 0x5FFE; both bounds are
// excluded.
bool AwaitsAck(int colour) { return colour > 250 && colour < 0x5FFF; }

void LogChatLine(ChatPanel& chat, ReceptionHost& window, const ChatLogWriter& chatLog) {
  // A chat log that cannot be written loses this line only.
  if (chatLog) chatLog(ChatLogLine(window.Now(), chat.Line(7)));
}

std::string DisplayLine(const std::string& sender, const std::string& message) {
  std::string line(100, ' ');
  WriteAt(line, 1, sender);
  WriteAt(line, 10, message);
  return line;
}

// A numbered message (one with "{") is a duplicate if any of the eight lines holds it, so a retry
// seen later is caught; an unnumbered one only repeats the line in slot 7.
bool IsDuplicate(ChatPanel& chat, const std::string& message, const std::string& display) {
  const std::string_view d = TrimView(display);
  if (message.find('{') != std::string::npos)
    for (int i = 0; i < 8; ++i)
      if (TrimView(chat.Line(i)) == d) return true;
  return TrimView(chat.Line(7)) == d;
}

}  // namespace

std::string ChatLineSender(std::string_view line) {
  return Trim(line.substr(0, std::min<std::size_t>(9, line.size())));
}

// Reads the 9 columns from column 10 on; a line of 10 or fewer characters has no addressee.
std::string ChatLineAddressee(std::string_view line) { return Trim(line.size() > 10 ? line.substr(10, 9) : ""); }

// The year is padded to four digits; `rewritten` puts "<" where a blank stands between date and
// time.
std::string ChatLogLine(const LocalTime& t, std::string_view chatLine, bool rewritten) {
  std::string year = std::to_string(t.year);
  if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
  return year + TwoDigits(t.month) + TwoDigits(t.day) + (rewritten ? "<" : " ") + TwoDigits(t.hour) +
         TwoDigits(t.minute) + "  " + Trim(chatLine) + "\r\n";
}

std::filesystem::path ChatLogPath(const std::filesystem::path& dataFolder) {
  return FindFileInFolder(LogFolder(dataFolder), "_CHATLOG.TXT");
}

// Only lines still waiting are compared; the text behind "{", with trailing blanks trimmed, must
// equal the number exactly.
void ChatPanel::Acknowledge(const std::string& number) {
  for (int i = 0; i < 8; ++i) {
    if (!AwaitsAck(Colour(i))) continue;
    const std::string line = Line(i);
    const std::size_t brace = line.find('{');
    if (brace == std::string::npos) continue;
    if (TrimRight(std::string_view(line).substr(brace + 1)) == number) SetColour(i, kChatAcknowledged);
  }
}

// Drops bytes below 32 and 127; bytes from 128 up are kept.
std::string WithoutControlBytes(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 32 && c != 127) s += ch;
  }
  return s;
}

// A message, acknowledgement or query to the user (APRS 1.0.1, chapter 14).
void HandleMessage(const FrameValues& v, const ReceptionSettings& s, ChatPanel& chat, const ReceptionPorts& ports,
                   const ChatLogWriter& chatLog) {
  ReceptionHost& window = ports.window;
  const std::string message = Trim(v.payloadText);
  const std::string sender = v.callText.str();
  const MessageView fields(message);
  const std::string addressee = UpperCase(fields.Addressee());
  const std::string kind = std::string(fields.Kind());
  const bool ack = kind == "ack" || kind == "mok";
  const bool forUser = addressee == Trim(s.userCall) || addressee == s.txCall;

  if (!forUser) {
    if (ack || chat.MeOnly()) return;
    const std::string display = DisplayLine(sender, message);
    if (IsDuplicate(chat, message, display)) return;
    chat.ScrollIn(display, kChatOthers);
    LogChatLine(chat, window, chatLog);
    return;
  }

  // An ack for the user only changes colours: it is never shown, logged or answered.
  if (ack) {
    chat.Acknowledge(fields.AckNumber());
    return;
  }

  const std::string display = DisplayLine(sender, message);
  const bool duplicate = IsDuplicate(chat, message, display);
  if (!duplicate) {
    if (s.toneOn) window.Beep();
    chat.ScrollIn(display, kChatToUser);
    LogChatLine(chat, window, chatLog);
    if (!chat.Visible()) chat.OpenForUser();
  }
  // Under a call that cannot be a licensed one nothing goes out by itself: no
  // acknowledgement, no automatic answer, no path reply.
  const bool mayAnswer = IsValidOwnCall(s.userCall);
  const std::string cleanSender = WithoutControlBytes(Trim(sender));
  const std::size_t brace = display.find('{');
  if (mayAnswer && brace != std::string::npos) {
    // The ack goes out even for a duplicate, since the sender retries when its ack was lost.
    const std::string number = WithoutControlBytes(Trim(std::string_view(display).substr(brace + 1)));
    ports.messages.SendAprsMessage(":" + Pad9(cleanSender) + ":ack" + number);
    if (s.autoAnswerOn && !duplicate && !cleanSender.empty()) {
      // Every answer carries "AA: " in front.
      const std::string answer = s.autoAnswerText.rfind("AA: ", 0) == 0 ? s.autoAnswerText : "AA: " + s.autoAnswerText;
      bool given = false;
      // Looks for the answer in the newest four lines (4 to 7), sent under txCall to this sender,
      // so one answer is not queued twice.
      for (int i = 4; i < 8 && !given; ++i) {
        const std::string line = chat.Line(i);
        given = ChatLineSender(line) == Trim(s.txCall) && ChatLineAddressee(line) == Trim(sender) &&
                line.size() > kChatLineTextAt && line.find(answer, kChatLineTextAt) != std::string::npos;
      }
      if (!given) chat.QueueChatMessage(cleanSender, answer);
    }
  }
  // A reply that names a path settles every waiting "?APRST" query.
  if (UpperCase(message).find("PATH") != std::string::npos || message.find('>') != std::string::npos ||
      message.find('*') != std::string::npos) {
    for (int i = 0; i < 8; ++i)
      if (AwaitsAck(chat.Colour(i)) && chat.Line(i).find("?APRST") != std::string::npos)
        chat.SetColour(i, kChatAcknowledged);
  }
  if (mayAnswer && UpperCase(Trim(fields.Text())) == "?APRST") {
    const std::string header = v.headerLine.str();
    const std::size_t gt = header.find('>');
    const std::string source = header.substr(0, gt == std::string::npos ? header.size() : gt);
    const std::string rest = gt == std::string::npos ? std::string() : header.substr(gt + 1);
    std::string via;
    const std::string_view dest = v.destinationCall;
    const std::size_t q = dest.empty() ? std::string::npos : rest.find(dest);
    // Chained form: with rest "DIGI1*>DEST ..." the destination stands at q = 7 and VIA takes
    // rest[0..5], "DIGI1*", leaving out the ">" before it; q must be at least 3.
    if (q != std::string::npos && q + 1 > 3) via = rest.substr(0, q + 1 - 2);
    // The comma form (SRC>DEST,DIGI1*,DIGI2) names its path behind the
    // destination: it goes after VIA as the chained form (SRC>DIGI1*>DIGI2>DEST) has it.
    if (q == 0 && rest.size() > dest.size() + 1 && rest[dest.size()] == ',') {
      const std::size_t path = dest.size() + 1;
      // "APRS,WIDE1-1*,WIDE2 ..." gives "WIDE1-1*,WIDE2", then "WIDE1-1*>WIDE2"; without a blank
      // the path runs to the end of rest.
      via = rest.substr(path, rest.find(' ', path) - path);  // up to the header's marker
      std::replace(via.begin(), via.end(), ',', '>');
    }
    const std::string outgoing = ":" + Pad9(cleanSender) + ":PATH = " + WithoutControlBytes(source) + " VIA " +
                                 WithoutControlBytes(via) + " TO " + WithoutControlBytes(v.destinationCall);
    chat.ScrollIn(Pad9(s.txCall) + outgoing, kChatPathReply);
    ports.messages.SendAprsMessage(outgoing);
    LogChatLine(chat, window, chatLog);
  }
}

}  // namespace zeblon::reception
