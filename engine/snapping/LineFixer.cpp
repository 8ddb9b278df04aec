#include "snapping/LineFixer.h"

#include "base/Errors.h"
#include "base/Utf8.h"
#include "numbers/FormatDecimal.h"
#include "numbers/ParseDecimal.h"
#include "snapping/BytePairSearch.h"
#include "snapping/GridPointText.h"
#include "snapping/NameBounds.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vorlo {

namespace {

constexpr std::string_view kValue = "  Value: ";
constexpr std::string_view kOriginal = ", Original: ";
constexpr std::string_view kUpdated = ", Updated: ";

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

// The next occurrence of an attribute's text, found before from, where its
// name is again a name of its own. The bytes after the name are part of the
// text and passed where it was found: only the byte before is left to look at.
size_t FindFurther(std::string_view text, std::string_view oldText, size_t from, size_t pair) {
  for (;;) {
    const size_t at = Find(text, oldText, from, pair);
    if (at == text.npos || MayStartName(text, at)) return at;
    from = at + 1;
  }
}

} // namespace

LineFixer::LineFixer(std::span<const Attribute> attributes, const NumberFormat& format,
                     const CodePage& codePage, LogSink& log)
    : format_(format), codePage_(codePage), log_(log) {
  size_t longestHead = 0;
  for (const Attribute& attribute : attributes) {
    std::string head(kValue);
    head.append(ToUtf8(codePage.Decode(attribute.name))).append(kOriginal);
    longestHead = std::max(longestHead, head.size());
    targets_.push_back({std::string(attribute.name), MakeGrid(attribute.divisor), std::move(head)});
  }
  // Room for both values' fixed-length writes.
  logLine_.resize(longestHead + kFormatDecimalMax + kUpdated.size() + kFormatDecimalMax);
}

void LineFixer::Fix(std::string& line) {
  pairFirst_ = 0;
  pairSecond_ = 0;
  pairFrom_ = 0;
  for (const Target& target : targets_) FixAttribute(line, target);
}

// First occurrence of name as a name of its own. Attribute names share
// their first letter with every other attribute of a line (m11 ... m43), so
// the scan looks for the first two bytes together, from where the line first
// holds them, look-alikes included. A line changes only from a name's first
// occurrence on, and the name itself stays, so that place holds for every
// later name with the same two bytes.
size_t LineFixer::FindName(std::string_view text, std::string_view name) {
  size_t at;
  if (name.size() < 2) {
    pairFirst_ = 0;
    pairSecond_ = 0;
    pairFrom_ = 0;
    at = text.find(name);
  } else {
    if (pairFirst_ != name[0] || pairSecond_ != name[1]) {
      pairFirst_ = name[0];
      pairSecond_ = name[1];
      pairFrom_ = FindByBytePair(text, name.substr(0, 2), 0, 0);
    }
    if (pairFrom_ == text.npos) return text.npos;
    at = FindByBytePair(text, name, pairFrom_, 0);
  }
  while (at != text.npos && !IsWholeName(text, at, name.size())) at = Find(text, name, at + 1, 0);
  return at;
}

void LineFixer::FixAttribute(std::string& line, const Target& target) {
  if (target.grid.divisor == 0) throw DivisionByZero();
  const std::string_view text = line;
  const std::string_view name = target.name;
  const size_t nameAt = FindName(text, name);
  if (nameAt == text.npos) return;
  // The two bytes after the name stand for =" and are not examined.
  const size_t valueAt = nameAt + name.size() + 2;
  const auto* const quote =
      valueAt < text.size()
          ? static_cast<const char*>(std::memchr(text.data() + valueAt, '"', text.size() - valueAt))
          : nullptr;
  if (quote == nullptr) throw ConversionError(u"");
  const auto quoteAt = static_cast<size_t>(quote - text.data());
  const std::string_view valueText = text.substr(valueAt, quoteAt - valueAt);

  double original;
  if (!TryParseDecimal(valueText, format_, original)) {
    // Decoded only as far as the message shows it: a value may be huge.
    throw ConversionError(codePage_.Decode(valueText.substr(0, ConversionError::kShownText + 1)));
  }
  const Snap snap = SnapToGrid(original, target.grid);

  // The log line, in a buffer reused for every line: a file may hold
  // millions. The number texts are ASCII, so they are UTF-8 and the line's
  // bytes at once.
  char* const out = logLine_.data();
  const std::string_view head = target.logHead;
  head.copy(out, head.size());
  size_t n = head.size();
  const size_t originalAt = n;
  n += FormatDecimalTo(out + n, original, format_);
  const size_t originalLength = n - originalAt;
  n += kUpdated.copy(out + n, kUpdated.size());

  // The updated text: an unmoved value is not written again, a point of a
  // decimal grid is written from its number. Fixed-length writes, within the
  // room the buffer has past the head.
  char* const updated = out + n;
  size_t updatedLength = originalLength;
  if (std::bit_cast<uint64_t>(snap.value) == std::bit_cast<uint64_t>(original)) {
    std::memmove(updated, out + originalAt, kFormatDecimalMax);
  } else if (snap.moved && target.grid.places >= 0) {
    updatedLength = GridPointTo(updated, snap.point, target.grid, format_);
  } else {
    updatedLength = FormatDecimalTo(updated, snap.value, format_);
  }
  n += updatedLength;
  log_.AppendLog({out, n});

  const std::string_view oldText = text.substr(nameAt, quoteAt - nameAt + 1);
  const std::string_view newValue(updated, updatedLength);
  const size_t newLength = name.size() + 2 + updatedLength + 1;
  if (oldText.size() == newLength && oldText[name.size()] == '=' &&
      oldText[name.size() + 1] == '"' &&
      SameBytes(oldText.substr(name.size() + 2, updatedLength), newValue)) {
    return; // every occurrence would be replaced by itself
  }

  // What follows the name in each replacement, ="value", made around the
  // value where it stands: the log line is handed over already.
  updated[-2] = '=';
  updated[-1] = '"';
  updated[updatedLength] = '"';
  const std::string_view newTail(updated - 2, updatedLength + 3);

  // Further occurrences are looked for by the name's last byte and the one
  // after it: "1=" is far rarer in a line than "m4".
  const size_t pair = name.empty() ? 0 : name.size() - 1;
  // Nearly always the only occurrence: the line is changed where it stands.
  // A further one may be a look-alike, which the loop below leaves as it is.
  if (Find(text, oldText, nameAt + oldText.size(), pair) == text.npos) {
    line.replace(nameAt + name.size(), oldText.size() - name.size(), newTail);
    ++changedValues_;
    return;
  }
  scratch_.clear();
  size_t from = 0;
  for (size_t at = nameAt; at != text.npos; at = FindFurther(text, oldText, from, pair)) {
    scratch_.append(text.data() + from, at - from);
    scratch_.append(name).append(newTail);
    from = at + oldText.size();
    ++changedValues_;
  }
  scratch_.append(text.data() + from, text.size() - from);
  line.swap(scratch_);
}

} // namespace vorlo
