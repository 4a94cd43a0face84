#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

template <typename Signature>
class FunctionRef;

// A non-owning reference to a callable, for a parameter that is called during the call that
// receives it and never kept: unlike `std::function` it never allocates, so walks that run while
// memory is exhausted (a rollback's checks) can take a callback. The callable must outlive the
// reference; bind it to a lambda argument, never to a variable.
//
//   bool anyLong(Track const& track, FunctionRef<bool(Media const&)> test);
//   anyLong(track, [&](Media const& media) { return media.duration() > limit; });
template <typename R, typename... Args>
class ORVANTA_EXPORT FunctionRef<R(Args...)> {
 public:
  template <typename F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> &&
           std::is_invocable_r_v<R, F&, Args...>) FunctionRef(F&& callable)
  noexcept  // NOLINT(google-explicit-constructor)
      : callable_(const_cast<void*>(static_cast<void const*>(std::addressof(callable)))),
        call_([](void* callable, Args... arguments) -> R {
          return (*static_cast<std::remove_reference_t<F>*>(callable))(
              std::forward<Args>(arguments)...);
        }) {}

  R operator()(Args... arguments) const {
    return call_(callable_, std::forward<Args>(arguments)...);
  }

 private:
  void* callable_;
  R (*call_)(void*, Args...);
};

}  // namespace Orvanta
