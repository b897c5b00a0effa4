// Outside programs. Always started from an argument list, never through a shell
// command line, so no path or text is ever taken apart or interpreted by a shell.
// Every call fails softly: a missing program gives false, never an exception.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// Starts a program detached, hidden from the caller (no wait). True when it started.
bool StartProgram(const std::string& program, const std::vector<std::string>& args,
                  const std::string& working_folder = {});

// Runs a program and waits for it at most `timeout_ms`; returns its exit code, or -1
// when it could not start, crashed or did not end in time (then it is killed).
int RunProgram(const std::string& program, const std::vector<std::string>& args, int timeout_ms,
               const std::string& working_folder = {});

// What becomes of a document that no program opens: said in a message box, or
// passed over without a word.
enum class Unopened { Say, Skip };

// Hands a file, folder or address to the desktop's associated program (xdg-open)
// and returns at once: the windows take keys and clicks while a viewer runs. False
// when there is no opener. When xdg-open later ends with an error (no program for
// the document), a message box says so (Say) or nothing does (Skip). Without
// xdg-open, Qt's own opener takes the document.
bool OpenWithShell(const std::string& target, Unopened unopened = Unopened::Say);

// Hands a document over and waits for xdg-open's word, saying nothing of a
// document that no program opens. True only when a viewer was started: xdg-open
// ended without an error, or still runs after kOpenerVerdictMs (it then runs the
// viewer itself). False when xdg-open does not start or ends with an error (3: no
// program for the document, 4: the program failed). While it waits the windows
// are drawn and timers run; keys and clicks wait until it is done. Without
// xdg-open, Qt's own opener takes the document and its answer is the answer.
bool OpenAwaitingViewer(const std::string& target);
inline constexpr int kOpenerVerdictMs = 10000;

// The message for a document that no program opens: it names what is missing, a
// program for the document's kind (its MIME type) or for the address's scheme, or
// xdg-open itself.
std::string NoOpenerText(const std::string& target);

// Hands `target` to `opener` (OpenWithShell in the programs). A file of this computer
// must exist first; a missing file, or an opener that finds no program, is said in a
// message box under `title`, never passed over. True when the opener took it.
bool OpenDocumentOrSay(const std::function<bool(const std::string&)>& opener, const std::string& target,
                       const std::string& title);

// True when `program` is found on the PATH (or is an executable path).
bool ProgramExists(const std::string& program);

// The child side of a start (QProcess::setChildProcessModifier) for an outside
// program that must not outlive this one, such as an unpacker it waits for: the
// child is killed when the thread that started it ends, and so when this program
// ends, however it ends (killed too); a child whose starter is already gone ends
// at once. `also` runs after that in the child (it may only make calls that are
// safe between fork and exec). Never for a program handed a document to show:
// a viewer lives on.
std::function<void()> EndingWithProgram(std::function<void()> also = {});

}  // namespace platform
