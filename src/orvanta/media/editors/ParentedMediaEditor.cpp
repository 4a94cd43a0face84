/*
 * Admits a media to editing only while its parent track is alive, testing at construction and
 * again whenever the base class calls `check`.
 */
#include "orvanta/media/editors/ParentedMediaEditor.h"

#include <utility>

#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/core/Media.h"

namespace Orvanta {

ParentedMediaEditor::ParentedMediaEditor(std::shared_ptr<Media> media)
    : CheckedMediaEdits(std::move(media)) {
  checkParented();
}

ParentedMediaEditor::~ParentedMediaEditor() = default;

void ParentedMediaEditor::checkParented() const {
  // Expired covers both a media without a track and one whose track was destroyed.
  if (std::as_const(*media()).parentTrack().expired()) {
    throw ValueException<std::shared_ptr<Media>>(
        "trying to edit a parentless media like a parented media", media());
  }
}

void ParentedMediaEditor::check() const {
  checkParented();
}

}  // namespace Orvanta
