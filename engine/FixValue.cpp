#include "FixValue.h"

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

void AppendText(std::u16string& out, std::u16string_view text) { out += text; }
void AppendText(std::u16string& out, std::string_view text) { out += DecodeSystemText(text); }

// Rewrites one attribute of line into out; false when line stays as it is, in
// which case out is left unspecified.
template <class Ch>
bool Snap(std::basic_string_view<Ch> line, std::basic_string_view<Ch> name, int32_t dv,
          const TFormatSettings& fs, FixHost& host, std::basic_string<Ch>& out) {
  if (dv == 0) throw EZeroDivide();
  const double st = 1.0 / static_cast<double>(dv);
  const double hs = st / 2.0;

  const size_t np = line.find(name);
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
    AppendText(text, valueText);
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

  char16_t original[kFormatDecimalMax];
  const size_t originalLength = FormatDecimalTo(original, ov, fs);
  Ch updated[kFormatDecimalMax];
  const size_t updatedLength = FormatDecimalTo(updated, nv, fs);

  thread_local std::u16string log;
  log.assign(u"  Value: ");
  AppendText(log, name);
  log.append(u", Original: ").append(original, originalLength).append(u", Updated: ");
  for (size_t i = 0; i < updatedLength; ++i) log += static_cast<char16_t>(updated[i]);
  host.AppendLog(log);

  const std::basic_string_view<Ch> oldText = line.substr(np, qp - np + 1);
  const size_t newLength = name.size() + 2 + updatedLength + 1;
  if (oldText.size() == newLength && oldText.substr(name.size() + 2, updatedLength) ==
                                         std::basic_string_view<Ch>(updated, updatedLength) &&
      oldText[name.size()] == Ch('=') && oldText[name.size() + 1] == Ch('"')) {
    return false; // replacing every occurrence by itself
  }

  out.clear();
  out.reserve(line.size() + newLength);
  size_t from = 0;
  for (size_t at = np; at != line.npos; at = line.find(oldText, from)) {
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
