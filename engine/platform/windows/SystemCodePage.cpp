/*
 * Asks for the ANSI code page once, on first use, and keeps it.
 */
#include "platform/SystemCodePage.h"

#include "platform/windows/AnsiCodePage.h"

#include <windows.h>

namespace vorlo {

const CodePage& SystemCodePage() {
  static const AnsiCodePage codePage(::GetACP());
  return codePage;
}

} // namespace vorlo
