/*
 * Runs the removal of an edge modification and its undo around two hooks, removeEdgeMod and
 * addEdgeMod, which both get the edge handler that detail::edgeModHandler finds from the command
 * handler. What perform removes is kept in removedEdgeMod_ and is all that reverse has to put
 * back, so perform must come first.
 */
#include "orvanta/commands/RemoveEdgeModCmd.h"

#include <utility>

#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/effects/EdgeModifiable.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/parameters/Parameter.h"

namespace Orvanta {

RemoveEdgeModCmd::RemoveEdgeModCmd(std::shared_ptr<EdgeModifiable const> edgeModifiable,
                                   std::string groupName,
                                   std::shared_ptr<Parameter<double> const> parameter)
    : edgeModifiable_(std::move(edgeModifiable)),
      groupName_(std::move(groupName)),
      parameter_(std::move(parameter)) {}

RemoveEdgeModCmd::~RemoveEdgeModCmd() = default;

void RemoveEdgeModCmd::perform(CommandHandler& handler) {
  EdgeModification removed =
      removeEdgeMod(detail::edgeModHandler(handler), edgeModifiable_, groupName_, parameter_);
  // Stored only once the removal has returned, so a removal that throws leaves the earlier record
  // as it was.
  removedEdgeMod_ = std::move(removed);
}

void RemoveEdgeModCmd::reverse(CommandHandler& handler) {
  addEdgeMod(detail::edgeModHandler(handler), edgeModifiable_, groupName_, removedEdgeMod_);
}

}  // namespace Orvanta
