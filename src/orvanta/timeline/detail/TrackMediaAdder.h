#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/media/core/MediaDispatcher.h"
#include "orvanta/media/core/MediaVisitor.h"
#include "orvanta/media/core/detail/MediaKinds.h"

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
  // The refusal of a media of no kind (a mixer effect), which must not pass for an added one.
  char const* undispatched;
};

// How a track kind admits a media by its kind: made on the stack for one `addMedia`, it reads
// the media's concrete kind (`mediaKindOf`) and either throws `TypeException` with that kind's
// refusal (the track's column of the kind's row) or places the media on the track
// (`Track::addMediaSansTypeCheck`, whose own refusals pass through). A media of no kind is
// refused with `undispatched`. Every refusal comes before any change.
//
// It is also a dispatcher: the operation of a kind admits the media as one of that kind. The
// media is placed as it was given; the typed pointer an operation receives only names the kind.
//
// Exported: it is the base of each track kind's public `MediaAdder`, and its inline operations
// call `admit`, so a host that makes an adder needs its destructor, type information and
// `admit` from the shared library.
class ORVANTA_EXPORT TrackMediaAdder : public MediaVisitor<TrackMediaAdder, MediaDispatcher> {
 public:
  // Refers to `track` and `admission` for its lifetime.
  TrackMediaAdder(Track& track, std::shared_ptr<Media> media, OrvTime startTime,
                  MediaAdmission const& admission);
  TrackMediaAdder(TrackMediaAdder const&) = delete;
  TrackMediaAdder& operator=(TrackMediaAdder const&) = delete;
  ~TrackMediaAdder() override;

  // Admits the media by its kind (see above).
  void add();

 private:
  friend MediaVisitor;

  template <typename Kind>
  void visit(std::shared_ptr<Kind> /*media*/) {
    admit(kMediaKindOf<Kind>);
  }

  void admit(MediaKind kind);

  Track& track_;
  std::shared_ptr<Media> media_;
  OrvTime startTime_;
  MediaAdmission const& admission_;
};

}  // namespace Orvanta::detail
