#pragma once

#include <string>
#include <utility>

#include "orvanta/foundation/CaptionData.h"

namespace Orvanta::testing {

// A caption of `text` at `position`.
inline CaptionData caption(std::string text, int position = 0) {
  return CaptionData(std::move(text), static_cast<CaptionData::Position>(position));
}

}  // namespace Orvanta::testing
