#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/TransformMatrix.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/model/refcount_ptr.h"
#include "orvanta/parameters/Parameter.h"
#include "orvanta/parameters/Parametric.h"

namespace Orvanta {

class VectorNode;

// Queries over a tree of vector nodes, and the geometry of the callout drawn from it.
//
// Geometry reads these kinds and double parameters, evaluated at the time given:
//   "scale"        "scale-x", "scale-y": scales everything below it;
//   "ellipse"      "center-x", "radius-x", "center-y", "radius-y"; "textrect-ratio" when it
//                  holds the text box;
//   "rrect"        "center-x", "radius-x", "center-y", "radius-y";
//   "arrow"        "rect-rx", "rect-ry"; "fleche-x", "fleche-ry" for its shaft;
//   "point"        "point-x", "point-y": a vertex of the polygon above it;
//   "polygon"      its "point" children;
//   "rtf-textbox"  marks the shape (its parent) the text is laid out in;
// and "rect-padding" of the node measured. Widths and heights are symmetric about the origin:
// twice the farthest extent from 0, plus twice the padding (the padding is not scaled). A
// shape that lacks a parameter it needs throws `std::runtime_error` "parameter not found".
//
// The functions keep no state and run on any thread; they read the tree through the nodes'
// read-locked accessors, one call at a time. Hold a `refcount_ptr` to a node of count 0 before
// passing it: the arguments are counted pointers.
class ORVANTA_EXPORT VectorNodeUtil {
 public:
  using NodePtr = refcount_ptr<VectorNode const>;

  VectorNodeUtil() = delete;

  // ---- Tree queries; an empty node gives an empty answer
  //
  // Each walks the tree in pre-order (the node, then each child's subtree in list order) and
  // reaches each node once: a node listed several times, or under several parents, is seen
  // where the walk first reaches it, so that a tree of nodes listed many times at many levels
  // is walked as fast as the nodes it holds.

  // The topmost ancestor of `node` (the node itself when it has no parent).
  static NodePtr findRootParentNode(NodePtr const& node);
  // The first node of `kind` (exact bytes) in pre-order: the node, then each child's subtree
  // in order; empty when there is none.
  static NodePtr findFirstNodeOfKind(NodePtr const& node, std::string const& kind);
  // Calls `visit` with each node of the tree once, in pre-order; each node's children are
  // listed after `visit` has seen the node.
  static void crawl(NodePtr const& node, std::function<void(NodePtr const&)> const& visit);
  // Every parameter of the tree, node by node in pre-order (text parameters, then double ones,
  // each in name order), in a vector made on `projectMutex` that holds its read lock while it
  // lives.
  static std::unique_ptr<Parametric::ParameterVector> vectorNodeTreeParameterVector(
      NodePtr const& node, std::weak_ptr<ThreadSafe const> const& projectMutex);
  // The double parameters of the tree whose names match all of `pattern` (ECMAScript syntax),
  // node by node in pre-order, each node's in name order. An invalid pattern throws
  // `std::regex_error` before any node is read.
  static std::vector<std::shared_ptr<Parameter<double> const>> doubleParameterRegex(
      NodePtr const& node, std::string const& pattern);

  // ---- Geometry at the time `time`

  // The scale of the "scale" nodes from the root down to `node` (identity for none).
  static TransformMatrix vectorNodesTransform(NodePtr const& node, RationalTime time);
  // The lowest and highest y of the shapes of the tree, under their scales; (largest double,
  // lowest double) for a tree without shapes.
  static std::pair<double, double> findYMinAndMax(NodePtr const& node, RationalTime time);
  // The width and height of the tree: 2 × (padding + the farthest x (y) extent from 0); plus
  // infinity for a tree without shapes.
  static double calcWidth(NodePtr const& node, RationalTime time);
  static double calcHeight(NodePtr const& node, RationalTime time);
  // The shaft of an arrow, (−rect-rx, −fleche-ry, rect-rx + fleche-x, 2 × fleche-ry), under
  // its scales.
  static Rect<double> arrowShaftRect(NodePtr const& arrow, RationalTime time);
  // The rectangle the text is laid out in, decided by the shape holding the first
  // "rtf-textbox" of the tree:
  //   - an ellipse: centred on its centre, its radii times "textrect-ratio" (unscaled);
  //   - an arrow: its shaft;
  //   - a polygon: the largest rectangle twice as wide as high, centred on the origin, that
  //     keeps its vertices out (under its scales), found by doubling then five halvings;
  //   - any other shape: (0, 0, −1, −1), after the line
  //     "warning: PreviewUtil::calcCalloutTextRect unknown rtf-textbox parent:<kind>" on the
  //     standard output.
  // (0, 0, −1, −1) as well, without a line, when there is no text box, the text box has no
  // parent, or no size of the polygon's rectangle reaches a vertex.
  static Rect<double> calcTextRect(NodePtr const& node, RationalTime time);
};

}  // namespace Orvanta
