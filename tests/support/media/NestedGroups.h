#pragma once

#include <memory>

#include "orvanta/media/kinds/Group.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta::testing {

// A chain of groups, each but the outermost at 0 on a generic track of the mixer of the one
// above it, all 100 long: `levels` levels of nesting, the outermost unplaced.
struct NestedGroups {
  std::shared_ptr<Group> outermost;
  std::shared_ptr<Group> innermost;
};
NestedGroups nestedGroups(std::weak_ptr<ThreadSafe const> const& project, int levels);

}  // namespace Orvanta::testing
