#include "orvanta/effects/MixerYSlideOutFunc.h"

namespace Orvanta {

MixerYSlideOutFunc::MixerYSlideOutFunc() : MixerYSlideOutFunc(0.0) {}

MixerYSlideOutFunc::MixerYSlideOutFunc(double angle) : slideIn_(angle) {}

MixerYSlideOutFunc::MixerYSlideOutFunc(MixerYSlideOutFunc const& other) = default;

MixerYSlideOutFunc::~MixerYSlideOutFunc() = default;

EdgeModFunc* MixerYSlideOutFunc::clone() const {
  return new MixerYSlideOutFunc(*this);
}

double MixerYSlideOutFunc::execute(SafeRational progress, double value) const {
  return slideIn_.execute(SafeRational(1) - progress, value);
}

std::string MixerYSlideOutFunc::ident() const {
  return "MixerYSlideOut";
}

void MixerYSlideOutFunc::setAuxInfo(AuxEdgeModInfo const& info) {
  slideIn_.setAuxInfo(info);
}

void MixerYSlideOutFunc::xmlAttributes(XMLOptions& options) const {
  // Two blanks before the attribute: the element has always been written so.
  options.writeSpacer();
  options.attribute("angle", slideIn_.angle(), XmlNumber::stream);
}

}  // namespace Orvanta
