/*
 * Applies moves and trims of a still to its track range, in one set of bodies for both number
 * types. The trimmed range comes as an optional that `stillTakes` judges; the `validTrim` methods
 * return that verdict and the trims turn a refusal into an exception through `takenByStill`, so a
 * check and its trim follow the same rule. The derived editor joins in only through
 * `addStartTrim`, between the check and the write.
 */
#include "orvanta/media/editors/StillEditorRules.h"

#include <limits>
#include <optional>

#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/core/MediaUtil.h"
#include "orvanta/media/core/detail/TrimArithmetic.h"

namespace Orvanta {

namespace {

// Whether a still may take the track range a trim leaves it: one that exists and is not
// negative.
bool stillTakes(std::optional<Range<OrvTime>> const& trimmed) {
  // A length of 0 is accepted, unlike in the time-based editors: a duration of 50 may be trimmed
  // by 50, but not by 51.
  return trimmed && trimmed->duration >= 0;
}

// The track range a trim of `offset` leaves a still; `ValueException<OrvTime>` `refusal`
// carrying `offset` when the still may not take it.
Range<OrvTime> takenByStill(std::optional<Range<OrvTime>> const& trimmed, char const* refusal,
                            OrvTime offset) {
  // The test must precede the dereference below, since a refused range may hold no value.
  if (!stillTakes(trimmed)) {
    throw ValueException<OrvTime>(refusal, offset);
  }
  return *trimmed;
}

}  // namespace

template <typename Base, typename Value>
void StillEditorRules<Base, Value>::move(OrvTime offset, Range<OrvTime>* track,
                                         Range<Value>* /*mediaRange*/) {
  *track = MediaUtil::movedRange(*track, offset);
}

template <typename Base, typename Value>
void StillEditorRules<Base, Value>::trimStart(OrvTime offset, Range<OrvTime>* track,
                                              Range<Value>* /*mediaRange*/) {
  Range<OrvTime> const trimmed = takenByStill(detail::trimmedStartTrackRange(*track, offset),
                                              "invalid media trim start offset", offset);
  // Called while `*track` still has its old value. The exact editor can throw here, and writing
  // the track first would leave a trimmed still whose sum lacks the trim.
  addStartTrim(offset);
  *track = trimmed;
}

template <typename Base, typename Value>
bool StillEditorRules<Base, Value>::validTrimStart(OrvTime offset, Range<OrvTime> const& track,
                                                   Range<Value> const& /*mediaRange*/) const {
  return stillTakes(detail::trimmedStartTrackRange(track, offset));
}

template <typename Base, typename Value>
void StillEditorRules<Base, Value>::trimEnd(OrvTime offset, Range<OrvTime>* track,
                                            Range<Value>* /*mediaRange*/) {
  *track = takenByStill(detail::trimmedEndTrackRange(*track, offset),
                        "invalid media trim end offset", offset);
}

template <typename Base, typename Value>
bool StillEditorRules<Base, Value>::validTrimEnd(OrvTime offset, Range<OrvTime> const& track,
                                                 Range<Value> const& /*mediaRange*/) const {
  return stillTakes(detail::trimmedEndTrackRange(track, offset));
}

template <typename Base, typename Value>
OrvTime StillEditorRules<Base, Value>::trimEndLimit(Range<OrvTime> const& /*track*/,
                                                    Range<Value> const& /*mediaRange*/,
                                                    Value /*scalar*/, Value /*maxMediaEnd*/) const {
  // No offset lies below this value, so the limit itself never restrains an extension; only the
  // 64-bit check on the track times does.
  return std::numeric_limits<OrvTime>::min();
}

template <typename Base, typename Value>
OrvTime StillEditorRules<Base, Value>::trimStartLimit(Range<OrvTime> const& /*track*/,
                                                      Range<Value> const& /*mediaRange*/,
                                                      Value /*scalar*/,
                                                      Value /*minMediaStart*/) const {
  return std::numeric_limits<OrvTime>::min();
}

// The template bodies are in this .cpp, so other files can link only the forms instantiated here.
// A further pair of `Base` and `Value` needs its own line here and an `extern template` line in
// the header.
template class StillEditorRules<MediaEditor, double>;
template class StillEditorRules<RationalMediaEditor, SafeRational>;

}  // namespace Orvanta
