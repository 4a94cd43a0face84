#include "orvanta/media/editors/ParentedMediaEditor.h"

#include <utility>

#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/core/Media.h"

namespace Orvanta {

ParentedMediaEditor::ParentedMediaEditor(std::shared_ptr<Media> media) : media_(std::move(media)) {
  checkParented();
}

void ParentedMediaEditor::checkParented() const {
  if (std::as_const(*media_).parentTrack().expired()) {
    throw ValueException<std::shared_ptr<Media>>(
        "trying to edit a parentless media like a parented media", media_);
  }
}

void ParentedMediaEditor::move(OrvTime offset) {
  checkParented();
  media_->move(offset);
}

void ParentedMediaEditor::trimStart(OrvTime offset) {
  checkParented();
  media_->trimStart(offset);
}

void ParentedMediaEditor::trimEnd(OrvTime offset) {
  checkParented();
  media_->trimEnd(offset);
}

double ParentedMediaEditor::stretch(double factor) {
  checkParented();
  return media_->stretch(factor);
}

SafeRational ParentedMediaEditor::rationalStretch(SafeRational factor) {
  checkParented();
  return media_->rationalStretch(factor);
}

void ParentedMediaEditor::restoreState(std::shared_ptr<MediaState> const& state) {
  checkParented();
  media_->restoreState(state);
}

}  // namespace Orvanta
