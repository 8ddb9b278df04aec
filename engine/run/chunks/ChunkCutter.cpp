#include "run/chunks/ChunkCutter.h"

#include "run/chunks/ChunkScan.h"
#include "run/lines/LineReader.h"
#include "run/lines/LineRules.h"
#include "run/lines/WrappingCount.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace vorlo {

// The input is read in the reads a run in order makes, so that a read that
// fails comes after the same bytes in both, and the same lines are handled
// before it. Tests cut chunks smaller than those reads.
ChunkCutter::ChunkCutter(ByteSource& input, size_t chunkSize)
    : input_(input), chunkSize_(chunkSize), readSize_(std::min(chunkSize, LineReader::kBlockSize)) {
}

void ChunkCutter::Cut(Chunk& chunk) {
  try {
    chunk.from = next_;
    if (!Fill(chunk)) return;
    // The lines of a chunk need two things from all the lines before them:
    // the number of the line before their first, and whether a stones
    // section is open. Both are settled here, in file order, before the
    // chunk goes to be worked on: a first look at its bytes counts its LFs
    // and follows the section tags (ScanChunk), and what it finds is where
    // the next chunk begins. The look costs a small part of the work on the
    // lines and guesses nothing, so no chunk is ever worked on twice.
    const ChunkScan scan =
        ScanChunk({chunk.bytes.get(), chunk.size}, next_.inStones, chunk.lineFeeds, spare_);
    chunk.lineFeedsNoted = scan.lineFeedsNoted;
    check_.Next(chunk.bytes[0]);
    check_.Add(scan.check);
    next_.offset += chunk.size;
    next_.lines = AddWrapping(next_.lines, scan.lines);
    next_.inStones = scan.inStonesAfter;
  } catch (...) {
    chunk.kind = ChunkKind::Failed;
    chunk.error = std::current_exception();
  }
}

// False, with the kind of chunk set, where there are no lines for a worker.
bool ChunkCutter::Fill(Chunk& chunk) {
  char* const bytes = chunk.bytes.get();
  if (!carry_.empty()) std::memcpy(bytes, carry_.data(), carry_.size());
  size_t filled = carry_.size();
  bool endMark = false;
  try {
    while (filled < chunkSize_ && !endMark && !drained_) {
      const size_t read = input_.Read(bytes + filled, readSize_);
      drained_ = read == 0;
      endMark = FindEndOfText(bytes + filled, bytes + filled + read) != nullptr;
      filled += read;
    }
  } catch (...) {
    failure_ = std::current_exception();
    drained_ = true;
  }
  const std::string_view read(bytes, filled);
  // What was read before a failed read is handled as far as it holds whole
  // lines and no 0x1A; the failure comes after them.
  const size_t wholeLines = WholeLinesSize(read);
  if (failure_ && !endMark && wholeLines == 0) {
    chunk.kind = ChunkKind::Failed;
    chunk.error = failure_;
    return false;
  }
  if (read.empty()) {
    check_.End();
    chunk.check = check_;
    chunk.kind = ChunkKind::End;
    return false;
  }
  // A 0x1A changes what the lines are, and a line longer than a chunk would
  // need the chunk to grow.
  if (endMark || (wholeLines == 0 && !drained_)) {
    chunk.kind = ChunkKind::RestInOrder;
    chunk.check = check_;
    rest_ = read;
    return false;
  }
  chunk.kind = ChunkKind::Lines;
  chunk.size = drained_ && !failure_ ? filled : wholeLines;
  carry_ = read.substr(chunk.size);
  return true;
}

size_t ChunkCutter::Read(char* into, size_t size) {
  if (rest_.empty()) {
    if (failure_) std::rethrow_exception(failure_);
    return drained_ ? 0 : input_.Read(into, size);
  }
  const size_t part = std::min(size, rest_.size());
  std::memcpy(into, rest_.data(), part);
  rest_.remove_prefix(part);
  return part;
}

} // namespace vorlo
