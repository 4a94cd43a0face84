#pragma once

#include <memory>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/model/IndexingIterator.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/timeline/Mixer.h"

namespace Orvanta {

class GenericTrack;

// The mixer of generic tracks: the timeline's named mixers, a group's own mixer (made by
// `GroupMixer::create`) and the mixers of project assets. It admits generic tracks only and
// adds nothing to `Mixer` but its kind's answers: no parameters, no attributes, no transform,
// and the element name "GenericMixer":
//
//   <GenericMixer id="1"  >
//    <Tracks>
//    </Tracks>
//   </GenericMixer>
class ORVANTA_EXPORT GenericMixer : public Mixer {
 public:
  using GenericTrackIterator = IndexingIterator<GenericMixer, std::shared_ptr<GenericTrack>>;
  // Keeps the project read-locked while it or a copy lives.
  using ConstGenericTrackIterator =
      IndexingIterator<GenericMixer const, std::shared_ptr<GenericTrack const>>;

  // An empty generic mixer bound to `projectMutex`, owned by a new shared pointer.
  static std::shared_ptr<GenericMixer> create(std::weak_ptr<ThreadSafe const> projectMutex);

  // An empty generic mixer bound to `projectMutex`. Own it by a shared pointer before adding
  // tracks.
  explicit GenericMixer(std::weak_ptr<ThreadSafe const> projectMutex);
  ~GenericMixer() override;

  // Made under the project's read lock (see `Mixer::clone`).
  [[nodiscard]] GenericMixer* clone() const override;

  // Inserts a generic track (`Mixer::addTrackSansTypeCheck`). Throws, before any change,
  // `TypeException` "unexpected type for genericmixer::addtrack" for any other track kind or
  // an empty pointer.
  void addTrack(std::shared_ptr<Track> track, int index) override;

  // The track at `index` (see `Mixer::trackAtIndex`); the mutable form takes no lock.
  std::shared_ptr<GenericTrack> trackAtIndex(unsigned int index);
  std::shared_ptr<GenericTrack const> trackAtIndex(unsigned int index) const;
  // The tracks in order, as generic tracks (see `Mixer::trackBegin`).
  GenericTrackIterator trackBegin();
  GenericTrackIterator trackEnd();
  ConstGenericTrackIterator trackBegin() const;
  ConstGenericTrackIterator trackEnd() const;

  // The portion copies of `Mixer::copyMixerPortion`, as generic mixers.
  std::shared_ptr<GenericMixer> copyPortion(Range<OrvTime> const& range, TrackSet const& tracks,
                                            CopyMap* copies) const;
  std::shared_ptr<GenericMixer> copyPortion(std::vector<std::shared_ptr<Media const>> const& medias,
                                            CopyMap* copies) const;

  // An empty list, holding the project's read lock while it lives.
  std::unique_ptr<ParameterVector> parameterVector() const override;

  void xmlName(XMLOptions& options) const override;

 protected:
  GenericMixer(GenericMixer const& other);

 private:
  // The stored track at `position` as a generic track, without a lock.
  static std::shared_ptr<GenericTrack const> constTrackAt(GenericMixer const& owner,
                                                          long long position);
};

}  // namespace Orvanta
