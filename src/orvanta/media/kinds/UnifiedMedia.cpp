/*
 * Joins an audio media and a visual media into one clip, forwarding most questions to a half and
 * keeping both halves in step when the clip is edited. Constructors and half swaps meet in
 * `bindHalves`, which watches new halves, evens out the durations and points both halves back at
 * the clip. Moves, trims and stretches run through `editBoth`, which puts the first half back if
 * the second refuses, while `restoreState` checks everything beforehand instead. Each of these
 * paths ends by refreshing the stored track range, a cached copy of the halves' intersection that
 * goes stale otherwise. Changes reported by a half reach the clip's observers through
 * `halfWatcher_`.
 */
#include "orvanta/media/kinds/UnifiedMedia.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "orvanta/effects/model/Effect.h"
#include "orvanta/foundation/EmptyFunctionCall.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/RationalUtil.h"
#include "orvanta/media/components/LinkCollection.h"
#include "orvanta/media/components/UMediaState.h"
#include "orvanta/media/components/detail/LinkForwardingImpl.h"
#include "orvanta/media/components/detail/MediaOwnStateImpl.h"
#include "orvanta/media/core/ConstMediaDispatcher.h"
#include "orvanta/media/core/detail/MediaNesting.h"
#include "orvanta/media/core/detail/ProjectMediaCheck.h"
#include "orvanta/media/kinds/SharedCloneWithSourceWorker.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/sharedClone.h"

