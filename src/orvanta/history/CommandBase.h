#pragma once

#include <concepts>
#include <memory>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/SimpleCommand.h"

namespace Orvanta {

// What a concrete command has by its class alone, written once: `create` and the element name.
// `Derived` is the command's class, which names its element in `kXmlName`; `Base` is the kind
// of command it is: `SimpleCommand` (one edit and its reversal, the default), `MultiCommand` (a
// composite), `UpdateCommand`, a family base such as `AtomicEditCmd`, or `Command` for one that
// runs itself. The constructors of `Base` are inherited. The description, the attributes and
// the body are `Command`'s (empty) unless the command or its base says otherwise.
//
// A simple command is then its constructor, its clone, its attributes, its two hooks and its
// fields; for instance
//
//   class ORVANTA_EXPORT AddLinkCmd : public CommandBase<AddLinkCmd> {
//    public:
//     static constexpr char kXmlName[] = "AddLinkCmd";
//
//     AddLinkCmd(std::shared_ptr<Media const> media, std::shared_ptr<Media const> mediaToAdd);
//     [[nodiscard]] AddLinkCmd* clone() const override;
//     void xmlAttributes(XMLOptions& options) const override;
//
//    protected:
//     void perform(CommandHandler& handler) override;  // handler.addLink(media_, mediaToAdd_);
//     void reverse(CommandHandler& handler) override;  // handler.removeLink(media_, mediaToAdd_);
//
//    private:
//     std::shared_ptr<Media const> media_;
//     std::shared_ptr<Media const> mediaToAdd_;
//   };
//
// and a primitive it needs that the handler lacks is a row of CommandHandlerPrimitives.def and
// its definition in the project's file for that area. `clone` stays with each class: a result
// narrowed to `Derived` cannot be declared here, before `Derived` is complete, and each kind
// states what its copy carries.
template <typename Derived, typename Base = SimpleCommand>
class ORVANTA_EXPORT CommandBase : public Base {
 public:
  using Base::Base;

  // A new command made by a constructor of `Derived` from `arguments`, in one allocation with
  // the shared pointer that owns it (and arms the self-reference that `combine` hands out).
  template <typename... Args>
  requires std::constructible_from<Derived, Args...>
  static std::shared_ptr<Derived> create(Args&&... arguments) {
    return std::make_shared<Derived>(std::forward<Args>(arguments)...);
  }

  // `Derived::kXmlName`.
  void xmlName(XMLOptions& options) const override {
    this->writeXmlName(options, Derived::kXmlName);
  }
};

}  // namespace Orvanta
