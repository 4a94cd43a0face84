/*
 * Supplies the identity time mapping for a part of the composition tree, along with its ident and
 * metadata. Local conversions hand the time straight back, while those from global time start at
 * this object and leave the walk through the converter parents to `EffectTimeConverter`. That walk
 * uses the parent pointer the owner has set, so the pointer must be kept up to date as the object
 * changes owner.
 */
#include "orvanta/timeline/NestedSubTimeline.h"

#include <utility>

#include "orvanta/model/Attribute.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ProjectReadLock.h"

namespace Orvanta {

// Bases are built before members, so `SubTimeline` has taken its copy of `projectMutex` before the
// ident moves it away.
NestedSubTimeline::NestedSubTimeline(std::weak_ptr<ThreadSafe const> projectMutex)
    : SubTimeline(projectMutex),
      ident_(std::make_shared<Attribute<std::string>>(std::string(), std::move(projectMutex))) {}

// `timeConverterParent_` is left out of the list on purpose of its null initialiser: a copied
// pointer would tie the copy to the original's owner.
NestedSubTimeline::NestedSubTimeline(NestedSubTimeline const& other)
    : SubTimeline(other),
      EffectTimeConverter(other),
      ident_(other.ident_->clone()),
      metaData_(cloneMetaData(other.currentMetaData())) {}

NestedSubTimeline::~NestedSubTimeline() = default;

// ---- Time

SafeRational NestedSubTimeline::parentTimeToEffectTime(SafeRational t) const {
  return t;
}

SafeRational NestedSubTimeline::parentTimeToThisTime(SafeRational t) const {
  return t;
}

SafeRational NestedSubTimeline::clippingParentTimeToThisTime(SafeRational t) const {
  return t;
}

EffectTimeConverter* NestedSubTimeline::timeConverterParent() const {
  return timeConverterParent_;
}

void NestedSubTimeline::setTimeConverterParent(EffectTimeConverter* parent) {
  timeConverterParent_ = parent;
}

SafeRational NestedSubTimeline::fromGlobalToParametricTime(SafeRational time) const {
  // One lock spans the whole recursion, so all levels are converted against the same state of the
  // project, provided that writers hold its write lock.
  ProjectReadLock lock(projectMutex());
  return EffectTimeConverter::recursiveFromGlobalToParametricTime(this, time);
}

SafeRational NestedSubTimeline::clippingFromGlobalToParametricTime(SafeRational time) const {
  ProjectReadLock lock(projectMutex());
  return EffectTimeConverter::clippingRecursiveFromGlobalToParametricTime(this, time);
}

RationalTime NestedSubTimeline::toParameterTime(ParameterPointer const& /*parameter*/,
                                                SafeRational time) const {
  ProjectReadLock lock(projectMutex());
  return RationalTime(time);
}

SafeRational NestedSubTimeline::fromParameterTime(ParameterPointer const& /*parameter*/,
                                                  RationalTime time) const {
  ProjectReadLock lock(projectMutex());
  return time.asRational();
}

// Agrees with the unchanged conversions above: a scale other than 1 here would contradict them.
SafeRational NestedSubTimeline::rationalScalar() const {
  return SafeRational(1);
}

int NestedSubTimeline::numParameters() const {
  return 0;
}

// A caller that keeps this list keeps the project read-locked, even though the list is empty.
std::unique_ptr<Parametric::ParameterVector> NestedSubTimeline::parameterVector() const {
  return std::make_unique<ParameterVector>(projectMutex());
}

// ---- Identity, project, metadata

std::shared_ptr<Attribute<std::string> const> NestedSubTimeline::identAttribute() const {
  return ident_;
}

std::shared_ptr<Attribute<std::string>> NestedSubTimeline::identAttribute() {
  return ident_;
}

// Can fill the slot from a const method because `metaData_` is mutable.
void NestedSubTimeline::generateMetaDataMap() const {
  metaData_.make();
}

SubProject::MetaDataMap* NestedSubTimeline::metaDataPtr() const {
  return metaData_.get();
}

// ---- XML

void NestedSubTimeline::xmlAttributes(XMLOptions& /*options*/) const {}

}  // namespace Orvanta
