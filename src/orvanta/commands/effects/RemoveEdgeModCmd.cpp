#include "orvanta/commands/effects/RemoveEdgeModCmd.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <utility>

#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/effects/edges/EdgeModifiable.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/parameters/Parameter.h"
#include "orvanta/project/EdgeModCommandHandler.h"

namespace Orvanta {

RemoveEdgeModCmd::RemoveEdgeModCmd(std::shared_ptr<EdgeModifiable const> edgeModifiable,
                                   std::string groupName,
                                   std::shared_ptr<Parameter<double> const> parameter)
    : EdgeGroupCmd(std::move(edgeModifiable), std::move(groupName)),
      parameter_(std::move(parameter)) {}

void RemoveEdgeModCmd::perform(CommandHandler& handler) {
  EdgeModCommandHandler& edges = detail::edgeModHandler(handler);
  // The holder that keeps the parameter's modifications, and where the modification stands in
  // its list before it goes; the handler refuses an empty target.
  std::shared_ptr<EdgeModifiable const> keeper = edgeModifiable();
  std::size_t index = 0;
  if (keeper != nullptr) {
    if (std::shared_ptr<EdgeModifiable const> part = keeper->edgeModificationPart(parameter_)) {
      keeper = std::move(part);
    }
    std::span<EdgeModification const> const list =
        keeper->storedEdgeModifications(edge(), groupName());
    index = static_cast<std::size_t>(
        std::find_if(list.begin(), list.end(),
                     [&](EdgeModification const& m) { return m.parameter() == parameter_; }) -
        list.begin());
  }
  EdgeModification removed = edges.removeEdgeModification(edge(), groupName(), keeper, parameter_);
  removedEdgeMod_ = std::move(removed);
  keeper_ = std::move(keeper);
  removedIndex_ = index;
}

void RemoveEdgeModCmd::reverse(CommandHandler& handler) {
  EdgeModCommandHandler& edges = detail::edgeModHandler(handler);
  if (!removedEdgeMod_.has_value()) {
    // Nothing kept: the handler refuses the empty modification put back in its place.
    edges.restoreEdgeModification(edge(), groupName(), edgeModifiable(), EdgeModification(), 0);
    return;
  }
  // Taken over only once it is back: a refused undo keeps it.
  edges.restoreEdgeModification(edge(), groupName(), keeper_, std::move(*removedEdgeMod_),
                                removedIndex_);
  removedEdgeMod_.reset();
}

template class EdgeCmd<RemoveEdgeModCmd, Edge::kLeft>;
template class EdgeCmd<RemoveEdgeModCmd, Edge::kRight>;

}  // namespace Orvanta
