#include "orvanta/media/kinds/Callout.h"

#include <limits>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/core/MediaState.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/Observer.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/vector/VectorNode.h"
#include "orvanta/vector/VectorNodeUtil.h"

namespace Orvanta {

namespace {

using NodePtr = refcount_ptr<VectorNode const>;

// The node a tree attribute holds, to be told who draws it: the attribute holds its trees as
// const, but every node is made mutable and the callout that draws a tree owns that link.
VectorNode* drawnNode(NodePtr const& node) {
  return const_cast<VectorNode*>(node.get());
}

// For one search of `findCloneEquivalentParameter`: each parameter of the cloner's tree to the
// parameter at the same place of the clone's tree, each of those to a holder of the clone node
// that holds it, and the pairs of nodes paired so far.
struct CloneParameterMaps {
  std::map<Parametric::ParameterPointer, Parametric::ParameterPointer> clonerToCloneParameter;
  std::map<Parametric::ParameterPointer, ParametricHolder> cloneParameterOwner;
  std::set<std::pair<VectorNode const*, VectorNode const*>> paired;
};

// Pairs the parameters of `cloner` and `clone` by place (text parameters, then double ones,
// each in name order), then their children's, recursively. A pair met again (a node listed
// several times, its copy listed as often) is skipped with everything below it, so that the
// pairing costs the nodes, not the entries they expand to.
void calcClonerToCloneMap(NodePtr const& cloner, NodePtr const& clone, CloneParameterMaps& maps) {
  if (!maps.paired.emplace(cloner.get(), clone.get()).second) {
    return;
  }
  VectorNode::ConstChildren const clonerChildren = cloner->children();
  VectorNode::ConstChildren const cloneChildren = clone->children();
  auto const clonerParameters = cloner->parameters();
  auto const cloneParameters = clone->parameters();
  if (clonerChildren.size() != cloneChildren.size() ||
      clonerParameters.size() != cloneParameters.size()) {
    throw OrvantaException("calcClonerToCloneMap called for non clones");
  }
  ParametricHolder const owner(clone);
  for (std::size_t i = 0; i < clonerParameters.size(); ++i) {
    maps.clonerToCloneParameter[clonerParameters[i]] = cloneParameters[i];
    maps.cloneParameterOwner[cloneParameters[i]] = owner;
  }
  for (std::size_t i = 0; i < clonerChildren.size(); ++i) {
    calcClonerToCloneMap(clonerChildren[i], cloneChildren[i], maps);
  }
}

}  // namespace

// Tells the tree in the callout's attribute, whenever the attribute notifies, that the callout
// draws it, and a tree taken out of the attribute that it no longer does.
class Callout::ParentSetter : public Observer {
 public:
  ParentSetter(Callout const& owner, std::shared_ptr<VectorNodeAttribute> attribute)
      : owner_(owner), attribute_(std::move(attribute)), remembered_(attribute_->value()) {
    attribute_->attach(this);
  }

  ParentSetter(ParentSetter const&) = delete;
  ParentSetter& operator=(ParentSetter const&) = delete;
  ~ParentSetter() override { attribute_->detach(this); }

  void observerUpdate() override {
    NodePtr current = attribute_->value();
    if (current == remembered_) {
      return;
    }
    // Taken first: an unowned callout throws before any tree is told.
    std::weak_ptr<Parametric const> const drawer =
        current != nullptr ? std::weak_ptr<Parametric const>(owner_.shared_from_this())
                           : std::weak_ptr<Parametric const>();
    if (remembered_ != nullptr) {
      drawnNode(remembered_)->setParentMedia(std::weak_ptr<Parametric const>());
    }
    if (current != nullptr) {
      drawnNode(current)->setParentMedia(drawer);
    }
    remembered_ = std::move(current);
  }

