// VorloFix: fixes the mispositioned stones in Vorlo ZTQ files.
#include "MainWindow.h"
#include "ReportingApplication.h"

#include <QIcon>
#include <csignal>
#include <QStringList>
#include <QTimer>

int main(int argc, char** argv) {
#ifdef SIGXFSZ
  // A file-size limit shows as the run's write error, not as death.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  vorlo::ReportingApplication application(argc, argv);
  application.setWindowIcon(QIcon(u":/VorloFix-32.png"_qs));
  // Ties the window to its desktop entry, whose icon the taskbar shows.
  application.setDesktopFileName(QStringLiteral(VORLOFIX_APP_ID));
  MainWindow window;
  window.show();
  // Files named on the command line run as a drop of them would, once the
  // window shows.
  const QStringList files = application.arguments().mid(1);
  if (!files.isEmpty()) {
    QTimer::singleShot(0, &window, [&window, files] { window.OpenFiles(files); });
  }
  return application.exec();
}
