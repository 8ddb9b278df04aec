#include "FixValue.h"

#include <bit>
#include <cmath>

#include "Errors.h"
#include "FormatDecimal.h"
#include "ParseDecimal.h"
#include "RoundToInt.h"
#include "platform/CodePage.h"

namespace vorlo {

template <class Ch>
size_t FindChar(std::basic_string_view<Ch> text, Ch ch, size_t start) {
  if (start < 1 || start > text.size()) return 0;
  const size_t at = text.find(ch, start - 1);
  return at == text.npos ? 0 : at + 1;
}

template size_t FindChar<char>(std::string_view, char, size_t);
template size_t FindChar<char16_t>(std::u16string_view, char16_t, size_t);

namespace {

char16_t Widen(char16_t c) { return c; }
char16_t Widen(char c) { return DecodeSystemChar(c); }

// First occurrence of needle at or after from. Names and attribute texts are
// short and their first character is rare enough that a scan for it with an
// inline compare of the rest beats the general search.
template <class Ch>
size_t Find(std::basic_string_view<Ch> text, std::basic_string_view<Ch> needle, size_t from) {
  if (needle.empty() || text.size() < needle.size()) return text.find(needle, from);
  const Ch* const data = text.data();
  const size_t last = text.size() - needle.size();
  while (from <= last) {
    const Ch* const hit = std::char_traits<Ch>::find(data + from, last - from + 1, needle[0]);
    if (hit == nullptr) break;
    const size_t at = static_cast<size_t>(hit - data);
    size_t i = 1;
    while (i < needle.size() && data[at + i] == needle[i]) ++i;
    if (i == needle.size()) return at;
    from = at + 1;
  }
  return text.npos;
}

// Rewrites one attribute of line into out; false when line stays as it is, in
// which case out is left unspecified.
template <class Ch>
bool Snap(std::basic_string_view<Ch> line, std::basic_string_view<Ch> name, int32_t dv,
          const TFormatSettings& fs, FixHost& host, std::basic_string<Ch>& out) {
  if (dv == 0) throw EZeroDivide();
  const double st = 1.0 / static_cast<double>(dv);
  const double hs = st / 2.0;

  const size_t np = Find(line, name, 0);
  if (np == line.npos) return false;
  // The two characters after the name stand for =" and are not examined.
  const size_t vs = np + name.size() + 2;
  // FindChar counts from 1; qp is 0-based from here on.
  const size_t found = FindChar(line, Ch('"'), vs + 1);
  const size_t qp = found - 1;
  const std::basic_string_view<Ch> valueText =
      found != 0 ? line.substr(vs, qp - vs) : std::basic_string_view<Ch>();

  double ov;
  if (!TryParseDecimal(valueText, fs, ov)) {
    std::u16string text;
    for (const Ch c : valueText) text += Widen(c);
    throw EConvertError(text);
  }

  double product = static_cast<double>(dv) * ov;
  if (std::isinf(product)) throw EOverflow();
  product = product / 1.0;
  // Only the low 32 bits of the grid index count, and its neighbours wrap.
  const auto gi32 = static_cast<uint32_t>(static_cast<uint64_t>(RoundToInt(product)));
  const auto gi = static_cast<double>(static_cast<int32_t>(gi32));
  const auto above = static_cast<double>(static_cast<int32_t>(gi32 + 1u));
  const auto below = static_cast<double>(static_cast<int32_t>(gi32 - 1u));

  const double gp = gi * st;
  const double dev = ov - gp;
  const double fdev = ov > 0.0 ? above * st - ov : below * st - ov;

  // Later rules override earlier ones; every comparison is strict.
  double nv = ov;
  if (dev > 0.0 && hs > dev) nv = gi * st;
  if (fdev > 0.0 && hs > fdev) nv = above * st;
  if (dev < 0.0 && dev > (0.0 - hs)) nv = gi * st;
  if (fdev < 0.0 && fdev > (0.0 - hs)) nv = below * st;

  // The log line is built in place: it is written for every attribute of a
  // file that may hold millions.
  constexpr std::u16string_view kValue = u"  Value: ";
  constexpr std::u16string_view kOriginal = u", Original: ";
  constexpr std::u16string_view kUpdated = u", Updated: ";
  thread_local std::u16string log;
  log.resize(kValue.size() + name.size() + kOriginal.size() + kUpdated.size() +
             2 * kFormatDecimalMax);
  char16_t* const text = log.data();
  size_t n = kValue.copy(text, kValue.size());
  for (const Ch c : name) text[n++] = Widen(c);
  n += kOriginal.copy(text + n, kOriginal.size());
  const size_t originalStart = n;
  n += FormatDecimalTo(text + n, ov, fs);
  const size_t originalLength = n - originalStart;
  n += kUpdated.copy(text + n, kUpdated.size());

  Ch updated[kFormatDecimalMax];
  size_t updatedLength;
  if (std::bit_cast<uint64_t>(nv) == std::bit_cast<uint64_t>(ov)) {
    updatedLength = originalLength;
    for (size_t i = 0; i < originalLength; ++i) updated[i] = static_cast<Ch>(text[originalStart + i]);
  } else {
    updatedLength = FormatDecimalTo(updated, nv, fs);
  }
  for (size_t i = 0; i < updatedLength; ++i) text[n++] = Widen(updated[i]);
  host.AppendLog(std::u16string_view(text, n));

  const std::basic_string_view<Ch> oldText = line.substr(np, qp - np + 1);
  const size_t newLength = name.size() + 2 + updatedLength + 1;
  if (oldText.size() == newLength && oldText[name.size()] == Ch('=') &&
      oldText[name.size() + 1] == Ch('"') &&
      oldText.substr(name.size() + 2, updatedLength) ==
          std::basic_string_view<Ch>(updated, updatedLength)) {
    return false; // replacing every occurrence by itself
  }

  out.clear();
  out.reserve(line.size() + newLength);
  size_t from = 0;
  for (size_t at = np; at != line.npos; at = Find(line, oldText, from)) {
    out.append(line.data() + from, at - from);
    out.append(name).append(1, Ch('=')).append(1, Ch('"'));
    out.append(updated, updatedLength).append(1, Ch('"'));
    from = at + oldText.size();
  }
  out.append(line.data() + from, line.size() - from);
  return true;
}

} // namespace

std::u16string FixValue(std::u16string_view line, std::u16string_view name, int32_t dv,
                        const TFormatSettings& fs, FixHost& host) {
  std::u16string out;
  if (!Snap(line, name, dv, fs, host, out)) return std::u16string(line);
  return out;
}

void FixValueInPlace(std::string& line, std::string_view name, int32_t dv,
                     const TFormatSettings& fs, FixHost& host, std::string& scratch) {
  if (Snap(std::string_view(line), name, dv, fs, host, scratch)) line.swap(scratch);
}

} // namespace vorlo
