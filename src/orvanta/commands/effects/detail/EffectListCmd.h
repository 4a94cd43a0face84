#pragma once

#include <memory>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/history/SimpleCommand.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

class Effect;
class Effectable;

namespace detail {

// What the commands that put one effect into the effect list of a media, track or mixer, or
// take it out, share: the list's owner and the effect, what the latest removal took out (the
// effect and the index it had), and the XML that names them, as
// `effectable="…" effectToAdd="…" removedEffect="…" removedEffectIndex="0"`, the effect's
// attribute named by `Derived::kEffectAttribute` and followed by `xmlPlacementAttributes`.
// A copy is a blank command, as the command's default constructor makes it: no name, no
// effectable, no effect, nothing removed; running it is refused as for an empty effectable. A
// command that only inherits the constructor below has that default constructor implicitly.
template <typename Derived>
class ORVANTA_EXPORT EffectListCmd
    : public CommandBase<Derived, SimpleCommand, CommandCopying::kBlank> {
 public:
  EffectListCmd(std::shared_ptr<Effectable const> effectable, std::shared_ptr<Effect const> effect)
      : effectable_(std::move(effectable)), effect_(std::move(effect)) {}

  void xmlAttributes(XMLOptions& options) const override {
    options.attribute("effectable", Command::pointerText(effectable_.get()));
    options.attribute(Derived::kEffectAttribute, Command::pointerText(effect_.get()));
    xmlPlacementAttributes(options);
    options.attribute("removedEffect", Command::pointerText(removedEffect_.first.get()));
    options.attribute("removedEffectIndex", removedEffect_.second);
  }

 protected:
  EffectListCmd() = default;

  std::shared_ptr<Effectable const> const& effectable() const { return effectable_; }
  std::shared_ptr<Effect const> const& effect() const { return effect_; }
  CommandHandler::RemovedEffect const& removedEffect() const { return removedEffect_; }
  void setRemovedEffect(CommandHandler::RemovedEffect removed) {
    removedEffect_ = std::move(removed);
  }

  // For a command that puts the effect in. Its redo: when an undo took the effect out, puts
  // that very effect back at the index it had (so that it returns ahead of an effect appended
  // meanwhile) and answers true; answers false before the first undo.
  bool reinsert(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK {
    if (removedEffect_.first == nullptr) {
      return false;
    }
    handler.insertEffect(effectable_, removedEffect_.first, removedEffect_.second);
    return true;
  }
  // Its undo: takes the effect out by identity and keeps what the removal returned.
  void withdraw(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK {
    removedEffect_ = handler.withdrawEffect(effectable_, effect_);
  }

  // Attributes written between the effect and what was removed; none unless a command says.
  virtual void xmlPlacementAttributes(XMLOptions& /*options*/) const {}

 private:
  std::shared_ptr<Effectable const> effectable_;
  std::shared_ptr<Effect const> effect_;
  CommandHandler::RemovedEffect removedEffect_{nullptr, 0};
};

}  // namespace detail
}  // namespace Orvanta
