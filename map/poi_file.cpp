/*
 * Builds and checks the lines of POI files, vets the links in point texts before they are opened,
 * and keeps the current file in PoiStore. Load or Create makes a file current. Ok edits lines_ in
 * memory, and Rewrite writes back only marked lines that carry text. The file is then read again,
 * so memory matches what is on disk.
 */
#include "map/poi_file.h"

#include <algorithm>
#include <cmath>
#include <sys/stat.h>

#include "platform/paths.h"
#include "settings/text_files.h"

namespace zeblon::map {
namespace fs = std::filesystem;
namespace {

using platform::UpperAscii;

// Case-blind suffix test: both sides are upper-cased, so ".sh" matches ".SH".
bool EndsWithNoCase(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && UpperAscii(text.substr(text.size() - tail.size())) == UpperAscii(tail);
}

constexpr char kPointMark = '\xFE';

}  // namespace

std::vector<std::string> PoiStore::List() const { return ListFileNames(folder_, ".POI", true); }

// Example: 12.3456 becomes 12345.7 m, is floored to 12345 m, and prints as "   12.345". 0 prints
// as "    0.000", and -0.05 prints as "-    .050".
std::optional<std::string> FormatPointPosition(double& km) {
  if (!std::isfinite(km)) return std::nullopt;
  // 0.1 m is added before the floor, so a value stored just under a whole metre, such as
  // 12.34499999, keeps that metre; the caller's km is changed in place.
  km = std::floor((km + 0.0001) * 1000.0) / 1000.0;
  // Checked after the cut: nine characters hold at most four digits before the point.
  if (km > 9999.999 || km < -9999.999) return std::nullopt;
  const long long metres = std::llround(std::fabs(km) * 1000.0);
  std::string t;
  if (km == 0) {
    t = "0000";
  } else {
    // At least three digits, so that a point under 100 m from the axis reads back
    // as itself (".050", not ". 50").
    std::string digits = std::to_string(metres);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    t = " " + digits;
  }
  // Padded to eight characters and split five plus three around the point, giving the nine columns
  // the file expects; a minus sign replaces the first blank.
  if (t.size() < 8) t.insert(0, 8 - t.size(), ' ');
  std::string r = t.substr(0, 5) + "." + t.substr(t.size() - 3);
  if (km < 0) r[0] = '-';
  return r;
}

// Mark, 9 + 9 position characters and a blank make 20 columns, so the text starts at column 21;
// both positions are cut in place even when the line is refused.
std::optional<std::string> PoiLine(double& north_km, double& east_km, std::string_view text) {
  const auto n = FormatPointPosition(north_km);
  const auto e = FormatPointPosition(east_km);
  if (!n || !e) return std::nullopt;
  return std::string(1, kPointMark) + *n + *e + " " + Trim(text);
}

// q < p + 3 demands at least two characters between the braces and refuses a "}" before the "{":
// "{ab}" gives "ab" and "{a}" gives nothing.
std::optional<std::string> PoiLink(std::string_view text) {
  const std::size_t p = text.find('{');
  const std::size_t q = text.find('}');
  if (p == std::string_view::npos || q == std::string_view::npos || q < p + 3) return std::nullopt;
  return std::string(text.substr(p + 1, q - p - 1));
}

LinkRefusal WhyLinkRefused(const std::string& link) {
  const std::string up = UpperAscii(link);
  if (up.rfind("HTTP://", 0) == 0 || up.rfind("HTTPS://", 0) == 0) {
    // Only the scheme itself is present: 7 characters for http, 8 when the fifth letter is S.
    if (link.size() <= (up[4] == 'S' ? 8u : 7u)) return LinkRefusal::EmptyAddress;
    // An address: no blanks or control characters that a browser would cut.
    const bool cut = std::any_of(link.begin(), link.end(), [](char c) { return (unsigned char)c <= 32 || c == 127; });
    return cut ? LinkRefusal::BlankInAddress : LinkRefusal::None;
  }
  std::string path;
  // Only file: addresses and absolute paths reach the disk checks, and either must start with "/".
  if (up.rfind("FILE://", 0) == 0) {
    path = link.substr(7);
  } else if (!link.empty() && link[0] == '/') {
    path = link;
  } else {
    return LinkRefusal::NotAddressOrPath;  // no other schemes (mailto, javascript, ...), no relative names
  }
  if (path.empty() || path[0] != '/') return LinkRefusal::NotAddressOrPath;
  struct stat st {};
  // stat follows symbolic links, so a link is judged by its target.
  if (::stat(path.c_str(), &st) != 0) return LinkRefusal::Missing;
  // Folders are opened without the program checks.
  if (S_ISDIR(st.st_mode)) return LinkRefusal::None;
  if (!S_ISREG(st.st_mode)) return LinkRefusal::NotAFile;
  // Any execute bit (user, group or other) makes a file count as a program.
  if (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) return LinkRefusal::Program;
  static const char* const kPrograms[] = {".DESKTOP", ".SH",       ".BASH", ".EXE", ".BAT", ".CMD", ".COM",
                                          ".JAR",     ".APPIMAGE", ".PY",   ".PL",  ".RUN", ".BIN", ".MSI",
                                          ".SCR",     ".VBS",      ".PS1",  ".DEB", ".RPM", ".LNK"};
  // The extension list is checked case-blind, so a script without execute permission is still
  // refused.
  for (const char* ext : kPrograms)
    if (EndsWithNoCase(path, ext)) return LinkRefusal::Program;
  return LinkRefusal::None;
}

// Only the last digit of the setting counts: 12 and 2 both choose German. A negative setting gives
// a negative remainder and falls to English.
std::string LinkRefusalText(LinkRefusal why, int language_setting) {
  struct Texts {
    const char *english, *german, *swedish;
  };
  Texts t{"", "", ""};
  switch (why) {
    case LinkRefusal::None: return {};
    case LinkRefusal::NotAddressOrPath:
      t = {"ONLY WEB ADDRESSES (HTTP://, HTTPS://) AND FULL PATHS OF FILES (/...) ARE OPENED",
           "NUR WEBADRESSEN (HTTP://, HTTPS://) UND VOLLST\xC4NDIGE DATEIPFADE (/...) WERDEN GE\xD6"
           "FFNET",
           "ENDAST WEBBADRESSER (HTTP://, HTTPS://) OCH FULLST\xC4NDIGA S\xD6KV\xC4GAR TILL FILER (/...) "
           "\xD6PPNAS"};
      break;
    case LinkRefusal::EmptyAddress:
      t = {"THE WEB ADDRESS IS EMPTY", "DIE WEBADRESSE IST LEER", "WEBBADRESSEN \xC4R TOM"};
      break;
    case LinkRefusal::BlankInAddress:
      t = {"A WEB ADDRESS HOLDS NO BLANKS OR CONTROL CHARACTERS (WRITE A BLANK AS %20)",
           "EINE WEBADRESSE ENTH\xC4LT KEINE LEER- ODER STEUERZEICHEN (LEERZEICHEN ALS %20 SCHREIBEN)",
           "EN WEBBADRESS INNEH\xC5LLER INGA MELLANSLAG ELLER STYRTECKEN (SKRIV MELLANSLAG SOM %20)"};
      break;
    case LinkRefusal::Missing: t = {"THE FILE DOES NOT EXIST", "DIE DATEI EXISTIERT NICHT", "FILEN FINNS INTE"}; break;
    case LinkRefusal::NotAFile:
      t = {"NEITHER A FILE NOR A FOLDER", "WEDER DATEI NOCH ORDNER", "VARKEN FIL ELLER MAPP"};
      break;
    case LinkRefusal::Program:
      t = {"PROGRAMS AND SCRIPTS ARE NEVER STARTED FROM A POINT",
           "PROGRAMME UND SKRIPTE WERDEN VON EINEM PUNKT AUS NIE GESTARTET",
           "PROGRAM OCH SKRIPT STARTAS ALDRIG FR\xC5N EN PUNKT"};
      break;
  }
  switch (language_setting % 10) {
    case 2: return t.german;
    case 3: return t.swedish;
    default: return t.english;
  }
}

// An existing file in any letter case wins, so "Trips" finds TRIPS.POI or trips.poi; otherwise a
// new NAME.POI path is used.
fs::path PoiStore::FileOf(const std::string& name) const {
  const fs::path file = folder_ / (name + ".POI");
  if (auto found = platform::ResolveCaseInsensitive(file)) return *found;
  return file;
}

void PoiStore::Load(const std::string& name) {
  name_ = name;
  // size_t(-1) as the limit reads every line.
  lines_ = ReadLines(FileOf(name), static_cast<std::size_t>(-1));
}

// An existing file is neither read nor changed, yet lines_ is cleared; made stays true for it.
bool PoiStore::Create(const std::string& name, std::string* error) {
  const fs::path file = FileOf(name);
  std::error_code ec;
  bool made = true;
  if (!fs::exists(file, ec)) {
    // Folder errors are ignored here; a folder that cannot be made shows up as the write failure.
    fs::create_directories(folder_, ec);
    made = WriteFileAtomically(file, "", error);
  }
  name_ = name;
  lines_.clear();
  return made;
}

// lines_ is edited first and the file is rewritten afterwards. An index below 0 or past the last
// line changes nothing, but the file is still rewritten.
bool PoiStore::Ok(long index, std::string_view text, bool to_centre, double& selected_north, double& selected_east,
                  std::string* error) {
  if (name_.empty()) return false;
  if (index == 0) {
    if (!text.empty()) {
      const auto line = PoiLine(selected_north, selected_east, text);
      if (!line) return false;
      lines_.push_back(*line);
    }
  } else if (index > 0 && std::size_t(index) <= lines_.size()) {
    std::string& old = lines_[std::size_t(index) - 1];
    if (text.empty()) {
      lines_.erase(lines_.begin() + (index - 1));
    } else if (to_centre) {
      const auto line = PoiLine(selected_north, selected_east, text);
      if (!line) return false;
      old = *line;
    } else {
      // Keeps the first 20 columns (mark, both positions and blank), so only the text changes and
      // the point stays where it was.
      old = old.substr(0, std::min<std::size_t>(20, old.size())) + Trim(text);
    }
  }
  // When the write fails, the edited lines stay in memory and are not read back from the file.
  if (!Rewrite(error)) return false;
  // Reading back drops from memory the lines Rewrite skipped, such as foreign or textless ones.
  lines_ = ReadLines(FileOf(name_), static_cast<std::size_t>(-1));
  return true;
}

bool PoiStore::Rewrite(std::string* error) {
  std::string bytes;
  for (const std::string& line : lines_) {
    if (line.empty() || line[0] != kPointMark) continue;
    // Lines of 20 characters or fewer, or with only blanks after column 20, carry no text and are
    // left out.
    if (line.size() <= 20 || Trim(std::string_view(line).substr(20)).empty()) continue;
    bytes += line;
    bytes += "\r\n";
  }
  return WriteFileAtomically(FileOf(name_), bytes, error);
}

// Trimmed upper case, so " my_points " and "MY_POINTS" name the same entry for Listed.
std::string ComboName(std::string_view text) { return Trim(UpperAscii(text)); }

bool Listed(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace zeblon::map
