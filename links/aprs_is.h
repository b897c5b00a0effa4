// The APRS-IS passcode of the user call and the text the APRS-IS server sends back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zeblon::links {

// The APRS-IS passcode of a call: the call trimmed of blanks and upper-cased (nothing
// else removed), hashed from 0x73E2 by exclusive or, the characters at odd positions
// (1, 3, …) shifted into the high byte, those at even positions into the low byte,
// the result held to 15 bits. 0 … 32767; "N0CALL" gives 13023.
int AprsIsPasscodeOf(std::string_view user_call);

// ComputeAprsIsPasscode: the passcode of `user_call` as decimal digits without blanks.
std::string ComputeAprsIsPasscode(std::string_view user_call);

// The call as it goes to the server: trimmed of blanks, upper case.
std::string AprsIsCall(std::string_view user_call);

enum class LoginAnswer { None, Verified, Unverified };
// The server's answer to the login of `user_call` anywhere in the received text:
// "# logresp CALL verified" or "# logresp CALL unverified".
LoginAnswer FindLoginAnswer(std::string_view received, std::string_view user_call);

// What the main cycle needs of the text received from the APRS-IS server since
// it last emptied it: the lines that hold a login answer, and the unfinished
// last line. The server's text is looked at line by line as it arrives, so the
// answer is found however much text comes before or after it (a server with a
// full feed sends it on at once), and nothing else of that text is kept.
struct AprsIsReceiveBuffer {
  // AprsIsReceiveBuffer: the answer lines ("# logresp " anywhere in them), each
  // ending with its LF, then the unfinished last line.
  std::string buffer;
  std::string chunk;  // AprsIsChunk: the latest arrival

  // The longest line an APRS-IS server sends (512 bytes with CR LF): a longer
  // one is looked at in pieces of this size, each beginning with the last
  // kOverlap bytes of the piece before (room for an answer with a call of up to
  // 45 characters).
  static constexpr std::size_t kLineLimit = 512;
  static constexpr std::size_t kOverlap = 64;
  // The answer lines kept: a server that sends answers without end cannot make
  // the buffer grow past kAnswerLimit + kLineLimit; the first ones are kept.
  static constexpr std::size_t kAnswerLimit = 2048;

  // Winsock2_DataArrival: the arrival, in arrival order, line by line; an
  // answer split across arrivals is still found whole.
  void Arrived(std::string_view data);
  void Clear() {
    buffer.clear();
    lineStart_ = 0;
  }
  // True when the buffer holds the server's answer that the login of `user_call` was
  // verified ("# logresp CALL verified").
  bool LoginVerified(std::string_view user_call) const;

 private:
  void EndLine();
  std::size_t lineStart_ = 0;  // where the unfinished line begins in `buffer`
};

}  // namespace zeblon::links
