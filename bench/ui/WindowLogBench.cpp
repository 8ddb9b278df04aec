// Whole-window timing: from the open dialog's answer to the last summary line
// painted, for a file of 50,000 translation lines (about 200,000 log lines).
// Runs on the offscreen platform unless a display is there.
#include "MainWindow.h"
#include "ReportingApplication.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kTranslations = 50'000;
constexpr int kRounds = 5;

// Values written as text, so that most of them are off the grid and snap.
QByteArray StonesFile() {
  QByteArray text = "<scene>\r\n<stones>\r\n";
  for (int i = 0; i < kTranslations; ++i) {
    text += QStringLiteral("<stone id=\"%1\"><translation m41=\"%2.%3\" m42=\"-%4.%5\" "
                           "m43=\"%6.0%7\"/></stone>\r\n")
                .arg(i)
                .arg(i % 97)
                .arg(i % 1000, 3, 10, QChar(u'0'))
                .arg(i % 13)
                .arg(i % 89 + 10)
                .arg(i % 7)
                .arg(i % 10)
                .toLatin1();
  }
  return text + "</stones>\r\n</scene>\r\n";
}

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  vorlo::ReportingApplication application(argc, argv);

  QTemporaryDir dir;
  const QString input = dir.filePath(QStringLiteral("stones.ztq"));
  QFile file(input);
  if (!file.open(QIODevice::WriteOnly) || file.write(StonesFile()) < 0) return 1;
  file.close();

  MainWindow form;
  form.show();
  QCoreApplication::processEvents();

  std::vector<double> milliseconds;
  for (int round = 0; round < kRounds; ++round) {
    QElapsedTimer clock;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
        poll.stop();
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(input);
        clock.start();
        QMetaObject::invokeMethod(dialog, "accept");
      }
    });
    poll.start(1);
    form.openButton->click();
    QCoreApplication::sendPostedEvents(&form, QEvent::MetaCall);
    while (form.RunGoing()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    form.repaint();
    milliseconds.push_back(double(clock.nsecsElapsed()) / 1e6);

    const QTextDocument* log = form.logView->document();
    const QTextBlock summary = log->lastBlock().previous();
    const bool shown =
        form.logView->viewport()->rect().contains(form.logView->cursorRect(QTextCursor(summary)));
    if (summary.text() != QStringLiteral("Lines processed: %1").arg(kTranslations) || !shown) {
      std::fprintf(stderr, "round %d did not end with the summary in view (last line \"%s\")\n",
                   round + 1, qPrintable(summary.text()));
      return 1;
    }
    std::printf("round %d: %d log lines, %.0f ms\n", round + 1, log->blockCount() - 1,
                milliseconds.back());
  }
  std::sort(milliseconds.begin(), milliseconds.end());
  std::printf("%d translation lines, platform %s: median %.0f ms, best %.0f ms (target 2000 ms)\n",
              kTranslations, qPrintable(QGuiApplication::platformName()),
              milliseconds[milliseconds.size() / 2], milliseconds.front());
  return 0;
}
