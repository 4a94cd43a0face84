#pragma once

#include <memory>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvObject.h"

namespace Orvanta {

class Media;

// Two values of one type, `first` and `second`: what `Track::mediaAtTime` answers.
template <typename T>
class ORVANTA_EXPORT Pair : public OrvObject {
 public:
  // Two empty (value-initialised) values.
  Pair() = default;
  Pair(T firstValue, T secondValue)
      : first(std::move(firstValue)), second(std::move(secondValue)) {}

  bool operator==(Pair const& other) const {
    return first == other.first && second == other.second;
  }

  T first{};
  T second{};
};

extern template class ORVANTA_EXPORT Pair<std::shared_ptr<Media const>>;
extern template class ORVANTA_EXPORT Pair<std::shared_ptr<Media>>;

}  // namespace Orvanta
