#pragma once

#include <memory>
#include <span>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Point.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/TransformMatrix.h"

namespace Orvanta {

class AbstractVisualTrack;
class Timeline;
class Track;
class VisualMedia;
class VisualMixer;

// Composing a transform from its components and decomposing it back (so that an edit made on
// a matrix can be stored as parameter values), and projecting points through a viewport.
//
// A transform is composed as T(translation) · Rx · Ry · Rz · S(scale) · Sh(shear) · T(-anchor),
// with the rotations in radians about x, y and z. Every array holds three values, x, y, z.
// Nothing here throws: singular matrices, w = 0 and empty viewports give infinities or NaNs.
class ORVANTA_EXPORT GraphicsUtil {
 public:
  GraphicsUtil() = delete;

  // p through model, then projection (with the division by w), mapped from -1..1 to the
  // viewport in x and y and to 0..1 in z.
  static Point project(Point const& p, TransformMatrix const& model,
                       TransformMatrix const& projection, Rect<int> const& viewport);
  // The inverse of `project`: p mapped from the viewport to -1..1 in x, y and z, then through
  // the inverse of projection · model.
  static Point unProject(Point const& p, TransformMatrix const& model,
                         TransformMatrix const& projection, Rect<int> const& viewport);

  static TransformMatrix calcTransformFromComponents(std::span<double const, 3> scale,
                                                     Point const& translation,
                                                     std::span<double const, 3> rotation,
                                                     std::span<double const, 3> shear,
                                                     Point const& anchor);

  // The matrix a visual media is drawn with at the frame time `time`: mixer · track · media,
  // each the object's own transform (`calcTransformAtTime` with itself as the parametric
  // object): the mixer's and the track's at `time`, the media's at `time` minus its start on
  // its track. So the media's transform applies first, then the track's, then the mixer's.
  // The transforms are read separately, each under the project's read lock.
  static TransformMatrix calcModelMatrix(std::shared_ptr<VisualMixer const> mixer,
                                         std::shared_ptr<AbstractVisualTrack const> track,
                                         std::shared_ptr<VisualMedia const> media, OrvTime time);
  // The same composed under a timeline: timeline · media, the timeline's own transform at
  // `time`. `track` is not read (a plain track has no transform).
  static TransformMatrix calcModelMatrix(std::shared_ptr<Timeline const> timeline,
                                         std::shared_ptr<Track const> track,
                                         std::shared_ptr<VisualMedia const> media, OrvTime time);

  // The angles (rx, ry, rz) of a rotation matrix composed as Rx · Ry · Rz. At gimbal lock, when
  // m[0][2]² is 0.9999999999 or more (or NaN), rx is 0, ry is ±π/2 by the sign of m[0][2] and
  // the whole turn about z goes to rz.
  static void calcRotationXYZFromRotationMatrix(TransformMatrix const& m, double& rx, double& ry,
                                                double& rz);

  // Decomposes m, composed with the given anchor, into its components. The scales are the
  // lengths of the axes, never negative.
  static void calcComponentsFromTransform(TransformMatrix const& m, std::span<double, 3> scale,
                                          Point& translation, std::span<double, 3> rotation,
                                          std::span<double, 3> shear, Point const& anchor);
  // As `calcComponentsFromTransform`, but each scale takes the sign of the caller's
  // `givenScale`, so a mirrored axis stays mirrored.
  static void calcComponentsFromTransformGivenScale(TransformMatrix const& m,
                                                    std::span<double const, 3> givenScale,
                                                    std::span<double, 3> scale, Point& translation,
                                                    std::span<double, 3> rotation,
                                                    std::span<double, 3> shear,
                                                    Point const& anchor);
  // Decomposes m with the rotation known: the rotation output is `givenRotation`, and the
  // scales are the diagonal of what is left once that rotation is undone.
  static void calcComponentsFromTransformGivenRotation(
      TransformMatrix const& m, std::span<double const, 3> givenRotation,
      std::span<double, 3> scale, Point& translation, std::span<double, 3> rotation,
      std::span<double, 3> shear, Point const& anchor);
};

}  // namespace Orvanta
