/*
 * Hands every caller the same Windows-1252 code page, built on first use.
 */
#include "platform/SystemCodePage.h"

#include "base/Windows1252.h"

namespace vorlo {

const CodePage& SystemCodePage() {
  static const Windows1252 codePage;
  return codePage;
}

} // namespace vorlo
