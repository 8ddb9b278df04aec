/*
 * Each conversion calls the system twice: without a buffer to learn the length, then to fill a
 * string of just that size. Empty text returns before either call, since the system rejects a size
 * of zero. The size is passed explicitly, so the input needs no terminator and none is added to
 * the result.
 */
#include "platform/windows/AnsiCodePage.h"

#include <climits>
#include <new>
#include <windows.h>

namespace vorlo {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

// The conversions count in int; a longer text cannot be held in one call.
int Length(size_t size) {
  if (size > INT_MAX) throw std::bad_alloc();
  return static_cast<int>(size);
}

} // namespace

AnsiCodePage::AnsiCodePage(unsigned id) : id_(id), oneByte_(false) {
  CPINFO info;
  // Stays false if the query fails. Code page 1252 has a MaxCharSize of 1 and gives true; 932 has
  // 2 and gives false.
  oneByte_ = ::GetCPInfo(id, &info) != 0 && info.MaxCharSize == 1;
}

std::u16string AnsiCodePage::Decode(std::string_view bytes) const {
  if (bytes.empty()) return {};
  const int size = Length(bytes.size());
  const int length = ::MultiByteToWideChar(id_, 0, bytes.data(), size, nullptr, 0);
  std::u16string text(static_cast<size_t>(length), u'\0');
  ::MultiByteToWideChar(id_, 0, bytes.data(), size, reinterpret_cast<wchar_t*>(text.data()),
                        length);
  return text;
}

std::string AnsiCodePage::Encode(std::u16string_view text) const {
  if (text.empty()) return {};
  const auto* const wide = reinterpret_cast<const wchar_t*>(text.data());
  const int size = Length(text.size());
  const int length = ::WideCharToMultiByte(id_, 0, wide, size, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(length), '\0');
  ::WideCharToMultiByte(id_, 0, wide, size, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

} // namespace vorlo
