#include "LogView.h"

#include "LogViewAccessible.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStringView>
#include <algorithm>
#include <climits>
#include <string>

namespace vorlo {

namespace {

// Between the frame and the text, as in a QPlainTextEdit.
constexpr int kMargin = 4;

// Each way the caret moves, on its own and extending the selection.
struct KeyMove {
  QKeySequence::StandardKey move;
  QKeySequence::StandardKey select;
  CaretMove caretMove;
};
constexpr KeyMove kMoves[] = {
    {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, CaretMove::NextChar},
    {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, CaretMove::PreviousChar},
    {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, CaretMove::NextLine},
    {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, CaretMove::PreviousLine},
    {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, CaretMove::NextPage},
    {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, CaretMove::PreviousPage},
    {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, CaretMove::StartOfLine},
    {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, CaretMove::EndOfLine},
    {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument,
     CaretMove::StartOfLog},
    {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, CaretMove::EndOfLog},
};

// The scroll bar counts in ints: a log of more lines than that scrolls no
// further than its first INT_MAX lines.
int ToBar(std::ptrdiff_t line) {
  return int(std::clamp<std::ptrdiff_t>(line, 0, INT_MAX));
}

} // namespace

LogView::LogView(QWidget* parent) : QAbstractScrollArea(parent) {
  // Qt keeps a factory once however often it is installed.
  QAccessible::installFactory(&LogViewAccessible::Create);
  setFocusPolicy(Qt::StrongFocus);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  viewport()->setCursor(Qt::IBeamCursor);
  log_.layout.SetViewSize(TextArea().width(), TextArea().height());
  UpdateScrollBar();
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &LogView::TellTextInView);
}

void LogView::AppendLines(std::string_view utf8) {
  const bool hadSelection = log_.selection.HasSelection();
  log_.lines.Append(utf8);
  UpdateScrollBar();
  log_.selection.LinesAppended();
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  viewport()->update();
  TellTextInView();
  TellSelection(hadSelection);
}

void LogView::Clear() {
  const bool hadSelection = log_.selection.HasSelection();
  log_.lines.Clear();
  log_.selection.LogCleared();
  UpdateScrollBar();
  viewport()->update();
  TellTextInView();
  TellSelection(hadSelection);
}

LogTextInView LogView::TextInView() const {
  return {log_.lines, log_.layout, verticalScrollBar()->value()};
}

void LogView::Select(LogPosition anchor, LogPosition caret) {
  const bool hadSelection = log_.selection.HasSelection();
  log_.selection.MoveTo(anchor, false);
  log_.selection.MoveTo(caret, true);
  CaretMoved(hadSelection);
}

QMenu* LogView::CreateContextMenu() {
  auto* menu = new QMenu(this);
  QAction* copy = menu->addAction(u"&Copy"_qs, this, &LogView::Copy);
  copy->setShortcut(QKeySequence::Copy);
  copy->setEnabled(log_.selection.HasSelection());
  QAction* all = menu->addAction(u"Select All"_qs, this, &LogView::SelectAll);
  all->setShortcut(QKeySequence::SelectAll);
  return menu;
}

void LogView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect area = TextArea();
  painter.setClipRect(area);
  const QFontMetrics metrics = fontMetrics();
  const int lineHeight = metrics.lineSpacing();
  const std::ptrdiff_t top = verticalScrollBar()->value();
  const QRect dirty = event->rect() & area;
  if (dirty.isEmpty()) return;
  // The lines on the rows that need painting.
  const std::ptrdiff_t first = top + (dirty.top() - area.top()) / lineHeight;
  const std::ptrdiff_t last = top + (dirty.bottom() - area.top()) / lineHeight;
  const LogLayout& layout = log_.layout;
  const LogSelection& selection = log_.selection;
  const auto [from, to] = selection.Range();
  const QPalette& colours = palette();
  for (std::ptrdiff_t line = first; line <= std::min(last, log_.lines.LineCount() - 1); ++line) {
    const std::u16string shown = layout.Shown(line);
    const QString text = QStringView(shown).toString();
    const int y = area.top() + int(line - top) * lineHeight;
    painter.setPen(colours.color(QPalette::Text));
    painter.drawText(area.left(), y + metrics.ascent(), text);
    if (!selection.HasSelection() || line < from.line || line > to.line) continue;
    const int left = layout.Advance(shown, line == from.line ? from.column : 0);
    // A selected line break shows as a space's width past the line's end.
    const int right = line == to.line ? layout.Advance(shown, to.column)
                                      : layout.Advance(shown, std::ptrdiff_t(shown.size())) +
                                            metrics.horizontalAdvance(u' ');
    const QRect selected(area.left() + left, y, right - left, lineHeight);
    painter.fillRect(selected, colours.color(QPalette::Highlight));
    painter.save();
    painter.setClipRect(selected, Qt::IntersectClip);
    painter.setPen(colours.color(QPalette::HighlightedText));
    painter.drawText(area.left(), y + metrics.ascent(), text);
    painter.restore();
  }
  const LogPosition caret = selection.Caret();
  if (hasFocus() && caret.line >= first && caret.line <= last) {
    const int x = area.left() + layout.X(caret);
    const int y = area.top() + int(caret.line - top) * lineHeight;
    painter.fillRect(x, y, 1, lineHeight, colours.color(QPalette::Text));
  }
}

