// Whole-window timing: from the open dialog's answer to the run's last
// summary line shown, for a file of 50,000 translation lines (about 200,000
// log lines) and for a 50 MB file in which every line is a translation line
// (about 2.4 million log lines), with the growth of peak memory per log line.
// Runs on the offscreen platform unless a display is there; the files lie in
// /dev/shm where it exists, so that the disk does not take part.
#include "MainWindow.h"
#include "ReportingApplication.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 5;

// Values written as text, so that most of them are off the grid and snap.
QByteArray TranslationLine(int i) {
  return QStringLiteral("<stone id=\"%1\"><translation m41=\"%2.%3\" m42=\"-%4.%5\" "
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

// A file of translation lines, count of them or as many as fill bytes.
int WriteStones(const QString& path, int count, qint64 bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return -1;
  file.write("<scene>\r\n<stones>\r\n");
  int written = 0;
  while (count > 0 ? written < count : file.size() < bytes) file.write(TranslationLine(written++));
  file.write("</stones>\r\n</scene>\r\n");
  return written;
}

// A figure of /proc/self/status in kB; -1 where the system has none.
long StatusKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

// Lets the peak resident size start again from the current one.
void ResetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

struct Round {
  double milliseconds;
  double peakBytesPerLine; // growth of the peak over the log lines; < 0: unknown
};

// One run through the dialog; false when it did not end with the summary in view.
bool RunOnce(MainWindow& form, const QString& input, int translations, Round& round) {
  form.logView->Clear();
  ResetPeak();
  const long before = StatusKb("VmRSS");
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
  round.milliseconds = double(clock.nsecsElapsed()) / 1e6;
  const long peak = StatusKb("VmHWM");
  const qsizetype lines = form.logView->LineCount();
  round.peakBytesPerLine =
      before > 0 && peak > 0 ? double(peak - before) * 1024 / double(lines) : -1;

  QFile::remove(QFileInfo(input).dir().filePath(form.outputNameField->text()));

  const QScrollBar* scroll = form.logView->verticalScrollBar();
  const QString last = lines > 0 ? form.logView->Line(lines - 1) : QString();
  if (last != QStringLiteral("Lines processed: %1").arg(translations) ||
      scroll->value() != scroll->maximum()) {
    std::fprintf(stderr, "the run did not end with the summary in view (last line \"%s\")\n",
                 qPrintable(last));
    return false;
  }
  return true;
}

bool Measure(MainWindow& form, const QString& input, int translations, const char* title) {
  std::vector<Round> rounds;
  for (int i = 0; i < kRounds; ++i) {
    Round round{};
    if (!RunOnce(form, input, translations, round)) return false;
    rounds.push_back(round);
    std::printf("  round %d: %.0f ms, peak memory growth %.1f bytes per log line\n", i + 1,
                round.milliseconds, round.peakBytesPerLine);
  }
  std::sort(rounds.begin(), rounds.end(),
            [](const Round& a, const Round& b) { return a.milliseconds < b.milliseconds; });
  std::printf("%s: %lld log lines, median %.0f ms, best %.0f ms\n", title,
              static_cast<long long>(form.logView->LineCount()),
              rounds[rounds.size() / 2].milliseconds, rounds.front().milliseconds);
  return true;
}

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  vorlo::ReportingApplication application(argc, argv);

  const QString shm = QStringLiteral("/dev/shm");
  QTemporaryDir dir(QDir(shm).exists()
                        ? shm + QStringLiteral("/vorlofix-bench-XXXXXX")
                        : QDir::tempPath() + QStringLiteral("/vorlofix-bench-XXXXXX"));
  const QString small = dir.filePath(QStringLiteral("small.ztq"));
  const QString large = dir.filePath(QStringLiteral("large.ztq"));
  const int smallCount = WriteStones(small, 50'000, 0);
  const int largeCount = WriteStones(large, 0, 50'000'000);
  if (smallCount < 0 || largeCount < 0) return 1;

  MainWindow form;
  form.show();
  QCoreApplication::processEvents();
  std::printf("platform %s, files in %s\n", qPrintable(QGuiApplication::platformName()),
              qPrintable(dir.path()));
  if (!Measure(form, small, smallCount, "50,000 translation lines")) return 1;
  if (!Measure(form, large, largeCount, "50 MB of translation lines")) return 1;
  return 0;
}
