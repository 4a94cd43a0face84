#pragma once

#include <memory>
#include <span>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/foundation/TransformMatrix.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/parameters/ParameterInterface.h"
#include "orvanta/parameters/VectorParam.h"

namespace Orvanta {

class Parametric;
class XMLOptions;

// What places a visual object (a visual media, a visual or image track, a visual mixer, the
// timeline) in the frame: five keyframed three-dimensional vectors, translation, rotation,
// shear, scale and anchor, each a `VectorParam` of dimensions x, y, z, composed at any time
// into one transform
//
//   T(translation) · Rx · Ry · Rz · S(scale) · Sh(shear) · T(-anchor)
//
// with the rotations in radians (`GraphicsUtil::calcTransformFromComponents`).
//
// Times given to the transform operations are times of `parametric`, the object whose time
// conversions apply (usually the owner itself): each dimension is read at its own parameter
// time, `parametric->toParameterTime(dimension, time)`. `parametric` must not be null. A
// dimension without keyframes makes them throw `KeyFrameException`.
class ORVANTA_EXPORT Transformer {
 public:
  virtual ~Transformer();

  // The five groups, shared with the caller.
  virtual std::shared_ptr<VectorParam const> translation() const = 0;
  virtual std::shared_ptr<VectorParam const> rotation() const = 0;
  virtual std::shared_ptr<VectorParam const> shear() const = 0;
  virtual std::shared_ptr<VectorParam const> scale() const = 0;
  virtual std::shared_ptr<VectorParam const> anchor() const = 0;

  // The transform of the five groups at `time`.
  virtual TransformMatrix calcTransformAtTime(Parametric const* parametric,
                                              SafeRational time) const = 0;
  // The transform at `time` (as time/1) with the caller's `scale` in place of the scale
  // group's values.
  virtual TransformMatrix calcTransformAtTimeWithScale(Parametric const* parametric, OrvTime time,
                                                       std::span<double const, 3> scale) const = 0;
  // The transform at `time` (as time/1) with the caller's `translation` in place of the
  // translation group's values.
  virtual TransformMatrix calcTransformAtTimeWithTranslation(
      Parametric const* parametric, OrvTime time, std::span<double const, 3> translation) const = 0;

  // Writes the "Transformer" block at `indentation`, to be called from the owner's XML body:
  //
  //   <Transformer>
  //    <VectorParam id="1"  name="translation">
  //     (its three dimensions)
  //    </VectorParam>
  //    (rotation, shear, scale and anchor alike)
  //   </Transformer>
  virtual void genXMLForTransformer(XMLOptions& options, int indentation) const = 0;

  // The same groups as the accessors above, for changing their keyframes.
  std::shared_ptr<VectorParam> nonConstTranslation();
  std::shared_ptr<VectorParam> nonConstRotation();
  std::shared_ptr<VectorParam> nonConstShear();
  std::shared_ptr<VectorParam> nonConstScale();
  std::shared_ptr<VectorParam> nonConstAnchor();

  // Appends the dimensions of `transformer`'s translation, rotation, shear, scale and anchor,
  // in that order, to `parameters` (translation0 .. anchor2, after whatever it held).
  static void addTransformerParametersToParameters(
      Transformer const* transformer,
      MTVector<std::shared_ptr<ParameterInterface const>>* parameters);
};

}  // namespace Orvanta
