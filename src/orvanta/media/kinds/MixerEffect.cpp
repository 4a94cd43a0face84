/*
 * Implements a media with only a time span, two text parameters and a running sum of start trims.
 * The static editors work on that sum through a pointer handed over at construction, and the
 * snapshots and the written attributes read the same field. Timing and effects come from the
 * shared media base.
 */
#include "orvanta/media/kinds/MixerEffect.h"

#include <ostream>
#include <utility>

#include "orvanta/media/core/StaticMediaState.h"
#include "orvanta/media/core/detail/MediaLength.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

MixerEffect::MixerEffect(OrvTime duration, std::weak_ptr<ThreadSafe const> projectMutex)
    : MediaImpl(Range<OrvTime>(0, 1), 0.0, 1.0, projectMutex),
      StaticEditors(this, &trimStartSum_),
      trimStartSum_(0) {
  detail::requireMediaDuration(duration);
  // From the unit span to the asked duration, silently: nobody can watch a media being built.
  auto const quiet = disableNotifies();
  // The base trim takes its offset off the end, so a negative one lengthens: a duration of 50
  // gives 1 - 50 = -49, moving the end from 1 to 50.
  MediaImpl::trimEnd(1 - duration);
}

// The editors are built anew on this object's own sum; copied ones would go on changing the
// original's.
MixerEffect::MixerEffect(MixerEffect const& other)
    : Media(other),
      MediaImpl(other),
      MediaMarkers(other),
      StaticEditors(this, &trimStartSum_),
      trimStartSum_(other.trimStartSum_) {}

MixerEffect::~MixerEffect() = default;

MixerEffect* MixerEffect::clone() const {
  return cloneCarryingEdgeModifications([this] { return new MixerEffect(*this); });
}

std::shared_ptr<MediaState> MixerEffect::state() const {
  ProjectReadLock lock(projectMutex());
  return std::make_shared<StaticMediaState>(this, trimStartSum_);
}

void MixerEffect::receiveDispatcher(MediaDispatcher* /*dispatcher*/) {}

void MixerEffect::receiveDispatcher(ConstMediaDispatcher* /*dispatcher*/) const {}

int MixerEffect::numParameters() const {
  // Has to match what `addTocAndQuiz` puts in the vector.
  return 2;
}

std::unique_ptr<Parametric::ParameterVector> MixerEffect::parameterVector() const {
  auto parameters = std::make_unique<ParameterVector>(projectMutex());
  addTocAndQuiz(parameters.get());
  return parameters;
}

void MixerEffect::xmlName(XMLOptions& options) const {
  options.writeName("MixerEffect");
}

void MixerEffect::xmlAttributes(XMLOptions& options) const {
  MediaImpl::xmlAttributes(options);
  ProjectReadLock lock(projectMutex());
  options.attribute("trimStartSum", trimStartSum_.asDouble(), XmlNumber::stream);
}

void MixerEffect::xmlOfParameters(XMLOptions& options, int indentation) const {
  xmlOfTocAndQuiz(options, indentation);
}

}  // namespace Orvanta
