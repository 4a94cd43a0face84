#include "orvanta/effects/MixerXSlideOutFunc.h"

namespace Orvanta {

MixerXSlideOutFunc::MixerXSlideOutFunc() = default;

MixerXSlideOutFunc::MixerXSlideOutFunc(MixerXSlideOutFunc const& other) = default;

MixerXSlideOutFunc::~MixerXSlideOutFunc() = default;

EdgeModFunc* MixerXSlideOutFunc::clone() const {
  return new MixerXSlideOutFunc(*this);
}

double MixerXSlideOutFunc::execute(SafeRational progress, double value) const {
  return slideIn_.execute(SafeRational(1) - progress, value);
}

std::string MixerXSlideOutFunc::ident() const {
  return "MixerXSlideOut";
}

void MixerXSlideOutFunc::setAuxInfo(AuxEdgeModInfo const& info) {
  slideIn_.setAuxInfo(info);
}

void MixerXSlideOutFunc::xmlAttributes(XMLOptions& options) const {
  // Two blanks before the attribute: the element has always been written so.
  options.writeSpacer();
  options.attribute("angle", 0.0, XmlNumber::stream);
}

}  // namespace Orvanta
