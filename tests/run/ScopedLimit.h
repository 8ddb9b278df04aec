// A resource's soft limit lowered for the scope of a test.
#pragma once

#include <stdexcept>
#include <sys/resource.h>

namespace vorlo::test {

class ScopedLimit {
public:
  ScopedLimit(int resource, rlim_t soft) : resource_(resource) {
    ::getrlimit(resource_, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = soft;
    if (::setrlimit(resource_, &lowered) != 0) throw std::runtime_error("setrlimit failed");
  }
  ~ScopedLimit() { ::setrlimit(resource_, &saved_); }
  ScopedLimit(const ScopedLimit&) = delete;
  ScopedLimit& operator=(const ScopedLimit&) = delete;

private:
  int resource_;
  rlimit saved_{};
};

} // namespace vorlo::test
