/*
 * Builds matrices from scale, translation, rotation, shear and anchor, takes such matrices apart
 * again, and maps points between model and viewport coordinates. The three decompositions share a
 * first step that strips anchor, translation and shear, and differ in how they then split rotation
 * from scale. Composing and decomposing must keep the same order of factors, or the components do
 * not survive a round trip. The model matrices stack the transform of a media under those of its
 * containers at one point in time.
 */
#include "orvanta/foundation/GraphicsUtil.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/timeline/AbstractVisualTrack.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/VisualMixer.h"

namespace Orvanta {

namespace {

// Undoes the anchor, takes the translation out of column 3 and the shear out of the upper
// 3 by 3 part; what remains of m is rotation · scale.
TransformMatrix removeTranslationAndShear(TransformMatrix const& m, Point const& anchor,
                                          Point& translation, std::span<double, 3> shear) {
  TransformMatrix r = m;
  if (anchor != Point()) {
    for (unsigned i = 0; i < 3; ++i) {
      // Composition ends with a move by -anchor, which leaves column 3 as the translation minus
      // the upper 3 by 3 part times the anchor. Adding that product back, row by row as a dot
      // product, leaves the translation alone.
      r(i, 3) += anchor * r.row(static_cast<int>(i));
    }
  }

  translation = r.column(3);
  r.setColumn(3, Point());

  Point const c0 = r.column(0);
  Point const c1 = r.column(1);
  Point const c2 = r.column(2);
  // Gram-Schmidt on the columns: each shear is the share of an earlier axis contained in a later
  // one. With c0 = (2, 0, 0) and c1 = (1, 3, 0), shear[0] is 2 / 4 = 0.5 and column 1 ends as (0,
  // 3, 0). The divisors are nonzero only if c0 is not zero and c1 is not parallel to it.
  shear[0] = (c0 * c1) / (c0 * c0);
  shear[1] = (c0 * c2) / (c0 * c0);
  shear[2] = ((c0 * c0) * (c1 * c2) - (c0 * c2) * (c0 * c1)) /
             ((c0 * c0) * (c1 * c1) - (c0 * c1) * (c0 * c1));

  for (unsigned i = 0; i < 4; ++i) {
    // Column 2 must be corrected first, because its formula uses column 1 with the shear still in
    // it.
    r(i, 2) += (shear[0] * shear[2] - shear[1]) * r(i, 0) - shear[2] * r(i, 1);
    r(i, 1) -= shear[0] * r(i, 0);
  }
  return r;
}

// Divides each axis (the first three rows of columns 0 to 2) by its length; the lengths,
// each with the sign chosen by `sign`, become the scale.
template <typename Sign>
void extractScale(TransformMatrix& r, std::span<double, 3> scale, Sign sign) {
  for (int j = 0; j < 3; ++j) {
    double const length = r.column(j).length();
    scale[static_cast<std::size_t>(j)] = sign(j) * length;
    // Dividing by the signed scale also flips an axis whose scale is negative, so the product of
    // axis and scale is unchanged. A zero-length axis has no direction to recover.
    r.setColumn(j, r.column(j) * (1 / scale[static_cast<std::size_t>(j)]));
  }
}

}  // namespace

Point GraphicsUtil::project(Point const& p, TransformMatrix const& model,
                            TransformMatrix const& projection, Rect<int> const& viewport) {
  Point const q = (projection * model) * p;
  // Maps -1..1 to the viewport and depth to 0..1: with x = 10 and width = 200, a q.x of 0 lands at
  // 0.5 * 200 + 10 = 110.
  return {(q.x() + 1) * viewport.width() * 0.5 + viewport.x(),
          (q.y() + 1) * viewport.height() * 0.5 + viewport.y(), (q.z() + 1) * 0.5};
}

// Reverses project() step by step: in that viewport 110 becomes 100 * 2 / 200 - 1 = 0. The
// viewport must have a nonzero width and height, and the combined matrix must be invertible.
Point GraphicsUtil::unProject(Point const& p, TransformMatrix const& model,
                              TransformMatrix const& projection, Rect<int> const& viewport) {
  Point const normalized((p.x() - viewport.x()) * 2 / viewport.width() - 1,
                         (p.y() - viewport.y()) * 2 / viewport.height() - 1, p.z() * 2 - 1);
  return (projection * model).inverse() * normalized;
}

TransformMatrix GraphicsUtil::calcTransformFromComponents(std::span<double const, 3> scale,
                                                          Point const& translation,
                                                          std::span<double const, 3> rotation,
                                                          std::span<double const, 3> shear,
                                                          Point const& anchor) {
  // The product is translation, X, Y and Z rotation, scale, shear, then the move by -anchor, so a
  // point meets these factors from last to first. The decompositions below undo exactly this
  // order.
  TransformMatrix m;
  m.append(TransformMatrix::translate(translation));
  m.append(TransformMatrix::rotateAroundX(rotation[0]));
  m.append(TransformMatrix::rotateAroundY(rotation[1]));
  m.append(TransformMatrix::rotateAroundZ(rotation[2]));
  m.append(TransformMatrix::scale(scale[0], scale[1], scale[2]));
  m.append(TransformMatrix::shear(shear[0], shear[1], shear[2]));
  m.append(TransformMatrix::translate(-anchor));
  return m;
}

void GraphicsUtil::calcRotationXYZFromRotationMatrix(TransformMatrix const& m, double& rx,
                                                     double& ry, double& rz) {
  constexpr double kQuarterTurn = 1.5707963267948966;
  // For a product of X, Y and Z rotations this element is the sine of ry. Its cosine x is taken as
  // positive, which keeps ry within a quarter turn either way.
  double const y = m(0, 2);
  if (y * y < 0.9999999999) {
    double const x = std::sqrt(1 - y * y);
    rx = std::atan2(-(m(1, 2) / x), m(2, 2) / x);
    ry = std::atan2(y, x);
    rz = std::atan2(-(m(0, 1) / x), m(0, 0) / x);
  } else {
    // Here the cosine of ry is about 0.00001 or less, and the X and Z rotations turn about
    // practically the same axis. Only their combination is determined, so rx is set to 0 and rz
    // takes the whole turn. A y rounded slightly beyond 1 also lands here, which keeps the square
    // root above from a negative argument.
    rx = 0;
    ry = y > 0 ? kQuarterTurn : -kQuarterTurn;
    rz = std::atan2(m(1, 0), m(1, 1));
  }
}

void GraphicsUtil::calcComponentsFromTransform(TransformMatrix const& m, std::span<double, 3> scale,
                                               Point& translation, std::span<double, 3> rotation,
                                               std::span<double, 3> shear, Point const& anchor) {
  TransformMatrix r = removeTranslationAndShear(m, anchor, translation, shear);
  // A length carries no sign, so no scale comes out negative here; the variant with a given scale
  // can report mirrored axes.
  extractScale(r, scale, [](int) { return 1.0; });
  calcRotationXYZFromRotationMatrix(r, rotation[0], rotation[1], rotation[2]);
}

void GraphicsUtil::calcComponentsFromTransformGivenScale(
    TransformMatrix const& m, std::span<double const, 3> givenScale, std::span<double, 3> scale,
    Point& translation, std::span<double, 3> rotation, std::span<double, 3> shear,
    Point const& anchor) {
  TransformMatrix r = removeTranslationAndShear(m, anchor, translation, shear);
  // Only the signs of givenScale are used, with zero counted as positive; the sizes come from m.
  // If givenScale[0] is -1 and the first axis has length 2, scale[0] is -2 and the axis is flipped
  // before the angles are read.
  extractScale(r, scale,
               [&](int j) { return givenScale[static_cast<std::size_t>(j)] >= 0 ? 1.0 : -1.0; });
  calcRotationXYZFromRotationMatrix(r, rotation[0], rotation[1], rotation[2]);
}

void GraphicsUtil::calcComponentsFromTransformGivenRotation(
    TransformMatrix const& m, std::span<double const, 3> givenRotation, std::span<double, 3> scale,
    Point& translation, std::span<double, 3> rotation, std::span<double, 3> shear,
    Point const& anchor) {
  TransformMatrix const r = removeTranslationAndShear(m, anchor, translation, shear);
  // The inverse rotations in reverse order cancel the X, Y, Z product, leaving the scale on the
  // diagonal, signs included. This holds as far as the given rotation is the one contained in m;
  // what remains off the diagonal is ignored.
  TransformMatrix const unrotated = TransformMatrix::rotateAroundZ(-givenRotation[2]) *
                                    TransformMatrix::rotateAroundY(-givenRotation[1]) *
                                    TransformMatrix::rotateAroundX(-givenRotation[0]) * r;
  std::copy(givenRotation.begin(), givenRotation.end(), rotation.begin());
  scale[0] = unrotated(0, 0);
  scale[1] = unrotated(1, 1);
  scale[2] = unrotated(2, 2);
}

TransformMatrix GraphicsUtil::calcModelMatrix(std::shared_ptr<VisualMixer const> mixer,
                                              std::shared_ptr<AbstractVisualTrack const> track,
                                              std::shared_ptr<VisualMedia const> media,
                                              OrvTime time) {
  SafeRational const frameTime(time);
  TransformMatrix model =
      media->calcTransformAtTime(media.get(), SafeRational(time - media->startTime()));
  // Prepending puts the outer transform on the left, so a point passes through media, track and
  // mixer in that order. All three pointers are dereferenced and must not be null.
  model.prepend(track->calcTransformAtTime(track.get(), frameTime));
  model.prepend(mixer->calcTransformAtTime(mixer.get(), frameTime));
  return model;
}

TransformMatrix GraphicsUtil::calcModelMatrix(std::shared_ptr<Timeline const> timeline,
                                              std::shared_ptr<Track const> /*track*/,
                                              std::shared_ptr<VisualMedia const> media,
                                              OrvTime time) {
  TransformMatrix model =
      media->calcTransformAtTime(media.get(), SafeRational(time - media->startTime()));
  // The track adds nothing in this overload: the timeline's transform is applied directly after
  // the media's.
  model.prepend(timeline->calcTransformAtTime(timeline.get(), SafeRational(time)));
  return model;
}

}  // namespace Orvanta
