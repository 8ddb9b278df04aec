// Cuts a run's input into chunks of whole lines, in file order, and tells
// each where it begins: its offset, the number of lines before it and
// whether a stones section is open. Where the input needs the reading rules
// line by line, it leaves the rest to be read in order.
#pragma once

#include "platform/ByteSource.h"
#include "run/chunks/Chunk.h"
#include "run/lines/LineBuffer.h"
#include "run/lines/TextPosition.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

namespace vorlo {

class ChunkCutter final : public ByteSource {
public:
  ChunkCutter(ByteSource& input, size_t chunkSize);

  // The room a chunk's bytes need: a chunk of about chunkSize bytes may end
  // up to a read past it.
  size_t ChunkRoom() const { return chunkSize_ + readSize_; }

  // Fills chunk, whose bytes have ChunkRoom, with the next lines: those that
  // the last chunk read of the line after its last LF, then the input, up to
  // the last LF read. Where there are none for a worker, the chunk says why
  // instead; then nothing more is cut. Never throws: what fails is kept in
  // the chunk. Where reading fails, the lines before the failed read are cut
  // first, as a run in order handles them before it fails.
  void Cut(Chunk& chunk);

  // Once a chunk says RestInOrder: the rest of the input from where that
  // chunk begins.
  size_t Read(char* into, size_t size) override;

private:
  bool Fill(Chunk& chunk);

  ByteSource& input_;
  const size_t chunkSize_;
  const size_t readSize_;
  std::exception_ptr failure_; // of the read that failed
  // In the chunk cut last, which no later cut can refill before the next cut
  // has copied it.
  std::string_view carry_;
  bool drained_ = false;
  TextPosition next_; // where the next chunk begins
  TextCheck check_;   // what the chunks cut so far showed
  LineBuffer spare_;
  std::string_view rest_; // read, but left to be read in order
};

} // namespace vorlo
