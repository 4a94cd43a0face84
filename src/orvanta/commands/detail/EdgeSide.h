#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "orvanta/effects/Edge.h"
#include "orvanta/effects/EdgeModification.h"
#include "orvanta/foundation/SafeRational.h"

namespace Orvanta {

class EdgeModCommandHandler;
class EdgeModifiable;
template <typename T>
class Parameter;

namespace detail {

// The left or the right member of the edge-modifiable and of the edge-modification handler,
// chosen by `edge`, so that a command written once serves both edges. Each passes its
// arguments on as the member takes them and throws what the member throws.

// `leftEdgeModifications` / `rightEdgeModifications`.
std::vector<EdgeModification> edgeModifications(EdgeModifiable const& target, Edge edge,
                                                std::string const& groupName);
// `leftEdgeModificationLength` / `rightEdgeModificationLength`.
SafeRational edgeModificationLength(EdgeModifiable const& target, Edge edge,
                                    std::string const& groupName);

// The handler's `set…EdgeModificationLength`, `add…EdgeModification`,
// `remove…EdgeModification` and `restore…EdgeModification` of `edge`.
void setEdgeModificationLength(EdgeModCommandHandler& handler, Edge edge,
                               std::string const& groupName,
                               std::shared_ptr<EdgeModifiable const> target, SafeRational length);
void addEdgeModification(EdgeModCommandHandler& handler, Edge edge, std::string const& groupName,
                         std::shared_ptr<EdgeModifiable const> target,
                         EdgeModification const& modification);
EdgeModification removeEdgeModification(EdgeModCommandHandler& handler, Edge edge,
                                        std::string const& groupName,
                                        std::shared_ptr<EdgeModifiable const> target,
                                        std::shared_ptr<Parameter<double> const> parameter);
void restoreEdgeModification(EdgeModCommandHandler& handler, Edge edge,
                             std::string const& groupName,
                             std::shared_ptr<EdgeModifiable const> target,
                             EdgeModification const& modification, std::size_t index);

}  // namespace detail
}  // namespace Orvanta
