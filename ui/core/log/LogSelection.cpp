/*
 * Moves the log's caret and cuts out the selected text. Move asks Destination for a place and
 * hands it to Place, as MoveTo does with the place it is given; Place alone decides whether the
 * anchor follows and whether the remembered x changes. Positions are a line and a UTF-16 column,
 * and the line equal to LineCount() is a real place, the empty one after the last line, where
 * End() points.
 */
#include "core/log/LogSelection.h"

#include "base/Utf8.h"
#include "core/log/Utf16Characters.h"

namespace vorlo {

LogSelection::LogSelection(const LogStore& lines, const LogLayout& layout)
    : lines_(lines), layout_(layout) {}

std::string LogSelection::SelectedText() const {
  const auto [from, to] = Range();
  const std::u16string first = layout_.Text(from.line);
  // One line needs its own case: the general form below puts a '\n' after the first line's part.
  if (from.line == to.line)
    return ToUtf8(
        std::u16string_view(first).substr(size_t(from.column), size_t(to.column - from.column)));
  return ToUtf8(std::u16string_view(first).substr(size_t(from.column))) + '\n' +
         lines_.Text(from.line + 1, to.line) +
         ToUtf8(std::u16string_view(layout_.Text(to.line)).substr(0, size_t(to.column)));
}

void LogSelection::ForEachSelectedLine(
    const std::function<void(std::u16string_view text, bool lineBreak)>& take) const {
  const auto [from, to] = Range();
  for (std::ptrdiff_t line = from.line; line <= to.line; ++line) {
    const std::u16string text = layout_.Text(line);
    const size_t start = line == from.line ? size_t(from.column) : 0;
    const size_t end = line == to.line ? size_t(to.column) : text.size();
    // The view points into this turn's text, so take must copy what it wants to keep. An empty
    // selection still gives one call, with empty text and no line break.
    take(std::u16string_view(text).substr(start, end - start), line < to.line);
  }
}

void LogSelection::Move(CaretMove move, bool extend) {
  // Vertical moves keep caretX_. From x 120, a move through a short line may land further left,
  // yet the next one aims at 120 again.
  const bool upOrDown = move == CaretMove::NextLine || move == CaretMove::PreviousLine ||
                        move == CaretMove::NextPage || move == CaretMove::PreviousPage;
  Place(Destination(move), extend, upOrDown);
}

void LogSelection::MoveTo(LogPosition to, bool extend) {
  Place(to, extend, false);
}

void LogSelection::SelectAll() {
  anchor_ = {};
  // The caret goes to the end and the anchor to the start, so extending afterwards moves the end.
  caret_ = End();
  caretX_ = 0;
}

void LogSelection::LinesAppended() {
  // Positions count from the log's start, so lines added at the end leave a selection's ends
  // valid.
  if (HasSelection()) return;
  anchor_ = caret_ = End();
  caretX_ = 0;
}

void LogSelection::LogCleared() {
  anchor_ = caret_ = {};
  caretX_ = 0;
}

void LogSelection::Place(LogPosition to, bool extend, bool keepX) {
  caret_ = to;
  if (!extend) anchor_ = to;
  if (!keepX) caretX_ = layout_.X(to);
}

LogPosition LogSelection::Destination(CaretMove move) const {
  const auto [line, column] = caret_;
  switch (move) {
  case CaretMove::NextChar: {
    const std::u16string text = layout_.Text(line);
    // Tested before NextColumn, which needs a column below the text's size. At a line's end the
    // caret goes to the next line's start, the place after the last line included.
    if (size_t(column) == text.size())
      return line < lines_.LineCount() ? LogPosition{line + 1, 0} : caret_;
    return {line, NextColumn(text, column)};
  }
  case CaretMove::PreviousChar:
    if (column == 0)
      return line > 0 ? LogPosition{line - 1, std::ptrdiff_t(layout_.Text(line - 1).size())}
                      : caret_;
    return {line, PreviousColumn(layout_.Text(line), column)};
  case CaretMove::NextLine:
    return layout_.OnLine(line + 1, caretX_);
  case CaretMove::PreviousLine:
    return layout_.OnLine(line - 1, caretX_);
  case CaretMove::NextPage:
    return layout_.OnLine(line + layout_.RowsInView(), caretX_);
  case CaretMove::PreviousPage:
    return layout_.OnLine(line - layout_.RowsInView(), caretX_);
  case CaretMove::StartOfLine:
    return {line, 0};
  case CaretMove::EndOfLine:
    return {line, std::ptrdiff_t(layout_.Text(line).size())};
  case CaretMove::StartOfLog:
    return {};
  case CaretMove::EndOfLog:
    return End();
  }
  return caret_;
}

} // namespace vorlo
