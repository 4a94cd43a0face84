#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

class Effect;

// Sets the parameter range of an effect (the span of the effect's own time within which its
// keyframed parameters apply) through the handler's `changeEffectParameterRange`, and sets the
// range it had back when undone. Made by `create(effect, range)`.
//
// `execute` reads the effect's range, sets the new one and keeps the one it read; undo sets the
// kept range. Redo repeats `execute`, so it reads the range afresh. A command without an effect
// refuses to run, before any change: `OrvantaException` "attempting to use a null effect".
//
// Written as `<ChangeEffectParameterRangeCmd id="1" effectToChange="…"
// parameterRange="(0/1,5/1)" />`; the kept range is not written.
class ORVANTA_EXPORT ChangeEffectParameterRangeCmd
    : public CommandBase<ChangeEffectParameterRangeCmd, SimpleCommand, CommandCopying::kBlank> {
 public:
  static constexpr char kXmlName[] = "ChangeEffectParameterRangeCmd";

  ChangeEffectParameterRangeCmd(std::shared_ptr<Effect const> effect, Range<RationalTime> range);

  void xmlAttributes(XMLOptions& options) const override;

 protected:
  void perform(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
  void reverse(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  friend Copier;
  // A blank command (a copy is one): no name, no effect, both ranges start 0 and duration 0.
  // Running it is refused as for an empty effect.
  ChangeEffectParameterRangeCmd();

  std::shared_ptr<Effect const> effectToChange_;
  Range<RationalTime> parameterRange_;
  // The effect's range as the latest `execute` read it.
  Range<RationalTime> previousRange_;
};

}  // namespace Orvanta
