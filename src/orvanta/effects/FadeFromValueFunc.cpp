#include "orvanta/effects/FadeFromValueFunc.h"

namespace Orvanta {

FadeFromValueFunc* FadeFromValueFunc::clone() const {
  return new FadeFromValueFunc(*this);
}

std::string FadeFromValueFunc::ident() const {
  return "FadeFromValueFunc";
}

double FadeFromValueFunc::ownShare(double progress) const {
  return progress;
}

}  // namespace Orvanta
