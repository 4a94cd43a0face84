#pragma once

#include <type_traits>

namespace Orvanta::detail {

// What a command records when it runs (what it took out and from where, the state its undo
// puts back), which no copy of the command carries, whatever its `CommandCopying`: the copy
// starts with `T{}`, as the command did before its first run, so that recording never needs a
// copy constructor of its own. A command's field of this type is read and set through `*` and
// `->`.
template <typename T>
class Recorded {
 public:
  Recorded() = default;
  Recorded(Recorded const& /*other*/) noexcept(std::is_nothrow_default_constructible_v<T>) {}
  Recorded& operator=(Recorded const&) = delete;
  ~Recorded() = default;

  T& operator*() { return value_; }
  T const& operator*() const { return value_; }
  T* operator->() { return &value_; }
  T const* operator->() const { return &value_; }

 private:
  T value_{};
};

}  // namespace Orvanta::detail
