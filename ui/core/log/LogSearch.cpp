/*
 * Runs a find over the log's UTF-8 bytes, addressed as one run of offsets laid across its blocks.
 * The constructor records where the blocks begin and splits the places a match may start into two
 * passes, before and after the wrap. Step cuts pieces off the current pass and hands them to Scan;
 * PositionOf then turns a match's byte offsets back into lines and columns.
 */
#include "core/log/LogSearch.h"

#include "base/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace vorlo {

namespace {

// A byte before and after a match's characters: enough to tell whether they
// are whole, a character being at most four bytes long.
constexpr std::ptrdiff_t kContext = 3;

} // namespace

LogSearch::LogSearch(const LogStore& lines, const LogFind& find, LogPosition start)
    : lines_(lines), pattern_(find.text, find.matchCase), down_(find.down) {
  blockStarts_.push_back(0);
  for (std::ptrdiff_t block = 0; block < lines.BlockCount(); ++block)
    blockStarts_.push_back(blockStarts_.back() + std::ptrdiff_t(lines.BlockText(block).size()));
  const std::ptrdiff_t end = blockStarts_.back();
  const auto size = std::ptrdiff_t(pattern_.Size());
  // An empty log ends here too, since a findable pattern has at least one byte; BlockOf thus never
  // has to answer for a log without blocks.
  if (!pattern_.Findable() || end < size) {
    ended_ = true;
    return;
  }
  const std::ptrdiff_t at = Offset(start);
  if (down_) {
    passes_[0] = {at, end};
    passes_[1] = {0, at};
    cursor_ = at;
  } else {
    // Going up, a match must end by at, so it starts at at - size or before: with at 10 and size
    // 3, the first pass takes starts 0 to 7 and the second those from 8 on.
    const std::ptrdiff_t wrap = std::max<std::ptrdiff_t>(0, at - size + 1);
    passes_[0] = {0, wrap};
    passes_[1] = {wrap, end};
    cursor_ = wrap;
  }
}

bool LogSearch::Step(size_t bytes) {
  auto budget = std::ptrdiff_t(std::clamp<size_t>(bytes, 1, PTRDIFF_MAX));
  while (!ended_ && budget > 0) {
    const Range range = passes_[pass_];
    if (down_ ? cursor_ >= range.to : cursor_ <= range.from) {
      if (++pass_ == 2) {
        ended_ = true;
        break;
      }
      cursor_ = down_ ? passes_[pass_].from : passes_[pass_].to;
      continue;
    }
    std::ptrdiff_t from;
    std::ptrdiff_t to;
    if (down_) {
      from = cursor_;
      // A piece stays within one block, as Scan requires. The bounds limit only where a match
      // starts, so one that runs past to is still found.
      to = std::min(range.to, blockStarts_[size_t(BlockOf(from)) + 1]);
      if (to - from > budget) to = from + budget;
      cursor_ = to;
    } else {
      to = cursor_;
      // The end is exclusive, so the block is that of to - 1: with blocks starting at 0 and 100, a
      // cursor at 100 takes its piece from the first.
      from = std::max(range.from, blockStarts_[size_t(BlockOf(to - 1))]);
      if (to - from > budget) from = to - budget;
      cursor_ = from;
    }
    budget -= to - from;
    const std::ptrdiff_t found = Scan(from, to);
    if (found >= 0) {
      match_ = LogMatch{PositionOf(found), PositionOf(found + std::ptrdiff_t(pattern_.Size()))};
      ended_ = true;
    }
  }
  return ended_;
}

std::ptrdiff_t LogSearch::Offset(LogPosition at) const {
  const LogStore::BytePlace place = lines_.LineStartPlace(at.line);
  std::ptrdiff_t offset = blockStarts_[size_t(place.block)] + std::ptrdiff_t(place.offset);
  if (at.line < lines_.LineCount()) {
    const std::u16string line = FromUtf8(lines_.Line(at.line));
    // Columns count UTF-16 units but offsets count bytes, so the prefix is encoded again: after a
    // single é, column 1 is 2 bytes on.
    offset += std::ptrdiff_t(ToUtf8(std::u16string_view(line).substr(0, size_t(at.column))).size());
  }
  return offset;
}

