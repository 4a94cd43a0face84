/*
 * Keeps a media's timing as a whole-unit track range, stored through a base, and as an exact media
 * range, scalar and source limits held here. An edit copies the track range, lets the rational
 * editor change that copy and the exact members, stores the copy back and then reports; a throw on
 * the way skips the last two steps. The timing getters take the project's read lock themselves,
 * while edits and several helpers leave locking to their caller. Constructors, list hooks and the
 * destructor keep the effects' time converter in step with the media that holds them.
 */
#include "orvanta/media/components/MediaImpl.h"

#include <cmath>
#include <limits>
#include <ostream>

#include "orvanta/effects/edges/EdgeModifiableForwardingImpl.h"
#include "orvanta/effects/edges/EdgeModifiableUtil.h"
#include "orvanta/effects/model/Effect.h"
#include "orvanta/effects/model/EffectableForwardingImpl.h"
#include "orvanta/effects/model/detail/EffectsByIndex.h"
#include "orvanta/foundation/RationalUtil.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/foundation/detail/CheckedTime.h"
#include "orvanta/foundation/detail/SaturatedTime.h"
#include "orvanta/media/components/detail/LinkForwardingImpl.h"
#include "orvanta/media/components/detail/MediaOwnStateImpl.h"
#include "orvanta/media/core/MediaState.h"
#include "orvanta/media/core/MediaUtil.h"
#include "orvanta/media/core/detail/MediaLength.h"
#include "orvanta/media/editors/RationalMediaEditor.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

namespace {

// These two values also mark an unlimited side of the source: `wholeLimit` clamps to them and
// `defaultState` compares against them, so both places must agree.
constexpr OrvTime kSmallest = std::numeric_limits<OrvTime>::min();
constexpr OrvTime kLargest = std::numeric_limits<OrvTime>::max();

// A limit of the source truncated toward zero to a whole number, held at the 64-bit bounds.
SafeRational wholeLimit(double limit) {
  // NaN compares with nothing and so cannot be clamped to either bound. The constructor calls this
  // from its initialisers, so a NaN limit is refused before a bad media range is.
  if (std::isnan(limit)) {
    throw ValueException<double>("invalid media limit", limit);
  }
  // 12.9 becomes 12 and -12.9 becomes -12; the largest double becomes `kLargest`.
  return SafeRational(detail::saturatedTime(limit));
}

}  // namespace

MediaImpl::MediaImpl(Range<OrvTime> const& mediaRange, double minMediaStart, double maxMediaEnd,
                     std::weak_ptr<ThreadSafe const> const& projectMutex)
    : EdgeModifiableForwarding(this, this),
      minMediaStart_(wholeLimit(minMediaStart)),
      maxMediaEnd_(wholeLimit(maxMediaEnd)),
      mediaRange_(mediaRange.asRationalRange()),
      scalar_(1),
      effectConverter_(this) {
  // Must come before the track range is built, since that takes its duration from the same
  // unchecked argument.
  detail::requireMediaRange(mediaRange);
  // At scalar 1 both durations are equal: a media range of (10, 50) gives the track range (0, 50).
  setStoredTrackRange(Range<OrvTime>(0, mediaRange.duration));
  // The most-derived kind constructs the virtual base, without the project.
  bindProject(projectMutex);
}

// The converter starts as the copy itself, not as `other`'s, which may be an outer media that
// knows nothing of this copy.
MediaImpl::MediaImpl(MediaImpl const& other)
    : Media(other),
      EdgeModifiableForwarding(this, this),
      EffectableForwarding(other),
      LinkForwarding(other),
      MediaOwnState(other),
      ObservableForwarding(other),
      minMediaStart_(other.minMediaStart_),
      maxMediaEnd_(other.maxMediaEnd_),
      mediaRange_(other.mediaRange_),
      scalar_(other.scalar_),
      effectConverter_(this) {
  // The most-derived kind constructs the virtual base; copy the range and the project binding
  // whatever it passed.
  setStoredTrackRange(other.storedTrackRange());
  bindProject(other.projectMutex());
  // The cloned effects must convert through this copy, because its ranges and scalar can change
  // apart from the original's.
  for (int i = 0, count = effectList().numEffects(); i < count; ++i) {
    effectList().effectAtIndex(i)->setEffectTimeConverter(effectConverter_);
  }
}

