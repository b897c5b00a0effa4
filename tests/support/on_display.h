// A test that needs a real X display (what a window manager is told, the
// desktop's services that the offscreen platform lacks): run offscreen, it runs
// itself again, alone, under Xvfb with the xcb platform, and passes when that
// run passes. Without Xvfb it is skipped.
//
//   TEST(Suite, Name) {
//     if (!testing_support::OnDisplay()) return;  // the run under Xvfb said it
//     ... the test itself, on the display ...
//   }
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include <string>

namespace zeblon::testing_support {

// True when the test runs on an X display now; otherwise the test has been run
// on one (or skipped) and its outcome recorded, and the caller returns.
inline bool OnDisplay() {
  if (QGuiApplication::platformName() == "xcb") return true;
  if (QStandardPaths::findExecutable("xvfb-run").isEmpty()) {
    GTEST_MESSAGE_("no xvfb-run for a display", ::testing::TestPartResult::kSkip);
    return false;
  }
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const QString filter = QString("--gtest_filter=%1.%2").arg(info->test_suite_name(), info->name());
  QProcess run;
  run.setProcessChannelMode(QProcess::MergedChannels);
  run.start("xvfb-run", {"-a", "-s", "-screen 0 1280x1024x24", "env", "QT_QPA_PLATFORM=xcb",
                         QCoreApplication::applicationFilePath(), filter});
  const bool ended = run.waitForStarted(5000) && run.waitForFinished(120000);
  const std::string output = run.readAll().toStdString();
  EXPECT_TRUE(ended && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0) << "the run under Xvfb:\n"
                                                                                        << output;
  return false;
}

}  // namespace zeblon::testing_support
