/*
 * Registers this object both with the attribute and, through `treeSubject_`, with the tree the
 * attribute holds, so that either one calls `observerUpdate`. That method compares the attribute's
 * value with `currentRoot_` to tell a replaced tree from a change inside it.
 */
#include "orvanta/vector/RecursiveVectorNodeAttributeSubject.h"

#include <utility>

#include "orvanta/vector/RecursiveVectorNodeSubject.h"
#include "orvanta/vector/VectorNode.h"

namespace Orvanta {

RecursiveVectorNodeAttributeSubject* RecursiveVectorNodeAttributeSubject::create(
    std::shared_ptr<VectorNodeAttribute const> attribute) {
  return new RecursiveVectorNodeAttributeSubject(std::move(attribute));
}

RecursiveVectorNodeAttributeSubject::RecursiveVectorNodeAttributeSubject(
    std::shared_ptr<VectorNodeAttribute const> attribute)
    : attribute_(std::move(attribute)) {
  if (attribute_ == nullptr) {
    return;
  }
  attribute_->attach(this);
  // A constructor that throws runs no destructor, so without this detach the attribute would keep
  // a pointer to a dead object.
  try {
    rebuildTreeSubject();
  } catch (...) {
    attribute_->detach(this);
    throw;
  }
}

RecursiveVectorNodeAttributeSubject::~RecursiveVectorNodeAttributeSubject() {
  if (attribute_ != nullptr) {
    attribute_->detach(this);
  }
  if (treeSubject_ != nullptr) {
    treeSubject_->detach(this);
  }
}

void RecursiveVectorNodeAttributeSubject::observerUpdate() {
  // `currentRoot_` holds a reference, so a new tree cannot take the old one's address and pass for
  // it.
  if (attribute_ != nullptr && attribute_->value() != currentRoot_) {
    rebuildTreeSubject();
  }
  notify();
}

void RecursiveVectorNodeAttributeSubject::rebuildTreeSubject() {
  refcount_ptr<VectorNode const> root = attribute_->value();
  // The new watcher is made and listened to before anything changes.
  std::shared_ptr<RecursiveVectorNodeSubject> fresh;
  if (root != nullptr) {
    fresh.reset(RecursiveVectorNodeSubject::create(root.get()));
    fresh->attach(this);
  }
  if (treeSubject_ != nullptr) {
    treeSubject_->detach(this);
  }
  currentRoot_ = std::move(root);
  if (fresh != nullptr) {
    treeSubject_ = std::move(fresh);
  }
}

}  // namespace Orvanta
