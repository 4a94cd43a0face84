#pragma once

#include <memory>
#include <string>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvantaException.h"

namespace Orvanta {

// Thrown when a kept weak reference has expired; carries that weak pointer and a message,
// empty unless given. The one for a project that is gone (`T` = `ThreadSafe const`) says so:
// "attempting to use an object whose project is gone".
template <typename T>
class ORVANTA_EXPORT DanglingWeakPtrException : public OrvantaException {
 public:
  explicit DanglingWeakPtrException(std::weak_ptr<T> pointer, std::string const& message = "")
      : OrvantaException(message), pointer_(std::move(pointer)) {}

  std::weak_ptr<T> const& pointer() const { return pointer_; }

 private:
  std::weak_ptr<T> pointer_;
};

}  // namespace Orvanta