MediaImpl::~MediaImpl() {
  // Effects may outlive the media in other hands: they must not keep converting through it.
  // Raw members only; a destructor never locks.
  for (int i = 0, count = effectList().numEffects(); i < count; ++i) {
    // Holding a shared pointer keeps the effect alive through the test and the reset below.
    std::shared_ptr<Effect> const effect = effectList().effectAtIndex(i);
    // An effect that has since been given another converter keeps it; only a pointer to this
    // media's converter would dangle.
    if (effect->effectTimeConverter() == effectConverter_) {
      effect->setEffectTimeConverter(nullptr);
    }
  }
}

void MediaImpl::setupSharedClone(std::shared_ptr<Media> const& clone) const {
  DecoratedCloneable<Media>::setupSharedClone(clone);
  // The effects get a weak parent, so the clone and its effects do not own each other. The
  // temporary shared pointer shares ownership with `clone`, which keeps the weak one valid after
  // the temporary is gone.
  std::weak_ptr<Effectable> const parent = std::shared_ptr<Effectable>(clone);
  for (int i = 0, count = clone->numEffects(); i < count; ++i) {
    clone->effectAtIndex(i)->setParentEffectable(parent);
  }
}

void MediaImpl::setEffectsTimeConverter(EffectTimeConverter* converter) {
  // Stored as well as handed out, because `effectTaken` gives this value to effects added later.
  effectConverter_ = converter;
  for (int i = 0, count = effectList().numEffects(); i < count; ++i) {
    effectList().effectAtIndex(i)->setEffectTimeConverter(converter);
  }
}

void MediaImpl::carryEdgeModificationsTo(MediaImpl& copy) const {
  // Has to be a named local: it keeps the copy's notifications off until both sides have been
  // carried over.
  auto const quiet = copy.disableNotifies();
  EdgeModifiableUtil::cloneLeftEdgeModifications(&copy, &copy, this);
  EdgeModifiableUtil::cloneRightEdgeModifications(&copy, &copy, this);
}

void MediaImpl::xmlOfEdgeModifications(XMLOptions& options, int indentation) const {
  EdgeModifiableUtil::genXMLForEdgeModifications(this, options, indentation);
}

// ---- Timing reads

Range<OrvTime> MediaImpl::trackRange() const {
  ProjectReadLock lock(projectMutex());
  return storedTrackRange();
}

Range<double> MediaImpl::mediaRange() const {
  ProjectReadLock lock(projectMutex());
  // Start and duration are converted under one lock, so they belong to the same edit. Two separate
  // reads could mix the timing before and after a change.
  return Range<double>(RationalUtil::toDouble(mediaRange_.start),
                       RationalUtil::toDouble(mediaRange_.duration));
}

double MediaImpl::minMediaStart() const {
  ProjectReadLock lock(projectMutex());
  return RationalUtil::toDouble(minMediaStart_);
}

double MediaImpl::maxMediaEnd() const {
  ProjectReadLock lock(projectMutex());
  return RationalUtil::toDouble(maxMediaEnd_);
}

double MediaImpl::scalar() const {
  ProjectReadLock lock(projectMutex());
  return RationalUtil::toDouble(scalar_);
}

Range<SafeRational> MediaImpl::rationalMediaRange() const {
  ProjectReadLock lock(projectMutex());
  return mediaRange_;
}

SafeRational MediaImpl::minRationalMediaStart() const {
  ProjectReadLock lock(projectMutex());
  return minMediaStart_;
}

SafeRational MediaImpl::maxRationalMediaEnd() const {
  ProjectReadLock lock(projectMutex());
  return maxMediaEnd_;
}

