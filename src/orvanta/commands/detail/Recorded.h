#pragma once

#include <type_traits>

namespace Orvanta::detail {

// What a command records when it runs (what it took out, and from where), which a copy of the
// command does not carry: a copy starts empty, as the command did before its first run, so
// that the command's own copy constructor is the implicit one.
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
