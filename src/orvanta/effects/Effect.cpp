/*
 * Implements the base of effects: a name, a parameter range, metadata, edge modifications and a
 * weak link to the parent. Time conversions are passed to the parent when it is `Parametric`, and
 * otherwise leave the time as it is. Start, end and duration are derived from the parameter range,
 * and the edge modification store reads that duration back to fit its lengths. Setters of the
 * range and the edge modifications change the state first and then notify observers; they take no
 * lock themselves.
 */
#include "orvanta/effects/Effect.h"

#include <limits>
#include <ostream>
#include <utility>

#include "orvanta/effects/Effectable.h"
#include "orvanta/foundation/detail/SaturatedTime.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/parameters/ParameterInterface.h"

namespace Orvanta {

namespace {

// Reported as the end and the duration of an effect whose range has no positive duration.
constexpr OrvTime kNoEnd = std::numeric_limits<OrvTime>::max();

// The time truncated toward zero to whole units; times beyond the 64-bit range give its
// limits.
OrvTime truncated(RationalTime const& time) {
  return detail::saturatedTime(time.asDouble());
}

}  // namespace

// The range of an effect that was given none. Its duration of -1 means that it has no end, as
// `containsParameterTime` and `endTime` read it. The XML output compares against this value to
// decide whether to write a range.
Range<RationalTime> const& Effect::defaultParameterRange() {
  static Range<RationalTime> const range(RationalTime(-134217728), RationalTime(-1));
  return range;
}

Effect::Effect(std::weak_ptr<ThreadSafe const> projectMutex)
    : Effect(std::string(), std::move(projectMutex)) {}

Effect::Effect(std::string name, std::weak_ptr<ThreadSafe const> projectMutex)
    : name_(std::move(name)),
      projectMutex_(std::move(projectMutex)),
      parameterRange_(defaultParameterRange()),
      edgeMods_(DefaultEdgeModifiable::create(this, this, nullptr)) {}

// Copies the name, project mutex, metadata and range. The parent and the time converter are not
// carried over, so the copy has to be attached on its own.
Effect::Effect(Effect const& other)
    : SubProject(other),
      Cloneable(other),
      Parametric(other),
      EdgeModifiable(other),
      Subject(other),
      Temporal(other),
      std::enable_shared_from_this<Effect>(other),
      name_(other.name_),
      projectMutex_(other.projectMutex_),
      metaData_(cloneMetaData(other.currentMetaData())),
      parameterRange_(other.parameterRange_),
      edgeMods_(DefaultEdgeModifiable::create(this, this, nullptr)) {}

Effect::~Effect() = default;

std::string const& Effect::name() const {
  ReadWriteMutex::ScopedReadLock lock(*mutex());
  return name_;
}

std::weak_ptr<Effectable> Effect::parentEffectable() const {
  return parent_;
}

void Effect::setParentEffectable(std::weak_ptr<Effectable> parent) {
  // The link is weak, so an effect does not keep its parent alive.
  parent_ = std::move(parent);
}

void Effect::setEffectTimeConverter(EffectTimeConverter* converter) {
  // Only the pointer is kept and no ownership is taken.
  timeConverter_ = converter;
}

// Returns a copy made under the read lock, so that start and duration belong together.
Range<RationalTime> Effect::parameterRange() const {
  ReadWriteMutex::ScopedReadLock lock(*mutex());
  return parameterRange_;
}

void Effect::setParameterRange(Range<RationalTime> const& range) {
  parameterRange_.start = range.start;
  parameterRange_.duration = range.duration;
  // Reported once, after both parts are set, so observers do not meet a new start with an old
  // duration.
  reportChanged();
}

bool Effect::containsParameterTime(RationalTime t) const {
  // Read once, so that both tests below use the same range.
  Range<RationalTime> const range = parameterRange();
  // The end is exclusive: start 10 with duration 5 contains 10 and 14 but not 15.
  if (range.start <= t && t < range.start + range.duration) {
    return true;
  }
  // With duration -1 the test above cannot succeed, as it would need a time before start - 1 and
  // not before start. Here every time from the start onwards counts as inside.
  return t >= range.start && range.duration == RationalTime(-1);
}

std::weak_ptr<ThreadSafe const> Effect::projectMutex() const {
  return projectMutex_;
}

void Effect::generateMetaDataMap() const {
  // Replaces a map that is already there, which ends the validity of pointers obtained from
  // `metaDataPtr`.
  metaData_ = std::make_unique<MetaDataMap>();
}

SubProject::MetaDataMap* Effect::metaDataPtr() const {
  return metaData_.get();
}

void Effect::xmlName(XMLOptions& options) const {
  options.outStream() << "Effect";
}

void Effect::xmlAttributes(XMLOptions& options) const {
  Range<RationalTime> const range = parameterRange();
  // The default range is left out of the XML. The space after the closing quote separates this
  // attribute from whatever follows.
  if (range != defaultParameterRange()) {
    options.outStream() << "range=\"" << range << "\" ";
  }
}

void Effect::xmlBody(XMLOptions& options, int indentation) const {
  std::ostream& out = options.outStream();
  std::string const indent = genIndent(indentation);
  out << indent << "<Parameters>\n";
  // The enclosing element is written even when there are no parameters; each parameter is indented
  // one level deeper.
  for (ParameterInterface const* parameter : parameterList()) {
    parameter->toXML(options, indentation + 1, std::string());
  }
  out << indent << "</Parameters>\n";
  metaDataXML(options, indentation);
}

int Effect::numParameters() const {
  return 0;
}

RationalTime Effect::toParameterTime(ParameterPointer const& parameter,
                                     SafeRational const& time) const {
  ReadWriteMutex::ScopedReadLock lock(*mutex());
  // The local shared pointer keeps the parent alive during the call. An expired parent, or one
  // that is not `Parametric`, leads to the plain conversion below.
  if (auto const parent = parametricParent()) {
    return parent->toParameterTime(parameter, time);
  }
  return RationalTime(time);
}

SafeRational Effect::fromParameterTime(ParameterPointer const& parameter, RationalTime time) const {
  ReadWriteMutex::ScopedReadLock lock(*mutex());
  if (auto const parent = parametricParent()) {
    return parent->fromParameterTime(parameter, time);
  }
  return time.asRational();
}

SafeRational Effect::fromGlobalToParametricTime(SafeRational const& time) const {
  ReadWriteMutex::ScopedReadLock lock(*mutex());
  if (auto const parent = parametricParent()) {
    return parent->fromGlobalToParametricTime(time);
  }
  return time;
}

SafeRational Effect::clippingFromGlobalToParametricTime(SafeRational const& time) const {
  // No clipping is applied at this level; the answer equals that of the ordinary conversion.
  return fromGlobalToParametricTime(time);
}

void Effect::setLeftEdgeModificationLength(std::string const& group, SafeRational length) {
  // The store may throw, in which case observers are not told of a change.
  edgeMods_->setLeftEdgeModificationLength(group, length);
  reportChanged();
}

void Effect::setRightEdgeModificationLength(std::string const& group, SafeRational length) {
  edgeMods_->setRightEdgeModificationLength(group, length);
  reportChanged();
}

SafeRational Effect::leftEdgeModificationLength(std::string const& group) const {
  // The store asks this effect for its `duration`, which takes the read lock through
  // `parameterRange`.
  return edgeMods_->leftEdgeModificationLength(group);
}

SafeRational Effect::rightEdgeModificationLength(std::string const& group) const {
  return edgeMods_->rightEdgeModificationLength(group);
}

std::vector<EdgeModification> Effect::leftEdgeModifications(std::string const& group) const {
  return edgeMods_->leftEdgeModifications(group);
}

std::vector<EdgeModification> Effect::rightEdgeModifications(std::string const& group) const {
  return edgeMods_->rightEdgeModifications(group);
}

std::span<EdgeModification const> Effect::storedLeftEdgeModifications(
    std::string const& group) const {
  return edgeMods_->storedLeftEdgeModifications(group);
}

std::span<EdgeModification const> Effect::storedRightEdgeModifications(
    std::string const& group) const {
  return edgeMods_->storedRightEdgeModifications(group);
}

void Effect::addLeftEdgeModification(std::string const& group,
                                     EdgeModification const& modification) {
  edgeMods_->addLeftEdgeModification(group, modification);
  reportChanged();
}

void Effect::addRightEdgeModification(std::string const& group,
                                      EdgeModification const& modification) {
  edgeMods_->addRightEdgeModification(group, modification);
  reportChanged();
}

EdgeModification Effect::removeLeftEdgeModification(
    std::string const& group, std::shared_ptr<Parameter<double> const> parameter) {
  // Held in a local so that observers are notified once the modification is gone from the list.
  EdgeModification removed = edgeMods_->removeLeftEdgeModification(group, std::move(parameter));
  reportChanged();
  return removed;
}

EdgeModification Effect::removeRightEdgeModification(
    std::string const& group, std::shared_ptr<Parameter<double> const> parameter) {
  EdgeModification removed = edgeMods_->removeRightEdgeModification(group, std::move(parameter));
  reportChanged();
  return removed;
}

std::shared_ptr<std::vector<std::string>> Effect::edgeModGroupNames() const {
  return edgeMods_->edgeModGroupNames();
}

OrvTime Effect::startTime() const {
  return truncated(parameterRange().start);
}

OrvTime Effect::endTime() const {
  Range<RationalTime> const range = parameterRange();
  // Adds first and truncates once, so the end can differ from `startTime` plus `duration`: start
  // 2.5 and duration 2.5 give an end of 5, while the truncated parts, 2 and 2, add up to 4.
  return range.duration > RationalTime(0) ? truncated(range.start + range.duration) : kNoEnd;
}

OrvTime Effect::duration() const {
  Range<RationalTime> const range = parameterRange();
  // A duration of zero or less gives `kNoEnd`; such a large limit leaves ordinary edge lengths as
  // they were stored.
  return range.duration > RationalTime(0) ? truncated(range.duration) : kNoEnd;
}

void Effect::reportChanged() const {
  // Uses `weak_from_this`, which yields an empty reference when no shared pointer owns the effect,
  // where `shared_from_this` would throw.
  Subject::reportChange(weak_from_this());
}

std::shared_ptr<Parametric const> Effect::parametricParent() const {
  // Null when the parent is gone or is not `Parametric`; otherwise the result shares ownership, so
  // the parent survives while the caller uses it.
  return std::dynamic_pointer_cast<Parametric const>(parent_.lock());
}

}  // namespace Orvanta
