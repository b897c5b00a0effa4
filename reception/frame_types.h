// The frame types a TNC names in its monitor headers: the AX.25 control
// field's names, and the short forms the PK-232 prints for some of them. The
// PK-232 prints a type in brackets behind the address part ("<I R2 S3>:",
// "<RR R3>", "<RJ R3>", "[C]"), the SCS TNC behind " ctl " ("I03^", "RR3v",
// "SABM+", "UI^"). Every reader of a header line (the serial reader, the SCS
// frames' conversion, the frames heard around the TNC's commands) reads the
// type here, so that only a type a TNC prints makes a line a header.
#pragma once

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

}  // namespace zeblon::reception
