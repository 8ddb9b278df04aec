/*
 * Shows the log as a scrolling Qt widget and turns Qt's events into calls on log_, from which it
 * reads back the top line, the selection and what to paint. A handler that may change the
 * selection first notes whether there was one, then changes log_, and then updates the widget and
 * tells assistive technology. Offsets in those notices count from the first row in view, so the
 * text in view is told before the selection. A long find runs in slices from a timer.
 */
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

// Each key the log answers, as Qt's platform bindings name it.
struct KeyPress {
  QKeySequence::StandardKey sequence;
  LogKey key;
  // What log_ is told, not the keys held down: where a platform binds the start of the document to
  // other keys than Ctrl+Home, log_ still gets Home with control.
  bool shift;
  bool control;
};
constexpr KeyPress kKeys[] = {
    {QKeySequence::Copy, LogKey::C, false, true},
    {QKeySequence::SelectAll, LogKey::A, false, true},
    {QKeySequence::SelectNextChar, LogKey::Right, true, false},
    {QKeySequence::MoveToNextChar, LogKey::Right, false, false},
    {QKeySequence::SelectPreviousChar, LogKey::Left, true, false},
    {QKeySequence::MoveToPreviousChar, LogKey::Left, false, false},
    {QKeySequence::SelectNextLine, LogKey::Down, true, false},
    {QKeySequence::MoveToNextLine, LogKey::Down, false, false},
    {QKeySequence::SelectPreviousLine, LogKey::Up, true, false},
    {QKeySequence::MoveToPreviousLine, LogKey::Up, false, false},
    {QKeySequence::SelectNextPage, LogKey::PageDown, true, false},
    {QKeySequence::MoveToNextPage, LogKey::PageDown, false, false},
    {QKeySequence::SelectPreviousPage, LogKey::PageUp, true, false},
    {QKeySequence::MoveToPreviousPage, LogKey::PageUp, false, false},
    {QKeySequence::SelectStartOfLine, LogKey::Home, true, false},
    {QKeySequence::MoveToStartOfLine, LogKey::Home, false, false},
    {QKeySequence::SelectEndOfLine, LogKey::End, true, false},
    {QKeySequence::MoveToEndOfLine, LogKey::End, false, false},
    {QKeySequence::SelectStartOfDocument, LogKey::Home, true, true},
    {QKeySequence::MoveToStartOfDocument, LogKey::Home, false, true},
    {QKeySequence::SelectEndOfDocument, LogKey::End, true, true},
    {QKeySequence::MoveToEndOfDocument, LogKey::End, false, true},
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
  // The size comes before the scroll bar, whose range and page depend on it, and both before the
  // connection below, so that setting up the bar does not call Scrolled.
  log_.SetViewSize(TextArea().width(), TextArea().height());
  UpdateScrollBar();
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &LogView::Scrolled);
  // Each timeout runs one slice; FindSliceEnded starts the timer again only while the search goes
  // on.
  findSlice_.setSingleShot(true);
  connect(&findSlice_, &QTimer::timeout, this, [this] {
    const bool hadSelection = Log().selection.HasSelection();
    FindSliceEnded(log_.FindMore(), hadSelection);
  });
}

void LogView::AppendLines(std::string_view utf8) {
  // Read before the change, since TellSelection can announce that a selection went only if it
  // knows there was one.
  const bool hadSelection = Log().selection.HasSelection();
  log_.AppendLines(utf8);
  UpdateScrollBar();
  viewport()->update();
  TellTextInView();
  TellSelection(hadSelection);
}

void LogView::Clear() {
  const bool hadSelection = Log().selection.HasSelection();
  log_.Clear();
  UpdateScrollBar();
  viewport()->update();
  TellTextInView();
  TellSelection(hadSelection);
}

LogTextInView LogView::TextInView() const {
  // Built anew on each call, so its offsets hold only until the log, its layout or the top line
  // changes.
  return {Log().lines, Log().layout, log_.Top()};
}

void LogView::Select(LogPosition anchor, LogPosition caret) {
  const bool hadSelection = Log().selection.HasSelection();
  log_.Select(anchor, caret);
  Moved(hadSelection);
}

