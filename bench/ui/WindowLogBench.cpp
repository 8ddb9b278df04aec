// Whole-window timing: from the open dialog's answer to the run's last
// summary line shown, for a file of 50,000 translation lines (about 200,000
// log lines) and for a 50 MB file in which every line is a translation line
// (about 2.4 million log lines), with the growth of peak memory per log line
// and the longest a message posted to the window waited during the run.
// Runs on the offscreen platform unless a display is there; the files lie in
// /dev/shm where it exists, so that the disk does not take part.
// WindowLogBench FILE times that file instead, its output written beside it
// and removed after each round.
#include "LogView.h"
#include "MainWindow.h"
#include "ReportingApplication.h"
#include "WindowBench.h"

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
#include <cstdio>
#include <fstream>
#include <string>

namespace {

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
template <class T> T* Part(vorlo::MainWindow& form, const char* name) {
  T* part = form.findChild<T*>(QString::fromLatin1(name));
  if (!part) {
    std::fprintf(stderr, "the window has no %s named %s\n", T::staticMetaObject.className(), name);
  }
  return part;
}

using vorlo::bench::Round;

// One run through the dialog; false when it did not end with the summary in
// view. translations < 0: any count.
bool RunOnce(vorlo::MainWindow& form, vorlo::bench::ResponseProbe& probe, const QString& input,
             int translations, Round& round) {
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
  // The dialog runs inside the click, and the run has started once it
  // returns; it has ended once the button offers to open again.
  open->click();
  round.startMilliseconds = double(clock.nsecsElapsed()) / 1e6;
  probe.Restart();
  while (open->text() != QStringLiteral("Open ZTQ File...")) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  form.repaint();
  round.milliseconds = double(clock.nsecsElapsed()) / 1e6;
  round.worstResponseMs = vorlo::bench::Milliseconds(probe.Worst());
  const long peak = StatusKb("VmHWM");
  const qsizetype lines = log->Log().lines.LineCount();
  round.lines = lines;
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

bool Measure(vorlo::MainWindow& form, vorlo::bench::ResponseProbe& probe, const QString& input,
             int translations, const char* title) {
  return vorlo::bench::Measure(
      title, [&](Round& round) { return RunOnce(form, probe, input, translations, round); });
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

  vorlo::MainWindow form;
  form.show();
  QCoreApplication::processEvents();
  // Queued to the window's thread as the run's mail is; the receiver goes
  // after the probe, taking a message still queued with it.
  QObject receiver;
  vorlo::bench::ResponseProbe probe([&receiver, &probe] {
    QMetaObject::invokeMethod(
        &receiver, [&probe] { probe.Delivered(); }, Qt::QueuedConnection);
  });
  if (arguments.size() == 2) {
    const QFileInfo file(arguments[1]);
    if (!file.isFile()) {
      std::fprintf(stderr, "WindowLogBench: %s is not a file\n", qPrintable(arguments[1]));
      return 2;
    }
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
    return Measure(form, probe, file.absoluteFilePath(), -1, qPrintable(file.fileName())) ? 0 : 1;
  }

  const QString shm = QStringLiteral("/dev/shm");
  QTemporaryDir dir(QDir(shm).exists()
                        ? shm + QStringLiteral("/vorlofix-bench-XXXXXX")
                        : QDir::tempPath() + QStringLiteral("/vorlofix-bench-XXXXXX"));
  const QString small = dir.filePath(QStringLiteral("small.ztq"));
  const QString large = dir.filePath(QStringLiteral("large.ztq"));
  const int smallCount =
      vorlo::bench::WriteStones(small.toStdU16String(), vorlo::bench::kSmallCount, 0);
  const int largeCount =
      vorlo::bench::WriteStones(large.toStdU16String(), 0, vorlo::bench::kLargeBytes);
  if (smallCount < 0 || largeCount < 0) return 1;

  std::printf("platform %s, files in %s\n", qPrintable(QGuiApplication::platformName()),
              qPrintable(dir.path()));
  if (!Measure(form, probe, small, smallCount, "50,000 translation lines")) return 1;
  if (!Measure(form, probe, large, largeCount, "50 MB of translation lines")) return 1;
  return 0;
}
