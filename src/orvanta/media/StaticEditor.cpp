/*
 * Applies moves and trims to a still by rewriting its track range, leaving the media range
 * argument unused. Nothing is refused, so the validity checks and limits are constants, and the
 * one thing kept beside the range is the optional sum of start trims.
 */
#include "orvanta/media/StaticEditor.h"

#include <limits>

#include "orvanta/foundation/detail/WrappingInt64.h"
#include "orvanta/media/MediaUtil.h"

namespace Orvanta {

StaticEditor::StaticEditor(Media const* media, OrvTime* trimStartSum)
    : MediaEditor(media), trimStartSum_(trimStartSum) {}

StaticEditor::~StaticEditor() = default;

void StaticEditor::move(OrvTime offset, Range<OrvTime>* track, Range<double>* /*mediaRange*/) {
  *track = MediaUtil::movedRange(*track, offset);
}

// With track start 10, duration 5 and offset 3, the track becomes start 13, duration 2, so its end
// stays at 15; a sum of 4 becomes 7.
void StaticEditor::trimStart(OrvTime offset, Range<OrvTime>* track, Range<double>* /*mediaRange*/) {
  *track = MediaUtil::trimmedStartRange(*track, offset);
  // A still without a sum passes null. The wrapping add matters because plain signed overflow is
  // undefined.
  if (trimStartSum_ != nullptr) {
    *trimStartSum_ = detail::wrappingAdd(*trimStartSum_, offset);
  }
}

bool StaticEditor::validTrimStart(OrvTime /*offset*/, Range<OrvTime> const& /*track*/,
                                  Range<double> const& /*mediaRange*/) const {
  return true;
}

void StaticEditor::trimEnd(OrvTime offset, Range<OrvTime>* track, Range<double>* /*mediaRange*/) {
  *track = MediaUtil::trimmedEndRange(*track, offset);
}

bool StaticEditor::validTrimEnd(OrvTime /*offset*/, Range<OrvTime> const& /*track*/,
                                Range<double> const& /*mediaRange*/) const {
  return true;
}

OrvTime StaticEditor::trimEndLimit(Range<OrvTime> const& /*track*/,
                                   Range<double> const& /*mediaRange*/, double /*scalar*/,
                                   double /*maxMediaEnd*/) const {
  // The smallest value loses every std::max against another limit, so it never narrows a trim.
  return std::numeric_limits<OrvTime>::min();
}

OrvTime StaticEditor::trimStartLimit(Range<OrvTime> const& /*track*/,
                                     Range<double> const& /*mediaRange*/, double /*scalar*/,
                                     double /*minMediaStart*/) const {
  return std::numeric_limits<OrvTime>::min();
}

}  // namespace Orvanta
