// Points of decimal grids written from their numbers against FormatDecimal of
// the point's double, and the point a snap reports against the value it gives.
#include "GridPointText.h"

#include "FormatDecimal.h"
#include "SnapToGrid.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace vorlo {
namespace {

std::string Formatted(double value, const TFormatSettings& fs) {
  char text[kFormatDecimalMax];
  return {text, FormatDecimalTo(text, value, fs)};
}

std::u16string Formatted16(double value, const TFormatSettings& fs) {
  char16_t text[kFormatDecimalMax];
  return {text, FormatDecimalTo(text, value, fs)};
}

struct BothForms {
  std::string bytes;
  std::u16string units;
};

BothForms Written(int32_t point, const Grid& grid, const TFormatSettings& fs) {
  char bytes[kFormatDecimalMax];
  char16_t units[kFormatDecimalMax];
  const size_t length = GridPointTo(bytes, units, point, grid, fs);
  return {{bytes, length}, {units, length}};
}

// The ends of the index range, around zero and around powers of ten, and a
// random spread; every divisor of 1000, with either separator, in bytes and
// in UTF-16.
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
  for (const int32_t dv : {1, 2, 4, 5, 8, 10, 20, 25, 40, 50, 100, 125, 200, 250, 500, 1000}) {
    const Grid grid = MakeGrid(dv);
    ASSERT_GE(grid.places, 0) << dv;
    for (const TFormatSettings fs : {TFormatSettings{u'.', u' '}, TFormatSettings{u',', u'.'}}) {
      for (const int32_t point : points) {
        const BothForms written = Written(point, grid, fs);
        ASSERT_EQ(written.bytes, Formatted(point * grid.st, fs))
            << "dv " << dv << " point " << point;
        ASSERT_EQ(written.units, Formatted16(point * grid.st, fs))
            << "dv " << dv << " point " << point;
      }
    }
  }
}

TEST(MakeGrid, DecimalOnlyWhenTheDivisorDividesAThousand) {
  for (const int32_t dv : {3, 7, 16, 2000, -10, std::numeric_limits<int32_t>::min()}) {
    EXPECT_EQ(MakeGrid(dv).places, -1) << dv;
  }
  EXPECT_EQ(MakeGrid(8).places, 3);
  EXPECT_EQ(MakeGrid(8).scale, 125);
}

// A moved value is its point times the step, wrapped points included; an
// unmoved one keeps its bits.
TEST(SnapToPoint, ReportsThePointOfTheValueItGives) {
  std::mt19937_64 random(5);
  std::vector<double> values = {2147483647.3, 2147483647.96, -2147483648.04,
                                214748364.75, -214748364.85, 0.04,
                                -0.04,        0.05,          1e-300};
  for (int i = 0; i < 20000; ++i) {
    values.push_back(static_cast<double>(static_cast<int64_t>(random() % 2000001) - 1000000) /
                     static_cast<double>(1 + random() % 1000));
  }
  for (const int32_t dv : {10, 5, 8, 3, -4}) {
    const Grid grid = MakeGrid(dv);
    for (const double ov : values) {
      const Snap snap = SnapToPoint(ov, grid);
      const double expected = snap.moved ? snap.point * grid.st : ov;
      EXPECT_EQ(std::bit_cast<uint64_t>(snap.nv), std::bit_cast<uint64_t>(expected))
          << "dv " << dv << " ov " << ov;
    }
  }
}

} // namespace
} // namespace vorlo
