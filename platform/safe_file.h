// Files replaced whole: the one way both programs rewrite a file.
//
// The new bytes go into a temporary file beside the target, named after it with
// ".tmp" and the writing process's id ("ZEBLON.INI.tmp4711"). The temporary file is
// flushed to the disk, renamed over the target, and the folder is flushed, so a
// crash or a power loss leaves either the old file or the whole new one.
//
// The new file keeps the mode of the one it replaces, and its owner and group
// where this process may give them (as root; a group it belongs to); a file made
// where none was gets 0666 less the umask. A file nobody may write (no write
// permission for its owner, its group or the others) was made read-only: it is
// never replaced, whoever runs the program, and the write fails saying so ("the
// file is read-only"; through a link "it leads to <file>, a read-only file").
//
// A target that is a symbolic link is written through it: the file the link
// leads to is replaced (its temporary file beside it), and the link stays a link.
// Only a plain file is replaced, or made where nothing is (a link to a missing
// file): a target that is, or leads to, a device, a FIFO, a socket or a folder
// stays as it is and the write fails, saying what it is ("it leads to /dev/null,
// a character device, not a plain file").
//
// A process killed between the two steps leaves its temporary file behind. Such
// leftovers are recognised by their name, beside the file they were to replace,
// and removed once the process that made them no longer runs
// (RemoveLeftoverTemporaryFiles), at the start of the work that rewrites the files
// of a folder: in the folder, and beside the files its links lead to in other
// folders.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// The temporary file a write of `target` (a file, not a link) by this process uses.
std::filesystem::path TemporaryFileFor(const std::filesystem::path& target);

// Replaces `target` with `bytes` as described above. False when any step fails:
// the target is then as it was and no temporary file stays; `error` (when given)
// receives "CANNOT WRITE <target> (<reason>)". With `flush` false the disk flushes
// are left out (scratch copies that nothing relies on after a crash).
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, std::string* error = nullptr,
                         bool flush = true);
bool WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                         std::string* error = nullptr, bool flush = true);

// Why a read or a write takes nothing of what `named` leads to, given the kind
// (st_mode) of that: empty for a plain file, the system's text for a folder ("Is
// a directory"), otherwise what it is and, through links, where they lead:
// "a FIFO, not a plain file", "it leads to /dev/null, a character device, not a
// plain file".
std::string NotPlainFileReason(const std::filesystem::path& named, unsigned mode);

// True for a file name of the form <name>.tmp<process id>; the id in *pid.
bool IsTemporaryFileName(std::string_view file_name, long* pid = nullptr);

// Removes the temporary files (see above) in `folder`, not below it, and beside
// the files its links lead to, whose process no longer runs and whose target file
// <name> is there; those of running
// processes, this one's too, stay, and so does a lone name of that form. Returns how
// many were removed; a folder that cannot be read removes nothing.
int RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder);

// The same for a folder whose files a work writes itself: the temporary files of
// the targets that `written_here` accepts (it is given the target's name in
// `folder`, a link's name for the file it leads to elsewhere) are
// removed also where their target is missing (a killed writer of a new file), and
// so are those whose writer's id now belongs to another program. Only those of a
// process of this very program that still runs (this one's too) stay.
int RemoveLeftoverTemporaryFilesOf(const std::filesystem::path& folder,
                                   const std::function<bool(std::string_view target_name)>& written_here);

}  // namespace platform
