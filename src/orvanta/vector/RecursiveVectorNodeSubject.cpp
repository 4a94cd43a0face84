#include "orvanta/vector/RecursiveVectorNodeSubject.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/Observer.h"
#include "orvanta/parameters/ParameterInterface.h"
#include "orvanta/vector/VectorNode.h"
#include "orvanta/vector/VectorNodeTreeObserver.h"

namespace Orvanta {

// What a watcher attaches to the tree: a relay, attached to every node and parameter, that
// turns their notifications into the watcher's; and an updater, attached to every node as a
// tree observer, that follows added children and parameters and lets go of removed children.
class RecursiveVectorNodeSubject::Watch {
 public:
  // Turns every notification of what it watches into a notification of the watcher.
  class Relay : public Observer {
   public:
    explicit Relay(RecursiveVectorNodeSubject& owner) : owner_(owner) {}

    void observerUpdate() override;

   private:
    RecursiveVectorNodeSubject& owner_;
  };

  // Follows the tree's structure for the watch.
  class Updater : public VectorNodeTreeObserver {
   public:
    explicit Updater(Watch& watch) : watch_(watch) {}

    void childAdded(VectorNode* parent, VectorNode* child) override;
    void childRemoved(VectorNode* parent, VectorNode* child) override;
    void parameterAdded(VectorNode* node, std::shared_ptr<ParameterInterface> parameter) override;

   private:
    Watch& watch_;
  };

  Watch(RecursiveVectorNodeSubject& owner, VectorNode const* root)
      : root_(root), relay_(owner), updater_(*this) {
    try {
      attachRecursively(root_.get());
    } catch (...) {
      detachAll();
      throw;
    }
  }

  Watch(Watch const&) = delete;
  Watch& operator=(Watch const&) = delete;

  ~Watch() { detachAll(); }

 private:
  // Over the tree as it is now, and over every parameter ever watched that still lives (one
  // replaced in its node, for one). Reads raw members only: no lock, nothing to allocate.
  void detachAll() {
    detachRecursively(root_.get());
    for (std::weak_ptr<ParameterInterface const> const& watched : parameters_) {
      if (std::shared_ptr<ParameterInterface const> const parameter = watched.lock()) {
        parameter->detach(&relay_);
      }
    }
  }

  // Through the node's read-locked accessors; each child held while it is walked. A node
  // already watched is skipped with everything below it, so a node listed several times, or
  // under several parents, is watched once and walked once.
  void attachRecursively(VectorNode const* node) {
    if (node->hasTreeObserver(&updater_)) {
      return;
    }
    // The updater first: it marks the node as watched, so that a failure after it leaves the
    // node to the walk that lets go of the watch.
    node->attachTreeObserver(&updater_);
    node->attach(&relay_);
    for (std::shared_ptr<ParameterInterface const> const& parameter : node->parameters()) {
      watchParameter(parameter);
    }
    for (refcount_ptr<VectorNode const> const& child : node->children()) {
      attachRecursively(child.get());
    }
  }

  // Through raw members (the walk also runs in the destructor); the lists themselves, which the
  // walk only reads. A node no longer watched is skipped with everything below it (its watch
  // ended with it), so each node is walked once.
  void detachRecursively(VectorNode const* node) {
    if (!node->hasTreeObserver(&updater_)) {
      return;
    }
    node->detach(&relay_);
    node->detachTreeObserver(&updater_);
    for (auto const& [key, parameter] : node->stringParamMap()) {
      parameter->detach(&relay_);
    }
    for (auto const& [key, parameter] : node->doubleParamMap()) {
      parameter->detach(&relay_);
    }
    for (refcount_ptr<VectorNode> const& child : const_cast<VectorNode*>(node)->children()) {
      detachRecursively(child.get());
    }
  }

  void watchParameter(std::shared_ptr<ParameterInterface const> parameter) {
    if (parameters_.size() == parameters_.capacity()) {
      std::erase_if(parameters_, [](std::weak_ptr<ParameterInterface const> const& watched) {
        return watched.expired();
      });
    }
    parameters_.push_back(parameter);
    parameter->attach(&relay_);
  }

  refcount_ptr<VectorNode const> root_;
  Relay relay_;
  Updater updater_;
  // Every parameter the relay was attached to.
  std::vector<std::weak_ptr<ParameterInterface const>> parameters_;
};

void RecursiveVectorNodeSubject::Watch::Relay::observerUpdate() {
  owner_.notify();
}

void RecursiveVectorNodeSubject::Watch::Updater::childAdded(VectorNode* /*parent*/,
                                                            VectorNode* child) {
  watch_.attachRecursively(child);
}

void RecursiveVectorNodeSubject::Watch::Updater::childRemoved(VectorNode* /*parent*/,
                                                              VectorNode* child) {
  watch_.detachRecursively(child);
}

void RecursiveVectorNodeSubject::Watch::Updater::parameterAdded(
    VectorNode* /*node*/, std::shared_ptr<ParameterInterface> parameter) {
  watch_.watchParameter(std::move(parameter));
}

RecursiveVectorNodeSubject* RecursiveVectorNodeSubject::create(VectorNode const* root) {
  if (root == nullptr) {
    throw OrvantaException("attempting to watch a null vector node");
  }
  return new RecursiveVectorNodeSubject(root);
}

RecursiveVectorNodeSubject::RecursiveVectorNodeSubject(VectorNode const* root)
    : watch_(std::make_unique<Watch>(*this, root)) {}

RecursiveVectorNodeSubject::~RecursiveVectorNodeSubject() = default;

}  // namespace Orvanta
