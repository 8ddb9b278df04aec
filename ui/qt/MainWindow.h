// The program's only window: the mode selector, the open button that runs a
// fix on the chosen file (and cancels it while it runs), the input and output
// names, the run's log and, during a long run, its progress.
#pragma once

#include "LogView.h"
#include "RadioGroup.h"
#include "ThreadedRun.h"
#include "run/Modes.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <cstdint>

class MainWindow : public QWidget, private RunListener {
public:
  explicit MainWindow(QWidget* parent = nullptr);

  QLabel* inputNameLabel;
  QLabel* outputNameLabel;
  QPushButton* openButton;
  vorlo::RadioGroup* modeGroup;
  QLineEdit* inputNameField;
  QLineEdit* outputNameField;
  vorlo::LogView* logView;
  QProgressBar* progressBar;

  // The mode the next run takes.
  const vorlo::Mode& CurrentMode() const { return *mode_; }
  // Translation lines handled by the last run; 0 while none finished since
  // the open button was last clicked.
  int32_t TranslationLinesHandled() const { return translationLines_; }
  bool RunGoing() const { return run_.Running(); }
  ThreadedRun& Run() { return run_; }

  // Takes the mode of the item just selected in the mode group.
  void ModeSelected();
  // Clears the log, asks for a file and starts fixing it; while a run goes
  // on, cancels it instead.
  void OpenOrCancel();
  // Clears the log and fixes the files one after another in the current
  // mode; an error or a cancel ends the rest. Nothing while a run goes on.
  void OpenFiles(const QStringList& paths);
  void CancelRun();

protected:
  // Closing during a run cancels it first; the window closes once it ended.
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  // Fixes the files one after another into the log as it stands.
  void RunFiles(const QStringList& paths);
  void StartNext();

  void RunInputName(const QString& name) override;
  void RunOutputName(const QString& name) override;
  void RunLog(const QByteArray& lines) override;
  void RunProgress(qint64 done, qint64 total) override;
  // An error other than a cancel leaves here for the application's report.
  void RunFinished(vorlo::RunCounts counts, std::exception_ptr error) override;

  const vorlo::Mode* mode_ = &vorlo::kModes.front();
  int32_t translationLines_ = 0;
  bool openQueued_ = false;
  bool closeAfterRun_ = false;
  QStringList queued_;   // files still to fix after the current run
  QTimer progressDelay_; // shows the progress only for runs that take a while
  ThreadedRun run_;
};
