#pragma once

#include <memory>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/foundation/TransformMatrix.h"

namespace Orvanta {

class Media;

// The rectangle that bounds a set of visual media at one moment, as a group sizes itself from
// the media of its own mixer or the host frames a selection.
class ORVANTA_EXPORT VisualMediaUnionizer {
 public:
  VisualMediaUnionizer() = delete;

  // The union, in x and y, of the geometry crop rectangles of the media of `medias` that are
  // active at `time`, each placed by its own transform and then by `transform`:
  //   - a media counts when its kind draws a picture (a text box, a video file, a still, an
  //     image transition, a callout; a unified media or a group as a whole, with its own crop
  //     and transform, not those of its parts), and when `time`, carried into its parametric
  //     time (`fromGlobalToParametricTime`) and truncated toward zero to a whole unit tp, lies
  //     in [0, duration);
  //   - its crop rectangle and transform are read at tp; its four corners go through
  //     `transform` · (its transform at tp) as plain matrix products, without the division by
  //     w, and their x and y extend the box (coordinates that are not numbers do not).
  // Empty pointers, audio media, captions and media of no kind do not count. When nothing
  // counts the box is (0, 0, 0, 0). The order of `medias` does not matter.
  //
  // No lock of its own: each media's accessors take its project's read lock, so a command on
  // another thread can be seen between two media. Exceptions of the media's accessors pass
  // through.
  static Rect<double> unionize(TransformMatrix const& transform, SafeRational time,
                               std::vector<std::shared_ptr<Media const>> const& medias);
};

}  // namespace Orvanta
