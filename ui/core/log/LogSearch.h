// A find over the log as it was when the find began, run in slices that the
// window's thread takes one at a time: from the selection to the log's end
// (its start, going up), then round from the other end, so that every match
// is met once.
#pragma once

#include "core/log/LogFind.h"
#include "core/log/LogPattern.h"
#include "core/log/LogPosition.h"
#include "core/log/LogStore.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace vorlo {

struct LogMatch {
  LogPosition from;
  LogPosition to;
  bool operator==(const LogMatch&) const = default;
};

class LogSearch {
public:
  // lines must outlive the search, and may only grow while it lasts. start
  // is where it starts: going down, a match starts there or after it; going
  // up, one ends there or before it.
  LogSearch(const LogStore& lines, const LogFind& find, LogPosition start);

  // Looks at about bytes more places where a match could start; whether the
  // search has ended.
  bool Step(size_t bytes);
  // Once it has ended: the match, if any.
  const std::optional<LogMatch>& Match() const { return match_; }

private:
  // Places a match may start, counted in bytes from the log's start.
  struct Range {
    std::ptrdiff_t from = 0;
    std::ptrdiff_t to = 0;
  };

  std::ptrdiff_t Offset(LogPosition at) const;
  LogPosition PositionOf(std::ptrdiff_t offset) const;
  // The block that the place at offset lies in; the log's end lies in its
  // last block.
  std::ptrdiff_t BlockOf(std::ptrdiff_t offset) const;
  // The first (going down) or last (going up) match that starts in [from,
  // to), which lie in one block; -1 when none does.
  std::ptrdiff_t Scan(std::ptrdiff_t from, std::ptrdiff_t to) const;

  const LogStore& lines_;
  LogPattern pattern_;
  bool down_;
  // Where each block started, and the log's end last, as the search began.
  std::vector<std::ptrdiff_t> blockStarts_;
  // Before the wrap and after it.
  Range passes_[2];
  int pass_ = 0;
  // Going down, the next place to look at; going up, the end of those left.
  std::ptrdiff_t cursor_ = 0;
  bool ended_ = false;
  std::optional<LogMatch> match_;
};

} // namespace vorlo
