#include "orvanta/media/editors/ParentlessMediaEditor.h"

#include <utility>

#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/Media.h"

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

SafeRational ParentlessMediaEditor::rationalStretch(SafeRational factor) {
  checkParentless();
  return media_->rationalStretch(factor);
}

}  // namespace Orvanta