SafeRational MediaImpl::rationalScalar() const {
  ProjectReadLock lock(projectMutex());
  return scalar_;
}

SafeRational MediaImpl::findRationalScalar(SafeRational scalar) const {
  SafeRational const duration(storedTrackRange().duration);
  // Dividing by the current scalar gives the media duration, which the wanted scalar turns into a
  // track duration to round. With track duration 100, scalar 2 and a request of 1/3: 100 / 2 / 3
  // is 16.67, rounded to 17, and the result is 17 × 2 / 100 = 17/50.
  SafeRational const wholeDuration = RationalUtil::Round(duration / scalar_ * scalar);
  return wholeDuration * scalar_ / duration;
}

double MediaImpl::findScalar(double scalar) const {
  return RationalUtil::toDouble(findRationalScalar(RationalUtil::fromDoubleApprox(scalar)));
}

// ---- Previews

Range<OrvTime> MediaImpl::trackRangeWithMove(OrvTime offset) const {
  return MediaUtil::movedRange(trackRange(), offset);
}

Range<OrvTime> MediaImpl::trackRangeWithTrimStart(OrvTime offset) const {
  return MediaUtil::trimmedStartRange(trackRange(), offset);
}

Range<OrvTime> MediaImpl::trackRangeWithTrimEnd(OrvTime offset) const {
  return MediaUtil::trimmedEndRange(trackRange(), offset);
}

Range<OrvTime> MediaImpl::trackRangeWithRationalStretch(SafeRational scalar) const {
  // Taken here because `findRationalScalar` takes none, and the duration and scalar it reads must
  // match those read below.
  ProjectReadLock lock(projectMutex());
  SafeRational const nearest = findRationalScalar(scalar);
  SafeRational const duration(storedTrackRange().duration);
  // `nearest` was chosen to make this product whole: with track duration 100, scalar 2 and 17/50
  // it is 50 × 17/50 = 17.
  return Range<OrvTime>(storedTrackRange().start,
                        RationalUtil::toOrvTime(RationalUtil::Round(duration / scalar_ * nearest)));
}

Range<OrvTime> MediaImpl::trackRangeWithStretch(double scalar) const {
  return trackRangeWithRationalStretch(RationalUtil::fromDoubleApprox(scalar));
}

Range<OrvTime> MediaImpl::trackRangeWithState(
    std::shared_ptr<MediaState const> const& state) const {
  if (state == nullptr) {
    return trackRange();
  }
  Range<OrvTime> const range = state->trackRange();
  // Only the duration is tested, where `restoreState` tests the whole range, so that an end past
  // the largest time can still be returned below.
  detail::requireMediaDuration(range.duration);
  // A range past the largest time is answered as it is, for a track to refuse in its own words.
  if (detail::endFits(range)) {
    rationalMediaEditor()->checkRestorable(*state);
  }
  return range;
}

// ---- Limits and checks

OrvTime MediaImpl::trimEndLimit() const {
  // The editor is handed the timing as arguments, so the lock must last until it has answered;
  // otherwise an edit could change the ranges between one argument and the next.
  ProjectReadLock lock(projectMutex());
  return rationalMediaEditor()->trimEndLimit(storedTrackRange(), mediaRange_, scalar_,
                                             maxMediaEnd_);
}

OrvTime MediaImpl::trimStartLimit() const {
  ProjectReadLock lock(projectMutex());
  return rationalMediaEditor()->trimStartLimit(storedTrackRange(), mediaRange_, scalar_,
                                               minMediaStart_);
}

bool MediaImpl::validTrimStart(OrvTime offset) const {
  // Reads the stored ranges with no lock, so a caller that can run beside an edit must hold one.
  return rationalMediaEditor()->validTrimStart(offset, storedTrackRange(), mediaRange_);
}

bool MediaImpl::validTrimEnd(OrvTime offset) const {
  return rationalMediaEditor()->validTrimEnd(offset, storedTrackRange(), mediaRange_);
}

