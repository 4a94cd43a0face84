#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "orvanta/commands/effects/EdgeCmd.h"
#include "orvanta/commands/effects/EdgeGroupCmd.h"
#include "orvanta/effects/edges/EdgeModification.h"
#include "orvanta/effects/functions/Edge.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

class EdgeModCommandHandler;
class EdgeModifiable;

// The base of the commands that add an edge modification to one edge of a group of a media or
// an effect (`AddLeftEdgeModCmd` and `AddRightEdgeModCmd`, its `EdgeCmd` instances below), through
// the project's edge-modification handler; undo removes the modification of that parameter from the
// group again.
//
// The command keeps a copy of the modification and never changes it. Each `execute` (and so
// each redo) adds a fresh copy prepared against the project as it is then: a copy of the
// function is given the project's timeline and, when the edge-modifiable is a visual media,
// that media (`EdgeModFunc::setAuxInfo`; the slides and the rotation keep them), and the
// modification of the same parameter with that function is added.
//
// The handler's refusals pass, before any change: an empty edge-modifiable (`OrvantaException`
// "attempting to use a null target"), a modification without a parameter ("trying to add an
// edge mod with a null parameter "), a parameter the group already modifies ("trying to add an
// edge mod for a parameter already with a mod"), and on undo a modification no longer there
// ("trying to remove non existant left edge mod" / "... right edge mod").
//
// Written as `<AddLeftEdgeModCmd id="1"  />`: no attributes, no body.
class ORVANTA_EXPORT AddEdgeModCmd : public EdgeGroupCmd {
 public:
  // The element names of the commands of the left and of the right edge.
  static constexpr std::string_view kXmlNames[] = {"AddLeftEdgeModCmd", "AddRightEdgeModCmd"};

  AddEdgeModCmd(std::shared_ptr<EdgeModifiable const> edgeModifiable, std::string groupName,
                EdgeModification edgeModification);

  // A new command of this kind without a name, with the same edge-modifiable, group and a copy
  // of the modification.
  [[nodiscard]] AddEdgeModCmd* clone() const override = 0;

  // The edit of the command's edge through `handler`: add `modification` to group `groupName`
  // of `edgeModifiable`, or remove the group's modification of `modification`'s parameter (its
  // function is not read). `execute` adds the prepared modification with the one, undo removes
  // it with the other.
  void addEdgeMod(EdgeModCommandHandler* handler,
                  std::shared_ptr<EdgeModifiable const> const& edgeModifiable,
                  std::string const& groupName,
                  EdgeModification const& modification) const ORVANTA_UNDER_WRITE_LOCK;
  void removeEdgeMod(EdgeModCommandHandler* handler,
                     std::shared_ptr<EdgeModifiable const> const& edgeModifiable,
                     std::string const& groupName,
                     EdgeModification const& modification) const ORVANTA_UNDER_WRITE_LOCK;

 protected:
  void perform(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
  void reverse(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  EdgeModification edgeModification_;
};

// The commands of the left and of the right edge.
using AddLeftEdgeModCmd = EdgeCmd<AddEdgeModCmd, Edge::kLeft>;
using AddRightEdgeModCmd = EdgeCmd<AddEdgeModCmd, Edge::kRight>;

extern template class ORVANTA_EXPORT EdgeCmd<AddEdgeModCmd, Edge::kLeft>;
extern template class ORVANTA_EXPORT EdgeCmd<AddEdgeModCmd, Edge::kRight>;

}  // namespace Orvanta
