#include "orvanta/effects/FadeToValueFunc.h"

namespace Orvanta {

FadeToValueFunc* FadeToValueFunc::clone() const {
  return new FadeToValueFunc(*this);
}

std::string FadeToValueFunc::ident() const {
  return "FadeToValueFunc";
}

double FadeToValueFunc::ownShare(double progress) const {
  return 1 - progress;
}

}  // namespace Orvanta
