/*
 * Keeps a mutex-guarded count in the object itself, and the last release deletes it.
 */
#include "orvanta/model/RefCounter.h"

namespace Orvanta {

RefCounter::RefCounter() = default;

RefCounter::RefCounter(RefCounter const& /*other*/) {}

RefCounter& RefCounter::operator=(RefCounter const& /*other*/) {
  return *this;
}

RefCounter::~RefCounter() = default;

void RefCounter::retain() const {
  std::lock_guard<std::mutex> lock(mutex_);
  ++count_;
}

void RefCounter::release() const {
  int remaining = 0;
  {
    // Unlocks before the delete: mutex_ is a member and is destroyed with the object.
    std::lock_guard<std::mutex> lock(mutex_);
    remaining = --count_;
  }
  if (remaining <= 0) {
    delete this;
  }
}

int RefCounter::refCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return count_;
}

}  // namespace Orvanta
