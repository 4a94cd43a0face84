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
  return trimmed && trimmed->duration >= 0;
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
  std::optional<Range<OrvTime>> const trimmed = detail::trimmedStartTrackRange(*track, offset);
  if (!stillTakes(trimmed)) {
    throw ValueException<OrvTime>("invalid media trim start offset", offset);
  }
  addStartTrim(offset);
  *track = *trimmed;
}

template <typename Base, typename Value>
bool StillEditorRules<Base, Value>::validTrimStart(OrvTime offset, Range<OrvTime> const& track,
                                                   Range<Value> const& /*mediaRange*/) const {
  return stillTakes(detail::trimmedStartTrackRange(track, offset));
}

template <typename Base, typename Value>
void StillEditorRules<Base, Value>::trimEnd(OrvTime offset, Range<OrvTime>* track,
                                            Range<Value>* /*mediaRange*/) {
  std::optional<Range<OrvTime>> const trimmed = detail::trimmedEndTrackRange(*track, offset);
  if (!stillTakes(trimmed)) {
    throw ValueException<OrvTime>("invalid media trim end offset", offset);
  }
  *track = *trimmed;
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
  return std::numeric_limits<OrvTime>::min();
}

template <typename Base, typename Value>
OrvTime StillEditorRules<Base, Value>::trimStartLimit(Range<OrvTime> const& /*track*/,
                                                      Range<Value> const& /*mediaRange*/,
                                                      Value /*scalar*/,
                                                      Value /*minMediaStart*/) const {
  return std::numeric_limits<OrvTime>::min();
}

template class StillEditorRules<MediaEditor, double>;
template class StillEditorRules<RationalMediaEditor, SafeRational>;

}  // namespace Orvanta
