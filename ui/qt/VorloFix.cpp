// VorloFix: fixes the mispositioned stones in Vorlo ZTQ files.
#include "MainWindow.h"
#include "ReportingApplication.h"
#include "StopSignals.h"

#include <QIcon>
#include <QStringList>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "Usage: VorloFix [FILE...]\n"
    "Shows the VorloFix window; FILEs given are fixed one after another.\n";

// Answers --version and --help without a window, so that they work without
// a display as well; -1 when the window is wanted.
int AnswerWithoutWindow(int argc, char** argv) {
  if (argc != 2) return -1;
  const std::string_view arg = argv[1];
  if (arg == "--version" || arg == "-V") {
    std::fputs("VorloFix " VORLOFIX_VERSION "\n", stdout);
    return 0;
  }
  if (arg == "--help" || arg == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  return -1;
}

// Where X11 or Wayland would show the window and neither is there, say so
// plainly instead of leaving it to the platform plugin's abort.
bool NoDisplay() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  const auto unset = [](const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr || *value == '\0';
  };
  return unset("QT_QPA_PLATFORM") && unset("DISPLAY") && unset("WAYLAND_DISPLAY");
#else
  return false;
#endif
}

} // namespace

int main(int argc, char** argv) {
  if (const int answered = AnswerWithoutWindow(argc, argv); answered >= 0) return answered;
  if (NoDisplay()) {
    std::fputs("VorloFix: there is no display to show the window on; start it in a desktop "
               "session, or without one under xvfb-run. vorlofix-cli works without one.\n",
               stderr);
    return 1;
  }
#ifdef SIGXFSZ
  // A file-size limit shows as the run's write error, not as death.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  vorlo::ReportingApplication application(argc, argv);
  application.setWindowIcon(QIcon(u":/VorloFix-32.png"_qs));
  // Ties the window to its desktop entry, whose icon the taskbar shows.
  application.setDesktopFileName(QStringLiteral(VORLOFIX_APP_ID));
  vorlo::MainWindow window;
  // Stopped from outside, the program ends as a close of its window does, a
  // run going cancelled first, and its status names the signal.
  const vorlo::StopSignals stopSignals([&window] { window.CloseFromOutside(); });
  window.show();
  // Files named on the command line run as a drop of them would, once the
  // window shows.
  const QStringList files = application.arguments().mid(1);
  if (!files.isEmpty()) {
    QTimer::singleShot(0, &window, [&window, files] { window.OpenFiles(files); });
  }
  const int status = application.exec();
  if (const int signal = stopSignals.Received(); signal != 0) return 128 + signal;
  return status;
}
