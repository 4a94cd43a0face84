#pragma once

#include <memory>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/CloneDecorator.h"
#include "orvanta/model/Cloneable.h"

namespace Orvanta {

// The cloning part of an object of type T (a `Media`) to which the host may attach a
// `CloneDecorator<T>`: `clone` makes the copy, and `setupSharedClone`, which completes it once
// a shared pointer owns it, tells the decorator. T derives from `DecoratedCloneable<T>`.
//
// Copies start without decorator. Setting the decorator takes no lock: do it under the
// project's write lock, or before the object is shared.
template <typename T>
class ORVANTA_EXPORT DecoratedCloneable : public Cloneable {
 public:
  DecoratedCloneable() = default;
  DecoratedCloneable(DecoratedCloneable const&) : Cloneable() {}
  DecoratedCloneable& operator=(DecoratedCloneable const&) = delete;
  ~DecoratedCloneable() override = default;

  [[nodiscard]] DecoratedCloneable* clone() const override = 0;

  // Completes `copy`, a clone of this object now owned by a shared pointer. The default tells
  // the decorator, when there is one; overrides point the copy's children at it and then call
  // this.
  virtual void setupSharedClone(std::shared_ptr<T> const& copy) const {
    if (decorator_ != nullptr) {
      decorator_->decorateClone(dynamic_cast<T const&>(*this), copy);
    }
  }

  // Attaches `decorator` (replacing any); an empty pointer removes it.
  void setCloneDecorator(std::shared_ptr<CloneDecorator<T> const> decorator) {
    decorator_ = std::move(decorator);
  }
  std::shared_ptr<CloneDecorator<T> const> const& cloneDecorator() const { return decorator_; }

 private:
  std::shared_ptr<CloneDecorator<T> const> decorator_;
};

}  // namespace Orvanta
