/*
 * Punctuates a message by its last UTF-16 unit; empty stays empty.
 */
#include "base/ErrorReportText.h"

namespace vorlo {

std::u16string ErrorReportText(std::u16string_view message) {
  std::u16string text(message);
  if (!text.empty() && text.back() > u'.') text += u'.';
  return text;
}

} // namespace vorlo
