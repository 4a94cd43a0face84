#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/SafeRational.h"

namespace Orvanta {

class Media;
class ParameterInterface;

// Static helpers over media that every media kind shares: the link test, the application of a
// media's edge modifications, and the track-range previews of the timing edits.
class ORVANTA_EXPORT MediaUtil {
 public:
  MediaUtil() = delete;

  // Whether `self` may be linked to `other`: two different media, not linked yet (by `self`),
  // at the same track range (start and duration) and showing the same span of their sources
  // (the double media ranges compared exactly). False when either is empty.
  static bool canLink(std::shared_ptr<Media const> const& self,
                      std::shared_ptr<Media const> const& other);

  // What a media shows: a picture, sound, captions.
  struct ContentKinds {
    bool visual = false;
    bool audio = false;
    bool caption = false;

    bool operator==(ContentKinds const&) const = default;
  };

  // The content of `media` by its concrete kind: visual for text boxes, video files, stills,
  // image transitions and callouts; audio for audio files and audio transitions; caption for
  // captions; visual and audio for unified media, which always have their two halves; for a
  // group, what any media of its own mixer shows, at any depth. Nothing for an empty pointer and
  // for a media that names no kind (a mixer effect).
  static ContentKinds contentKinds(std::shared_ptr<Media const> const& media);

  // `value`, read from `parameter` of `media` at the parametric time `time`, after the media's
  // edge modifications of that parameter, applied over the range (0, track duration): what
  // every media's `doubleParametricTransform` answers.
  static double edgeModifiedValue(Media const& media,
                                  std::shared_ptr<ParameterInterface const> const& parameter,
                                  double value, SafeRational time);

  // The track range after a timing edit, as the editors compute it, so that a preview refuses
  // what its edit refuses: each throws `ValueException<OrvTime>` carrying `offset` ("invalid
  // media move offset", "invalid media trim start offset", "invalid media trim end offset")
  // when the new start, duration or end is no 64-bit time. A duration below 0 is shown; each
  // editor decides whether it takes one.
  // After a move by `offset`: (start + offset, duration).
  static Range<OrvTime> movedRange(Range<OrvTime> const& range, OrvTime offset);
  // After a trim of the start by `offset`: (start + offset, duration - offset).
  static Range<OrvTime> trimmedStartRange(Range<OrvTime> const& range, OrvTime offset);
  // After a trim of the end by `offset`: (start, duration - offset).
  static Range<OrvTime> trimmedEndRange(Range<OrvTime> const& range, OrvTime offset);
};

}  // namespace Orvanta