QMenu* LogView::CreateContextMenu() {
  auto* menu = new QMenu(this);
  QAction* copy = menu->addAction(u"&Copy"_qs, this, &LogView::Copy);
  copy->setShortcut(QKeySequence::Copy);
  // Decided once, as the menu is built; each request for a menu builds a new one.
  copy->setEnabled(Log().selection.HasSelection());
  QAction* all = menu->addAction(u"Select All"_qs, this, &LogView::SelectAll);
  all->setShortcut(QKeySequence::SelectAll);
  QAction* find = menu->addAction(u"Find..."_qs, this, &LogView::FindRequested);
  find->setShortcut(QKeySequence::Find);
  return menu;
}

void LogView::Find(const LogFind& find) {
  const bool hadSelection = Log().selection.HasSelection();
  // The first slice runs at once, so FindEnded may be emitted before this returns.
  FindSliceEnded(log_.Find(find), hadSelection);
}

void LogView::CancelFind() {
  // Without this the timer could still ask for another slice of a search that was given up. No
  // FindEnded follows a cancel made here.
  findSlice_.stop();
  log_.CancelFind();
}

void LogView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect area = TextArea();
  painter.setClipRect(area);
  const QFontMetrics metrics = fontMetrics();
  const int lineHeight = metrics.lineSpacing();
  const QRect dirty = event->rect() & area;
  if (dirty.isEmpty()) return;
  // Paint takes y from the text's top, and QRect's bottom() is the last row of pixels inside. With
  // the area at 4 and a dirty part of 20 pixels from there, bottom() is 23 and the range is 0 to
  // 20.
  const LogPaint paint = log_.Paint(dirty.top() - area.top(), dirty.bottom() + 1 - area.top());
  const QPalette& colours = palette();
  for (const LogRow& row : paint.rows) {
    const QString text = QStringView(row.text).toString();
    const int y = area.top() + row.y;
    painter.setPen(colours.color(QPalette::Text));
    // drawText takes the baseline, hence the ascent added to the row's top.
    painter.drawText(area.left(), y + metrics.ascent(), text);
    if (!row.selected) continue;
    const QRect selected(area.left() + row.selected->left, y,
                         row.selected->right - row.selected->left, lineHeight);
    // The whole line is drawn again over the highlight, clipped to it, instead of the selected
    // part alone: every glyph stays where it was, and one cut by the selection's edge shows both
    // colours.
    painter.fillRect(selected, colours.color(QPalette::Highlight));
    painter.save();
    painter.setClipRect(selected, Qt::IntersectClip);
    painter.setPen(colours.color(QPalette::HighlightedText));
    painter.drawText(area.left(), y + metrics.ascent(), text);
    painter.restore();
  }
  // Last, so that no row's text or highlight covers the caret.
  if (hasFocus() && paint.caret) {
    const LogBox& caret = *paint.caret;
    painter.fillRect(area.left() + caret.x, area.top() + caret.y, caret.width, caret.height,
                     colours.color(QPalette::Text));
  }
}

void LogView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The base class has laid out the viewport by now. The new size can change the rows in view and
  // the last top line, so the bar follows it.
  log_.SetViewSize(TextArea().width(), TextArea().height());
  UpdateScrollBar();
  TellTextInView();
}

void LogView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    log_.FontChanged();
    UpdateScrollBar();
    viewport()->update();
    TellTextInView();
  }
}

void LogView::keyPressEvent(QKeyEvent* event) {
  for (const auto& [sequence, key, shift, control] : kKeys) {
    // matches() asks the platform's bindings, which may give one action several keys.
    if (!event->matches(sequence)) continue;
    const bool hadSelection = Log().selection.HasSelection();
    switch (log_.Key(key, shift, control)) {
    case LogKeyOutcome::Copy:
      Copy();
      return;
    case LogKeyOutcome::Handled:
      Moved(hadSelection);
      return;
    case LogKeyOutcome::Ignored:
      break;
    }
    // Leaves the table: a key that log_ ignores goes to the base class below, with no later entry
    // tried.
    break;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void LogView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  const bool hadSelection = Log().selection.HasSelection();
  // Relative to the text, not the viewport: with a margin of 4, a press at x 10 is at 6, and one
  // in the left margin is negative.
  const QPoint at = event->position().toPoint() - TextArea().topLeft();
  log_.Press(at.x(), at.y(), event->modifiers().testFlag(Qt::ShiftModifier));
  Moved(hadSelection);
}

void LogView::mouseMoveEvent(QMouseEvent* event) {
  if (!event->buttons().testFlag(Qt::LeftButton)) {
    QAbstractScrollArea::mouseMoveEvent(event);
    return;
  }
  const bool hadSelection = Log().selection.HasSelection();
  // Qt sends moves here while the button is held even outside the viewport, so both coordinates
  // may be negative or beyond the area.
  const QPoint at = event->position().toPoint() - TextArea().topLeft();
  log_.Drag(at.x(), at.y());
  Moved(hadSelection);
}

// The press began a selection here, so its release ends here too.
void LogView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) QAbstractScrollArea::mouseReleaseEvent(event);
}