namespace Orvanta {

namespace {

// Whether `half` is one of `halves`.
bool isOneOf(Media const* half, std::array<Media*, 2> const& halves) {
  return half == halves[0] || half == halves[1];
}

}  // namespace

// The checks run before anything is bound, so a refused argument is left as it came. If this
// constructor throws, the destructor does not run, which is why `bindHalves` has to undo its own
// watching.
UnifiedMedia::UnifiedMedia(std::shared_ptr<AudioMedia> audio, std::shared_ptr<VisualMedia> visual,
                           std::weak_ptr<ThreadSafe const> projectMutex, bool shareHalves) {
  // The most-derived kind constructs the virtual base `Media`, without the project.
  bindProject(std::move(projectMutex));
  if (audio == nullptr) {
    throw OrvantaException("created a unified media without an audiomedia");
  }
  if (visual == nullptr) {
    throw OrvantaException("created a unified media without an visualmedia");
  }
  if (!std::as_const(*audio).parentTrack().expired()) {
    throw OrvantaException("unable to create unified media with audio media having a parent track");
  }
  if (!std::as_const(*visual).parentTrack().expired()) {
    throw OrvantaException("unable to create unified media with video media having a parent track");
  }
  // A copy nests as deeply as its original.
  detail::refuseDeepNesting(1, *audio);
  detail::refuseDeepNesting(1, *visual);
  // Only shared halves are tested for an enclosing media: a clone is a separate object, so its
  // original may stay a half of another clip.
  if (shareHalves) {
    if (audio->enclosingMedia() != nullptr || visual->enclosingMedia() != nullptr) {
      throw OrvantaException("a half of a unified media cannot be a half of another");
    }
    audio_ = std::move(audio);
    visual_ = std::move(visual);
  } else {
    audio_ = sharedClone<AudioMedia>(*audio);
    visual_ = sharedClone<VisualMedia>(*visual);
  }
  // Neither half is watched by this new object yet, so both count as fresh, even when the caller's
  // own media are shared.
  Media* const fresh[] = {audio_.get(), visual_.get()};
  bindHalves(fresh);
}

// Copies the state kept in the listed bases, but takes the halves from the caller. `halfWatcher_`
// is not copied: its default initializer ties it to the new object, so halves bound here report to
// the copy and not to `other`. `ObservableForwarding` is not in the list either, so it starts out
// default-constructed.
UnifiedMedia::UnifiedMedia(UnifiedMedia const& other, std::shared_ptr<AudioMedia> audio,
                           std::shared_ptr<VisualMedia> visual)
    : Media(other),
      AudioMedia(other),
      VisualMedia(other),
      AbstractUnifiedMedia(other),
      VisualMediaForwarding(other),
      AudioMediaForwarding(other),
      EffectsAcrossHalves(other),
      ParametersAcrossHalves(other),
      TimingAcrossHalves(other),
      LinkForwarding(other),
      MediaOwnState(other),
      audio_(std::move(audio)),
      visual_(std::move(visual)) {
  Media* const fresh[] = {audio_.get(), visual_.get()};
  bindHalves(fresh);
}

UnifiedMedia::~UnifiedMedia() {
  // Raw members only: a destructor never locks. A half may live on in other hands (an undo
  // record, a copy, the host): it must not convert time through, nor report to, a media that
  // is gone.
  for (Media* const half :
       {static_cast<Media*>(audio_.get()), static_cast<Media*>(visual_.get())}) {
    // The detach has to happen in the destructor's body, while `halfWatcher_` still exists; the
    // halves were handed its address.
    if (half != nullptr) {
      half->setTimeConverterParent(nullptr);
      half->setEnclosingMedia(nullptr);
      half->detach(&halfWatcher_);
    }
  }
}

bool UnifiedMedia::holdsMedia() const {
  return true;
}

// Asks about the audio half first and stops there when `visit` answers true.
bool UnifiedMedia::anyMediaInside(FunctionRef<bool(Media const&)> visit) const {
  return visit(*audio_) || visit(*visual_);
}

// `fresh` limits only what gets watched; the durations and the back pointers concern both halves,
// since a half that stays must still match a new one.
void UnifiedMedia::bindHalves(std::span<Media* const> fresh) {
  // Watching first, so that a half that refuses to be watched or trimmed is left as it was.
  std::size_t watched = 0;
  try {
    // `watched` counts the attachments that succeeded. If the second attach throws, it is 1 and
    // the handler detaches only the first half.
    for (; watched < fresh.size(); ++watched) {
      fresh[watched]->attachWithoutNotifyDelay(&halfWatcher_);
    }
    Media& audio = *audio_;
    Media& visual = *visual_;
    OrvTime const audioDuration = audio.trackRange().duration;
    OrvTime const visualDuration = visual.trackRange().duration;
    // At most one half is trimmed, so a refused trim leaves no other trim to undo. With durations
    // of 120 for audio and 100 for visual, the audio half loses 20 at its end.
    if (audioDuration > visualDuration) {
      audio.trimEnd(audioDuration - visualDuration);
    } else if (visualDuration > audioDuration) {
      visual.trimEnd(visualDuration - audioDuration);
    }
  } catch (...) {
    for (std::size_t i = 0; i < watched; ++i) {
      fresh[i]->detach(&halfWatcher_);
    }
    throw;
  }
  // The back pointers are set after the last step guarded by the handler, so a failed attach or
  // trim never leaves a half pointing at this media.
  for (Media* const half :
       {static_cast<Media*>(audio_.get()), static_cast<Media*>(visual_.get())}) {
    half->setTimeConverterParent(this);
    half->setEnclosingMedia(this);
  }
  storeTrackRange();
}

void UnifiedMedia::storeTrackRange() {
  // Equal durations do not imply equal starts: audio at 10 for 100 and visual at 0 for 100 give a
  // range from 10 with duration 90.
  setStoredTrackRange(audio_->storedTrackRange().intersection(visual_->storedTrackRange()));
}

template <typename Edit, typename Undo>
void UnifiedMedia::editBoth(Media& first, Media& second, Edit const& edit, Undo const& undo) {
  // A refusal by the first half passes straight through without `undo`, as the second has not been
  // touched; this relies on a refusing half leaving itself unchanged.
  edit(first);
  try {
    edit(second);
  } catch (...) {
    // `undo` should not throw: its exception would replace the original one and skip the refresh
    // of the stored range.
    undo(first);
    storeTrackRange();
    throw;
  }
  storeTrackRange();
}

template <typename Edit>
void UnifiedMedia::editBothFromStart(Media& first, Media& second, Edit const& edit) {
  // The start is read before the edit. When a move by 5 takes the first half from 10 to 15 and the
  // second refuses, the first is set back to 10.
  OrvTime const start = first.storedTrackRange().start;
  editBoth(first, second, edit, [start](Media& half) { half.setTrackStart(start); });
}

template <typename Edit>
void UnifiedMedia::editBothFromState(Media& first, Media& second, Edit const& edit) {
  // The snapshot must be taken before `edit` runs, because trims and stretches change more than
  // the start.
  std::shared_ptr<MediaState> const before = first.state();
  editBoth(first, second, edit, [&before](Media& half) { half.restoreState(before); });
}

// ---- The halves

void UnifiedMedia::accessInternals(HalvesAccess const& f) {
  if (!f) {
    throw EmptyFunctionCall();
  }
  // `f` writes into copies, which die when this call returns: a reference it keeps reaches no
  // member of the unified media, so nothing it writes later goes around the checks below.
  std::shared_ptr<AudioMedia> audioGiven = audio_;
  std::shared_ptr<VisualMedia> visualGiven = visual_;
  f(audioGiven, visualGiven);
  // The halves as `f` leaves them, which a call of its own may have swapped meanwhile.
  std::shared_ptr<AudioMedia> const audio = audio_;
  std::shared_ptr<VisualMedia> const visual = visual_;
  // These raw pointers stay valid to the end of the call because the local shared pointers above
  // hold the old halves, even after the members are replaced.
  std::array<Media*, 2> const before{audio.get(), visual.get()};
  try {
    // The members are replaced before the checks because `checkSwappedHalves` and `boundRange`
    // read the halves from them; the handler below puts the old ones back on a refusal.
    audio_ = std::move(audioGiven);
    visual_ = std::move(visualGiven);
    checkSwappedHalves(before);
    std::array<Media*, 2> const present{audio_.get(), visual_.get()};
    std::array<Media*, 2> fresh{};
    std::size_t freshCount = 0;
    for (Media* const half : present) {
      // A half that stayed is already watched, so it is left out. Replacing only the audio half
      // gives a `freshCount` of 1 and a span of one element.
      if (!isOneOf(half, before)) {
        fresh.at(freshCount++) = half;
      }
    }
    if (freshCount != 0) {
      bindHalves(std::span<Media* const>(fresh.data(), freshCount));
    }
  } catch (...) {
    audio_ = audio;
    visual_ = visual;
    throw;
  }
  std::array<Media*, 2> const after{audio_.get(), visual_.get()};
  // Old halves are released only after the new ones are bound, so a failure above finds them still
  // watched and still pointing here.
  for (Media* const half : before) {
    if (!isOneOf(half, after)) {
      letGoOf(*half);
    }
  }
  storeTrackRange();
}

void UnifiedMedia::checkSwappedHalves(std::array<Media*, 2> const& before) const {
  if (audio_ == nullptr || visual_ == nullptr) {
    throw OrvantaException("a unified media needs an audio half and a visual half");
  }
  Media const* const audio = audio_.get();
  Media const* const visual = visual_.get();
  // Both pointers are converted to the virtual base `Media`, so one object placed in both
  // positions compares equal despite the different pointer types.
  if (audio == visual) {
    throw OrvantaException("the halves of a unified media must be two media");
  }
  bool swapped = false;
  for (std::shared_ptr<Media const> const& half :
       {std::shared_ptr<Media const>(audio_), std::shared_ptr<Media const>(visual_)}) {
    // A half that stayed must be skipped: its enclosing media is this one, so `checkSwappedHalf`
    // would refuse it.
    if (!isOneOf(half.get(), before)) {
      checkSwappedHalf(half);
      swapped = true;
    }
  }
  // Compares the predicted range, as nothing is trimmed yet. For a clip at 10 lasting 100, a new
  // audio half at 10 lasting 120 passes, since it would be trimmed to 100; one lasting 80 would
  // shorten the clip and is refused.
  if (swapped && detail::liesOnTrack(*this) && boundRange() != storedTrackRange()) {
    throw OrvantaException("a half swapped into a placed unified media must keep its track range");
  }
}

void UnifiedMedia::checkSwappedHalf(std::shared_ptr<Media const> const& half) const {
  if (!half->parentTrack().expired()) {
    throw OrvantaException("a half of a unified media cannot lie on a track");
  }
  if (half->enclosingMedia() != nullptr) {
    throw OrvantaException("a half of a unified media cannot be a half of another");
  }
  half->requireBoundAs(*this, "media");
  Media const* const self = this;
  if (detail::anyWithin(*half, [self](Media const& inside) { return &inside == self; })) {
    throw OrvantaException("a unified media cannot contain itself");
  }
  // The half would stand one level below this media, hence the added 1 on top of whatever encloses
  // the clip.
  detail::refuseDeepNesting(detail::nestingAbove(*this) + 1, *half);
  std::shared_ptr<ThreadSafe const> const project = projectMutex().lock();
  // The cast gives null when the project has no such check, and the half is then accepted without
  // it.
  if (auto const* const check = dynamic_cast<detail::ProjectMediaCheck const*>(project.get())) {
    check->checkJoining(half);
  }
}

// Works out on copies of the ranges what `bindHalves` would produce. Audio at 0 for 100 and visual
// at 10 for 80 both become 80 long, and their intersection starts at 10 with duration 70.
Range<OrvTime> UnifiedMedia::boundRange() const {
  Range<OrvTime> audio = audio_->trackRange();
  Range<OrvTime> visual = visual_->trackRange();
  OrvTime const duration = std::min(audio.duration, visual.duration);
  audio.duration = duration;
  visual.duration = duration;
  return audio.intersection(visual);
}

void UnifiedMedia::letGoOf(Media& old) {
  old.detach(&halfWatcher_);
  EffectTimeConverter const* const self = this;
  // Each back pointer is cleared only if it still names this media, so a link to another holder
  // survives.
  if (old.timeConverterParent() == self) {
    old.setTimeConverterParent(nullptr);
  }
  if (old.enclosingMedia() == this) {
    old.setEnclosingMedia(nullptr);
  }
}

void UnifiedMedia::accessInternals(ConstHalvesAccess const& f) const {
  if (!f) {
    throw EmptyFunctionCall();
  }
  // The conversion to pointers-to-const creates temporaries, so `f` must copy a pointer it wants
  // to keep; a stored reference would dangle once the call ends.
  f(audio_, visual_);
}

// ---- Copies and snapshots

UnifiedMedia* UnifiedMedia::clone() const {
  // The lock spans both clones and the copy constructor, so the halves and the clip's own state
  // are copied from the same moment.
  ProjectReadLock lock(projectMutex());
  std::shared_ptr<AudioMedia> audio = sharedClone<AudioMedia>(*audio_);
  std::shared_ptr<VisualMedia> visual = sharedClone<VisualMedia>(*visual_);
  return new UnifiedMedia(*this, std::move(audio), std::move(visual));
}

void UnifiedMedia::setupSharedClone(std::shared_ptr<Media> const& copy) const {
  // The effects get a weak pointer, so they do not keep the copy alive. It needs a shared pointer
  // that already owns the copy, which is why this cannot be done inside `clone`.
  std::weak_ptr<Effectable> const parent = std::shared_ptr<Effectable>(copy);
  for (int i = 0; i < copy->numEffects(); ++i) {
    copy->effectAtIndex(i)->setParentEffectable(parent);
  }
  DecoratedCloneable<Media>::setupSharedClone(copy);
}

UnifiedMedia* UnifiedMedia::cloneWithSource(std::shared_ptr<Source const> const& source) const {
  SharedCloneWithSourceWorker worker(source);
  std::as_const(*visual_).receiveDispatcher(static_cast<ConstMediaDispatcher*>(&worker));
  std::as_const(*audio_).receiveDispatcher(static_cast<ConstMediaDispatcher*>(&worker));
  // Tested before the copy is constructed, because the copy constructor binds its halves without
  // checking them for null.
  if (worker.audioMedia() == nullptr || worker.visualMedia() == nullptr) {
    return nullptr;
  }
  ProjectReadLock lock(projectMutex());
  return new UnifiedMedia(*this, worker.audioMedia(), worker.visualMedia());
}

std::shared_ptr<MediaState> UnifiedMedia::state() const {
  return std::make_shared<UMediaState>(this);
}

std::shared_ptr<MediaState> UnifiedMedia::defaultState() const {
  std::shared_ptr<MediaState> visual = visual_->defaultState();
  std::shared_ptr<MediaState> audio = audio_->defaultState();
  return std::make_shared<UMediaState>(std::move(audio), std::move(visual));
}

void UnifiedMedia::restoreState(std::shared_ptr<MediaState> const& state) {
  if (state == nullptr) {
    return;
  }
  // Refuses whatever either half would refuse of its part state before either changes, so the
  // halves take their parts with nothing kept to put the first back: an undo needs no memory.
  trackRangeWithState(state);
  // The static cast is sound only because `trackRangeWithState`, called just above for its
  // refusals, has already rejected a state of another kind.
  auto const unified = std::static_pointer_cast<UMediaState>(state);
  audio_->restoreState(unified->audioState());
  visual_->restoreState(unified->visualState());
  storeTrackRange();
}

// ---- Links

bool UnifiedMedia::canLink(std::shared_ptr<Media const> const& other) const {
  Media const* const self = this;
  // The null test must come first, as the later conditions dereference `other`; a null media is
  // answered with false.
  if (other == nullptr || other.get() == self || isLinked(other) ||
      other->trackRange() != trackRange()) {
    return false;
  }
  return audio_->canLink(other) && visual_->canLink(other);
}

// ---- Edits

void UnifiedMedia::move(OrvTime offset) {
  editBothFromStart(*audio_, *visual_, [offset](Media& half) { half.move(offset); });
}

void UnifiedMedia::setTrackStart(OrvTime start) {
  editBothFromStart(*audio_, *visual_, [start](Media& half) { half.setTrackStart(start); });
}

void UnifiedMedia::trimStart(OrvTime offset) {
  // Asking both halves beforehand avoids taking a snapshot for an offset that is bound to be
  // refused.
  if (!validTrimStart(offset)) {
    throw OrvantaException("invalid trim of unified media");
  }
  editBothFromState(*audio_, *visual_, [offset](Media& half) { half.trimStart(offset); });
}

void UnifiedMedia::trimEnd(OrvTime offset) {
  if (!validTrimEnd(offset)) {
    throw OrvantaException("invalid trim of unified media");
  }
  editBothFromState(*audio_, *visual_, [offset](Media& half) { half.trimEnd(offset); });
}

SafeRational UnifiedMedia::rationalStretch(SafeRational scalar) {
  std::array<SafeRational, 2> scalars;
  std::size_t stretched = 0;
  // Runs once per half, visual first, so slot 0 holds the visual half's answer and slot 1 the
  // audio half's. Answers of 2 and 3/2 give a result of 7/4.
  editBothFromState(*visual_, *audio_, [&](Media& half) {
    scalars.at(stretched) = half.rationalStretch(scalar);
    ++stretched;
  });
  return (scalars[0] + scalars[1]) / SafeRational(2);
}

double UnifiedMedia::stretch(double scalar) {
  // The factor is approximated by a rational before it is applied, so the returned value can
  // differ slightly from `scalar`.
  return RationalUtil::toDouble(rationalStretch(RationalUtil::fromDoubleApprox(scalar)));
}

// ---- Time conversion

SafeRational UnifiedMedia::parentTimeToEffectTime(SafeRational t) const {
  return t;
}

SafeRational UnifiedMedia::parentTimeToThisTime(SafeRational t) const {
  return visual_->parentTimeToThisTime(t);
}

// ---- Observable

void UnifiedMedia::reportChange() const {
  ObservableForwarding::reportChange(weak_from_this());
}

void UnifiedMedia::HalfWatcher::observerUpdate() {
  owner_.notify();
}

// ---- The picture and the sound

VisualMedia& UnifiedMedia::forwardedVisualMedia() const {
  // The shared pointer does not pass on constness, so this const method can hand out a mutable
  // half.
  return *visual_;
}

AudioMedia& UnifiedMedia::forwardedAudioMedia() const {
  return *audio_;
}

float UnifiedMedia::width(SafeRational /*time*/) const {
  return visual_->width(SafeRational(0));
}

float UnifiedMedia::height(SafeRational /*time*/) const {
  return visual_->height(SafeRational(0));
}

// ---- SubProject

void UnifiedMedia::generateExtraDataProvidersList() {
  // Generation and `extraDataPtr` must address the same half, or the list built here would not be
  // the one returned there.
  visual_->generateExtraDataProvidersList();
}

SubProject::ExtraDataProviderList* UnifiedMedia::extraDataPtr() const {
  return visual_->extraDataPtr();
}

// ---- XML

void UnifiedMedia::xmlName(XMLOptions& options) const {
  options.writeName("UnifiedMedia");
}

void UnifiedMedia::xmlAttributes(XMLOptions& /*options*/) const {}

void UnifiedMedia::xmlBody(XMLOptions& options, int indentation) const {
  // Held until the metadata is written, so the links, both halves and the metadata describe one
  // state of the project.
  ProjectReadLock lock(projectMutex());
  linksXML(options, indentation);
  audio_->toXML(options, indentation, "");
  visual_->toXML(options, indentation, "");
  metaDataXML(options, indentation);
}

// The header declares these instantiations `extern`, so code including it relies on the
// definitions emitted here; the template arguments must match in both places.
template class LinkForwarding<UnifiedMedia, LinkRules::kAllReportedAndLocked>;
template class MediaOwnState<UnifiedMedia, MediaOwnStateRules::kReportedTrack>;

}  // namespace Orvanta
