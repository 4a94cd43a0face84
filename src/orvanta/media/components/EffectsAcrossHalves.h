#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/media/components/EffectIteratorsByIndex.h"
#include "orvanta/media/components/UnifiedMediaHalves.h"
#include "orvanta/media/core/AudioMedia.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/core/VisualMedia.h"

namespace Orvanta {

class Effect;

// The effects of a media made of an audio half and a visual half (a unified media), written
// once: the effects live in the halves' own lists (an audio effect in the audio half, any other
// in the visual half); their order as the holder's effects is the value of each effect's
// metadata entry "effectIndex" (`effectIndexKeyName`), and every effect added through the
// holder has it as parent effectable. An effect without the entry (one that reached a half by
// another way) sorts after every effect that has one. Positions outside the order throw
// `IndexException` carrying them, before any change.
//
// `Media` is a virtual base here and in the interfaces that name it, so this class supplies the
// effect operations beside them. The holder names its halves once (`UnifiedMediaHalves`), and the
// forwarding pieces of its sound and picture ask for them too.
class ORVANTA_EXPORT EffectsAcrossHalves : public virtual Media,
                                           public virtual UnifiedMediaHalves,
                                           public EffectIteratorsByIndex {
 public:
  ~EffectsAcrossHalves() override;

  // "effectIndex": the metadata key of an effect's place in the unified order.
  static std::string effectIndexKeyName();

  // Gives the effect the place after the last one, adds it to its half and makes the holder
  // its parent effectable; answers its position. Needs the holder owned by a
  // shared pointer (`std::bad_weak_ptr` otherwise); refuses a null effect with
  // `ValueException<std::shared_ptr<Effect const>>` "trying to add a null effect". Either
  // refusal comes before any change.
  int addEffect(std::shared_ptr<Effect> effect) override;
  // Gives the effect the place of the one at `position`, whose place and those after it move
  // up by one, and adds it to its half (at the end of the half's own list).
  // `position == numEffects()` adds it as `addEffect` does.
  void insertEffect(std::shared_ptr<Effect> effect, int position) override;
  // Exchanges the places of two effects; both stay where they are in their halves' lists.
  void swapEffectOrder(int first, int second) override;
  // Takes the effect out of its half; answers it with the position it had. The places of the
  // others do not change. `ValueException<std::shared_ptr<Effect const>>` "trying to remove a
  // null effect" for a null effect, and the half's refusal of one it does not hold.
  std::pair<std::shared_ptr<Effect>, int> removeEffect(
      std::shared_ptr<Effect const> effect) override;
  std::pair<std::shared_ptr<Effect>, int> removeEffect(int position) override;
  // The effect's index in its half's own list; -1 when that half does not hold it. Read-locked.
  int effectSlot(std::shared_ptr<Effect const> const& effect) const override;
  // The undo of `removeEffect`: puts the effect back at `slot` of its half's own list, keeping
  // its place, and makes the holder its parent effectable again. Refuses as
  // `insertEffect` does (a null effect: "trying to insert a null effect"; a slot outside the
  // half's list: `IndexException`), before any change.
  void restoreEffect(std::shared_ptr<Effect> effect, int slot) override;
  // The undo of `addEffect` and `insertEffect`: takes the effect out of its half and moves every
  // place above its own down by one, as they were before the insertion raised them; answers as
  // `removeEffect` and refuses what it refuses, before any change.
  std::pair<std::shared_ptr<Effect>, int> withdrawEffect(
      std::shared_ptr<Effect const> effect) override;
  // Read-locked.
  std::shared_ptr<Effect const> effectAtIndex(int position) const override;
  std::shared_ptr<Effect> effectAtIndex(int position) override;
  int numEffects() const override;
  std::vector<std::shared_ptr<Effect const>> allEffects() const override;
  // The iterators read them by position in that order (`EffectIteratorsByIndex`).

 protected:
  EffectsAcrossHalves();
  EffectsAcrossHalves(EffectsAcrossHalves const& other);
  EffectsAcrossHalves& operator=(EffectsAcrossHalves const&) = delete;

 private:
  // The unified order of the effects: the audio half's, then the visual half's, each with its
  // place (empty without one), ordered by place, those without one last in this order.
  struct PlacedEffect {
    std::shared_ptr<Effect> effect;
    std::optional<int> place;
  };
  std::vector<PlacedEffect> unifiedEffects() const;
  // The effect at `position` of `effects`; `IndexException` outside it.
  static PlacedEffect const& placedAt(std::vector<PlacedEffect> const& effects, int position);
  // The place after the last placed effect of `effects`; 0 when none has one.
  static int nextPlace(std::vector<PlacedEffect> const& effects);
  // Calls `visit` with each effect of the halves, the audio half's first, each half's in its own
  // list's order; allocates nothing.
  template <typename Visit>
  void visitEffects(Visit const& visit) const;
  // The position of `effect` in the unified order, counted without listing the effects (the
  // count of all effects when the halves do not hold it).
  int positionOf(Effect const& effect) const;
  // Moves every place above `place` down by one. An int's text fits a string's own buffer, so
  // nothing is allocated.
  void lowerPlacesAbove(int place) const;
  // The half that holds `effect`: the audio half for an audio effect, else the visual half.
  Media& owningHalf(Effect const& effect) const;
  // Gives `effect` its place and hands it to its half; the place is taken back when the half
  // refuses. Then the holder, `self`, becomes its parent effectable.
  void placeAndAdd(std::shared_ptr<Effect> const& effect, int place,
                   std::shared_ptr<Media> const& self);
};

}  // namespace Orvanta
