/*
 * Implements a timeline that holds at most one visual mixer, at most one audio mixer and a map of
 * further mixers by name. A mixer comes in through adoptMixer, which makes the timeline its parent
 * and its observer, and a removed one leaves through releaseMixer. Reports from the mixers arrive
 * in the onMixer methods and go on to the add observers as timeline reports. The frame's width and
 * height attributes are shared with the visual mixer. A complete copy takes two steps, the copy
 * constructor and then setupSharedClone, because parent links need a timeline that a shared_ptr
 * already owns.
 */
#include "orvanta/timeline/Timeline.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <utility>

#include "orvanta/foundation/AddRemoveException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/detail/RoomForOneMore.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/SourceForMediaDispatcher.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/XmlElement.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/model/xml_representation.h"
#include "orvanta/parameters/Parameter.h"
#include "orvanta/timeline/AbstractVisualTrack.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/CaptionAttributes.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/ImageTrack.h"
#include "orvanta/timeline/LinkUtil.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/ThreeDimensionalParameters.h"
#include "orvanta/timeline/TimelineAddObserver.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "orvanta/timeline/detail/RequireSelection.h"

namespace Orvanta {

namespace {

// Tells `observer` that `track` of `mixer` came with `medias`: the track, then each media.
void tellTrackAdded(TimelineAddObserver& observer, std::shared_ptr<Timeline> const& self,
                    std::shared_ptr<Mixer const> const& mixer,
                    std::shared_ptr<Track const> const& track, Track::MediaList const& medias) {
  // The media list is handed in, so the track's present content is not read here. The track comes
  // first, so an observer knows it before it hears of media lying on it.
  observer.onTimelineAddTrack(self, mixer, track);
  for (std::shared_ptr<Media const> const& media : medias) {
    observer.onTimelineAddMedia(self, mixer, track, media);
  }
}

// Tells `observer` that `track` of `mixer` went with `medias`: each media, then the track.
void tellTrackRemoved(TimelineAddObserver& observer, std::shared_ptr<Timeline> const& self,
                      std::shared_ptr<Mixer const> const& mixer,
                      std::shared_ptr<Track const> const& track, Track::MediaList const& medias) {
  // The reverse of tellTrackAdded: an observer that keeps its own picture of the tracks can drop
  // each media while it still knows the track.
  for (std::shared_ptr<Media const> const& media : medias) {
    observer.onTimelineRemoveMedia(self, mixer, track, media);
  }
  observer.onTimelineRemoveTrack(self, mixer, track);
}

using AddObservers = detail::ObserverRoster<TimelineAddObserver>;

// Calls `visit(track, media)` for each media of each track of `mixer`, tracks in order and
// media in start order, after `enter(track)` (before the track's media) and before
// `leave(track)` (after them). Read in place: telling of a whole mixer needs no memory, so
// that a mixer put back as it was taken off is told of without any. The observers told from
// it change nothing of the model.
template <typename Enter, typename Visit, typename Leave>
void walkMixer(Mixer const& mixer, Enter const& enter, Visit const& visit, Leave const& leave) {
  // The end iterator is read once and the media map is walked by reference, so tracks or media
  // that came or went during a callback would break the walk.
  for (auto track = mixer.trackBegin(), end = mixer.trackEnd(); track != end; ++track) {
    enter(*track);
    for (auto const& [start, media] : (*track)->mediaMap()) {
      visit(*track, media);
    }
    leave(*track);
  }
}

// Tells each add observer that `mixer` came (the mixer, then each track and its media) or
// went (each track's media and the track, then the mixer); `self` is the timeline.
void relayMixerAdded(AddObservers& observers, std::shared_ptr<Timeline> const& self,
                     std::shared_ptr<Mixer const> const& mixer) {
  observers.forEach([&](TimelineAddObserver& observer) {
    // The whole mixer is told to one observer before the next one hears anything, since the walk
    // runs inside forEach.
    observer.onTimelineAddMixer(self, mixer);
    walkMixer(
        *mixer,
        [&](std::shared_ptr<Track const> const& track) {
          observer.onTimelineAddTrack(self, mixer, track);
        },
        [&](std::shared_ptr<Track const> const& track, std::shared_ptr<Media const> const& media) {
          observer.onTimelineAddMedia(self, mixer, track, media);
        },
        [](std::shared_ptr<Track const> const&) {});
  });
}

void relayMixerRemoved(AddObservers& observers, std::shared_ptr<Timeline> const& self,
                       std::shared_ptr<Mixer const> const& mixer) {
  observers.forEach([&](TimelineAddObserver& observer) {
    // The enter callback is empty because on removal a track is named only after its media. The
    // walk reads the mixer as it stands, so the mixer must still hold its tracks when this is
    // called.
    walkMixer(
        *mixer, [](std::shared_ptr<Track const> const&) {},
        [&](std::shared_ptr<Track const> const& track, std::shared_ptr<Media const> const& media) {
          observer.onTimelineRemoveMedia(self, mixer, track, media);
        },
        [&](std::shared_ptr<Track const> const& track) {
          observer.onTimelineRemoveTrack(self, mixer, track);
        });
    observer.onTimelineRemoveMixer(self, mixer);
  });
}

// Tells each add observer of `timeline` one report of its mixers, as
// `tell(observer, self, args...)`; `self` is taken only when an observer is attached.
template <typename Tell, typename... Args>
void relayMixerReport(AddObservers& observers, Timeline& timeline, Tell const& tell,
                      Args const&... args) {
  // Returning early also spares the call to shared_from_this, which throws std::bad_weak_ptr when
  // no shared_ptr owns the timeline. Without observers, a report therefore never depends on that
  // ownership.
  if (observers.empty()) {
    return;
  }
  std::shared_ptr<Timeline> const self = timeline.shared_from_this();
  // std::invoke lets `tell` be either a TimelineAddObserver member pointer, as for a single media,
  // or a free function such as tellTrackAdded that makes several calls.
  observers.forEach(
      [&](TimelineAddObserver& observer) { std::invoke(tell, observer, self, args...); });
}

void requireMixer(Mixer const* mixer) {
  if (mixer == nullptr) {
    throw OrvantaException("attempting to use a null mixer");
  }
}

// What a new visual or audio mixer is refused with while the timeline has one.
constexpr char const* kVisualMixerTaken = "Can't create a new video mixer if we already have one";
constexpr char const* kAudioMixerTaken = "Can't create a new audio mixer if we already have one";

// Refuses a new mixer for `slot` (the visual or the audio mixer) while it holds one.
template <typename M>
void requireEmptySlot(std::shared_ptr<M> const& slot, char const* refusal) {
  if (slot != nullptr) {
    throw AddRemoveException(refusal);
  }
}

// What a new track of one family is refused with: asked of another mixer than the timeline's
// own of that family, or with no such mixer.
struct NewTrackRefusals {
  char const* otherMixer;
  char const* noMixer;
};
constexpr NewTrackRefusals kVisualTrackRefusals{
    "can't add visual tracks to mixer",
    "Can't create a new video track if we don't have a video mixer to put it on"};
constexpr NewTrackRefusals kAudioTrackRefusals{
    "can't add audio tracks to mixer",
    "Can't create a new audio track if we don't have a audio mixer to put it on"};

// A new track of kind `T` on `own`, the timeline's mixer of its family, which the caller must
// have named as `asked`.
template <typename T, typename OwnMixer>
std::shared_ptr<T> newTrackOn(std::shared_ptr<Mixer const> const& asked,
                              std::shared_ptr<OwnMixer> const& own, int index,
                              NewTrackRefusals const& refusals) {
  // The order of the two tests picks the refusal. With no mixer of the family, naming a mixer
  // gives otherMixer, since it differs from null, while naming null equals `own` and goes on to
  // noMixer. Past both tests `own` is not null and is the mixer asked for.
  if (asked != own) {
    throw OrvantaException(refusals.otherMixer);
  }
  if (own == nullptr) {
    throw AddRemoveException(refusals.noMixer);
  }
  return own->template newTrack<T>(index);
}

}  // namespace

// Ownership by a shared_ptr matters from the start: adoptMixer calls shared_from_this, so a
// timeline held any other way could not take in a mixer.
std::shared_ptr<Timeline> Timeline::create(std::weak_ptr<ThreadSafe const> projectMutex) {
  return std::make_shared<Timeline>(std::move(projectMutex));
}

// `projectMutex` is copied into each base and member and never moved, because later initialisers
// still read it. The frame starts at 0 by 0 with no mixer; newVisualMixer later sets these
// attributes or swaps them for those of the mixer it is given.
Timeline::Timeline(std::weak_ptr<ThreadSafe const> projectMutex)
    : MetaDataOwner(projectMutex),
      TransformerImpl(projectMutex, nullptr),
      marker_(std::make_shared<LeftParameter<std::string>>(projectMutex, "marker", nullptr)),
      width_(std::make_shared<Attribute<float>>(0.0F, projectMutex)),
      height_(std::make_shared<Attribute<float>>(0.0F, projectMutex)),
      backgroundColor_(std::make_shared<Attribute<Color>>(Color::black(), projectMutex)),
      camera_(std::make_shared<ThreeDimensionalParameters>(projectMutex)),
      toc_(std::make_shared<LeftParameter<std::string>>(projectMutex, "toc", nullptr)),
      quiz_(std::make_shared<LeftParameter<std::string>>(projectMutex, "quiz", nullptr)),
      captionAttributes_(std::make_shared<CaptionAttributes>(projectMutex)) {}

// Copies the parameters and attributes as new objects, so that edits to the copy leave `other`
// alone. Members missing from the list start afresh, so the named mixers and the add observers of
// `other` are not taken over. Parent links are not set either: no shared_ptr owns the new object
// yet, so there is nothing to link to. setupSharedClone supplies the links and the named mixers.
Timeline::Timeline(Timeline const& other)
    : XMLIdentified(other),
      Scalable(other),
      MetaDataOwner(other),
      Cloneable(other),
      Subject(other),
      Temporal(other),
      ProjectParametric(other),
      TransformerImpl(other),
      EffectTimeConverter(other),
      MixerAddObserver(other),
      ObservableTimeline(other),
      FrameForwarding(other),
      CameraForwarding(other),
      std::enable_shared_from_this<Timeline>(other),
      marker_(sharedClone(*other.marker_)),
      width_(other.width_->clone()),
      height_(other.height_->clone()),
      backgroundColor_(other.backgroundColor_->clone()),
      camera_(std::make_shared<ThreeDimensionalParameters>(*other.camera_)),
      toc_(sharedClone(*other.toc_)),
      quiz_(sharedClone(*other.quiz_)),
      captionAttributes_(std::make_shared<CaptionAttributes>(*other.captionAttributes_)) {
  std::shared_ptr<VisualMixer const> const visual = other.visualMixer();
  std::shared_ptr<AudioMixer const> const audio = other.audioMixer();
  if (visual != nullptr) {
    visualMixer_ = sharedClone(*visual);
    // The clones of width and height made above serve only a timeline without a visual mixer. With
    // one, the timeline must point at the cloned mixer's own attributes, or the two would each
    // have a separate frame size.
    width_ = visualMixer_->attributeWidth();
    height_ = visualMixer_->attributeHeight();
    visualMixer_->attachAddObserver(this);
  }
  if (audio != nullptr) {
    audioMixer_ = sharedClone(*audio);
    audioMixer_->attachAddObserver(this);
  }
  copyMetaDataOf(other);
}

Timeline::~Timeline() {
  // Raw members only: a destructor never locks.
  addObservers_.clear();
  // Mixers are shared and may outlive the timeline, and they were given a bare `this` as observer.
  // Without the detaching here they would report to a destroyed object.
  if (visualMixer_ != nullptr) {
    visualMixer_->detachAddObserver(this);
  }
  if (audioMixer_ != nullptr) {
    audioMixer_->detachAddObserver(this);
  }
  for (auto const& entry : mixers_) {
    entry.second->detachAddObserver(this);
  }
  // Mixers that addMixer replaced under their name were not detached then, so they still have this
  // timeline as observer. They are held weakly: lock() gives null for one that is already gone,
  // and it is passed over.
  for (std::weak_ptr<Mixer> const& replaced : replacedMixers_) {
    if (std::shared_ptr<Mixer> const mixer = replaced.lock()) {
      mixer->detachAddObserver(this);
    }
  }
}

// ---- Copies

Timeline* Timeline::clone() const {
  // The read lock covers the whole copy, so the parameters and both mixers are taken from one
  // state of the project. The caller owns the returned object, which has no named mixers and no
  // parent links until setupSharedClone has run on it.
  ProjectReadLock lock(projectMutex());
  return new Timeline(*this);
}

// Second step of copying, run once a shared_ptr owns `copy`. The copy constructor has already
// cloned the visual and audio mixers and attached the observer, so only their parent is missing.
// The named mixers are cloned here and go in through addMixer, which sets both parent and
// observer.
void Timeline::setupSharedClone(std::shared_ptr<Timeline> const& copy) const {
  if (std::as_const(*copy).audioMixer() != nullptr) {
    copy->audioMixer_->setParentTimeline(copy);
  }
  if (std::as_const(*copy).visualMixer() != nullptr) {
    copy->visualMixer_->setParentTimeline(copy);
  }
  for (auto const& [name, mixer] : mixers_) {
    copy->addMixer(name, sharedClone(*mixer));
  }
}

// Swaps each named mixer of `result`, a full clone of this timeline, for the part that `portion`
// cuts from the original. The clone has the same names, so the lookup finds a mixer for each; a
// missing one would make removeMixer throw. The loop walks this timeline's map while the other one
// changes, so `result` must not be this timeline. A part without tracks is left out, and its name
// goes with it.
template <typename MakePortion>
void Timeline::replaceNamedMixers(Timeline& result, MakePortion const& portion) const {
  for (auto const& [name, mixer] : mixers_) {
    result.removeMixer(result.mixer(name));
    std::shared_ptr<Mixer> const part = portion(*mixer);
    if (part->numTracks() > 0) {
      result.addMixer(name, part);
    }
  }
}

// Starts from a full clone, so that parameters, attributes and metadata come along, and then
// replaces each mixer by a portion cut from the original. The removals rely on the clone having a
// visual or audio mixer exactly when this timeline has one. The same `map` goes to each mixer's
// copy; when the caller passes none, a local one serves and ends with the call.
std::shared_ptr<Timeline> Timeline::copyPortion(Range<OrvTime> const& range, TrackSet const& tracks,
                                                CopyMap* copies) const {
  if (tracks.contains(nullptr)) {
    throw OrvantaException("attempting to use a null track");
  }
  ProjectReadLock lock(projectMutex());
  std::shared_ptr<Timeline> const result = sharedClone(*this);
  CopyMap local;
  CopyMap* const map = copies != nullptr ? copies : &local;
  // The given tracks are first widened through their links. One set is used for all the mixers, so
  // a track reached by a link counts even when it lies on another mixer than the track that led to
  // it.
  TrackSet affected;
  LinkUtil::tracksAffectedByRangeWithLinks(range, tracks, &affected);
  if (visualMixer_ != nullptr) {
    result->removeVisualMixer();
    std::shared_ptr<VisualMixer> const part = visualMixer_->copyPortion(range, affected, map);
    // A part without tracks leaves the result with no visual mixer. The width and height
    // attributes taken from the cloned mixer stay in place, so the result keeps its frame size all
    // the same.
    if (part->numTracks() > 0) {
      result->newVisualMixer(part);
    }
  }
  if (audioMixer_ != nullptr) {
    result->removeAudioMixer();
    std::shared_ptr<AudioMixer> const part = audioMixer_->copyPortion(range, affected, map);
    if (part->numTracks() > 0) {
      result->newAudioMixer(part);
    }
  }
  replaceNamedMixers(
      *result, [&](Mixer const& mixer) { return mixer.copyMixerPortion(range, affected, map); });
  return result;
}

// Same path as the copy by range, but the chosen medias decide what each mixer copies, so no set
// of affected tracks is worked out. The selection is checked before the lock is taken and before
// anything is cloned.
std::shared_ptr<Timeline> Timeline::copyPortion(
    std::vector<std::shared_ptr<Media const>> const& medias, CopyMap* copies) const {
  detail::requireSelection(medias);
  ProjectReadLock lock(projectMutex());
  std::shared_ptr<Timeline> const result = sharedClone(*this);
  CopyMap local;
  CopyMap* const map = copies != nullptr ? copies : &local;
  if (visualMixer_ != nullptr) {
    result->removeVisualMixer();
    std::shared_ptr<VisualMixer> const part = visualMixer_->copyPortion(medias, map);
    if (part->numTracks() > 0) {
      result->newVisualMixer(part);
    }
  }
  if (audioMixer_ != nullptr) {
    result->removeAudioMixer();
    std::shared_ptr<AudioMixer> const part = audioMixer_->copyPortion(medias, map);
    if (part->numTracks() > 0) {
      result->newAudioMixer(part);
    }
  }
  replaceNamedMixers(*result,
                     [&](Mixer const& mixer) { return mixer.copyMixerPortion(medias, map); });
  return result;
}

// ---- Mixers

std::shared_ptr<VisualMixer> Timeline::visualMixer() {
  // Constness decides the locking: a call through a const timeline takes the project read lock,
  // one through a non-const timeline does not. That is why setupSharedClone uses std::as_const for
  // its tests.
  return visualMixer_;
}

std::shared_ptr<VisualMixer const> Timeline::visualMixer() const {
  ProjectReadLock lock(projectMutex());
  return visualMixer_;
}

std::shared_ptr<AudioMixer> Timeline::audioMixer() {
  return audioMixer_;
}

std::shared_ptr<AudioMixer const> Timeline::audioMixer() const {
  ProjectReadLock lock(projectMutex());
  return audioMixer_;
}

// The mixer is built on the timeline's own width, height and camera objects, not on the two
// numbers, which are written into those attributes afterwards. The frame size thus has one place
// to live.
std::shared_ptr<VisualMixer> Timeline::newVisualMixer(float width, float height) {
  requireEmptySlot(visualMixer_, kVisualMixerTaken);
  // What may fail comes first: the mixer, watched, before the frame changes.
  auto mixer = std::make_shared<VisualMixer>(width_, height_, camera_, projectMutex());
  adoptMixer(*mixer);
  height_->setValue(height);
  width_->setValue(width);
  return fillSlot(visualMixer_, std::move(mixer));
}

// Works the other way round from the overload above: the mixer brings its own frame, and the
// timeline gives up its width and height attributes for the mixer's. Adoption comes before that
// swap, so when it throws the timeline still has its former frame and an empty slot.
std::shared_ptr<VisualMixer> Timeline::newVisualMixer(std::shared_ptr<VisualMixer> mixer) {
  requireEmptySlot(visualMixer_, kVisualMixerTaken);
  requireMixer(mixer.get());
  adoptMixer(*mixer);
  height_ = mixer->attributeHeight();
  width_ = mixer->attributeWidth();
  return fillSlot(visualMixer_, std::move(mixer));
}

// Last step of putting in a visual or audio mixer; the caller has checked that the slot is empty
// and has adopted the mixer. The change is reported after the slot is filled, so a listener that
// asks for the mixer finds it. The result is read from the slot, as `mixer` has been moved from.
template <typename M>
std::shared_ptr<M> Timeline::fillSlot(std::shared_ptr<M>& slot, std::shared_ptr<M> mixer) {
  slot = std::move(mixer);
  reportChange();
  return slot;
}

template <typename M>
std::shared_ptr<M> Timeline::removeSlotMixer(std::shared_ptr<M>& slot, char const* refusal) {
  if (slot == nullptr) {
    throw AddRemoveException(refusal);
  }
  // Taken before the slot is emptied, because shared_from_this may throw and the timeline must
  // then be unchanged. It also keeps the timeline alive while observers are told.
  std::shared_ptr<Timeline> const self = addObservers_.empty() ? nullptr : shared_from_this();
  std::shared_ptr<M> const removed = std::move(slot);
  slot.reset();
  // The local pointer keeps the mixer alive once the slot is empty. By the time observers hear of
  // the removal the mixer has neither parent nor observer here, but it still has its tracks, which
  // relayMixerRemoved walks.
  releaseMixer(*removed);
  if (self != nullptr) {
    relayMixerRemoved(addObservers_, self, removed);
  }
  reportChange();
  return removed;
}

std::shared_ptr<VisualMixer> Timeline::removeVisualMixer() {
  return removeSlotMixer(visualMixer_, "Can't remove a video mixer if we don't have one");
}

std::shared_ptr<AudioMixer> Timeline::newAudioMixer(unsigned int sampleRate, unsigned int bitDepth,
                                                    unsigned int numChannels) {
  requireEmptySlot(audioMixer_, kAudioMixerTaken);
  auto mixer = std::make_shared<AudioMixer>(sampleRate, bitDepth, numChannels, projectMutex());
  adoptMixer(*mixer);
  return fillSlot(audioMixer_, std::move(mixer));
}

std::shared_ptr<AudioMixer> Timeline::newAudioMixer(std::shared_ptr<AudioMixer> mixer) {
  requireEmptySlot(audioMixer_, kAudioMixerTaken);
  requireMixer(mixer.get());
  adoptMixer(*mixer);
  return fillSlot(audioMixer_, std::move(mixer));
}

std::shared_ptr<AudioMixer> Timeline::removeAudioMixer() {
  return removeSlotMixer(audioMixer_, "Can't remove an audio mixer if we don't have one");
}

// Puts a mixer under a name, replacing one that is already there. Say "a" holds M1 and M2 is added
// as "a": M2 is adopted, M1 is remembered in replacedMixers_, and the entry then points to M2. If
// adopting M2 throws, "a" still holds M1. For a new name the entry made for it is taken out again,
// so the map never keeps a name without a mixer.
void Timeline::addMixer(std::string const& name, std::shared_ptr<Mixer> mixer) {
  requireMixer(mixer.get());
  // What may fail comes first: the entry (made empty for a new name and dropped again when a
  // later step fails), room to remember a replaced mixer, and the adoption, the last of them.
  auto const [entry, made] = emplaceEntry(name);
  try {
    if (entry->second != nullptr) {
      // Mixers that no longer exist need no detaching later, so they are dropped here. This keeps
      // the list from growing with each replacement.
      std::erase_if(replacedMixers_, [](std::weak_ptr<Mixer> const& old) { return old.expired(); });
      detail::roomForOneMore(replacedMixers_);
    }
    adoptMixer(*mixer);
  } catch (...) {
    if (made) {
      // The unused entry goes to spareEntry_ rather than being freed, so a second try under the
      // same name can use it again.
      spareEntry_ = mixers_.extract(entry);
    }
    throw;
  }
  if (entry->second != nullptr) {
    // Room was made above, before the adoption, so that remembering the old mixer does not fail
    // once the new one has been taken in.
    replacedMixers_.push_back(entry->second);
  }
  entry->second = mixer;
  // Observers are told after the entry is set, so one that looks the name up finds the new mixer.
  // shared_from_this already succeeded inside adoptMixer, so it does not throw at this point.
  if (!addObservers_.empty()) {
    relayMixerAdded(addObservers_, shared_from_this(), mixer);
  }
  reportChange();
}

// Gives the entry for `name` and whether it was made by this call; a made entry has a null mixer
// that the caller must fill or take out again. The spare entry is used only when its key is the
// same name, and inserting a map node that already exists allocates nothing. A spare under another
// name is left where it is.
std::pair<Timeline::MixerMap::iterator, bool> Timeline::emplaceEntry(std::string const& name) {
  auto const entry = mixers_.find(name);
  if (entry != mixers_.end()) {
    return {entry, false};
  }
  if (!spareEntry_.empty() && spareEntry_.key() == name) {
    return {mixers_.insert(std::move(spareEntry_)).position, true};
  }
  return mixers_.try_emplace(name);
}

// Finds the mixer by identity, trying the two slots first and then the named ones. Null never
// removes anything: it equals an empty slot, whose removal throws AddRemoveException, and with
// both slots filled it matches no named mixer and ends in the exception below.
void Timeline::removeMixer(std::shared_ptr<Mixer const> const& mixer) {
  if (mixer == visualMixer_) {
    removeVisualMixer();
  } else if (mixer == audioMixer_) {
    removeAudioMixer();
  } else {
    auto const entry =
        std::find_if(mixers_.begin(), mixers_.end(),
                     [&mixer](MixerMap::value_type const& named) { return named.second == mixer; });
    if (entry == mixers_.end()) {
      throw OrvantaException("unable to find mixer");
    }
    std::shared_ptr<Timeline> const self = addObservers_.empty() ? nullptr : shared_from_this();
    // A second owner is needed: the entry's pointer is cleared below, and the mixer must live on
    // until it has been released and told of.
    std::shared_ptr<Mixer> const removed = entry->second;
    // The entry is kept: putting a mixer back under its name needs no memory.
    spareEntry_ = mixers_.extract(entry);
    // Without this the spare entry would keep the removed mixer alive. It also upholds what
    // emplaceEntry counts on, that a spare entry has no mixer. Only one spare is kept, so the
    // assignment above drops an older one.
    spareEntry_.mapped().reset();
    releaseMixer(*removed);
    if (self != nullptr) {
      relayMixerRemoved(addObservers_, self, removed);
    }
  }
  reportChange();
}

std::shared_ptr<Mixer> Timeline::mixer(std::string const& name) {
  auto const entry = mixers_.find(name);
  return entry == mixers_.end() ? nullptr : entry->second;
}

std::shared_ptr<Mixer const> Timeline::mixer(std::string const& name) const {
  ProjectReadLock lock(projectMutex());
  auto const entry = mixers_.find(name);
  return entry == mixers_.end() ? nullptr : entry->second;
}

std::vector<std::string> Timeline::mixerNames() const {
  std::vector<std::string> names;
  names.reserve(mixers_.size());
  // Walks the map backwards, so the first name returned belongs to the mixer that
  // greatestNamedMixer gives.
  for (auto entry = mixers_.rbegin(); entry != mixers_.rend(); ++entry) {
    names.push_back(entry->first);
  }
  return names;
}

std::shared_ptr<Mixer> Timeline::greatestNamedMixer() {
  return mixers_.empty() ? nullptr : mixers_.rbegin()->second;
}

std::shared_ptr<Mixer const> Timeline::greatestNamedMixer() const {
  ProjectReadLock lock(projectMutex());
  return mixers_.empty() ? nullptr : mixers_.rbegin()->second;
}

// Compares addresses, so a clone with equal content does not count as held.
bool Timeline::holdsMixer(Mixer const& mixer) const {
  ProjectReadLock lock(projectMutex());
  return visualMixer_.get() == &mixer || audioMixer_.get() == &mixer ||
         std::any_of(mixers_.begin(), mixers_.end(), [&mixer](MixerMap::value_type const& entry) {
           return entry.second.get() == &mixer;
         });
}

// Needs a timeline owned by a shared_ptr, since the parent link is made from shared_from_this; for
// that reason the copy constructor attaches the observer by itself and leaves the parent to
// setupSharedClone. The callers run this before they store the mixer.
void Timeline::adoptMixer(Mixer& mixer) {
  // The parent first: a mixer of a group refuses it, and nothing has changed then; when
  // watching fails, the mixer gets its former parent back.
  std::weak_ptr<Timeline> const former = mixer.parentTimeline();
  mixer.setParentTimeline(shared_from_this());
  try {
    mixer.attachAddObserver(this);
  } catch (...) {
    mixer.setParentTimeline(former);
    throw;
  }
}

// Undoes both links made by adoptMixer. An empty weak pointer stands for having no parent.
void Timeline::releaseMixer(Mixer& mixer) {
  mixer.setParentTimeline(std::weak_ptr<Timeline>());
  mixer.detachAddObserver(this);
}

// ---- Tracks

void Timeline::addTrack(std::shared_ptr<Mixer> const& mixer, std::shared_ptr<Track> track,
                        int index) {
  requireMixer(mixer.get());
  mixer->addTrack(std::move(track), index);
}

std::shared_ptr<VisualTrack> Timeline::newVisualTrack(std::shared_ptr<Mixer const> const& mixer,
                                                      int index) {
  return newTrackOn<VisualTrack>(mixer, visualMixer_, index, kVisualTrackRefusals);
}

std::shared_ptr<ImageTrack> Timeline::newImageTrack(std::shared_ptr<Mixer const> const& mixer,
                                                    int index) {
  return newTrackOn<ImageTrack>(mixer, visualMixer_, index, kVisualTrackRefusals);
}

std::shared_ptr<AudioTrack> Timeline::newAudioTrack(std::shared_ptr<Mixer const> const& mixer,
                                                    int index) {
  return newTrackOn<AudioTrack>(mixer, audioMixer_, index, kAudioTrackRefusals);
}

// The mixer decides the kind of track: the visual mixer gets a VisualTrack, the audio mixer an
// AudioTrack and other mixers a GenericTrack. A null mixer equals an empty slot, so it is refused
// by newTrackOn for want of a mixer; with both slots filled it gets as far as the ownership test
// below.
std::shared_ptr<Track> Timeline::newTrack(std::shared_ptr<Mixer> const& mixer, int index) {
  if (mixer == visualMixer_) {
    return newVisualTrack(mixer, index);
  }
  if (mixer == audioMixer_) {
    return newAudioTrack(mixer, index);
  }
  bool const named =
      std::any_of(mixers_.begin(), mixers_.end(),
                  [&mixer](MixerMap::value_type const& entry) { return entry.second == mixer; });
  // A mixer that is not listed here is still accepted when it is bound to the same project mutex.
  // The null test must come first, because boundTo is called through the pointer.
  if (!named && (mixer == nullptr || !mixer->boundTo(mutex()))) {
    throw AddRemoveException("unable to add track to mixer we don't own");
  }
  return mixer->newTrack<GenericTrack>(index);
}

RemoveTrackInfo Timeline::removeTrack(std::shared_ptr<Mixer> const& mixer,
                                      std::shared_ptr<Track const> const& track) {
  // A track of another project is refused before the mixer is touched. A null track skips this
  // test, which would need an object to ask, and is left to removeTrackImpl.
  if (track != nullptr) {
    track->requireBoundTo(mutex(), "track");
  }
  requireMixer(mixer.get());
  RemoveTrackInfo removed = mixer->removeTrackImpl(track);
  // removeTrackImpl does not get the shared pointer to the mixer, so it is added to the result
  // here for the caller.
  removed.setMixer(mixer);
  return removed;
}

RemoveTrackInfo Timeline::removeVisualTrack(
    std::shared_ptr<AbstractVisualTrack const> const& track) {
  if (visualMixer_ == nullptr) {
    throw AddRemoveException("Can't remove a video track if we don't have a video mixer");
  }
  // Goes straight to the timeline's own visual mixer, so the caller need not name one; the result
  // still records which mixer the track came from.
  RemoveTrackInfo removed = visualMixer_->removeTrackImpl(track);
  removed.setMixer(visualMixer_);
  return removed;
}

RemoveTrackInfo Timeline::removeAudioTrack(std::shared_ptr<AudioTrack const> const& track) {
  if (audioMixer_ == nullptr) {
    throw AddRemoveException("Can't remove a audio track if we don't have an audio mixer");
  }
  RemoveTrackInfo removed = audioMixer_->removeTrackImpl(track);
  removed.setMixer(audioMixer_);
  return removed;
}

// ---- Add observers

void Timeline::attachAddObserver(TimelineAddObserver* observer) const {
  // Const, so that code holding only a const timeline can watch it as well.
  addObservers_.attach(observer);
}

void Timeline::detachAddObserver(TimelineAddObserver* observer) const {
  addObservers_.detach(observer);
}

void Timeline::onMixerAddMedia(std::shared_ptr<Mixer const> mixer,
                               std::shared_ptr<Track const> track,
                               std::shared_ptr<Media const> media) {
  relayMixerReport(addObservers_, *this, &TimelineAddObserver::onTimelineAddMedia, mixer, track,
                   media);
}

void Timeline::onMixerAddTrack(std::shared_ptr<Mixer const> mixer,
                               std::shared_ptr<Track const> track) {
  // Tested here as well as in relayMixerReport, so that no media list is gathered when nobody
  // listens.
  if (addObservers_.empty()) {
    return;
  }
  std::shared_ptr<Track::MediaList const> const medias = track->allMedias();
  // The list has its own shared_ptr, so moving `track` away in the same call does not invalidate
  // it.
  onMixerAddTrackWithMedia(std::move(mixer), std::move(track), *medias);
}

void Timeline::onMixerAddTrackWithMedia(std::shared_ptr<Mixer const> mixer,
                                        std::shared_ptr<Track const> track,
                                        Track::MediaList const& medias) {
  relayMixerReport(addObservers_, *this, tellTrackAdded, mixer, track, medias);
}

void Timeline::onMixerRemoveMedia(std::shared_ptr<Mixer const> mixer,
                                  std::shared_ptr<Track const> track,
                                  std::shared_ptr<Media const> media) {
  relayMixerReport(addObservers_, *this, &TimelineAddObserver::onTimelineRemoveMedia, mixer, track,
                   media);
}

void Timeline::onMixerRemoveTrack(std::shared_ptr<Mixer const> mixer,
                                  std::shared_ptr<Track const> track) {
  if (addObservers_.empty()) {
    return;
  }
  std::shared_ptr<Track::MediaList const> const medias = track->allMedias();
  onMixerRemoveTrackWithMedia(std::move(mixer), std::move(track), *medias);
}

void Timeline::onMixerRemoveTrackWithMedia(std::shared_ptr<Mixer const> mixer,
                                           std::shared_ptr<Track const> track,
                                           Track::MediaList const& medias) {
  // Takes the medias from the caller, where onMixerRemoveTrack asks the track for them; the
  // observers get the same sequence of calls either way.
  relayMixerReport(addObservers_, *this, tellTrackRemoved, mixer, track, medias);
}

// ---- Queries

std::vector<Mixer const*> Timeline::mixersInOrder() const {
  // Fixes the order that the queries below share: visual, audio, then named in map order. Empty
  // slots are skipped, so callers need no null test. It takes no lock and returns bare pointers,
  // so a caller must hold the read lock for as long as it uses them. The 2 is room for both slots:
  // a visual mixer and two named ones give 3 entries in room for 4.
  std::vector<Mixer const*> mixers;
  mixers.reserve(mixers_.size() + 2);
  if (visualMixer_ != nullptr) {
    mixers.push_back(visualMixer_.get());
  }
  if (audioMixer_ != nullptr) {
    mixers.push_back(audioMixer_.get());
  }
  for (auto const& entry : mixers_) {
    mixers.push_back(entry.second.get());
  }
  return mixers;
}

int Timeline::numTracks() const {
  ProjectReadLock lock(projectMutex());
  int count = 0;
  for (Mixer const* mixer : mixersInOrder()) {
    count += mixer->numTracks();
  }
  return count;
}

bool Timeline::hasInstanceOf(std::shared_ptr<Source const> const& source) const {
  ProjectReadLock lock(projectMutex());
  // Without a list of the mixers: unloading a source, the undo of its loading, needs no memory.
  auto const holds = [&source](Mixer const* mixer) {
    return mixer != nullptr && mixer->hasInstanceOf(source);
  };
  return holds(visualMixer_.get()) || holds(audioMixer_.get()) ||
         std::any_of(mixers_.begin(), mixers_.end(),
                     [&holds](auto const& entry) { return holds(entry.second.get()); });
}

std::shared_ptr<Timeline::MediaVector> Timeline::allMedias() const {
  ProjectReadLock lock(projectMutex());
  // The result lists mixer after mixer in the order of mixersInOrder, not by time across mixers.
  auto medias = std::make_shared<MediaVector>(projectMutex());
  for (Mixer const* mixer : mixersInOrder()) {
    std::shared_ptr<Mixer::MediaVector const> const own = mixer->allMedias();
    medias->insert(medias->end(), own->begin(), own->end());
  }
  return medias;
}

std::shared_ptr<Timeline::MediaList> Timeline::allMediasAtTime(OrvTime time) const {
  ProjectReadLock lock(projectMutex());
  auto medias = std::make_shared<MediaList>();
  for (Mixer const* mixer : mixersInOrder()) {
    for (auto track = mixer->trackBegin(), end = mixer->trackEnd(); track != end; ++track) {
      // A track with nothing at `time` gives null and is left out. The list has at most one media
      // per track, but a position in it is not a track index: if only the second of two tracks
      // shows something, that media is at position 0.
      std::shared_ptr<Media const> shown = (*track)->mediaAtTime(time).second;
      if (shown != nullptr) {
        medias->push_back(std::move(shown));
      }
    }
  }
  return medias;
}

std::shared_ptr<Timeline::MediaList> Timeline::instancesOf(
    std::shared_ptr<Source const> const& source) const {
  ProjectReadLock lock(projectMutex());
  auto medias = std::make_shared<MediaList>();
  for (Mixer const* mixer : mixersInOrder()) {
    std::shared_ptr<Mixer::MediaList> const own = mixer->instancesOf(source);
    medias->insert(medias->end(), own->begin(), own->end());
  }
  return medias;
}

namespace {

// Appends to `sources` each source that a media of `mixer` draws on and that is not listed yet,
// tracks in the mixer's order and each track's media in start order; a group's own mixer is
// walked in its place.
void appendSources(Mixer const& mixer, Timeline::SourceList& sources) {
  for (auto track = mixer.trackBegin(), last = mixer.trackEnd(); track != last; ++track) {
    // Owns the track while its medias are walked, and both media iterators come from this one
    // object.
    std::shared_ptr<Track const> const current = *track;
    for (auto entry = current->mediaBegin(), end = current->mediaEnd(); entry != end; ++entry) {
      // A new finder for each media, so that a source or group found for the previous one cannot
      // be taken for this one's.
      SourceForMediaDispatcher finder;
      entry->second->receiveDispatcher(&finder);
      if (std::shared_ptr<Source const> source = finder.source()) {
        // Sources are compared by pointer and kept in order of first use. For a track holding a
        // media of A, a group using B and A, and a media of C, the list becomes A, B, C: the A
        // inside the group is found and not added again. The search is linear, so the cost grows
        // with the number of different sources.
        if (std::find(sources.begin(), sources.end(), source) == sources.end()) {
          sources.push_back(std::move(source));
        }
      } else if (std::shared_ptr<Group const> const group = finder.group()) {
        // The same list is passed down, so duplicates are caught across nested groups and not just
        // within one. A media that yields neither a source nor a group adds nothing.
        appendSources(*group->mixer(), sources);
      }
    }
  }
}

}  // namespace

std::shared_ptr<Timeline::SourceList> Timeline::allSources() const {
  ProjectReadLock lock(projectMutex());
  auto sources = std::make_shared<SourceList>();
  // One list runs through all the mixers, so a source used by both picture and sound appears once,
  // at its first place.
  for (Mixer const* mixer : mixersInOrder()) {
    appendSources(*mixer, *sources);
  }
  return sources;
}

// ---- Frame, caption style, camera and text parameters

std::shared_ptr<Attribute<Color> const> Timeline::backgroundColor() const {
  ProjectReadLock lock(projectMutex());
  return backgroundColor_;
}

std::shared_ptr<CaptionAttributes const> Timeline::captionAttributes() const {
  ProjectReadLock lock(projectMutex());
  return captionAttributes_;
}

std::shared_ptr<LeftParameter<std::string>> Timeline::markerParam() {
  return marker_;
}

std::shared_ptr<LeftParameter<std::string> const> Timeline::markerParam() const {
  return marker_;
}

std::shared_ptr<Parameter<std::string>> Timeline::toc() {
  return toc_;
}

std::shared_ptr<Parameter<std::string> const> Timeline::toc() const {
  return toc_;
}

std::shared_ptr<Parameter<std::string>> Timeline::quiz() {
  return quiz_;
}

std::shared_ptr<Parameter<std::string> const> Timeline::quiz() const {
  return quiz_;
}

// ---- Time span

OrvTime Timeline::startTime() const {
  ProjectReadLock lock(projectMutex());
  // An empty slot must not count as 0, or it would win the minimum: with a visual mixer starting
  // at 10 and no audio mixer the answer is 10. With neither, the start is 0.
  if (visualMixer_ != nullptr && audioMixer_ != nullptr) {
    return std::min(visualMixer_->startTime(), audioMixer_->startTime());
  }
  if (visualMixer_ != nullptr) {
    return visualMixer_->startTime();
  }
  if (audioMixer_ != nullptr) {
    return audioMixer_->startTime();
  }
  return 0;
}

OrvTime Timeline::endTime() const {
  ProjectReadLock lock(projectMutex());
  // Starting from 0 means that a timeline without mixers ends at 0 and that the result is never
  // below 0.
  OrvTime end = 0;
  for (Mixer const* mixer : mixersInOrder()) {
    end = std::max(end, mixer->endTime());
  }
  return end;
}

OrvTime Timeline::duration() const {
  // Held across both calls, so that start and end come from the same state. Each takes the read
  // lock again, so the lock must allow nesting in one thread. A visual mixer alone, from 10 to 50,
  // gives 40.
  ProjectReadLock lock(projectMutex());
  return endTime() - startTime();
}

// ---- Parameters

int Timeline::numParameters() const {
  ProjectReadLock lock(projectMutex());
  return 1;
}

std::unique_ptr<Parametric::ParameterVector> Timeline::parameterVector() const {
  auto parameters = std::make_unique<ParameterVector>(projectMutex());
  parameters->push_back(marker_);
  parameters->push_back(toc_);
  parameters->push_back(quiz_);
  return parameters;
}

RationalTime Timeline::toParameterTime(ParameterPointer const& /*parameter*/,
                                       SafeRational time) const {
  // Parameter time is timeline time: the value only changes its type, fromParameterTime turns it
  // back, and which parameter is asked about makes no difference.
  ProjectReadLock lock(projectMutex());
  return RationalTime(time);
}

SafeRational Timeline::fromParameterTime(ParameterPointer const& /*parameter*/,
                                         RationalTime time) const {
  ProjectReadLock lock(projectMutex());
  return time.asRational();
}

SafeRational Timeline::fromGlobalToParametricTime(SafeRational time) const {
  ProjectReadLock lock(projectMutex());
  return time;
}

SafeRational Timeline::clippingFromGlobalToParametricTime(SafeRational time) const {
  // Nothing is clipped: a time before the start or past the end comes back unchanged, as from the
  // plain conversion.
  return fromGlobalToParametricTime(time);
}

SafeRational Timeline::rationalScalar() const {
  // The scale that goes with the identity conversions around it; a conversion that stretched time
  // would need another value here.
  return SafeRational(1);
}

// ---- Time conversion

SafeRational Timeline::parentTimeToEffectTime(SafeRational t) const {
  return t;
}

SafeRational Timeline::parentTimeToThisTime(SafeRational t) const {
  return t;
}

SafeRational Timeline::clippingParentTimeToThisTime(SafeRational t) const {
  return t;
}

EffectTimeConverter* Timeline::timeConverterParent() const {
  // A chain of time converters ends at the timeline. Null tells a walk up the chain to stop, and
  // setTimeConverterParent ignores its argument so that this stays true.
  return nullptr;
}

void Timeline::setTimeConverterParent(EffectTimeConverter* /*parent*/) {}

// ---- Notification and the media observer's view

void Timeline::reportChange() const {
  // weak_from_this gives an empty pointer, where shared_from_this would throw, when no shared_ptr
  // owns the timeline. A change can therefore be reported in that state too.
  Subject::reportChange(weak_from_this());
}

std::shared_ptr<Mixer const> Timeline::visualMixerOfTimeline() const {
  // In a const method this picks the const overload, so the read lock is taken there.
  return visualMixer();
}

std::shared_ptr<Mixer const> Timeline::audioMixerOfTimeline() const {
  return audioMixer();
}

Observable const& Timeline::timelineSubject() const {
  // Names the Subject base outright, the same one that reportChange notifies through, so whoever
  // observes the returned object hears of those changes.
  return static_cast<Subject const&>(*this);
}

// ---- XML

void Timeline::xmlName(XMLOptions& options) const {
  options.writeName("Timeline");
}

void Timeline::xmlAttributes(XMLOptions& /*options*/) const {}

void Timeline::xmlBody(XMLOptions& options, int indentation) const {
  // One lock spans the whole output, so the frame, the mixers and the parameters written belong to
  // one state even though the accessors called below lock again.
  ProjectReadLock lock(projectMutex());
  {
    // The inner block ends this element before the mixers are written, so that they follow
    // Attributes instead of landing inside it.
    XmlElement attributes(options, indentation, "Attributes");
    int const inner = attributes.body();
    attributeWidth()->toXML(options, inner, "name=\"width\"");
    attributeHeight()->toXML(options, inner, "name=\"height\"");
    backgroundColor()->toXML(options, inner, "name=\"backgroundColor\"");
  }
  if (std::shared_ptr<VisualMixer const> const visual = visualMixer()) {
    visual->toXML(options, indentation + 1, std::string());
  }
  if (std::shared_ptr<AudioMixer const> const audio = audioMixer()) {
    audio->toXML(options, indentation + 1, std::string());
  }
  for (auto const& [name, mixer] : mixers_) {
    // The name comes from the host: escaped, so that any name gives a well-formed document.
    mixer->toXML(options, indentation + 1, "name=\"" + xml_representation(name) + "\"");
  }
  captionAttributes()->toXML(options, indentation, std::string());
  {
    XmlElement parameters(options, indentation, "Parameters");
    int const inner = parameters.body();
    eyePositionParam()->toXML(options, inner, "name=\"eyePosition\"");
    eyeLookAtPositionParam()->toXML(options, inner, "name=\"eyeLookAtPosition\"");
    eyeUpVectorParam()->toXML(options, inner, "name=\"eyeUpVector\"");
    fovParam()->toXML(options, inner, "name=\"fov\"");
    nearClipDistanceParam()->toXML(options, inner, "name=\"nearClipDistance\"");
    farClipDistanceParam()->toXML(options, inner, "name=\"farClipDistance\"");
    // toc and quiz are written only when they have key frames, so a reader of the output must
    // accept that either may be absent; the camera parameters above are written in any case.
    if (toc_->numKeyFrames() > 0) {
      toc_->toXML(options, inner, "name=\"toc\"");
    }
    if (quiz_->numKeyFrames() > 0) {
      quiz_->toXML(options, inner, "name=\"quiz\"");
    }
  }
  metaDataXML(options, indentation);
}

}  // namespace Orvanta
