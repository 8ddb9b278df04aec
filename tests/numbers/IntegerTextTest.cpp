// Integers as log text: every digit count, both signs and both ends of the range.
#include "numbers/IntegerText.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace vorlo {
namespace {

TEST(IntegerText, WritesPlainDigits) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"},
      {7, "7"},
      {-7, "-7"},
      {10, "10"},
      {1024, "1024"},
      {-1000000, "-1000000"},
      {99999999, "99999999"},
      {100000000, "100000000"},
      {-100000000, "-100000000"},
      {2147483647, "2147483647"},
      {std::numeric_limits<int64_t>::max(), "9223372036854775807"},
      {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
  };
  for (const auto& [value, text] : cases) {
    std::u16string line = u"Found: ";
    AppendInteger(line, value);
    EXPECT_EQ(std::string(line.begin(), line.end()), std::string("Found: ") + text);
  }
  // Every length, from each power of ten down to the largest with one digit fewer.
  for (int64_t power = 1;; power *= 10) {
    char out[kIntegerTextMax];
    EXPECT_EQ(std::string(out, IntegerTo(out, power)), std::to_string(power));
    EXPECT_EQ(std::string(out, IntegerTo(out, 1 - power)), std::to_string(1 - power));
    if (power > std::numeric_limits<int64_t>::max() / 10) break;
  }
}

} // namespace
} // namespace vorlo
