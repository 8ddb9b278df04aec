/*
 * Builds the message texts and hands them up to Error, whose constructor converts to UTF-8 once,
 * so that what() and Message() only return stored strings. ConversionError composes its text from
 * the rejected input, while FileError takes code and text from its caller.
 */
#include "base/Errors.h"

#include "base/Utf8.h"

#include <algorithm>

namespace vorlo {

// Members initialize in declaration order, message_ before utf8_, so ToUtf8 must read message_:
// the parameter has already been moved from.
Error::Error(std::u16string message) : message_(std::move(message)), utf8_(ToUtf8(message_)) {}

namespace {

// A value text can be as long as a file; the message shows its beginning.
constexpr size_t kShownText = ConversionError::kShownText;

std::u16string ConversionMessage(std::u16string_view text) {
  std::u16string message;
  // The fixed parts take at most 1 + 3 + 37 = 41 units, so 44 covers them without a reallocation.
  message.reserve(std::min(text.size(), kShownText) + 44);
  message.append(u"'").append(text.substr(0, kShownText));
  if (text.size() > kShownText) message.append(u"...");
  message.append(u"' is not a valid floating point value");
  return message;
}

} // namespace

ConversionError::ConversionError(std::u16string_view text) : Error(ConversionMessage(text)) {}

InvalidOperation::InvalidOperation() : Error(u"Invalid floating point operation") {}

DivisionByZero::DivisionByZero() : Error(u"Floating point division by zero") {}

FloatOverflow::FloatOverflow() : Error(u"Floating point overflow") {}

NotARegularFile::NotARegularFile() : InputRefused(u"Not a regular file") {}

InputWithoutSize::InputWithoutSize()
    : InputRefused(u"The file shows a size of 0 but has text: the system makes it as it is read") {}

InputChanged::InputChanged() : Error(u"The file changed while it was being read") {}

OutOfMemory::OutOfMemory() : Error(u"Out of memory") {}

Cancelled::Cancelled() : Error(u"Cancelled: nothing was written.") {}

FileError::FileError(int32_t code, std::u16string message)
    : Error(std::move(message)), code_(code) {}

FileNotFound::FileNotFound() : FileError(2, u"The specified file was not found") {}

} // namespace vorlo
