#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/timeline/AbstractVisualTrack.h"
#include "orvanta/timeline/TrackKind.h"
#include "orvanta/timeline/detail/TrackMediaAdder.h"

namespace Orvanta {

class ORVANTA_EXPORT VisualTrack;
// Declared before the class derives from it: an instance made before its declaration would
// not take the export mark.
extern template class ORVANTA_EXPORT TrackKind<VisualTrack, AbstractVisualTrack>;

// The ordinary track of the visual mixer. It takes text boxes, video files, screen recordings
// (as videos and as stills), still images, image transitions and callouts, and refuses every
// other kind with `TypeException` before any change. Which kinds it takes and the exact message
// of each refusal are its column of the media kinds table (`detail::MediaKindRow::visualTrack`
// in media/core/detail/MediaKindTable.h); a media of no kind (a mixer effect) is refused with
// "can't add mixer effect media to visual tracks".
//
// Written as "VisualTrack", with its ident (name="ident") as its one attribute:
//
//   <VisualTrack id="1"  >
//    <Parameters>
//    </Parameters>
//    <Attributes>
//     <Attribute id="2" value="" name="ident"/>
//    </Attributes>
//    <Medias>
//    </Medias>
//    <Transformer>...</Transformer>
//   </VisualTrack>
class ORVANTA_EXPORT VisualTrack : public TrackKind<VisualTrack, AbstractVisualTrack> {
 public:
  // How `addMedia` admits a media: by its kind's row in the track's column of the media kinds
  // table (media/core/detail/MediaKindTable.h).
  class MediaAdder;

  // An empty visual track bound to `projectMutex`: made by `create(projectMutex)`, owned by a
  // new shared pointer, or by this constructor (own it by a shared pointer before adding media
  // or dispatching). Its `receiveDispatcher`s call the dispatcher's visual-track operation, and
  // `addMedia` admits media as said above (see `TrackKind`).
  using TrackKind::TrackKind;

  // Made under the project's read lock (see `Track::clone`); the transform is cloned too.
  [[nodiscard]] VisualTrack* clone() const override;

 protected:
  VisualTrack(VisualTrack const& other);

 private:
  friend class TrackKind<VisualTrack, AbstractVisualTrack>;

  // The name of its element.
  static constexpr char const* kXmlName = "VisualTrack";
};

// Admits a media to a visual track by its kind's row in the track's column of the media kinds
// table (media/core/detail/MediaKindTable.h); made on the stack for one `addMedia`.
class ORVANTA_EXPORT VisualTrack::MediaAdder : public detail::TrackMediaAdder {
 public:
  MediaAdder(VisualTrack& track, std::shared_ptr<Media> media, OrvTime startTime);
};

}  // namespace Orvanta
