// The program's only window: the mode selector, the open button that runs a
// fix on the chosen file, the input and output names and the run's log.
#pragma once

#include "FixHost.h"
#include "FormatSettings.h"
#include "ModeSettings.h"
#include "RadioGroup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>

class TForm1 : public QWidget, public vorlo::FixHost {
public:
  explicit TForm1(QWidget* parent = nullptr);

  QLabel* Label1;
  QLabel* Label2;
  QPushButton* OpenB;
  vorlo::TRadioGroup* RG;
  QLineEdit* IFN;
  QLineEdit* OFN;
  QPlainTextEdit* Memo1;

  // The mode: grid steps 1/xydiv for m41 and m43, 1/zdiv for m42, and the tag
  // in output names.
  int32_t xydiv = 0;
  int32_t zdiv = 0;
  std::u16string tname;
  // Translation lines handled by the current run.
  int32_t trc = 0;
  vorlo::TFormatSettings fs;

  void FormCreate();
  // Takes the mode of the item just selected in RG.
  void RGClick();
  // Clears the log, asks for a file and fixes it; an error leaves this handler
  // for the application's error report.
  void OpenBClick();

  void AppendLog(std::u16string_view line) override;
  void SetInputName(std::u16string_view name) override;
  void SetOutputName(std::u16string_view name) override;
  void ProcessPendingEvents() override;

private:
  void SetMode(const vorlo::ModeSettings& mode);
  void FlushLog();

  bool openBQueued_ = false;
  // Log lines not yet in Memo1, each followed by a line break. Handing a whole
  // run to Memo1 at once costs a fraction of adding its lines one by one.
  QString pendingLog_;
};
