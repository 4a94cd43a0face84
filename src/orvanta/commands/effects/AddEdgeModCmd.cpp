/*
 * Adds an edge modification through the handler's edge-modification handler and removes it on
 * undo. `perform` prepares a copy of the stored function and passes it to `addEdgeMod`, while
 * `reverse` passes the stored modification to `removeEdgeMod`. Both helpers ask the virtual
 * `edge()` which side to edit, so the same code serves left and right.
 */
#include "orvanta/commands/effects/AddEdgeModCmd.h"

#include <utility>

#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/effects/edges/EdgeModifiable.h"
#include "orvanta/effects/functions/AuxEdgeModInfo.h"
#include "orvanta/effects/functions/EdgeModFunc.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/project/EdgeModCommandHandler.h"
#include "orvanta/timeline/Timeline.h"

namespace Orvanta {

AddEdgeModCmd::AddEdgeModCmd(std::shared_ptr<EdgeModifiable const> edgeModifiable,
                             std::string groupName, EdgeModification edgeModification)
    : EdgeGroupCmd(std::move(edgeModifiable), std::move(groupName)),
      edgeModification_(std::move(edgeModification)) {}

void AddEdgeModCmd::perform(CommandHandler& handler) {
  EdgeModCommandHandler& edges = detail::edgeModHandler(handler);
  // `setAuxInfo` is called on a clone, so the stored modification stays unprepared and a redo
  // starts from it again with the timeline of that moment.
  std::unique_ptr<EdgeModFunc> const func(edgeModification_.func().clone());
  AuxEdgeModInfo info;
  info.setTimeline(handler.timeline())
      .setVisualMedia(std::dynamic_pointer_cast<VisualMedia const>(edgeModifiable()));
  func->setAuxInfo(info);
  addEdgeMod(&edges, edgeModifiable(), groupName(),
             EdgeModification(edgeModification_.parameter(), *func));
}

// The stored modification is enough here although its function was never prepared, since removal
// goes by parameter alone.
void AddEdgeModCmd::reverse(CommandHandler& handler) {
  removeEdgeMod(&detail::edgeModHandler(handler), edgeModifiable(), groupName(), edgeModification_);
}

void AddEdgeModCmd::addEdgeMod(EdgeModCommandHandler* handler,
                               std::shared_ptr<EdgeModifiable const> const& edgeModifiable,
                               std::string const& groupName,
                               EdgeModification const& modification) const {
  handler->addEdgeModification(edge(), groupName, edgeModifiable, modification);
}

void AddEdgeModCmd::removeEdgeMod(EdgeModCommandHandler* handler,
                                  std::shared_ptr<EdgeModifiable const> const& edgeModifiable,
                                  std::string const& groupName,
                                  EdgeModification const& modification) const {
  handler->removeEdgeModification(edge(), groupName, edgeModifiable, modification.parameter());
}

// The header declares these two instances `extern`, so other files do not instantiate them and the
// linker needs the definitions made here.
template class EdgeCmd<AddEdgeModCmd, Edge::kLeft>;
template class EdgeCmd<AddEdgeModCmd, Edge::kRight>;

}  // namespace Orvanta
