/*
 * Ties the find keys, the find dialog and the log view together. Every search goes through Find,
 * which remembers it for F3 and starts it in the view; the view answers with FindEnded, and Ended
 * speaks up only when nothing was found.
 */
#include "LogFinder.h"

#include "FindDialog.h"
#include "LogView.h"
#include "core/ApplicationTitle.h"
#include "core/log/CannotFind.h"

#include <QApplication>
#include <QKeySequence>
#include <QMessageBox>
#include <QShortcut>

namespace vorlo {

LogFinder::LogFinder(LogView* log, QWidget* window) : QObject(window), log_(log), window_(window) {
  connect(new QShortcut(QKeySequence::Find, window), &QShortcut::activated, this,
          &LogFinder::OpenDialog);
  connect(new QShortcut(QKeySequence(Qt::Key_F3), window), &QShortcut::activated, this,
          [this] { FindAgain(true); });
  connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), window), &QShortcut::activated, this,
          [this] { FindAgain(false); });
  connect(log, &LogView::FindRequested, this, &LogFinder::OpenDialog);
  connect(log, &LogView::FindEnded, this, &LogFinder::Ended);
}

void LogFinder::OpenDialog() {
  // Made on first use and then kept: closing only hides it, so its fields survive to the next
  // opening.
  if (!dialog_) {
    dialog_ = new FindDialog(window_);
    dialog_->setObjectName(u"findDialog"_qs);
    connect(dialog_, &FindDialog::FindNext, this, &LogFinder::Find);
    // Cancel, Escape and the close box all end in rejected, so each of them stops a search still
    // running.
    connect(dialog_, &QDialog::rejected, log_, &LogView::CancelFind);
  }
  const std::optional<std::u16string> selected = log_->SelectionToFind();
  dialog_->Open(selected ? std::optional(QString::fromStdU16String(*selected)) : std::nullopt);
}

void LogFinder::FindAgain(bool down) {
  if (!last_) {
    OpenDialog();
    return;
  }
  // A copy, because only the direction changes: the text and the case setting stay those of the
  // last find.
  LogFind find = *last_;
  find.down = down;
  Find(find);
}

void LogFinder::Find(const LogFind& find) {
  // Both are set before the view is called: a search that ends in its first slice emits FindEnded
  // from inside Find, and Ended reads finding_ then.
  last_ = find;
  finding_ = QString::fromStdU16String(find.text);
  log_->Find(find);
}

void LogFinder::Ended(bool found) {
  if (found) return;
  QMessageBox box(QMessageBox::Information,
                  QString::fromStdU16String(
                      ApplicationTitle(QApplication::applicationFilePath().toStdU16String())),
                  QString::fromStdU16String(CannotFindMessage(finding_.toStdU16String())),
                  QMessageBox::Ok, window_);
  box.exec();
}

} // namespace vorlo
