#include "platform/process.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>

#include "platform/message_box.h"
#include "platform/paths.h"

namespace platform {
namespace {

QStringList ToArgs(const std::vector<std::string>& args) {
  QStringList out;
  for (const auto& a : args) out << QString::fromLocal8Bit(a.data(), static_cast<qsizetype>(a.size()));
  return out;
}

QString Local(const std::string& s) { return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

bool ProgramExists(const std::string& program) {
  const QString p = Local(program);
  if (p.contains('/')) {
    QFileInfo info(p);
    return info.exists() && info.isExecutable();
  }
  return !QStandardPaths::findExecutable(p).isEmpty();
}

std::function<void()> EndingWithProgram(std::function<void()> also) {
  const pid_t starter = ::getpid();
  return [starter, also = std::move(also)] {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The starter may have ended before the line above: then nobody waits for this child.
    if (::getppid() != starter) ::_exit(127);
    if (also) also();
  };
}

bool StartProgram(const std::string& program, const std::vector<std::string>& args, const std::string& working_folder) {
  if (!ProgramExists(program)) return false;
  return QProcess::startDetached(Local(program), ToArgs(args), Local(working_folder));
}

int RunProgram(const std::string& program, const std::vector<std::string>& args, int timeout_ms,
               const std::string& working_folder) {
  if (!ProgramExists(program)) return -1;
  QProcess proc;
  if (!working_folder.empty()) proc.setWorkingDirectory(Local(working_folder));
  proc.setProcessChannelMode(QProcess::MergedChannels);
  proc.setStandardInputFile(QProcess::nullDevice());
  proc.start(Local(program), ToArgs(args));
  if (!proc.waitForStarted(5000)) return -1;
  if (!proc.waitForFinished(timeout_ms)) {
    proc.kill();
    proc.waitForFinished(2000);
    return -1;
  }
  if (proc.exitStatus() != QProcess::NormalExit) return -1;
  return proc.exitCode();
}

namespace {

// The desktop's opener for `url`: xdg-open started with `target` handed over, its
// exit code put into `verdict` once it has ended (-1: crashed), said in a message
// box when it is an error and `unopened` is Say. The process has no owner, so the
// program's end never stops a viewer it still runs; it deletes itself once it
// has ended. Null when it did not start.
QProcess* StartOpener(const QUrl& url, const std::string& target, Unopened unopened,
                      std::shared_ptr<std::optional<int>> verdict) {
  auto* proc = new QProcess();
  proc->setStandardInputFile(QProcess::nullDevice());
  proc->setStandardOutputFile(QProcess::nullDevice());
  proc->setStandardErrorFile(QProcess::nullDevice());
  QObject::connect(proc, &QProcess::finished, [proc, target, unopened, verdict](int code, QProcess::ExitStatus status) {
    proc->deleteLater();
    *verdict = status == QProcess::NormalExit ? code : -1;
    if (unopened == Unopened::Say && status == QProcess::NormalExit && code != 0) {
      MsgBox(NoOpenerText(target), "ZEBLON", MsgButtons::Ok, MsgIcon::Exclamation);
    }
  });
  proc->start("xdg-open", {url.isLocalFile() ? url.toLocalFile() : url.toString()});
  if (!proc->waitForStarted(5000)) {
    delete proc;
    return nullptr;
  }
  return proc;
}

QUrl OpenerUrl(const std::string& target) {
  return QUrl::fromUserInput(Local(target), QString(), QUrl::AssumeLocalFile);
}

}  // namespace

bool OpenWithShell(const std::string& target, Unopened unopened) {
  const QUrl url = OpenerUrl(target);
  if (!url.isValid()) return false;
  if (!ProgramExists("xdg-open")) return QDesktopServices::openUrl(url);
  // xdg-open ends at once when it has handed the document over; an end with an
  // error is its word that no program takes the document, said when it comes.
  return StartOpener(url, target, unopened, std::make_shared<std::optional<int>>()) != nullptr;
}

bool OpenAwaitingViewer(const std::string& target) {
  const QUrl url = OpenerUrl(target);
  if (!url.isValid()) return false;
  if (!ProgramExists("xdg-open")) return QDesktopServices::openUrl(url);
  auto verdict = std::make_shared<std::optional<int>>();
  QProcess* proc = StartOpener(url, target, Unopened::Skip, verdict);
  if (proc == nullptr) return false;
  // Its word, waited for with the windows drawn and the user's input held back.
  QEventLoop loop;
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  QObject::connect(proc, &QProcess::finished, &loop, &QEventLoop::quit);
  limit.start(kOpenerVerdictMs);
  if (!verdict->has_value()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (verdict->has_value()) return **verdict == 0;
  // Still running: at the limit it runs the viewer itself; a wait ended by the
  // program's end (its last window closed) learnt nothing.
  return !limit.isActive();
}

std::string NoOpenerText(const std::string& target) {
  std::string why;
  if (!ProgramExists("xdg-open")) {
    why = "XDG-OPEN OF THE PACKAGE XDG-UTILS OPENS DOCUMENTS: IT IS NOT INSTALLED";
  } else if (const std::size_t scheme = target.find("://"); scheme != std::string::npos) {
    why = "NO PROGRAM IS INSTALLED FOR " + UpperAscii(target.substr(0, scheme)) + " ADDRESSES";
  } else {
    // xdg-open is there: what is missing is a program for this kind of document.
    const QMimeType kind = QMimeDatabase().mimeTypeForFile(Local(target));
    why = "NO PROGRAM IS INSTALLED FOR DOCUMENTS OF THE KIND " + kind.name().toStdString();
  }
  return "NO PROGRAM FOUND TO OPEN\r\n" + target + "\r\n(" + why + ")";
}

bool OpenDocumentOrSay(const std::function<bool(const std::string&)>& opener, const std::string& target,
                       const std::string& title) {
  const bool address = target.find("://") != std::string::npos;
  if (!address && !QFileInfo::exists(Local(target))) {
    MsgBox("FILE NOT FOUND:\r\n" + target, title, MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
  }
  if (opener && opener(target)) return true;
  MsgBox(NoOpenerText(target), title, MsgButtons::Ok, MsgIcon::Exclamation);
  return false;
}

}  // namespace platform
