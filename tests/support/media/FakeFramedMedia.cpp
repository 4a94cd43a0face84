/*
 * Gives a fake parametric object a constant frame size, a crop and a full set of transform
 * parameters. Geometry questions are passed on to one transformer, which holds the translation,
 * rotation, shear, scale and anchor; the crop is kept beside it. Both are created with a pointer
 * to this object and are detached from it on destruction.
 */
#include "support/media/FakeFramedMedia.h"

namespace Orvanta::testing {

FakeFramedMedia::FakeFramedMedia(std::weak_ptr<ThreadSafe const> project, float width, float height)
    : FakeParametric(project),
      width_(width),
      height_(height),
      transformer_(project, this),
      crop_(std::make_shared<VectorParam>(project, 4, "geometryCrop", this)) {
  // Each of the four crop values gets a key frame of 0.0 at time 0, so a test starts with a
  // defined crop.
  for (int i = 0; i < 4; ++i) {
    crop_->at(i)->setKeyFrame(RationalTime(0), 0.0, RationalTime(0));
  }
}

// The accessors hand the parameters out as shared pointers, so a test may still hold one after
// this object is gone; none may then point back here.
FakeFramedMedia::~FakeFramedMedia() {
  transformer_.setScalable(nullptr);
  crop_->setScalable(nullptr);
}

// The time is ignored: width and height stay as constructed, whatever moment is asked for.
float FakeFramedMedia::width(SafeRational) const {
  return width_;
}

float FakeFramedMedia::height(SafeRational) const {
  return height_;
}

TransformMatrix FakeFramedMedia::transformAtTime(SafeRational time) const {
  // Passes this object as the parametric, whereas `calcTransformAtTime` lets the caller name
  // another one for the same transformer.
  return transformer_.calcTransformAtTime(this, time);
}

std::shared_ptr<VectorParam const> FakeFramedMedia::geometryCropParam() const {
  return crop_;
}

Parametric const& FakeFramedMedia::parametric() const {
  return *this;
}

std::shared_ptr<VectorParam const> FakeFramedMedia::translation() const {
  return transformer_.translation();
}

std::shared_ptr<VectorParam const> FakeFramedMedia::rotation() const {
  return transformer_.rotation();
}

std::shared_ptr<VectorParam const> FakeFramedMedia::shear() const {
  return transformer_.shear();
}

std::shared_ptr<VectorParam const> FakeFramedMedia::scale() const {
  return transformer_.scale();
}

std::shared_ptr<VectorParam const> FakeFramedMedia::anchor() const {
  return transformer_.anchor();
}

TransformMatrix FakeFramedMedia::calcTransformAtTime(Parametric const* parametric,
                                                     SafeRational time) const {
  return transformer_.calcTransformAtTime(parametric, time);
}

// The span's fixed extent means exactly three scale values, which go to the transformer for this
// one calculation.
TransformMatrix FakeFramedMedia::calcTransformAtTimeWithScale(
    Parametric const* parametric, OrvTime time, std::span<double const, 3> scale) const {
  return transformer_.calcTransformAtTimeWithScale(parametric, time, scale);
}

TransformMatrix FakeFramedMedia::calcTransformAtTimeWithTranslation(
    Parametric const* parametric, OrvTime time, std::span<double const, 3> translation) const {
  return transformer_.calcTransformAtTimeWithTranslation(parametric, time, translation);
}

void FakeFramedMedia::genXMLForTransformer(XMLOptions& options, int indentation) const {
  transformer_.genXMLForTransformer(options, indentation);
}

}  // namespace Orvanta::testing
