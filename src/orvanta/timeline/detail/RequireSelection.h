#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "orvanta/foundation/OrvantaException.h"

namespace Orvanta {

class Media;

}  // namespace Orvanta

namespace Orvanta::detail {

// Refuses a selection of media holding an empty pointer, before anything is made of it:
// `OrvantaException` "attempting to use a null media".
inline void requireSelection(std::vector<std::shared_ptr<Media const>> const& medias) {
  if (std::ranges::find(medias, nullptr) != medias.end()) {
    throw OrvantaException("attempting to use a null media");
  }
}

}  // namespace Orvanta::detail
