// The system code page that both files of a run are read and written in.
// On POSIX, Windows-1252 stands in for it: every byte maps to its own UTF-16
// character and back, so untouched bytes of any file survive a run, and the
// line loop works on the bytes themselves; only what reaches the log or a
// message is decoded.
#pragma once

namespace vorlo {

char16_t DecodeSystemChar(char byte);

} // namespace vorlo
