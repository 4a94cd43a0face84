/*
 * Carries a time down a chain of nested converters, from the outermost parent to the one asked
 * for, letting each apply its own conversion to the result of the one above. The chain is first
 * checked for cycles, because the descent is recursive and would not end on one. The whole-unit
 * variants wrap the rational conversions.
 */
#include "orvanta/effects/model/EffectTimeConverter.h"

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/RationalUtil.h"

namespace Orvanta {

namespace {

using Step = SafeRational (EffectTimeConverter::*)(SafeRational) const;

// Throws when following the parents from `converter` comes back to a converter already seen
// (tortoise and hare: no allocation, linear in the length of the chain).
void checkAcyclic(EffectTimeConverter const* converter) {
  EffectTimeConverter const* slow = converter;
  EffectTimeConverter const* fast = converter;
  // Testing the next parent as well makes the double step below valid. For A and B as each other's
  // parent, the pairs are B and A, then A and A, which throws.
  while (fast != nullptr && fast->timeConverterParent() != nullptr) {
    slow = slow->timeConverterParent();
    fast = fast->timeConverterParent()->timeConverterParent();
    if (slow == fast) {
      throw OrvantaException("time converter parents form a cycle");
    }
  }
}

// Applies `step` of every converter from the outermost parent down to `converter`.
SafeRational applyOutermostFirst(EffectTimeConverter const* converter, SafeRational t, Step step) {
  if (converter == nullptr) {
    return t;
  }
  // Recursing before applying the step gives the order. If the parent subtracts 10 and the child
  // doubles, 100 becomes 90 and then 180, not 190.
  SafeRational const parentTime = applyOutermostFirst(converter->timeConverterParent(), t, step);
  return (converter->*step)(parentTime);
}

}  // namespace

EffectTimeConverter::~EffectTimeConverter() = default;

EffectTimeConverter* EffectTimeConverter::storedTimeConverterParent() const {
  return timeConverterParent();
}

bool EffectTimeConverter::holdsMedia() const {
  return false;
}

OrvTime EffectTimeConverter::parentTimeToEffectOrvTime(OrvTime t) const {
  return RationalUtil::toOrvTime(parentTimeToEffectTime(SafeRational(t)));
}

OrvTime EffectTimeConverter::parentTimeToThisOrvTime(OrvTime t) const {
  return RationalUtil::toOrvTime(parentTimeToThisTime(SafeRational(t)));
}

OrvTime EffectTimeConverter::clippingParentTimeToThisOrvTime(OrvTime t) const {
  return RationalUtil::toOrvTime(clippingParentTimeToThisTime(SafeRational(t)));
}

SafeRational EffectTimeConverter::recursiveFromGlobalToParametricTime(
    EffectTimeConverter const* converter, SafeRational t) {
  // Has to precede the recursion, which has no other guard against a cycle. A null converter
  // passes and returns `t` unchanged.
  checkAcyclic(converter);
  return applyOutermostFirst(converter, t, &EffectTimeConverter::parentTimeToThisTime);
}

SafeRational EffectTimeConverter::clippingRecursiveFromGlobalToParametricTime(
    EffectTimeConverter const* converter, SafeRational t) {
  checkAcyclic(converter);
  return applyOutermostFirst(converter, t, &EffectTimeConverter::clippingParentTimeToThisTime);
}

}  // namespace Orvanta
