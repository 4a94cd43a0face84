#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/RationalTime.h"

namespace Orvanta {

class Effect;
class ParameterInterface;

// An ordered list of effects, index 0 first, with no gaps. Media, tracks and mixers are
// effectable; `VectorEffectable` is the list they own and forward to. An index outside the
// list throws `IndexException` carrying it and changes nothing.
class ORVANTA_EXPORT Effectable {
 public:
  virtual ~Effectable();

  // Appends the effect and returns its index.
  virtual int addEffect(std::shared_ptr<Effect> effect) = 0;
  // Inserts the effect so that it has `index`, 0 to numEffects() (numEffects() appends).
  virtual void insertEffect(std::shared_ptr<Effect> effect, int index) = 0;
  // Exchanges two entries; the first index is checked first.
  virtual void swapEffectOrder(int first, int second) = 0;
  // Removes an entry, later ones moving down by one; returns it with the index it had.
  virtual std::pair<std::shared_ptr<Effect>, int> removeEffect(int index) = 0;
  // Removes the first entry that is `effect` (the same object); returns it with the index it
  // had.
  virtual std::pair<std::shared_ptr<Effect>, int> removeEffect(
      std::shared_ptr<Effect const> effect) = 0;
  virtual std::shared_ptr<Effect const> effectAtIndex(int index) const = 0;
  virtual std::shared_ptr<Effect> effectAtIndex(int index) = 0;
  virtual int numEffects() const = 0;
  // Every entry in list order.
  virtual std::vector<std::shared_ptr<Effect const>> allEffects() const = 0;

  // ---- Undoing an edit exactly. A plain list is given back by its inverse edits; a holder
  //      that keeps its effects in parts, or orders them by something of theirs (a unified
  //      media: its two halves and the effects' "effectIndex" entries), overrides these so
  //      that an undo puts back everything its step changed.

  // Where `removeEffect(effect)` would take the effect from in the store that holds it (the
  // list itself, by default): its index there; -1 when `effect` is not held (or empty).
  virtual int effectSlot(std::shared_ptr<Effect const> const& effect) const;
  // The undo of `removeEffect`: puts `effect` back at `slot`, what `effectSlot` answered before
  // the removal. By default `insertEffect(effect, slot)`.
  virtual void restoreEffect(std::shared_ptr<Effect> effect, int slot);
  // The undo of `addEffect` and `insertEffect`: takes `effect` out and gives back what placing
  // it changed; answers as `removeEffect`. By default `removeEffect(effect)`.
  virtual std::pair<std::shared_ptr<Effect>, int> withdrawEffect(
      std::shared_ptr<Effect const> effect);

  // Where the parameter times [`start`, `end`) of `parameter`, a parameter of one of this
  // holder's effects, fall in the holder's own whole time units: an absent start is the
  // holder's beginning, an absent end its end. Holders not placed in time (the default) answer
  // nothing, so their effects' edge modifications cover no time.
  virtual std::optional<Range<OrvTime>> effectParameterSpan(
      std::shared_ptr<ParameterInterface const> const& parameter, std::optional<RationalTime> start,
      std::optional<RationalTime> end) const;
};

}  // namespace Orvanta
