// The fonts the windows of both programs draw in: faces that the program folder
// carries in FONTS, never the desktop's defaults, at sizes in pixels. Beside the
// programs' own faces (QW7_F3, QW7_F6, QW7_F8, QW7_T6) FONTS holds DejaVu Sans and
// DejaVu Sans Mono, copied in at build time; so a desktop's font choice, its font
// size and its font resolution change nothing in a window's layout.
#pragma once

#include <QFont>
#include <filesystem>

namespace platform {

// The carried faces: the windows' text and every fixed-pitch text.
inline constexpr char kTextFamily[] = "DejaVu Sans";
inline constexpr char kFixedPitchFamily[] = "DejaVu Sans Mono";
// The windows' text size: the 9 points of the design on a screen of 96 dpi.
inline constexpr int kTextPixels = 12;
// The programs' own fixed-pitch faces: QW7_F6, the map's and the main window's
// design font (8 pixels a character at kTextPixels, as the map's label boxes and
// the fixed-column read-outs are measured), and QW7_T6, the font of the lines that
// stand in columns (chat, saved messages, log, terminal).
inline constexpr char kDesignFamily[] = "QW7_F6";
inline constexpr char kLinesFamily[] = "QW7_T6";
inline constexpr int kDesignCharPixels = 8;

// Makes the faces of the program folder's FONTS known to the program and makes
// the carried text face at kTextPixels the program's font: the font of every
// window and control that sets none of its own.
void UseProgramFonts(const std::filesystem::path& program_folder);

// The carried faces at a size in pixels.
QFont TextFont(int pixels = kTextPixels);
QFont FixedPitchFont(int pixels = kTextPixels);
// The programs' own fixed-pitch faces at a size in pixels.
QFont DesignFont(int pixels = kTextPixels);
QFont LinesFont(int pixels = kTextPixels);

}  // namespace platform
