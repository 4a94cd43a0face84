/*
 * Builds an asset's timeline and source bin in one of three constructors, then serves them through
 * read-only accessors and XML. The range constructor has `Clipping` copy the timeline and then
 * filters that copy; the list constructor surveys the media first and lays clones of them on new
 * generic tracks. Both gather the sources last, because the bin is filled from what the finished
 * timeline uses. No method reassigns the members after construction, so the locks in the accessors
 * and the XML matter for the model objects shared with the project.
 */
#include "orvanta/project/ProjectAssetImpl.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/clipboard/Clipping.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/foundation/detail/CheckedTime.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/project/AssetDispatcher.h"
#include "orvanta/project/ConstAssetDispatcher.h"
#include "orvanta/project/SourceBin.h"
#include "orvanta/timeline/GenericMixer.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

namespace {

// What a list of media tells of the tracks they lie on.
struct MediaInfo {
  // The smallest track start of the media.
  OrvTime earliestStart = std::numeric_limits<OrvTime>::max();
  // The position of each media's track in its mixer.
  std::map<Media const*, int> trackIndices;
  // The two bounds start crossed, so the first position folded in replaces both; positions 4 and 2
  // end as 2 and 4.
  int minTrackIndex = std::numeric_limits<int>::max();
  int maxTrackIndex = std::numeric_limits<int>::min();
};

// The survey of `medias` (not empty, no empty entry). A single media counts as lying at
// position 0, on a track or not; two or more must lie on tracks of one mixer.
MediaInfo surveyMedia(ProjectAsset::MediaList const& medias) {
  MediaInfo info;
  // Returns before the parent checks below, which is what lets a media on no track through. With
  // both bounds at 0 the constructor makes one track and places the clone at 0 - 0 = 0, even when
  // the original lies on track 5.
  if (medias.size() == 1) {
    info.earliestStart = medias.front()->trackRange().start;
    info.minTrackIndex = 0;
    info.maxTrackIndex = 0;
    info.trackIndices.emplace(medias.front().get(), 0);
    return info;
  }
  std::shared_ptr<Mixer const> recorded;
  for (std::shared_ptr<Media const> const& media : medias) {
    std::shared_ptr<Track const> const track = media->parentTrack().lock();
    if (track == nullptr) {
      throw OrvantaException("Media has no parent track, cannot build up MediaInfo");
    }
    std::shared_ptr<Mixer const> mixer = track->parentMixer().lock();
    if (mixer == nullptr) {
      throw OrvantaException("Track has no parent mixer, cannot build up MediaInfo");
    }
    // `recorded` is null only for the first media, which sets the mixer that every later one must
    // match.
    if (recorded != nullptr && mixer != recorded) {
      throw OrvantaException(
          "Cannot create ProjectAssetImpl from media list across multiple mixers");
    }
    // `mixer` is empty after this move, so the code below has to go through `recorded`.
    recorded = std::move(mixer);
    info.earliestStart = std::min(info.earliestStart, media->trackRange().start);
    int const index = recorded->indexForTrack(track);
    info.minTrackIndex = std::min(info.minTrackIndex, index);
    info.maxTrackIndex = std::max(info.maxTrackIndex, index);
    // A media listed twice rewrites its entry with the same position, while the list still yields
    // one clone for each listing.
    info.trackIndices[media.get()] = index;
  }
  return info;
}

struct FrameSize {
  float width;
  float height;
};

// The frame size of the timeline that holds `media`, climbing out of any groups around it; none
// when the media, a track or a mixer on the way stands nowhere.
std::optional<FrameSize> findFrameSize(Media const& media) {
  // Owns the group that `current` points to once the climb has left the caller's media; the weak
  // pointers alone would not keep that group alive into the next pass.
  std::shared_ptr<Media const> holder;
  Media const* current = &media;
  for (;;) {
    std::shared_ptr<Track const> const track = current->parentTrack().lock();
    if (track == nullptr) {
      return std::nullopt;
    }
    std::shared_ptr<Mixer const> const mixer = track->parentMixer().lock();
    if (mixer == nullptr) {
      return std::nullopt;
    }
    // The group is tried before the timeline, so a media nested two groups deep takes three
    // passes: two climb to the enclosing group, and the third reads the timeline's size.
    if (std::shared_ptr<Group const> group = mixer->parentGroup().lock(); group != nullptr) {
      holder = std::move(group);
      current = holder.get();
      continue;
    }
    std::shared_ptr<Timeline const> const timeline = mixer->parentTimeline().lock();
    if (timeline == nullptr) {
      return std::nullopt;
    }
    return FrameSize{timeline->attributeWidth()->value(), timeline->attributeHeight()->value()};
  }
}

// Gives `timeline` the frame size found for `media`, width first (each attribute notifies);
// leaves it alone when none is found.
void copyFrameSize(Timeline& timeline, Media const& media) {
  if (std::optional<FrameSize> const size = findFrameSize(media)) {
    timeline.attributeWidth()->setValue(size->width);
    timeline.attributeHeight()->setValue(size->height);
  }
}

// Appends to `bin` every source the media of `timeline` draw on, the very objects, in order of
// first use.
void addTimelineSources(SourceBin& bin, Timeline const& timeline) {
  std::shared_ptr<Timeline::SourceList> const sources = timeline.allSources();
  for (std::shared_ptr<Source const> const& source : *sources) {
    // The cast drops only the const and keeps the object's identity; a clone here would be a
    // different source from the one the media hold.
    bin.addSource(std::const_pointer_cast<Source>(source));
  }
}

// Takes off their tracks the media of the named mixer with the greatest name for which `filter`
// answers true, leaving their linked media where they are.
void removeFilteredMedia(Timeline& timeline, ProjectAsset::MediaFilter const& filter) {
  std::shared_ptr<Mixer> const mixer = timeline.greatestNamedMixer();
  if (mixer == nullptr) {
    return;
  }
  // The end is read once, which holds because the loop takes media off tracks but neither adds nor
  // removes a track.
  for (auto track = mixer->trackBegin(), last = mixer->trackEnd(); track != last; ++track) {
    std::shared_ptr<Track> const each = *track;
    // Listed first: a removal invalidates every position in the track's media.
    std::vector<std::shared_ptr<Media>> filtered;
    for (auto entry = each->mediaBegin(), end = each->mediaEnd(); entry != end; ++entry) {
      // The filter is shown the asset's own copies, already cut and shifted, so comparing
      // addresses with the project's originals would never match.
      if (filter(entry->second)) {
        filtered.push_back(entry->second);
      }
    }
    for (std::shared_ptr<Media> const& media : filtered) {
      each->removeMedia(media, false);
    }
  }
}

}  // namespace

