#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/project/EdgeModCommandHandler.h"

namespace Orvanta {

// The project's edge-modification handler: each operation calls the target's
// `EdgeModifiable` operation of the same name for the given edge (`setLeftEdgeModificationLength`
// for `Edge::kLeft`, `setRightEdgeModificationLength` for `Edge::kRight`, ...) with the remaining
// arguments and returns its result. An empty target throws `OrvantaException` "attempting to use
// a null target" before any change.
class ORVANTA_EXPORT DefaultEdgeModCommandHandler : public EdgeModCommandHandler {
 public:
  DefaultEdgeModCommandHandler() = default;
  ~DefaultEdgeModCommandHandler() override;

  void setEdgeModificationLength(Edge edge, std::string const& groupName,
                                 std::shared_ptr<EdgeModifiable const> target,
                                 SafeRational length) override;
  void addEdgeModification(Edge edge, std::string const& groupName,
                           std::shared_ptr<EdgeModifiable const> target,
                           EdgeModification const& modification) override;
  EdgeModification removeEdgeModification(
      Edge edge, std::string const& groupName, std::shared_ptr<EdgeModifiable const> target,
      std::shared_ptr<Parameter<double> const> parameter) override;
  void restoreEdgeModification(Edge edge, std::string const& groupName,
                               std::shared_ptr<EdgeModifiable const> target,
                               EdgeModification modification, std::size_t index) override;
};

}  // namespace Orvanta
