// Keeps descriptors 0, 1 and 2 from being handed out to the program's own
// files and pipes when it was started with some of them closed: whatever it
// opened next would take the number and be read or written as a stream.
#pragma once

namespace vorlo {

// First thing in the program. Each of them found closed is held by /dev/null
// opened for reading only: a write there fails with EBADF, as it would on the
// closed descriptor, so a log with nowhere to go is still reported as failed.
void HoldStandardDescriptors();

} // namespace vorlo