// `lock` is copied each time because later initializers still need it, while `editRate` has one
// user and can be moved. The stored 0 makes `duration()` fall through to the timeline's.
ProjectAssetImpl::ProjectAssetImpl(std::weak_ptr<ThreadSafe> lock,
                                   std::weak_ptr<ProjectEditRate> editRate)
    : Asset(lock),
      ProjectAsset(lock),
      timeline_(Timeline::create(lock)),
      sourceBin_(std::make_shared<SourceBin>(lock, std::move(editRate))),
      displayName_(std::make_shared<Attribute<std::string>>(std::string(), lock)),
      duration_(std::make_shared<Attribute<long long>>(0, lock)) {}

ProjectAssetImpl::ProjectAssetImpl(std::weak_ptr<ThreadSafe> lock,
                                   std::weak_ptr<ProjectEditRate> editRate,
                                   std::shared_ptr<Timeline const> const& timeline,
                                   Range<OrvTime> const& range, TrackSet const& tracks,
                                   MediaFilter const& filter)
    : Asset(lock),
      ProjectAsset(lock),
      sourceBin_(std::make_shared<SourceBin>(lock, std::move(editRate))),
      displayName_(std::make_shared<Attribute<std::string>>(std::string(), lock)),
      duration_(std::make_shared<Attribute<long long>>(range.duration, lock)) {
  // The bin and attributes already exist here; a throw from the body destroys them along with the
  // bases. `timeline_` stays null until the next step.
  if (range.duration <= 0) {
    throw OrvantaException("Cannot create ProjectAsset, TimeRange is invalid");
  }
  // The `Clipping` is a temporary, and the shared pointer taken from it keeps the copied timeline
  // alive after it is gone.
  timeline_ = Clipping(timeline, range, tracks, std::string(), true).timeline();
  // Calling an empty `std::function` throws `std::bad_function_call`, so no filter means this step
  // is skipped.
  if (filter) {
    removeFilteredMedia(*timeline_, filter);
  }
  // Has to follow the filtering, or the bin would also receive sources that only removed media
  // used.
  addTimelineSources(*sourceBin_, *timeline_);
}

