/*
 * Answers assistive technology about the rows a LogView shows, asking the view afresh on each call
 * and keeping no text or offsets of its own. A LogTextInView turns offsets into log positions and
 * back, so an offset means something only for the rows in view at that moment and may name another
 * character after a scroll. The caret and selection are read from the view's log and changed
 * through LogView::Select alone.
 */
#include "LogViewAccessible.h"

#include "LogView.h"
#include "core/log/Utf16Characters.h"

#include <QFontMetrics>
#include <QStringView>
#include <algorithm>
#include <string>
#include <utility>

namespace vorlo {

namespace {

// The selection's ends in text, equal when none of it is in view.
std::pair<int, int> SelectionIn(const LogTextInView& text, const LogSelection& selection) {
  const auto [from, to] = selection.Range();
  return {text.OffsetOf(from), text.OffsetOf(to)};
}

} // namespace

LogViewAccessible::LogViewAccessible(LogView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

// Qt offers objects of other classes here too; a null answer leaves them to other factories.
QAccessibleInterface* LogViewAccessible::Create(const QString&, QObject* object) {
  auto* view = qobject_cast<LogView*>(object);
  return view ? new LogViewAccessible(view) : nullptr;
}

QAccessible::State LogViewAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.readOnly = true;
  state.multiLine = true;
  state.selectableText = true;
  return state;
}

QString LogViewAccessible::text(QAccessible::Text kind) const {
  return kind == QAccessible::Value ? TextInView() : QAccessibleWidget::text(kind);
}

void* LogViewAccessible::interface_cast(QAccessible::InterfaceType type) {
  // A void pointer carries no type, so the cast to the second base has to happen here, where the
  // compiler can still adjust the address.
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

void LogViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  const auto [start, end] = SelectionIn(View()->TextInView(), View()->Log().selection);
  // Both offsets are already 0 here, so a wrong index or a selection out of view reads as an empty
  // range.
  if (selectionIndex != 0 || start == end) return;
  *startOffset = start;
  *endOffset = end;
}

int LogViewAccessible::selectionCount() const {
  const auto [start, end] = SelectionIn(View()->TextInView(), View()->Log().selection);
  return start == end ? 0 : 1;
}

// There is one selection at most: a new one takes the old one's place.
void LogViewAccessible::addSelection(int startOffset, int endOffset) {
  setSelection(0, startOffset, endOffset);
}

void LogViewAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex != 0) return;
  const LogPosition caret = View()->Log().selection.Caret();
  // An empty selection at the caret drops the selected range without moving the caret.
  View()->Select(caret, caret);
}

void LogViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex != 0) return;
  const LogTextInView inView = View()->TextInView();
  // One snapshot serves both ends; the start offset becomes the anchor and the end offset the
  // caret.
  View()->Select(inView.PositionOf(startOffset), inView.PositionOf(endOffset));
}

int LogViewAccessible::cursorPosition() const {
  return View()->TextInView().OffsetOf(View()->Log().selection.Caret());
}

void LogViewAccessible::setCursorPosition(int position) {
  const LogPosition at = View()->TextInView().PositionOf(position);
  View()->Select(at, at);
}

QString LogViewAccessible::text(int startOffset, int endOffset) const {
  const QString all = TextInView();
  const qsizetype start = std::clamp<qsizetype>(startOffset, 0, all.size());
  // The end is held at or after the start: of 10 units, (-2, 50) gives all of them and (7, 3) an
  // empty string.
  const qsizetype end = std::clamp<qsizetype>(endOffset, start, all.size());
  return all.mid(start, end - start);
}

int LogViewAccessible::characterCount() const {
  return int(View()->TextInView().Text().size());
}

// A line break is as wide as a selected one is drawn: a space.
QRect LogViewAccessible::characterRect(int offset) const {
  const LogView* view = View();
  const LogPosition at = view->TextInView().PositionOf(offset);
  const LogLayout& layout = view->Log().layout;
  const std::u16string shown = layout.Shown(at.line);
  const int left = layout.Advance(shown, at.column);
  const QFontMetrics metrics = view->fontMetrics();
  // A character's width is the difference of two advances from the line's start, say 42 - 35 = 7;
  // at the line's end there is no character left to measure.
  const int width = size_t(at.column) < shown.size()
                        ? layout.Advance(shown, NextColumn(shown, at.column)) - left
                        : view->LineBreakWidth();
  const QRect area = view->viewport()->contentsRect();
  const int row = int(at.line - view->Top());
  const QPoint topLeft(area.left() + left, area.top() + row * metrics.lineSpacing());
  return {view->viewport()->mapToGlobal(topLeft), QSize(width, metrics.lineSpacing())};
}

int LogViewAccessible::offsetAtPoint(const QPoint& point) const {
  const LogView* view = View();
  const QPoint local = view->viewport()->mapFromGlobal(point);
  const QRect area = view->viewport()->contentsRect();
  if (!area.contains(local)) return -1;
  // PositionAt gets coordinates counted from the text area's corner, hence the subtraction.
  const LogPosition at =
      view->Log().layout.PositionAt(view->Top(), local.x() - area.left(), local.y() - area.top());
  return view->TextInView().OffsetOf(at);
}

// Every offset is on a row in view already.
void LogViewAccessible::scrollToSubstring(int, int) {}

// The log has no formatting: one run of no attributes.
QString LogViewAccessible::attributes(int, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = characterCount();
  return {};
}

LogView* LogViewAccessible::View() const {
  // The constructor takes only a LogView, so the cast needs no check.
  return static_cast<LogView*>(widget());
}

QString LogViewAccessible::TextInView() const {
  return QStringView(View()->TextInView().Text()).toString();
}

} // namespace vorlo
