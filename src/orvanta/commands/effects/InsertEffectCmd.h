#pragma once

#include <memory>

#include "orvanta/commands/effects/detail/EffectListCmd.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

class Effect;
class Effectable;

// Inserts an effect into the effect list of a media, track or mixer at an index, and takes it
// out again when undone. Made by `create(effectable, effect, atIndex)`.
//
// The first `execute` inserts the effect at `atIndex` through the handler's `insertEffect`.
// Undo takes it out by identity through the handler's `withdrawEffect`, which gives back what
// the insertion changed besides (a unified media's raised "effectIndex" entries), and keeps what
// the removal returned (the effect and the index it had); every later `execute` (a redo)
// inserts that very effect at that index, which differs from `atIndex` when the list changed in
// between. The handler's and the list's refusals pass,
// before any change: an empty effectable (`OrvantaException` "attempting to use a null
// effectable"), an empty effect (`ValueException` "trying to insert a null effect"), an index
// below 0 or past the end (`IndexException` carrying it), an effect the list does not hold on
// undo ("effect to remove isn't found").
//
// Written as `<InsertEffectCmd id="1" effectable="…" effectToInsert="…" atIndex="2"
// removedEffect="…" removedEffectIndex="0" />`, the removed effect as zeros before the first
// undo.
class ORVANTA_EXPORT InsertEffectCmd : public detail::EffectListCmd<InsertEffectCmd> {
 public:
  static constexpr char kXmlName[] = "InsertEffectCmd";
  static constexpr char kEffectAttribute[] = "effectToInsert";

  InsertEffectCmd(std::shared_ptr<Effectable const> effectable,
                  std::shared_ptr<Effect const> effect, int atIndex);

 protected:
  void perform(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
  void reverse(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
  // `atIndex="2"`.
  void xmlPlacementAttributes(XMLOptions& options) const override;

 private:
  friend Copier;
  InsertEffectCmd() = default;

  int atIndex_ = 0;
};

}  // namespace Orvanta
