#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/Observer.h"
#include "orvanta/model/Subject.h"
#include "orvanta/model/refcount_ptr.h"
#include "orvanta/vector/VectorNodeAttribute.h"

namespace Orvanta {

class RecursiveVectorNodeSubject;
class VectorNode;

// Watches the attribute in which a callout keeps its tree, and the tree in it: its observers
// are notified once for each notification of the attribute (the tree replaced, or set again)
// and for each notification relayed from the current tree (`RecursiveVectorNodeSubject`).
//
// When the attribute's value becomes another tree it watches that tree instead. When it becomes
// empty, the watcher of the previous tree is kept, no longer listened to, until the next tree
// or this object's end. Made with an empty attribute pointer it watches nothing and never
// notifies by itself.
//
// No lock of its own: the attribute's value is read under the project's read lock, and the tree
// as `RecursiveVectorNodeSubject` says. Watching a new tree during the end of a notification
// delay is allowed.
class ORVANTA_EXPORT RecursiveVectorNodeAttributeSubject : public Subject, public Observer {
 public:
  // A watcher of `attribute` (may be empty), owned by the caller.
  [[nodiscard]] static RecursiveVectorNodeAttributeSubject* create(
      std::shared_ptr<VectorNodeAttribute const> attribute);

  RecursiveVectorNodeAttributeSubject(RecursiveVectorNodeAttributeSubject const&) = delete;
  RecursiveVectorNodeAttributeSubject& operator=(RecursiveVectorNodeAttributeSubject const&) =
      delete;
  ~RecursiveVectorNodeAttributeSubject() override;

  // Told by the attribute and by the tree's watcher: watches the attribute's tree when it is
  // another one than before, then notifies this object's observers.
  void observerUpdate() override;

 private:
  explicit RecursiveVectorNodeAttributeSubject(
      std::shared_ptr<VectorNodeAttribute const> attribute);

  // Takes the attribute's current tree and, when there is one, watches it in place of the
  // previous one.
  void rebuildTreeSubject();

  std::shared_ptr<VectorNodeAttribute const> attribute_;
  std::shared_ptr<RecursiveVectorNodeSubject> treeSubject_;
  refcount_ptr<VectorNode const> currentRoot_;
};

}  // namespace Orvanta
