// The application object: every error that escapes an event handler ends up in
// its error report, and the program goes on waiting for events.
#pragma once

#include <QApplication>
#include <QString>

namespace vorlo {

class ReportingApplication : public QApplication {
public:
  ReportingApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

private:
  void ShowErrorReport(QObject* receiver, const QString& message);

  // The caption of the error report, taken from the executable's name.
  QString title_;
};

} // namespace vorlo
