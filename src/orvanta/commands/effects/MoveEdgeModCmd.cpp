/*
 * Shifts an edge length by an offset, with undo and redo both computed from the one length
 * recorded in `perform`. Neither reads the media again, so repeated undo and redo cannot
 * accumulate the offset.
 */
#include "orvanta/commands/effects/MoveEdgeModCmd.h"

#include <utility>

#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/effects/edges/EdgeModifiable.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/project/EdgeModCommandHandler.h"

namespace Orvanta {

MoveEdgeModCmd::MoveEdgeModCmd(std::shared_ptr<EdgeModifiable const> edgeModifiable,
                               std::string groupName, SafeRational offset)
    : EdgeGroupCmd(std::move(edgeModifiable), std::move(groupName)), offset_(offset) {}

void MoveEdgeModCmd::perform(CommandHandler& handler) {
  detail::requireEdgeModifiable(edgeModifiable().get());
  EdgeModCommandHandler& edges = detail::edgeModHandler(handler);
  // Read before the change and recorded only after the handler accepts it. With length 10 and
  // offset -3, 7 is set and 10 recorded; undo sets 10, redo 7 again.
  SafeRational const previous = edgeModifiable()->edgeModificationLength(edge(), groupName());
  edges.setEdgeModificationLength(edge(), groupName(), edgeModifiable(), previous + offset_);
  *previousLength_ = previous;
}

bool MoveEdgeModCmd::reexecute(CommandHandler* handler) {
  detail::requireEdgeModifiable(edgeModifiable().get());
  detail::edgeModHandler(*handler).setEdgeModificationLength(edge(), groupName(), edgeModifiable(),
                                                             *previousLength_ + offset_);
  return true;
}

void MoveEdgeModCmd::reverse(CommandHandler& handler) {
  detail::requireEdgeModifiable(edgeModifiable().get());
  detail::edgeModHandler(handler).setEdgeModificationLength(edge(), groupName(), edgeModifiable(),
                                                            *previousLength_);
}

// The header declares these instances `extern`, so other files do not instantiate them implicitly
// and rely on the definitions emitted here.
template class EdgeCmd<MoveEdgeModCmd, Edge::kLeft>;
template class EdgeCmd<MoveEdgeModCmd, Edge::kRight>;

}  // namespace Orvanta
