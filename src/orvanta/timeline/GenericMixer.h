#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/MixerKind.h"

namespace Orvanta {

class GenericTrack;
class ORVANTA_EXPORT GenericMixer;
// Declared before the class derives from it: an instance made before its declaration would
// not take the export mark.
extern template class ORVANTA_EXPORT MixerKind<GenericMixer, GenericTrack>;

// The mixer of generic tracks: the timeline's named mixers, a group's own mixer (made by
// `GroupMixer::create`) and the mixers of project assets. It admits generic tracks only and
// adds nothing to `Mixer` but its kind's answers: no parameters, no attributes, no transform,
// and the element name "GenericMixer":
//
//   <GenericMixer id="1"  >
//    <Tracks>
//    </Tracks>
//   </GenericMixer>
class ORVANTA_EXPORT GenericMixer : public MixerKind<GenericMixer, GenericTrack> {
 public:
  // `addTrack` admits generic tracks only (`kTrackRefusal` otherwise); `trackAtIndex`,
  // `trackBegin` and `trackEnd` answer generic tracks and `copyPortion` generic mixers (see
  // `MixerKind`).
  using GenericTrackIterator = KindTrackIterator;
  // Keeps the project read-locked while it or a copy lives.
  using ConstGenericTrackIterator = ConstKindTrackIterator;

  // An empty generic mixer bound to `projectMutex`, owned by a new shared pointer.
  static std::shared_ptr<GenericMixer> create(std::weak_ptr<ThreadSafe const> projectMutex);

  // An empty generic mixer bound to `projectMutex`. Own it by a shared pointer before adding
  // tracks.
  explicit GenericMixer(std::weak_ptr<ThreadSafe const> projectMutex);

  // Made under the project's read lock (see `Mixer::clone`).
  [[nodiscard]] GenericMixer* clone() const override;

 protected:
  GenericMixer(GenericMixer const& other);

 private:
  friend class MixerKind<GenericMixer, GenericTrack>;

  // The name of its element.
  static constexpr char const* kXmlName = "GenericMixer";

  // What `addTrack` throws, as a `TypeException`, for a track of another kind.
  static constexpr char const* kTrackRefusal = "unexpected type for genericmixer::addtrack";
};

}  // namespace Orvanta
