// A program folder of a test's own laid out as the build lays out the program's:
// the program's fonts (made known as the program makes them known at its start),
// the stock archive and the help page. Tests of the whole road use it.
#pragma once

#include <filesystem>

#include <gtest/gtest.h>

#include "app/program.h"
#include "platform/program_fonts.h"
#include "start_window/form0.h"

namespace zeblon::testing_support {

inline void LayOutBuiltProgram(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  const fs::path built = ZEBLON_PROGRAM_DIR;
  fs::copy(built / "FONTS", folder / "FONTS", fs::copy_options::recursive);
  fs::copy_file(ZEBLON_STOCK_ARCHIVE, folder / "STOCK.ZIP");
  fs::copy_file(built / "README.HTM", folder / "README.HTM");
  platform::UseProgramFonts(folder);
}

// The program's start window shown with its start-up done (a failed start-up
// fails the test); documents open without an outside program, and the program's
// end fails the test.
inline Form0* OpenStartWindow(Program& program) {
  program.EndProgram = [](int) { FAIL() << "the program ended"; };
  Form0* form0 = program.StartWindow();
  form0->OpenDocument = [](const std::string&, platform::Unopened) { return true; };
  form0->OpenAwaitingViewer = [](const std::string&) { return true; };
  form0->show();
  EXPECT_TRUE(form0->Form_Activate()) << "the start window's start-up failed";
  return form0;
}

}  // namespace zeblon::testing_support
