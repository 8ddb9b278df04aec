/*
 * Snaps one attribute's value in a line of UTF-16 text. The first whole-name occurrence supplies
 * the value, which is parsed, snapped to the divisor's grid, formatted and logged; then a second
 * search replaces that exact attribute text wherever it recurs. Positions from FindChar count from
 * 1, with 0 for not found.
 */
#include "snapping/FixValue.h"

#include "base/Errors.h"
#include "base/Utf8.h"
#include "numbers/FormatDecimal.h"
#include "numbers/ParseDecimal.h"
#include "snapping/Grid.h"
#include "snapping/NameBounds.h"

namespace vorlo {

namespace {

// First occurrence of needle at or after from whose first nameSize
// characters are a name of their own.
size_t FindWholeName(std::u16string_view line, std::u16string_view needle, size_t nameSize,
                     size_t from) {
  size_t at = line.find(needle, from);
  while (at != line.npos && !IsWholeName(line, at, nameSize)) at = line.find(needle, at + 1);
  return at;
}

} // namespace

size_t FindChar(std::u16string_view text, char16_t ch, size_t start) {
  if (start < 1 || start > text.size()) return 0;
  const size_t at = text.find(ch, start - 1);
  return at == text.npos ? 0 : at + 1;
}

std::u16string FixValue(std::u16string_view line, std::u16string_view name, int32_t divisor,
                        const NumberFormat& format, LogSink& log, uint64_t* changedValues) {
  // Checked before the search, so a zero divisor throws even for a line without the name.
  if (divisor == 0) throw DivisionByZero();
  const Grid grid = MakeGrid(divisor);
  const size_t found = FindWholeName(line, name, name.size(), 0);
  if (found == line.npos) return std::u16string(line);
  const size_t nameStart = found + 1;
  // The two characters after the name stand for =" and are not examined.
  const size_t valueStart = nameStart + name.size() + 2;
  const size_t quote = FindChar(line, u'"', valueStart);
  // For m41="5" at the line's start, nameStart is 1, valueStart 6 and quote 7, which leaves "5".
  const std::u16string_view valueText =
      quote > valueStart ? line.substr(valueStart - 1, quote - valueStart) : std::u16string_view();

  const double original = ParseDecimal(valueText, format);
  const double snapped = SnapToGrid(original, grid).value;

  const std::u16string updated = FormatDecimal(snapped, format);
  std::u16string logLine(u"  Value: ");
  logLine.append(name).append(u", Original: ").append(FormatDecimal(original, format));
  logLine.append(u", Updated: ").append(updated);
  log.AppendLog(ToUtf8(logLine));

  const std::u16string_view oldText = line.substr(nameStart - 1, quote - nameStart + 1);
  std::u16string newText(name);
  newText.append(u"=\"").append(updated).append(u"\"");
  std::u16string result;
  size_t from = 0;
  // Only occurrences with the same old value change: in m41="1" m41="2" m41="1" the middle one
  // stays. The search runs over the original line, so replaced text is not matched again.
  for (size_t at = FindWholeName(line, oldText, name.size(), 0); at != line.npos;
       at = FindWholeName(line, oldText, name.size(), from)) {
    result.append(line.substr(from, at - from)).append(newText);
    from = at + oldText.size();
    // Counts each replaced occurrence, but not one whose text comes out the same.
    if (changedValues && newText != oldText) ++*changedValues;
  }
  result.append(line.substr(from));
  return result;
}

} // namespace vorlo
