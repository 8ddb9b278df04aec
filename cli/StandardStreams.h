// Standard output and standard error as the system has them: UTF-8 text
// goes out as the terminal or the file behind them takes it.
#pragma once

#include <string>
#include <string_view>

namespace vorlo {

enum class StandardStream { Output, Error };

// Writes all of text; 0, or the system's error code when writing failed.
int WriteText(StandardStream stream, std::string_view text);

// What an error code of WriteText means, in words.
std::string ErrorWords(int error);

} // namespace vorlo
