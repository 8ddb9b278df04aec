// The line loop's form of FixValue: the same snapping on a line held in the
// system code page, rewritten in place without allocating.
#pragma once

#include "FixHost.h"
#include "FormatSettings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlo {

// Gives exactly the bytes and log of FixValue on the decoded line, and throws
// the same errors. scratch is reused between calls.
void FixValueInPlace(std::string& line, std::string_view name, int32_t dv,
                     const TFormatSettings& fs, FixHost& host, std::string& scratch);

} // namespace vorlo
