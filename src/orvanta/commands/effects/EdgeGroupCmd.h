#pragma once

#include <memory>
#include <string>

#include "orvanta/effects/functions/Edge.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/history/SimpleCommand.h"

namespace Orvanta {

class EdgeModifiable;

// What the commands that edit one edge of a group of a media or an effect share
// (`AddEdgeModCmd`, `MoveEdgeModCmd` and `RemoveEdgeModCmd`): the edge-modifiable and the
// group they edit, and the edge, which each of their `EdgeCmd` instances names. Their copies
// are fresh: no name, the edge-modifiable, the group and the family's own fields.
class ORVANTA_EXPORT EdgeGroupCmd : public SimpleCommand {
 public:
  // The edge this command edits.
  virtual Edge edge() const = 0;

 protected:
  EdgeGroupCmd(std::shared_ptr<EdgeModifiable const> edgeModifiable, std::string groupName);

  std::shared_ptr<EdgeModifiable const> const& edgeModifiable() const { return edgeModifiable_; }
  std::string const& groupName() const { return groupName_; }

 private:
  std::shared_ptr<EdgeModifiable const> edgeModifiable_;
  std::string groupName_;
};

}  // namespace Orvanta
