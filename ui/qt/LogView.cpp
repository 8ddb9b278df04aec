#include "LogView.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <utility>

namespace vorlo {

namespace {

// Tens of thousands of typical lines a block: the blocks' bookkeeping and the
// unused end of each stay small against the text.
constexpr size_t kBlockSize = size_t{1} << 20;

// Between the frame and the text, as in a QPlainTextEdit.
constexpr int kMargin = 4;

// Each way the caret moves, on its own and extending the selection.
constexpr std::pair<QKeySequence::StandardKey, QKeySequence::StandardKey> kMoves[] = {
    {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar},
    {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar},
    {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine},
    {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine},
    {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage},
    {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage},
    {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine},
    {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine},
    {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument},
    {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument},
};

// The columns either side of a character, a surrogate pair being one.
qsizetype NextColumn(const QString& text, qsizetype column) {
  return column + (text[column].isHighSurrogate() && column + 1 < text.size() ? 2 : 1);
}
qsizetype PreviousColumn(const QString& text, qsizetype column) {
  return column - (column > 1 && text[column - 1].isLowSurrogate() ? 2 : 1);
}

// The scroll bar counts in ints: a log of more lines than that scrolls no
// further than its first INT_MAX lines.
int ToBar(qsizetype line) {
  return int(std::clamp<qsizetype>(line, 0, INT_MAX));
}

} // namespace

LogView::LogView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  viewport()->setCursor(Qt::IBeamCursor);
  UpdateScrollBar();
}

void LogView::AppendLines(std::string_view utf8) {
  if (!utf8.empty() && utf8.back() != '\n') {
    AppendLines(std::string(utf8) + '\n');
    return;
  }
  while (!utf8.empty()) {
    // As many whole lines as the last block has room for.
    size_t take = 0;
    if (!blocks_.empty()) {
      const size_t room = blocks_.back().capacity - blocks_.back().used;
      if (utf8.size() <= room) {
        take = utf8.size();
      } else if (room > 0) {
        const size_t lastBreak = utf8.rfind('\n', room - 1);
        if (lastBreak != std::string_view::npos) take = lastBreak + 1;
      }
    }
    if (take == 0) {
      // Untouched pages of a new block cost no memory until lines fill them.
      const size_t capacity = std::max(kBlockSize, utf8.find('\n') + 1);
      blocks_.push_back(
          {std::make_unique_for_overwrite<char[]>(capacity), capacity, 0, lineCount_, {}});
      continue;
    }
    Block& block = blocks_.back();
    char* const start = block.bytes.get() + block.used;
    std::memcpy(start, utf8.data(), take);
    const char* const stop = start + take;
    for (const char* end = start; end != stop; ++lineCount_) {
      end = static_cast<const char*>(std::memchr(end, '\n', size_t(stop - end))) + 1;
      block.lineEnds.push_back(uint32_t(end - block.bytes.get()));
    }
    block.used += take;
    utf8.remove_prefix(take);
  }
  UpdateScrollBar();
  // Without a selection the caret follows the log's end, as the view does.
  if (!HasSelection()) {
    anchor_ = caret_ = {lineCount_, 0};
    caretX_ = 0;
  }
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  viewport()->update();
}

void LogView::Clear() {
  blocks_.clear();
  lineCount_ = 0;
  anchor_ = caret_ = {};
  caretX_ = 0;
  UpdateScrollBar();
  viewport()->update();
}

QString LogView::Line(qsizetype index) const {
  Q_ASSERT(index >= 0 && index < lineCount_);
  const BlockIterator block = BlockOf(index);
  const size_t start = LineStart(*block, index);
  const size_t end = block->lineEnds[size_t(index - block->firstLine)] - size_t{1};
  return QString::fromUtf8(block->bytes.get() + start, qsizetype(end - start));
}

QString LogView::ToPlainText() const {
  return LinesText(0, lineCount_);
}

QString LogView::SelectedText() const {
  const auto [from, to] = std::minmax(anchor_, caret_);
  if (from.line == to.line) return TextAt(from.line).mid(from.column, to.column - from.column);
  return TextAt(from.line).mid(from.column) + u'\n' + LinesText(from.line + 1, to.line) +
         TextAt(to.line).left(to.column);
}

