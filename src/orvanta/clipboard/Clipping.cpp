/*
 * Builds a clipping by having the source timeline copy a portion of itself, then normalising the
 * result. The copying constructors run in a fixed order: copyPortion fills the map from originals
 * to copies, recordTrackPositions reads that map to note where the source tracks stood, and
 * copiesByStart supplies the order in which shift moves the copies. The other two constructors
 * adopt a given timeline or start with an empty one and skip these steps. Afterwards the accessors
 * and the XML output just read the stored members.
 */
#include "orvanta/clipboard/Clipping.h"

#include <algorithm>
#include <ostream>
#include <sstream>
#include <utility>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/detail/WrappingInt64.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/VisualMixer.h"

namespace Orvanta {

namespace {

// Runs inside the base class initialiser, so a null timeline is refused before projectMutex is
// called on it and before any member is built.
Timeline const& requireTimeline(std::shared_ptr<Timeline const> const& timeline) {
  if (timeline == nullptr) {
    throw OrvantaException("attempting to use a null timeline");
  }
  return *timeline;
}

// The index of `track` in the first mixer of `source` that holds it: the audio mixer, the
// visual mixer, then the named mixers in `mixerNames` order; -1 when none does.
int positionInTimeline(Timeline const& source, std::shared_ptr<Track const> const& track) {
  if (std::shared_ptr<AudioMixer const> const audio = source.audioMixer(); audio != nullptr) {
    // Zero is a valid index, so the test is for a non-negative result; a negative one lets the
    // search go on to the visual mixer and then the named ones.
    if (int const index = audio->indexForTrack(track); index >= 0) {
      return index;
    }
  }
  if (std::shared_ptr<VisualMixer const> const visual = source.visualMixer(); visual != nullptr) {
    if (int const index = visual->indexForTrack(track); index >= 0) {
      return index;
    }
  }
  for (std::string const& name : source.mixerNames()) {
    std::shared_ptr<Mixer const> const mixer = source.mixer(name);
    if (mixer != nullptr && mixer->hasTrack(track)) {
      return mixer->indexForTrack(track);
    }
  }
  return -1;
}

}  // namespace

Clipping::Clipping(std::string const& name, std::shared_ptr<Timeline> timeline,
                   TrackPositions const& trackPositions, std::weak_ptr<ThreadSafe const> lock)
    : MetaDataOwner(std::move(lock)),
      timeline_(std::move(timeline)),
      name_(std::make_shared<Attribute<std::string>>(name, projectMutex())),
      trackPositions_(trackPositions) {}

Clipping::Clipping(std::shared_ptr<Timeline const> const& timeline, MediaList const& medias,
                   std::string const& name)
    : MetaDataOwner(requireTimeline(timeline).projectMutex()) {
  // Assigned in the body, after the base has been bound to the source's project, because
  // projectMutex reads that binding.
  name_ = std::make_shared<Attribute<std::string>>(name, projectMutex());
  timeline_ = timeline->copyPortion(medias, &copies_);
  // Also guards the call to front further down, which has no defined result on an empty vector.
  if (copies_.empty()) {
    throw OrvantaException("trying to make a clipping with no medias");
  }
  recordTrackPositions(*timeline);
  std::vector<std::shared_ptr<Media>> const byStart = copiesByStart();
  // With copies starting at 40 and 100 the offset is -40, and they end up at 0 and 60.
  shift(byStart, detail::wrappingNegate(byStart.front()->trackRange().start));
}

Clipping::Clipping(std::shared_ptr<Timeline const> const& timeline, Range<OrvTime> const& range,
                   TrackSet const& tracks, std::string const& name, bool startAtRange)
    : MetaDataOwner(requireTimeline(timeline).projectMutex()) {
  name_ = std::make_shared<Attribute<std::string>>(name, projectMutex());
  timeline_ = timeline->copyPortion(range, tracks, &copies_);
  // Nothing copied is a valid outcome here, but the code below needs a first copy, so the
  // constructor stops with the positions empty.
  if (copies_.empty()) {
    return;
  }
  recordTrackPositions(*timeline);
  std::vector<std::shared_ptr<Media>> const byStart = copiesByStart();
  // For a range starting at 30 whose earliest copy starts at 40, startAtRange gives the origin 30
  // and leaves that copy at 10; otherwise the origin is 40 and the copy lands at 0.
  OrvTime const origin = startAtRange ? range.start : byStart.front()->trackRange().start;
  shift(byStart, detail::wrappingNegate(origin));
}

// Leaves the name pointer null, so code added to this class must not assume that a name exists.
Clipping::Clipping(std::weak_ptr<ThreadSafe> const& lock)
    : MetaDataOwner(lock), timeline_(Timeline::create(lock)) {}

std::shared_ptr<Clipping> Clipping::create(std::string const& name,
                                           std::shared_ptr<Timeline> timeline,
                                           TrackPositions const& trackPositions,
                                           std::weak_ptr<ThreadSafe const> lock) {
  return std::make_shared<Clipping>(name, std::move(timeline), trackPositions, std::move(lock));
}

std::shared_ptr<Clipping> Clipping::create(std::shared_ptr<Timeline const> const& timeline,
                                           MediaList const& medias, std::string const& name) {
  return std::make_shared<Clipping>(timeline, medias, name);
}

std::shared_ptr<Clipping> Clipping::create(std::shared_ptr<Timeline const> const& timeline,
                                           Range<OrvTime> const& range, TrackSet const& tracks,
                                           std::string const& name, bool startAtRange) {
  return std::make_shared<Clipping>(timeline, range, tracks, name, startAtRange);
}

std::shared_ptr<Clipping> Clipping::create(std::weak_ptr<ThreadSafe> const& lock) {
  return std::make_shared<Clipping>(lock);
}

Clipping::~Clipping() = default;

std::shared_ptr<Timeline> Clipping::timeline() const {
  return timeline_;
}

int Clipping::trackPosition(std::shared_ptr<Track const> const& track) const {
  auto const found = trackPositions_.find(track);
  return found == trackPositions_.end() ? -1 : found->second;
}

std::string Clipping::description() const {
  std::ostringstream text;
  text << "Clipping\n"
       << "track positions:\n";
  // The map is ordered by track address, so the order of the lines can differ from run to run.
  for (auto const& [track, position] : trackPositions_) {
    text << '\t' << static_cast<void const*>(track.get()) << " - " << position << '\n';
  }
  return text.str();
}

void Clipping::xmlName(XMLOptions& options) const {
  options.writeName("Clipping");
}

void Clipping::xmlAttributes(XMLOptions& /*options*/) const {}

void Clipping::xmlBody(XMLOptions& options, int indentation) const {
  if (timeline_ != nullptr) {
    timeline_->toXML(options, indentation + 1, std::string());
  }
}

void Clipping::recordTrackPositions(Timeline const& source) {
  // Keyed by the original track, so several media from one track lead to a single search through
  // the mixers.
  std::map<std::shared_ptr<Track const>, std::shared_ptr<Track const>> copyTracks;
  for (auto const& [original, copy] : copies_) {
    std::shared_ptr<Track const> const copyTrack = std::as_const(*copy).parentTrack().lock();
    // emplace does nothing when the key is present: two media of one track give one entry, holding
    // the copy track met first.
    copyTracks.emplace(original->parentTrack().lock(), copyTrack);
  }
  for (auto const& [originalTrack, copyTrack] : copyTracks) {
    trackPositions_[copyTrack] = positionInTimeline(source, originalTrack);
  }
}

std::vector<std::shared_ptr<Media>> Clipping::copiesByStart() const {
  std::vector<std::shared_ptr<Media>> byStart;
  byStart.reserve(copies_.size());
  for (auto const& entry : copies_) {
    byStart.push_back(entry.second);
  }
  // The copies map is ordered by the address of the original media, which says nothing about time,
  // hence the sort. Copies with equal starts, for instance on different tracks, keep their map
  // order.
  std::stable_sort(byStart.begin(), byStart.end(),
                   [](std::shared_ptr<Media> const& a, std::shared_ptr<Media> const& b) {
                     return a->trackRange().start < b->trackRange().start;
                   });
  return byStart;
}

void Clipping::shift(std::vector<std::shared_ptr<Media>> const& copies, OrvTime offset) {
  for (std::shared_ptr<Media> const& copy : copies) {
    // Order matters on a shared track: with copies of length 20 at 10 and 30 and an offset of -10,
    // moving the second one first would put it at 20, over the first, which still covers 10 to 30.
    // The copy must be on a living track, since the locked pointer is used unchecked.
    copy->parentTrack().lock()->move(copy, offset, false);
  }
}

}  // namespace Orvanta
