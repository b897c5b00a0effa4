#include "reception/frame_types.h"

namespace zeblon::reception {
namespace {

struct TypeName {
  std::string_view name;
  FrameType type;
  bool pk232Only = false;  // a short form of the PK-232, never an SCS control field's name
};

// The control field's names, and the PK-232's short forms of a connect ("C",
// SABM) and a disconnect ("D", DISC) request, of a receiver not ready ("RN",
// RNR), a reject ("RJ", REJ) and a frame reject ("FR", FRMR).
constexpr TypeName kTypeNames[] = {
    {"UI", FrameType::Ui},          {"I", FrameType::Information},  {"RR", FrameType::Other},
    {"RNR", FrameType::Other},      {"REJ", FrameType::Other},      {"SREJ", FrameType::Other},
    {"SABM", FrameType::Other},     {"SABME", FrameType::Other},    {"DISC", FrameType::Other},
    {"UA", FrameType::Other},       {"DM", FrameType::Other},       {"FRMR", FrameType::Other},
    {"XID", FrameType::Other},      {"TEST", FrameType::Other},     {"C", FrameType::Other, true},
    {"D", FrameType::Other, true},  {"RN", FrameType::Other, true}, {"RJ", FrameType::Other, true},
    {"FR", FrameType::Other, true},
};

// The PTC numbers its few ports from 1: two digits are more than it has. A
// longer run of digits ahead of ":" is text or junk, not a port number (a
// text line "2024:fm ..." is no header), and a header that junk of digits ran
// into keeps two of them at most.
constexpr std::size_t kLongestPortNumber = 2;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// The type a name names; None for a name a TNC does not print. The PK-232's
// short forms stand only in its brackets.
FrameType NamedType(std::string_view name, bool pk232) {
  for (const TypeName& t : kTypeNames)
    if (t.name == name) return t.pk232Only && !pk232 ? FrameType::None : t.type;
  return FrameType::None;
}

}  // namespace

FrameType Pk232FrameType(std::string_view type) {
  const std::size_t blank = type.find(' ');
  const FrameType named = NamedType(type.substr(0, blank), true);
  if (named == FrameType::None || blank == std::string_view::npos) return named;
  // The fields: " R2", " S3", " P", each a capital letter and its digits.
  std::string_view fields = type.substr(blank);
  while (!fields.empty()) {
    if (fields.size() < 2 || fields[0] != ' ' || !IsUpper(fields[1])) return FrameType::None;
    std::size_t end = 2;
    while (end < fields.size() && IsDigit(fields[end])) ++end;
    fields.remove_prefix(end);
  }
  return named;
}

FrameType ScsFrameType(std::string_view control) {
  if (!control.empty()) {
    const char mark = control.back();
    if (mark == '^' || mark == 'v' || mark == '+' || mark == '-') {
      control.remove_suffix(1);
      if (!control.empty() && control.back() == ' ') control.remove_suffix(1);  // "UI v"
    }
  }
  std::size_t name = control.size();
  while (name > 0 && IsDigit(control[name - 1])) --name;
  return NamedType(control.substr(0, name), false);
}

std::size_t ScsPortNumberLength(std::string_view text) {
  std::size_t digits = 0;
  while (digits < text.size() && digits <= kLongestPortNumber && IsDigit(text[digits])) ++digits;
  return digits >= 1 && digits <= kLongestPortNumber && text.substr(digits, 1) == ":" ? digits + 1 : 0;
}

std::size_t ScsHeaderFm(std::string_view text) {
  const std::size_t fm = ScsPortNumberLength(text);
  return text.substr(fm, 3) == "fm " ? fm : std::string_view::npos;
}

std::size_t ScsHeaderStart(std::string_view line, std::size_t fm) {
  for (std::size_t length = kLongestPortNumber + 1; length >= 2; --length)
    if (fm >= length && ScsPortNumberLength(line.substr(fm - length, length)) == length) return fm - length;
  return fm;
}

}  // namespace zeblon::reception
