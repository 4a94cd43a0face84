#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/project/EdgeModCommandHandler.h"

namespace Orvanta {

class ReadWriteMutex;

// The project's edge-modification handler: each operation calls the target's
// `EdgeModifiable` operation of the same name with the edge and the remaining arguments and
// returns its result. Before any change, an empty target throws
// `OrvantaException` "attempting to use a null target", a target bound to another project's
// lock than the handler's, or to a project that is gone, "target doesn't belong to project", and
// a modification added or put back whose parameter is bound so "parameter doesn't belong to
// project": the document would otherwise name a parameter no element of it has.
class ORVANTA_EXPORT DefaultEdgeModCommandHandler : public EdgeModCommandHandler {
 public:
  // The handler of the project whose lock is `projectMutex`, which must outlive it.
  explicit DefaultEdgeModCommandHandler(ReadWriteMutex const* projectMutex);
  ~DefaultEdgeModCommandHandler() override;

  void setEdgeModificationLength(Edge edge, std::string const& groupName,
                                 std::shared_ptr<EdgeModifiable const> target,
                                 SafeRational length) ORVANTA_UNDER_WRITE_LOCK override;
  void addEdgeModification(Edge edge, std::string const& groupName,
                           std::shared_ptr<EdgeModifiable const> target,
                           EdgeModification const& modification) ORVANTA_UNDER_WRITE_LOCK override;
  EdgeModification removeEdgeModification(
      Edge edge, std::string const& groupName, std::shared_ptr<EdgeModifiable const> target,
      std::shared_ptr<Parameter<double> const> parameter) ORVANTA_UNDER_WRITE_LOCK override;
  void restoreEdgeModification(Edge edge, std::string const& groupName,
                               std::shared_ptr<EdgeModifiable const> target,
                               EdgeModification&& modification,
                               std::size_t index) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  // The target made mutable once it is known to be set and to belong to the project.
  EdgeModifiable& ownedTarget(std::shared_ptr<EdgeModifiable const> const& target) const;
  // Throws unless `modification`'s parameter belongs to the project.
  void requireOwnedParameter(EdgeModification const& modification) const;

  ReadWriteMutex const* projectMutex_;
};

}  // namespace Orvanta
