// Points of decimal grids written from their numbers against FormatDecimal of
// the point's double.
#include "snapping/GridPointText.h"

#include "numbers/FormatDecimal.h"
#include "snapping/Grid.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace vorlo {
namespace {

std::string Formatted(double value, const NumberFormat& format) {
  char text[kFormatDecimalMax];
  return {text, FormatDecimalTo(text, value, format)};
}

std::string Written(int32_t point, const Grid& grid, const NumberFormat& format) {
  char text[kFormatDecimalMax];
  return {text, GridPointTo(text, point, grid, format)};
}

// The ends of the index range, around zero and around powers of ten, and a
// random spread; every divisor of 1000, with either separator.
TEST(GridPointTo, WritesWhatFormatDecimalWrites) {
  std::vector<int32_t> points = {std::numeric_limits<int32_t>::min(),
                                 std::numeric_limits<int32_t>::max()};
  for (int64_t power = 1; power <= 1000000000; power *= 10) {
    for (int64_t near = power - 2; near <= power + 2; ++near) {
      points.push_back(static_cast<int32_t>(near));
      points.push_back(static_cast<int32_t>(-near));
    }
  }
  std::mt19937 random(11);
  for (int i = 0; i < 20000; ++i) points.push_back(static_cast<int32_t>(random()));
  for (const int32_t divisor : {1, 2, 4, 5, 8, 10, 20, 25, 40, 50, 100, 125, 200, 250, 500, 1000}) {
    const Grid grid = MakeGrid(divisor);
    ASSERT_GE(grid.places, 0) << divisor;
    for (const NumberFormat format : {kZtqFormat, NumberFormat{','}}) {
      for (const int32_t point : points) {
        ASSERT_EQ(Written(point, grid, format), Formatted(point * grid.step, format))
            << "divisor " << divisor << " point " << point;
      }
    }
  }
}

TEST(MakeGrid, DecimalOnlyWhenTheDivisorDividesAThousand) {
  for (const int32_t divisor : {3, 7, 16, 2000, -10, std::numeric_limits<int32_t>::min()}) {
    EXPECT_EQ(MakeGrid(divisor).places, -1) << divisor;
  }
  EXPECT_EQ(MakeGrid(8).places, 3);
  EXPECT_EQ(MakeGrid(8).scale, 125);
}

} // namespace
} // namespace vorlo
