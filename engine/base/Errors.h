// The errors that end a fix run. Each carries the exact text the user sees.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace vorlo {

// Base of every error the engine raises: what() is the message in UTF-8,
// Message() the same text in UTF-16.
class Error : public std::exception {
public:
  explicit Error(std::u16string message);
  const char* what() const noexcept override { return utf8_.c_str(); }
  const std::u16string& Message() const noexcept { return message_; }

private:
  std::u16string message_;
  std::string utf8_;
};

// A text that is not a decimal number, or whose value overflows. A text
// longer than kShownText shows as its beginning followed by "...".
class ConversionError : public Error {
public:
  static constexpr size_t kShownText = 1000;
  explicit ConversionError(std::u16string_view text);
};

// A value with no integer to round to: NaN, infinite or beyond 64 bits.
class InvalidOperation : public Error {
public:
  InvalidOperation();
};

class DivisionByZero : public Error {
public:
  DivisionByZero();
};

// A product beyond the largest double.
class FloatOverflow : public Error {
public:
  FloatOverflow();
};

// Input the run will not read, since reading it would lose or change text
// without a trace, or since it is not a file at all.
class InputRefused : public Error {
public:
  using Error::Error;
};

// A device, a FIFO, a socket: it may never end, or change as it is read.
class NotARegularFile : public InputRefused {
public:
  NotARegularFile();
};

// A file that shows a size of 0 yet has text, as the system's own files in
// /proc do: the system makes the text as it is read, so that no two reads
// need agree.
class InputWithoutSize : public InputRefused {
public:
  InputWithoutSize();
};

// The input was written to while the run read it, so that what was read may
// be neither the file before nor after.
class InputChanged : public Error {
public:
  InputChanged();
};

// Memory ran out; the run ends as on any other error.
class OutOfMemory : public Error {
public:
  OutOfMemory();
};

// A run ended because its host asked it to stop.
class Cancelled : public Error {
public:
  Cancelled();
};

// A failed file operation; Code() is the error code the message was chosen by.
class FileError : public Error {
public:
  FileError(int32_t code, std::u16string message);
  int32_t Code() const noexcept { return code_; }

private:
  int32_t code_;
};

// The file named does not exist: error code 2.
class FileNotFound : public FileError {
public:
  FileNotFound();
};

} // namespace vorlo
