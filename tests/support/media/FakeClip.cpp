/*
 * Implements a small media whose kind, fixed at construction, decides which editors it gets and
 * what its snapshots hold. The clip owns two running sums of start trims and gives the editors
 * their addresses; the exact sum goes into a still's snapshot, the other shifts parameter time.
 * Copying happens in two stages: the copy constructor rebuilds everything that points back at the
 * clip, then `clone` adds the edge modifications.
 */
#include "support/media/FakeClip.h"

#include "orvanta/effects/edges/EdgeModifiableUtil.h"
#include "orvanta/media/core/StaticMediaState.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta::testing {

std::shared_ptr<FakeClip> FakeClip::create(std::weak_ptr<ThreadSafe const> project,
                                           Range<OrvTime> const& mediaRange, double minMediaStart,
                                           double maxMediaEnd, Kind kind) {
  return std::make_shared<FakeClip>(std::move(project), mediaRange, minMediaStart, maxMediaEnd,
                                    kind);
}

FakeClip::FakeClip(std::weak_ptr<ThreadSafe const> project, Range<OrvTime> const& mediaRange,
                   double minMediaStart, double maxMediaEnd, Kind kind)
    : MediaImpl(mediaRange, minMediaStart, maxMediaEnd, project),
      kind_(kind),
      editors_(kind, this, &orvTrimStartSum_, &trimStartSum_),
      ident_(std::make_shared<Attribute<std::string>>(std::string(), project)),
      opacity_(std::make_shared<InterpolatingParam<double>>(project, "opacity", this)) {
  // One key frame at time 0 gives the opacity its starting value of 1.0.
  opacity_->setKeyFrame(RationalTime(0), 1.0, RationalTime(0));
}

// The sums are copied by value, but the editors are built on this clip's own sums, so trimming the
// copy leaves `other` alone. The ident is likewise a new attribute with the same value, not a
// shared one.
FakeClip::FakeClip(FakeClip const& other)
    : Media(other),
      MediaImpl(other),
      kind_(other.kind_),
      trimStartSum_(other.trimStartSum_),
      orvTrimStartSum_(other.orvTrimStartSum_),
      editors_(kind_, this, &orvTrimStartSum_, &trimStartSum_),
      ident_(std::make_shared<Attribute<std::string>>(other.ident_->value(), other.projectMutex())),
      opacity_(std::shared_ptr<InterpolatingParam<double>>(other.opacity_->clone())) {
  // Ties the cloned parameter to this clip, whose destructor unties it again.
  opacity_->setScalable(this);
}

FakeClip::~FakeClip() {
  // `opacity()` hands out shared pointers, so the parameter may outlive the clip; clearing its
  // back pointer keeps it from dangling.
  opacity_->setScalable(nullptr);
}

FakeClip* FakeClip::clone() const {
  ProjectReadLock lock(projectMutex());
  // `copy` is virtual, so a derived kind is cloned as itself. The unique pointer frees the clone
  // if a later step throws.
  std::unique_ptr<FakeClip> clone(copy());
  // Kept until the function returns, so that it covers both edge steps below.
  auto const quiet = clone->disableNotifies();
  EdgeModifiableUtil::cloneLeftEdgeModifications(clone.get(), clone.get(), this);
  EdgeModifiableUtil::cloneRightEdgeModifications(clone.get(), clone.get(), this);
  return clone.release();
}

FakeClip* FakeClip::copy() const {
  return new FakeClip(*this);
}

MediaEditor const* FakeClip::mediaEditor() const {
  return editors_.editor.get();
}

MediaEditor* FakeClip::mediaEditor() {
  return editors_.editor.get();
}

RationalMediaEditor const* FakeClip::rationalMediaEditor() const {
  return editors_.rationalEditor.get();
}

RationalMediaEditor* FakeClip::rationalMediaEditor() {
  return editors_.rationalEditor.get();
}

std::shared_ptr<MediaState> FakeClip::state() const {
  if (kind_ == Kind::Still) {
    // Only a still's snapshot takes the sum, by its value at this moment.
    return std::make_shared<StaticMediaState>(this, trimStartSum_);
  }
  return MediaImpl::state();
}

void FakeClip::receiveDispatcher(MediaDispatcher*) {}

void FakeClip::receiveDispatcher(ConstMediaDispatcher*) const {}

bool FakeClip::isInstanceOf(std::shared_ptr<Source const> const&) const {
  return false;
}

std::shared_ptr<Parameter<std::string> const> FakeClip::toc() const {
  return nullptr;
}

std::shared_ptr<Parameter<std::string>> FakeClip::toc() {
  return nullptr;
}

std::shared_ptr<Parameter<std::string> const> FakeClip::quiz() const {
  return nullptr;
}

std::shared_ptr<Parameter<std::string>> FakeClip::quiz() {
  return nullptr;
}

std::shared_ptr<Attribute<std::string> const> FakeClip::identAttribute() const {
  return ident_;
}

std::shared_ptr<Attribute<std::string>> FakeClip::identAttribute() {
  return ident_;
}

int FakeClip::numParameters() const {
  return 0;
}

int FakeClip::numAttributes() const {
  return 0;
}

// Lists the opacity although `numParameters` answers 0, so the count must not be used as the size
// of this vector.
std::unique_ptr<Parametric::ParameterVector> FakeClip::parameterVector() const {
  auto vector = std::make_unique<ParameterVector>(projectMutex());
  vector->push_back(opacity_);
  return vector;
}

// Shifts by the double editor's sum, not the exact one: with a sum of 5, parametric time 10
// becomes 15, and `fromParameterTime` turns 15 back into 10.
RationalTime FakeClip::toParameterTime(ParameterPointer const&, SafeRational time) const {
  return RationalTime(SafeRational(orvTrimStartSum_) + time);
}

SafeRational FakeClip::fromParameterTime(ParameterPointer const&, RationalTime time) const {
  return time.asRational() - SafeRational(orvTrimStartSum_);
}

void FakeClip::xmlName(XMLOptions& options) const {
  options.outStream() << "FakeClip";
}

// Left empty to keep an attributes block out of the XML, in line with `numAttributes` answering 0.
void FakeClip::xmlOfAttributes(XMLOptions&, int) const {}

}  // namespace Orvanta::testing