QMenu* LogView::CreateContextMenu() {
  auto* menu = new QMenu(this);
  QAction* copy = menu->addAction(u"&Copy"_qs, this, &LogView::Copy);
  copy->setShortcut(QKeySequence::Copy);
  copy->setEnabled(HasSelection());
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
  const qsizetype top = verticalScrollBar()->value();
  const QRect dirty = event->rect() & area;
  if (dirty.isEmpty()) return;
  // The lines on the rows that need painting.
  const qsizetype first = top + (dirty.top() - area.top()) / lineHeight;
  const qsizetype last = top + (dirty.bottom() - area.top()) / lineHeight;
  const auto [from, to] = std::minmax(anchor_, caret_);
  const QPalette& colours = palette();
  for (qsizetype line = first; line <= std::min(last, lineCount_ - 1); ++line) {
    const QString shown = Shown(line);
    const int y = area.top() + int(line - top) * lineHeight;
    painter.setPen(colours.color(QPalette::Text));
    painter.drawText(area.left(), y + metrics.ascent(), shown);
    if (!HasSelection() || line < from.line || line > to.line) continue;
    const int left = Advance(shown, line == from.line ? from.column : 0);
    // A selected line break shows as a space's width past the line's end.
    const int right = line == to.line
                          ? Advance(shown, to.column)
                          : Advance(shown, shown.size()) + metrics.horizontalAdvance(u' ');
    const QRect selected(area.left() + left, y, right - left, lineHeight);
    painter.fillRect(selected, colours.color(QPalette::Highlight));
    painter.save();
    painter.setClipRect(selected, Qt::IntersectClip);
    painter.setPen(colours.color(QPalette::HighlightedText));
    painter.drawText(area.left(), y + metrics.ascent(), shown);
    painter.restore();
  }
  if (hasFocus() && caret_.line >= first && caret_.line <= last) {
    const int x = area.left() + Advance(Shown(caret_.line), caret_.column);
    const int y = area.top() + int(caret_.line - top) * lineHeight;
    painter.fillRect(x, y, 1, lineHeight, colours.color(QPalette::Text));
  }
}

void LogView::resizeEvent(QResizeEvent* event) {
  QScrollBar* bar = verticalScrollBar();
  const bool atEnd = bar->value() == bar->maximum();
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBar();
  if (atEnd) bar->setValue(bar->maximum());
}

void LogView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    UpdateScrollBar();
    viewport()->update();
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
  for (const auto& [move, select] : kMoves) {
    const bool extend = event->matches(select);
    if (!extend && !event->matches(move)) continue;
    // Paging moves the view with the caret, as in a text box.
    if (move == QKeySequence::MoveToNextPage)
      verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    if (move == QKeySequence::MoveToPreviousPage)
      verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    const bool upOrDown =
        move == QKeySequence::MoveToNextLine || move == QKeySequence::MoveToPreviousLine ||
        move == QKeySequence::MoveToNextPage || move == QKeySequence::MoveToPreviousPage;
    MoveCaret(Destination(move), extend, upOrDown);
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void LogView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  MoveCaret(PositionAt(event->position().toPoint()),
            event->modifiers().testFlag(Qt::ShiftModifier));
}

