#include "platform/Threads.h"

namespace vorlo {

void LeaveSignalsToOthers() {}

} // namespace vorlo
