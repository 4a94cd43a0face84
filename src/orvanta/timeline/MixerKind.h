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

// What every concrete mixer kind answers the same way, written once: the type check of
// `addTrack`, its tracks as `KindTrack`s (by index and by iterator), the portion copies as
// `Kind`s, its element name and the copy its `clone` returns, made under the project's read
// lock.
//
// `Kind` derives from it, befriends this class (for its protected copy, for `kTrackRefusal`, the
// text of the `TypeException` that refuses a track of another kind, and for `kXmlName`, the name
// of its element) and names the iterators after its track kind:
//
//   class GenericMixer : public MixerKind<GenericMixer, GenericTrack>
//
// The kind's header declares its specialisation `extern`; MixerKind.cpp instantiates it.
template <typename Kind, typename KindTrack>
class ORVANTA_EXPORT MixerKind : public Mixer {
 public:
  using KindTrackIterator = IndexingIterator<Kind, std::shared_ptr<KindTrack>>;
  // Keeps the project read-locked while it or a copy lives.
  using ConstKindTrackIterator = IndexingIterator<Kind const, std::shared_ptr<KindTrack const>>;

  // Inserts a track of this kind's track kind (`Mixer::addTrackSansTypeCheck`). Throws, before
  // any change, `TypeException` with the kind's refusal for any other track kind or an empty
  // pointer.
  void addTrack(std::shared_ptr<Track> track, int index) override;

  // The track at `index` (see `Mixer::trackAtIndex`); the mutable form takes no lock.
  std::shared_ptr<KindTrack> trackAtIndex(unsigned int index);
  std::shared_ptr<KindTrack const> trackAtIndex(unsigned int index) const;
  // The tracks in order, as the kind's tracks (see `Mixer::trackBegin`).
  KindTrackIterator trackBegin();
  KindTrackIterator trackEnd();
  ConstKindTrackIterator trackBegin() const;
  ConstKindTrackIterator trackEnd() const;

  // The portion copies of `Mixer::copyMixerPortion`, as mixers of this kind.
  std::shared_ptr<Kind> copyPortion(Range<OrvTime> const& range, TrackSet const& tracks,
                                    CopyMap* copies) const;
  std::shared_ptr<Kind> copyPortion(std::vector<std::shared_ptr<Media const>> const& medias,
                                    CopyMap* copies) const;

  // The kind's `kXmlName`.
  void xmlName(XMLOptions& options) const override;

 protected:
  explicit MixerKind(std::weak_ptr<ThreadSafe const> projectMutex);
  MixerKind(MixerKind const& other);
  ~MixerKind() override;

  // A copy of this mixer (see `Mixer::clone`), made under the project's read lock; the kind's
  // `clone` returns it.
  [[nodiscard]] Kind* lockedCopy() const;

 private:
  // The stored track at `position` as the kind's track, without a lock.
  static std::shared_ptr<KindTrack> trackAt(Kind& owner, long long position);
  static std::shared_ptr<KindTrack const> constTrackAt(Kind const& owner, long long position);
};

}  // namespace Orvanta
