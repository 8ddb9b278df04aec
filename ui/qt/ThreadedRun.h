// A fix run on a thread of its own, so that the window stays alive: the run's
// host calls reach the window as queued events, in the order the run made
// them, and no widget is touched from the run's thread.
#pragma once

#include "run/FixHost.h"
#include "run/FixRun.h"
#include "run/Modes.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

// What the window learns of a run, always on its own thread.
class RunListener {
public:
  virtual void RunInputName(const QString& name) = 0;
  virtual void RunOutputName(const QString& name) = 0;
  // Whole log lines in UTF-8, each followed by a line break.
  virtual void RunLog(const QByteArray& lines) = 0;
  virtual void RunProgress(qint64 done, qint64 total) = 0;
  // The run's counts, or the error that ended it (Cancelled after a stop).
  virtual void RunFinished(vorlo::RunCounts counts, std::exception_ptr error) = 0;

protected:
  ~RunListener() = default;
};

class ThreadedRun final : public vorlo::FixHost {
public:
  // The listener is called through events posted to context.
  ThreadedRun(RunListener& listener, QObject& context);
  // Stops a run still going and waits for its thread.
  ~ThreadedRun();
  ThreadedRun(const ThreadedRun&) = delete;
  ThreadedRun& operator=(const ThreadedRun&) = delete;

  // Only while no run is going.
  void Start(std::u16string inputPath, const vorlo::Mode& mode);
  // From the start until the listener has been told the run finished.
  bool Running() const { return thread_.joinable(); }
  // From any thread: the run ends at its next line as cancelled.
  void RequestStop() { stop_.Make(); }

  // For tests that need a run held at a chosen line: called on the run's
  // thread with every log line before it is passed on.
  void SetLineHook(std::function<void(std::string_view line)> hook) { lineHook_ = std::move(hook); }

  void AppendLog(std::string_view line) override;
  void SetInputName(std::string_view name) override;
  void SetOutputName(std::string_view name) override;
  void Progress(uint64_t done, uint64_t total) override;

private:
  template <class Call> void Post(Call call);
  void PostLog();

  RunListener& listener_;
  QObject& context_;
  vorlo::StopRequest stop_;
  std::thread thread_;
  std::function<void(std::string_view)> lineHook_;
  // Log lines not yet posted: they travel in batches, not one event a line.
  std::string pendingLog_;
};
