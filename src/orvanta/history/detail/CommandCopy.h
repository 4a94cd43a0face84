#pragma once

#include <concepts>
#include <string>
#include <type_traits>
#include <utility>

#include "orvanta/history/CommandCopying.h"
#include "orvanta/history/MultiCommand.h"

namespace Orvanta::detail {

// `Base` with the copy constructor that `copying` asks for, which a command's implicit copy
// constructor then calls: `Base`'s own for a whole copy; for a fresh one `Base`'s own too (so a
// family base's fields come along), after which the name is dropped and a composite given a new
// history; none for a blank one.
template <typename Base, CommandCopying copying>
class CopiedBase : public Base {
 public:
  using Base::Base;
};

template <typename Base>
class CopiedBase<Base, CommandCopying::kFresh> : public Base {
 public:
  using Base::Base;

 protected:
  CopiedBase() = default;
  CopiedBase(CopiedBase const& other) : Base(other) {
    this->setName(std::string());
    if constexpr (std::derived_from<Base, MultiCommand>) {
      this->startOwnHistory();
    }
  }
};

template <typename Base>
class CopiedBase<Base, CommandCopying::kBlank> : public Base {
 public:
  using Base::Base;

 protected:
  CopiedBase() = default;
  CopiedBase(CopiedBase const& other) = delete;
};

// The virtual `clone` of a command of class `Derived` built on `Base`: a new `Derived` made by
// its copy constructor, which states what a copy carries, or by its default constructor for a
// blank copy. The result keeps `Base`'s type, since `Derived` is still incomplete where this
// class is instantiated; `CommandBase` narrows it.
template <typename Derived, typename Base, CommandCopying copying>
class CommandCopy : public CopiedBase<Base, copying> {
 public:
  using CopiedBase<Base, copying>::CopiedBase;

  [[nodiscard]] decltype(std::declval<Base const&>().clone()) clone() const override {
    if constexpr (copying == CommandCopying::kBlank) {
      return new Derived();
    } else {
      return new Derived(static_cast<Derived const&>(*this));
    }
  }
};

}  // namespace Orvanta::detail
