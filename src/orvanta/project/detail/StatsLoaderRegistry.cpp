/*
 * Hands every caller the same set, constructed on the first call.
 */
#include "orvanta/project/detail/StatsLoaderRegistry.h"

namespace Orvanta::detail {

std::set<StatsLoader*>& statsLoaders() {
  static std::set<StatsLoader*> loaders;
  return loaders;
}

}  // namespace Orvanta::detail