LogPosition LogSearch::PositionOf(std::ptrdiff_t offset) const {
  const std::ptrdiff_t block = BlockOf(offset);
  const auto inBlock = size_t(offset - blockStarts_[size_t(block)]);
  const std::ptrdiff_t line = lines_.LineAt({block, inBlock});
  // The end of a block is the start of the line after its last.
  if (inBlock == size_t(blockStarts_[size_t(block) + 1] - blockStarts_[size_t(block)]))
    return {line, 0};
  const size_t lineStart = lines_.LineStartPlace(line).offset;
  const std::string_view before = lines_.BlockText(block).substr(lineStart, inBlock - lineStart);
  return {line, std::ptrdiff_t(FromUtf8(before).size())};
}

std::ptrdiff_t LogSearch::BlockOf(std::ptrdiff_t offset) const {
  // Leaving out the last entry puts the log's end in the last block: with blocks from 0 and 100
  // and the end at 250, offsets 100 and 250 both give block 1.
  const auto after = std::upper_bound(blockStarts_.begin(), blockStarts_.end() - 1, offset);
  return std::distance(blockStarts_.begin(), after) - 1;
}

std::ptrdiff_t LogSearch::Scan(std::ptrdiff_t from, std::ptrdiff_t to) const {
  const std::ptrdiff_t block = BlockOf(from);
  const std::ptrdiff_t blockStart = blockStarts_[size_t(block)];
  const std::ptrdiff_t blockEnd = blockStarts_[size_t(block) + 1];
  // Cut to the size recorded at the start, so that lines added to this block since are not
  // searched.
  const std::string_view text = lines_.BlockText(block).substr(0, size_t(blockEnd - blockStart));
  const auto size = std::ptrdiff_t(pattern_.Size());
  // Matches that lie in the block, and those that run on into the blocks
  // after it, read from a copy of the block's end and what follows it.
  const std::ptrdiff_t within = std::min(to, std::max(from, blockEnd - size + 1));
  const auto inBlock = [&]() -> std::ptrdiff_t {
    if (from >= within) return -1;
    const auto first = size_t(from - blockStart);
    const auto last = size_t(within - blockStart);
    const size_t at = down_ ? pattern_.First(text, first, last) : pattern_.Last(text, first, last);
    return at == std::string_view::npos ? -1 : blockStart + std::ptrdiff_t(at);
  };
  const auto runningOn = [&]() -> std::ptrdiff_t {
    if (within >= to) return -1;
    // The extra bytes on both sides let the pattern see whether a match would split a character.
    // With a block's end at 100 and a size of 5, starts from 96 run on, and the copy spans 93 to
    // 107 if the log reaches that far.
    const std::ptrdiff_t copyStart = std::max(blockStart, within - kContext);
    std::string copy(text.substr(size_t(copyStart - blockStart)));
    const std::ptrdiff_t copyEnd = std::min(blockStarts_.back(), blockEnd + size - 1 + kContext);
    for (std::ptrdiff_t next = block + 1; blockStarts_[size_t(next)] < copyEnd; ++next) {
      const std::string_view more = lines_.BlockText(next).substr(
          0,
          size_t(std::min(copyEnd, blockStarts_[size_t(next) + 1]) - blockStarts_[size_t(next)]));
      copy += more;
    }
    const auto first = size_t(within - copyStart);
    const auto last = size_t(to - copyStart);
    const size_t at = down_ ? pattern_.First(copy, first, last) : pattern_.Last(copy, first, last);
    return at == std::string_view::npos ? -1 : copyStart + std::ptrdiff_t(at);
  };
  // Starts that fit in the block come before those that run on, so each direction tries first the
  // group it meets first.
  if (down_) {
    const std::ptrdiff_t found = inBlock();
    return found >= 0 ? found : runningOn();
  }
  const std::ptrdiff_t found = runningOn();
  return found >= 0 ? found : inBlock();
}

} // namespace vorlo
