// The log's find in the Qt window: Ctrl+F and the log's menu open the find
// dialog, F3 and Shift+F3 find the next and the previous match with the last
// text also once it is closed, and a find with no match says so over the
// window. The keys work wherever the focus is in the window.
#pragma once

#include "core/log/LogFind.h"

#include <QObject>
#include <QString>
#include <optional>

namespace vorlo {

class FindDialog;
class LogView;

class LogFinder : public QObject {
public:
  // log lies in window; both must outlive the finder, which window owns.
  LogFinder(LogView* log, QWidget* window);

private:
  void OpenDialog();
  void FindAgain(bool down);
  void Find(const LogFind& find);
  void Ended(bool found);

  LogView* log_;
  QWidget* window_;
  FindDialog* dialog_ = nullptr;
  std::optional<LogFind> last_;
  // The text of the find going on, for the message when it meets no match.
  QString finding_;
};

} // namespace vorlo
