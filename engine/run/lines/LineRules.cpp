#include "run/lines/LineRules.h"

namespace vorlo {

void AppendLineText(std::string_view bytes, LineBuffer& line) {
  const char* from = bytes.data();
  const char* const end = from + bytes.size();
  while (from != end) {
    const auto* const cr = static_cast<const char*>(
        std::memchr(from, kCarriageReturn, static_cast<size_t>(end - from)));
    const char* const until = cr != nullptr ? cr : end;
    line.Append(from, static_cast<size_t>(until - from));
    from = cr != nullptr ? cr + 1 : end;
  }
}

std::string_view LineText(std::string_view bytes, LineBuffer& spare) {
  if (!bytes.empty() && bytes.back() == kCarriageReturn) bytes.remove_suffix(1);
  if (std::memchr(bytes.data(), kCarriageReturn, bytes.size()) == nullptr) return bytes;
  spare.Clear();
  AppendLineText(bytes, spare);
  return spare.View();
}

} // namespace vorlo
