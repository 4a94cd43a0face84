/*
 * Computes a horizontal position that runs linearly from a start beyond the frame's left edge to
 * the parameter's own value. The start is worked out on each call from the frame, the media and
 * the held context, so a context must be set before execute.
 */
#include "orvanta/effects/functions/MixerXSlideInFunc.h"

#include "orvanta/effects/functions/CompositionFrame.h"
#include "orvanta/effects/functions/FramedMedia.h"
#include "orvanta/effects/functions/detail/MixerSlide.h"
#include "orvanta/foundation/RationalUtil.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/parameters/Parametric.h"
#include "orvanta/parameters/VectorParam.h"

namespace Orvanta {

MixerXSlideInFunc* MixerXSlideInFunc::clone() const {
  return new MixerXSlideInFunc(*this);
}

double MixerXSlideInFunc::execute(SafeRational progress, double value) const {
  detail::MixerSlideContext const context = detail::mixerSlideContext(auxInfo());
  FramedMedia const& media = *context.media;
  double const p = RationalUtil::toDouble(progress);
  double const frameWidth = context.frame->attributeWidth()->value();
  // Sampled at time 0 whatever the progress, unlike the crop and scale below.
  double const extent = detail::horizontalExtentAtTime(media, 0);
  // Read at the progress itself, a time between 0 and 1 unit, not at the frame's time.
  Parametric const& parametric = media.parametric();
  double const crop =
      parametric.parameterValueAtTime<double>(media.geometryCropParam()->at(2), progress);
  double const scaleX = parametric.parameterValueAtTime<double>(media.scale()->at(0), progress);
  // Subtracting the value cancels the one added below, so at progress 0 the value drops out: width
  // 1920, extent 400, value 100 and no crop start at -1160.
  double const offset = -frameWidth * 0.5 - extent * 0.5 - value + 0.5 * (scaleX * crop);
  return (1 - p) * offset + value;
}

std::string MixerXSlideInFunc::ident() const {
  return "MixerXSlideIn";
}

void MixerXSlideInFunc::xmlAttributes(XMLOptions& options) const {
  options.writeSpacer();
  // This kind stores no angle and writes a constant 0.
  options.attribute("angle", 0.0, XmlNumber::stream);
}

}  // namespace Orvanta
