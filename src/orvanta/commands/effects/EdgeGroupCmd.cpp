#include "orvanta/commands/effects/EdgeGroupCmd.h"

#include <utility>

namespace Orvanta {

EdgeGroupCmd::EdgeGroupCmd(std::shared_ptr<EdgeModifiable const> edgeModifiable,
                           std::string groupName)
    : edgeModifiable_(std::move(edgeModifiable)), groupName_(std::move(groupName)) {}

EdgeGroupCmd::EdgeGroupCmd(EdgeGroupCmd const& other)
    : EdgeGroupCmd(other.edgeModifiable_, other.groupName_) {}

}  // namespace Orvanta
