// SIGINT, SIGTERM and SIGHUP (Ctrl-C, kill, the end of the session) taken as
// a request to close the program, from the first one on the event loop: the
// handler only notes the signal and wakes the loop through a pipe. A second
// one while the first is being dealt with ends the program at once.
#pragma once

#include "platform/posix/UniqueFd.h"

#include <QObject>
#include <functional>
#include <signal.h>

class QSocketNotifier;

namespace vorlo {

class StopSignals final : public QObject {
public:
  // close is called on the event loop after the first signal. Only one may
  // exist at a time.
  explicit StopSignals(std::function<void()> close);
  // The signals' earlier actions come back.
  ~StopSignals() override;
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The first signal that came, or 0.
  int Received() const;

private:
  void Woken();

  std::function<void()> close_;
  UniqueFd readEnd_;
  UniqueFd writeEnd_;
  // None where the system had no pipe to give: the signals then keep their
  // default action.
  QSocketNotifier* notifier_ = nullptr;
  struct sigaction earlier_[3] = {};
};

} // namespace vorlo
