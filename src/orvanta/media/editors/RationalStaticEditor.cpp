#include "orvanta/media/editors/RationalStaticEditor.h"

#include <limits>
#include <optional>

#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/Media.h"
#include "orvanta/media/MediaState.h"
#include "orvanta/media/MediaUtil.h"
#include "orvanta/media/StaticMediaState.h"
#include "orvanta/media/detail/TrimArithmetic.h"

namespace Orvanta {

namespace {

// Whether a still may take the track range a trim leaves it: one that exists and is not
// negative.
bool stillCanTake(std::optional<Range<OrvTime>> const& trimmed) {
  return trimmed && trimmed->duration >= 0;
}

}  // namespace

RationalStaticEditor::RationalStaticEditor(Media const* media, RationalTime* trimStartSum)
    : RationalMediaEditor(media), trimStartSum_(trimStartSum) {}

RationalStaticEditor::~RationalStaticEditor() = default;

void RationalStaticEditor::move(OrvTime offset, Range<OrvTime>* track,
                                Range<SafeRational>* /*mediaRange*/) {
  *track = MediaUtil::movedRange(*track, offset);
}

void RationalStaticEditor::trimStart(OrvTime offset, Range<OrvTime>* track,
                                     Range<SafeRational>* /*mediaRange*/) {
  std::optional<Range<OrvTime>> const trimmed = detail::trimmedStartTrackRange(*track, offset);
  if (!stillCanTake(trimmed)) {
    throw ValueException<OrvTime>("invalid media trim start offset", offset);
  }
  // The sum first: a zero scalar throws before anything changes.
  if (trimStartSum_ != nullptr) {
    RationalTime const sourceTrim(SafeRational(offset) / media().rationalScalar());
    *trimStartSum_ = *trimStartSum_ + sourceTrim;
  }
  *track = *trimmed;
}

bool RationalStaticEditor::validTrimStart(OrvTime offset, Range<OrvTime> const& track,
                                          Range<SafeRational> const& /*mediaRange*/) const {
  return stillCanTake(detail::trimmedStartTrackRange(track, offset));
}

void RationalStaticEditor::trimEnd(OrvTime offset, Range<OrvTime>* track,
                                   Range<SafeRational>* /*mediaRange*/) {
  std::optional<Range<OrvTime>> const trimmed = detail::trimmedEndTrackRange(*track, offset);
  if (!stillCanTake(trimmed)) {
    throw ValueException<OrvTime>("invalid media trim end offset", offset);
  }
  *track = *trimmed;
}

bool RationalStaticEditor::validTrimEnd(OrvTime offset, Range<OrvTime> const& track,
                                        Range<SafeRational> const& /*mediaRange*/) const {
  return stillCanTake(detail::trimmedEndTrackRange(track, offset));
}

OrvTime RationalStaticEditor::trimEndLimit(Range<OrvTime> const& /*track*/,
                                           Range<SafeRational> const& /*mediaRange*/,
                                           SafeRational /*scalar*/,
                                           SafeRational /*maxMediaEnd*/) const {
  return std::numeric_limits<OrvTime>::min();
}

OrvTime RationalStaticEditor::trimStartLimit(Range<OrvTime> const& /*track*/,
                                             Range<SafeRational> const& /*mediaRange*/,
                                             SafeRational /*scalar*/,
                                             SafeRational /*minMediaStart*/) const {
  return std::numeric_limits<OrvTime>::min();
}

void RationalStaticEditor::restoreState(Range<OrvTime>* track, Range<SafeRational>* mediaRange,
                                        SafeRational* scalar, SafeRational* minMediaStart,
                                        SafeRational* maxMediaEnd,
                                        std::shared_ptr<MediaState> const& state) {
  MediaState const& restored = stateToRestore(state);
  *track = restored.trackRange();
  *mediaRange = restored.mediaRange();
  *scalar = restored.scalar();
  *minMediaStart = restored.minMediaStart();
  *maxMediaEnd = restored.maxMediaEnd();
  if (trimStartSum_ != nullptr) {
    if (auto const still = std::dynamic_pointer_cast<StaticMediaState const>(state)) {
      *trimStartSum_ = still->trimStartSum();
    }
  }
}

}  // namespace Orvanta
