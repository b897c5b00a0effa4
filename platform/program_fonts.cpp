/*
 * Makes the .TTF and .OTF faces in the program folder's FONTS (found case-insensitively) known to
 * Qt, then sets the text face as the application font. The other functions build a QFont of one
 * family at a pixel size; fixed-pitch ones also carry a typewriter hint.
 */
#include "platform/program_fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <system_error>

#include "platform/paths.h"

namespace platform {

void UseProgramFonts(const std::filesystem::path& program_folder) {
  // Without a FONTS folder no face is added, but the application font is still set below.
  if (const auto folder = ResolveCaseInsensitive(program_folder / "FONTS")) {
    std::error_code ec;
    // A folder read error ends the listing quietly; faces already added stay.
    for (std::filesystem::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
      // Upper-cased, so ".ttf" and ".Otf" match too.
      const std::string ext = UpperAscii(it->path().extension().string());
      if (ext == ".TTF" || ext == ".OTF")
        QFontDatabase::addApplicationFont(QString::fromStdString(it->path().string()));
    }
  }
  QApplication::setFont(TextFont());
}

QFont TextFont(int pixels) {
  QFont f(QString::fromLatin1(kTextFamily));
  f.setPixelSize(pixels);
  return f;
}

namespace {

QFont FixedPitchFace(const char* family, int pixels) {
  QFont f(QString::fromLatin1(family));
  // If the family is missing, the hint steers Qt's fallback towards a fixed-pitch face.
  f.setStyleHint(QFont::TypeWriter);
  f.setPixelSize(pixels);
  return f;
}

}  // namespace

QFont FixedPitchFont(int pixels) { return FixedPitchFace(kFixedPitchFamily, pixels); }

QFont DesignFont(int pixels) { return FixedPitchFace(kDesignFamily, pixels); }

QFont LinesFont(int pixels) { return FixedPitchFace(kLinesFamily, pixels); }

}  // namespace platform
