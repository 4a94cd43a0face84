#pragma once

#include <concepts>
#include <memory>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/parameters/ParametricHolderImpl.h"
#include "orvanta/parameters/ParametricHolderable.h"

namespace Orvanta {

// A copyable handle that keeps a parametric object alive and hands out `Parametric const*`,
// whatever owning pointer holds the object. Copies share the object (each through its own
// owning pointer); the object lives as long as any handle does. A handle always holds an
// implementation, possibly of an empty pointer: then `get()` is null and the handle converts
// to false.
//
// No lock: copying or destroying a handle changes only the owner count of its pointer. A
// handle must not be assigned while another thread reads it.
class ORVANTA_EXPORT ParametricHolder {
 public:
  // An empty handle.
  ParametricHolder();
  // A handle on `parametric` (empty when `parametric` is).
  explicit ParametricHolder(std::shared_ptr<Parametric const> parametric);
  // A handle that keeps `pointer`, an owning pointer of another kind whose `get()` converts to
  // `Parametric const*` (an intrusive pointer to a vector node, for one).
  template <typename Pointer>
  requires(!std::convertible_to<
           Pointer, std::shared_ptr<Parametric const>>) explicit ParametricHolder(Pointer pointer)
      : holderable_(std::make_unique<ParametricHolderImpl<Pointer>>(std::move(pointer))) {}

  ParametricHolder(ParametricHolder const& other);
  // Clones the other's implementation before releasing this one, so self-assignment and a
  // failed allocation leave the handle as it was.
  ParametricHolder& operator=(ParametricHolder const& other);
  ~ParametricHolder();

  // Exchanges the held objects; never fails.
  void swap(ParametricHolder& other) noexcept;

  // The held object; null for an empty handle.
  Parametric const* get() const;
  Parametric const* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  std::unique_ptr<ParametricHolderable> holderable_;
};

}  // namespace Orvanta
