#pragma once

#include <string_view>

#include "orvanta/effects/functions/Edge.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

// The command of a family of one-edge commands (`AddEdgeModCmd`, `MoveEdgeModCmd`,
// `RemoveEdgeModCmd`) that edits edge `kEdge`: it has the family's constructors and is written
// under the family's element name for that edge, `Family::kXmlNames[kEdge]`. The commands of
// the two edges are its instances, named with each family, for instance
//
//   using AddLeftEdgeModCmd = EdgeCmd<AddEdgeModCmd, Edge::kLeft>;
//
// and made by `create` with the family's constructor arguments. Its copy is fresh: no name and
// every field of the family. The family's header declares the two instances `extern`; its .cpp
// instantiates them.
template <typename Family, Edge kEdge>
class ORVANTA_EXPORT EdgeCmd
    : public CommandBase<EdgeCmd<Family, kEdge>, Family, CommandCopying::kFresh> {
 public:
  static constexpr std::string_view kXmlName = Family::kXmlNames[static_cast<int>(kEdge)];

  using CommandBase<EdgeCmd, Family, CommandCopying::kFresh>::CommandBase;

  // `kEdge`.
  Edge edge() const override { return kEdge; }
};

}  // namespace Orvanta
