#pragma once

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class MediaEditor;
class RationalMediaEditor;

// The editing strategies of a media: the double `MediaEditor` and its exact twin, the
// `RationalMediaEditor` through which every timing edit passes. The media owns both for its
// lifetime; a media kind supplies them by inheriting `MediaEditorPair`.
class ORVANTA_EXPORT MediaEditing {
 public:
  virtual ~MediaEditing();

  virtual MediaEditor const* mediaEditor() const = 0;
  virtual MediaEditor* mediaEditor() = 0;
  virtual RationalMediaEditor const* rationalMediaEditor() const = 0;
  virtual RationalMediaEditor* rationalMediaEditor() = 0;
};

}  // namespace Orvanta
