#include "orvanta/media/editors/StaticEditor.h"

#include <limits>
#include <optional>

#include "orvanta/foundation/ValueException.h"
#include "orvanta/foundation/detail/WrappingInt64.h"
#include "orvanta/media/MediaUtil.h"
#include "orvanta/media/detail/TrimArithmetic.h"

namespace Orvanta {

namespace {

// Whether a still may take the track range a trim leaves it: one that exists and is not
// negative.
bool stillTakes(std::optional<Range<OrvTime>> const& trimmed) {
  return trimmed && trimmed->duration >= 0;
}

}  // namespace

StaticEditor::StaticEditor(Media const* media, OrvTime* trimStartSum)
    : MediaEditor(media), trimStartSum_(trimStartSum) {}

StaticEditor::~StaticEditor() = default;

void StaticEditor::move(OrvTime offset, Range<OrvTime>* track, Range<double>* /*mediaRange*/) {
  *track = MediaUtil::movedRange(*track, offset);
}

void StaticEditor::trimStart(OrvTime offset, Range<OrvTime>* track, Range<double>* /*mediaRange*/) {
  std::optional<Range<OrvTime>> const trimmed = detail::trimmedStartTrackRange(*track, offset);
  if (!stillTakes(trimmed)) {
    throw ValueException<OrvTime>("invalid media trim start offset", offset);
  }
  *track = *trimmed;
  if (trimStartSum_ != nullptr) {
    *trimStartSum_ = detail::wrappingAdd(*trimStartSum_, offset);
  }
}

bool StaticEditor::validTrimStart(OrvTime offset, Range<OrvTime> const& track,
                                  Range<double> const& /*mediaRange*/) const {
  return stillTakes(detail::trimmedStartTrackRange(track, offset));
}

void StaticEditor::trimEnd(OrvTime offset, Range<OrvTime>* track, Range<double>* /*mediaRange*/) {
  std::optional<Range<OrvTime>> const trimmed = detail::trimmedEndTrackRange(*track, offset);
  if (!stillTakes(trimmed)) {
    throw ValueException<OrvTime>("invalid media trim end offset", offset);
  }
  *track = *trimmed;
}

bool StaticEditor::validTrimEnd(OrvTime offset, Range<OrvTime> const& track,
                                Range<double> const& /*mediaRange*/) const {
  return stillTakes(detail::trimmedEndTrackRange(track, offset));
}

OrvTime StaticEditor::trimEndLimit(Range<OrvTime> const& /*track*/,
                                   Range<double> const& /*mediaRange*/, double /*scalar*/,
                                   double /*maxMediaEnd*/) const {
  return std::numeric_limits<OrvTime>::min();
}

OrvTime StaticEditor::trimStartLimit(Range<OrvTime> const& /*track*/,
                                     Range<double> const& /*mediaRange*/, double /*scalar*/,
                                     double /*minMediaStart*/) const {
  return std::numeric_limits<OrvTime>::min();
}

}  // namespace Orvanta
