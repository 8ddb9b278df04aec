// What a find that met no match says to the user.
#pragma once

#include <string>
#include <string_view>

namespace vorlo {

// text is the text looked for.
std::u16string CannotFindMessage(std::u16string_view text);

} // namespace vorlo
