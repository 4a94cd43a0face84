#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/CommandHandler.h"

namespace Orvanta {

class Effect;
class Effectable;

// Appends an effect to the effect list of a media, track or mixer, and takes it out again when
// undone. Made by `create(effectable, effect)`.
//
// The first `execute` appends the effect through the handler's `addEffect`. Undo takes it out
// by identity through the handler's `withdrawEffect` and keeps what the removal returned (the
// effect and the index it had); every later `execute` (a redo) inserts that very effect at that
// index, so it returns ahead of an effect appended meanwhile. The handler's and the list's refusals
// pass, before any change: an empty effectable (`OrvantaException` "attempting to use a null
// effectable"), an empty effect
// (`ValueException` "trying to add a null effect"), an effect the list does not hold on undo
// ("effect to remove isn't found"), an index that no longer fits on redo (`IndexException`).
//
// Written as `<AddEffectCmd id="1" effectable="…" effectToAdd="…" removedEffect="…"
// removedEffectIndex="0" />`, the removed effect as zeros before the first undo.
class ORVANTA_EXPORT AddEffectCmd : public CommandBase<AddEffectCmd> {
 public:
  static constexpr char kXmlName[] = "AddEffectCmd";

  AddEffectCmd(std::shared_ptr<Effectable const> effectable, std::shared_ptr<Effect const> effect);

  void xmlAttributes(XMLOptions& options) const override;

 protected:
  void perform(CommandHandler& handler) override;
  void reverse(CommandHandler& handler) override;

 private:
  friend Copier;
  // A blank command: no name, no effectable, no effect, nothing removed. Running it is refused
  // as for an empty effectable.
  AddEffectCmd(AddEffectCmd const& other);

  AddEffectCmd() = default;

  std::shared_ptr<Effectable const> effectable_;
  std::shared_ptr<Effect const> effectToAdd_;
  // What the latest undo took out of the list: the effect and the index it had.
  CommandHandler::RemovedEffect removedEffect_{nullptr, 0};
};

}  // namespace Orvanta
