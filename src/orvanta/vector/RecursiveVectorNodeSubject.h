#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/ObservableForwarding.h"
#include "orvanta/model/refcount_ptr.h"

namespace Orvanta {

class VectorNode;

// Watches a whole tree of vector nodes, given by its root: its observers are notified whenever
// a node or a parameter anywhere in the tree notifies (a keyframe changed, a child or a
// parameter added). It follows the tree as it grows and shrinks: a child or a parameter added
// below the root is watched from then on, and a child removed is no longer watched. It keeps
// the root alive and changes nothing in the tree.
//
// Its own notifications are relayed through delayed observers, so within one notification
// delay each of its observers hears once. When it dies it stops watching every node and every
// parameter it watched. No lock of its own: the walks read the tree under the project's read
// lock, one node at a time.
class ORVANTA_EXPORT RecursiveVectorNodeSubject : public ObservableForwarding {
 public:
  // A watcher of the tree under `root` (not null), owned by the caller.
  [[nodiscard]] static RecursiveVectorNodeSubject* create(VectorNode const* root);

  RecursiveVectorNodeSubject(RecursiveVectorNodeSubject const&) = delete;
  RecursiveVectorNodeSubject& operator=(RecursiveVectorNodeSubject const&) = delete;
  ~RecursiveVectorNodeSubject() override;

 private:
  class Watch;

  explicit RecursiveVectorNodeSubject(VectorNode const* root);

  std::unique_ptr<Watch> watch_;
};

}  // namespace Orvanta