void LogView::mouseMoveEvent(QMouseEvent* event) {
  if (!event->buttons().testFlag(Qt::LeftButton)) {
    QAbstractScrollArea::mouseMoveEvent(event);
    return;
  }
  MoveCaret(PositionAt(event->position().toPoint()), true);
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

LogView::BlockIterator LogView::BlockOf(qsizetype line) const {
  return std::prev(std::upper_bound(
      blocks_.begin(), blocks_.end(), line,
      [](qsizetype wanted, const Block& block) { return wanted < block.firstLine; }));
}

size_t LogView::LineStart(const Block& block, qsizetype line) {
  const size_t index = size_t(line - block.firstLine);
  return index == 0 ? 0 : block.lineEnds[index - 1];
}

QString LogView::TextAt(qsizetype line) const {
  return line < lineCount_ ? Line(line) : QString();
}

QString LogView::LinesText(qsizetype from, qsizetype to) const {
  QString text;
  if (from >= to) return text;
  for (BlockIterator block = BlockOf(from); from < to; ++block) {
    const qsizetype stop = std::min(to, block->firstLine + qsizetype(block->lineEnds.size()));
    const size_t start = LineStart(*block, from);
    const size_t end = block->lineEnds[size_t(stop - 1 - block->firstLine)];
    text += QString::fromUtf8(block->bytes.get() + start, qsizetype(end - start));
    from = stop;
  }
  return text;
}

QRect LogView::TextArea() const {
  return viewport()->contentsRect();
}

// Whole rows only, so that a caret kept in view is seen whole.
int LogView::RowsInView() const {
  return std::max(1, TextArea().height() / fontMetrics().lineSpacing());
}

// Long lines are measured and drawn only as far as the view is wide: the
// shortest prefix, by doubling, that reaches past the right edge.
QString LogView::Shown(qsizetype line) const {
  QString text = TextAt(line);
  const int width = TextArea().width();
  qsizetype length = 256;
  while (length < text.size() && Advance(text, length) <= width) length *= 2;
  if (length < text.size() && text[length].isLowSurrogate()) ++length;
  text.truncate(length);
  return text;
}

// The prefix on its own: measuring it within the whole text would shape all of
// a long line for every position.
int LogView::Advance(const QString& text, qsizetype column) const {
  return fontMetrics().horizontalAdvance(text.left(column));
}

LogView::Position LogView::PositionAt(QPoint point) const {
  const QRect area = TextArea();
  // A point above the view falls on the line before it, so that a drag past
  // the edge scrolls on.
  const int offset = point.y() - area.top();
  const qsizetype row = offset < 0 ? -1 : offset / fontMetrics().lineSpacing();
  const qsizetype line = std::clamp(verticalScrollBar()->value() + row, qsizetype{0}, lineCount_);
  return {line, ColumnAt(Shown(line), point.x() - area.left())};
}

// The column of shown nearest to x, not inside a surrogate pair.
qsizetype LogView::ColumnAt(const QString& shown, int x) const {
  // The first column at or right of x, or the one before it where nearer; a
  // prefix is never narrower than a shorter one. Half a surrogate pair is
  // never measured: its width is that of a stand-in glyph.
  qsizetype low = 0;
  qsizetype high = shown.size();
  while (low < high) {
    qsizetype middle = low + (high - low) / 2;
    if (shown[middle].isLowSurrogate()) --middle;
    if (Advance(shown, middle) < x) {
      low = NextColumn(shown, middle);
    } else {
      high = middle;
    }
  }
  if (low > 0) {
    const qsizetype before = PreviousColumn(shown, low);
    if (x - Advance(shown, before) < Advance(shown, low) - x) return before;
  }
  return low;
}

// Where the caret lands on another line, which may be shorter.
LogView::Position LogView::OnLine(qsizetype line) const {
  line = std::clamp(line, qsizetype{0}, lineCount_);
  return {line, ColumnAt(Shown(line), caretX_)};
}

LogView::Position LogView::Destination(QKeySequence::StandardKey move) const {
  const auto [line, column] = caret_;
  switch (move) {
  case QKeySequence::MoveToNextChar: {
    const QString text = TextAt(line);
    if (column == text.size()) return line < lineCount_ ? Position{line + 1, 0} : caret_;
    return {line, NextColumn(text, column)};
  }
  case QKeySequence::MoveToPreviousChar:
    if (column == 0) return line > 0 ? Position{line - 1, TextAt(line - 1).size()} : caret_;
    return {line, PreviousColumn(TextAt(line), column)};
  case QKeySequence::MoveToNextLine:
    return OnLine(line + 1);
  case QKeySequence::MoveToPreviousLine:
    return OnLine(line - 1);
  case QKeySequence::MoveToNextPage:
    return OnLine(line + RowsInView());
  case QKeySequence::MoveToPreviousPage:
    return OnLine(line - RowsInView());
  case QKeySequence::MoveToStartOfLine:
    return {line, 0};
  case QKeySequence::MoveToEndOfLine:
    return {line, TextAt(line).size()};
  case QKeySequence::MoveToStartOfDocument:
    return {};
  case QKeySequence::MoveToEndOfDocument:
    return {lineCount_, 0};
  default:
    return caret_;
  }
}

void LogView::MoveCaret(Position to, bool extend, bool keepX) {
  caret_ = to;
  if (!extend) anchor_ = to;
  if (!keepX) caretX_ = Advance(Shown(to.line), to.column);
  EnsureCaretVisible();
  viewport()->update();
}

void LogView::EnsureCaretVisible() {
  QScrollBar* bar = verticalScrollBar();
  const int rows = RowsInView();
  if (caret_.line < bar->value()) {
    bar->setValue(ToBar(caret_.line));
  } else if (caret_.line >= bar->value() + qsizetype{rows}) {
    bar->setValue(ToBar(caret_.line - rows + 1));
  }
}

// The bar's value is the first line in view; its last place shows the place
// after the last line on the view's last whole row.
void LogView::UpdateScrollBar() {
  const int rows = RowsInView();
  QScrollBar* bar = verticalScrollBar();
  bar->setRange(0, ToBar(lineCount_ + 1 - rows));
  bar->setPageStep(rows);
}

void LogView::SelectAll() {
  anchor_ = {};
  caret_ = {lineCount_, 0};
  caretX_ = 0;
  viewport()->update();
}

void LogView::Copy() const {
  if (HasSelection()) QGuiApplication::clipboard()->setText(SelectedText());
}

} // namespace vorlo