 private:
  Callout const& owner_;
  std::shared_ptr<VectorNodeAttribute> attribute_;
  NodePtr remembered_;
};

Callout* Callout::create(Range<OrvTime> const& range,
                         std::weak_ptr<ThreadSafe const> const& projectMutex) {
  return new Callout(range, projectMutex);
}

Callout::Callout(Range<OrvTime> const& range, std::weak_ptr<ThreadSafe const> const& projectMutex)
    : VideoMedia(range, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max(),
                 projectMutex),
      vectorNode_(std::make_shared<VectorNodeAttribute>(nullptr, projectMutex)),
      parentSetter_(std::make_unique<ParentSetter>(*this, vectorNode_)),
      autorotateText_(std::make_shared<Attribute<bool>>(true, projectMutex)),
      creationRange_(range) {}

Callout::Callout(Callout const& other)
    : Media(other),
      VideoMedia(other),
      VectorNodeTreeHolder(other),
      vectorNode_(std::make_shared<VectorNodeAttribute>(nullptr, other.projectMutex())),
      autorotateText_(other.autorotateText()->clone()),
      creationRange_(other.creationRange_) {
  if (NodePtr const tree = other.vectorNode_->value()) {
    vectorNode_->setValue(NodePtr(tree->clone()));
  }
  // Remembers the copied tree without telling it: `setupSharedClone` does, once the copy is
  // owned.
  parentSetter_ = std::make_unique<ParentSetter>(*this, vectorNode_);
}

Callout::~Callout() = default;

std::shared_ptr<VectorNodeAttribute> Callout::vectorNode() {
  return vectorNode_;
}

std::shared_ptr<VectorNodeAttribute const> Callout::vectorNode() const {
  return vectorNode_;
}

std::shared_ptr<Attribute<bool> const> Callout::autorotateText() const {
  ProjectReadLock lock(projectMutex());
  return autorotateText_;
}

std::shared_ptr<Attribute<bool>> Callout::autorotateText() {
  return autorotateText_;
}

float Callout::width(SafeRational time) const {
  return treeDimension(time, "width", &VectorNodeUtil::calcWidth);
}

float Callout::height(SafeRational time) const {
  return treeDimension(time, "height", &VectorNodeUtil::calcHeight);
}

float Callout::treeDimension(SafeRational time, char const* name, TreeMeasure measure) const {
  ProjectReadLock lock(projectMutex());
  NodePtr const root = vectorNode_->value();
  if (root == nullptr) {
    return 0;
  }
  RationalTime const at = toParameterTime(time);
  if (auto const fixed = root->parameter<double>(name)) {
    return static_cast<float>(fixed->valueAtTime(RationalTime(0)));
  }
  return static_cast<float>(measure(root, at));
}

Range<double> Callout::visualMediaRange() const {
  return mediaRange();
}

std::shared_ptr<ImageMedia> Callout::grabFrame(double /*time*/) const {
  return nullptr;
}

std::shared_ptr<MediaState> Callout::defaultState() const {
  std::shared_ptr<MediaState> state = VideoMedia::defaultState();
  state->setTrackRange(creationRange_);
  state->setMediaRange(creationRange_.asRationalRange());
  return state;
}

std::unique_ptr<Parametric::ParameterVector> Callout::parameterVector() const {
  auto parameters = std::make_unique<ParameterVector>(projectMutex());
  addVisualParameters(parameters.get());
  return parameters;
}

std::pair<ParametricHolder, Parametric::ParameterPointer> Callout::findCloneEquivalentParameter(
    ParametricHolder const& clone, ParameterPointer const& parameter) const {
  auto byName = VideoMedia::findCloneEquivalentParameter(clone, parameter);
  if (byName.second != nullptr) {
    return byName;
  }
  auto const* const cloned = dynamic_cast<Callout const*>(clone.get());
  if (cloned == nullptr) {
    return {};
  }
  NodePtr const clonerTree = vectorNode_->value();
  NodePtr const cloneTree = cloned->vectorNode_->value();
  if (clonerTree == nullptr || cloneTree == nullptr) {
    return {};
  }
  CloneParameterMaps maps;
  calcClonerToCloneMap(clonerTree, cloneTree, maps);
  auto const found = maps.clonerToCloneParameter.find(parameter);
  if (found == maps.clonerToCloneParameter.end()) {
    return {};
  }
  return {maps.cloneParameterOwner.at(found->second), found->second};
}

Callout* Callout::clone() const {
  return cloneCarryingEdgeModifications([this] { return new Callout(*this); });
}

void Callout::setupSharedClone(std::shared_ptr<Media> const& clone) const {
  VideoMedia::setupSharedClone(clone);
  auto const callout = std::dynamic_pointer_cast<Callout>(clone);
  if (callout == nullptr) {
    return;
  }
  if (NodePtr const tree = callout->vectorNode_->value()) {
    drawnNode(tree)->setParentMedia(std::weak_ptr<Parametric const>(clone));
  }
}

void Callout::xmlName(XMLOptions& options) const {
  options.writeName("Callout");
}

void Callout::xmlOfParameters(XMLOptions& options, int indentation) const {
  VideoMedia::xmlOfParameters(options, indentation);
  xmlOfTocAndQuiz(options, indentation);
}

void Callout::xmlOfAttributes(XMLOptions& options, int indentation) const {
  if (vectorNode_->value() != nullptr) {
    vectorNode_->toXML(options, indentation, "name=\"vectorNode\"");
  }
}

}  // namespace Orvanta
