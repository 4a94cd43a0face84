#pragma once

#include <concepts>
#include <memory>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandCopying.h"
#include "orvanta/history/SimpleCommand.h"
#include "orvanta/history/detail/CommandCopy.h"

namespace Orvanta {

// What a concrete command has by its class alone, written once: `create`, the element name,
// `clone` and the destructor. `Derived` is the command's class, which names its element in
// `kXmlName`; `Base` is the kind of command it is: `SimpleCommand` (one edit and its reversal,
// the default), `MultiCommand` (a composite), `UpdateCommand`, a family base such as
// `AtomicEditCmd`, or `Command` for one that runs itself. The constructors of `Base` are
// inherited. The description, the attributes and the body are `Command`'s (empty) unless the
// command or its base says otherwise.
//
// `clone` is `Derived`'s copy constructor, and `copying` says what it carries (see
// `CommandCopying`): kWhole, the default, the name and every field; kFresh every field, of
// `Derived` and of a family base alike, but no name and for a composite a new history; kBlank
// nothing, a blank command made by `Derived`'s default constructor (befriend `Copier` when it
// is private). What the command records when it runs is a `detail::Recorded` field, which no
// copy carries, so the implicit copy constructor serves every mode. Only a copy that differs
// from every mode in a field is `Derived`'s own copy constructor, built on the mode's (or on a
// constructor that gives what the mode gives), with a comment saying how it differs.
//
// A simple command is then its constructor, its attributes, its two hooks and its fields; a
// sketch (the library's two link commands share such a base, see links/detail/LinkEntryCmd.h):
//
//   class ORVANTA_EXPORT LinkMediaCmd : public CommandBase<LinkMediaCmd> {
//    public:
//     static constexpr char kXmlName[] = "LinkMediaCmd";
//
//     LinkMediaCmd(std::shared_ptr<Media const> media, std::shared_ptr<Media const> mediaToAdd);
//     void xmlAttributes(XMLOptions& options) const override;
//
//    protected:
//     // handler.addLink(media_, mediaToAdd_);
//     void perform(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
//     // handler.removeLink(media_, mediaToAdd_);
//     void reverse(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
//
//    private:
//     std::shared_ptr<Media const> media_;
//     std::shared_ptr<Media const> mediaToAdd_;
//   };
//
// and a primitive it needs that the handler lacks is a row of CommandHandlerPrimitives.def and
// its definition in the project's file for that area.
template <typename Derived, typename Base = SimpleCommand,
          CommandCopying copying = CommandCopying::kWhole>
class ORVANTA_EXPORT CommandBase : public detail::CommandCopy<Derived, Base, copying> {
 public:
  using detail::CommandCopy<Derived, Base, copying>::CommandCopy;

  // What a copy of this command carries.
  static constexpr CommandCopying kCopying = copying;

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

  // A new copy made by the copy constructor of the command's own class (a class derived from
  // `Derived` may copy otherwise), owned by the caller. A template, so that it narrows the
  // virtual `clone` to `Derived` without overriding it.
  template <int = 0>
  [[nodiscard]] Derived* clone() const {
    return static_cast<Derived*>(static_cast<Command const&>(*this).clone());
  }

 protected:
  // Befriended by a command whose copy (or, for a blank copy, default) constructor is private.
  using Copier = detail::CommandCopy<Derived, Base, copying>;
};

}  // namespace Orvanta
