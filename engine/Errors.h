// The errors that end a fix run. Each carries the exact text the user sees.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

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

// A text that is not a decimal number, or whose value overflows.
class EConvertError : public Error {
public:
  explicit EConvertError(std::u16string_view text);
};

class EInvalidOp : public Error {
public:
  EInvalidOp();
};

class EZeroDivide : public Error {
public:
  EZeroDivide();
};

class EOverflow : public Error {
public:
  EOverflow();
};

// A failed file operation; ErrorCode() is the code the message was chosen by.
class EInOutError : public Error {
public:
  EInOutError(int32_t code, std::u16string message);
  int32_t ErrorCode() const noexcept { return code_; }

private:
  int32_t code_;
};

} // namespace vorlo
