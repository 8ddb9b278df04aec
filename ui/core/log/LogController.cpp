/*
 * Turns keys, mouse, wheel and finds into changes of the log's selection and of top_, the first
 * line in view, and gives a face the rows to draw. Moves of the caret by key, mouse or match end
 * in CaretMoved, which brings its line into view, while scrolling leaves the caret alone. A find
 * works in slices: Find starts it, and the face calls FindMore for as long as the outcome is
 * Searching.
 */
#include "core/log/LogController.h"

#include "base/Utf8.h"

#include <algorithm>
#include <string_view>

namespace vorlo {

namespace {

// One notch of a wheel, in the units Windows and Qt report.
constexpr int kWheelNotch = 120;

// The places a find looks at in one slice: some milliseconds' work, so that a
// face stays responsive between slices.
constexpr size_t kFindSlice = size_t{4} << 20;

} // namespace

LogController::LogController(const TextMeasure& measure) : measure_(measure), log_(measure) {}

void LogController::AppendLines(std::string_view utf8) {
  log_.lines.Append(utf8);
  log_.selection.LinesAppended();
  // New lines bring the view to the end, even if the user had scrolled up.
  top_ = LastTop();
}

void LogController::Clear() {
  // The search was started over the lines about to go; a FindMore after this answers Cancelled.
  search_.reset();
  log_.lines.Clear();
  log_.selection.LogCleared();
  top_ = 0;
}

void LogController::SetViewSize(int width, int height) {
  // Must be asked before the size changes, as LastTop is asked again after it. A view at the end
  // stays there; another keeps its top line unless that now lies beyond the last top.
  const bool atEnd = top_ == LastTop();
  log_.layout.SetViewSize(width, height);
  top_ = atEnd ? LastTop() : std::min(top_, LastTop());
}

void LogController::FontChanged() {
  top_ = std::min(top_, LastTop());
}

LogKeyOutcome LogController::Key(LogKey key, bool shift, bool control) {
  // Nothing is copied here: the outcome leaves that to the face. Without Control, C and A reach
  // the default below and are ignored.
  if (control && key == LogKey::C) return LogKeyOutcome::Copy;
  if (control && key == LogKey::A) {
    SelectAll();
    return LogKeyOutcome::Handled;
  }
  CaretMove move;
  switch (key) {
  case LogKey::Left:
    move = CaretMove::PreviousChar;
    break;
  case LogKey::Right:
    move = CaretMove::NextChar;
    break;
  case LogKey::Up:
    move = CaretMove::PreviousLine;
    break;
  case LogKey::Down:
    move = CaretMove::NextLine;
    break;
  case LogKey::PageUp:
    move = CaretMove::PreviousPage;
    break;
  case LogKey::PageDown:
    move = CaretMove::NextPage;
    break;
  case LogKey::Home:
    move = control ? CaretMove::StartOfLog : CaretMove::StartOfLine;
    break;
  case LogKey::End:
    move = control ? CaretMove::EndOfLog : CaretMove::EndOfLine;
    break;
  default:
    return LogKeyOutcome::Ignored;
  }
  // Paging moves the view with the caret, as in a text box.
  if (move == CaretMove::NextPage) ScrollTo(top_ + RowsInView());
  if (move == CaretMove::PreviousPage) ScrollTo(top_ - RowsInView());
  // Comes after the paging scroll, so that CaretMoved settles the view last, by where the caret
  // ended up.
  log_.selection.Move(move, shift);
  CaretMoved();
  return LogKeyOutcome::Handled;
}

void LogController::Press(int x, int y, bool extend) {
  log_.selection.MoveTo(log_.layout.PositionAt(top_, x, y), extend);
  CaretMoved();
}

void LogController::Drag(int x, int y) {
  Press(x, y, true);
}

void LogController::Select(LogPosition anchor, LogPosition caret) {
  // The first move sets the anchor and drops the old selection, the second extends from it. The
  // caret may lie before the anchor.
  log_.selection.MoveTo(anchor, false);
  log_.selection.MoveTo(caret, true);
  CaretMoved();
}

void LogController::SelectAll() {
  // The view stays where it is, as CaretMoved is not called.
  log_.selection.SelectAll();
}

LogFindOutcome LogController::Find(const LogFind& find) {
  const auto [from, to] = log_.selection.Range();
  // Starting beyond the selection, on the side the find heads for, lets a repeated find go past
  // the match it has just selected. A search still going is replaced.
  search_.emplace(log_.lines, find, find.down ? to : from);
  return FindSlice();
}

LogFindOutcome LogController::FindMore() {
  return search_ ? FindSlice() : LogFindOutcome::Cancelled;
}

void LogController::CancelFind() {
  search_.reset();
}

std::optional<std::u16string> LogController::SelectionToFind() const {
  const auto [from, to] = log_.selection.Range();
  // An empty selection or one that spans lines offers no text to look for.
  if (from == to || from.line != to.line) return std::nullopt;
  return FromUtf8(log_.selection.SelectedText());
}

bool LogController::ScrollTo(std::ptrdiff_t top) {
  // Callers may ask for a place past either end, such as top_ - 1 at the first line; the signed
  // type carries the negative value here to be clamped.
  top = std::clamp<std::ptrdiff_t>(top, 0, LastTop());
  if (top == top_) return false;
  top_ = top;
  return true;
}

bool LogController::Scroll(LogScroll request) {
  switch (request) {
  case LogScroll::LineUp:
    return ScrollTo(top_ - 1);
  case LogScroll::LineDown:
    return ScrollTo(top_ + 1);
  case LogScroll::PageUp:
    return ScrollTo(top_ - RowsInView());
  case LogScroll::PageDown:
    return ScrollTo(top_ + RowsInView());
  case LogScroll::Top:
    return ScrollTo(0);
  case LogScroll::Bottom:
    return ScrollTo(LastTop());
  }
  return false;
}

bool LogController::Wheel(int delta, int linesPerNotch) {
  // What does not make a whole line is kept for the next call. At 3 lines a notch, a delta of 30
  // gives 90: no line yet. Another 30 makes 180: one line up, with 60 kept. Division rounds
  // towards zero, so scrolling down works the same way.
  wheelRest_ += delta * linesPerNotch;
  const int lines = wheelRest_ / kWheelNotch;
  wheelRest_ -= lines * kWheelNotch;
  return ScrollTo(top_ - lines);
}

LogPaint LogController::Paint(int fromY, int toY) const {
  LogPaint paint;
  if (fromY >= toY) return paint;
  const int lineHeight = measure_.LineHeight();
  const std::ptrdiff_t first = top_ + fromY / lineHeight;
  const std::ptrdiff_t last = top_ + (toY - 1) / lineHeight;
  const LogLayout& layout = log_.layout;
  const LogSelection& selection = log_.selection;
  const auto [from, to] = selection.Range();
  for (std::ptrdiff_t line = first; line <= std::min(last, log_.lines.LineCount() - 1); ++line) {
    LogRow& row = paint.rows.emplace_back();
    row.line = line;
    // Counted from the top of the view, not from fromY.
    row.y = int(line - top_) * lineHeight;
    row.text = layout.Shown(line);
    if (!selection.HasSelection() || line < from.line || line > to.line) continue;
    const int left = layout.Advance(row.text, line == from.line ? from.column : 0);
    // Where the selection goes on to the next line, the span is widened by the line break, so that
    // a selected empty line shows as well.
    const int right = line == to.line ? layout.Advance(row.text, to.column)
                                      : layout.Advance(row.text, std::ptrdiff_t(row.text.size())) +
                                            LineBreakWidth();
    row.selected = LogSpan{left, right};
  }
  const LogPosition caret = selection.Caret();
  if (caret.line >= first && caret.line <= last)
    paint.caret = LogBox{layout.X(caret), int(caret.line - top_) * lineHeight, 1, lineHeight};
  return paint;
}

int LogController::LineBreakWidth() const {
  // A line break has no width of its own; a space's stands for it.
  return measure_.Advance(u" ");
}

void LogController::CaretMoved() {
  top_ = log_.layout.TopShowing(top_, log_.selection.Caret().line);
}

LogFindOutcome LogController::FindSlice() {
  if (!search_->Step(kFindSlice)) return LogFindOutcome::Searching;
  const std::optional<LogMatch> match = search_->Match();
  // The match has been copied out by now, so the search can go; without it, FindMore would step a
  // search that is over.
  search_.reset();
  if (!match) return LogFindOutcome::NotFound;
  Select(match->from, match->to);
  return LogFindOutcome::Found;
}

} // namespace vorlo
