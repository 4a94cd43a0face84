/*
 * Presents the effects of an audio half and a visual half as one ordered list. No joint list is
 * stored: each effect carries its place as a metadata attribute, and the order is worked out from
 * these places whenever it is needed. A place is a sort key, not a position, so places may have
 * gaps or be absent. Adding and inserting write the place first, then hand the effect to the half
 * its name selects, then make the unified media its parent. `effectSlot` with `restoreEffect`, and
 * `insertEffect` with `withdrawEffect`, are pairs for undoing a change.
 */
#include "orvanta/media/components/EffectsAcrossHalves.h"

#include <algorithm>
#include <boost/lexical_cast.hpp>
#include <cstddef>

#include "orvanta/effects/library/EffectLibrary.h"
#include "orvanta/effects/model/Effect.h"
#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/ProjectReadLock.h"

namespace Orvanta {

namespace {

using EffectValueException = ValueException<std::shared_ptr<Effect const>>;

// The place of `effect` in the unified order, empty when it has none.
std::optional<int> placeOf(Effect const& effect) {
  std::shared_ptr<Attribute<std::string>> const place =
      effect.metaDataAttribute(EffectsAcrossHalves::effectIndexKeyName());
  if (place == nullptr) {
    return std::nullopt;
  }
  // Text that is not a whole number makes the cast throw `boost::bad_lexical_cast`, which then
  // reaches whoever lists the effects.
  return boost::lexical_cast<int>(place->value());
}

// Gives `effect` the place `place`; answers the attribute's previous value, or empty when the
// effect had no place.
std::optional<std::string> writePlace(Effect& effect, int place) {
  std::string const key = EffectsAcrossHalves::effectIndexKeyName();
  std::string const text = std::to_string(place);
  if (std::shared_ptr<Attribute<std::string>> const existing = effect.metaDataAttribute(key)) {
    return existing->setValue(text);
  }
  effect.addMetaData(key, text.c_str());
  return std::nullopt;
}

// Puts back the place `writePlace` replaced.
void unwritePlace(Effect& effect, std::optional<std::string> const& previous) {
  std::string const key = EffectsAcrossHalves::effectIndexKeyName();
  if (previous) {
    effect.metaDataAttribute(key)->setValue(*previous);
  } else {
    // The attribute has to go altogether, because its mere presence counts as a place in
    // `placeOf`.
    effect.removeMetaData(key);
  }
}

}  // namespace

EffectsAcrossHalves::EffectsAcrossHalves() = default;

EffectsAcrossHalves::EffectsAcrossHalves(EffectsAcrossHalves const& other)
    : Media(other), UnifiedMediaHalves(other), EffectIteratorsByIndex(other) {}

EffectsAcrossHalves::~EffectsAcrossHalves() = default;

std::string EffectsAcrossHalves::effectIndexKeyName() {
  return "effectIndex";
}

std::vector<EffectsAcrossHalves::PlacedEffect> EffectsAcrossHalves::unifiedEffects() const {
  int const audioCount = forwardedAudioMedia().numEffects();
  int const visualCount = forwardedVisualMedia().numEffects();
  std::vector<PlacedEffect> effects;
  effects.reserve(static_cast<std::size_t>(audioCount) + static_cast<std::size_t>(visualCount));
  for (int i = 0; i < audioCount; ++i) {
    std::shared_ptr<Effect> effect = forwardedAudioMedia().effectAtIndex(i);
    // Read before the move: a braced list is evaluated left to right, so calling `placeOf` inside
    // it could find `effect` already emptied.
    std::optional<int> const place = placeOf(*effect);
    effects.push_back({std::move(effect), place});
  }
  for (int i = 0; i < visualCount; ++i) {
    std::shared_ptr<Effect> effect = forwardedVisualMedia().effectAtIndex(i);
    std::optional<int> const place = placeOf(*effect);
    effects.push_back({std::move(effect), place});
  }
  // Placed effects come first by rising place, then the placeless ones. Stability settles ties by
  // listing order, audio before visual: audio A(2), B(none) and visual V(0), W(2) become V, A, W,
  // B.
  std::stable_sort(effects.begin(), effects.end(),
                   [](PlacedEffect const& a, PlacedEffect const& b) {
                     return a.place && (!b.place || *a.place < *b.place);
                   });
  return effects;
}

EffectsAcrossHalves::PlacedEffect const& EffectsAcrossHalves::placedAt(
    std::vector<PlacedEffect> const& effects, int position) {
  if (position < 0 || static_cast<std::size_t>(position) >= effects.size()) {
    throw IndexException(position);
  }
  return effects[static_cast<std::size_t>(position)];
}

// One above the highest place, not the number of effects: places 0 and 4 give 5. With no placed
// effect the answer is 0.
int EffectsAcrossHalves::nextPlace(std::vector<PlacedEffect> const& effects) {
  int next = 0;
  for (PlacedEffect const& placed : effects) {
    if (placed.place) {
      next = std::max(next, *placed.place + 1);
    }
  }
  return next;
}

template <typename Visit>
void EffectsAcrossHalves::visitEffects(Visit const& visit) const {
  // Audio comes before visual, as in `unifiedEffects`; `positionOf` depends on the two agreeing.
  // Each half's count is read once, so a visitor must not add or remove effects.
  for (Media* const half : {static_cast<Media*>(&forwardedAudioMedia()),
                            static_cast<Media*>(&forwardedVisualMedia())}) {
    for (int i = 0, count = half->numEffects(); i < count; ++i) {
      visit(*half->effectAtIndex(i));
    }
  }
}

int EffectsAcrossHalves::positionOf(Effect const& effect) const {
  // The effects `unifiedEffects` puts before it: those of a lower place, or placed when it has
  // none, and those of its own place (or placeless as it is) listed before it.
  std::optional<int> const place = placeOf(effect);
  int position = 0;
  bool passed = false;
  bool found = false;
  visitEffects([&](Effect const& other) {
    if (&other == &effect) {
      passed = true;
      found = true;
      return;
    }
    std::optional<int> const otherPlace = placeOf(other);
    // Two empty optionals compare equal, so placeless effects are counted among themselves by
    // listing order. For W in A(2), B(none), V(0), W(2), A and V count, which gives position 2,
    // the same as sorting.
    if ((otherPlace && (!place || *otherPlace < *place)) || (otherPlace == place && !passed)) {
      ++position;
    }
  });
  // An effect that neither half holds yields one past the last position instead of an exception.
  return found ? position : numEffects();
}

// Closes the gap a withdrawn effect leaves: with places 0, 2, 3 and `place` 1, the result is 0, 1,
// 2.
void EffectsAcrossHalves::lowerPlacesAbove(int place) const {
  std::string const key = effectIndexKeyName();
  visitEffects([&](Effect const& other) {
    std::optional<int> const otherPlace = placeOf(other);
    if (otherPlace && *otherPlace > place) {
      other.metaDataAttribute(key)->setValue(std::to_string(*otherPlace - 1));
    }
  });
}

// The name alone decides, not where the effect currently is, and a name the library does not call
// audio means visual. Adding, finding and removing agree on the half only because they all ask
// here.
Media& EffectsAcrossHalves::owningHalf(Effect const& effect) const {
  if (EffectLibrary::instance()->isAudioEffectName(effect.name())) {
    return forwardedAudioMedia();
  }
  return forwardedVisualMedia();
}

void EffectsAcrossHalves::placeAndAdd(std::shared_ptr<Effect> const& effect, int place,
                                      std::shared_ptr<Media> const& self) {
  Media& half = owningHalf(*effect);
  // Written before the half takes the effect, so a listing made during the addition already sorts
  // it correctly. If the half refuses, the earlier place, or the lack of one, is restored.
  std::optional<std::string> const previous = writePlace(*effect, place);
  try {
    half.addEffect(effect);
  } catch (...) {
    unwritePlace(*effect, previous);
    throw;
  }
  // Has to follow the addition: a half built on `ContentMediaImpl` makes itself the parent when it
  // takes the effect, and this replaces it with the unified media.
  effect->setParentEffectable(std::weak_ptr<Effectable>(self));
}

int EffectsAcrossHalves::addEffect(std::shared_ptr<Effect> effect) {
  // Throws `std::bad_weak_ptr` when no shared pointer owns this media, before any place or half is
  // touched.
  std::shared_ptr<Media> const self = shared_from_this();
  if (effect == nullptr) {
    throw EffectValueException("trying to add a null effect", effect);
  }
  std::vector<PlacedEffect> const effects = unifiedEffects();
  // `effects` was listed before the addition, so the count below leaves the new effect out. With
  // places 0, 1 and one placeless effect, the new one gets place 2 and position 2, and the
  // placeless one moves to 3.
  placeAndAdd(effect, nextPlace(effects), self);
  // Its place is the highest: it follows every placed effect and precedes the others.
  return static_cast<int>(std::count_if(effects.begin(), effects.end(),
                                        [](PlacedEffect const& placed) { return placed.place; }));
}

void EffectsAcrossHalves::insertEffect(std::shared_ptr<Effect> effect, int position) {
  std::shared_ptr<Media> const self = shared_from_this();
  if (effect == nullptr) {
    throw EffectValueException("trying to insert a null effect", effect);
  }
  std::vector<PlacedEffect> const effects = unifiedEffects();
  // The position equal to the count appends. A negative one becomes a huge number in the cast,
  // fails this test and is rejected by `placedAt`.
  if (static_cast<std::size_t>(position) == effects.size()) {
    placeAndAdd(effect, nextPlace(effects), self);
    return;
  }
  PlacedEffect const& displaced = placedAt(effects, position);
  // An effect without a place sorts after all placed ones, so the new one takes the next place.
  int const place = displaced.place ? *displaced.place : nextPlace(effects);
  auto const from = effects.begin() + position;
  // Declared outside the `try` so that the handler knows how far the raising got. With places 0,
  // 1, 2 and position 1, the last two become 2 and 3 and the new effect takes 1.
  auto raised = from;
  try {
    for (; raised != effects.end(); ++raised) {
      if (raised->place) {
        writePlace(*raised->effect, *raised->place + 1);
      }
    }
    placeAndAdd(effect, place, self);
  } catch (...) {
    for (auto lowered = from; lowered != raised; ++lowered) {
      if (lowered->place) {
        // `effects` still holds the places from before the raising, so the old numbers are written
        // back as they were. An effect whose own write threw is not among these.
        writePlace(*lowered->effect, *lowered->place);
      }
    }
    throw;
  }
}

void EffectsAcrossHalves::swapEffectOrder(int first, int second) {
  std::vector<PlacedEffect> effects = unifiedEffects();
  // Both positions are checked before anything is written, so a bad index leaves the places alone.
  PlacedEffect const& a = placedAt(effects, first);
  PlacedEffect const& b = placedAt(effects, second);
  if (!a.place || !b.place) {
    // Effects without a place take the next places in their order, so that each has one.
    int next = nextPlace(effects);
    for (PlacedEffect& placed : effects) {
      if (!placed.place) {
        writePlace(*placed.effect, next);
        // Updates the list too, not just the attribute: `a` and `b` refer to its elements, and
        // their places are read right after. Swapping positions 0 and 2 of places 0, none, none
        // first gives 0, 1, 2, then 2, 1, 0.
        placed.place = next++;
      }
    }
  }
  int const aPlace = *a.place;
  int const bPlace = *b.place;
  writePlace(*a.effect, bPlace);
  writePlace(*b.effect, aPlace);
}

std::pair<std::shared_ptr<Effect>, int> EffectsAcrossHalves::removeEffect(
    std::shared_ptr<Effect const> effect) {
  if (effect == nullptr) {
    throw EffectValueException("trying to remove a null effect", effect);
  }
  // Counted while the effect is still in its half; afterwards it would not be found. The other
  // places stay as they are, so removing the middle of 0, 1, 2 leaves 0, 2, which sorts the same.
  int const position = positionOf(*effect);
  std::shared_ptr<Effect> removed = owningHalf(*effect).removeEffect(effect).first;
  return {std::move(removed), position};
}

std::pair<std::shared_ptr<Effect>, int> EffectsAcrossHalves::removeEffect(int position) {
  // The temporary list lives until the whole expression ends, so the reference from `placedAt` is
  // still valid when the pointer is copied.
  return removeEffect(std::shared_ptr<Effect const>(placedAt(unifiedEffects(), position).effect));
}

// The slot is an index within the owning half, not a unified position; it is what `restoreEffect`
// expects.
int EffectsAcrossHalves::effectSlot(std::shared_ptr<Effect const> const& effect) const {
  ProjectReadLock lock(projectMutex());
  if (effect == nullptr) {
    return -1;
  }
  Media const& half = owningHalf(*effect);
  for (int slot = 0, count = half.numEffects(); slot < count; ++slot) {
    if (half.effectAtIndex(slot) == effect) {
      return slot;
    }
  }
  return -1;
}

void EffectsAcrossHalves::restoreEffect(std::shared_ptr<Effect> effect, int slot) {
  std::shared_ptr<Media> const self = shared_from_this();
  if (effect == nullptr) {
    throw EffectValueException("trying to insert a null effect", effect);
  }
  // No place is written: the effect keeps the one it carries, which with the unchanged places of
  // the others brings back its unified position. The slot restores the listing order that settles
  // ties.
  owningHalf(*effect).insertEffect(effect, slot);
  effect->setParentEffectable(std::weak_ptr<Effectable>(self));
}

std::pair<std::shared_ptr<Effect>, int> EffectsAcrossHalves::withdrawEffect(
    std::shared_ptr<Effect const> effect) {
  if (effect == nullptr) {
    throw EffectValueException("trying to remove a null effect", effect);
  }
  // Counted and changed in place, with nothing listed, so that an undo needs no memory. The
  // places the insertion raised are those above the effect's own: each goes down by one.
  int const position = positionOf(*effect);
  std::optional<int> const place = placeOf(*effect);
  // Removal comes before the lowering, so if the half throws, no place has changed. Places 0, 1,
  // 2, 3 without the effect at 1 end as 0, 1, 2.
  std::shared_ptr<Effect> removed = owningHalf(*effect).removeEffect(effect).first;
  if (place) {
    lowerPlacesAbove(*place);
  }
  return {std::move(removed), position};
}

std::shared_ptr<Effect const> EffectsAcrossHalves::effectAtIndex(int position) const {
  ProjectReadLock lock(projectMutex());
  return placedAt(unifiedEffects(), position).effect;
}

std::shared_ptr<Effect> EffectsAcrossHalves::effectAtIndex(int position) {
  // Takes no lock of its own, unlike the const form.
  return placedAt(unifiedEffects(), position).effect;
}

int EffectsAcrossHalves::numEffects() const {
  ProjectReadLock lock(projectMutex());
  // Adds the halves' counts directly, with no need to read places or sort.
  return forwardedAudioMedia().numEffects() + forwardedVisualMedia().numEffects();
}

std::vector<std::shared_ptr<Effect const>> EffectsAcrossHalves::allEffects() const {
  ProjectReadLock lock(projectMutex());
  std::vector<PlacedEffect> const effects = unifiedEffects();
  std::vector<std::shared_ptr<Effect const>> all;
  all.reserve(effects.size());
  for (PlacedEffect const& placed : effects) {
    all.push_back(placed.effect);
  }
  return all;
}

}  // namespace Orvanta
