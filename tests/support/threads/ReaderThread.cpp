#include "support/threads/ReaderThread.h"

namespace Orvanta::testing {

ReaderThread::ReaderThread(ReadWriteMutex& mutex)
    : mutex_(mutex), thread_([this] {
        if (!go_.wait() || cancelled_) {
          return;
        }
        ReadWriteMutex::ScopedReadLock lock(mutex_);
        read_.set();
      }) {}

ReaderThread::~ReaderThread() {
  if (!go_.isSet()) {
    cancelled_ = true;
    go_.set();
  }
}

void ReaderThread::start() {
  waitingBefore_ = mutex_.waitingReaders();
  go_.set();
}

bool ReaderThread::isWaiting() const {
  return eventually([this] { return mutex_.waitingReaders() > waitingBefore_; }) && !read_.isSet();
}

bool ReaderThread::hasRead() const {
  return read_.wait();
}

}  // namespace Orvanta::testing
