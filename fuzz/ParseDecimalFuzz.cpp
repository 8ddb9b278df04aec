// ParseDecimal on arbitrary UTF-16 text (little-endian byte pairs): an
// accepted text gives a finite value, a refused one the conversion error
// naming the text (its beginning when long); the byte form agrees wherever
// the text fits in bytes, and nothing after a NUL matters.
#include "base/Errors.h"
#include "numbers/ParseDecimal.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using namespace vorlo;

void Require(bool ok, const char* fault) {
  if (ok) return;
  std::fprintf(stderr, "ParseDecimalFuzz: %s\n", fault);
  std::abort();
}

bool SameResult(bool accepted, double value, const std::optional<double>& reference) {
  if (accepted != reference.has_value()) return false;
  return !accepted || std::bit_cast<uint64_t>(value) == std::bit_cast<uint64_t>(*reference);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text(size / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  }

  std::optional<double> value;
  try {
    value = ParseDecimal(text, kZtqFormat);
  } catch (const ConversionError& e) {
    // The text as it was passed, or its first characters and "..." when long.
    constexpr size_t kShown = ConversionError::kShownText;
    const std::u16string shown = text.size() > kShown ? text.substr(0, kShown) + u"..." : text;
    Require(e.Message() == u"'" + shown + u"' is not a valid floating point value",
            "the message does not name the text exactly");
  }
  if (value) Require(std::isfinite(*value), "an accepted text gives an infinity or a NaN");

  const size_t nul = text.find(u'\0');
  if (nul != text.npos) {
    double cut = 0.0;
    const bool accepted =
        TryParseDecimal(std::u16string_view(text).substr(0, nul), kZtqFormat, cut);
    Require(SameResult(accepted, cut, value), "what follows a NUL changes the result");
  }

  std::string bytes;
  for (const char16_t c : text) {
    if (c > 0xFF) return 0;
    bytes += static_cast<char>(c);
  }
  double fromBytes = 0.0;
  const bool accepted = TryParseDecimal(std::string_view(bytes), kZtqFormat, fromBytes);
  Require(SameResult(accepted, fromBytes, value), "the byte form reads the text differently");
  return 0;
}
