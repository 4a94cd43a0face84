/*
 * Computes the transform, crop rectangles, parameter list and XML of a visual media from its
 * transformer, two crops and opacity. Values are read through `valueAt`, which works before a
 * parameter exists, while the accessors and the parameter list go through `made`, which creates it
 * on first use. The parameters hold a plain pointer back to the media for its time scalar, so the
 * copy constructor points them at the copy and the destructor clears them. Calculations that
 * combine several values hold the project's read lock throughout.
 */
#include "orvanta/media/components/VisualMediaImpl.h"

#include <array>

#include "orvanta/model/Attribute.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

namespace {

constexpr int kCropDimensions = 4;

constexpr detail::ParameterDefault kSourceCrop{"sourceCrop", kCropDimensions, 0.0};
constexpr detail::ParameterDefault kGeometryCrop{"geometryCrop", kCropDimensions, 0.0};
// The opacity is a single `InterpolatingParam<double>`, hence no dimensions, where each crop is a
// `VectorParam` of four.
constexpr detail::ParameterDefault kOpacity{"opacity", 0, 1.0};

// The four dimensions of `crop` at `time`, without edge modifications.
std::array<double, kCropDimensions> cropValues(Parametric const& media,
                                               detail::LazyParameter<VectorParam> const& crop,
                                               SafeRational time) {
  std::array<double, kCropDimensions> values{};
  for (int i = 0; i < kCropDimensions; ++i) {
    values[static_cast<std::size_t>(i)] = crop.valueAt(media, i, time);
  }
  return values;
}

}  // namespace

// The transformer is given `this` at once; the crops and opacity get it later, when `made` creates
// them.
VisualMediaImpl::VisualMediaImpl(Range<OrvTime> const& mediaRange, double minMediaStart,
                                 double maxMediaEnd,
                                 std::weak_ptr<ThreadSafe const> const& projectMutex)
    : ContentMediaImpl(mediaRange, minMediaStart, maxMediaEnd, projectMutex),
      sourceCrop_(kSourceCrop),
      geometryCrop_(kGeometryCrop),
      opacity_(kOpacity),
      transformer_(projectMutex, this) {}

VisualMediaImpl::VisualMediaImpl(VisualMediaImpl const& other)
    : Media(other),
      VisualMedia(other),
      ContentMediaImpl(other),
      TransformerForwarding(other),
      sourceCrop_(other.sourceCrop_),
      geometryCrop_(other.geometryCrop_),
      opacity_(other.opacity_),
      transformer_(other.transformer_),
      screenMetaData_(other.screenMetaData_) {
  // Runs after all members are copied, so that the copy's parameters take their scalar from the
  // copy and not from `other`, which may die first.
  setScalableOfParameters(this);
}

VisualMediaImpl::~VisualMediaImpl() {
  // The parameters may outlive the media in other hands: they must not consult it any more.
  setScalableOfParameters(nullptr);
}

// The copy constructor and the destructor both rely on this list being complete: a new parameter
// that consults the scalar must be added here, or it could keep a pointer to a dead media.
void VisualMediaImpl::setScalableOfParameters(Scalable const* scalable) {
  transformer_.setScalable(scalable);
  opacity_.setScalable(scalable);
  sourceCrop_.setScalable(scalable);
  geometryCrop_.setScalable(scalable);
}

// ---- Transformer

Transformer const& VisualMediaImpl::forwardedTransformer() const {
  return transformer_;
}

// ---- Visual geometry

TransformMatrix VisualMediaImpl::transformAtTime(SafeRational time) const {
  ProjectReadLock lock(projectMutex());
  return transformer_.calcTransformAtTime(this, time);
}

Rect<double> VisualMediaImpl::sourceCropRectAtTime(OrvTime time) const {
  // The call is virtual, so a kind that overrides the matrix overload changes this answer too. The
  // lock is taken there.
  return sourceCropRectAtTime(time, TransformMatrix());
}

Rect<double> VisualMediaImpl::sourceCropRectAtTime(OrvTime time,
                                                   TransformMatrix const& /*matrix*/) const {
  ProjectReadLock lock(projectMutex());
  // One converted time serves the crop and the size, so both belong to the same instant.
  SafeRational const t(time);
  auto const c = cropValues(*this, sourceCrop_, t);
  double const width = this->width(t);
  double const height = this->height(t);
  // For a 1920 by 1080 picture and c = (10, 20, 30, 40) this gives (10, 40, 1880, 1020): c[0] and
  // c[2] narrow the width, c[1] and c[3] the height, and c[0] and c[3] move the origin.
  return Rect<double>(c[0], c[3], width - c[0] - c[2], height - c[1] - c[3]);
}

