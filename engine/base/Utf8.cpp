/*
 * Converts between UTF-8 and UTF-16 in one pass each way, without reporting errors. FromUtf8 turns
 * each byte it cannot decode into a lone low surrogate, and ToUtf8 turns that surrogate back into
 * the byte. The two must agree on this escape range. Other lone surrogates become U+FFFD.
 */
#include "base/Utf8.h"

#include <cstdint>

namespace vorlo {

namespace {

// Encodes c as given, surrogates included, so the caller has to combine or replace those first.
void PutUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool IsHigh(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
      // Pairs are tested before escapes, since the low half of a real pair may itself lie in
      // DC80..DCFF. For example D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
      PutUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
      ++i;
    } else if (c >= 0xDC80 && c <= 0xDCFF) {
      out += static_cast<char>(c - 0xDC00); // an escaped raw byte
    } else if (IsHigh(c) || IsLow(c)) {
      PutUtf8(out, 0xFFFD);
    } else {
      PutUtf8(out, c);
    }
  }
  return out;
}

std::u16string FromUtf8(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      out += char16_t(b);
      ++i;
      continue;
    }
    size_t len = 0;
    char32_t c = 0;
    // The smallest value that needs len bytes: E0 80 80 decodes to 0, below 0x800, and is refused
    // as overlong.
    char32_t min = 0;
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2, c = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3, c = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4, c = b & 0x07, min = 0x10000;
    }
    // A len of 0 means b cannot start a sequence; the bound keeps the loop below from reading past
    // the end.
    bool ok = len != 0 && i + len <= n;
    for (size_t k = 1; ok && k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80)
        ok = false;
      else
        c = (c << 6) | (p[i + k] & 0x3F);
    }
    // Overlong forms, encoded surrogates and values past U+10FFFF are not
    // UTF-8; escaping them keeps the round trip exact.
    if (ok && (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
    if (!ok) {
      // Here b is at least 0x80, so the unit falls in DC80..DCFF. Only this one byte is consumed;
      // the next is examined afresh and may start a valid character.
      out += char16_t(0xDC00 + b);
      ++i;
      continue;
    }
    if (c >= 0x10000) {
      out += char16_t(0xD800 + ((c - 0x10000) >> 10));
      out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += char16_t(c);
    }
    i += len;
  }
  return out;
}

} // namespace vorlo
