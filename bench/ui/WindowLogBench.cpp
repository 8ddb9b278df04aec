// Whole-window timing: from the open dialog's answer to the run's last
// summary line shown, for a file of 50,000 translation lines (about 200,000
// log lines) and for a 50 MB file in which every line is a translation line
// (about 2.4 million log lines), with the growth of peak memory per log line.
// Runs on the offscreen platform unless a display is there; the files lie in
// /dev/shm where it exists, so that the disk does not take part.
// WindowLogBench FILE times that file instead, its output written beside it
// and removed after each round.
#include "LogView.h"
#include "MainWindow.h"
#include "ReportingApplication.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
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

// A control of the window by its object name; null, said so, when missing.
template <class T> T* Part(MainWindow& form, const char* name) {
  T* part = form.findChild<T*>(QString::fromLatin1(name));
  if (!part) {
    std::fprintf(stderr, "the window has no %s named %s\n", T::staticMetaObject.className(), name);
  }
  return part;
}

struct Round {
  double milliseconds;
  double peakBytesPerLine; // growth of the peak over the log lines; < 0: unknown
};

// One run through the dialog; false when it did not end with the summary in
// view. translations < 0: any count.
bool RunOnce(MainWindow& form, const QString& input, int translations, Round& round) {
  auto* open = Part<QPushButton>(form, "openButton");
  auto* log = Part<vorlo::LogView>(form, "logView");
  const auto* outputName = Part<QLineEdit>(form, "outputNameField");
  if (!open || !log || !outputName) return false;
  log->Clear();
  ResetPeak();
  const long before = StatusKb("VmRSS");
  QElapsedTimer clock;
  QTimer poll;
  // A run that fails shows its report inside the wait below: it is closed,
  // so that a file given that cannot be fixed ends the bench instead of
  // holding it. Seldom polled once the dialog is answered, not to slow the run.
  QString report;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      poll.setInterval(100);
      dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(input);
      clock.start();
      QMetaObject::invokeMethod(dialog, "accept");
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      report = box->text();
      box->accept();
    }
  });
  poll.start(1);
  // The dialog runs inside the click; the run has ended once the button
  // offers to open again.
  open->click();
  while (open->text() != QStringLiteral("Open ZTQ File...")) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  form.repaint();
  round.milliseconds = double(clock.nsecsElapsed()) / 1e6;
  const long peak = StatusKb("VmHWM");
  const qsizetype lines = log->Log().lines.LineCount();
  round.peakBytesPerLine =
      before > 0 && peak > 0 ? double(peak - before) * 1024 / double(lines) : -1;

  QFile::remove(QFileInfo(input).dir().filePath(outputName->text()));

  const QScrollBar* scroll = log->verticalScrollBar();
  const std::string_view lastBytes = lines > 0 ? log->Log().lines.Line(lines - 1) : "";
  const QString last = QString::fromUtf8(lastBytes.data(), qsizetype(lastBytes.size()));
  const QString summary = QStringLiteral("Lines processed: ");
  const bool summed =
      translations < 0 ? last.startsWith(summary) : last == summary + QString::number(translations);
  if (!summed || scroll->value() != scroll->maximum()) {
    std::fprintf(stderr, "the run did not end with the summary in view (last line \"%s\"%s%s)\n",
                 qPrintable(last), report.isEmpty() ? "" : ", report: ", qPrintable(report));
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
  std::printf(
      "%s: %lld log lines, median %.0f ms, best %.0f ms\n", title,
      static_cast<long long>(Part<vorlo::LogView>(form, "logView")->Log().lines.LineCount()),
      rounds[rounds.size() / 2].milliseconds, rounds.front().milliseconds);
  return true;
}

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  vorlo::ReportingApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() > 2) {
    std::fputs("Usage: WindowLogBench [FILE]\n", stderr);
    return 2;
  }

  MainWindow form;
  form.show();
  QCoreApplication::processEvents();
  if (arguments.size() == 2) {
    const QFileInfo file(arguments[1]);
    if (!file.isFile()) {
      std::fprintf(stderr, "WindowLogBench: %s is not a file\n", qPrintable(arguments[1]));
      return 2;
    }
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
    return Measure(form, file.absoluteFilePath(), -1, qPrintable(file.fileName())) ? 0 : 1;
  }

  const QString shm = QStringLiteral("/dev/shm");
  QTemporaryDir dir(QDir(shm).exists()
                        ? shm + QStringLiteral("/vorlofix-bench-XXXXXX")
                        : QDir::tempPath() + QStringLiteral("/vorlofix-bench-XXXXXX"));
  const QString small = dir.filePath(QStringLiteral("small.ztq"));
  const QString large = dir.filePath(QStringLiteral("large.ztq"));
  const int smallCount = WriteStones(small, 50'000, 0);
  const int largeCount = WriteStones(large, 0, 50'000'000);
  if (smallCount < 0 || largeCount < 0) return 1;

  std::printf("platform %s, files in %s\n", qPrintable(QGuiApplication::platformName()),
              qPrintable(dir.path()));
  if (!Measure(form, small, smallCount, "50,000 translation lines")) return 1;
  if (!Measure(form, large, largeCount, "50 MB of translation lines")) return 1;
  return 0;
}
