/*
 * Implements a media that belongs to no source and carries its own toc, quiz and ident. Two
 * editors point back at the object, and the rational one also shares trimStartSum_ by address, so
 * they are bound anew for each instance. Const reads of the editable state mostly take the
 * project's read lock, while the non-const getters take none. Copying is finished in clone, which
 * adds the edge modifications that the copy constructor leaves out.
 */
#include "orvanta/media/MixerEffect.h"

#include <ostream>
#include <utility>

#include "orvanta/effects/EdgeModifiableUtil.h"
#include "orvanta/media/StaticMediaState.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/sharedClone.h"

namespace Orvanta {

MixerEffect::MixerEffect(OrvTime duration, std::weak_ptr<ThreadSafe const> projectMutex)
    : MediaImpl(Range<OrvTime>(0, 1), 0.0, 1.0, projectMutex),
      trimStartSum_(0),
      editor_(this, nullptr),
      rationalEditor_(this, &trimStartSum_),
      ident_(std::make_shared<Attribute<std::string>>(std::string(), projectMutex)),
      projectMutex_(projectMutex),
      toc_(std::make_shared<LeftParameter<std::string>>(projectMutex, "toc", nullptr)),
      quiz_(std::make_shared<LeftParameter<std::string>>(projectMutex, "quiz", nullptr)) {
  // From the unit span to the asked duration, silently: nobody can watch a media being built.
  auto const quiet = subject().disableNotifies();
  // The argument is the amount to cut off, so a negative one lengthens: duration 30 gives
  // trimEnd(-29), and 1 + 29 = 30.
  MediaImpl::trimEnd(1 - duration);
}

// The editors are built on `this` and on the new trimStartSum_; copied from `other` they would go
// on pointing at the source. The attribute and both parameters are cloned so that the two objects
// can be edited apart.
MixerEffect::MixerEffect(MixerEffect const& other)
    : Media(other),
      MediaImpl(other),
      trimStartSum_(other.trimStartSum_),
      editor_(this, nullptr),
      rationalEditor_(this, &trimStartSum_),
      ident_(other.ident_->clone()),
      projectMutex_(other.projectMutex_),
      toc_(sharedClone(*other.toc_)),
      quiz_(sharedClone(*other.quiz_)) {}

MixerEffect::~MixerEffect() = default;

MixerEffect* MixerEffect::clone() const {
  // Held until the return, so the members and the edge modifications are copied from one state of
  // the project.
  ProjectReadLock lock(projectMutex_);
  // Frees the half-finished copy if copying an edge modification throws; release() then hands
  // ownership to the caller.
  std::unique_ptr<MixerEffect> copy(new MixerEffect(*this));
  // The copy is owned by no shared pointer yet: it must not report while it is completed.
  auto const quiet = copy->subject().disableNotifies();
  EdgeModifiableUtil::cloneLeftEdgeModifications(copy.get(), copy.get(), this);
  EdgeModifiableUtil::cloneRightEdgeModifications(copy.get(), copy.get(), this);
  return copy.release();
}

MediaEditor const* MixerEffect::mediaEditor() const {
  return &editor_;
}

MediaEditor* MixerEffect::mediaEditor() {
  return &editor_;
}

RationalMediaEditor const* MixerEffect::rationalMediaEditor() const {
  return &rationalEditor_;
}

RationalMediaEditor* MixerEffect::rationalMediaEditor() {
  return &rationalEditor_;
}

// Builds a new state object on each call, with the trim sum as it stands under the lock.
std::shared_ptr<MediaState> MixerEffect::state() const {
  ProjectReadLock lock(projectMutex_);
  return std::make_shared<StaticMediaState>(this, trimStartSum_);
}

// MediaDispatcher has no overload for this kind, so nothing is called back; code that passes a
// dispatcher must not count on an answer.
void MixerEffect::receiveDispatcher(MediaDispatcher* /*dispatcher*/) {}

void MixerEffect::receiveDispatcher(ConstMediaDispatcher* /*dispatcher*/) const {}

bool MixerEffect::isInstanceOf(std::shared_ptr<Source const> const& /*source*/) const {
  return false;
}

std::shared_ptr<Parameter<std::string>> MixerEffect::toc() {
  return toc_;
}

std::shared_ptr<Parameter<std::string>> MixerEffect::quiz() {
  return quiz_;
}

std::shared_ptr<Parameter<std::string> const> MixerEffect::toc() const {
  ProjectReadLock lock(projectMutex_);
  return toc_;
}

std::shared_ptr<Parameter<std::string> const> MixerEffect::quiz() const {
  ProjectReadLock lock(projectMutex_);
  return quiz_;
}

std::shared_ptr<Attribute<std::string> const> MixerEffect::identAttribute() const {
  return ident_;
}

std::shared_ptr<Attribute<std::string>> MixerEffect::identAttribute() {
  return ident_;
}

std::weak_ptr<ThreadSafe const> MixerEffect::projectMutex() const {
  return projectMutex_;
}

// Must stay equal to the number of parameters that parameterVector pushes.
int MixerEffect::numParameters() const {
  return 2;
}

std::unique_ptr<Parametric::ParameterVector> MixerEffect::parameterVector() const {
  auto parameters = std::make_unique<ParameterVector>(projectMutex());
  // In a const method these calls choose the const overloads, so the read lock is taken once for
  // each parameter and not across both.
  parameters->push_back(toc());
  parameters->push_back(quiz());
  return parameters;
}

// Maps media time into the media range, whatever the parameter: with range start 10 and scalar 2,
// time 6 gives 10 + 6 / 2 = 13. The scalar must not be zero.
RationalTime MixerEffect::toParameterTime(ParameterPointer const& /*parameter*/,
                                          SafeRational const& time) const {
  ProjectReadLock lock(projectMutex_);
  return RationalTime(rationalMediaRange().start + time / rationalScalar());
}

// Inverse of toParameterTime: with the same numbers, (13 - 10) * 2 = 6. A change to one formula
// needs the matching change in the other.
SafeRational MixerEffect::fromParameterTime(ParameterPointer const& /*parameter*/,
                                            RationalTime time) const {
  ProjectReadLock lock(projectMutex_);
  return (time.asRational() - rationalMediaRange().start) * rationalScalar();
}

int MixerEffect::numAttributes() const {
  return 1;
}

void MixerEffect::xmlName(XMLOptions& options) const {
  options.write("MixerEffect");
}

void MixerEffect::xmlAttributes(XMLOptions& options) const {
  MediaImpl::xmlAttributes(options);
  ProjectReadLock lock(projectMutex_);
  // The leading space separates this attribute from those the base has just written. The sum is
  // written as a double, so a fraction such as 1/3 is rounded.
  options.writeAttribute(" trimStartSum", trimStartSum_.asDouble(), XmlNumber::stream);
}

// Parameters without key frames are left out of the XML.
void MixerEffect::xmlOfParameters(XMLOptions& options, int indentation) const {
  if (toc_->numKeyFrames() > 0) {
    toc_->toXML(options, indentation, "name=\"toc\"");
  }
  if (quiz_->numKeyFrames() > 0) {
    quiz_->toXML(options, indentation, "name=\"quiz\"");
  }
}

void MixerEffect::xmlOfAttributes(XMLOptions& /*options*/, int /*indentation*/) const {}

}  // namespace Orvanta
