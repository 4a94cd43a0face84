#include "orvanta/parameters/TransformerImpl.h"

#include <array>
#include <initializer_list>
#include <string>
#include <utility>

#include "orvanta/foundation/GraphicsUtil.h"
#include "orvanta/foundation/Point.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/XMLable.h"
#include "orvanta/parameters/Parametric.h"

namespace Orvanta {

namespace {

constexpr int kDimensions = 3;

// A group of three dimensions whose single keyframe, at time 0 without lead-in, holds `value`.
std::shared_ptr<VectorParam> makeGroup(std::weak_ptr<ThreadSafe const> const& projectMutex,
                                       std::string const& name, Scalable const* scalable,
                                       double value) {
  auto group = std::make_shared<VectorParam>(projectMutex, kDimensions, name, scalable);
  for (int i = 0; i < kDimensions; ++i) {
    group->at(i)->setKeyFrame(RationalTime(0), value, RationalTime(0));
  }
  return group;
}

// The values of `group`'s dimensions at `time` of `parametric`, each read at its own
// parameter time.
std::array<double, kDimensions> valuesAt(VectorParam const& group, Parametric const& parametric,
                                         SafeRational time) {
  std::array<double, kDimensions> values{};
  for (int i = 0; i < kDimensions; ++i) {
    values[static_cast<std::size_t>(i)] =
        parametric.parameterValueAtTime<double>(group.at(i), time);
  }
  return values;
}

std::shared_ptr<VectorParam> cloneGroup(VectorParam const& group) {
  return std::make_shared<VectorParam>(group);
}

}  // namespace

TransformerImpl::TransformerImpl(std::weak_ptr<ThreadSafe const> projectMutex,
                                 Scalable const* scalable)
    : translation_(makeGroup(projectMutex, "translation", scalable, 0.0)),
      rotation_(makeGroup(projectMutex, "rotation", scalable, 0.0)),
      shear_(makeGroup(projectMutex, "shear", scalable, 0.0)),
      scale_(makeGroup(projectMutex, "scale", scalable, 1.0)),
      anchor_(makeGroup(projectMutex, "anchor", scalable, 0.0)) {}

TransformerImpl::TransformerImpl(TransformerImpl const& other)
    : Transformer(other),
      translation_(cloneGroup(*other.translation_)),
      rotation_(cloneGroup(*other.rotation_)),
      shear_(cloneGroup(*other.shear_)),
      scale_(cloneGroup(*other.scale_)),
      anchor_(cloneGroup(*other.anchor_)) {}

TransformerImpl::~TransformerImpl() = default;

std::shared_ptr<VectorParam const> TransformerImpl::translation() const {
  return translation_;
}
std::shared_ptr<VectorParam const> TransformerImpl::rotation() const {
  return rotation_;
}
std::shared_ptr<VectorParam const> TransformerImpl::shear() const {
  return shear_;
}
std::shared_ptr<VectorParam const> TransformerImpl::scale() const {
  return scale_;
}
std::shared_ptr<VectorParam const> TransformerImpl::anchor() const {
  return anchor_;
}

TransformMatrix TransformerImpl::calcTransformAtTime(Parametric const* parametric,
                                                     SafeRational time) const {
  return transformAt(*parametric, time, std::nullopt, std::nullopt);
}

TransformMatrix TransformerImpl::calcTransformAtTimeWithScale(
    Parametric const* parametric, OrvTime time, std::span<double const, 3> scale) const {
  return transformAt(*parametric, SafeRational(time), Values{scale[0], scale[1], scale[2]},
                     std::nullopt);
}

TransformMatrix TransformerImpl::calcTransformAtTimeWithTranslation(
    Parametric const* parametric, OrvTime time, std::span<double const, 3> translation) const {
  return transformAt(*parametric, SafeRational(time), std::nullopt,
                     Values{translation[0], translation[1], translation[2]});
}

TransformMatrix TransformerImpl::transformAt(Parametric const& parametric, SafeRational time,
                                             std::optional<Values> const& givenScale,
                                             std::optional<Values> const& givenTranslation) const {
  Values scale;
  Values translation;
  Values rotation;
  Values shear;
  Values anchor;
  {
    // One read lock around the fifteen reads (each dimension nests its own under it), so that
    // no command of another thread lands between them.
    ProjectReadLock lock(translation_->projectMutex());
    scale = givenScale ? *givenScale : valuesAt(*scale_, parametric, time);
    translation = givenTranslation ? *givenTranslation : valuesAt(*translation_, parametric, time);
    rotation = valuesAt(*rotation_, parametric, time);
    shear = valuesAt(*shear_, parametric, time);
    anchor = valuesAt(*anchor_, parametric, time);
  }
  return GraphicsUtil::calcTransformFromComponents(scale, Point(translation), rotation, shear,
                                                   Point(anchor));
}

void TransformerImpl::genXMLForTransformer(XMLOptions& options, int indentation) const {
  std::string const indent = XMLable::genIndent(indentation);
  options.write(indent, "<Transformer>\n");
  translation_->toXML(options, indentation + 1, "name=\"translation\"");
  rotation_->toXML(options, indentation + 1, "name=\"rotation\"");
  shear_->toXML(options, indentation + 1, "name=\"shear\"");
  scale_->toXML(options, indentation + 1, "name=\"scale\"");
  anchor_->toXML(options, indentation + 1, "name=\"anchor\"");
  options.write(indent, "</Transformer>\n");
}

void TransformerImpl::setScalable(Scalable const* scalable) {
  for (VectorParam* group :
       {translation_.get(), rotation_.get(), shear_.get(), scale_.get(), anchor_.get()}) {
    group->setScalable(scalable);
  }
}

}  // namespace Orvanta
