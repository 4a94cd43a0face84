/*
 * Adds a share of whole turns, proportional to the progress, to an angle in radians, and writes
 * the turn count as XML.
 */
#include "orvanta/effects/functions/RotateFunc.h"

#include "orvanta/foundation/RationalUtil.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

namespace {

// The double nearest to 2π.
constexpr double kFullTurn = 6.283185307179586;

}  // namespace

RotateFunc::RotateFunc(int numRotations) : numRotations_(numRotations) {}

RotateFunc* RotateFunc::clone() const {
  return new RotateFunc(*this);
}

double RotateFunc::execute(SafeRational progress, double value) const {
  double const p = RationalUtil::toDouble(progress);
  // With numRotations 2 and progress 1/4 this adds half a turn, about 3.14159. At progress 1 the
  // sum is value plus whole turns, so the orientation matches the start; a negative count turns
  // the other way.
  return p * (static_cast<double>(numRotations_) * kFullTurn) + value;
}

std::string RotateFunc::ident() const {
  return "Rotate";
}

void RotateFunc::xmlName(XMLOptions& options) const {
  options.writeName("Rotate");
}

void RotateFunc::xmlAttributes(XMLOptions& options) const {
  options.writeSpacer();
  options.attribute("numRotations", numRotations_);
}

}  // namespace Orvanta
