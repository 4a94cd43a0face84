#pragma once

#include <memory>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvantaException.h"

namespace Orvanta {

// Thrown when a kept weak reference has expired; carries that weak pointer and an empty
// message.
template <typename T>
class ORVANTA_EXPORT DanglingWeakPtrException : public OrvantaException {
 public:
  explicit DanglingWeakPtrException(std::weak_ptr<T> pointer)
      : OrvantaException(""), pointer_(std::move(pointer)) {}

  std::weak_ptr<T> const& pointer() const { return pointer_; }

 private:
  std::weak_ptr<T> pointer_;
};

}  // namespace Orvanta
