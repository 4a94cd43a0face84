#pragma once

#include "orvanta/commands/effects/detail/EffectListCmd.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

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
class ORVANTA_EXPORT AddEffectCmd : public detail::EffectListCmd<AddEffectCmd> {
 public:
  static constexpr char kXmlName[] = "AddEffectCmd";
  static constexpr char kEffectAttribute[] = "effectToAdd";

  using EffectListCmd::EffectListCmd;

 protected:
  void perform(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
  void reverse(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
};

}  // namespace Orvanta