// ---- Edits

void MediaImpl::move(OrvTime offset) {
  editByOffset(&RationalMediaEditor::move, offset);
}

void MediaImpl::trimStart(OrvTime offset) {
  editByOffset(&RationalMediaEditor::trimStart, offset);
}

void MediaImpl::trimEnd(OrvTime offset) {
  editByOffset(&RationalMediaEditor::trimEnd, offset);
}

void MediaImpl::setTrackStart(OrvTime start) {
  // Keeps the duration and bypasses the editor. It reports even when the start is the one already
  // stored.
  setStoredTrackRange(Range<OrvTime>(start, storedTrackRange().duration));
  reportChange();
}

SafeRational MediaImpl::rationalStretch(SafeRational scalar) {
  // The editor works on a local copy because the track range can only be stored through its
  // setter, while the media range and scalar are changed in place. A refusal therefore has to
  // throw before the editor writes to those members.
  Range<OrvTime> range = storedTrackRange();
  SafeRational const stretched =
      rationalMediaEditor()->stretch(scalar, &range, &mediaRange_, &scalar_);
  setStoredTrackRange(range);
  reportChange();
  return stretched;
}

double MediaImpl::stretch(double scalar) {
  return RationalUtil::toDouble(rationalStretch(RationalUtil::fromDoubleApprox(scalar)));
}

void MediaImpl::restoreState(std::shared_ptr<MediaState> const& state) {
  // A null state has no range to test and goes to the editor as it is.
  if (state != nullptr) {
    detail::requireMediaRange(state->trackRange());
  }
  Range<OrvTime> range = storedTrackRange();
  // Unlike the other edits, this one also hands over the source limits, since a state carries them
  // too.
  rationalMediaEditor()->restoreState(&range, &mediaRange_, &scalar_, &minMediaStart_,
                                      &maxMediaEnd_, state);
  setStoredTrackRange(range);
  reportChange();
}

// The scalar is not passed, so no offset edit can change the speed.
void MediaImpl::editByOffset(OffsetEdit edit, OrvTime offset) {
  Range<OrvTime> range = storedTrackRange();
  (rationalMediaEditor()->*edit)(offset, &range, &mediaRange_);
  setStoredTrackRange(range);
  reportChange();
}

// ---- Snapshots

std::shared_ptr<MediaState> MediaImpl::state() const {
  return std::make_shared<MediaState>(this);
}

std::shared_ptr<MediaState> MediaImpl::defaultState() const {
  auto state = std::make_shared<MediaState>(this);
  SafeRational const& minimum = state->minMediaStart();
  SafeRational const& maximum = state->maxMediaEnd();
  // Comparing for equality is enough because the constructor clamps an unlimited side to exactly
  // these values.
  bool const bounded = minimum != SafeRational(kSmallest) && maximum != SafeRational(kLargest);
  // The whole source. With an unlimited side there is no span to show; the sum of the limits
  // is kept there as the media duration.
  SafeRational const duration = bounded ? maximum - minimum : minimum + maximum;
  // The setters replace the current timing the state was made with, leaving its limits alone.
  // Limits 10 and 60 give the media range (10, 50) and the track range (0, 50).
  state->setScalar(SafeRational(1));
  state->setMediaRange(Range<SafeRational>(minimum, duration));
  state->setTrackRange(Range<OrvTime>(0, RationalUtil::toOrvTime(RationalUtil::Round(duration))));
  return state;
}

// ---- Effects

void MediaImpl::effectTaken(Effect& effect) {
  // Uses the stored converter instead of `this`, so effects of an inner implementation convert
  // through the outer media.
  effect.setEffectTimeConverter(effectConverter_);
}

void MediaImpl::effectReleased(Effect& effect) {
  // Once out of the list the effect may outlive this media, so it must not keep the pointer.
  effect.setEffectTimeConverter(nullptr);
}

