// Standard output and standard error as the system has them: UTF-8 text
// goes out as the terminal or the file behind them takes it.
#pragma once

#include <string>
#include <string_view>

namespace vorlo {

enum class StandardStream { Output, Error };

// What WriteText returns when it gave up on a stream after a stop signal
// (StopOnSignals): from that signal on, a stream that takes nothing for a
// fraction of a second gets nothing more, so that a reader who is gone or
// asleep cannot keep the program from ending. Not an error of the stream's:
// the rest of text is dropped, and so is all that comes for it later.
constexpr int kGaveUp = -1;

// Writes all of text; 0, kGaveUp, or the system's error code when writing
// failed.
int WriteText(StandardStream stream, std::string_view text);

// What an error code of WriteText means, in words.
std::string ErrorWords(int error);

} // namespace vorlo
