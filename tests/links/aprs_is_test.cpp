// The APRS-IS passcode and the server's receive buffer.
#include "links/aprs_is.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace zeblon::links {
namespace {

// The published passcode algorithm as it is usually written: upper case, the call
// up to an SSID, two characters per turn, masked to 15 bits.
int PublishedPasscode(const std::string& call_in) {
  std::string call;
  for (char c : call_in) {
    if (c == '-') break;
    call += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  int hash = 0x73e2;
  for (std::size_t i = 0; i < call.size(); i += 2) {
    hash ^= call[i] << 8;
    if (i + 1 < call.size()) hash ^= call[i + 1];
  }
  return hash & 0x7fff;
}

TEST(AprsIsPasscode, KnownCalls) {
  struct Case {
    const char* call;
    const char* passcode;
  };
  const Case cases[] = {
      {"N0CALL", "13023"},
      {"n0call", "13023"},      // upper-cased first
      {"  N0CALL  ", "13023"},  // blanks trimmed
      {"", "29666"},            // nothing hashed: the start value
  };
  for (const Case& c : cases) EXPECT_EQ(ComputeAprsIsPasscode(c.call), c.passcode) << c.call;
}

TEST(AprsIsPasscode, AgreesWithThePublishedAlgorithmForAnyCall) {
  std::mt19937 rng(4711);
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz/";
  std::uniform_int_distribution<int> len(1, 9), pick(0, static_cast<int>(alphabet.size()) - 1);
  for (int n = 0; n < 20000; ++n) {
    std::string call;
    for (int i = len(rng); i > 0; --i) call += alphabet[pick(rng)];
    const int code = AprsIsPasscodeOf(call);
    ASSERT_EQ(code, PublishedPasscode(call)) << call;
    ASSERT_GE(code, 0);
    ASSERT_LE(code, 32767);
    ASSERT_EQ(ComputeAprsIsPasscode(call), std::to_string(code));
  }
}

TEST(AprsIsPasscode, EightBitCallStaysInRange) {
  const int code = AprsIsPasscodeOf("\xC4\xD6X");
  EXPECT_GE(code, 0);
  EXPECT_LE(code, 32767);
}

TEST(AprsIsReceiveBuffer, ArrivalsGoByLineAndASplitAnswerStillVerifies) {
  AprsIsReceiveBuffer rx;
  rx.Arrived("# aprsc 2.1\r\n# logr");
  EXPECT_FALSE(rx.LoginVerified("ab1cd"));
  rx.Arrived("esp AB1CD verified, server TEST\r\n");
  EXPECT_EQ(rx.chunk, "esp AB1CD verified, server TEST\r\n");
  EXPECT_EQ(rx.buffer, "# logresp AB1CD verified, server TEST\r\n");  // the answer line kept, the greeting not
  EXPECT_TRUE(rx.LoginVerified(" ab1cd "));
  EXPECT_FALSE(rx.LoginVerified("AB1CE"));
  rx.Clear();
  EXPECT_TRUE(rx.buffer.empty());
  // "unverified" is not "verified".
  rx.Arrived("# logresp AB1CD unverified, server TEST\r\n");
  EXPECT_FALSE(rx.LoginVerified("AB1CD"));
}

// The server's text goes by line: an answer is found behind or before any amount
// of other text, in arrivals cut anywhere, and the buffer keeps only answer lines
// and the unfinished last line.
TEST(AprsIsReceiveBuffer, AnswerFoundWhereverItStandsInTheStream) {
  std::string feed;
  for (int i = 0; feed.size() < 100000; ++i) {
    feed += "FD" + std::to_string(i) + ">APRS,TCPIP*,qAC,T2FEED:!5230.00N/01320.00E>line " + std::to_string(i) + "\r\n";
  }
  const std::string answer = "# logresp AB1CD verified, server TEST\r\n";
  struct Case {
    std::string stream;
    bool verified;
  };
  const Case cases[] = {
      {answer + feed, true},
      {feed + answer, true},
      {feed + answer + feed + feed, true},
      {"# logresp XY9Z verified\r\n" + feed + answer + feed, true},  // another call's answer first
      {feed + "# logresp AB1CD verified, server T", true},           // its line end still to come
      {feed + "# logresp AB1CD unverified\r\n" + feed, false},
      // Lines longer than any server sends, the answer at any place of them.
      {std::string(600, 'x') + answer + feed, true},
      {std::string(100000, 'x') + answer, true},
      {std::string(100000, 'x') + "# logresp AB1CD unverified" + std::string(100000, 'x'), false},
      {feed, false},
  };
  for (const Case& c : cases) {
    for (std::size_t cut : {std::size_t{1}, std::size_t{7}, std::size_t{1460}, std::size_t{65536}}) {
      AprsIsReceiveBuffer rx;
      std::size_t most = 0;
      for (std::size_t at = 0; at < c.stream.size(); at += cut) {
        rx.Arrived(std::string_view(c.stream).substr(at, cut));
        most = std::max(most, rx.buffer.size());
      }
      EXPECT_EQ(rx.LoginVerified("AB1CD"), c.verified) << c.stream.substr(0, 80) << " cut " << cut;
      EXPECT_LE(most, AprsIsReceiveBuffer::kAnswerLimit + AprsIsReceiveBuffer::kLineLimit) << "cut " << cut;
    }
  }
  // A server that sends answer lines without end cannot grow the buffer.
  AprsIsReceiveBuffer rx;
  for (int i = 0; i < 10000; ++i) rx.Arrived("# logresp X" + std::to_string(i) + " verified\r\n");
  EXPECT_LE(rx.buffer.size(), AprsIsReceiveBuffer::kAnswerLimit);
}

}  // namespace
}  // namespace zeblon::links
