// The system's open-file dialog as the window asks it: over its owner, in the
// working folder, "*.ztq" in the name box, no list of types, and a name that
// need not exist.
#pragma once

#include <optional>
#include <string>
#include <windows.h>

namespace vorlo {

// The full path chosen, or nothing when the user cancelled. COM must be
// started on the calling thread.
std::optional<std::wstring> AskForFile(HWND owner);

} // namespace vorlo
