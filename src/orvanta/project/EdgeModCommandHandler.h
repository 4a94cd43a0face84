#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "orvanta/effects/edges/EdgeModification.h"
#include "orvanta/effects/functions/Edge.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/model/ProjectWriter.h"

namespace Orvanta {

class EdgeModifiable;
template <typename T>
class Parameter;

// The primitive edits of edge modifications that the edge-modification commands perform
// through the project (`CommandHandler::edgeModCommandHandler`), each on the given edge of group
// `groupName` of `target`. The target arrives as a pointer to const and is changed inside the
// project, which owns the model; whatever the target throws passes through. No lock: commands
// run under the project's write lock, and every edit is `ORVANTA_UNDER_WRITE_LOCK`, so that
// clang's thread-safety analysis refuses a call from outside a command (see `ProjectWriter`).
//
// Each edit is one virtual member that takes the edge; the members named after an edge
// (`addLeftEdgeModification`, `addRightEdgeModification`, ...) call it with theirs, so a
// command written for one edge reads as the edit it makes.
class ORVANTA_EXPORT EdgeModCommandHandler {
 public:
  virtual ~EdgeModCommandHandler();

  virtual void setEdgeModificationLength(Edge edge, std::string const& groupName,
                                         std::shared_ptr<EdgeModifiable const> target,
                                         SafeRational length) ORVANTA_UNDER_WRITE_LOCK = 0;
  virtual void addEdgeModification(
      Edge edge, std::string const& groupName, std::shared_ptr<EdgeModifiable const> target,
      EdgeModification const& modification) ORVANTA_UNDER_WRITE_LOCK = 0;
  // The removed modification, for the undo.
  virtual EdgeModification removeEdgeModification(
      Edge edge, std::string const& groupName, std::shared_ptr<EdgeModifiable const> target,
      std::shared_ptr<Parameter<double> const> parameter) ORVANTA_UNDER_WRITE_LOCK = 0;
  // The undo of a removal: the modification back at `index` of the group's edge, the index it
  // had in the target's list (the target's left or right restore for `edge`), taken over rather
  // than copied, and only once it goes back (a refused one stays with the caller), so that
  // putting back what was removed needs no memory.
  virtual void restoreEdgeModification(Edge edge, std::string const& groupName,
                                       std::shared_ptr<EdgeModifiable const> target,
                                       EdgeModification&& modification,
                                       std::size_t index) ORVANTA_UNDER_WRITE_LOCK = 0;

  // ---- The edits above on the edge each name says

  void setLeftEdgeModificationLength(std::string const& groupName,
                                     std::shared_ptr<EdgeModifiable const> target,
                                     SafeRational length) ORVANTA_UNDER_WRITE_LOCK;
  void setRightEdgeModificationLength(std::string const& groupName,
                                      std::shared_ptr<EdgeModifiable const> target,
                                      SafeRational length) ORVANTA_UNDER_WRITE_LOCK;
  void addLeftEdgeModification(std::string const& groupName,
                               std::shared_ptr<EdgeModifiable const> target,
                               EdgeModification const& modification) ORVANTA_UNDER_WRITE_LOCK;
  void addRightEdgeModification(std::string const& groupName,
                                std::shared_ptr<EdgeModifiable const> target,
                                EdgeModification const& modification) ORVANTA_UNDER_WRITE_LOCK;
  EdgeModification removeLeftEdgeModification(
      std::string const& groupName, std::shared_ptr<EdgeModifiable const> target,
      std::shared_ptr<Parameter<double> const> parameter) ORVANTA_UNDER_WRITE_LOCK;
  EdgeModification removeRightEdgeModification(
      std::string const& groupName, std::shared_ptr<EdgeModifiable const> target,
      std::shared_ptr<Parameter<double> const> parameter) ORVANTA_UNDER_WRITE_LOCK;

 protected:
  EdgeModCommandHandler() = default;
  EdgeModCommandHandler(EdgeModCommandHandler const&) = default;
  EdgeModCommandHandler& operator=(EdgeModCommandHandler const&) = default;
};

}  // namespace Orvanta
