// Time per value of reading, writing and rounding coordinates as they come in
// ZTQ files: float noise near grid points, some values right on the grid.
#include "numbers/FormatDecimal.h"
#include "numbers/ParseDecimal.h"
#include "numbers/RoundToInt.h"

#include <array>
#include <benchmark/benchmark.h>
#include <string>

namespace vorlo {
namespace {

// Sixteen texts, so that cycling through them costs a mask.
const std::array<std::u16string, 16> kTexts = {u"12.399999618530273",
                                               u"-0.96000003814697266",
                                               u"4",
                                               u"0.30000000000000004",
                                               u"-3.2000000476837158",
                                               u"0.1",
                                               u"7.8000001907348633",
                                               u"-12.5",
                                               u"0.60000002384185791",
                                               u"105.19999694824219",
                                               u"-0.25",
                                               u"2.2000000476837158",
                                               u"-48.799999237060547",
                                               u"0",
                                               u"33.333332061767578",
                                               u"-7.0999999046325684"};

std::array<double, 16> Values() {
  std::array<double, 16> values;
  for (size_t i = 0; i < values.size(); ++i) values[i] = ParseDecimal(kTexts[i], kZtqFormat);
  return values;
}

void BM_ParseDecimalMix(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ParseDecimal(kTexts[i], kZtqFormat));
    i = (i + 1) & 15;
  }
}
BENCHMARK(BM_ParseDecimalMix);

// The byte form the fix run reads lines with.
void BM_TryParseDecimalBytesMix(benchmark::State& state) {
  std::array<std::string, 16> bytes;
  for (size_t k = 0; k < bytes.size(); ++k) bytes[k].assign(kTexts[k].begin(), kTexts[k].end());
  size_t i = 0;
  double value;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TryParseDecimal(std::string_view(bytes[i]), kZtqFormat, value));
    benchmark::DoNotOptimize(value);
    i = (i + 1) & 15;
  }
}
BENCHMARK(BM_TryParseDecimalBytesMix);

void BM_ParseDecimal17Digits(benchmark::State& state) {
  const std::u16string text = u"12.399999618530273";
  for (auto _ : state) {
    benchmark::DoNotOptimize(text.data());
    benchmark::DoNotOptimize(ParseDecimal(text, kZtqFormat));
  }
}
BENCHMARK(BM_ParseDecimal17Digits);

// Both the values as read and the grid points they snap to are written.
void BM_FormatDecimalMix(benchmark::State& state) {
  std::array<double, 16> values = Values();
  for (size_t k = 8; k < values.size(); ++k) values[k] = static_cast<double>(k) * 0.1;
  char out[kFormatDecimalMax];
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatDecimalTo(out, values[i], kZtqFormat));
    benchmark::ClobberMemory();
    i = (i + 1) & 15;
  }
}
BENCHMARK(BM_FormatDecimalMix);

// The products that give the grid index, divisor times value.
void BM_RoundToIntMix(benchmark::State& state) {
  std::array<double, 16> products = Values();
  for (double& p : products) p = 10.0 * p;
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(RoundToInt(products[i]));
    i = (i + 1) & 15;
  }
}
BENCHMARK(BM_RoundToIntMix);

} // namespace
} // namespace vorlo
