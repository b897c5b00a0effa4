// Files the programs append to (their logs): only a plain file is opened for
// appending, or made where nothing is. Whatever else stands under the name, or
// at the end of the links it names (a FIFO, a device, a socket, a folder), is
// left alone: it is not opened where that can be seen beforehand (an open of a
// FIFO or a device can wait, or do something to the device), and what the open
// found is looked at again on the open descriptor, so that nothing put in the
// file's place in between is written to. The open never waits: it is made with
// O_NONBLOCK (cleared again once the descriptor is known to be a plain file).
//
// A name is left alone as long as it names the same thing: the first refusal
// comes with the text that tells it, the later ones of that thing come without
// (they cost a stat, never an open). Put a plain file or nothing in its place and
// the name is written again.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// What a file's kind (st_mode) is called in the texts: "a FIFO", "a character
// device", "a block device", "a socket", "a folder", "a plain file".
const char* FileKindName(unsigned mode);

// "<PATH> CANNOT BE WRITTEN (<PATH> is a FIFO, not a plain file)"; through links
// "(<PATH> leads to <FILE>, a FIFO, not a plain file)".
std::string CannotBeWrittenText(const std::filesystem::path& path, unsigned mode);

struct AppendOpen {
  int fd = -1;             // the plain file, open for appending (the caller closes it)
  int error = 0;           // the errno of an open that failed
  bool leftAlone = false;  // the name leads to something else than a plain file: nothing opened
  std::string notice{};    // with leftAlone, the first time for that thing: the text that tells it
};

// Opens the plain file `path` for appending (made, 0644 less the umask, when
// missing), for reading too where `read_too` and the file allows it.
AppendOpen OpenPlainFileForAppending(const std::filesystem::path& path, bool read_too);

// Appends the bytes to the plain file `path` (made when missing). False when
// the file is left alone (`notice` then holds its text the first time, else is
// empty) or cannot be opened or written.
bool AppendToPlainFile(const std::filesystem::path& path, std::string_view bytes, std::string* notice = nullptr);

// Makes an empty file `path` where nothing is; what is there stays as it is,
// whatever it is, and is not opened.
bool MakeFileWhereMissing(const std::filesystem::path& path);

}  // namespace platform
