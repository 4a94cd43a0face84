/*
 * Computes one transform from five vector groups that are made on demand. The three public
 * transform calls all end in `transformAt`, which gathers the component values under one project
 * read lock and does the matrix work after releasing it. The accessors go through `made()`, which
 * passes the project mutex and the current scalable to the group. That is why `setScalable` has to
 * update both the stored pointer and the groups.
 */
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
#include "orvanta/model/XmlElement.h"
#include "orvanta/parameters/Parametric.h"

namespace Orvanta {

namespace {

// Must equal the 3 in the header's `Values`, or the arrays from `valuesAt` could not be assigned
// to it.
constexpr int kDimensions = 3;

// The identity: what each group holds until it is edited.
constexpr detail::ParameterDefault kTranslation{"translation", kDimensions, 0.0};
constexpr detail::ParameterDefault kRotation{"rotation", kDimensions, 0.0};
constexpr detail::ParameterDefault kShear{"shear", kDimensions, 0.0};
// Scale is the one group whose neutral value is 1; a factor of 0 would flatten the visual to
// nothing.
constexpr detail::ParameterDefault kScale{"scale", kDimensions, 1.0};
constexpr detail::ParameterDefault kAnchor{"anchor", kDimensions, 0.0};

// The values of `group`'s dimensions at `time` of `parametric`, each read at its own
// parameter time (the identity's values while the group is not made).
std::array<double, kDimensions> valuesAt(detail::LazyParameter<VectorParam> const& group,
                                         Parametric const& parametric, SafeRational time) {
  std::array<double, kDimensions> values{};
  for (int i = 0; i < kDimensions; ++i) {
    // For a scale group not yet made, the three passes give {1, 1, 1}.
    values[static_cast<std::size_t>(i)] = group.valueAt(parametric, i, time);
  }
  return values;
}

}  // namespace

// `scalable` is kept as a plain pointer without ownership, so it must be replaced through
// `setScalable` before the object behind it dies.
TransformerImpl::TransformerImpl(std::weak_ptr<ThreadSafe const> projectMutex,
                                 Scalable const* scalable)
    : projectMutex_(std::move(projectMutex)),
      scalable_(scalable),
      translation_(kTranslation),
      rotation_(kRotation),
      shear_(kShear),
      scale_(kScale),
      anchor_(kAnchor) {}

// `scalable_` is taken over as it stands, so the copy refers to the other's scalable until
// `setScalable` is called on it.
TransformerImpl::TransformerImpl(TransformerImpl const& other)
    : Transformer(other),
      projectMutex_(other.projectMutex_),
      scalable_(other.scalable_),
      translation_(other.translation_),
      rotation_(other.rotation_),
      shear_(other.shear_),
      scale_(other.scale_),
      anchor_(other.anchor_) {}

TransformerImpl::~TransformerImpl() = default;

std::shared_ptr<VectorParam> const& TransformerImpl::made(
    detail::LazyParameter<VectorParam> const& group) const {
  // Both members are read at the time of the call, so a group made after `setScalable` gets the
  // new scalable.
  return group.made(projectMutex_, scalable_);
}

// Returns its own shared pointer, so the caller can keep the group alive beyond this transformer.
std::shared_ptr<VectorParam const> TransformerImpl::translation() const {
  return made(translation_);
}
std::shared_ptr<VectorParam const> TransformerImpl::rotation() const {
  return made(rotation_);
}
std::shared_ptr<VectorParam const> TransformerImpl::shear() const {
  return made(shear_);
}
std::shared_ptr<VectorParam const> TransformerImpl::scale() const {
  return made(scale_);
}
std::shared_ptr<VectorParam const> TransformerImpl::anchor() const {
  return made(anchor_);
}

TransformMatrix TransformerImpl::calcTransformAtTime(Parametric const* parametric,
                                                     SafeRational time) const {
  return transformAt(*parametric, time, std::nullopt, std::nullopt);
}

TransformMatrix TransformerImpl::calcTransformAtTimeWithScale(
    Parametric const* parametric, OrvTime time, std::span<double const, 3> scale) const {
  // Copies the three numbers out of the caller's span; the empty last argument leaves translation
  // to its group.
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
    ProjectReadLock lock(projectMutex_);
    // A given scale bypasses its group altogether. With {2, 2, 1} given and no translation, twelve
    // values are read from the other four groups instead of fifteen.
    scale = givenScale ? *givenScale : valuesAt(scale_, parametric, time);
    translation = givenTranslation ? *givenTranslation : valuesAt(translation_, parametric, time);
    rotation = valuesAt(rotation_, parametric, time);
    shear = valuesAt(shear_, parametric, time);
    anchor = valuesAt(anchor_, parametric, time);
  }
  // The arguments follow neither the group order nor the order of the matrix product. Scale,
  // rotation and shear are passed as the same array type, so the compiler may not notice if two of
  // them are exchanged.
  return GraphicsUtil::calcTransformFromComponents(scale, Point(translation), rotation, shear,
                                                   Point(anchor));
}

void TransformerImpl::genXMLForTransformer(XMLOptions& options, int indentation) const {
  XmlElement transformer(options, indentation, "Transformer");
  int const inner = transformer.body();
  // The calls run in the order in which the groups appear in the block.
  translation_.toXML(options, inner, "name=\"translation\"");
  rotation_.toXML(options, inner, "name=\"rotation\"");
  shear_.toXML(options, inner, "name=\"shear\"");
  scale_.toXML(options, inner, "name=\"scale\"");
  anchor_.toXML(options, inner, "name=\"anchor\"");
}

void TransformerImpl::setScalable(Scalable const* scalable) {
  // Kept for groups that are made later; the loop below hands it to the present ones.
  scalable_ = scalable;
  // The list holds pointers because an initializer list of the groups themselves would copy them,
  // and only the copies would be updated.
  for (detail::LazyParameter<VectorParam>* group :
       {&translation_, &rotation_, &shear_, &scale_, &anchor_}) {
    group->setScalable(scalable);
  }
}

}  // namespace Orvanta
