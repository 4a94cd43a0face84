#include "orvanta/media/core/VisualMedia.h"

#include "orvanta/model/detail/AttributeImpl.h"

namespace Orvanta {

VisualMedia::~VisualMedia() = default;

VisualMedia* VisualMedia::asVisualMedia() noexcept {
  return this;
}

Parametric const& VisualMedia::parametric() const {
  return *this;
}

// The screen-metadata attribute of the visual media kinds; its value is only ever compared and
// handed on, so the metadata's declaration is enough.
template class Attribute<std::shared_ptr<ScreenMetaData const>>;

}  // namespace Orvanta