void LogView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = CreateContextMenu();
  // The menu is a child of the view, so without this each one opened would stay until the view is
  // destroyed. popup() returns at once, which rules out deleting it here.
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

void LogView::Moved(bool hadSelection) {
  // A changed value calls Scrolled, which finds log_ already there and only tells the text in
  // view. TellSelection comes after it, as its offsets count in that text.
  verticalScrollBar()->setValue(ToBar(log_.Top()));
  viewport()->update();
  TellSelection(hadSelection);
}

void LogView::UpdateScrollBar() {
  QScrollBar* bar = verticalScrollBar();
  // The range goes first because setValue clamps to it: with an old maximum of 400, a new top of
  // 500 would stop at 400, and Scrolled would then take the log there.
  bar->setRange(0, ToBar(log_.LastTop()));
  bar->setPageStep(log_.RowsInView());
  bar->setValue(ToBar(log_.Top()));
}

// The bar moved by a user's drag, click or wheel, or by the view itself.
void LogView::Scrolled(int value) {
  // Compared as the bar counts. Past INT_MAX lines the bar stays at its maximum, and scrolling to
  // that value unasked would pull the log back from a later top.
  if (value != ToBar(log_.Top())) log_.ScrollTo(value);
  TellTextInView();
}

void LogView::SelectAll() {
  const bool hadSelection = Log().selection.HasSelection();
  log_.SelectAll();
  viewport()->update();
  TellSelection(hadSelection);
}

void LogView::Copy() const {
  // Without a selection the clipboard keeps what it holds.
  if (Log().selection.HasSelection())
    QGuiApplication::clipboard()->setText(QString::fromStdString(Log().selection.SelectedText()));
}

void LogView::FindSliceEnded(LogFindOutcome outcome, bool hadSelection) {
  switch (outcome) {
  case LogFindOutcome::Searching:
    // A zero timer fires once the event loop has handled what is waiting, so keys, painting and a
    // cancel get their turn between slices.
    findSlice_.start(0);
    return;
  case LogFindOutcome::Found:
    // Before the signal, so that whoever hears it finds the bar and the selection notices up to
    // date.
    Moved(hadSelection);
    emit FindEnded(true);
    return;
  case LogFindOutcome::NotFound:
    emit FindEnded(false);
    return;
  case LogFindOutcome::Cancelled:
    return;
  }
}

void LogView::TellTextInView() {
  if (!QAccessible::isActive()) {
    // Forgotten while nobody listens, so that the first notice after that gives the whole text in
    // view as new instead of a change to a text never told.
    toldTextInView_.clear();
    return;
  }
  const QString now = QStringView(TextInView().Text()).toString();
  if (now == toldTextInView_) return;
  // Given as one replacement from offset 0: the old text in view goes and the new one comes.
  QAccessibleTextUpdateEvent update(this, 0, toldTextInView_, now);
  QAccessible::updateAccessibility(&update);
  toldTextInView_ = now;
}

void LogView::TellSelection(bool hadSelection) {
  if (!QAccessible::isActive()) return;
  const LogTextInView inView = TextInView();
  const int caret = inView.OffsetOf(Log().selection.Caret());
  // Also told when a selection has just gone: the event then keeps its -1, -1, which stands for
  // none.
  if (hadSelection || Log().selection.HasSelection()) {
    const auto [from, to] = Log().selection.Range();
    QAccessibleTextSelectionEvent selection(this, -1, -1);
    if (Log().selection.HasSelection())
      selection.setSelection(inView.OffsetOf(from), inView.OffsetOf(to));
    // Set apart from the ends, since the caret is at the start of a selection made backwards.
    selection.setCursorPosition(caret);
    QAccessible::updateAccessibility(&selection);
  }
  QAccessibleTextCursorEvent cursor(this, caret);
  QAccessible::updateAccessibility(&cursor);
}

} // namespace vorlo
