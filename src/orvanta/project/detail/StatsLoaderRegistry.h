#pragma once

#include <set>

namespace Orvanta {

class StatsLoader;

namespace detail {

// The process-wide set of registered stats loaders, ordered by address. Never destroyed;
// the loaders are the host's.
std::set<StatsLoader*>& statsLoaders();

}  // namespace detail
}  // namespace Orvanta
