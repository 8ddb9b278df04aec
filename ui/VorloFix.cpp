// VorloFix: fixes the mispositioned stones in Vorlo ZTQ files.
#include "MainWindow.h"
#include "ReportingApplication.h"

#include <QIcon>

int main(int argc, char** argv) {
  vorlo::ReportingApplication application(argc, argv);
  application.setWindowIcon(QIcon(u":/VorloFix-32.png"_qs));
  // Ties the window to its desktop entry, whose icon the taskbar shows.
  application.setDesktopFileName(QStringLiteral(VORLOFIX_APP_ID));
  MainWindow window;
  window.show();
  return application.exec();
}
