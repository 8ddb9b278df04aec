#include "ReportingApplication.h"

#include "base/ErrorReportText.h"
#include "base/Errors.h"
#include "core/ApplicationTitle.h"

#include <QMessageBox>
#include <QWidget>
#include <exception>

namespace vorlo {

ReportingApplication::ReportingApplication(int& argc, char** argv)
    : QApplication(argc, argv),
      title_(QString::fromStdU16String(ApplicationTitle(applicationFilePath().toStdU16String()))) {}

// Every event passes through here, so this one handler reports what a bug let
// escape from any other: the handler that failed is left, the window stays as
// it was. Errors of runs never come this way: they end as report values.
bool ReportingApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const Error& error) {
    ShowErrorReport(receiver, QString::fromStdU16String(error.Message()));
  } catch (const std::exception& error) {
    ShowErrorReport(receiver, QString::fromUtf8(error.what()));
  }
  return true;
}

void ReportingApplication::ShowErrorReport(QObject* receiver, const QString& message) {
  QWidget* owner = activeWindow();
  if (!owner && receiver->isWidgetType()) owner = static_cast<QWidget*>(receiver)->window();
  const std::u16string text = ErrorReportText(message.toStdU16String());
  QMessageBox report(QMessageBox::Critical, title_, QString::fromStdU16String(text),
                     QMessageBox::Ok, owner);
  report.exec();
}

} // namespace vorlo
