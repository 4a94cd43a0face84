#pragma once

#include <memory>
#include <string>
#include <utility>

#include "orvanta/effects/edges/EdgeModifiable.h"
#include "orvanta/effects/edges/EdgeModification.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/model/refcount_ptr.h"

namespace Orvanta {

class ParameterInterface;
class Parametric;
class VectorNode;
class XMLOptions;

// Static operations over edge modifications: their application to a parameter's value, their
// XML, and their transfer to a clone of the holder. No lock of their own: holders call them
// under the project's read or write lock.
class ORVANTA_EXPORT EdgeModifiableUtil {
 public:
  EdgeModifiableUtil() = delete;

  // The value of `param` at time t after the holder's matching modifications, t and `range`
  // in the holder's parametric time. For each group of edgeModGroupNames(), in order, with S
  // the range's start, E its end, L and R the group's effective left and right lengths:
  //   - when S <= t < S + L, the first left modification of `param` (by identity) turns the
  //     value with the progress (t - S) / L;
  //   - when R > 0 and E - 1 - R < t <= E, the first right one turns it with the progress
  //     (t - (E - 1 - R)) / R, which reaches 1 at E - 1 and (R + 1) / R at E.
  // Each function receives the value as the groups before it, and the left edge of its own
  // group, left it. A zero-length edge changes nothing.
  static double applyEdgeModifications(EdgeModifiable const* holder, Range<OrvTime> const& range,
                                       std::shared_ptr<ParameterInterface const> const& param,
                                       double value, SafeRational t);

  // Writes, for each group of edgeModGroupNames() that has modifications, a "LeftEdgeMods"
  // and then a "RightEdgeMods" block at `indentation`, skipping an edge without modifications:
  //
  //   <LeftEdgeMods length="25/1" groupName="fade">
  //    <EdgeMod parameter="4">
  //     <FadeInFunc id="5"  />
  //    </EdgeMod>
  //   </LeftEdgeMods>
  //
  // The length is the effective one; the parameter is the parameter's identifier in the run;
  // the group name is escaped. The blocks and "EdgeMod" carry no identifier of their own. The
  // functions written are the holder's stored ones (never copies), so each keeps its own
  // identifier; the caller holds the project's lock while they are written.
  static void genXMLForEdgeModifications(EdgeModifiable const* holder, XMLOptions& options,
                                         int indentation);

  // Carry the source's modifications of one edge over to its clone: for each group of the
  // source, in order, each modification re-bound to the clone's parameter of the same name
  // (rebindEdgeModification) and added under the same group, then the group's length on that
  // edge set to the source's effective length. A group the source has on one edge only gets a
  // length of 0 on the other edge of the clone. Throws as the clone's add does (a name the
  // clone lacks: "trying to add an edge mod with a null parameter "), keeping what was added.
  static void cloneLeftEdgeModifications(EdgeModifiable* clone, Parametric const* cloneParametric,
                                         EdgeModifiable const* source);
  static void cloneRightEdgeModifications(EdgeModifiable* clone, Parametric const* cloneParametric,
                                          EdgeModifiable const* source);

  // A modification of the parametric side's double parameter named as `modification`'s (empty
  // when there is none), with a clone of its function.
  static EdgeModification rebindEdgeModification(Parametric const* parametric,
                                                 EdgeModification const& modification);

  // The first double parameter of the parametric side's parameterVector() whose name equals
  // `name` (byte for byte); a parameter of that name whose values are not doubles does not
  // match. When there is none and the side is drawn from a tree of vector nodes (a callout,
  // `VectorNodeTreeHolder`), the tree's parameter of that dotted path
  // (vectorNodeParamWithName of its root). Empty when nothing matches.
  static std::shared_ptr<Parameter<double> const> doubleParamWithName(Parametric const* parametric,
                                                                      std::string const& name);

  // The double parameter a tree of vector nodes holds under a dotted path: each node first
  // removes its own name and "." from the front of the name when they are there, then looks the
  // rest up in its own double parameters, then in each child's subtree in child order. Returns
  // the node where the parameter was found and the parameter, or two empty pointers. A node
  // listed more than once is searched once for each name it is given. Reads the children under
  // the project's read lock.
  static std::pair<refcount_ptr<VectorNode const>, std::shared_ptr<Parameter<double> const>>
  vectorNodeParamWithName(refcount_ptr<VectorNode const> const& node, std::string const& name);
};

}  // namespace Orvanta
