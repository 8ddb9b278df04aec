/*
 * Puts the text between double quotes as it stands, without escaping.
 */
#include "core/log/CannotFind.h"

namespace vorlo {

std::u16string CannotFindMessage(std::u16string_view text) {
  return u"Cannot find \"" + std::u16string(text) + u"\"";
}

} // namespace vorlo
