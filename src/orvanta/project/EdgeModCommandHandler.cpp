#include "orvanta/project/EdgeModCommandHandler.h"

#include <utility>

namespace Orvanta {

EdgeModCommandHandler::~EdgeModCommandHandler() = default;

void EdgeModCommandHandler::restoreRightEdgeModification(
    std::string const& groupName, std::shared_ptr<EdgeModifiable const> target,
    EdgeModification&& modification) {
  addRightEdgeModification(groupName, std::move(target), modification);
}

}  // namespace Orvanta
