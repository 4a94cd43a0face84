/*
 * A media whose track range, media range, scalar and bounds are plain fields filled from a
 * TestTiming, with the arithmetic of edits left to the rational editor in editors_. Edits such as
 * move() and trimStart() hand that editor the addresses of the fields and then call notify(), so
 * observers are told after the change. The methods that take or return doubles are conversions
 * around exact rational values. Effects and edge modifications are kept by member objects, and the
 * time conversions read the same track range that the edits change.
 */
#include "support/TestMedia.h"

#include <algorithm>
#include <utility>

#include "orvanta/effects/Effect.h"
#include "orvanta/foundation/RationalUtil.h"
#include "orvanta/media/MediaState.h"
#include "orvanta/media/MediaUtil.h"
#include "orvanta/media/StaticMediaState.h"

namespace Orvanta::testing {

// The editors are given this object and the addresses of its two trim sums, so they are tied to
// this instance and its place in memory. The parameter `project` has been moved from by the time
// ident_ is made, which is why ident_ takes the member project_.
TestMedia::TestMedia(Kind kind, TestTiming const& timing, std::shared_ptr<FakeProject> project)
    : kind_(kind),
      project_(std::move(project)),
      track_(timing.track),
      media_(timing.media),
      scalar_(timing.scalar),
      minMediaStart_(timing.minMediaStart),
      maxMediaEnd_(timing.maxMediaEnd),
      editors_(kind, this, &orvTrimStartSum_, &trimStartSum_),
      edgeModifications_(DefaultEdgeModifiable::create(this, this, nullptr)),
      ident_(std::make_shared<Attribute<std::string>>("TestMedia", project_)) {}

// Ranges, scalar, bounds and trim sums are copied, but the editors and the edge modification
// object are made anew: they hold pointers into their owner, and copied ones would act on `other`.
// The ident gets an attribute of its own with the same text, so renaming the clone leaves the
// original alone. The parent track, the links and the time converter parent are not taken over
// here. A new field has to be added to this list by hand.
TestMedia::TestMedia(TestMedia const& other)
    : Media(other),
      kind_(other.kind_),
      project_(other.project_),
      track_(other.track_),
      media_(other.media_),
      scalar_(other.scalar_),
      minMediaStart_(other.minMediaStart_),
      maxMediaEnd_(other.maxMediaEnd_),
      trimStartSum_(other.trimStartSum_),
      orvTrimStartSum_(other.orvTrimStartSum_),
      editors_(kind_, this, &orvTrimStartSum_, &trimStartSum_),
      effects_(other.effects_),
      edgeModifications_(DefaultEdgeModifiable::create(this, this, nullptr)),
      ident_(std::make_shared<Attribute<std::string>>(other.ident_->value(), project_)) {}

TestMedia::~TestMedia() = default;

// ---- Media

TestMedia* TestMedia::clone() const {
  // The caller owns the returned object and has to delete it or wrap it in a smart pointer.
  return new TestMedia(*this);
}

// Both overloads are empty, so a dispatcher sent to this media gets no call back and learns no
// kind.
void TestMedia::receiveDispatcher(MediaDispatcher* /*dispatcher*/) {}

void TestMedia::receiveDispatcher(ConstMediaDispatcher* /*dispatcher*/) const {}

void TestMedia::setParentTrack(std::weak_ptr<Track> track) {
  parentTrack_ = std::move(track);
}

std::weak_ptr<Track const> TestMedia::parentTrack() const {
  return parentTrack_;
}

std::weak_ptr<Track> TestMedia::parentTrack() {
  return parentTrack_;
}

void TestMedia::joinLinkGroup(std::shared_ptr<Media> const& other) {
  // Records one direction only: `other` does not learn of the link, and linking the same media
  // twice stores two entries.
  links_.push_back(other);
}

void TestMedia::addLink(std::shared_ptr<Media const> const& other) {
  // The list holds pointers to non-const media, because linkBegin() also serves callers that
  // change the linked media.
  links_.push_back(std::const_pointer_cast<Media>(other));
}

void TestMedia::removeLink(std::shared_ptr<Media const> const& other) {
  // Drops each entry that matches, so duplicates go together. A link whose media has died locks to
  // null, so passing a null pointer clears out such dead links.
  std::erase_if(links_, [&](std::weak_ptr<Media> const& link) { return link.lock() == other; });
}

bool TestMedia::isLinked(std::shared_ptr<Media const> const& other) const {
  return std::any_of(links_.begin(), links_.end(),
                     [&](std::weak_ptr<Media> const& link) { return link.lock() == other; });
}

Media::LinkIterator TestMedia::linkBegin() {
  return links_.begin();
}

Media::ConstLinkIterator TestMedia::linkBegin() const {
  return ConstLinkIterator(links_.cbegin(), projectMutex());
}

Media::LinkIterator TestMedia::linkEnd() {
  return links_.end();
}

Media::ConstLinkIterator TestMedia::linkEnd() const {
  return ConstLinkIterator(links_.cend(), projectMutex());
}

bool TestMedia::canLink(std::shared_ptr<Media const> const& other) const {
  // Linking is refused for the media itself, for one already linked, and for one whose place on
  // the track or media range differs. `other` must not be null, since its ranges are read.
  return other.get() != this && !isLinked(other) && other->trackRange() == trackRange() &&
         other->mediaRange() == mediaRange();
}

Range<OrvTime> TestMedia::trackRangeWithMove(OrvTime offset) const {
  // The trackRangeWith... methods work out what an edit would give and leave track_ as it is.
  return MediaUtil::movedRange(track_, offset);
}

Range<OrvTime> TestMedia::trackRangeWithTrimStart(OrvTime offset) const {
  return MediaUtil::trimmedStartRange(track_, offset);
}

Range<OrvTime> TestMedia::trackRangeWithTrimEnd(OrvTime offset) const {
  return MediaUtil::trimmedEndRange(track_, offset);
}

Range<OrvTime> TestMedia::trackRangeWithStretch(double scalar) const {
  // The double is first turned into a nearby fraction, so the rest of the calculation is exact and
  // the same as for a rational scalar.
  return trackRangeWithRationalStretch(RationalUtil::fromDoubleApprox(scalar));
}

Range<double> TestMedia::mediaRange() const {
  // Converted from the exact fractions on each call, so rounding in these doubles does not build
  // up in the stored range.
  return Range<double>(RationalUtil::toDouble(media_.start),
                       RationalUtil::toDouble(media_.duration));
}

double TestMedia::minMediaStart() const {
  return RationalUtil::toDouble(minMediaStart_);
}

double TestMedia::maxMediaEnd() const {
  return RationalUtil::toDouble(maxMediaEnd_);
}

Range<OrvTime> TestMedia::trackRange() const {
  return track_;
}

double TestMedia::scalar() const {
  return RationalUtil::toDouble(scalar_);
}

double TestMedia::findScalar(double scalar) const {
  return RationalUtil::toDouble(findRationalScalar(RationalUtil::fromDoubleApprox(scalar)));
}

OrvTime TestMedia::trimEndLimit() const {
  // The limit depends on the current ranges and scalar, so it has to be asked for again after an
  // edit.
  return editors_.rationalEditor->trimEndLimit(track_, media_, scalar_, maxMediaEnd_);
}

OrvTime TestMedia::trimStartLimit() const {
  return editors_.rationalEditor->trimStartLimit(track_, media_, scalar_, minMediaStart_);
}

bool TestMedia::isInstanceOf(std::shared_ptr<Source const> const& /*source*/) const {
  return false;
}

bool TestMedia::validTrimStart(OrvTime offset) const {
  return editors_.rationalEditor->validTrimStart(offset, track_, media_);
}

bool TestMedia::validTrimEnd(OrvTime offset) const {
  return editors_.rationalEditor->validTrimEnd(offset, track_, media_);
}

Media::ConstEffectIterator TestMedia::effectBegin() const {
  // The iterator is given the media and an index, and this function turns the index into an effect
  // by asking the media. It therefore refers to this object and must not outlive it.
  return ConstEffectIterator(*this, 0, projectMutex(), [](Effectable const& owner, long long i) {
    return owner.effectAtIndex(static_cast<int>(i));
  });
}

Media::EffectIterator TestMedia::effectBegin() {
  return EffectIterator(*this, 0, [](Effectable& owner, long long i) {
    return owner.effectAtIndex(static_cast<int>(i));
  });
}

Media::EffectIterator TestMedia::effectEnd() {
  // The end is the number of effects at the time of the call, so an end iterator taken before an
  // effect was added or removed no longer marks the end.
  return EffectIterator(*this, numEffects(), [](Effectable& owner, long long i) {
    return owner.effectAtIndex(static_cast<int>(i));
  });
}

Media::ConstEffectIterator TestMedia::effectEnd() const {
  return ConstEffectIterator(*this, numEffects(), projectMutex(),
                             [](Effectable const& owner, long long i) {
                               return owner.effectAtIndex(static_cast<int>(i));
                             });
}

std::shared_ptr<Parameter<std::string> const> TestMedia::toc() const {
  return nullptr;
}

std::shared_ptr<Parameter<std::string>> TestMedia::toc() {
  return nullptr;
}

std::shared_ptr<Parameter<std::string> const> TestMedia::quiz() const {
  return nullptr;
}

std::shared_ptr<Parameter<std::string>> TestMedia::quiz() {
  return nullptr;
}

Range<SafeRational> TestMedia::rationalMediaRange() const {
  return media_;
}

SafeRational TestMedia::minRationalMediaStart() const {
  return minMediaStart_;
}

SafeRational TestMedia::maxRationalMediaEnd() const {
  return maxMediaEnd_;
}

Range<OrvTime> TestMedia::trackRangeWithRationalStretch(SafeRational const& scalar) const {
  // Snapping the scalar first makes the result agree with findRationalScalar(). With a length of
  // 100 at scalar 2, asking for 1.234 finds 1.24, and 100 / 2 * 1.24 gives a length of 62 from the
  // same start.
  SafeRational const found = findRationalScalar(scalar);
  SafeRational const duration(track_.duration);
  return Range<OrvTime>(track_.start,
                        RationalUtil::toOrvTime(RationalUtil::Round(duration / scalar_ * found)));
}

// Finds the scalar nearest to the wish that gives a whole track length. With a length of 100 at
// scalar 2, the unstretched length is 50; 50 * 1.234 is 61.7, rounded to 62 units, and 62 * 2 /
// 100 gives 1.24. Neither the track length nor the current scalar may be 0, as both are divisors.
SafeRational TestMedia::findRationalScalar(SafeRational const& scalar) const {
  SafeRational const duration(track_.duration);
  SafeRational const units = RationalUtil::Round(duration / scalar_ * scalar);
  return units * scalar_ / duration;
}

std::shared_ptr<MediaState> TestMedia::state() const {
  if (kind_ == Kind::Still) {
    // A still's state carries the trim sum as well, which the plain MediaState for other kinds is
    // not given here.
    return std::make_shared<StaticMediaState>(this, trimStartSum_);
  }
  return std::make_shared<MediaState>(this);
}

std::shared_ptr<MediaState> TestMedia::defaultState() const {
  // Built without a media, so it does not reflect the current ranges, unlike state().
  return std::make_shared<MediaState>();
}

void TestMedia::restoreState(std::shared_ptr<MediaState> const& state) {
  // The editor may write all five fields, including the bounds that the other edits leave alone.
  // The notification follows once they are consistent again; if the editor throws, it is not sent.
  editors_.rationalEditor->restoreState(&track_, &media_, &scalar_, &minMediaStart_, &maxMediaEnd_,
                                        state);
  notify();
}

void TestMedia::move(OrvTime offset) {
  editors_.rationalEditor->move(offset, &track_, &media_);
  notify();
}

void TestMedia::trimStart(OrvTime offset) {
  editors_.rationalEditor->trimStart(offset, &track_, &media_);
  notify();
}

void TestMedia::trimEnd(OrvTime offset) {
  editors_.rationalEditor->trimEnd(offset, &track_, &media_);
  notify();
}

void TestMedia::setTrackStart(OrvTime start) {
  // Sets the start directly, without the editor: the length, the media range and the trim sums
  // keep their values. Observers still have to be told.
  track_.start = start;
  notify();
}

double TestMedia::stretch(double scalar) {
  return RationalUtil::toDouble(rationalStretch(RationalUtil::fromDoubleApprox(scalar)));
}

SafeRational TestMedia::rationalStretch(SafeRational const& scalar) {
  // The scalar goes in by address as well, since a stretch changes it along with the ranges. The
  // editor's answer is kept so that observers can be notified before it is returned.
  SafeRational const result = editors_.rationalEditor->stretch(scalar, &track_, &media_, &scalar_);
  notify();
  return result;
}

// ---- SubProject, XML

std::weak_ptr<ThreadSafe const> TestMedia::projectMutex() const {
  return project_;
}

void TestMedia::generateMetaDataMap() const {
  // Replaces any earlier map, so a pointer obtained from metaDataPtr() before this call is no
  // longer valid.
  metaData_ = std::make_unique<MetaDataMap>();
}

SubProject::MetaDataMap* TestMedia::metaDataPtr() const {
  // Null until generateMetaDataMap() has run. The map stays owned by this object.
  return metaData_.get();
}

void TestMedia::xmlName(XMLOptions& options) const {
  options.outStream() << "TestMedia";
}

void TestMedia::xmlAttributes(XMLOptions& /*options*/) const {}

void TestMedia::xmlBody(XMLOptions& options, int indentation) const {
  contentXML(options, indentation);
}

void TestMedia::xmlOfParameters(XMLOptions& /*options*/, int /*indentation*/) const {}

void TestMedia::xmlOfAttributes(XMLOptions& /*options*/, int /*indentation*/) const {}

int TestMedia::numAttributes() const {
  return 0;
}

// ---- Observable

void TestMedia::attach(Observer* observer) const {
  subject_.attach(observer);
}

void TestMedia::attachWithoutNotifyDelay(Observer* observer) const {
  subject_.attachWithoutNotifyDelay(observer);
}

void TestMedia::detach(Observer* observer) const {
  subject_.detach(observer);
}

void TestMedia::notify() const {
  subject_.notify();
}

// ---- Parametric, Scalable

int TestMedia::numParameters() const {
  return 0;
}

std::unique_ptr<Parametric::ParameterVector> TestMedia::parameterVector() const {
  // Empty, in step with numParameters() returning 0; the two have to change together.
  return std::make_unique<ParameterVector>(projectMutex());
}

RationalTime TestMedia::toParameterTime(ParameterPointer const& /*parameter*/,
                                        SafeRational const& time) const {
  // Parameter time counts from before the start was trimmed. With a trim sum of 20, time 5 is
  // parameter time 25, and fromParameterTime() takes 25 back to 5. The scalar has no part in
  // either direction.
  return RationalTime(SafeRational(orvTrimStartSum_) + time);
}

SafeRational TestMedia::fromParameterTime(ParameterPointer const& /*parameter*/,
                                          RationalTime time) const {
  return time.asRational() - SafeRational(orvTrimStartSum_);
}

SafeRational TestMedia::fromGlobalToParametricTime(SafeRational const& time) const {
  // Passes this media as the converter to start from; its parent and its own step of the
  // conversion are defined at the end of the file.
  return EffectTimeConverter::recursiveFromGlobalToParametricTime(this, time);
}

SafeRational TestMedia::clippingFromGlobalToParametricTime(SafeRational const& time) const {
  return EffectTimeConverter::clippingRecursiveFromGlobalToParametricTime(this, time);
}

SafeRational TestMedia::rationalScalar() const {
  return scalar_;
}

// ---- Effectable

int TestMedia::addEffect(std::shared_ptr<Effect> effect) {
  // Unlike the edits of the ranges, the effect edits do not call notify() here.
  return effects_.addEffect(std::move(effect));
}

void TestMedia::insertEffect(std::shared_ptr<Effect> effect, int index) {
  effects_.insertEffect(std::move(effect), index);
}

void TestMedia::swapEffectOrder(int first, int second) {
  effects_.swapEffectOrder(first, second);
}

std::pair<std::shared_ptr<Effect>, int> TestMedia::removeEffect(int index) {
  return effects_.removeEffect(index);
}

std::pair<std::shared_ptr<Effect>, int> TestMedia::removeEffect(
    std::shared_ptr<Effect const> effect) {
  return effects_.removeEffect(std::move(effect));
}

std::shared_ptr<Effect const> TestMedia::effectAtIndex(int index) const {
  return effects_.effectAtIndex(index);
}

std::shared_ptr<Effect> TestMedia::effectAtIndex(int index) {
  return effects_.effectAtIndex(index);
}

int TestMedia::numEffects() const {
  return effects_.numEffects();
}

std::vector<std::shared_ptr<Effect const>> TestMedia::allEffects() const {
  return effects_.allEffects();
}

// ---- Temporal, Identified

OrvTime TestMedia::startTime() const {
  return track_.start;
}

OrvTime TestMedia::endTime() const {
  // The first time after the media: a start of 100 and a length of 50 give 150.
  return track_.start + track_.duration;
}

OrvTime TestMedia::duration() const {
  return track_.duration;
}

std::shared_ptr<Attribute<std::string> const> TestMedia::identAttribute() const {
  return ident_;
}

std::shared_ptr<Attribute<std::string>> TestMedia::identAttribute() {
  return ident_;
}

// ---- EdgeModifiable

void TestMedia::setLeftEdgeModificationLength(std::string const& group, SafeRational length) {
  // The edge modification methods pass straight on to the object made in the constructor. A clone
  // has a separate one, so changes here do not reach it.
  edgeModifications_->setLeftEdgeModificationLength(group, length);
}

void TestMedia::setRightEdgeModificationLength(std::string const& group, SafeRational length) {
  edgeModifications_->setRightEdgeModificationLength(group, length);
}

SafeRational TestMedia::leftEdgeModificationLength(std::string const& group) const {
  return edgeModifications_->leftEdgeModificationLength(group);
}

SafeRational TestMedia::rightEdgeModificationLength(std::string const& group) const {
  return edgeModifications_->rightEdgeModificationLength(group);
}

std::vector<EdgeModification> TestMedia::leftEdgeModifications(std::string const& group) const {
  return edgeModifications_->leftEdgeModifications(group);
}

std::vector<EdgeModification> TestMedia::rightEdgeModifications(std::string const& group) const {
  return edgeModifications_->rightEdgeModifications(group);
}

std::span<EdgeModification const> TestMedia::storedLeftEdgeModifications(
    std::string const& group) const {
  // A span owns nothing: it views storage kept elsewhere and must not be used after that storage
  // changes or goes away. leftEdgeModifications() returns a vector of its own instead.
  return edgeModifications_->storedLeftEdgeModifications(group);
}

std::span<EdgeModification const> TestMedia::storedRightEdgeModifications(
    std::string const& group) const {
  return edgeModifications_->storedRightEdgeModifications(group);
}

void TestMedia::addLeftEdgeModification(std::string const& group,
                                        EdgeModification const& modification) {
  edgeModifications_->addLeftEdgeModification(group, modification);
}

void TestMedia::addRightEdgeModification(std::string const& group,
                                         EdgeModification const& modification) {
  edgeModifications_->addRightEdgeModification(group, modification);
}

EdgeModification TestMedia::removeLeftEdgeModification(
    std::string const& group, std::shared_ptr<Parameter<double> const> parameter) {
  return edgeModifications_->removeLeftEdgeModification(group, std::move(parameter));
}

EdgeModification TestMedia::removeRightEdgeModification(
    std::string const& group, std::shared_ptr<Parameter<double> const> parameter) {
  return edgeModifications_->removeRightEdgeModification(group, std::move(parameter));
}

std::shared_ptr<std::vector<std::string>> TestMedia::edgeModGroupNames() const {
  return edgeModifications_->edgeModGroupNames();
}

// ---- EffectTimeConverter

SafeRational TestMedia::parentTimeToEffectTime(SafeRational const& t) const {
  // Effects share the media's own time, so there is no further offset between the two.
  return parentTimeToThisTime(t);
}

SafeRational TestMedia::parentTimeToThisTime(SafeRational const& t) const {
  // Subtracts the track start and nothing else; trims and scalar do not matter. With a start of
  // 100, parent time 130 becomes 30, and 90 becomes -10.
  return t - SafeRational(track_.start);
}

SafeRational TestMedia::clippingParentTimeToThisTime(SafeRational const& t) const {
  // Limits the result to the media's length, both ends included. For a start of 100 and a length
  // of 50, parent time 90 gives 0, 130 gives 30 and 170 gives 50.
  SafeRational const time = parentTimeToThisTime(t);
  if (time <= SafeRational(0)) {
    return SafeRational(0);
  }
  return time >= SafeRational(track_.duration) ? SafeRational(track_.duration) : time;
}

EffectTimeConverter* TestMedia::timeConverterParent() const {
  return timeConverterParent_;
}

void TestMedia::setTimeConverterParent(EffectTimeConverter* parent) {
  // A plain pointer that is not owned: the parent has to outlive its use here or be reset first.
  timeConverterParent_ = parent;
}

}  // namespace Orvanta::testing
