#pragma once

#include <memory>

namespace Orvanta {
class Source;
}  // namespace Orvanta

namespace Orvanta::testing {

// A pointer, owning nothing, that stands for a source at the address of `tag`: what shows a
// source is only compared by address, so two tags give two sources.
inline std::shared_ptr<Source const> sourceAt(int const& tag) {
  return std::shared_ptr<Source const>(std::shared_ptr<void>(),
                                       static_cast<Source const*>(static_cast<void const*>(&tag)));
}

}  // namespace Orvanta::testing
