#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/media/editors/RationalMediaEditor.h"
#include "orvanta/media/editors/StillEditorRules.h"

namespace Orvanta {

// The exact editing rules of a still (image, text box, image or audio transition, mixer
// effect), as `StillEditorRules` gives them. A start trim also adds its offset, converted into
// source time (offset over the media's `rationalScalar()`), to the still's running sum of start
// trims when the still keeps one; a zero scalar throws before anything changes.
class ORVANTA_EXPORT RationalStaticEditor
    : public StillEditorRules<RationalMediaEditor, SafeRational> {
 public:
  // `trimStartSum` is the still's running sum in source time, or null for none; the still
  // owns it.
  RationalStaticEditor(Media const* media, RationalTime* trimStartSum);
  ~RationalStaticEditor() override;

  // Copies the state's timing without any check. When this editor keeps a sum and the state
  // is a `StaticMediaState`, the sum takes the state's; any other state leaves the sum as it
  // is. Throws `OrvantaException` for a null state, changing nothing.
  void restoreState(Range<OrvTime>* track, Range<SafeRational>* mediaRange, SafeRational* scalar,
                    SafeRational* minMediaStart, SafeRational* maxMediaEnd,
                    std::shared_ptr<MediaState> const& state) override;

 private:
  void addStartTrim(OrvTime offset) override;

  RationalTime* trimStartSum_;
};

}  // namespace Orvanta