// `duration_` is left out of the initializers and so stays null, which `duration()` and
// `xmlAttributes` both test for.
ProjectAssetImpl::ProjectAssetImpl(std::weak_ptr<ThreadSafe> lock,
                                   std::weak_ptr<ProjectEditRate> editRate, MediaList const& medias)
    : Asset(lock),
      ProjectAsset(lock),
      sourceBin_(std::make_shared<SourceBin>(lock, std::move(editRate))),
      displayName_(std::make_shared<Attribute<std::string>>(std::string(), lock)) {
  // This check and the next must precede `surveyMedia`, which calls `front()` and dereferences
  // entries without testing them.
  if (medias.empty()) {
    throw OrvantaException("Cannot create ProjectAsset form empty media list");
  }
  if (std::find(medias.begin(), medias.end(), nullptr) != medias.end()) {
    throw OrvantaException("attempting to use a null media");
  }
  MediaInfo const info = surveyMedia(medias);

  timeline_ = Timeline::create(lock);
  copyFrameSize(*timeline_, *medias.front());
  std::shared_ptr<GenericMixer> const mixer = GenericMixer::create(lock);
  timeline_->addMixer("GenericMixer", mixer);
  // Positions between the bounds get a track even when no media lies there, which keeps the
  // spacing: media on tracks 2 and 5 give four tracks and land on 0 and 3.
  for (int index = info.minTrackIndex; index <= info.maxTrackIndex; ++index) {
    mixer->addTrack(GenericTrack::create(lock), -1);
  }
  for (std::shared_ptr<Media const> const& media : medias) {
    OrvTime const start = media->trackRange().start;
    // Starts of 500 and 800 become 0 and 300. The subtraction is checked because a negative
    // earliest start can push the difference of a very late media beyond what `OrvTime` holds.
    std::optional<OrvTime> const placed = detail::checkedSubtract(start, info.earliestStart);
    if (!placed) {
      throw ValueException<OrvTime>("media start minus the earliest start is out of range", start);
    }
    // `at` finds every media, since the survey walked this same list, and subtracting the minimum
    // never goes below 0, so the cast to unsigned keeps the value.
    int const position = info.trackIndices.at(media.get()) - info.minTrackIndex;
    mixer->trackAtIndex(static_cast<unsigned int>(position))->addMedia(sharedClone(media), *placed);
  }
  addTimelineSources(*sourceBin_, *timeline_);
}

ProjectAssetImpl::~ProjectAssetImpl() = default;

// The lock covers only the copying of the pointer; it is released on return, before the caller
// reads anything from the timeline.
std::shared_ptr<Timeline const> ProjectAssetImpl::timeline() const {
  ProjectReadLock lock(projectMutex());
  return timeline_;
}

std::shared_ptr<SourceBin const> ProjectAssetImpl::sourceBin() const {
  ProjectReadLock lock(projectMutex());
  return sourceBin_;
}

std::shared_ptr<Attribute<std::string> const> ProjectAssetImpl::displayName() const {
  ProjectReadLock lock(projectMutex());
  return displayName_;
}

// Needs no lock, as the pointer is set during construction and not replaced later.
std::shared_ptr<Attribute<long long> const> ProjectAssetImpl::durationAttr() const {
  return duration_;
}

// A range of 3000 whose last media ends at 2000 still reports 3000, because the stored value wins.
// A null attribute or a stored 0 gives the timeline's duration instead.
OrvTime ProjectAssetImpl::duration() const {
  if (duration_ != nullptr) {
    if (OrvTime const stored = duration_->value(); stored > 0) {
      return stored;
    }
  }
  return timeline_->duration();
}

// C++ allows no static cast down from a virtual base such as `Asset`, hence the dynamic one. The
// asset must already be owned by a shared pointer when this is called.
void ProjectAssetImpl::receiveDispatcher(AssetDispatcher* dispatcher) {
  dispatcher->dispatchAsset(std::dynamic_pointer_cast<ProjectAssetImpl>(shared_from_this()));
}

void ProjectAssetImpl::receiveDispatcher(ConstAssetDispatcher* dispatcher) const {
  dispatcher->dispatchAsset(std::dynamic_pointer_cast<ProjectAssetImpl const>(shared_from_this()));
}

void ProjectAssetImpl::xmlName(XMLOptions& options) const {
  options.writeName("ProjectAsset");
}

void ProjectAssetImpl::xmlAttributes(XMLOptions& options) const {
  ProjectReadLock lock(projectMutex());
  options.attribute("version", "1.0");
  options.attribute("displayName", displayName_->value());
  // Writes the stored value and not the result of `duration()`, so an empty asset gives 0 and one
  // made from a list gives -1 whatever its timeline's length.
  options.attribute("duration", duration_ == nullptr ? -1LL : duration_->value());
}

void ProjectAssetImpl::xmlBody(XMLOptions& options, int indentation) const {
  // One read lock spans both parts, so no writer can change the model between the bin and the
  // timeline.
  ProjectReadLock lock(projectMutex());
  if (sourceBin_ != nullptr) {
    sourceBin_->toXML(options, indentation, std::string());
  }
  if (timeline_ != nullptr) {
    timeline_->toXML(options, indentation, std::string());
  }
}

}  // namespace Orvanta
