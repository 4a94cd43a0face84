#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/media/editors/MediaEditor.h"
#include "orvanta/media/editors/StillEditorRules.h"

namespace Orvanta {

// The editing rules of a still (image, text box, transition) in doubles, as
// `StillEditorRules` gives them. A start trim adds its offset to the still's running sum of
// start trims (wrapping), when the still keeps one.
class ORVANTA_EXPORT StaticEditor : public StillEditorRules<MediaEditor, double> {
 public:
  // `trimStartSum` is the still's running sum, or null for none; the still owns it.
  StaticEditor(Media const* media, OrvTime* trimStartSum);
  ~StaticEditor() override;

 private:
  void addStartTrim(OrvTime offset) override;

  OrvTime* trimStartSum_;
};

}  // namespace Orvanta
