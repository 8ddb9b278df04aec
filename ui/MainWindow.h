// The program's only window: the mode selector, the open button that runs a
// fix on the chosen file, the input and output names and the run's log.
#pragma once

#include "RadioGroup.h"
#include "run/FixHost.h"
#include "run/Modes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <string_view>

class MainWindow : public QWidget, public vorlo::FixHost {
public:
  explicit MainWindow(QWidget* parent = nullptr);

  QLabel* inputNameLabel;
  QLabel* outputNameLabel;
  QPushButton* openButton;
  vorlo::RadioGroup* modeGroup;
  QLineEdit* inputNameField;
  QLineEdit* outputNameField;
  QPlainTextEdit* logView;

  // The mode the next run takes.
  const vorlo::Mode& CurrentMode() const { return *mode_; }
  // Translation lines handled by the last run; 0 while none finished since
  // the open button was last clicked.
  int32_t TranslationLinesHandled() const { return translationLines_; }

  // Takes the mode of the item just selected in the mode group.
  void ModeSelected();
  // Clears the log, asks for a file and fixes it; an error leaves this handler
  // for the application's error report.
  void OpenAndFix();

  void AppendLog(std::string_view line) override;
  void SetInputName(std::string_view name) override;
  void SetOutputName(std::string_view name) override;
  void ProcessPendingEvents() override;

private:
  void FlushLog();

  const vorlo::Mode* mode_ = &vorlo::kModes.front();
  int32_t translationLines_ = 0;
  bool openQueued_ = false;
  // Log lines not yet in the log view, each followed by a line break. Handing
  // a whole run to the view at once costs a fraction of adding its lines one
  // by one.
  QString pendingLog_;
};
