#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/TrackKind.h"

namespace Orvanta {

class ORVANTA_EXPORT GenericTrack;
// Declared before the class derives from it: an instance made before its declaration would
// not take the export mark.
extern template class ORVANTA_EXPORT TrackKind<GenericTrack, Track>;

// The track that takes every media kind (groups, captions, unified media, audio, mixer
// effects alike): only the collision rule of every track refuses a media. Generic mixers hold
// generic tracks. It adds nothing to `Track` but its kind's answers: no parameters, the ident
// as its one attribute, and the element name "GenericTrack":
//
//   <GenericTrack id="1">
//    <Attributes>
//     <Attribute id="2" value="" name="ident"/>
//    </Attributes>
//    <Medias>
//    </Medias>
//   </GenericTrack>
class ORVANTA_EXPORT GenericTrack : public TrackKind<GenericTrack, Track> {
 public:
  // An empty generic track bound to `projectMutex`: made by `create(projectMutex)`, owned by a
  // new shared pointer, or by this constructor (own it by a shared pointer before adding media
  // or dispatching). Its `receiveDispatcher`s call the dispatcher's generic-track operation, and
  // `addMedia` admits media as said above (see `TrackKind`).
  using TrackKind::TrackKind;

  // Made under the project's read lock (see `Track::clone`).
  [[nodiscard]] GenericTrack* clone() const override;

  // `mediaSubSection`: the media that collide with `range`, each with its part inside it.
  std::shared_ptr<TrackSubSection<Media>> subSection(Range<OrvTime> const& range) const;

  // 0, read-locked (the parameter list is `NestedSubTimeline`'s, empty).
  int numParameters() const override;

 protected:
  GenericTrack(GenericTrack const& other);

 private:
  friend class TrackKind<GenericTrack, Track>;

  // The name of its element.
  static constexpr char const* kXmlName = "GenericTrack";
};

}  // namespace Orvanta
