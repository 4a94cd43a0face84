#include "support/threads/WriterThread.h"

namespace Orvanta::testing {

WriterThread::WriterThread(ReadWriteMutex& mutex)
    : mutex_(mutex), thread_([this] {
        if (!go_.wait() || cancelled_) {
          return;
        }
        ReadWriteMutex::ScopedWriteLock lock(mutex_);
        written_.set();
      }) {}

WriterThread::~WriterThread() {
  if (!go_.isSet()) {
    cancelled_ = true;
    go_.set();
  }
}

void WriterThread::start() {
  go_.set();
}

bool WriterThread::isWaiting() const {
  return eventually([this] { return mutex_.waitingWriters() == 1; }) && !written_.isSet();
}

bool WriterThread::hasWritten() const {
  return written_.wait();
}

}  // namespace Orvanta::testing
