/*
 * Offers two behaviours under one kind, chosen once at construction from the angle: a vertical
 * slide into place, or a plain scaling of the value by the progress. Only whether the angle is
 * zero matters to the result; its size is merely kept and written out.
 */
#include "orvanta/effects/functions/MixerYSlideInFunc.h"

#include "orvanta/effects/functions/CompositionFrame.h"
#include "orvanta/effects/functions/FramedMedia.h"
#include "orvanta/effects/functions/detail/MixerSlide.h"
#include "orvanta/foundation/RationalUtil.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

namespace {

// Both functions are free of the object that holds them, so a copy may share them.

double verticalSlide(SafeRational progress, double value, AuxEdgeModInfo const* info) {
  detail::MixerSlideContext const context = detail::mixerSlideContext(info);
  double const p = RationalUtil::toDouble(progress);
  double const frameHeight = context.frame->attributeHeight()->value();
  double const extent = detail::verticalExtentAtTime(*context.media, 0);
  // A positive offset starts the media half its extent beyond half the frame height: height 1080,
  // extent 200 and value 50 give 640 at progress 0 and 345 halfway.
  double const offset = extent * 0.5 + 0.5 * frameHeight - value;
  return (1 - p) * offset + value;
}

// Needs no context; the unused argument keeps the signature the same as verticalSlide, so either
// fits slideFunction_.
double product(SafeRational progress, double value, AuxEdgeModInfo const* /*info*/) {
  return RationalUtil::toDouble(progress) * value;
}

}  // namespace

// Angle 0 selects product, so a default-built function scales the value and does not slide.
MixerYSlideInFunc::MixerYSlideInFunc() : MixerYSlideInFunc(0.0) {}

MixerYSlideInFunc::MixerYSlideInFunc(double angle)
    : ContextualEdgeModFunc(AuxEdgeModInfo()),
      angle_(angle),
      // A NaN angle is not equal to 0: it slides.
      slideFunction_(angle != 0.0 ? SlideFunction(verticalSlide) : SlideFunction(product)) {}

MixerYSlideInFunc* MixerYSlideInFunc::clone() const {
  return new MixerYSlideInFunc(*this);
}

double MixerYSlideInFunc::execute(SafeRational progress, double value) const {
  return slideFunction_(progress, value, &auxInfo());
}

std::string MixerYSlideInFunc::ident() const {
  return "MixerYSlideIn";
}

double MixerYSlideInFunc::angle() const {
  return angle_;
}

void MixerYSlideInFunc::xmlAttributes(XMLOptions& options) const {
  options.writeSpacer();
  options.attribute("angle", angle_, XmlNumber::stream);
}

}  // namespace Orvanta
