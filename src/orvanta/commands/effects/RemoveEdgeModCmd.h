#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "orvanta/commands/effects/EdgeCmd.h"
#include "orvanta/commands/effects/EdgeGroupCmd.h"
#include "orvanta/effects/edges/EdgeModification.h"
#include "orvanta/effects/functions/Edge.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

class EdgeModifiable;
template <typename T>
class Parameter;

// The base of the commands that take the modification of one parameter out of one edge of a
// group of a media or an effect (`RemoveLeftEdgeModCmd` and `RemoveRightEdgeModCmd`, its `EdgeCmd`
// instances below), through the project's edge-modification handler.
//
// `execute` removes the modification from the holder that keeps the parameter's modifications
// (the edge-modifiable itself, or the part of it that does, `EdgeModifiable::edgeModificationPart`:
// a unified media's half) and keeps the very modification removed, that holder and the index
// the modification had in the holder's list (a refused removal keeps what was kept before).
// Undo puts the kept modification itself back at that index of that holder, so the list is as
// it was, and needs no memory: nothing is copied, and the group and the room in its list stay
// after a removal. A refused undo keeps the modification for the next. Redo repeats `execute`.
//
// The handler's refusals pass, before any change: an empty edge-modifiable (`OrvantaException`
// "attempting to use a null target"), a parameter the group's edge does not modify ("trying to
// remove non existant left edge mod" / "... right edge mod"), and on undo a modification the
// edge holds again meanwhile ("trying to add an edge mod for a parameter already with a mod") or,
// with nothing kept (no `execute` since the latest undo), the empty modification the handler
// is then given ("trying to add an edge mod with a null parameter ").
//
// Written as `<RemoveLeftEdgeModCmd id="1"  />`: no attributes, no body.
class ORVANTA_EXPORT RemoveEdgeModCmd : public EdgeGroupCmd {
 public:
  // The element names of the commands of the left and of the right edge.
  static constexpr std::string_view kXmlNames[] = {"RemoveLeftEdgeModCmd", "RemoveRightEdgeModCmd"};

  RemoveEdgeModCmd(std::shared_ptr<EdgeModifiable const> edgeModifiable, std::string groupName,
                   std::shared_ptr<Parameter<double> const> parameter);

  // A new command of this kind without a name, with the same edge-modifiable, group and
  // parameter and a copy of what is kept.
  [[nodiscard]] RemoveEdgeModCmd* clone() const override = 0;

 protected:
  void perform(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
  void reverse(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  std::shared_ptr<Parameter<double> const> parameter_;
  // What the latest `execute` removed, until an undo puts it back; the holder that kept it and
  // the index it had there.
  std::optional<EdgeModification> removedEdgeMod_;
  std::shared_ptr<EdgeModifiable const> keeper_;
  std::size_t removedIndex_ = 0;
};

// The commands of the left and of the right edge.
using RemoveLeftEdgeModCmd = EdgeCmd<RemoveEdgeModCmd, Edge::kLeft>;
using RemoveRightEdgeModCmd = EdgeCmd<RemoveEdgeModCmd, Edge::kRight>;

extern template class ORVANTA_EXPORT EdgeCmd<RemoveEdgeModCmd, Edge::kLeft>;
extern template class ORVANTA_EXPORT EdgeCmd<RemoveEdgeModCmd, Edge::kRight>;

}  // namespace Orvanta
