/*
 * Lets a visual media hand itself out as `VisualMedia` or `Parametric`.
 */
#include "orvanta/media/core/VisualMedia.h"

namespace Orvanta {

VisualMedia::~VisualMedia() = default;

VisualMedia* VisualMedia::asVisualMedia() noexcept {
  // `static_cast` cannot go down from the virtual base `Media`; here `this` already has the type.
  return this;
}

Parametric const& VisualMedia::parametric() const {
  return *this;
}

}  // namespace Orvanta
