#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "orvanta/commands/effects/EdgeCmd.h"
#include "orvanta/commands/effects/EdgeGroupCmd.h"
#include "orvanta/effects/functions/Edge.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/history/detail/Recorded.h"

namespace Orvanta {

class EdgeModifiable;

// The base of the commands that change the length of one edge of a group of a media or an
// effect by an offset (`MoveLeftEdgeModCmd` and `MoveRightEdgeModCmd`, its `EdgeCmd` instances
// below), through the project's edge-modification handler.
//
// `execute` reads the edge's length as it applies (shortened when the two edges of the group
// together exceed the holder's duration; 0 for a group without that edge), keeps it, and sets
// the kept length plus the offset. Undo sets the kept length; redo sets the kept length plus
// the offset again without reading the length afresh.
//
// A command without an edge-modifiable refuses to run, before any change: `OrvantaException`
// "attempting to use a null edge modifiable".
//
// Written as `<MoveLeftEdgeModCmd id="1"  />`: no attributes, no body.
class ORVANTA_EXPORT MoveEdgeModCmd : public EdgeGroupCmd {
 public:
  // The element names of the commands of the left and of the right edge.
  static constexpr std::string_view kXmlNames[] = {"MoveLeftEdgeModCmd", "MoveRightEdgeModCmd"};

  MoveEdgeModCmd(std::shared_ptr<EdgeModifiable const> edgeModifiable, std::string groupName,
                 SafeRational offset);

  bool reexecute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;

  // A new command of this kind without a name, with the same edge-modifiable, group and
  // offset; the kept length is 0.
  [[nodiscard]] MoveEdgeModCmd* clone() const override = 0;

 protected:
  void perform(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
  void reverse(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  SafeRational offset_;
  // The edge's length as the first `execute` read it; 0 until then.
  detail::Recorded<SafeRational> previousLength_;
};

// The commands of the left and of the right edge.
using MoveLeftEdgeModCmd = EdgeCmd<MoveEdgeModCmd, Edge::kLeft>;
using MoveRightEdgeModCmd = EdgeCmd<MoveEdgeModCmd, Edge::kRight>;

extern template class ORVANTA_EXPORT EdgeCmd<MoveEdgeModCmd, Edge::kLeft>;
extern template class ORVANTA_EXPORT EdgeCmd<MoveEdgeModCmd, Edge::kRight>;

}  // namespace Orvanta
