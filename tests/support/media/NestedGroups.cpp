/*
 * Builds a chain of groups, placing each new one on a fresh generic track of the innermost so far.
 */
#include "support/media/NestedGroups.h"

#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/Mixer.h"

namespace Orvanta::testing {

NestedGroups nestedGroups(std::weak_ptr<ThreadSafe const> const& project, int levels) {
  NestedGroups chain;
  chain.outermost = Group::create(Range<OrvTime>(0, 100), project);
  chain.innermost = chain.outermost;
  // Starts at 1 because the outermost group is itself a level: `levels` 3 adds two groups.
  for (int level = 1; level < levels; ++level) {
    auto const inner = Group::create(Range<OrvTime>(0, 100), project);
    chain.innermost->mixer()->newTrack<GenericTrack>(-1)->addMedia(inner, 0);
    chain.innermost = inner;
  }
  return chain;
}

}  // namespace Orvanta::testing
