#pragma once

#include <mutex>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Intrusive reference count, guarded by a mutex of its own, for objects held by `refcount_ptr`
// (vector nodes). A new object starts at 0; the `release` that brings the count to 0 or below
// deletes the object, so counted objects must be made with `new`.
class ORVANTA_EXPORT RefCounter {
 public:
  RefCounter();
  // A copy is a new object: it starts at 0 with a mutex of its own.
  RefCounter(RefCounter const& other);
  // Leaves the count alone: it belongs to the object, not to its value.
  RefCounter& operator=(RefCounter const& other);
  virtual ~RefCounter();

  void retain() const;
  // Subtracts one; when the count is then 0 or below, deletes the object through its virtual
  // destructor (outside the count's mutex).
  void release() const;
  int refCount() const;

 private:
  mutable std::mutex mutex_;
  mutable int count_ = 0;
};

}  // namespace Orvanta
