#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta {

class VectorNode;

// Builds the common nodes of a callout's picture in one call: each function makes a node of a
// fixed kind and no name (`VectorNode::create` with `parent`), then gives it one parameter per
// value, in the order listed, each holding its value from time 0 (`VectorNode::addValue`), all
// bound to `owner`. With a parent, the parent's list holds the new node's first reference;
// without one, the node has a count of 0 and the caller takes the first reference.
//
// Every addition reports as the node says (the parent's observers and tree observers hear of
// the child before it has parameters, the node's of each parameter). What the node throws
// passes on, and what was done before stays done.
class ORVANTA_EXPORT VectorNodeFactory {
 public:
  VectorNodeFactory() = delete;

  // Kind "textarea": "font_size", then the text "font_family", then "x", "y", "width",
  // "height".
  static VectorNode* createTextArea(std::weak_ptr<ThreadSafe const> owner, double fontSize,
                                    std::string const& fontFamily, double x, double y, double width,
                                    double height, VectorNode* parent);
  // Kind "rect": "x", "y", "width", "height", "rx", "ry".
  static VectorNode* createRect(std::weak_ptr<ThreadSafe const> owner, double x, double y,
                                double width, double height, double rx, double ry,
                                VectorNode* parent);
  // Kind "rect" as well: "x1", "y1", "x2", "y2".
  static VectorNode* createLine(std::weak_ptr<ThreadSafe const> owner, double x1, double y1,
                                double x2, double y2, VectorNode* parent);
  // Kind "rect" as well: "cx", "cy", "rx", "ry".
  static VectorNode* createEllipse(std::weak_ptr<ThreadSafe const> owner, double cx, double cy,
                                   double rx, double ry, VectorNode* parent);
  // Kind "g": "scaledx", "scaledy".
  static VectorNode* createTranslate(std::weak_ptr<ThreadSafe const> owner, double scaledx,
                                     double scaledy, VectorNode* parent);
};

}  // namespace Orvanta
