#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/timeline/AbstractVisualTrack.h"
#include "orvanta/timeline/TrackKind.h"
#include "orvanta/timeline/detail/TrackMediaAdder.h"

namespace Orvanta {

class ORVANTA_EXPORT ImageTrack;
// Declared before the class derives from it: an instance made before its declaration would
// not take the export mark.
extern template class ORVANTA_EXPORT TrackKind<ImageTrack, AbstractVisualTrack>;

// The track of stills and overlays in the visual mixer. It takes text boxes, screen-recording
// stills, still images, image transitions and callouts (a callout is a video media, so the
// typed view is one of visual media), and refuses every other kind with `TypeException` before
// any change. Which kinds it takes and the exact message of each refusal are its column of the
// media kinds table (`detail::MediaKindRow::imageTrack` in media/core/detail/MediaKindTable.h); a
// media of no kind (a mixer effect) is refused with "can't add mixer effect media to image
// tracks".
//
// It has no attributes (its ident is not written):
//
//   <ImageTrack id="1"  >
//    <Parameters>
//    </Parameters>
//    <Medias>
//    </Medias>
//    <Transformer>...</Transformer>
//   </ImageTrack>
class ORVANTA_EXPORT ImageTrack : public TrackKind<ImageTrack, AbstractVisualTrack> {
 public:
  // How `addMedia` admits a media: by its kind's row in the track's column of the media kinds
  // table (media/core/detail/MediaKindTable.h).
  class MediaAdder;

  // An empty image track bound to `projectMutex`: made by `create(projectMutex)`, owned by a
  // new shared pointer, or by this constructor (own it by a shared pointer before adding media
  // or dispatching). Its `receiveDispatcher`s call the dispatcher's image-track operation, and
  // `addMedia` admits media as said above (see `TrackKind`).
  using TrackKind::TrackKind;

  // Made under the project's read lock (see `Track::clone`); the transform is cloned too.
  [[nodiscard]] ImageTrack* clone() const override;

  // 0: no attributes block.
  int numAttributes() const override;

  // Nothing.
  void xmlOfAttributes(XMLOptions& options, int indentation) const override;

 protected:
  ImageTrack(ImageTrack const& other);

 private:
  friend class TrackKind<ImageTrack, AbstractVisualTrack>;

  // The name of its element.
  static constexpr char const* kXmlName = "ImageTrack";
};

// Admits a media to an image track by its kind's row in the track's column of the media kinds
// table (media/core/detail/MediaKindTable.h); made on the stack for one `addMedia`.
class ORVANTA_EXPORT ImageTrack::MediaAdder : public detail::TrackMediaAdder {
 public:
  MediaAdder(ImageTrack& track, std::shared_ptr<Media> media, OrvTime startTime);
};

}  // namespace Orvanta
