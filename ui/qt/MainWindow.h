// The program's only window under Qt: the widgets, their geometry, fonts and
// palette, the dialog, drops and the log's painting. What they do is the
// window core's; this face shows what the core asks and passes on what the
// user does.
#pragma once

#include "core/FixFunction.h"
#include "core/MailDispatcher.h"
#include "core/WindowCore.h"
#include "core/WindowView.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace vorlo {

class LogView;
class RadioGroup;

class MainWindow : public QWidget, private WindowView, private MailDispatcher {
public:
  // fix is the run each file gets.
  explicit MainWindow(FixFunction fix = EngineFixRun(), QWidget* parent = nullptr);

  // Fixes the files one after another into a cleared log, as a drop of them
  // would; relative names are the working folder's. Nothing while a run goes.
  void OpenFiles(const QStringList& paths);

  // Closes the window as its close box would, when asked from outside it (a
  // stop signal): a dialog it shows is closed first.
  void CloseFromOutside();

protected:
  // Closing during a run cancels it first; the window closes once it ended.
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  std::optional<std::u16string> AskForFile() override;
  void ShowInputName(std::string_view name) override;
  void ShowOutputName(std::string_view name) override;
  void ClearLog() override;
  void AppendLog(std::string_view lines) override;
  void SetButtonCaption(std::string_view caption) override;
  void ShowProgress(const ProgressShown& progress) override;
  void ShowErrorReport(const ErrorReport& report) override;
  void StartTimer(std::chrono::milliseconds delay) override;
  void StopTimer() override;
  void Close() override;
  void PostMailArrived() override;

  QPushButton* openButton_;
  RadioGroup* modeGroup_;
  QLineEdit* inputNameField_;
  QLineEdit* outputNameField_;
  LogView* logView_;
  QProgressBar* progressBar_;
  QTimer timer_;
  // Last, so that its run has ended before any widget goes.
  WindowCore core_;
};

} // namespace vorlo
