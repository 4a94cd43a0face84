/*
 * Holds what the exact editors share: the link to their media, a stretch that takes its results
 * from the media's own previews, and the defaults and null check around restoring a state.
 */
#include "orvanta/media/editors/RationalMediaEditor.h"

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/RationalUtil.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/foundation/detail/CheckedTime.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/core/MediaState.h"

namespace Orvanta {

RationalMediaEditor::RationalMediaEditor(Media const* media) : media_(media) {}

RationalMediaEditor::~RationalMediaEditor() = default;

SafeRational RationalMediaEditor::stretch(SafeRational scalar, Range<OrvTime>* track,
                                          Range<SafeRational>* /*mediaRange*/,
                                          SafeRational* currentScalar) {
  SafeRational const found = media().findRationalScalar(scalar);
  Range<OrvTime> const stretched = media().trackRangeWithRationalStretch(scalar);
  // Both refusals work on the local copy, so a throw leaves the caller's track range and scalar as
  // they were.
  if (stretched.duration <= 0) {
    throw ValueException<double>("invalid duration after media stretch (<=0)",
                                 RationalUtil::toDouble(scalar));
  }
  // A positive duration is not enough: a start 5 below the largest time with duration 10 has no
  // 64-bit end.
  if (!detail::endFits(stretched)) {
    throw ValueException<double>("invalid media stretch scalar", RationalUtil::toDouble(scalar));
  }
  *currentScalar = found;
  *track = stretched;
  return found;
}

void RationalMediaEditor::checkRestorable(MediaState const& /*state*/) const {}

// The reference returned shares no ownership, so the caller's pointer must keep the state alive
// while it is read.
MediaState const& RationalMediaEditor::stateToRestore(std::shared_ptr<MediaState> const& state) {
  if (state == nullptr) {
    throw OrvantaException("attempting to restore a null media state");
  }
  return *state;
}

}  // namespace Orvanta
