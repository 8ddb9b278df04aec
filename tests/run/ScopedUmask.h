// The file mode creation mask set for the scope of a test.
#pragma once

#include <sys/stat.h>

namespace vorlo::test {

class ScopedUmask {
public:
  explicit ScopedUmask(mode_t mask) : saved_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(saved_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
  mode_t saved_;
};

} // namespace vorlo::test
