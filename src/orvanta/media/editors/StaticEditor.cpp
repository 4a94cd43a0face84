/*
 * Adds an accepted start trim of a still to its sum in track time, without the division by the
 * scalar that `RationalStaticEditor` makes.
 */
#include "orvanta/media/editors/StaticEditor.h"

#include "orvanta/foundation/detail/WrappingInt64.h"

namespace Orvanta {

StaticEditor::StaticEditor(Media const* media, OrvTime* trimStartSum)
    : StillEditorRules(media), trimStartSum_(trimStartSum) {}

StaticEditor::~StaticEditor() = default;

void StaticEditor::addStartTrim(OrvTime offset) {
  if (trimStartSum_ != nullptr) {
    *trimStartSum_ = detail::wrappingAdd(*trimStartSum_, offset);
  }
}

}  // namespace Orvanta
