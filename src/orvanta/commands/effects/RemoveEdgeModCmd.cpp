#include "orvanta/commands/effects/RemoveEdgeModCmd.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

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
  // Where the modification stands before it goes; the handler refuses an empty target.
  std::size_t index = 0;
  if (edgeModifiable() != nullptr) {
    std::vector<EdgeModification> const list =
        edgeModifiable()->edgeModifications(edge(), groupName());
    index = static_cast<std::size_t>(
        std::find_if(list.begin(), list.end(),
                     [&](EdgeModification const& m) { return m.parameter() == parameter_; }) -
        list.begin());
  }
  EdgeModification removed =
      edges.removeEdgeModification(edge(), groupName(), edgeModifiable(), parameter_);
  removedEdgeMod_ = std::move(removed);
  removedIndex_ = index;
}

void RemoveEdgeModCmd::reverse(CommandHandler& handler) {
  detail::edgeModHandler(handler).restoreEdgeModification(edge(), groupName(), edgeModifiable(),
                                                          removedEdgeMod_, removedIndex_);
}

template class EdgeCmd<RemoveEdgeModCmd, Edge::kLeft>;
template class EdgeCmd<RemoveEdgeModCmd, Edge::kRight>;

}  // namespace Orvanta