Media::ConstEffectIterator MediaImpl::effectBegin() const {
  // Passing the project mutex is what makes the iterator hold the read lock; the non-const
  // versions pass none, as edits already run under the write lock.
  return detail::effectIteratorAt(*this, 0, projectMutex());
}

Media::EffectIterator MediaImpl::effectBegin() {
  return detail::effectIteratorAt(*this, 0);
}

Media::EffectIterator MediaImpl::effectEnd() {
  return detail::effectIteratorAt(*this, effectList().numEffects());
}

Media::ConstEffectIterator MediaImpl::effectEnd() const {
  return detail::effectIteratorAt(*this, numEffects(), projectMutex());
}

// ---- Edge modifications

double MediaImpl::doubleParametricTransform(ParameterPointer const& parameter, double value,
                                            SafeRational time) const {
  return MediaUtil::edgeModifiedValue(*this, parameter, value, time);
}

// ---- Links

bool MediaImpl::canLink(std::shared_ptr<Media const> const& other) const {
  // Needs a shared pointer to own this media already, so it cannot be used while the media is
  // being constructed.
  return MediaUtil::canLink(shared_from_this(), other);
}

// ---- Time conversion

SafeRational MediaImpl::parentTimeToEffectTime(SafeRational t) const {
  ProjectReadLock lock(projectMutex());
  // Truncation comes before the track start is subtracted, and the order matters. With media start
  // 10, scalar 2, track start 100 and t = 25, the time 22.5 becomes 22 and the result is -78;
  // truncating -77.5 at the end would give -77. `rationalScalar` takes the read lock again inside
  // this one.
  OrvTime const effectTime = RationalUtil::toOrvTime(mediaRange_.start + t / rationalScalar());
  return SafeRational(effectTime) - SafeRational(storedTrackRange().start);
}

RationalTime MediaImpl::toParameterTime(ParameterPointer const& /*parameter*/,
                                        SafeRational time) const {
  ProjectReadLock lock(projectMutex());
  // Stays exact, with no truncation: media start 10, scalar 2 and time 25 give 22.5.
  return RationalTime(mediaRange_.start + time / scalar_);
}

SafeRational MediaImpl::fromParameterTime(ParameterPointer const& /*parameter*/,
                                          RationalTime time) const {
  ProjectReadLock lock(projectMutex());
  // Undoes `toParameterTime` without loss: (22.5 - 10) × 2 is 25 again.
  return (time.asRational() - mediaRange_.start) * scalar_;
}

// ---- Observable

void MediaImpl::reportChange() const {
  // A weak pointer is simply empty when no shared pointer owns the media, so this can run on a
  // fresh copy where `shared_from_this` could not.
  ObservableForwarding::reportChange(weak_from_this());
}

// ---- XML

void MediaImpl::xmlAttributes(XMLOptions& options) const {
  ProjectReadLock lock(projectMutex());
  options.attribute("start", storedTrackRange().start);
  options.attribute("duration", storedTrackRange().duration);
  options.attribute("scalar", scalar_);
  options.attribute("mediaStart", mediaRange_.start);
  options.attribute("mediaDuration", mediaRange_.duration);
}

void MediaImpl::xmlBody(XMLOptions& options, int indentation) const {
  // One lock spans all the blocks, so they describe the same moment; the link and
  // edge-modification writers take none of their own.
  ProjectReadLock lock(projectMutex());
  contentXML(options, indentation);
  linksXML(options, indentation);
  xmlOfEdgeModifications(options, indentation);
}

// The header declares these four instances `extern`, so other sources do not generate them and
// linking depends on the definitions here. The template arguments must match the header's and the
// base list's exactly.
template class EdgeModifiableForwarding<MediaImpl, EdgeModifiableReads::kLengthsAndLists>;
template class EffectableForwarding<MediaImpl, EffectableReads::kAll>;
template class LinkForwarding<MediaImpl, LinkRules::kLinksReported>;
template class MediaOwnState<MediaImpl, MediaOwnStateRules::kUnlockedClipping>;

}  // namespace Orvanta
