#include "FixValue.h"

#include "FormatDecimal.h"
#include "ParseDecimal.h"
#include "SnapToGrid.h"

namespace vorlo {

size_t FindChar(std::u16string_view text, char16_t ch, size_t start) {
  if (start < 1 || start > text.size()) return 0;
  const size_t at = text.find(ch, start - 1);
  return at == text.npos ? 0 : at + 1;
}

// The reference form, step by step on 1-based positions; the line loop of a
// run uses FixValueInPlace, which must give the same bytes and log.
std::u16string FixValue(std::u16string_view line, std::u16string_view name, int32_t dv,
                        const TFormatSettings& fs, FixHost& host) {
  const Grid grid = MakeGrid(dv);
  const size_t found = line.find(name);
  if (found == line.npos) return std::u16string(line);
  const size_t np = found + 1;
  // The two characters after the name stand for =" and are not examined.
  const size_t vs = np + name.size() + 2;
  const size_t qp = FindChar(line, u'"', vs);
  const std::u16string_view valueText =
      qp > vs ? line.substr(vs - 1, qp - vs) : std::u16string_view();

  const double ov = ParseDecimal(valueText, fs);
  const double nv = SnapToGrid(ov, grid);

  const std::u16string updated = FormatDecimal(nv, fs);
  std::u16string log(u"  Value: ");
  log.append(name).append(u", Original: ").append(FormatDecimal(ov, fs));
  log.append(u", Updated: ").append(updated);
  host.AppendLog(log);

  const std::u16string_view oldText = line.substr(np - 1, qp - np + 1);
  std::u16string newText(name);
  newText.append(u"=\"").append(updated).append(u"\"");
  std::u16string result;
  size_t from = 0;
  for (size_t at = line.find(oldText); at != line.npos; at = line.find(oldText, from)) {
    result.append(line.substr(from, at - from)).append(newText);
    from = at + oldText.size();
  }
  result.append(line.substr(from));
  return result;
}

} // namespace vorlo
