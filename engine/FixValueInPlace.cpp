#include "FixValueInPlace.h"

#include "Errors.h"
#include "FormatDecimal.h"
#include "GridPointText.h"
#include "ParseDecimal.h"
#include "SnapToGrid.h"
#include "platform/BytePair.h"
#include "platform/CodePage.h"

#include <bit>
#include <cstring>

namespace vorlo {

namespace {

char16_t Widen(char c) {
  return c >= 0 ? char16_t(c) : DecodeSystemChar(c);
}

// For the few bytes compared here a loop beats a call of memcmp.
bool SameBytes(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// First occurrence of needle at or after from, scanning for its two bytes at
// offset pair.
size_t Find(std::string_view text, std::string_view needle, size_t from, size_t pair) {
  if (needle.size() < pair + 2) return text.find(needle, from);
  return FindByBytePair(text, needle, from, pair);
}

// First occurrence of name. Attribute names share their first letter with
// every other attribute of a line (m11 ... m43), so the scan looks for the
// first two bytes together, from where the line first holds them. A line
// changes only from a name's first occurrence on, and the name itself stays,
// so that place holds for every later name with the same two bytes.
size_t FindName(std::string_view text, std::string_view name, LineSearch& search) {
  if (name.size() < 2) {
    search = {};
    return text.find(name);
  }
  if (search.first != name[0] || search.second != name[1]) {
    search = {name[0], name[1], FindByBytePair(text, name.substr(0, 2), 0, 0)};
  }
  return search.from == text.npos ? text.npos : FindByBytePair(text, name, search.from, 0);
}

constexpr std::u16string_view kValue = u"  Value: ";
constexpr std::u16string_view kOriginal = u", Original: ";
constexpr std::u16string_view kUpdated = u", Updated: ";

} // namespace

void FixValueInPlace(std::string& line, std::string_view name, const Grid& grid,
                     const TFormatSettings& fs, FixHost& host, std::string& scratch,
                     LineSearch& search) {
  const std::string_view text = line;
  const size_t np = FindName(text, name, search);
  if (np == text.npos) return;
  const size_t vs = np + name.size() + 2;
  const auto* const quote =
      vs < text.size()
          ? static_cast<const char*>(std::memchr(text.data() + vs, '"', text.size() - vs))
          : nullptr;
  if (quote == nullptr) throw EConvertError(u"");
  const auto qp = static_cast<size_t>(quote - text.data());
  const std::string_view valueText = text.substr(vs, qp - vs);

  double ov;
  if (!TryParseDecimal(valueText, fs, ov)) {
    std::u16string decoded;
    for (const char c : valueText) decoded += Widen(c);
    throw EConvertError(decoded);
  }
  const Snap snap = SnapToPoint(ov, grid);
  const double nv = snap.nv;

  // Built in a reused buffer: a file may hold millions of these lines.
  thread_local std::u16string log;
  const size_t longest =
      kValue.size() + name.size() + kOriginal.size() + kUpdated.size() + 2 * kFormatDecimalMax;
  if (log.size() < longest) log.resize(longest);
  char16_t* const out = log.data();
  size_t n = kValue.copy(out, kValue.size());
  for (const char c : name) out[n++] = Widen(c);
  n += kOriginal.copy(out + n, kOriginal.size());
  const size_t originalStart = n;
  n += FormatDecimalTo(out + n, ov, fs);
  const size_t originalLength = n - originalStart;
  n += kUpdated.copy(out + n, kUpdated.size());

  // The updated text, in UTF-16 for the log and in bytes for the line, each
  // written where it is wanted: an unmoved value is not written again, and
  // a point of a decimal grid is written from its number. The bytes are
  // ASCII apart from the separator, which narrows as FormatDecimalTo's does.
  // Fixed-length copies, within the room both buffers have.
  char tail[kFormatDecimalMax + 3]; // ="value"
  char* const updated = tail + 2;
  size_t updatedLength = originalLength;
  if (std::bit_cast<uint64_t>(nv) == std::bit_cast<uint64_t>(ov)) {
    for (size_t i = 0; i < kFormatDecimalMax; ++i) {
      const char16_t unit = out[originalStart + i];
      out[n + i] = unit;
      updated[i] = static_cast<char>(unit);
    }
  } else if (snap.moved && grid.places >= 0) {
    updatedLength = GridPointTo(updated, out + n, snap.point, grid, fs);
  } else {
    updatedLength = FormatDecimalTo(out + n, nv, fs);
    FormatDecimalTo(updated, nv, fs);
  }
  n += updatedLength;
  host.AppendLog(std::u16string_view(out, n));

  const std::string_view oldText = text.substr(np, qp - np + 1);
  const std::string_view newValue(updated, updatedLength);
  const size_t newLength = name.size() + 2 + updatedLength + 1;
  if (oldText.size() == newLength && oldText[name.size()] == '=' &&
      oldText[name.size() + 1] == '"' &&
      SameBytes(oldText.substr(name.size() + 2, updatedLength), newValue)) {
    return; // every occurrence would be replaced by itself
  }

  // What follows the name in each replacement; the name itself stays.
  tail[0] = '=';
  tail[1] = '"';
  tail[newValue.size() + 2] = '"';
  const std::string_view newTail(tail, newValue.size() + 3);

  // Further occurrences are looked for by the name's last byte and the one
  // after it: "1=" is far rarer in a line than "m4".
  const size_t pair = name.empty() ? 0 : name.size() - 1;
  // Nearly always the only occurrence: the line is changed where it stands.
  if (Find(text, oldText, np + oldText.size(), pair) == text.npos) {
    line.replace(np + name.size(), oldText.size() - name.size(), newTail);
    return;
  }
  scratch.clear();
  size_t from = 0;
  for (size_t at = np; at != text.npos; at = Find(text, oldText, from, pair)) {
    scratch.append(text.data() + from, at - from);
    scratch.append(name).append(newTail);
    from = at + oldText.size();
  }
  scratch.append(text.data() + from, text.size() - from);
  line.swap(scratch);
}

} // namespace vorlo
