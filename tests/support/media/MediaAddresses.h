#pragma once

#include <vector>

#include "orvanta/media/core/Media.h"

namespace Orvanta::testing {

// The addresses of a list of media, for comparing lists.
template <typename List>
std::vector<Media const*> addressesOf(List const& medias) {
  std::vector<Media const*> addresses;
  for (auto const& media : medias) {
    addresses.push_back(media.get());
  }
  return addresses;
}

}  // namespace Orvanta::testing
