// What a user asks a find in the log for, and how a slice of the find ended.
#pragma once

#include <string>

namespace vorlo {

struct LogFind {
  std::u16string text;
  bool matchCase = false;
  bool down = true;
};

enum class LogFindOutcome {
  Searching, // more slices are needed: the face asks for the next one soon
  Found,     // the match is selected, the caret at its end, and in view
  NotFound,  // no match in the whole log: the face says so
  Cancelled, // no find goes on: it was cancelled, or the log cleared
};

} // namespace vorlo
