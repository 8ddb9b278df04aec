// How a run thread wakes the window's thread: each face posts the call in its
// own way (a queued call, a posted message), and the window then takes the
// run's mail.
#pragma once

namespace vorlo {

class MailDispatcher {
public:
  // From the run's thread; the face calls WindowCore::MailArrived on the
  // window's thread once its event loop comes to it. At most one is pending.
  virtual void PostMailArrived() = 0;

protected:
  ~MailDispatcher() = default;
};

} // namespace vorlo
