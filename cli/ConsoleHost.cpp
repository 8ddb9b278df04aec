#include "ConsoleHost.h"

#include "Utf8.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorlo {

namespace {

// Large enough that a log costs a few writes, small enough for a tiny footprint.
constexpr size_t kCapacity = 128 * 1024;

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

#if defined(__SSE2__)
// Narrows the eight units at in to out; false when one is not ASCII.
bool NarrowEight(const char16_t* in, char* out) {
  const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const __m128i high = _mm_and_si128(units, _mm_set1_epi16(static_cast<short>(0xFF80)));
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF) return false;
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(units, units));
  return true;
}

// The same for sixteen units.
bool NarrowSixteen(const char16_t* in, char* out) {
  const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8));
  const __m128i high =
      _mm_and_si128(_mm_or_si128(first, second), _mm_set1_epi16(static_cast<short>(0xFF80)));
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF) return false;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(first, second));
  return true;
}
#else
template <int kUnits> bool NarrowBlock(const char16_t* in, char* out) {
  char16_t seen = 0;
  for (int i = 0; i < kUnits; ++i) {
    seen |= in[i];
    out[i] = static_cast<char>(in[i]);
  }
  return seen < 0x80;
}
bool NarrowEight(const char16_t* in, char* out) {
  return NarrowBlock<8>(in, out);
}
bool NarrowSixteen(const char16_t* in, char* out) {
  return NarrowBlock<16>(in, out);
}
#endif

// Narrows line into out, which has room for it; false when a unit is not
// ASCII, leaving out partly written. Sixteen units at a time (eight for
// short lines), the last block overlapping the one before rather than
// ending in a loop of single units.
bool NarrowAscii(std::u16string_view line, char* out) {
  const char16_t* const in = line.data();
  const size_t size = line.size();
  if (size >= 16) {
    for (size_t at = 0; at + 16 < size; at += 16) {
      if (!NarrowSixteen(in + at, out + at)) return false;
    }
    return NarrowSixteen(in + size - 16, out + size - 16);
  }
  if (size >= 8) return NarrowEight(in, out) && NarrowEight(in + size - 8, out + size - 8);
  for (size_t i = 0; i < size; ++i) {
    if (in[i] >= 0x80) return false;
    out[i] = static_cast<char>(in[i]);
  }
  return true;
}

} // namespace

ConsoleHost::ConsoleHost() : buffer_(new char[kCapacity]) {}

void ConsoleHost::AppendLog(std::u16string_view line) {
  // Log lines are nearly always ASCII: narrow them straight into the buffer
  // with the line break.
  const size_t size = line.size() + 1;
  if (size <= kCapacity) {
    if (kCapacity - used_ < size) Flush();
    char* const out = buffer_.get() + used_;
    if (NarrowAscii(line, out)) {
      out[line.size()] = '\n';
      used_ += size;
      return;
    }
  }
  AppendConverted(line);
}

void ConsoleHost::AppendConverted(std::u16string_view line) {
  Put(ToUtf8(line));
  Put("\n");
}

void ConsoleHost::Put(std::string_view bytes) {
  if (kCapacity - used_ < bytes.size()) Flush();
  if (bytes.size() >= kCapacity) {
    if (outputError_ == 0) outputError_ = WriteAll(STDOUT_FILENO, bytes);
    return;
  }
  std::copy(bytes.begin(), bytes.end(), buffer_.get() + used_);
  used_ += bytes.size();
}

void ConsoleHost::Flush() {
  if (outputError_ == 0) outputError_ = WriteAll(STDOUT_FILENO, {buffer_.get(), used_});
  used_ = 0;
}

void ConsoleHost::ReportError(std::string_view line) {
  Flush();
  std::string text(line);
  text += '\n';
  WriteAll(STDERR_FILENO, text);
}

} // namespace vorlo
