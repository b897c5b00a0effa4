// The TNC's command prompt in monitor text. The PK-232 prints "cmd:" after every
// CR it takes (each of the station's own transmissions, each command), so a
// monitor line may follow one or more prompts on the same line, with whatever
// ran in ahead of them, and a prompt may stand on a line of its own. Every
// reader of a header line (the serial reader, the store, the IGate, the TNC's
// command runs, the RAW list) finds the header's start here.
#pragma once

#include <cstddef>
#include <string_view>

namespace zeblon::reception {

// The prompt as the TNC prints it.
inline constexpr std::string_view kTncPrompt = "cmd:";

// Where the header of a monitor line starts: behind the last prompt that stands
// before the end of the source call (its first "*" or ">"; on a line without
// either, the line's end); 0 when no prompt stands there.
std::size_t HeaderStart(std::string_view line);

// True when a text holds the prompt anywhere.
bool HoldsTncPrompt(std::string_view text);

// True when a line (without its line end) is the prompt alone, once or more,
// blanks after it at most: printed after the station's own transmission or a
// command, never a frame's text.
bool IsPromptLine(std::string_view line);

}  // namespace zeblon::reception
