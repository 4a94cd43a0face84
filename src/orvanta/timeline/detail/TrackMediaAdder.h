#pragma once

#include <memory>

#include "orvanta/foundation/OrvTime.h"
#include "orvanta/media/MediaDispatcher.h"
#include "orvanta/media/detail/MediaKinds.h"

namespace Orvanta {

class Media;
class Track;

}  // namespace Orvanta

namespace Orvanta::detail {

class Admission;
struct MediaKindRow;

// Which media kinds one track kind takes, and what it says to the others.
struct MediaAdmission {
  // The track kind's column of the kinds table (`MediaKindRow::audioTrack`, ...): for each
  // concrete kind, admitted or refused with a message.
  Admission MediaKindRow::*column;
  // The refusal of a media that reaches no operation of a dispatcher (a mixer effect): a media
  // of no kind the track admits, which must not pass for an added one.
  char const* undispatched;
};

// How a track kind admits a media by its kind: made on the stack for one `addMedia`, it hands
// itself to the media's `receiveDispatcher`; the operation for the media's concrete kind either
// throws `TypeException` with that kind's refusal (the track's column of the kind's row) or
// places the media on the track
// (`Track::addMediaSansTypeCheck`, whose own refusals pass through). A media that calls no
// operation is refused with `undispatched`. Every refusal comes before any change.
//
// The media is placed as it was given; the typed pointer an operation receives only names the
// kind.
class TrackMediaAdder : public MediaDispatcher {
 public:
  // Refers to `track` and `admission` for its lifetime.
  TrackMediaAdder(Track& track, std::shared_ptr<Media> media, OrvTime startTime,
                  MediaAdmission const& admission);
  TrackMediaAdder(TrackMediaAdder const&) = delete;
  TrackMediaAdder& operator=(TrackMediaAdder const&) = delete;
  ~TrackMediaAdder() override;

  // Dispatches the media to this adder (see above).
  void add();

#define ORVANTA_DECLARE_ADMIT_MEDIA_KIND(Kind) \
  void dispatchMedia(std::shared_ptr<Kind> media) override;
  ORVANTA_MEDIA_KINDS(ORVANTA_DECLARE_ADMIT_MEDIA_KIND)
#undef ORVANTA_DECLARE_ADMIT_MEDIA_KIND

 private:
  void admit(MediaKind kind);

  Track& track_;
  std::shared_ptr<Media> media_;
  OrvTime startTime_;
  MediaAdmission const& admission_;
  bool dispatched_ = false;
};

}  // namespace Orvanta::detail