void LogView::resizeEvent(QResizeEvent* event) {
  QScrollBar* bar = verticalScrollBar();
  const bool atEnd = bar->value() == bar->maximum();
  QAbstractScrollArea::resizeEvent(event);
  log_.layout.SetViewSize(TextArea().width(), TextArea().height());
  UpdateScrollBar();
  if (atEnd) bar->setValue(bar->maximum());
  TellTextInView();
}

void LogView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    UpdateScrollBar();
    viewport()->update();
    TellTextInView();
  }
}

void LogView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    Copy();
    return;
  }
  if (event->matches(QKeySequence::SelectAll)) {
    SelectAll();
    return;
  }
  for (const auto& [move, select, caretMove] : kMoves) {
    const bool extend = event->matches(select);
    if (!extend && !event->matches(move)) continue;
    // Paging moves the view with the caret, as in a text box.
    if (caretMove == CaretMove::NextPage)
      verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    if (caretMove == CaretMove::PreviousPage)
      verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    const bool hadSelection = log_.selection.HasSelection();
    log_.selection.Move(caretMove, extend);
    CaretMoved(hadSelection);
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void LogView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  const bool hadSelection = log_.selection.HasSelection();
  log_.selection.MoveTo(PositionAt(event->position().toPoint()),
                        event->modifiers().testFlag(Qt::ShiftModifier));
  CaretMoved(hadSelection);
}

void LogView::mouseMoveEvent(QMouseEvent* event) {
  if (!event->buttons().testFlag(Qt::LeftButton)) {
    QAbstractScrollArea::mouseMoveEvent(event);
    return;
  }
  const bool hadSelection = log_.selection.HasSelection();
  log_.selection.MoveTo(PositionAt(event->position().toPoint()), true);
  CaretMoved(hadSelection);
}

// The press began a selection here, so its release ends here too.
void LogView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) QAbstractScrollArea::mouseReleaseEvent(event);
}

void LogView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = CreateContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

// The text on its own: measuring it within a longer text would shape all of
// that for every prefix.
int LogView::Advance(std::u16string_view text) const {
  return fontMetrics().horizontalAdvance(QStringView(text).toString());
}

int LogView::LineHeight() const {
  return fontMetrics().lineSpacing();
}

QRect LogView::TextArea() const {
  return viewport()->contentsRect();
}

LogPosition LogView::PositionAt(QPoint point) const {
  const QRect area = TextArea();
  return log_.layout.PositionAt(verticalScrollBar()->value(), point.x() - area.left(),
                                point.y() - area.top());
}

void LogView::CaretMoved(bool hadSelection) {
  QScrollBar* bar = verticalScrollBar();
  bar->setValue(ToBar(log_.layout.TopShowing(bar->value(), log_.selection.Caret().line)));
  viewport()->update();
  TellSelection(hadSelection);
}

// The bar's value is the first line in view.
void LogView::UpdateScrollBar() {
  QScrollBar* bar = verticalScrollBar();
  bar->setRange(0, ToBar(log_.layout.LastTop()));
  bar->setPageStep(log_.layout.RowsInView());
}

void LogView::SelectAll() {
  const bool hadSelection = log_.selection.HasSelection();
  log_.selection.SelectAll();
  viewport()->update();
  TellSelection(hadSelection);
}

void LogView::Copy() const {
  if (log_.selection.HasSelection())
    QGuiApplication::clipboard()->setText(QString::fromStdString(log_.selection.SelectedText()));
}

void LogView::TellTextInView() {
  if (!QAccessible::isActive()) {
    toldTextInView_.clear();
    return;
  }
  const QString now = QStringView(TextInView().Text()).toString();
  if (now == toldTextInView_) return;
  QAccessibleTextUpdateEvent update(this, 0, toldTextInView_, now);
  QAccessible::updateAccessibility(&update);
  toldTextInView_ = now;
}

void LogView::TellSelection(bool hadSelection) {
  if (!QAccessible::isActive()) return;
  const LogTextInView inView = TextInView();
  const int caret = inView.OffsetOf(log_.selection.Caret());
  if (hadSelection || log_.selection.HasSelection()) {
    const auto [from, to] = log_.selection.Range();
    QAccessibleTextSelectionEvent selection(this, -1, -1);
    if (log_.selection.HasSelection())
      selection.setSelection(inView.OffsetOf(from), inView.OffsetOf(to));
    selection.setCursorPosition(caret);
    QAccessible::updateAccessibility(&selection);
  }
  QAccessibleTextCursorEvent cursor(this, caret);
  QAccessible::updateAccessibility(&cursor);
}

} // namespace vorlo
