/*
 * Admits to editing only a media that has no living parent track and is no part of another media,
 * testing at construction and again through `check`.
 */
#include "orvanta/media/editors/ParentlessMediaEditor.h"

#include <utility>

#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/core/detail/MediaNesting.h"

namespace Orvanta {

ParentlessMediaEditor::ParentlessMediaEditor(std::shared_ptr<Media> media)
    : CheckedMediaEdits(std::move(media)) {
  checkParentless();
}

ParentlessMediaEditor::~ParentlessMediaEditor() = default;

void ParentlessMediaEditor::checkParentless() const {
  if (!std::as_const(*media()).parentTrack().expired()) {
    throw ValueException<std::shared_ptr<Media>>(
        "trying to edit parented media like a parentless media", media());
  }
  // A half can have no track of its own and so pass the first test; its enclosing media gives it
  // away.
  Media const* const whole = media()->enclosingMedia();
  if (whole == nullptr) {
    return;
  }
  // Either way the edit is refused; the outward walk only picks the message.
  if (detail::liesOnTrack(*whole)) {
    throw ValueException<std::shared_ptr<Media>>(
        "trying to edit a part of a placed media like a parentless media", media());
  }
  throw ValueException<std::shared_ptr<Media>>(
      "trying to edit a part of a unified media like a parentless media", media());
}

void ParentlessMediaEditor::check() const {
  checkParentless();
}

}  // namespace Orvanta
