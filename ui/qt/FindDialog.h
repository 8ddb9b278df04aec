// The log's find dialog: modeless, with the fields of the system's own Find
// dialog on Windows, and the focus while it is open.
#pragma once

#include "core/log/LogFind.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <optional>

namespace vorlo {

class FindDialog : public QDialog {
  Q_OBJECT

public:
  explicit FindDialog(QWidget* parent);

  // Shows the dialog, active, its field holding text where there is one, or
  // what it held.
  void Open(const std::optional<QString>& text);

signals:
  // "Find Next" was pressed, with what the fields ask for.
  void FindNext(const vorlo::LogFind& find);

private:
  QLineEdit* text_;
  QCheckBox* matchCase_;
  QRadioButton* down_;
  QPushButton* findNext_;
};

} // namespace vorlo
