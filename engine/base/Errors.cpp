#include "base/Errors.h"

#include "base/Utf8.h"

namespace vorlo {

Error::Error(std::u16string message) : message_(std::move(message)), utf8_(ToUtf8(message_)) {}

namespace {

std::u16string ConversionMessage(std::u16string_view text) {
  std::u16string message;
  message.reserve(text.size() + 40);
  message.append(u"'").append(text).append(u"' is not a valid floating point value");
  return message;
}

} // namespace

ConversionError::ConversionError(std::u16string_view text) : Error(ConversionMessage(text)) {}

InvalidOperation::InvalidOperation() : Error(u"Invalid floating point operation") {}

DivisionByZero::DivisionByZero() : Error(u"Floating point division by zero") {}

FloatOverflow::FloatOverflow() : Error(u"Floating point overflow") {}

Cancelled::Cancelled() : Error(u"Cancelled: nothing was written.") {}

FileError::FileError(int32_t code, std::u16string message)
    : Error(std::move(message)), code_(code) {}

} // namespace vorlo
