#include "orvanta/model/ReadWriteMutex.h"

#include <algorithm>

#include "orvanta/foundation/OrvantaException.h"

namespace Orvanta {

ReadWriteMutex::ScopedReadLock::ScopedReadLock(ReadWriteMutex& mutex)
    : mutex_(&mutex), reader_(std::this_thread::get_id()) {
  mutex_->lockRead(reader_);
}

ReadWriteMutex::ScopedReadLock::~ScopedReadLock() {
  mutex_->unlock(reader_);
}

ReadWriteMutex::ScopedWriteLock::ScopedWriteLock(ReadWriteMutex& mutex) : mutex_(&mutex) {
  mutex_->lockWrite();
}

ReadWriteMutex::ScopedWriteLock::~ScopedWriteLock() {
  mutex_->unlock(std::thread::id());
}

ReadWriteMutex::ReadWriteMutex() = default;

ReadWriteMutex::~ReadWriteMutex() = default;

int ReadWriteMutex::waitingWriters() const {
  std::lock_guard<std::mutex> lock(guard_);
  return waitingWriters_;
}

int ReadWriteMutex::waitingReaders() const {
  std::lock_guard<std::mutex> lock(guard_);
  return waitingReaders_;
}

void ReadWriteMutex::lockRead(std::thread::id reader) {
  std::unique_lock<std::mutex> lock(guard_);
  if (state_ < 0 && owner_ == reader) {
    --state_;  // the writer reads: one more level of its write lock
    return;
  }
  if (!readersMayEnter()) {
    ++waitingReaders_;
    readersCondition_.wait(lock, [this] { return readersMayEnter(); });
    --waitingReaders_;
  }
  addReadLock(reader);
  ++state_;
}

void ReadWriteMutex::lockWrite() {
  std::thread::id const self = std::this_thread::get_id();
  std::unique_lock<std::mutex> lock(guard_);
  if (state_ < 0 && owner_ == self) {
    --state_;  // re-entry
    return;
  }
  if (holdsReadLock(self)) {
    throw OrvantaException("write lock requested while holding a read lock");
  }
  while (state_ != 0) {
    ++waitingWriters_;
    writersCondition_.wait(lock);
    --waitingWriters_;
  }
  state_ = -1;
  owner_ = self;
}

void ReadWriteMutex::unlock(std::thread::id reader) {
  // The wake-up happens under the guard: once the guard is released another thread may take
  // the lock and destroy this mutex.
  std::lock_guard<std::mutex> lock(guard_);
  if (state_ < 0) {
    if (++state_ < 0) {
      return;  // the owner still holds other levels
    }
  } else {
    --state_;
    removeReadLock(reader);
  }
  if (waitingWriters_ > 0) {
    if (state_ == 0) {
      writersCondition_.notify_one();
    }
  } else if (waitingReaders_ > 0) {
    readersCondition_.notify_all();
  }
}

bool ReadWriteMutex::readersMayEnter() const {
  return state_ > 0 || (state_ == 0 && waitingWriters_ == 0);
}

bool ReadWriteMutex::holdsReadLock(std::thread::id thread) const {
  return std::any_of(readLocks_.begin(), readLocks_.end(),
                     [thread](auto const& entry) { return entry.first == thread; });
}

void ReadWriteMutex::addReadLock(std::thread::id reader) {
  for (auto& entry : readLocks_) {
    if (entry.first == reader) {
      ++entry.second;
      return;
    }
  }
  readLocks_.emplace_back(reader, 1);
}

void ReadWriteMutex::removeReadLock(std::thread::id reader) {
  for (auto it = readLocks_.begin(); it != readLocks_.end(); ++it) {
    if (it->first == reader) {
      if (--it->second == 0) {
        *it = readLocks_.back();
        readLocks_.pop_back();
      }
      return;
    }
  }
}

}  // namespace Orvanta
