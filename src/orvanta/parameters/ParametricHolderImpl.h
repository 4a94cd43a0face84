#pragma once

#include <memory>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/parameters/ParametricHolderable.h"

namespace Orvanta {

// Keeps a parametric object alive through one owning pointer of type `Pointer`: any pointer
// with `get()` whose result converts to `Parametric const*`, such as
// `std::shared_ptr<Parametric const>` or an intrusive pointer to a node that is a
// `Parametric`. Copies of the holder copy the pointer, so they share the object.
//
// The members are defined below so that an owning pointer of a higher layer can instantiate
// the template in its own source file; the instance for `std::shared_ptr<Parametric const>`
// is made once in the library.
template <typename Pointer>
class ORVANTA_EXPORT ParametricHolderImpl : public ParametricHolderable {
 public:
  explicit ParametricHolderImpl(Pointer pointer);
  ~ParametricHolderImpl() override;

  ParametricHolderImpl(ParametricHolderImpl const&) = delete;
  ParametricHolderImpl& operator=(ParametricHolderImpl const&) = delete;

  Parametric const* get() const override;
  ParametricHolderImpl* clone() const override;

 private:
  Pointer const pointer_;
};

template <typename Pointer>
ORVANTA_EXPORT ParametricHolderImpl<Pointer>::ParametricHolderImpl(Pointer pointer)
    : pointer_(std::move(pointer)) {}

template <typename Pointer>
ORVANTA_EXPORT ParametricHolderImpl<Pointer>::~ParametricHolderImpl() = default;

template <typename Pointer>
Parametric const* ParametricHolderImpl<Pointer>::get() const {
  return pointer_.get();
}

template <typename Pointer>
ParametricHolderImpl<Pointer>* ParametricHolderImpl<Pointer>::clone() const {
  return new ParametricHolderImpl(pointer_);
}

extern template class ORVANTA_EXPORT ParametricHolderImpl<std::shared_ptr<Parametric const>>;

}  // namespace Orvanta
