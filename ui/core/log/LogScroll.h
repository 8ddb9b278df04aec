// What a scroll bar asks of the log, apart from a place it was dragged to.
#pragma once

namespace vorlo {

enum class LogScroll { LineUp, LineDown, PageUp, PageDown, Top, Bottom };

} // namespace vorlo
