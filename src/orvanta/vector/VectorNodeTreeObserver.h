#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class ParameterInterface;
class VectorNode;

// What a vector node tells about changes of its structure, to the observers attached with
// `VectorNode::attachTreeObserver`: a child added or removed, a parameter added. Told after the
// change, on the thread that made it (under the project's write lock).
class ORVANTA_EXPORT VectorNodeTreeObserver {
 public:
  virtual ~VectorNodeTreeObserver();

  // `child` was appended to `parent`'s children.
  virtual void childAdded(VectorNode* parent, VectorNode* child) = 0;
  // `child` left `parent`'s children (its last entry there); it is alive while this runs.
  virtual void childRemoved(VectorNode* parent, VectorNode* child) = 0;
  // `parameter` was stored in `node`.
  virtual void parameterAdded(VectorNode* node, std::shared_ptr<ParameterInterface> parameter) = 0;

 protected:
  VectorNodeTreeObserver() = default;
  VectorNodeTreeObserver(VectorNodeTreeObserver const&) = default;
  VectorNodeTreeObserver& operator=(VectorNodeTreeObserver const&) = default;
};

}  // namespace Orvanta
