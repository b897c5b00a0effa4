/*
 * Writes status marks into fixed columns of a window title string. PlaceTitleMark pads, overwrites
 * and trims, and the three other functions only choose the mark text and the column before calling
 * it.
 */
#include "links/title_fields.h"

#include <algorithm>

#include "settings/interface_kind.h"
#include "settings/text_files.h"

namespace zeblon::links {

std::string PlaceTitleMark(std::string_view title, int column, std::string_view mark) {
  std::string t(title);
  // The title is padded to 90 characters before any write. For example, "Zeblon" becomes 6 letters
  // and 84 blanks.
  if (t.size() < 90) t.append(90 - t.size(), ' ');
  const std::size_t at = static_cast<std::size_t>(column - 1);
  // A field that reaches past the padding, such as the 16-character log field at column 92,
  // extends the string to 107 characters.
  if (t.size() < at + mark.size()) t.append(at + mark.size() - t.size(), ' ');
  t.replace(at, mark.size(), mark);
  // The trim drops the padding again, so the next call pads afresh.
  return Trim(t);
}

std::string TitleWithMarks(std::string title, int digi_on, int interface_kind, std::string_view cross_mode,
                           std::string_view radio_mode, int igate_on) {
  const InterfaceKind kind = InterfaceKindOf(interface_kind);
  if (digi_on == 1 && UsesSerialTnc(kind)) {
    std::string mark = "Digi active";
    // Example: an SCS TNC with radio mode "1200" and cross mode "9600" gets "Digi X-mode". With
    // cross mode "NONE", or one equal to the radio mode, it keeps "Digi active".
    if (kind == InterfaceKind::ScsTnc && cross_mode != radio_mode && cross_mode != "NONE") mark = "Digi X-mode";
    title = PlaceTitleMark(title, 61, mark);
  }
  if (igate_on == 1 && kind != InterfaceKind::NoRadio) title = PlaceTitleMark(title, 76, "IGate");
  return title;
}

std::string WithLinkNotice(std::string_view title, std::string_view notice) {
  constexpr std::size_t kFirst = 8, kLast = 59;  // columns 9 … 60, 0-based: up to the digipeater field
  std::string field(kLast - kFirst + 1, ' ');
  // The field is 52 blanks wide. A shorter notice leaves the rest blank, so it also wipes any
  // longer notice written before.
  field.replace(0, std::min(notice.size(), field.size()), notice.substr(0, field.size()));
  return PlaceTitleMark(title, static_cast<int>(kFirst + 1), field);
}

std::string WithLogWriteTitleField(std::string_view title, bool failing, bool diskFull) {
  // All three marks are 16 characters long, so each one fully covers whichever was written before.
  const std::string_view mark = !failing ? "                " : diskFull ? "DISK FULL       " : "LOGS NOT WRITTEN";
  return PlaceTitleMark(title, 92, mark);
}

}  // namespace zeblon::links
