#include "orvanta/media/editors/ParentlessMediaEditor.h"

#include <utility>

#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/core/detail/MediaNesting.h"

namespace Orvanta {

ParentlessMediaEditor::ParentlessMediaEditor(std::shared_ptr<Media> media)
    : media_(std::move(media)) {
  checkParentless();
}

void ParentlessMediaEditor::checkParentless() const {
  if (!std::as_const(*media_).parentTrack().expired()) {
    throw ValueException<std::shared_ptr<Media>>(
        "trying to edit parented media like a parentless media", media_);
  }
  Media const* const whole = media_->enclosingMedia();
  if (whole == nullptr) {
    return;
  }
  if (detail::liesOnTrack(*whole)) {
    throw ValueException<std::shared_ptr<Media>>(
        "trying to edit a part of a placed media like a parentless media", media_);
  }
  throw ValueException<std::shared_ptr<Media>>(
      "trying to edit a part of a unified media like a parentless media", media_);
}

void ParentlessMediaEditor::move(OrvTime offset) {
  checkParentless();
  media_->move(offset);
}

void ParentlessMediaEditor::trimStart(OrvTime offset) {
  checkParentless();
  media_->trimStart(offset);
}

void ParentlessMediaEditor::trimEnd(OrvTime offset) {
  checkParentless();
  media_->trimEnd(offset);
}

void ParentlessMediaEditor::setTrackStart(OrvTime start) {
  checkParentless();
  media_->setTrackStart(start);
}

double ParentlessMediaEditor::stretch(double factor) {
  checkParentless();
  return media_->stretch(factor);
}

SafeRational ParentlessMediaEditor::rationalStretch(SafeRational factor) {
  checkParentless();
  return media_->rationalStretch(factor);
}

void ParentlessMediaEditor::restoreState(std::shared_ptr<MediaState> const& state) {
  checkParentless();
  media_->restoreState(state);
}

}  // namespace Orvanta
