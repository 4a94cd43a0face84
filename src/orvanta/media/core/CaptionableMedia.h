#pragma once

#include <memory>

#include "orvanta/foundation/CaptionData.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/media/core/Media.h"

namespace Orvanta {

template <typename T>
class LeftParameter;

// A media that carries timed caption text: every media that sounds (audio clips, audio
// transitions, groups, unified media) and the caption clips. The captions are a step parameter
// of `CaptionData` values.
class ORVANTA_EXPORT CaptionableMedia : public virtual Media {
 public:
  ~CaptionableMedia() override;

  // The captions parameter. A media that makes it on first request makes it here.
  virtual std::shared_ptr<LeftParameter<CaptionData> const> captions() const = 0;
  virtual std::shared_ptr<LeftParameter<CaptionData>> captions() = 0;
  // Whether there are captions (made or copied; a caption clip's, keyed). Never makes them.
  virtual bool hasCaptions() const = 0;
};

}  // namespace Orvanta
