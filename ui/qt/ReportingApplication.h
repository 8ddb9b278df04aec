// The application object, as a last safety net: an exception that a bug lets
// escape from an event handler ends up in an error report, and the program
// goes on waiting for events.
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
