// What the Qt and the Win32 window benches share, so that their figures
// compare: the files they time, their rounds and summary, and the probe of the
// window thread's response during a run. Plain C++, no toolkit.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

namespace vorlo::bench {

constexpr int kSmallCount = 50'000;
constexpr std::int64_t kLargeBytes = 50'000'000;

// A file of translation lines, count of them or as many as fill bytes; the
// count written, -1 when the file cannot be written.
int WriteStones(const std::filesystem::path& path, int count, std::int64_t bytes);

struct Round {
  double milliseconds = 0;      // from the dialog's answer to the summary shown
  double startMilliseconds = 0; // from the dialog's answer to the run's start
  long long lines = 0;          // in the log at the end
  double peakBytesPerLine = -1; // growth of the peak over the log lines; < 0: unknown
  double worstResponseMs = 0;   // the longest a message posted to the window waited
};

inline double Milliseconds(std::chrono::steady_clock::duration time) {
  return std::chrono::duration<double, std::milli>(time).count();
}

// Runs round a few times, telling each and then the median and best; false
// as soon as one fails.
bool Measure(const char* title, const std::function<bool(Round&)>& round);

// How long the window's thread leaves a message posted to it waiting: the
// probe's own thread posts one, and the next a couple of milliseconds after
// the last arrived, so that it never queues more than one nor keeps the
// window's thread busy.
class ResponseProbe {
public:
  using Clock = std::chrono::steady_clock;

  // post puts a message on the window's thread that calls Delivered there; it
  // may be called until the probe is destroyed.
  explicit ResponseProbe(std::function<void()> post);
  ~ResponseProbe();
  ResponseProbe(const ResponseProbe&) = delete;
  ResponseProbe& operator=(const ResponseProbe&) = delete;

  // The waits count from now on.
  void Restart();
  // The longest wait since Restart, that of a message still waiting included.
  Clock::duration Worst();
  void Delivered();

private:
  void Post();

  std::function<void()> post_;
  std::mutex mutex_;
  std::condition_variable changed_;
  Clock::time_point from_;
  Clock::time_point posted_;
  Clock::duration worst_{};
  bool waiting_ = false;
  bool stop_ = false;
  std::thread thread_; // last: it uses the others
};

} // namespace vorlo::bench
