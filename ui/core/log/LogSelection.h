// The log's caret and selection, moved as in a read-only text box: by
// characters, lines, pages and to the ends, with or without extending.
#pragma once

#include "core/log/LogLayout.h"
#include "core/log/LogPosition.h"
#include "core/log/LogStore.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace vorlo {

enum class CaretMove {
  NextChar,
  PreviousChar,
  NextLine,
  PreviousLine,
  NextPage,
  PreviousPage,
  StartOfLine,
  EndOfLine,
  StartOfLog,
  EndOfLog,
};

class LogSelection {
public:
  // Both must outlive the selection.
  LogSelection(const LogStore& lines, const LogLayout& layout);

  LogPosition Anchor() const { return anchor_; }
  LogPosition Caret() const { return caret_; }
  bool HasSelection() const { return anchor_ != caret_; }
  // The selection's ends, the earlier first.
  std::pair<LogPosition, LogPosition> Range() const { return std::minmax(anchor_, caret_); }
  // UTF-8, the lines joined by '\n'.
  std::string SelectedText() const;
  // The selected text a line at a time, for a copy made without the whole
  // of it at once: take gets each line's selected part and whether the
  // selection takes its line break.
  void ForEachSelectedLine(
      const std::function<void(std::u16string_view text, bool lineBreak)>& take) const;

  // Moves up and down, by lines or pages, stay as near as their lines allow to
  // where the caret was last placed across a line.
  void Move(CaretMove move, bool extend);
  // to comes from the layout or the selection.
  void MoveTo(LogPosition to, bool extend);
  void SelectAll();

  // Without a selection the caret follows the log's end; a selection stays on
  // its text.
  void LinesAppended();
  void LogCleared();

private:
  void Place(LogPosition to, bool extend, bool keepX);
  LogPosition Destination(CaretMove move) const;
  LogPosition End() const { return {lines_.LineCount(), 0}; }

  const LogStore& lines_;
  const LogLayout& layout_;
  // The selection runs between the two; it is empty when they meet.
  LogPosition anchor_;
  LogPosition caret_;
  // Where the caret was last placed across the line, from the text's left.
  int caretX_ = 0;
};

} // namespace vorlo
