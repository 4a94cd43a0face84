/*
 * Turns plain numbers and text into vector nodes that carry keyframed parameters. The public
 * functions choose a kind and the named values; a shared helper creates the node, linked to its
 * parent first when there is one, then runs a callback that adds the values. Nothing is kept
 * between calls. Adding to a parent changes its tree, so such calls run under the project's write
 * lock.
 */
#include "orvanta/vector/VectorNodeFactory.h"

#include <initializer_list>
#include <utility>

#include "orvanta/model/refcount_ptr.h"
#include "orvanta/vector/VectorNode.h"

namespace Orvanta {

namespace {

using NamedValue = std::pair<char const*, double>;

// A node of `kind` under `parent`, given its values by `fill`. A node without a parent that
// `fill` fails to complete is deleted (nobody holds it); one with a parent stays in its list.
template <typename Fill>
VectorNode* createFilled(std::weak_ptr<ThreadSafe const> const& owner, char const* kind,
                         VectorNode* parent, Fill const& fill) {
  // Stays outside the try: when creation throws, there is no node for the handler to discard.
  VectorNode* const node = VectorNode::create(owner, kind, parent);
  try {
    fill(*node);
  } catch (...) {
    if (parent == nullptr) {
      // The count goes from 0 to 1 and back to 0 as this goes out of scope, which deletes the
      // node; its private destructor rules out a plain delete.
      refcount_ptr<VectorNode> const discarded(node);
    }
    throw;
  }
  return node;
}

void addDoubles(VectorNode& node, std::weak_ptr<ThreadSafe const> const& owner,
                std::initializer_list<NamedValue> values) {
  // A throw at the third value leaves the first two on the node; a repeated name would replace the
  // earlier parameter.
  for (auto const& [name, value] : values) {
    node.addValue<double>(owner, name, value);
  }
}

// A node of `kind` under `parent` with the double values, in order.
VectorNode* createWithValues(std::weak_ptr<ThreadSafe const> const& owner, char const* kind,
                             std::initializer_list<NamedValue> values, VectorNode* parent) {
  // Capturing by reference is enough, since the callback runs before this call returns.
  return createFilled(owner, kind, parent,
                      [&](VectorNode& node) { addDoubles(node, owner, values); });
}

}  // namespace

VectorNode* VectorNodeFactory::createTextArea(std::weak_ptr<ThreadSafe const> owner,
                                              double fontSize, std::string const& fontFamily,
                                              double x, double y, double width, double height,
                                              VectorNode* parent) {
  return createFilled(owner, "textarea", parent, [&](VectorNode& node) {
    node.addValue<double>(owner, "font_size", fontSize);
    // Text is kept in a map of its own, so it cannot join the list of doubles below.
    node.addValue<std::string>(owner, "font_family", fontFamily);
    addDoubles(node, owner, {{"x", x}, {"y", y}, {"width", width}, {"height", height}});
  });
}

VectorNode* VectorNodeFactory::createRect(std::weak_ptr<ThreadSafe const> owner, double x, double y,
                                          double width, double height, double rx, double ry,
                                          VectorNode* parent) {
  return createWithValues(
      owner, "rect",
      {{"x", x}, {"y", y}, {"width", width}, {"height", height}, {"rx", rx}, {"ry", ry}}, parent);
}

VectorNode* VectorNodeFactory::createLine(std::weak_ptr<ThreadSafe const> owner, double x1,
                                          double y1, double x2, double y2, VectorNode* parent) {
  return createWithValues(owner, "rect", {{"x1", x1}, {"y1", y1}, {"x2", x2}, {"y2", y2}}, parent);
}

VectorNode* VectorNodeFactory::createEllipse(std::weak_ptr<ThreadSafe const> owner, double cx,
                                             double cy, double rx, double ry, VectorNode* parent) {
  return createWithValues(owner, "rect", {{"cx", cx}, {"cy", cy}, {"rx", rx}, {"ry", ry}}, parent);
}

VectorNode* VectorNodeFactory::createTranslate(std::weak_ptr<ThreadSafe const> owner,
                                               double scaledx, double scaledy, VectorNode* parent) {
  // The node starts without children; passing it as `parent` to a later call puts that call's node
  // below it.
  return createWithValues(owner, "g", {{"scaledx", scaledx}, {"scaledy", scaledy}}, parent);
}

}  // namespace Orvanta
