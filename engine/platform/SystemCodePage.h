// The code page both files of a run are read and written in: the system's
// active ANSI code page, read once, or what stands in for it.
#pragma once

#include "base/CodePage.h"

namespace vorlo {

const CodePage& SystemCodePage();

} // namespace vorlo
