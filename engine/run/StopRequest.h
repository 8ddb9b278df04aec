// A request that a run end early, as a cancel: made from any thread or from
// a signal handler, asked by the run before every line.
#pragma once

#include <atomic>

namespace vorlo {

class StopRequest {
public:
  // Stays made until cleared for the next run.
  void Make() { made_.store(true, std::memory_order_relaxed); }
  void Clear() { made_.store(false, std::memory_order_relaxed); }
  // One load, no call.
  bool Made() const { return made_.load(std::memory_order_relaxed); }

private:
  // A signal handler may only store to lock-free atomics.
  static_assert(std::atomic<bool>::is_always_lock_free);
  std::atomic<bool> made_{false};
};

} // namespace vorlo
