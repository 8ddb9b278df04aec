// How far a run has read, told to its host a few dozen times a second at most.
#pragma once

#include "run/FixHost.h"

#include <chrono>
#include <cstdint>

namespace vorlo {

// The clock is read only when the count has grown since the last call, so
// asking before every line costs nothing beside the lines.
class ProgressPacer {
public:
  ProgressPacer(FixHost& host, uint64_t total) : host_(host), total_(total) {}

  // read: bytes of the input read so far.
  void Check(uint64_t read) {
    if (read == seen_) return;
    seen_ = read;
    const auto now = std::chrono::steady_clock::now();
    if (now - reported_ >= kInterval) {
      reported_ = now;
      host_.Progress(read, total_);
    }
  }

  // Tells the host once more, whenever it was told last.
  void Finish(uint64_t read) { host_.Progress(read, total_); }

private:
  static constexpr std::chrono::milliseconds kInterval{40};

  FixHost& host_;
  const uint64_t total_;
  uint64_t seen_ = 0;
  std::chrono::steady_clock::time_point reported_{};
};

} // namespace vorlo
