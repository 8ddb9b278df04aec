#include "core/log/LogStore.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <iterator>

namespace vorlo {

namespace {

// Tens of thousands of typical lines a block: the blocks' bookkeeping and the
// unused end of each stay small against the text.
constexpr size_t kBlockSize = size_t{1} << 20;

// A finished block with more room than this left over gives it back: a long
// line that did not fit would otherwise strand most of a block.
constexpr size_t kSpareKept = size_t{4} << 10;

} // namespace

void LogStore::Append(std::string_view utf8) {
  if (!utf8.empty() && utf8.back() != '\n') {
    Append(std::string(utf8) + '\n');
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
      StartBlock(std::max(kBlockSize, utf8.find('\n') + 1));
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
}

void LogStore::Clear() {
  blocks_.clear();
  lineCount_ = 0;
}

std::string_view LogStore::Line(std::ptrdiff_t index) const {
  assert(index >= 0 && index < lineCount_);
  const BlockIterator block = BlockOf(index);
  const size_t start = LineStart(*block, index);
  const size_t end = block->lineEnds[size_t(index - block->firstLine)] - size_t{1};
  return {block->bytes.get() + start, end - start};
}

std::string LogStore::Text(std::ptrdiff_t from, std::ptrdiff_t to) const {
  if (from >= to) return {};
  // Each block's part of the range, so that the copy is made once, not grown:
  // a copy of the whole log is as large as the log.
  std::vector<std::string_view> parts;
  size_t size = 0;
  for (BlockIterator block = BlockOf(from); from < to; ++block) {
    const std::ptrdiff_t stop =
        std::min(to, block->firstLine + std::ptrdiff_t(block->lineEnds.size()));
    const size_t start = LineStart(*block, from);
    const size_t end = block->lineEnds[size_t(stop - 1 - block->firstLine)];
    parts.emplace_back(block->bytes.get() + start, end - start);
    size += end - start;
    from = stop;
  }
  std::string text;
  text.reserve(size);
  for (const std::string_view part : parts) text += part;
  return text;
}

std::string_view LogStore::BlockText(std::ptrdiff_t block) const {
  const Block& it = blocks_[size_t(block)];
  return {it.bytes.get(), it.used};
}

LogStore::BytePlace LogStore::LineStartPlace(std::ptrdiff_t line) const {
  assert(line >= 0 && line <= lineCount_);
  if (blocks_.empty()) return {};
  if (line == lineCount_) return {BlockCount() - 1, blocks_.back().used};
  const BlockIterator block = BlockOf(line);
  return {block - blocks_.begin(), LineStart(*block, line)};
}

std::ptrdiff_t LogStore::LineAt(BytePlace place) const {
  const Block& block = blocks_[size_t(place.block)];
  const auto after =
      std::upper_bound(block.lineEnds.begin(), block.lineEnds.end(), uint32_t(place.offset));
  return block.firstLine + (after - block.lineEnds.begin());
}

void LogStore::StartBlock(size_t capacity) {
  if (!blocks_.empty()) {
    Block& last = blocks_.back();
    last.lineEnds.shrink_to_fit();
    if (last.capacity - last.used > kSpareKept) {
      auto bytes = std::make_unique_for_overwrite<char[]>(last.used);
      std::memcpy(bytes.get(), last.bytes.get(), last.used);
      last.bytes = std::move(bytes);
      last.capacity = last.used;
    }
  }
  // Untouched pages of a new block cost no memory until lines fill them.
  blocks_.push_back(
      {std::make_unique_for_overwrite<char[]>(capacity), capacity, 0, lineCount_, {}});
}

LogStore::BlockIterator LogStore::BlockOf(std::ptrdiff_t line) const {
  return std::prev(std::upper_bound(
      blocks_.begin(), blocks_.end(), line,
      [](std::ptrdiff_t wanted, const Block& block) { return wanted < block.firstLine; }));
}

size_t LogStore::LineStart(const Block& block, std::ptrdiff_t line) {
  const size_t index = size_t(line - block.firstLine);
  return index == 0 ? 0 : block.lineEnds[index - 1];
}

} // namespace vorlo
