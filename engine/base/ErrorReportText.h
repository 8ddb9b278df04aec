// The text an error report shows for an error's message.
#pragma once

#include <string>
#include <string_view>

namespace vorlo {

// The message with a "." added when its last character sorts above "."; one
// ending in ".", "!", ")", "-", ",", a blank or a quote is left as it is.
std::u16string ErrorReportText(std::u16string_view message);

} // namespace vorlo
