/*
 * Runs the concrete editor's check before each timing edit and forwards the edit to the held media
 * only when the check returns. The edits reach the media through checkedMedia, so a check that
 * throws leaves it unchanged.
 */
#include "orvanta/media/editors/detail/CheckedMediaEdits.h"

#include <utility>

#include "orvanta/media/core/Media.h"
#include "orvanta/media/core/MediaState.h"

namespace Orvanta::detail {

CheckedMediaEdits::CheckedMediaEdits(std::shared_ptr<Media> media) : media_(std::move(media)) {}

CheckedMediaEdits::~CheckedMediaEdits() = default;

void CheckedMediaEdits::move(OrvTime offset) {
  checkedMedia().move(offset);
}

void CheckedMediaEdits::trimStart(OrvTime offset) {
  checkedMedia().trimStart(offset);
}

void CheckedMediaEdits::trimEnd(OrvTime offset) {
  checkedMedia().trimEnd(offset);
}

double CheckedMediaEdits::stretch(double factor) {
  return checkedMedia().stretch(factor);
}

SafeRational CheckedMediaEdits::rationalStretch(SafeRational factor) {
  return checkedMedia().rationalStretch(factor);
}

void CheckedMediaEdits::restoreState(std::shared_ptr<MediaState> const& state) {
  checkedMedia().restoreState(state);
}

void CheckedMediaEdits::setTrackStart(OrvTime start) {
  checkedMedia().setTrackStart(start);
}

// check is pure virtual here, so no edit may run from this class's constructor or destructor, when
// the derived editor does not exist.
Media& CheckedMediaEdits::checkedMedia() {
  check();
  return *media_;
}

}  // namespace Orvanta::detail
