#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/foundation/TransformMatrix.h"
#include "orvanta/parameters/Transformer.h"

namespace Orvanta {

class Parametric;
class VectorParam;

// A media drawn in the composition frame, as the edge-modification functions that move it
// across the frame (the mixer slides) read it: the size of its picture, its transform groups
// (`Transformer`) and their composition at a time, and its geometry crop. Every visual media
// is one; a function's `AuxEdgeModInfo` names it by weak pointer.
//
// Times are the media's parametric time (0 at the media's start on its track). The reads
// lock as the media's own accessors do.
class ORVANTA_EXPORT FramedMedia : public virtual Transformer {
 public:
  ~FramedMedia() override;

  // The width and the height of the media's picture at `time`.
  virtual float width(SafeRational time) const = 0;
  virtual float height(SafeRational time) const = 0;
  // The five transform groups at `time`, composed.
  virtual TransformMatrix transformAtTime(SafeRational time) const = 0;
  // The four insets of the geometry crop, in the media's own units: dimension 0 from the
  // low-x edge, 1 from the high-y edge, 2 from the high-x edge, 3 from the low-y edge.
  virtual std::shared_ptr<VectorParam const> geometryCropParam() const = 0;
  // The media itself as the object whose time conversions place its parameters' keyframes
  // (read a crop or scale dimension with `parametric().parameterValueAtTime`).
  virtual Parametric const& parametric() const = 0;
};

}  // namespace Orvanta
