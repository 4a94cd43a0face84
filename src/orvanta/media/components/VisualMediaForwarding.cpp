/*
 * Answers a holder's picture questions by passing each one to the media that
 * `forwardedVisualMedia()` returns. That accessor gives a non-const reference even from a const
 * method, so const operations go through `std::as_const` to reach the const overloads, while the
 * others call it directly. Nothing is stored here, so an answer is only as current and as locked
 * as the forwarded media makes it.
 */
#include "orvanta/media/components/VisualMediaForwarding.h"

#include <utility>

#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/VectorParam.h"

namespace Orvanta {

VisualMediaForwarding::VisualMediaForwarding() = default;

// `Media` and `VisualMedia` are virtual bases and this class is abstract, so the most derived
// class constructs them and these two initializers are skipped. A holder's copy constructor has to
// pass `other` to them itself.
VisualMediaForwarding::VisualMediaForwarding(VisualMediaForwarding const& other)
    : Media(other), VisualMedia(other), TransformerForwarding(other) {}

VisualMediaForwarding::~VisualMediaForwarding() = default;

Transformer const& VisualMediaForwarding::forwardedTransformer() const {
  // The upcast yields the same object, so `TransformerForwarding` works on the half's own
  // transform.
  return forwardedVisualMedia();
}

TransformMatrix VisualMediaForwarding::transformAtTime(SafeRational time) const {
  return std::as_const(forwardedVisualMedia()).transformAtTime(time);
}

Rect<double> VisualMediaForwarding::sourceCropRectAtTime(OrvTime time) const {
  return std::as_const(forwardedVisualMedia()).sourceCropRectAtTime(time);
}

Rect<double> VisualMediaForwarding::sourceCropRectAtTime(OrvTime time,
                                                         TransformMatrix const& matrix) const {
  // The forwarded media decides what the matrix does; `VisualMediaImpl`, for one, ignores it.
  return std::as_const(forwardedVisualMedia()).sourceCropRectAtTime(time, matrix);
}

Rect<double> VisualMediaForwarding::geometryCropRectAtTime(SafeRational time) const {
  return std::as_const(forwardedVisualMedia()).geometryCropRectAtTime(time);
}

Rect<double> VisualMediaForwarding::geometryCropRectAtTime(SafeRational time,
                                                           TransformMatrix const& matrix) const {
  return std::as_const(forwardedVisualMedia()).geometryCropRectAtTime(time, matrix);
}

std::shared_ptr<VectorParam const> VisualMediaForwarding::sourceCropParam() const {
  // Without `std::as_const` the non-const overload would be chosen, which in `VisualMediaImpl`
  // skips the read lock that the const one takes.
  return std::as_const(forwardedVisualMedia()).sourceCropParam();
}

std::shared_ptr<VectorParam> VisualMediaForwarding::sourceCropParam() {
  return forwardedVisualMedia().sourceCropParam();
}

std::shared_ptr<VectorParam const> VisualMediaForwarding::geometryCropParam() const {
  return std::as_const(forwardedVisualMedia()).geometryCropParam();
}

std::shared_ptr<VectorParam> VisualMediaForwarding::geometryCropParam() {
  return forwardedVisualMedia().geometryCropParam();
}

std::shared_ptr<InterpolatingParam<double> const> VisualMediaForwarding::opacity() const {
  return std::as_const(forwardedVisualMedia()).opacity();
}

std::shared_ptr<InterpolatingParam<double>> VisualMediaForwarding::opacity() {
  return forwardedVisualMedia().opacity();
}

std::shared_ptr<VisualMedia::ScreenMetaDataAttribute> VisualMediaForwarding::screenMetaData() {
  // The answer can be empty, as in a `VisualMediaImpl` kind that never called
  // `holdScreenMetaData()`.
  return forwardedVisualMedia().screenMetaData();
}

std::shared_ptr<VisualMedia::ScreenMetaDataAttribute const> VisualMediaForwarding::screenMetaData()
    const {
  return std::as_const(forwardedVisualMedia()).screenMetaData();
}

Range<double> VisualMediaForwarding::visualMediaRange() const {
  // This is the half's range, not the fixed (0, 1) that `TimingAcrossHalves` gives as
  // `mediaRange()`.
  return std::as_const(forwardedVisualMedia()).visualMediaRange();
}

std::shared_ptr<Parameter<std::string> const> VisualMediaForwarding::toc() const {
  return std::as_const(forwardedVisualMedia()).toc();
}

std::shared_ptr<Parameter<std::string>> VisualMediaForwarding::toc() {
  return forwardedVisualMedia().toc();
}

std::shared_ptr<Parameter<std::string> const> VisualMediaForwarding::quiz() const {
  return std::as_const(forwardedVisualMedia()).quiz();
}

std::shared_ptr<Parameter<std::string>> VisualMediaForwarding::quiz() {
  return forwardedVisualMedia().quiz();
}

std::shared_ptr<Attribute<std::string> const> VisualMediaForwarding::identAttribute() const {
  return std::as_const(forwardedVisualMedia()).identAttribute();
}

std::shared_ptr<Attribute<std::string>> VisualMediaForwarding::identAttribute() {
  return forwardedVisualMedia().identAttribute();
}

}  // namespace Orvanta
