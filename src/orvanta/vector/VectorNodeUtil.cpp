/*
 * Walks trees of vector nodes and measures the shapes in them. Searches and parameter collections
 * go down the tree through walkOnce, which skips nodes it has already seen, while
 * findRootParentNode and vectorNodesTransform climb the parent links instead. For widths, heights
 * and y ranges, findMinAndMax crawls the tree, extent turns a shape into an interval under the
 * scales above it, and calcExtent doubles the farthest end. calcTextRect first finds the text box,
 * then picks a rectangle by the kind of its parent. No mutable state outlives a call.
 */
#include "orvanta/vector/VectorNodeUtil.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <regex>
#include <stdexcept>
#include <unordered_set>

#include "orvanta/foundation/Point.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/vector/VectorNode.h"

namespace Orvanta {

namespace {

using NodePtr = VectorNodeUtil::NodePtr;
using Extents = std::vector<std::pair<double, double>>;
using ExtentFunction = void (*)(NodePtr const&, RationalTime, Extents&);

// The negative size tells "no rectangle" apart from a real rectangle that has shrunk to width 0.
Rect<double> const kNoRect(0, 0, -1, -1);

// Calls `visit` with `node` and each node below it in pre-order, the first time the walk
// reaches it: a node listed several times, or under several parents, is visited once and its
// subtree walked once. `visit` returning true ends the walk; the result tells whether it did.
// The nodes seen are kept by the walk itself, so that readers may walk the same tree at once.
bool walkOnce(NodePtr const& node, std::unordered_set<VectorNode const*>& seen,
              std::function<bool(NodePtr const&)> const& visit) {
  // The node is marked before its children are walked, so even a path leading back to it ends
  // here. Returning false means "go on", so a repeated node does not stop the walk.
  if (!seen.insert(node.get()).second) {
    return false;
  }
  if (visit(node)) {
    return true;
  }
  for (NodePtr const& child : node->children()) {
    if (walkOnce(child, seen, visit)) {
      return true;
    }
  }
  return false;
}

// The node's double parameter `name` at `time`; "parameter not found" when it has none.
double parameterValue(NodePtr const& node, char const* name, RationalTime time) {
  // An empty node is treated like a missing parameter, so callers get the same exception for both.
  std::shared_ptr<Parameter<double> const> const parameter =
      node != nullptr ? node->parameter<double>(name) : nullptr;
  if (parameter == nullptr) {
    throw std::runtime_error("parameter not found");
  }
  return parameter->valueAtTime(time);
}

// The node's own contribution only. Kinds other than "scale" leave the matrix as constructed and
// read no parameters, so a "scale" node must have both factors while other nodes need neither.
TransformMatrix nodeTransform(NodePtr const& node, RationalTime time) {
  TransformMatrix matrix;
  if (node->kind() == "scale") {
    matrix.at(0, 0) = parameterValue(node, "scale-x", time);
    matrix.at(1, 1) = parameterValue(node, "scale-y", time);
  }
  return matrix;
}

// Maps a single x through the matrix with y and z at 0. It serves for radii as well as positions,
// which works because the matrices here hold scales only; a translation would be added to a radius
// too.
double transformX(TransformMatrix const& matrix, double value) {
  return (matrix * Point(value, 0, 0)).x();
}

double transformY(TransformMatrix const& matrix, double value) {
  return (matrix * Point(0, value, 0)).y();
}

// The rectangle spanned by `rect`'s two corners under `matrix`.
Rect<double> transformedRect(TransformMatrix const& matrix, Rect<double> const& rect) {
  // Two opposite corners are enough because a scale keeps the sides parallel to the axes. A
  // negative factor swaps the corners, which the min and max undo: under scale-x −1, a rectangle
  // from x 1 to 3 gets the corners −1 and −3, giving x −3 and width 2.
  Point const a = matrix * Point(rect.x(), rect.y(), 0);
  Point const b = matrix * Point(rect.x() + rect.width(), rect.y() + rect.height(), 0);
  double const x = std::min(a.x(), b.x());
  double const y = std::min(a.y(), b.y());
  return Rect<double>(x, y, std::max(a.x(), b.x()) - x, std::max(a.y(), b.y()) - y);
}

// Multiplying position and size alike scales about the origin, not about the rectangle's own
// corner or centre.
Rect<double> scaledRect(Rect<double> const& rect, double factor) {
  return Rect<double>(rect.x() * factor, rect.y() * factor, rect.width() * factor,
                      rect.height() * factor);
}

// The extent of a shape along one axis: "ellipse" and "rrect" from their centre and radius,
// "arrow" from its half width about 0, "point" from its coordinate.
struct Axis {
  char const* center;
  char const* radius;
  char const* arrow;
  char const* point;
  double (*transform)(TransformMatrix const&, double);
};

// The two axes differ only in these parameter names and in the coordinate taken from the mapped
// point, so extent is written once for both.
Axis const kHorizontal{"center-x", "radius-x", "rect-rx", "point-x", transformX};
Axis const kVertical{"center-y", "radius-y", "rect-ry", "point-y", transformY};

// Appends at most one interval for the node itself and nothing for other kinds, such as "scale" or
// "polygon"; a polygon is measured through its "point" nodes, which the crawl reaches on their
// own.
void extent(Axis const& axis, NodePtr const& node, RationalTime time, Extents& extents) {
  TransformMatrix const matrix = VectorNodeUtil::vectorNodesTransform(node, time);
  std::string const& kind = node->kind();
  if (kind == "ellipse" || kind == "rrect") {
    double const center = axis.transform(matrix, parameterValue(node, axis.center, time));
    // Centre and radius are scaled separately and then combined. With scale-x 2, centre 1 and
    // radius 3 become 2 and 6, giving the interval −4 to 8.
    double const radius = axis.transform(matrix, parameterValue(node, axis.radius, time));
    extents.emplace_back(center - radius, center + radius);
  } else if (kind == "arrow") {
    double const half = axis.transform(matrix, parameterValue(node, axis.arrow, time));
    extents.emplace_back(-half, half);
  } else if (kind == "point") {
    double const at = axis.transform(matrix, parameterValue(node, axis.point, time));
    extents.emplace_back(at, at);
  }
}

// Binds the axis so that the result fits the plain function pointer ExtentFunction, which cannot
// carry a captured value.
void horizontalExtent(NodePtr const& node, RationalTime time, Extents& extents) {
  extent(kHorizontal, node, time, extents);
}

void verticalExtent(NodePtr const& node, RationalTime time, Extents& extents) {
  extent(kVertical, node, time, extents);
}

std::pair<double, double> findMinAndMax(ExtentFunction extentOf, NodePtr const& node,
                                        RationalTime time) {
  Extents extents;
  VectorNodeUtil::crawl(node, [&](NodePtr const& each) { extentOf(each, time, extents); });
  // Starting from the reversed limits lets the first interval replace both ends. Without intervals
  // they stay as they are, which calcExtent relies on for its infinite result.
  std::pair<double, double> result(std::numeric_limits<double>::max(),
                                   std::numeric_limits<double>::lowest());
  for (auto const& [low, high] : extents) {
    result.first = std::min(result.first, low);
    result.second = std::max(result.second, high);
  }
  return result;
}

// Unlike the shape parameters this one is optional: a missing parameter or an empty node counts as
// 0. It is read from the given node alone, not from nodes below it.
double rectPadding(NodePtr const& node, RationalTime time) {
  std::shared_ptr<Parameter<double> const> const padding =
      node != nullptr ? node->parameter<double>("rect-padding") : nullptr;
  return padding != nullptr ? padding->valueAtTime(time) : 0.0;
}

double calcExtent(ExtentFunction extentOf, NodePtr const& node, RationalTime time) {
  auto const [low, high] = findMinAndMax(extentOf, node, time);
  // An interval from −2 to 4 with padding 0.5 gives 2 × (0.5 + 4) = 9, not 6 + 1, because the
  // result is symmetric about 0. Without shapes both absolute values are the largest double, and
  // doubling it overflows to infinity.
  return 2 * (rectPadding(node, time) + std::max(std::abs(low), std::abs(high)));
}

// The largest rectangle of the shape (−2, −1, 4, 2) under the polygon's scales, scaled about
// the origin, that keeps its vertices out; a vertex on the border counts as inside.
Rect<double> polygonTextRect(NodePtr const& polygon, RationalTime time) {
  // One matrix serves all the vertices, since a "point" child adds no scale of its own. Only
  // direct children are read here, whereas the measuring crawl also reaches points deeper down.
  TransformMatrix const matrix = VectorNodeUtil::vectorNodesTransform(polygon, time);
  std::vector<Point> vertices;
  for (NodePtr const& child : polygon->children()) {
    if (child->kind() == "point") {
      vertices.push_back(matrix * Point(parameterValue(child, "point-x", time),
                                        parameterValue(child, "point-y", time), 0));
    }
  }
  Rect<double> const base = transformedRect(matrix, Rect<double>(-2, -1, 4, 2));
  // Tells whether the rectangle at this factor contains a vertex. The base rectangle is centred on
  // the origin, so a larger factor covers whatever a smaller one did; the doubling and halving
  // below depend on that.
  auto const hits = [&](double factor) {
    Rect<double> const rect = scaledRect(base, factor);
    return std::any_of(vertices.begin(), vertices.end(), [&](Point const& vertex) {
      return rect.x() <= vertex.x() && vertex.x() <= rect.x() + rect.width() &&
             rect.y() <= vertex.y() && vertex.y() <= rect.y() + rect.height();
    });
  };
  // Doubling ends once the factor is no longer finite: no vertex is within reach (none at
  // all, or none with finite coordinates).
  double factor = 1;
  // With vertices at (±8, ±4) and no scales, factors 1 and 2 miss and 4 hits, because the border
  // counts. Without any reachable vertex the loop still ends, once the factor overflows to
  // infinity after 1024 doublings.
  while (!hits(factor)) {
    factor *= 2;
    if (!std::isfinite(factor)) {
      return kNoRect;
    }
  }
  // If the loop above doubled at all, half the factor is the last size that missed, so the limit
  // lies between low and high.
  double low = factor / 2;
  double high = factor;
  // Five halvings narrow the gap to 1/32 of its width. In the example above, 2 to 4 becomes 3.9375
  // to 4, and the low end gives the rectangle (−7.875, −3.9375, 15.75, 7.875).
  for (int step = 0; step < 5; ++step) {
    double const mid = (low + high) / 2;
    if (hits(mid)) {
      high = mid;
    } else {
      low = mid;
    }
  }
  // The low end is used because the high end is known to touch a vertex.
  return scaledRect(base, low);
}

}  // namespace

NodePtr VectorNodeUtil::findRootParentNode(NodePtr const& node) {
  if (node == nullptr) {
    return nullptr;
  }
  VectorNode const* root = node.get();
  // Climbs by plain pointers and wraps only the final node in a counted pointer. The climb can
  // leave the subtree the caller was looking at.
  while (VectorNode const* const parent = root->parent()) {
    root = parent;
  }
  return NodePtr(root);
}

NodePtr VectorNodeUtil::findFirstNodeOfKind(NodePtr const& node, std::string const& kind) {
  if (node == nullptr) {
    return nullptr;
  }
  NodePtr found;
  std::unordered_set<VectorNode const*> seen;
  walkOnce(node, seen, [&](NodePtr const& each) {
    if (each->kind() != kind) {
      return false;
    }
    // Returning true right after storing the node ends the whole walk, so a later match cannot
    // replace the first.
    found = each;
    return true;
  });
  return found;
}

void VectorNodeUtil::crawl(NodePtr const& node, std::function<void(NodePtr const&)> const& visit) {
  if (node == nullptr) {
    return;
  }
  std::unordered_set<VectorNode const*> seen;
  walkOnce(node, seen, [&](NodePtr const& each) {
    visit(each);
    // Always false, so the visitor cannot cut the walk short.
    return false;
  });
}

std::unique_ptr<Parametric::ParameterVector> VectorNodeUtil::vectorNodeTreeParameterVector(
    NodePtr const& node, std::weak_ptr<ThreadSafe const> const& projectMutex) {
  // Made before the crawl, so the read lock it holds already covers the collecting as well as the
  // caller's later use.
  auto parameters = std::make_unique<Parametric::ParameterVector>(projectMutex);
  crawl(node, [&](NodePtr const& each) {
    for (std::shared_ptr<ParameterInterface const> const& parameter : each->parameters()) {
      parameters->push_back(parameter);
    }
  });
  return parameters;
}

std::vector<std::shared_ptr<Parameter<double> const>> VectorNodeUtil::doubleParameterRegex(
    NodePtr const& node, std::string const& pattern) {
  std::regex const compiled(pattern);
  std::vector<std::shared_ptr<Parameter<double> const>> found;
  crawl(node, [&](NodePtr const& each) {
    for (std::shared_ptr<Parameter<double> const> const& parameter : each->doubleParams()) {
      // The whole name has to match: "scale" does not find "scale-x", but "scale-." does.
      if (std::regex_match(parameter->name(), compiled)) {
        found.push_back(parameter);
      }
    }
  });
  return found;
}

TransformMatrix VectorNodeUtil::vectorNodesTransform(NodePtr const& node, RationalTime time) {
  if (node == nullptr) {
    return TransformMatrix();
  }
  // Follows the node's one recorded parent, even when the node is listed under several, so the
  // result does not depend on the path a crawl took to reach it.
  VectorNode const* const parent = node->parent();
  if (parent == nullptr) {
    return nodeTransform(node, time);
  }
  // The ancestors' product stands on the left, so the node's own scale is applied first. A scale
  // of 2 above a scale of 3 gives 6 for the shapes below both.
  return vectorNodesTransform(NodePtr(parent), time) * nodeTransform(node, time);
}

std::pair<double, double> VectorNodeUtil::findYMinAndMax(NodePtr const& node, RationalTime time) {
  return findMinAndMax(verticalExtent, node, time);
}

double VectorNodeUtil::calcWidth(NodePtr const& node, RationalTime time) {
  return calcExtent(horizontalExtent, node, time);
}

double VectorNodeUtil::calcHeight(NodePtr const& node, RationalTime time) {
  return calcExtent(verticalExtent, node, time);
}

Rect<double> VectorNodeUtil::arrowShaftRect(NodePtr const& arrow, RationalTime time) {
  double const flecheX = parameterValue(arrow, "fleche-x", time);
  double const flecheRy = parameterValue(arrow, "fleche-ry", time);
  double const rectRx = parameterValue(arrow, "rect-rx", time);
  // With rect-rx 4, fleche-x 6 and fleche-ry 1 the unscaled shaft is (−4, −1, 10, 2), running from
  // x −4 to 6.
  return transformedRect(vectorNodesTransform(arrow, time),
                         Rect<double>(-rectRx, -flecheRy, rectRx + flecheX, 2 * flecheRy));
}

Rect<double> VectorNodeUtil::calcTextRect(NodePtr const& node, RationalTime time) {
  NodePtr const textBox = findFirstNodeOfKind(node, "rtf-textbox");
  // The parent may lie above the given node, when the search started at the text box itself.
  VectorNode const* const holder = textBox != nullptr ? textBox->parent() : nullptr;
  if (holder == nullptr) {
    return kNoRect;
  }
  NodePtr const shape(holder);
  std::string const& kind = shape->kind();
  if (kind == "ellipse") {
    double const cx = parameterValue(shape, "center-x", time);
    double const cy = parameterValue(shape, "center-y", time);
    double const rx = parameterValue(shape, "radius-x", time);
    double const ry = parameterValue(shape, "radius-y", time);
    double const ratio = parameterValue(shape, "textrect-ratio", time);
    // Centre (0, 0), radii 10 and 5 and ratio 0.5 give (−5, −2.5, 10, 5). No scale is applied
    // here, unlike for the arrow and the polygon.
    return Rect<double>(cx - rx * ratio, cy - ry * ratio, 2 * rx * ratio, 2 * ry * ratio);
  }
  if (kind == "arrow") {
    return arrowShaftRect(shape, time);
  }
  if (kind == "polygon") {
    return polygonTextRect(shape, time);
  }
  // An "rrect" parent ends up here too, although its extent can be measured. The header quotes
  // this line word for word, so a change to it has to be made in both places.
  std::cout << "warning: PreviewUtil::calcCalloutTextRect unknown rtf-textbox parent:" << kind
            << std::endl;
  return kNoRect;
}

}  // namespace Orvanta
