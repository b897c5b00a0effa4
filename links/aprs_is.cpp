#include "links/aprs_is.h"

#include <algorithm>

#include "platform/paths.h"
#include "settings/text_files.h"

namespace zeblon::links {

int AprsIsPasscodeOf(std::string_view user_call) {
  const std::string call = AprsIsCall(user_call);
  unsigned hash = 0x73E2;
  for (std::size_t i = 0; i < call.size(); ++i) {
    const unsigned code = static_cast<unsigned char>(call[i]);
    // Position i + 1 is odd for even i.
    hash ^= (i % 2 == 0) ? (code << 8) : code;
  }
  // A byte above 127 at an odd position would carry past 15 bits; the mask keeps
  // such a call's passcode in range as the published algorithm does.
  return static_cast<int>(hash & 0x7FFF);
}

std::string ComputeAprsIsPasscode(std::string_view user_call) { return std::to_string(AprsIsPasscodeOf(user_call)); }

void AprsIsReceiveBuffer::Arrived(std::string_view data) {
  chunk.assign(data);
  while (!data.empty()) {
    const std::size_t room = kLineLimit - (buffer.size() - lineStart_);  // above 0
    const std::size_t lf = data.substr(0, room).find('\n');
    if (lf != std::string_view::npos) {
      buffer.append(data.substr(0, lf));
      data.remove_prefix(lf + 1);
      EndLine();
      continue;
    }
    const std::size_t taken = std::min(room, data.size());
    buffer.append(data.substr(0, taken));
    data.remove_prefix(taken);
    if (buffer.size() - lineStart_ == kLineLimit) {
      // No server sends such a line: it is looked at in pieces, each beginning
      // with the end of the one before, so an answer across a cut is whole in one.
      const std::string overlap = buffer.substr(buffer.size() - kOverlap);
      EndLine();
      buffer += overlap;
    }
  }
}

void AprsIsReceiveBuffer::EndLine() {
  const bool answer = buffer.find("# logresp ", lineStart_) != std::string::npos;
  if (answer && buffer.size() + 1 <= kAnswerLimit) {
    buffer += '\n';
    lineStart_ = buffer.size();
  } else {
    buffer.resize(lineStart_);
  }
}

std::string AprsIsCall(std::string_view user_call) { return platform::UpperAscii(Trim(user_call)); }

LoginAnswer FindLoginAnswer(std::string_view received, std::string_view user_call) {
  const std::string call = AprsIsCall(user_call);
  if (received.find("# logresp " + call + " verified") != std::string_view::npos) return LoginAnswer::Verified;
  if (received.find("# logresp " + call + " unverified") != std::string_view::npos) return LoginAnswer::Unverified;
  return LoginAnswer::None;
}

bool AprsIsReceiveBuffer::LoginVerified(std::string_view user_call) const {
  return FindLoginAnswer(buffer, user_call) == LoginAnswer::Verified;
}

}  // namespace zeblon::links
