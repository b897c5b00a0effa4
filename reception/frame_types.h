// The frame types a TNC names in its monitor headers: the AX.25 control
// field's names, and the short forms the PK-232 prints for some of them. The
// PK-232 prints a type in brackets behind the address part ("<I R2 S3>:",
// "<RR R3>", "<RJ R3>", "[C]"), the SCS TNC behind " ctl " ("I03^", "RR3v",
// "SABM+", "UI^"). Every reader of a header line (the serial reader, which
// also reads what the TNC's command sets read, and the SCS frames' conversion)
// reads the type here, so that only a type a TNC prints makes a line a header; and the
// SCS PTC's port number ahead of its header ("1:fm ...", "2:fm ...") here too.
#pragma once

#include <cstddef>
#include <string_view>

namespace zeblon::reception {

enum class FrameType {
  None,         // no type a TNC prints: the line is no header
  Ui,           // unnumbered information: the frames APRS is made of
  Information,  // I: a connected session's text, which every I frame carries
  Other         // a supervisory or another unnumbered frame
};

// The PK-232's type between its brackets: a type name, then fields of one
// capital letter and its digits ("R2", "S3", "P"), one blank ahead of each. Its
// short forms stand here alone: C (SABM) and D (DISC), and the supervisory
// frames it names RN (RNR), RJ (REJ) and FR (FRMR) in its MONITOR 5 mode.
FrameType Pk232FrameType(std::string_view type);

// The SCS TNC's control field behind " ctl ": a type name, its counters
// (digits), and at most one mark of command or response ("^", "v", "+", "-"),
// a blank ahead of it at most.
FrameType ScsFrameType(std::string_view control);

// The SCS PTC's port number ahead of a header: one or two digits and ":" ("1:"
// of "1:fm SRC to ...", "2:" of a header of port 2), read on both SCS kinds.
// The length of the one that begins `text`; 0 where it begins with none.
std::size_t ScsPortNumberLength(std::string_view text);

// Where the SCS TNC's "fm " stands in a text that begins as its header: at its
// start, or behind the PTC's port number; npos where the text begins as none.
std::size_t ScsHeaderFm(std::string_view text);

// Where the SCS header whose "fm " stands at `fm` of a line starts: at the PTC's
// port number right ahead of it, the longest one, or else at its "fm ".
std::size_t ScsHeaderStart(std::string_view line, std::size_t fm);

}  // namespace zeblon::reception
