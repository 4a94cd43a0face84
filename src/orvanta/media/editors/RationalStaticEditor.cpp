/*
 * Keeps a still's running sum of start trims in source time and takes timing back from a saved
 * state. `trimStart` in `StillEditorRules` calls `addStartTrim` before it stores the new track
 * range, so an exception thrown here leaves the track as it was.
 */
#include "orvanta/media/editors/RationalStaticEditor.h"

#include "orvanta/media/core/Media.h"
#include "orvanta/media/core/MediaState.h"
#include "orvanta/media/core/StaticMediaState.h"

namespace Orvanta {

RationalStaticEditor::RationalStaticEditor(Media const* media, RationalTime* trimStartSum)
    : StillEditorRules(media), trimStartSum_(trimStartSum) {}

RationalStaticEditor::~RationalStaticEditor() = default;

void RationalStaticEditor::addStartTrim(OrvTime offset) {
  if (trimStartSum_ != nullptr) {
    // Track time over the scalar is source time: a trim of 100 at scalar 2 adds 50.
    RationalTime const sourceTrim(SafeRational(offset) / media().rationalScalar());
    *trimStartSum_ = *trimStartSum_ + sourceTrim;
  }
}

void RationalStaticEditor::restoreState(Range<OrvTime>* track, Range<SafeRational>* mediaRange,
                                        SafeRational* scalar, SafeRational* minMediaStart,
                                        SafeRational* maxMediaEnd,
                                        std::shared_ptr<MediaState> const& state) {
  // Has to come before the first write, since a null state throws here.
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
