/*
 * Implements a media that contains other medias: a mixer holds the contents and the effects, while
 * the group keeps its own track range, media range, scalar, trim amount and parameters. Edits work
 * out the new timing, store it and then report the change; the previews answer a range and store
 * nothing. Time conversion runs through raw pointers to the group or to its converter, so
 * construction, copying and destruction have to attach or detach them. Links that need the owning
 * shared pointer wait until one exists, which is why create and setupSharedClone finish what the
 * constructors start.
 */
#include "orvanta/media/Group.h"

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "orvanta/effects/EdgeModifiableForwardingImpl.h"
#include "orvanta/effects/Effect.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/RationalUtil.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/foundation/detail/SaturatedTime.h"
#include "orvanta/media/ConstMediaDispatcher.h"
#include "orvanta/media/GroupMediaState.h"
#include "orvanta/media/LinkForwardingImpl.h"
#include "orvanta/media/MediaDispatcher.h"
#include "orvanta/media/MediaOwnStateImpl.h"
#include "orvanta/media/MediaUtil.h"
#include "orvanta/media/detail/MediaLength.h"
#include "orvanta/media/detail/TrimArithmetic.h"
#include "orvanta/media/render/VisualMediaUnionizer.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ProjectReadLock.h"

namespace Orvanta {

namespace {

constexpr int kGroupCropDimensions = 4;
// numParameters answers this number as it stands. Nothing ties it to the list that parameterVector
// builds, so a change to that list has to be carried over here by hand.
constexpr int kGroupParameterCount = 28;

// Each of the four components gets the value 0 at time 0, so a new group has nothing cropped and
// cropRect finds a value before anyone sets one.
std::shared_ptr<VectorParam> newGroupCrop(std::weak_ptr<ThreadSafe const> const& projectMutex,
                                          std::string const& name, Scalable const* scalable) {
  auto crop = std::make_shared<VectorParam>(projectMutex, kGroupCropDimensions, name, scalable);
  for (int i = 0; i < kGroupCropDimensions; ++i) {
    crop->at(i)->setKeyFrame(RationalTime(0), 0.0, RationalTime(0));
  }
  return crop;
}

// Opacity and volume both start with the value 1 at time 0.
std::shared_ptr<InterpolatingParam<double>> newGroupLevel(
    std::weak_ptr<ThreadSafe const> const& projectMutex, std::string const& name,
    Scalable const* scalable) {
  auto level = std::make_shared<InterpolatingParam<double>>(projectMutex, name, scalable);
  level->setKeyFrame(RationalTime(0), 1.0, RationalTime(0));
  return level;
}

// A clone of `object` owned by a shared pointer that is also its reference to itself.
template <typename T>
std::shared_ptr<T> ownedGroupPart(T const& object) {
  return std::shared_ptr<T>(object.clone());
}

// x rounded to a whole number in doubles: down when its fraction (with x's sign) is below
// one half, else up. Every negative x goes down.
double roundHalfUpToWhole(double x) {
  // So 2.4 gives 2, 2.5 gives 3, and -2.2 gives -3, because its fraction is -0.2. A NaN stays a
  // NaN, which stretchedDuration later refuses.
  return std::fmod(x, 1.0) < 0.5 ? std::floor(x) : std::ceil(x);
}

// The group's effect iterators read its effects by index.
template <typename Owner>
auto groupEffectAt(Owner& owner, long long position) {
  // Positions arrive as long long while the effects are indexed by int, hence the narrowing.
  return owner.effectAtIndex(static_cast<int>(position));
}

}  // namespace

// ---- Life

Group::Group(Range<OrvTime> const& trackRange, std::weak_ptr<ThreadSafe const> const& projectMutex)
    : EdgeModifiableForwarding(this, this),
      mixer_(GroupMixer::create(projectMutex)),
      mediaRange_(0.0, static_cast<double>(trackRange.duration)),
      transformer_(projectMutex, this),
      trimStartAmount_(0),
      sourceCrop_(newGroupCrop(projectMutex, "sourceCrop", this)),
      geometryCrop_(newGroupCrop(projectMutex, "geometryCrop", this)),
      opacity_(newGroupLevel(projectMutex, "opacity", this)),
      volume_(newGroupLevel(projectMutex, "volume", this)),
      gain_(std::make_shared<Attribute<double>>(1.0, projectMutex)),
      baseWidth_(std::make_shared<Attribute<float>>(0.0F, projectMutex)),
      baseHeight_(std::make_shared<Attribute<float>>(0.0F, projectMutex)),
      childrensConverter_(std::make_unique<GroupChildrensTimeConverter>(this)) {
  // At this point the media range starts at 0 and the trim amount is 0. These two must stay equal
  // from here on: trimStart moves them together and restoreState refuses a state in which they
  // differ.
  bindProject(projectMutex);
  setStoredTrackRange(trackRange);
  // The mixer receives a bare pointer to a converter this group owns, so the destructor has to
  // take it back.
  mixer_->setTimeConverterParent(childrensConverter_.get());
}

// Parameters and attributes are cloned, so that editing the copy leaves the original as it was.
// The edge modification base is bound to the copy instead of being copied from the other group.
// Parent links are not set here, because no shared pointer owns the new object yet;
// setupSharedClone sets them.
Group::Group(Group const& other)
    : Media(other),
      AudioMedia(other),
      VisualMedia(other),
      AbstractUnifiedMedia(other),
      MediaMarkers(other),
      EdgeModifiableForwarding(this, this),
      TransformerForwarding(other),
      LinkForwarding(other),
      MediaOwnState(other),
      ObservableForwarding(other),
      mixer_(other.mixer_->sharedCopy()),
      mediaRange_(other.mediaRange_),
      transformer_(other.transformer_),
      trimStartAmount_(other.trimStartAmount_),
      sourceCrop_(ownedGroupPart(*other.sourceCrop_)),
      geometryCrop_(ownedGroupPart(*other.geometryCrop_)),
      opacity_(ownedGroupPart(*other.opacity_)),
      volume_(ownedGroupPart(*other.volume_)),
      gain_(ownedGroupPart(*other.gain_)),
      captions_(other.captions_, this),
      scalar_(other.scalar_),
      extraData_(cloneExtraDataProviders(other.extraData_.get())),
      baseWidth_(ownedGroupPart(*other.baseWidthAttr())),
      baseHeight_(ownedGroupPart(*other.baseHeightAttr())),
      childrensConverter_(std::make_unique<GroupChildrensTimeConverter>(this)) {
  // The clones come from parameters tied to the other group and must consult this one's scalar
  // instead. The captions were already given this group in the initializer list.
  setScalableOfParameters(this);
  // The copy's effects must convert time by the copy's own range. The destructor of a group walks
  // only its own mixer, so an effect here that still named the original would not be detached when
  // the original dies.
  for (int i = 0, count = mixer_->numEffects(); i < count; ++i) {
    mixer_->effectAtIndex(i)->setEffectTimeConverter(this);
  }
  mixer_->setTimeConverterParent(childrensConverter_.get());
}

// The range is checked before anything is allocated. The mixer learns its parent group only after
// the shared pointer exists, since that pointer is what it is given; the constructor alone does
// not set this link.
std::shared_ptr<Group> Group::create(Range<OrvTime> const& trackRange,
                                     std::weak_ptr<ThreadSafe const> const& projectMutex) {
  detail::requireMediaRange(trackRange);
  std::shared_ptr<Group> group(new Group(trackRange, projectMutex));
  group->mixer_->setParentGroup(group);
  return group;
}

Group::~Group() {
  // Raw members only: a destructor never locks. A mixer that outlives the group must not
  // convert time through its converter any more, nor its effects through the group, nor may
  // parameters held elsewhere consult it.
  if (mixer_->timeConverterParent() == childrensConverter_.get()) {
    mixer_->setTimeConverterParent(nullptr);
  }
  for (auto effect = mixer_->effectBegin(), end = mixer_->effectEnd(); effect != end; ++effect) {
    // Only an effect that still converts time through this group is cleared; one that has been
    // given another converter in the meantime keeps it.
    if ((*effect)->effectTimeConverter() == static_cast<EffectTimeConverter const*>(this)) {
      (*effect)->setEffectTimeConverter(nullptr);
    }
  }
  setScalableOfParameters(nullptr);
}

// Points the parameters at the given scalable. With null, as in the destructor, it also releases
// the captions; with a group it leaves them alone.
void Group::setScalableOfParameters(Scalable const* scalable) {
  transformer_.setScalable(scalable);
  sourceCrop_->setScalable(scalable);
  geometryCrop_->setScalable(scalable);
  opacity_->setScalable(scalable);
  volume_->setScalable(scalable);
  if (scalable == nullptr) {
    captions_.release();
  }
}

std::shared_ptr<MTVector<std::shared_ptr<Media const>>> Group::allMedias() const {
  return std::as_const(*mixer_).allMedias();
}

// The read lock is held for the whole copy. The caller owns the raw result and has to put it in a
// shared pointer and pass that to setupSharedClone before the copy is complete.
Group* Group::clone() const {
  ProjectReadLock lock(projectMutex());
  return new Group(*this);
}

void Group::setupSharedClone(std::shared_ptr<Media> const& clone) const {
  DecoratedCloneable<Media>::setupSharedClone(clone);
  // The clone must hold a Group, as the result of the cast is used without a test.
  std::shared_ptr<Group> const group = std::dynamic_pointer_cast<Group>(clone);
  group->mixer_->setParentGroup(group);
  // Effects are handed a weak pointer, so that they do not keep the group that holds them alive.
  std::weak_ptr<Effectable> const parent = std::shared_ptr<Effectable>(group);
  for (int i = 0; i < group->numEffects(); ++i) {
    group->effectAtIndex(i)->setParentEffectable(parent);
  }
}

std::shared_ptr<Attribute<float> const> Group::baseWidthAttr() const {
  ProjectReadLock lock(projectMutex());
  return baseWidth_;
}

std::shared_ptr<Attribute<float> const> Group::baseHeightAttr() const {
  ProjectReadLock lock(projectMutex());
  return baseHeight_;
}

bool Group::holdsMedia() const {
  return true;
}

// The mixer does the walk, so the visitor is offered the contents and not the group itself.
bool Group::anyMediaInside(FunctionRef<bool(Media const&)> visit) const {
  return mixer_->anyMedia(visit);
}

// ---- Dispatch

void Group::receiveDispatcher(MediaDispatcher* dispatcher) {
  // The cast selects the dispatcher's Group overload and shares ownership with the existing owner,
  // so the group has to be owned by a shared pointer already.
  dispatcher->dispatchMedia(std::dynamic_pointer_cast<Group>(shared_from_this()));
}

void Group::receiveDispatcher(ConstMediaDispatcher* dispatcher) const {
  dispatcher->dispatchMedia(std::dynamic_pointer_cast<Group const>(shared_from_this()));
}

// ---- Track

// ---- Links

bool Group::canLink(std::shared_ptr<Media const> const& other) const {
  return MediaUtil::canLink(shared_from_this(), other);
}

// ---- Timing previews

Range<OrvTime> Group::trackRangeWithMove(OrvTime offset) const {
  ProjectReadLock lock(projectMutex());
  return MediaUtil::movedRange(storedTrackRange(), offset);
}

Range<OrvTime> Group::trackRangeWithTrimStart(OrvTime offset) const {
  ProjectReadLock lock(projectMutex());
  return MediaUtil::trimmedStartRange(storedTrackRange(), offset);
}

Range<OrvTime> Group::trackRangeWithTrimEnd(OrvTime offset) const {
  ProjectReadLock lock(projectMutex());
  return MediaUtil::trimmedEndRange(storedTrackRange(), offset);
}

Range<OrvTime> Group::trackRangeWithStretch(double scalar) const {
  // The lock is taken here because stretchedDuration takes none. The start stays put, and a scalar
  // that gives no usable length throws instead of giving a range.
  ProjectReadLock lock(projectMutex());
  return Range<OrvTime>(storedTrackRange().start, stretchedDuration(scalar));
}

// ---- Timing

Range<double> Group::mediaRange() const {
  ProjectReadLock lock(projectMutex());
  return mediaRange_;
}

Range<OrvTime> Group::trackRange() const {
  ProjectReadLock lock(projectMutex());
  return storedTrackRange();
}

double Group::scalar() const {
  ProjectReadLock lock(projectMutex());
  return scalar_;
}

double Group::minMediaStart() const {
  return std::numeric_limits<double>::min();
}

double Group::maxMediaEnd() const {
  return std::numeric_limits<double>::max();
}

// Finds the scalar nearest to the requested one that gives a whole duration. The request is
// relative to the unscaled length, not to the present one: with a duration of 200 at scalar 2, a
// request of 0.333 gives 200 / 2 * 0.333 = 33.3, rounded to 33, and the answer is 33 * 2 / 200 =
// 0.33. A track duration of 0 gives a NaN. No lock is taken.
double Group::findScalar(double scalar) const {
  auto const duration = static_cast<double>(storedTrackRange().duration);
  double const whole = roundHalfUpToWhole(duration / scalar_ * scalar);
  return whole * scalar_ / duration;
}

OrvTime Group::trimEndLimit() const {
  return std::numeric_limits<OrvTime>::min();
}

OrvTime Group::trimStartLimit() const {
  return std::numeric_limits<OrvTime>::min();
}

// Two things make a trim invalid: the helper gives no range at all, or the range it gives has no
// length left. A trim that would leave exactly 0 is therefore refused.
bool Group::validTrimStart(OrvTime offset) const {
  std::optional<Range<OrvTime>> const range =
      detail::trimmedStartTrackRange(storedTrackRange(), offset);
  return range && range->duration > 0;
}

bool Group::validTrimEnd(OrvTime offset) const {
  std::optional<Range<OrvTime>> const range =
      detail::trimmedEndTrackRange(storedTrackRange(), offset);
  return range && range->duration > 0;
}

// A group counts as an instance of a source when its mixer finds one among the contents; the group
// has no source of its own to compare.
bool Group::isInstanceOf(std::shared_ptr<Source const> const& source) const {
  return mixer_->hasInstanceOf(source);
}

// Unlike trackRange, this and the two accessors below read the stored range without taking the
// project lock, so the caller has to hold it.
OrvTime Group::startTime() const {
  return storedTrackRange().start;
}

OrvTime Group::endTime() const {
  return storedTrackRange().start + storedTrackRange().duration;
}

OrvTime Group::duration() const {
  return storedTrackRange().duration;
}

// The rational forms answer constants that do not depend on this group. Its actual timing is in
// the double range and scalar, so read those when the real values matter.
Range<SafeRational> Group::rationalMediaRange() const {
  return Range<SafeRational>(SafeRational(1), SafeRational(1));
}

SafeRational Group::minRationalMediaStart() const {
  return SafeRational(std::numeric_limits<OrvTime>::min());
}

SafeRational Group::maxRationalMediaEnd() const {
  return SafeRational(std::numeric_limits<OrvTime>::max());
}

Range<OrvTime> Group::trackRangeWithRationalStretch(SafeRational /*scalar*/) const {
  return Range<OrvTime>(1, 1);
}

SafeRational Group::findRationalScalar(SafeRational /*scalar*/) const {
  return SafeRational(1);
}

SafeRational Group::rationalScalar() const {
  return SafeRational(1);
}

// ---- Snapshots

std::shared_ptr<MediaState> Group::state() const {
  // The rational trim amount goes in next to the ranges, which lets restoreState check one against
  // the other.
  return std::make_shared<GroupMediaState>(this, trimStartAmount_);
}

std::shared_ptr<MediaState> Group::defaultState() const {
  // There is no default to go back to; passing this null to restoreState throws.
  return nullptr;
}

void Group::restoreState(std::shared_ptr<MediaState> const& state) {
  // A state of another kind would be read as something it is not: refused like an empty one.
  auto const groupState = std::dynamic_pointer_cast<GroupMediaState const>(state);
  if (groupState == nullptr) {
    throw OrvantaException("Cannot restore state with non-GroupMediaState MediaState");
  }
  RationalTime const amount = groupState->trimStartAmount();
  // Compared exactly and before any member is written, so a refused state leaves the group
  // unchanged. An amount of 10 goes with a media start of 10.0; with 12.0 it throws.
  if (groupState->doubleMediaRange().start != RationalUtil::toDouble(amount.asRational())) {
    throw ValueException<RationalTime const>(
        "restored trimStartAmount is inconsistent with restored ranges", amount);
  }
  trimStartAmount_ = amount;
  mediaRange_ = groupState->doubleMediaRange();
  setStoredTrackRange(groupState->trackRange());
  scalar_ = groupState->doubleScalar();
  reportChange();
}

// ---- Edits

void Group::move(OrvTime offset) {
  // Only the place on the track changes; the media range and the trim amount describe the content
  // and stay as they are.
  setStoredTrackRange(MediaUtil::movedRange(storedTrackRange(), offset));
  reportChange();
}

void Group::trimStart(OrvTime offset) {
  if (!validTrimStart(offset)) {
    throw OrvantaException("invalid trimStart");
  }
  // Worked out before the first member is written, so that if the sum throws, the ranges and the
  // trim amount still agree.
  RationalTime const amount = trimStartAmount_ + RationalTime(offset);
  setStoredTrackRange(*detail::trimmedStartTrackRange(storedTrackRange(), offset));
  auto const shift = static_cast<double>(offset);
  // Start and duration move by opposite amounts, which keeps the media end fixed: trimming 10 from
  // a range starting at 0 with duration 100 gives start 10 and duration 90. An offset of -10 would
  // give start -10 and duration 110. The offset is applied without the scalar.
  mediaRange_ = Range<double>(mediaRange_.start + shift, mediaRange_.duration - shift);
  trimStartAmount_ = amount;
  reportChange();
}

void Group::trimEnd(OrvTime offset) {
  if (!validTrimEnd(offset)) {
    throw OrvantaException("invalid trimEnd");
  }
  setStoredTrackRange(*detail::trimmedEndTrackRange(storedTrackRange(), offset));
  // A positive offset shortens the group, so 100 trimmed by 10 leaves 90, and a negative one
  // lengthens it. The media start does not move, so the trim amount needs no change.
  mediaRange_.duration -= static_cast<double>(offset);
  reportChange();
}

void Group::setTrackStart(OrvTime start) {
  setStoredTrackRange(Range<OrvTime>(start, storedTrackRange().duration));
  reportChange();
}

OrvTime Group::stretchedDuration(double scalar) const {
  // Dividing by the present scalar recovers the unscaled length, so repeated stretches do not
  // multiply up: 33 at scalar 0.33 is again about 100.
  auto const unscaled = static_cast<double>(storedTrackRange().duration) / scalar_;
  // The product should already be whole, because findScalar chose the scalar for that; rounding
  // removes the floating-point error left in it.
  double const duration = roundHalfUpToWhole(unscaled * findScalar(scalar));
  // A duration of 0 (or a track duration of 0, which leaves no number) or one beyond the
  // 64-bit range gives no track range.
  constexpr auto kLargest = static_cast<double>(std::numeric_limits<OrvTime>::max());
  // Written as a negated condition so that a NaN, which fails both comparisons, is refused too.
  // The largest 64-bit value rounds up to 2^63 as a double, so the strict comparison keeps the
  // conversion below in range. A length of 100 at a scalar of 0.004 rounds to 0 and throws.
  if (!(duration > 0.0 && duration < kLargest)) {
    throw ValueException<double>("invalid duration after media stretch (<=0)", scalar);
  }
  return detail::saturatedTime(duration);
}

double Group::stretch(double scalar) {
  // Both results are taken before anything is stored, since each reads the present duration and
  // scalar. If the duration is refused, the group is unchanged.
  double const found = findScalar(scalar);
  OrvTime const duration = stretchedDuration(scalar);
  setStoredTrackRange(Range<OrvTime>(storedTrackRange().start, duration));
  // A request for exactly 1 stores exactly 1, free of any rounding error in the found scalar.
  // Otherwise the stored and returned scalar can differ from the request, as 0.33 does for 0.333.
  // The media range is not scaled.
  scalar_ = scalar == 1.0 ? 1.0 : found;
  reportChange();
  return scalar_;
}

// Leaves the group as it is and reports no change, whatever scalar is passed.
SafeRational Group::rationalStretch(SafeRational /*scalar*/) {
  return SafeRational(1);
}

// ---- Effects

int Group::addEffect(std::shared_ptr<Effect> effect) {
  // Asked for first: without an owning shared pointer this throws before the mixer has been
  // touched.
  std::weak_ptr<Effectable> const self = std::shared_ptr<Effectable>(shared_from_this());
  // Stored first, so that a refused effect is left as it was.
  int const index = mixer_->addEffect(effect);
  effect->setEffectTimeConverter(this);
  effect->setParentEffectable(self);
  reportChange();
  return index;
}

void Group::insertEffect(std::shared_ptr<Effect> effect, int index) {
  std::weak_ptr<Effectable> const self = std::shared_ptr<Effectable>(shared_from_this());
  // Same order as addEffect: if the mixer refuses the effect or the index by throwing, the
  // effect's converter and parent have not been changed.
  mixer_->insertEffect(effect, index);
  effect->setEffectTimeConverter(this);
  effect->setParentEffectable(self);
  reportChange();
}

void Group::swapEffectOrder(int first, int second) {
  mixer_->swapEffectOrder(first, second);
  reportChange();
}

std::pair<std::shared_ptr<Effect>, int> Group::removeEffect(int index) {
  std::pair<std::shared_ptr<Effect>, int> removed = mixer_->removeEffect(index);
  // The caller may keep the removed effect longer than the group lives, so it must not go on
  // holding a raw pointer to it.
  removed.first->setEffectTimeConverter(nullptr);
  reportChange();
  return removed;
}

std::pair<std::shared_ptr<Effect>, int> Group::removeEffect(std::shared_ptr<Effect const> effect) {
  std::pair<std::shared_ptr<Effect>, int> removed = mixer_->removeEffect(std::move(effect));
  removed.first->setEffectTimeConverter(nullptr);
  reportChange();
  return removed;
}

std::shared_ptr<Effect const> Group::effectAtIndex(int index) const {
  return std::as_const(*mixer_).effectAtIndex(index);
}

std::shared_ptr<Effect> Group::effectAtIndex(int index) {
  return mixer_->effectAtIndex(index);
}

int Group::numEffects() const {
  return mixer_->numEffects();
}

std::vector<std::shared_ptr<Effect const>> Group::allEffects() const {
  return mixer_->allEffects();
}

Media::ConstEffectIterator Group::effectBegin() const {
  return ConstEffectIterator(*this, 0, projectMutex(), groupEffectAt<Effectable const>);
}

Media::EffectIterator Group::effectBegin() {
  return EffectIterator(*this, 0, groupEffectAt<Effectable>);
}

Media::EffectIterator Group::effectEnd() {
  // The end position is fixed when the iterator is made; an effect added or removed during a walk
  // does not move it.
  return EffectIterator(*this, mixer_->numEffects(), groupEffectAt<Effectable>);
}

Media::ConstEffectIterator Group::effectEnd() const {
  return ConstEffectIterator(*this, numEffects(), projectMutex(), groupEffectAt<Effectable const>);
}

// ---- Time conversion

SafeRational Group::parentTimeToThisTime(SafeRational t) const {
  ProjectReadLock lock(projectMutex());
  // With a track start of 50, a parent time of 70 becomes 20. Times before the start come out
  // negative; the clipping form below is the one that limits them.
  return t - SafeRational(storedTrackRange().start);
}

SafeRational Group::clippingParentTimeToThisTime(SafeRational t) const {
  // Limits the result to the group's length, both ends included: with a start of 50 and a duration
  // of 100, 40 gives 0, 70 gives 20 and 200 gives 100.
  SafeRational const time = parentTimeToThisTime(t);
  if (time <= SafeRational(0)) {
    return SafeRational(0);
  }
  SafeRational const duration(storedTrackRange().duration);
  return time >= duration ? duration : time;
}

SafeRational Group::parentTimeToEffectTime(SafeRational t) const {
  ProjectReadLock lock(projectMutex());
  // Effect time also counts what was trimmed off the start. With a track start of 50 and a media
  // start of 10, a parent time of 70 becomes 30. The media start is a double and is brought into
  // the integer time type first.
  return t - SafeRational(storedTrackRange().start) +
         SafeRational(detail::saturatedTime(mediaRange_.start));
}

RationalTime Group::toParameterTime(ParameterPointer const& /*parameter*/,
                                    SafeRational time) const {
  // Adding the trim amount keeps keyframes on the same content after the start is trimmed: once 10
  // has been cut, group time 20 reads parameter time 30. The scalar plays no part.
  return RationalTime(time) + trimStartAmount_;
}

SafeRational Group::fromParameterTime(ParameterPointer const& /*parameter*/,
                                      RationalTime time) const {
  // The exact inverse of toParameterTime, so parameter time 30 with 10 trimmed is group time 20
  // again; the two must change together.
  return (time - trimStartAmount_).asRational();
}

double Group::doubleParametricTransform(ParameterPointer const& parameter, double value,
                                        SafeRational time) const {
  return MediaUtil::edgeModifiedValue(*this, parameter, value, time);
}

// ---- Parameters

int Group::numParameters() const {
  return kGroupParameterCount;
}

std::unique_ptr<Parametric::ParameterVector> Group::parameterVector() const {
  // The order of the pushes is the order in which callers see the parameters, and it differs from
  // the order in which xmlOfParameters writes them.
  auto parameters = std::make_unique<ParameterVector>(projectMutex());
  Transformer::addTransformerParametersToParameters(&transformer_, parameters.get());
  addVectorParamToParameters(sourceCrop_, parameters.get());
  addVectorParamToParameters(geometryCrop_, parameters.get());
  parameters->push_back(opacity_);
  parameters->push_back(volume_);
  addTocAndQuiz(parameters.get());
  // Listing the parameters makes the captions if they do not exist yet, because this call goes
  // through the accessor that creates them.
  parameters->push_back(captions());
  return parameters;
}

// ---- Audio

std::shared_ptr<LeftParameter<CaptionData> const> Group::captions() const {
  ProjectReadLock lock(projectMutex());
  return captions_.madeOnce(this, projectMutex());
}

// Takes no lock, unlike the const form, so the caller must already hold the project's lock.
std::shared_ptr<LeftParameter<CaptionData>> Group::captions() {
  return captions_.madeOnce(this, projectMutex());
}

bool Group::hasCaptions() const {
  // Only looks at what is there, so asking does not create the captions.
  return captions_.current() != nullptr;
}

void Group::setCaptionsParameterGenerator(
    std::shared_ptr<CaptionsParameterGenerator> generator) const {
  captions_.setGenerator(std::move(generator));
}

// A group has no sample rate or bit depth to report, so callers have to expect null from both
// accessors.
std::shared_ptr<Attribute<unsigned int> const> Group::attributeSampleRate() const {
  return nullptr;
}

std::shared_ptr<Attribute<unsigned int> const> Group::attributeBitDepth() const {
  return nullptr;
}

unsigned int Group::numChannels() const {
  return 0;
}

// With no channels there is nothing to split; the answer is a null pointer, not an empty list.
std::unique_ptr<std::vector<std::shared_ptr<AudioMedia>>> Group::splitChannels() {
  return nullptr;
}

std::shared_ptr<InterpolatingParam<double> const> Group::volume() const {
  return volume_;
}

std::shared_ptr<InterpolatingParam<double>> Group::volume() {
  return volume_;
}

std::shared_ptr<Attribute<double> const> Group::gain() const {
  return gain_;
}

std::shared_ptr<Attribute<double>> Group::gain() {
  return gain_;
}

// ---- Transformer

Transformer const& Group::forwardedTransformer() const {
  return transformer_;
}

// Writes nothing; xmlBody calls the transformer member's own writer directly.
void Group::genXMLForTransformer(XMLOptions& /*options*/, int /*indentation*/) const {}

// ---- Visual geometry

TransformMatrix Group::transformAtTime(SafeRational time) const {
  ProjectReadLock lock(projectMutex());
  return transformer_.calcTransformAtTime(this, time);
}

// Measures the box around all contained medias under the matrix and takes the four geometry crop
// amounts off it. Only the width and height of the box are used, not its position.
Rect<double> Group::cropRect(SafeRational time, TransformMatrix const& matrix, bool centred) const {
  ProjectReadLock lock(projectMutex());
  std::shared_ptr<GroupMixer::MediaVector const> const medias = mixer_->allMedias();
  // The bounding box takes a global time, which it carries into each media's own time.
  Rect<double> const box =
      VisualMediaUnionizer::unionize(matrix, fromParametricToGlobalTime(time), *medias);
  // Components 0 and 2 reduce the width, 1 and 3 the height; 0 also offsets x and 3 offsets y. A
  // box of 200 by 100 with amounts 10, 5, 20 and 15 gives a width of 170 and a height of 80. Its
  // origin is (10, 15), or (-90, -35) when centred, because half of the uncropped size is
  // subtracted.
  std::array<double, kGroupCropDimensions> c{};
  for (int i = 0; i < kGroupCropDimensions; ++i) {
    c[static_cast<std::size_t>(i)] = parameterValueAtTime<double>(geometryCrop_->at(i), time);
  }
  double const width = box.width();
  double const height = box.height();
  double const x = centred ? c[0] - width * 0.5 : c[0];
  double const y = centred ? c[3] - height * 0.5 : c[3];
  return Rect<double>(x, y, width - c[0] - c[2], height - c[1] - c[3]);
}

// Throws on each call; source crop rectangles come from the overload that takes a matrix.
Rect<double> Group::sourceCropRectAtTime(OrvTime /*time*/) const {
  throw std::runtime_error("deprecated call sourceCropRectAtTime on Group");
}

// The given matrix is ignored and a default-constructed one is used. The amounts come from the
// geometry crop through cropRect, and the origin is not centred.
Rect<double> Group::sourceCropRectAtTime(OrvTime time, TransformMatrix const& /*matrix*/) const {
  return cropRect(SafeRational(time), TransformMatrix(), false);
}

// Without a matrix the contents are not measured and the rectangle is empty; use the overload
// below for the real one.
Rect<double> Group::geometryCropRectAtTime(SafeRational /*time*/) const {
  return Rect<double>(0.0, 0.0, 0.0, 0.0);
}

Rect<double> Group::geometryCropRectAtTime(SafeRational time, TransformMatrix const& matrix) const {
  return cropRect(time, matrix, true);
}

std::shared_ptr<VectorParam const> Group::sourceCropParam() const {
  return sourceCrop_;
}

std::shared_ptr<VectorParam> Group::sourceCropParam() {
  return sourceCrop_;
}

std::shared_ptr<VectorParam const> Group::geometryCropParam() const {
  return geometryCrop_;
}

std::shared_ptr<VectorParam> Group::geometryCropParam() {
  return geometryCrop_;
}

std::shared_ptr<InterpolatingParam<double> const> Group::opacity() const {
  return opacity_;
}

std::shared_ptr<InterpolatingParam<double>> Group::opacity() {
  return opacity_;
}

// Width and height are 0 at all times, as the extent of a group depends on its contents and is
// worked out in cropRect.
float Group::width(SafeRational /*time*/) const {
  return 0.0F;
}

float Group::height(SafeRational /*time*/) const {
  return 0.0F;
}

Parametric const& Group::parametric() const {
  return *this;
}

std::shared_ptr<VisualMedia::ScreenMetaDataAttribute> Group::screenMetaData() {
  return nullptr;
}

std::shared_ptr<VisualMedia::ScreenMetaDataAttribute const> Group::screenMetaData() const {
  return nullptr;
}

Range<double> Group::visualMediaRange() const {
  return mediaRange();
}

// ---- Observable

void Group::reportChange() const {
  // weak_from_this gives an empty pointer for a group without an owner, where shared_from_this
  // would throw.
  ObservableForwarding::reportChange(weak_from_this());
}

// ---- SubProject storage

void Group::generateExtraDataProvidersList() {
  // Calling this again keeps the existing list and its providers. Until the list exists,
  // extraDataPtr returns null.
  if (extraData_ == nullptr) {
    extraData_ = std::make_unique<ExtraDataProviderList>();
  }
}

SubProject::ExtraDataProviderList* Group::extraDataPtr() const {
  return extraData_.get();
}

// ---- XML

void Group::xmlName(XMLOptions& options) const {
  options.write("Group");
}

void Group::xmlAttributes(XMLOptions& options) const {
  ProjectReadLock lock(projectMutex());
  // The doubles and floats in the stream's own format, not the writer's full precision.
  options.writeAttribute("start", storedTrackRange().start);
  // From the second attribute on, the name carries a leading space as the separator, and a single
  // space closes the sequence. A new attribute needs its own leading space.
  options.writeAttribute(" duration", storedTrackRange().duration);
  options.writeAttribute(" scalar", scalar_, XmlNumber::stream);
  options.writeAttribute(" mediaStart", mediaRange_.start, XmlNumber::stream);
  options.writeAttribute(" mediaDuration", mediaRange_.duration, XmlNumber::stream);
  options.writeAttribute(" baseWidthAttr", baseWidth_->value(), XmlNumber::stream);
  options.writeAttribute(" baseHeightAttr", baseHeight_->value(), XmlNumber::stream);
  options.write(" ");
}

// The lock is held throughout, so the blocks describe one state of the group. The order of the
// calls is the order of the output, and the links block is left out when there are no links.
void Group::xmlBody(XMLOptions& options, int indentation) const {
  ProjectReadLock lock(projectMutex());
  parametersXML(options, indentation);
  transformer_.genXMLForTransformer(options, indentation);
  mixer_->writeXML(options, indentation);
  if (links().size() != 0) {
    links().toXML(options, indentation);
  }
  metaDataXML(options, indentation);
  extraDataXML(options, indentation);
}

void Group::xmlOfParameters(XMLOptions& options, int indentation) const {
  sourceCrop_->toXML(options, indentation, "name=\"sourceCrop\"");
  geometryCrop_->toXML(options, indentation, "name=\"geometryCrop\"");
  opacity_->toXML(options, indentation, "name=\"opacity\"");
  // Reads the captions without making them, so writing the XML does not change which parameters
  // the group has.
  if (std::shared_ptr<LeftParameter<CaptionData> const> const captions = captions_.current()) {
    captions->toXML(options, indentation, "name=\"captions\"");
  }
  volume_->toXML(options, indentation, "name=\"volume\"");
  xmlOfTocAndQuiz(options, indentation);
}

// Empty because the base width and height are written by xmlAttributes, as attributes of the
// element.
void Group::xmlOfAttributes(XMLOptions& /*options*/, int /*indentation*/) const {}

// The three instantiations stand here because Group is complete and the Impl headers are included,
// so the members of these bases are generated in this file.
template class EdgeModifiableForwarding<Group, EdgeModifiableReads::kLengthsAndLists>;

// The rule arguments must match those named by the bases of Group; other arguments would
// instantiate a different class.
template class LinkForwarding<Group, LinkRules::kQuiet>;
template class MediaOwnState<Group, MediaOwnStateRules::kQuietTrack>;

}  // namespace Orvanta
