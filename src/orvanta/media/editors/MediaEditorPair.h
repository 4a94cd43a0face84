#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/media/editors/MediaEditing.h"
#include "orvanta/media/editors/RationalStaticEditor.h"
#include "orvanta/media/editors/RationalTemporalEditor.h"
#include "orvanta/media/editors/StaticEditor.h"
#include "orvanta/media/editors/TemporalEditor.h"

namespace Orvanta {

class Media;

// The part of a media kind that owns its two editors, beside its other bases, and answers the
// four accessors with them: `class VideoMedia : public VisualMediaImpl, public TemporalEditors`.
// The editors are bound to the media handed to the constructor, which must be the kind itself
// (`this`); a copied media binds editors of its own, so the pair cannot be copied.
template <typename Editor, typename RationalEditor>
class ORVANTA_EXPORT MediaEditorPair : public virtual MediaEditing {
 public:
  MediaEditorPair(MediaEditorPair const&) = delete;
  MediaEditorPair& operator=(MediaEditorPair const&) = delete;

  MediaEditor const* mediaEditor() const final { return &editor_; }
  MediaEditor* mediaEditor() final { return &editor_; }
  RationalMediaEditor const* rationalMediaEditor() const final { return &rationalEditor_; }

 protected:
  // Only the media's own edits edit through the exact editor (see `MediaEditing`).
  RationalMediaEditor* rationalMediaEditor() final { return &rationalEditor_; }

  // Editors of a time-based media.
  explicit MediaEditorPair(Media const* media) : editor_(media), rationalEditor_(media) {}
  // Editors of a still; the exact editor adds its start trims to `trimStartSum`, which the
  // media owns, when it is not null (the double editor keeps no sum).
  MediaEditorPair(Media const* media, RationalTime* trimStartSum)
      : editor_(media, nullptr), rationalEditor_(media, trimStartSum) {}
  ~MediaEditorPair() override = default;

 private:
  Editor editor_;
  RationalEditor rationalEditor_;
};

// The editors of a still (image, text box, transition, mixer effect).
using StaticEditors = MediaEditorPair<StaticEditor, RationalStaticEditor>;
// The editors of a time-based media (video, audio, caption).
using TemporalEditors = MediaEditorPair<TemporalEditor, RationalTemporalEditor>;

}  // namespace Orvanta