Rect<double> VisualMediaImpl::geometryCropRectAtTime(SafeRational time) const {
  return geometryCropRectAtTime(time, TransformMatrix());
}

Rect<double> VisualMediaImpl::geometryCropRectAtTime(SafeRational time,
                                                     TransformMatrix const& /*matrix*/) const {
  ProjectReadLock lock(projectMutex());
  double const width = this->width(time);
  double const height = this->height(time);
  auto const c = cropValues(*this, geometryCrop_, time);
  // The origin is measured from the picture's centre: 1920 by 1080 with c = (10, 20, 30, 40) gives
  // (-950, -500, 1880, 1020), and zero crops give (-960, -540, 1920, 1080).
  return Rect<double>(c[0] - width * 0.5, c[3] - height * 0.5, width - c[0] - c[2],
                      height - c[1] - c[3]);
}

std::shared_ptr<VectorParam const> VisualMediaImpl::sourceCropParam() const {
  ProjectReadLock lock(projectMutex());
  return sourceCrop_.made(projectMutex(), this);
}

std::shared_ptr<VectorParam> VisualMediaImpl::sourceCropParam() {
  return sourceCrop_.made(projectMutex(), this);
}

std::shared_ptr<VectorParam const> VisualMediaImpl::geometryCropParam() const {
  ProjectReadLock lock(projectMutex());
  return geometryCrop_.made(projectMutex(), this);
}

std::shared_ptr<VectorParam> VisualMediaImpl::geometryCropParam() {
  return geometryCrop_.made(projectMutex(), this);
}

std::shared_ptr<InterpolatingParam<double> const> VisualMediaImpl::opacity() const {
  return opacity_.made(projectMutex(), this);
}

std::shared_ptr<InterpolatingParam<double>> VisualMediaImpl::opacity() {
  return opacity_.made(projectMutex(), this);
}

// ---- Screen metadata

std::shared_ptr<VisualMedia::ScreenMetaDataAttribute> VisualMediaImpl::screenMetaData() {
  return screenMetaData_;
}

std::shared_ptr<VisualMedia::ScreenMetaDataAttribute const> VisualMediaImpl::screenMetaData()
    const {
  return screenMetaData_;
}

void VisualMediaImpl::holdScreenMetaData() {
  // Assigns a new attribute instead of changing the held one, so a copy calling this stops sharing
  // its original's.
  screenMetaData_ = std::make_shared<ScreenMetaDataAttribute>(nullptr, projectMutex());
}

// ---- Counts

int VisualMediaImpl::numAttributes() const {
  ProjectReadLock lock(projectMutex());
  return 1;
}

// ---- Clones and parameter lists for the kinds

std::unique_ptr<Parametric::ParameterVector> VisualMediaImpl::parameterVector() const {
  auto parameters = std::make_unique<ParameterVector>(projectMutex());
  addVisualParameters(parameters.get());
  return parameters;
}

// Listing calls `made` on both crops and the opacity, so afterwards they exist even if nobody had
// asked for them before.
void VisualMediaImpl::addVisualParameters(ParameterVector* parameters) const {
  Transformer::addTransformerParametersToParameters(&transformer_, parameters);
  addVectorParamToParameters(sourceCrop_.made(projectMutex(), this), parameters);
  addVectorParamToParameters(geometryCrop_.made(projectMutex(), this), parameters);
  parameters->push_back(opacity_.made(projectMutex(), this));
  addTocAndQuiz(parameters);
}

// ---- XML

void VisualMediaImpl::xmlName(XMLOptions& options) const {
  options.writeName("VisualMedia");
}

void VisualMediaImpl::xmlBody(XMLOptions& options, int indentation) const {
  // Held across both parts, so the transformer block and the rest of the body describe one project
  // state.
  ProjectReadLock lock(projectMutex());
  genXMLForTransformer(options, indentation);
  ContentMediaImpl::xmlBody(options, indentation);
}

// Writes through the lazy holders and not through `made`, so producing XML does not create
// parameters.
void VisualMediaImpl::xmlOfParameters(XMLOptions& options, int indentation) const {
  sourceCrop_.toXML(options, indentation, "name=\"sourceCrop\"");
  geometryCrop_.toXML(options, indentation, "name=\"geometryCrop\"");
  opacity_.toXML(options, indentation, "name=\"opacity\"");
}

// An override that adds attributes has to call this one as well, or the ident is left out.
void VisualMediaImpl::xmlOfAttributes(XMLOptions& options, int indentation) const {
  xmlOfIdent(options, indentation);
}

}  // namespace Orvanta
