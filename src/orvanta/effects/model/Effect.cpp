/*
 * Holds the state and behaviour that concrete effects share: a name, a parameter range, a weak
 * link to the parent and a borrowed time converter. Time conversions look up the parent under the
 * project's read lock and hand the work to it, falling back to the unchanged time. The whole-unit
 * times are derived from the parameter range on each call and never stored. Subclasses supply the
 * parameter list, which the XML body writes out.
 */
#include "orvanta/effects/model/Effect.h"

#include <limits>
#include <utility>

#include "orvanta/effects/edges/EdgeModifiableForwardingImpl.h"
#include "orvanta/effects/model/Effectable.h"
#include "orvanta/foundation/detail/SaturatedTime.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/XmlElement.h"
#include "orvanta/parameters/ParameterInterface.h"

namespace Orvanta {

namespace {

// Stands for "no end" and is the largest value of the type, so adding a positive offset to it
// overflows; test for it before calculating.
constexpr OrvTime kNoEnd = std::numeric_limits<OrvTime>::max();

// The time truncated toward zero to whole units; times beyond the 64-bit range give its
// limits.
OrvTime truncated(RationalTime time) {
  // Truncation moves negative times up: 5/2 gives 2 and -5/2 gives -2.
  return detail::saturatedTime(time.asDouble());
}

}  // namespace

Range<RationalTime> const& Effect::defaultParameterRange() {
  // Built on the first call, so it is ready even when another static object's initialisation asks
  // for it. The duration -1 is a marker for "no end", not a length.
  static Range<RationalTime> const range(RationalTime(-134217728), RationalTime(-1));
  return range;
}

Effect::Effect(std::weak_ptr<ThreadSafe const> projectMutex)
    : Effect(std::string(), std::move(projectMutex)) {}

Effect::Effect(std::string name, std::weak_ptr<ThreadSafe const> projectMutex)
    : MetaDataOwner(std::move(projectMutex)),
      EdgeModifiableForwarding(this, this),
      name_(std::move(name)),
      parameterRange_(defaultParameterRange()) {}

// The forwarding base is given the copy's own `this`, not copied from `other`, so that it works on
// the new effect instead of the source. The fields of `other` are read without a lock, so the
// caller has to keep writers out.
Effect::Effect(Effect const& other)
    : MetaDataOwner(other),
      Cloneable(other),
      ProjectParametric(other),
      EdgeModifiableForwarding(this, this),
      Subject(other),
      Temporal(other),
      std::enable_shared_from_this<Effect>(other),
      name_(other.name_),
      parameterRange_(other.parameterRange_) {
  copyMetaDataOf(other);
}

Effect::~Effect() = default;

std::string const& Effect::name() const {
  ProjectReadLock lock(projectMutex());
  return name_;
}

std::weak_ptr<Effectable> Effect::parentEffectable() const {
  return parent_;
}

void Effect::setParentEffectable(std::weak_ptr<Effectable> parent) {
  parent_ = std::move(parent);
}

void Effect::setEffectTimeConverter(EffectTimeConverter* converter) {
  // Only the pointer is kept, so whoever set it has to replace it before the converter is
  // destroyed.
  timeConverter_ = converter;
}

Range<RationalTime> Effect::parameterRange() const {
  ProjectReadLock lock(projectMutex());
  return parameterRange_;
}

void Effect::setParameterRange(Range<RationalTime> const& range) {
  parameterRange_.start = range.start;
  parameterRange_.duration = range.duration;
  // Comes last so that observers notified at once already read the new range.
  reportChange();
}

bool Effect::containsParameterTime(RationalTime t) const {
  Range<RationalTime> const range = parameterRange();
  // With start 10 and duration 5, the times 10 and 14 are inside and 15 is not.
  if (range.start <= t && t < range.start + range.duration) {
    return true;
  }
  // With start 10 and duration -1 the test above asks for 10 <= t < 9 and always fails, so the
  // open range is decided here.
  return t >= range.start && range.duration == RationalTime(-1);
}

void Effect::xmlName(XMLOptions& options) const {
  options.writeName("Effect");
}

void Effect::xmlAttributes(XMLOptions& options) const {
  Range<RationalTime> const range = parameterRange();
  // A missing attribute therefore means the default range, and changing that default changes what
  // such XML stands for.
  if (range != defaultParameterRange()) {
    options.attribute("range", range);
    options.writeSpacer();
  }
}

void Effect::xmlBody(XMLOptions& options, int indentation) const {
  {
    XmlElement parameters(options, indentation, "Parameters");
    int const inner = parameters.body();
    for (ParameterInterface const* parameter : parameterList()) {
      parameter->toXML(options, inner, std::string());
    }
  }
  metaDataXML(options, indentation);
}

int Effect::numParameters() const {
  return 0;
}

RationalTime Effect::toParameterTime(ParameterPointer const& parameter, SafeRational time) const {
  ProjectReadLock lock(projectMutex());
  // The lock covers both the lookup and the conversion, and the shared pointer keeps the parent
  // alive until the call returns.
  if (auto const parent = parametricParent()) {
    return parent->toParameterTime(parameter, time);
  }
  return RationalTime(time);
}

SafeRational Effect::fromParameterTime(ParameterPointer const& parameter, RationalTime time) const {
  ProjectReadLock lock(projectMutex());
  if (auto const parent = parametricParent()) {
    return parent->fromParameterTime(parameter, time);
  }
  return time.asRational();
}

SafeRational Effect::fromGlobalToParametricTime(SafeRational time) const {
  ProjectReadLock lock(projectMutex());
  if (auto const parent = parametricParent()) {
    return parent->fromGlobalToParametricTime(time);
  }
  return time;
}

SafeRational Effect::clippingFromGlobalToParametricTime(SafeRational time) const {
  return fromGlobalToParametricTime(time);
}

OrvTime Effect::startTime() const {
  return truncated(parameterRange().start);
}

OrvTime Effect::endTime() const {
  Range<RationalTime> const range = parameterRange();
  return range.duration > RationalTime(0) ? truncated(range.start + range.duration) : kNoEnd;
}

OrvTime Effect::duration() const {
  Range<RationalTime> const range = parameterRange();
  // Each value is truncated separately, so they need not add up: start 5/2 and duration 5/2 give
  // start 2, duration 2 and end 5.
  return range.duration > RationalTime(0) ? truncated(range.duration) : kNoEnd;
}

void Effect::reportChange() const {
  // The weak pointer is simply empty when no shared pointer owns the effect, where
  // `shared_from_this` would throw.
  Subject::reportChange(weak_from_this());
}

std::shared_ptr<Parametric const> Effect::parametricParent() const {
  // An expired parent locks to null, and the cast of null is null, so one test by the caller
  // covers both cases.
  return std::dynamic_pointer_cast<Parametric const>(parent_.lock());
}

// Matches the `extern template` declaration in the header; without it, users of the class would
// fail to link.
template class EdgeModifiableForwarding<Effect, EdgeModifiableReads::kNone>;
template class ValueException<std::shared_ptr<Effect const>>;

}  // namespace Orvanta
