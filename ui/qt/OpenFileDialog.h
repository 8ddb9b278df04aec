// The window's open-file dialog: it starts in the working folder with "*.ztq"
// in its name box, and a name with wildcards there is a pattern that filters
// the list, not a file to open.
#pragma once

#include <QFileDialog>
#include <QLineEdit>

class OpenFileDialog : public QFileDialog {
public:
  explicit OpenFileDialog(QWidget* parent);

  // The confirmed name, or, for a pattern, the list filtered by it.
  void accept() override;

  // The name box; nullptr where the platform's own dialog is shown.
  QLineEdit* NameBox() const;

private:
  // Lists only the files that match one of the patterns (";" between them)
  // and every folder.
  void Filter(const QString& patterns);
};
