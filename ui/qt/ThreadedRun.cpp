#include "ThreadedRun.h"

#include <QMetaObject>

namespace {

// Large enough that a long log costs few events, small enough that the window
// shows it as it grows.
constexpr size_t kLogBatch = 256 * 1024;

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

ThreadedRun::ThreadedRun(RunListener& listener, QObject& context)
    : listener_(listener), context_(context) {}

ThreadedRun::~ThreadedRun() {
  if (thread_.joinable()) {
    RequestStop();
    thread_.join();
  }
}

template <class Call> void ThreadedRun::Post(Call call) {
  QMetaObject::invokeMethod(&context_, std::move(call), Qt::QueuedConnection);
}

void ThreadedRun::Start(std::u16string inputPath, const vorlo::Mode& mode) {
  stop_.Clear();
  pendingLog_.clear();
  thread_ = std::thread([this, path = std::move(inputPath), mode] {
    vorlo::RunCounts counts{0, 0, 0};
    std::exception_ptr error;
    try {
      counts = vorlo::FixRun(path, mode, *this, stop_);
    } catch (...) {
      error = std::current_exception();
    }
    PostLog();
    // The last event: once it is handled, the thread has nothing left to do.
    Post([this, counts, error] {
      thread_.join();
      listener_.RunFinished(counts, error);
    });
  });
}

void ThreadedRun::AppendLog(std::string_view line) {
  if (lineHook_) lineHook_(line);
  pendingLog_.append(line).append(1, '\n');
  if (pendingLog_.size() >= kLogBatch) PostLog();
}

void ThreadedRun::PostLog() {
  if (pendingLog_.empty()) return;
  Post([this, lines = QByteArray(pendingLog_.data(), qsizetype(pendingLog_.size()))] {
    listener_.RunLog(lines);
  });
  pendingLog_.clear();
}

void ThreadedRun::SetInputName(std::string_view name) {
  Post([this, text = FromUtf8(name)] { listener_.RunInputName(text); });
}

void ThreadedRun::SetOutputName(std::string_view name) {
  Post([this, text = FromUtf8(name)] { listener_.RunOutputName(text); });
}

// Progress comes a few dozen times a second: the log gathered meanwhile goes
// with it, so that the window shows the log growing.
void ThreadedRun::Progress(uint64_t done, uint64_t total) {
  PostLog();
  Post([this, done, total] { listener_.RunProgress(qint64(done), qint64(total)); });
}
