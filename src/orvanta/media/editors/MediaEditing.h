#pragma once

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class MediaEditor;
class RationalMediaEditor;

// The editing strategies of a media: the double `MediaEditor` and its exact twin, the
// `RationalMediaEditor` through which every timing edit passes. The media owns both for its
// lifetime; a media kind supplies them by inheriting `MediaEditorPair`.
//
// Anyone may ask the editors their checks and limits. The double editor edits only the ranges it
// is handed, so it may be used to work out an edit. The exact editor also writes the media's own
// state (a still's running sum of start trims, on a start trim and on a restore), so only the
// media's own edits, which its track or a `ParentlessMediaEditor` makes, reach it to edit: a
// placed media's state changes only through its track, and in the history.
class ORVANTA_EXPORT MediaEditing {
 public:
  virtual ~MediaEditing();

  virtual MediaEditor const* mediaEditor() const = 0;
  virtual MediaEditor* mediaEditor() = 0;
  virtual RationalMediaEditor const* rationalMediaEditor() const = 0;

 protected:
  // The exact editor, to edit with (see above). An implementation keeps its override protected
  // too.
  virtual RationalMediaEditor* rationalMediaEditor() = 0;
};

}  // namespace Orvanta
