// One fix run: copies a ZTQ file to the first free numbered name beside it,
// snapping the stone positions of every translation line in a stones section.
#pragma once

#include "FixHost.h"
#include "FormatSettings.h"
#include "ModeSettings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlo {

// Runs to the end or throws a vorlo::Error. trc counts the translation lines
// handled and keeps its count when the run fails. The input is never changed
// and a failed run leaves no output behind.
void FixRun(std::u16string_view inputPath, const ModeSettings& mode, const TFormatSettings& fs,
            int32_t& trc, FixHost& host);

// The file name up to its last "."; empty when it has none or only a leading one.
std::u16string StripExt(std::u16string_view fileName);

} // namespace vorlo
