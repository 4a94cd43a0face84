#pragma once

#include <string>
#include <vector>

#include "orvanta/effects/Edge.h"
#include "orvanta/effects/EdgeModification.h"
#include "orvanta/foundation/SafeRational.h"

namespace Orvanta {

class EdgeModifiable;

namespace detail {

// The reads of one edge of an edge-modifiable, chosen by `edge`, so that a command written once
// serves both edges (the edits go through the handler, which takes the edge itself). Each
// throws what the member throws.

// `leftEdgeModifications` / `rightEdgeModifications`.
std::vector<EdgeModification> edgeModifications(EdgeModifiable const& target, Edge edge,
                                                std::string const& groupName);
// `leftEdgeModificationLength` / `rightEdgeModificationLength`.
SafeRational edgeModificationLength(EdgeModifiable const& target, Edge edge,
                                    std::string const& groupName);

}  // namespace detail
}  // namespace Orvanta
