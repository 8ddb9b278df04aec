// What assistive technology reads of a LogView: a read-only, multi-line text
// made of the rows in view, with the caret and the selection in it.
#pragma once

#include "core/log/LogTextInView.h"

#include <QAccessibleWidget>

namespace vorlo {

class LogView;

class LogViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
  explicit LogViewAccessible(LogView* view);

  // For QAccessible::installFactory: an interface for a LogView, else none.
  static QAccessibleInterface* Create(const QString& className, QObject* object);

  QAccessible::State state() const override;
  QString text(QAccessible::Text kind) const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  // Offsets count UTF-16 units from the start of the first row in view.
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
  LogView* View() const;
  QString TextInView() const;
};

} // namespace vorlo
