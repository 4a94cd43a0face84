/*
 * Stores effects in a vector and checks arguments before touching it, so that a rejected edit
 * leaves the list as it was. Indices are positions in the vector, so an insertion or removal
 * shifts later entries and a remembered index can go stale. Pointer identity, not equal content,
 * decides which effect is meant. Copying the list clones its effects, while reads and removals
 * hand out the stored objects themselves.
 */
#include "orvanta/effects/model/VectorEffectable.h"

#include <algorithm>

#include "orvanta/effects/model/Effect.h"
#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/ValueException.h"

namespace Orvanta {

namespace {

using EffectValueException = ValueException<std::shared_ptr<Effect const>>;

}  // namespace

VectorEffectable::VectorEffectable() = default;

VectorEffectable::VectorEffectable(VectorEffectable const& other) {
  effects_.reserve(other.effects_.size());
  for (std::shared_ptr<Effect> const& effect : other.effects_) {
    // Each entry is cloned separately, so an effect held twice becomes two distinct objects in the
    // copy.
    effects_.push_back(std::shared_ptr<Effect>(effect->clone()));
  }
}

VectorEffectable::~VectorEffectable() = default;

VectorEffectable* VectorEffectable::clone() const {
  return new VectorEffectable(*this);
}

int VectorEffectable::addEffect(std::shared_ptr<Effect> effect) {
  if (effect == nullptr) {
    throw EffectValueException("trying to add a null effect", effect);
  }
  effects_.push_back(std::move(effect));
  return numEffects() - 1;
}

void VectorEffectable::insertEffect(std::shared_ptr<Effect> effect, int index) {
  if (effect == nullptr) {
    throw EffectValueException("trying to insert a null effect", effect);
  }
  // One past the last entry is allowed: with 3 effects, index 3 appends and 4 throws.
  if (index < 0 || index > numEffects()) {
    throw IndexException(index);
  }
  effects_.insert(effects_.begin() + index, std::move(effect));
}

void VectorEffectable::swapEffectOrder(int first, int second) {
  checkIndex(first);
  // Both indices are checked before the swap, so a bad second one leaves the order alone.
  checkIndex(second);
  std::swap(effects_[static_cast<std::size_t>(first)], effects_[static_cast<std::size_t>(second)]);
}

std::pair<std::shared_ptr<Effect>, int> VectorEffectable::removeEffect(int index) {
  checkIndex(index);
  auto const position = effects_.begin() + index;
  // Moved out before the erase destroys the entry: removing index 1 from [A, B, C] returns B and
  // leaves [A, C].
  std::shared_ptr<Effect> removed = std::move(*position);
  effects_.erase(position);
  return {std::move(removed), index};
}

std::pair<std::shared_ptr<Effect>, int> VectorEffectable::removeEffect(
    std::shared_ptr<Effect const> effect) {
  if (effect == nullptr) {
    throw EffectValueException("trying to remove a null effect", effect);
  }
  auto const found = std::find_if(effects_.begin(), effects_.end(),
                                  [&](auto const& held) { return held == effect; });
  if (found == effects_.end()) {
    throw EffectValueException("effect to remove isn't found", effect);
  }
  // Computed before the erase, which invalidates `found`.
  int const index = static_cast<int>(found - effects_.begin());
  std::shared_ptr<Effect> removed = std::move(*found);
  effects_.erase(found);
  return {std::move(removed), index};
}

std::shared_ptr<Effect const> VectorEffectable::effectAtIndex(int index) const {
  checkIndex(index);
  return effects_[static_cast<std::size_t>(index)];
}

std::shared_ptr<Effect> VectorEffectable::effectAtIndex(int index) {
  checkIndex(index);
  return effects_[static_cast<std::size_t>(index)];
}

int VectorEffectable::numEffects() const {
  return static_cast<int>(effects_.size());
}

std::vector<std::shared_ptr<Effect const>> VectorEffectable::allEffects() const {
  return {effects_.begin(), effects_.end()};
}

void VectorEffectable::checkIndex(int index) const {
  // An empty list rejects every index, 0 included.
  if (index < 0 || index >= numEffects()) {
    throw IndexException(index);
  }
}

}  // namespace Orvanta
