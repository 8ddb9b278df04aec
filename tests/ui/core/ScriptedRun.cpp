/*
 * Plays planned runs on the thread that calls the function, while the test steers them from its
 * own. Each run takes the next plan, logs its lines, may hold, and ends by returning counts or
 * throwing. One mutex guards the plans, the list of started runs and the hold flags.
 */
#include "ScriptedRun.h"

#include "base/Errors.h"
#include "base/Utf8.h"

#include <chrono>
#include <new>

namespace vorlo::test {

void ScriptedRun::Plan(RunPlan plan) {
  const std::lock_guard lock(mutex_);
  plans_.push_back(std::move(plan));
}

FixFunction ScriptedRun::Function() {
  // Captures this, so the ScriptedRun must outlive every copy of the function.
  return [this](const std::u16string& path, const Mode& mode, FixHost& host,
                const StopRequest& stop) { return Play(path, mode, host, stop); };
}

RunCounts ScriptedRun::Play(const std::u16string& path, const Mode& mode, FixHost& host,
                            const StopRequest& stop) {
  RunPlan plan;
  {
    // Locked only while the plan is taken: Hold locks the same mutex, which is not recursive.
    const std::lock_guard lock(mutex_);
    started_.push_back(ToUtf8(path) + " " + std::string(mode.tag));
    if (!plans_.empty()) {
      plan = std::move(plans_.front());
      plans_.pop_front();
    }
  }
  // With no slash, rfind gives npos, and adding 1 wraps to 0, which keeps the whole path.
  const std::string name = ToUtf8(path.substr(path.rfind(u'/') + 1));
  host.SetInputName(name);
  host.SetOutputName(name + ".out");
  for (size_t i = 0; i < plan.lines.size(); ++i) {
    if (stop.Made()) throw Cancelled();
    host.AppendLog(plan.lines[i]);
    if (plan.progressTotal > 0 || plan.progressUnknown) {
      host.Progress(i + 1, plan.progressUnknown ? 0 : plan.progressTotal);
    }
    if (plan.holdAfter == i + 1) Hold(stop);
  }
  // A stop during a hold after the last line is seen only here, and wins over the planned end.
  if (stop.Made()) throw Cancelled();
  switch (plan.end) {
  case RunPlan::End::Error:
    throw Error(plan.errorMessage);
  case RunPlan::End::OutOfMemory:
    throw std::bad_alloc();
  case RunPlan::End::Counts:
    break;
  }
  return {int32_t(plan.lines.size()), 1, 2};
}

// Waits for the test or a stop; the stop is polled, as the engine does, and a
// test that forgets to release fails on its time-out rather than hanging.
void ScriptedRun::Hold(const StopRequest& stop) {
  std::unique_lock lock(mutex_);
  held_ = true;
  // Forgets earlier releases, so Release counts only once the run holds.
  released_ = false;
  changed_.notify_all();
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!released_ && !stop.Made() && std::chrono::steady_clock::now() < giveUp) {
    // Gives up the mutex while waiting, so that Held and Release can take it.
    changed_.wait_for(lock, std::chrono::milliseconds(1));
  }
  held_ = false;
}

bool ScriptedRun::Held() {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::seconds(20), [this] { return held_; });
}

void ScriptedRun::Release() {
  {
    const std::lock_guard lock(mutex_);
    released_ = true;
  }
  changed_.notify_all();
}

std::vector<std::string> ScriptedRun::Started() {
  const std::lock_guard lock(mutex_);
  return started_;
}

} // namespace vorlo::test
