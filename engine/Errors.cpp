/*
 * Each derived constructor settles its message and passes it to Error, which converts it once so
 * that what() need not allocate.
 */
#include "Errors.h"

#include "Utf8.h"

namespace vorlo {

// Converts the member, not the moved-from parameter; message_ must stay declared before utf8_.
Error::Error(std::u16string message) : message_(std::move(message)), utf8_(ToUtf8(message_)) {}

namespace {

std::u16string ConvertMessage(std::u16string_view text) {
  std::u16string message;
  // The quotes and fixed words take 38 characters, so 40 covers them.
  message.reserve(text.size() + 40);
  message.append(u"'").append(text).append(u"' is not a valid floating point value");
  return message;
}

} // namespace

EConvertError::EConvertError(std::u16string_view text) : Error(ConvertMessage(text)) {}

EInvalidOp::EInvalidOp() : Error(u"Invalid floating point operation") {}

EZeroDivide::EZeroDivide() : Error(u"Floating point division by zero") {}

EOverflow::EOverflow() : Error(u"Floating point overflow") {}

EInOutError::EInOutError(int32_t code, std::u16string message)
    : Error(std::move(message)), code_(code) {}

} // namespace vorlo
