// A chunk of a run's input, whole lines, and what the work on it left for
// the calling thread to write and log in file order.
#pragma once

#include "run/lines/LineRules.h"
#include "run/lines/TextPosition.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace vorlo {

// The log of one line of a chunk: where it ends in the chunk's log, and how
// many bytes of output the lines before it gave.
struct LineLog {
  size_t end;
  size_t outputAt;
};

// What a chunk stands for: lines for a worker, or where the workers' part of
// the input ends: at its end, where the rest must be read line by line, or
// at a read error.
enum class ChunkKind { Lines, End, RestInOrder, Failed };

struct Chunk {
  // Set as the chunk is cut from the input.
  std::unique_ptr<char[]> bytes; // room for a chunk of the run's size
  size_t size = 0;
  ChunkKind kind = ChunkKind::Lines;
  TextPosition from; // for every kind but Failed
  // For End and RestInOrder: what the text before showed.
  TextCheck check;
  // Offsets of its first LFs, as many as there is room for: the worker finds
  // the rest itself.
  std::vector<uint32_t> lineFeeds;
  size_t lineFeedsNoted = 0;

  // Set by the work on it. The output is kept only where there is a file to
  // write; written counts it all the same.
  std::string output; // the lines to write, each followed by CR LF
  size_t written = 0;
  std::string log;               // the log lines, each followed by LF
  std::vector<LineLog> lineLogs; // of the lines that logged
  bool unloggedAtEnd = false;    // lines follow the last line that logged
  uint32_t translationLines = 0;
  uint64_t changedValues = 0;
  // What ended the work before the chunk's end, the line it names logged
  // last; for Failed, what ended the reading.
  std::exception_ptr error;
};

} // namespace vorlo
