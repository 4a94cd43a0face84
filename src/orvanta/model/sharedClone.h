#pragma once

#include <memory>
#include <type_traits>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/TypeException.h"

namespace Orvanta {

// The shared copy of a model object: `source.clone()`, owned at once by a new shared pointer to
// T (which arms the copy's weak self-reference when T derives from enable_shared_from_this),
// then completed by the original's `setupSharedClone` with that pointer, so the copy can point
// its children back at itself. T is the type the caller wants back: a `clone` typed as a base
// of T (as `DecoratedCloneable<Media>::clone` is for `Media`) is converted to T.
//
// Returns an empty pointer, without calling `setupSharedClone`, when `clone` returns none.
// Throws `TypeException` when the copy is not a T; the copy is then deleted.
template <typename T>
ORVANTA_EXPORT std::shared_ptr<T> sharedClone(T const& source);

// The same for the object `source` points at; an empty pointer gives an empty pointer.
template <typename T>
ORVANTA_EXPORT std::shared_ptr<std::remove_const_t<T>> sharedClone(
    std::shared_ptr<T> const& source);

// ---------------------------------------------------------------------------------------------

template <typename T>
std::shared_ptr<T> sharedClone(T const& source) {
  auto* raw = source.clone();
  using Cloned = std::remove_cv_t<std::remove_pointer_t<decltype(raw)>>;
  std::unique_ptr<Cloned> owned(raw);
  if (owned == nullptr) {
    return nullptr;
  }
  std::shared_ptr<T> copy;
  if constexpr (std::is_convertible_v<Cloned*, T*>) {
    copy = std::shared_ptr<T>(static_cast<T*>(owned.release()));
  } else {
    T* const typed = dynamic_cast<T*>(owned.get());
    if (typed == nullptr) {
      throw TypeException("a clone is not of the type of the object it was made from");
    }
    owned.release();
    copy = std::shared_ptr<T>(typed);
  }
  source.setupSharedClone(copy);
  return copy;
}

template <typename T>
std::shared_ptr<std::remove_const_t<T>> sharedClone(std::shared_ptr<T> const& source) {
  if (source == nullptr) {
    return nullptr;
  }
  return sharedClone<std::remove_const_t<T>>(*source);
}

}  // namespace Orvanta
