#pragma once

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/model/ProjectEditRate.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/project/Asset.h"

namespace Orvanta {

class Media;
class SourceBin;
class Timeline;
class Track;
template <typename T>
class Attribute;

// A self-contained piece of a project, kept by the host apart from the project's own timeline:
// a `Timeline` of its own holding copies of media, a `SourceBin` of its own holding the very
// `Source` objects those copies draw on (the project's own sources, not copies), a display name
// (empty; nothing sets it) and, for an asset made from a range, that range's duration. The asset
// is complete when `create` returns and never changes afterwards; it hands out only const views.
// The asset commands (`SyncProjectAssetSourceBinCmd`, `MapProjectAssetToTracksCmd`,
// `AddProjectAssetToTrackAsGroupCmd`) bring its sources and media into a project.
//
// The asset, its timeline, its bin and its attributes are bound to the project lock given to
// `create` (the copy an asset made from a range holds is bound to the project of the timeline
// it copies, the same one when that is the project's), of which the asset keeps only a weak
// pointer: the project must outlive the use of the asset's locked operations
// (`DanglingWeakPtrException<ThreadSafe const>` otherwise).
//
// Written as
//
//   <ProjectAsset id="1" version="1.0" displayName="" duration="3000" >
//    <SourceBin id="2"  >...</SourceBin>
//    <Timeline id="3"  >...</Timeline>
//   </ProjectAsset>
//
// with the display name escaped, and a duration of -1 for an asset made from a list of media;
// the metadata is not written.
//
// Locking: `timeline`, `sourceBin`, `displayName` and the XML take the project's read lock;
// `duration` takes it through the attributes and the timeline it reads; `durationAttr` takes
// none. The creates take no lock of their own: what they read of the given timeline or media
// locks as those objects do, and they change nothing of them.
class ORVANTA_EXPORT ProjectAsset : public virtual Asset {
 public:
  // Tracks compared by address.
  using TrackSet = std::set<std::shared_ptr<Track const>>;
  // True for a media to leave out of an asset.
  using MediaFilter = std::function<bool(std::shared_ptr<Media const>)>;
  using MediaList = std::vector<std::shared_ptr<Media const>>;

  // An empty asset: a new empty timeline, a new empty source bin at `editRate`, and a duration
  // attribute holding 0.
  static std::shared_ptr<ProjectAsset> create(std::weak_ptr<ThreadSafe> lock,
                                              std::weak_ptr<ProjectEditRate> editRate);

  // An asset of the media of `tracks` of `timeline` (and of the tracks linked to them) that
  // collide with `range`, each cut to `range` and shifted by minus its start, so that the
  // range's start is the asset's time 0 (`Timeline::copyPortion`, as a `Clipping` copies);
  // a range holding no media gives a timeline without them. Its duration attribute holds the
  // range's duration. When `filter` is set, the media of one named mixer of the copy, the
  // one with the greatest name, for which it answers true leave that copy (their linked media
  // stay); the visual, audio and other named mixers keep all theirs. The bin then receives
  // every source the copy draws on, in order of first use.
  //
  // Throws `OrvantaException` "Cannot create ProjectAsset, TimeRange is invalid" for a range
  // of duration 0 or less, "attempting to use a null timeline" for an empty `timeline`,
  // "attempting to use a null track" for an empty entry of `tracks`; the copy's refusals pass.
  static std::shared_ptr<ProjectAsset> create(std::weak_ptr<ThreadSafe> lock,
                                              std::weak_ptr<ProjectEditRate> editRate,
                                              std::shared_ptr<Timeline const> timeline,
                                              Range<OrvTime> range, TrackSet const& tracks,
                                              MediaFilter filter);

  // An asset of copies of `medias`, which lie on tracks of one mixer (a single media may lie on
  // none): its timeline has the frame size of the timeline that holds the first media (through
  // any groups around it; else the default one) and one generic mixer named "GenericMixer",
  // with one generic track per track position from the smallest to the greatest one the media
  // occupy; each copy lies on the track of its original's position, shifted so that the
  // earliest media starts at 0. The bin then receives every source the copies draw on. The
  // asset has no duration attribute.
  //
  // Throws `OrvantaException` "Cannot create ProjectAsset form empty media list" for an empty
  // list, "attempting to use a null media" for an empty entry; with two media or more,
  // "Media has no parent track, cannot build up MediaInfo" for a media on no track, "Track has
  // no parent mixer, cannot build up MediaInfo" for a track in no mixer, and "Cannot create
  // ProjectAssetImpl from media list across multiple mixers"; the tracks' refusals (a kind
  // they do not take, a collision among the copies) pass.
  static std::shared_ptr<ProjectAsset> create(std::weak_ptr<ThreadSafe> lock,
                                              std::weak_ptr<ProjectEditRate> editRate,
                                              MediaList const& medias);

  // The asset's own timeline and source bin.
  virtual std::shared_ptr<Timeline const> timeline() const = 0;
  virtual std::shared_ptr<SourceBin const> sourceBin() const = 0;
  // The duration attribute's value when it is above 0, otherwise the timeline's duration: an
  // asset made from a range reports the range's duration, the others their timeline's.
  virtual OrvTime duration() const = 0;
  // The duration attribute; empty for an asset made from a list of media.
  virtual std::shared_ptr<Attribute<long long> const> durationAttr() const = 0;

 protected:
  explicit ProjectAsset(std::weak_ptr<ThreadSafe const> projectMutex);
};

}  // namespace Orvanta
