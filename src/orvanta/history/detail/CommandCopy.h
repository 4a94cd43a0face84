#pragma once

#include <utility>

namespace Orvanta::detail {

// The virtual `clone` of a command of class `Derived` built on `Base`: a new `Derived` made by
// its copy constructor, which states what a copy carries. The result keeps `Base`'s type, since
// `Derived` is still incomplete where this class is instantiated; `CommandBase` narrows it.
template <typename Derived, typename Base>
class CommandCopy : public Base {
 public:
  using Base::Base;

  [[nodiscard]] decltype(std::declval<Base const&>().clone()) clone() const override {
    return new Derived(static_cast<Derived const&>(*this));
  }
};

}  // namespace Orvanta::detail
