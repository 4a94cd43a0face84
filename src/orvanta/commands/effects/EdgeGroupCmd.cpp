/*
 * Stores the edge-modifiable and group name by moving both arguments into the members the derived
 * commands read.
 */
#include "orvanta/commands/effects/EdgeGroupCmd.h"

#include <utility>

namespace Orvanta {

EdgeGroupCmd::EdgeGroupCmd(std::shared_ptr<EdgeModifiable const> edgeModifiable,
                           std::string groupName)
    : edgeModifiable_(std::move(edgeModifiable)), groupName_(std::move(groupName)) {}

}  // namespace Orvanta
