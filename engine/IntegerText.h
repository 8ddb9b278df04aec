// Integers in log lines and messages: plain decimal digits, "-" for negatives.
#pragma once

#include <cstdint>
#include <string>

namespace vorlo {

void AppendInteger(std::u16string& text, int64_t value);

} // namespace vorlo
