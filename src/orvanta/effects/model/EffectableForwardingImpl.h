/*
 * Forwards list edits and reads to the holder's effect list and adds what a bare list lacks: a
 * veto, wiring hooks, change reports and read locks. An edit that takes in or lets go of an effect
 * runs in a fixed order: any veto, the list's own checks and change, the hook, then the report, so
 * whoever is told of the change finds the effect already wired or released. An exception at one
 * step skips the later ones. Locks are chosen at compile time from `kReads`.
 */
#pragma once

#include <utility>

#include "orvanta/effects/model/Effect.h"
#include "orvanta/effects/model/EffectableForwarding.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/detail/PolicyFlags.h"
#include "orvanta/model/detail/ReadLockIf.h"

namespace Orvanta {

template <typename Holder, EffectableReads kReads>
ORVANTA_EXPORT EffectableForwarding<Holder, kReads>::EffectableForwarding() = default;

template <typename Holder, EffectableReads kReads>
ORVANTA_EXPORT EffectableForwarding<Holder, kReads>::EffectableForwarding(
    EffectableForwarding const& other)
    : effects_(other.effects_) {}

template <typename Holder, EffectableReads kReads>
ORVANTA_EXPORT EffectableForwarding<Holder, kReads>::~EffectableForwarding() = default;

template <typename Holder, EffectableReads kReads>
int EffectableForwarding<Holder, kReads>::addEffect(std::shared_ptr<Effect> effect) {
  // Must come before the store: once the list holds the effect, a refusal would leave it in place
  // and unreported.
  checkCanTakeEffect();
  // Passed as a copy, not moved, since the effect is dereferenced below; a null one has already
  // thrown inside the list by then.
  int const index = effects_.addEffect(effect);
  effectTaken(*effect);
  holder().reportChange();
  return index;
}

template <typename Holder, EffectableReads kReads>
void EffectableForwarding<Holder, kReads>::insertEffect(std::shared_ptr<Effect> effect, int index) {
  checkCanTakeEffect();
  effects_.insertEffect(effect, index);
  effectTaken(*effect);
  holder().reportChange();
}

template <typename Holder, EffectableReads kReads>
void EffectableForwarding<Holder, kReads>::swapEffectOrder(int first, int second) {
  // No hook runs: the same effects stay held and only their order differs.
  effects_.swapEffectOrder(first, second);
  holder().reportChange();
}

template <typename Holder, EffectableReads kReads>
std::pair<std::shared_ptr<Effect>, int> EffectableForwarding<Holder, kReads>::removeEffect(
    int index) {
  // The pair keeps a share of the effect after the list drops it, so the reference given to the
  // hook stays valid.
  std::pair<std::shared_ptr<Effect>, int> removed = effects_.removeEffect(index);
  effectReleased(*removed.first);
  holder().reportChange();
  return removed;
}

template <typename Holder, EffectableReads kReads>
std::pair<std::shared_ptr<Effect>, int> EffectableForwarding<Holder, kReads>::removeEffect(
    std::shared_ptr<Effect const> effect) {
  std::pair<std::shared_ptr<Effect>, int> removed = effects_.removeEffect(std::move(effect));
  effectReleased(*removed.first);
  holder().reportChange();
  return removed;
}

template <typename Holder, EffectableReads kReads>
std::shared_ptr<Effect const> EffectableForwarding<Holder, kReads>::effectAtIndex(int index) const {
  // The lock lives until the result has been copied out, so the list is not read after its
  // release.
  detail::ReadLockIf<detail::holds(kReads, EffectableReads::kEffectAtIndex)> const lock(holder());
  return effects_.effectAtIndex(index);
}

template <typename Holder, EffectableReads kReads>
std::shared_ptr<Effect> EffectableForwarding<Holder, kReads>::effectAtIndex(int index) {
  return effects_.effectAtIndex(index);
}

template <typename Holder, EffectableReads kReads>
int EffectableForwarding<Holder, kReads>::numEffects() const {
  detail::ReadLockIf<detail::holds(kReads, EffectableReads::kNumEffects)> const lock(holder());
  return effects_.numEffects();
}

template <typename Holder, EffectableReads kReads>
std::vector<std::shared_ptr<Effect const>> EffectableForwarding<Holder, kReads>::allEffects()
    const {
  detail::ReadLockIf<detail::holds(kReads, EffectableReads::kAllEffects)> const lock(holder());
  return effects_.allEffects();
}

template <typename Holder, EffectableReads kReads>
void EffectableForwarding<Holder, kReads>::checkCanTakeEffect() const {}

template <typename Holder, EffectableReads kReads>
void EffectableForwarding<Holder, kReads>::effectTaken(Effect& /*effect*/) {}

template <typename Holder, EffectableReads kReads>
void EffectableForwarding<Holder, kReads>::effectReleased(Effect& /*effect*/) {}

}  // namespace Orvanta
