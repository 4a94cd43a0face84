/*
 * Builds and edits a tree in which one node may be listed several times and under several parents.
 * Each listing is kept at both ends: `children_` owns the child and `listedIn_` points back, while
 * `parent_` names just the node that took the child last. `insertChild` and `removeEntry` change
 * these together with `treeSize_`, then tell the observers. Walks take a stamp from `newWalk` to
 * recognise shared nodes; they share the scratch fields `walkStamp_`, `walkLevels_` and
 * `walkChains_`, so one walk must end before another starts on the same nodes.
 */
#include "orvanta/vector/VectorNode.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <utility>

#include "orvanta/foundation/DocumentVersion.h"
#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/XmlElement.h"
#include "orvanta/model/XmlForm.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/LeftParameter.h"
#include "orvanta/vector/VectorNodeTreeObserver.h"

namespace Orvanta {

namespace {

// Makes room for `size` elements (one more: for the push_back that follows), growing
// geometrically, so that filling it cannot fail.
template <typename T>
void reserveFor(std::vector<T>& list, std::size_t size) {
  // With capacity 4 and 5 elements wanted, max(4, 5, 8) reserves 8; a list with no capacity starts
  // at 4. Reserving the bare size could reallocate on each addition.
  if (list.capacity() < size) {
    list.reserve(std::max<std::size_t>({4, size, 2 * list.capacity()}));
  }
}

template <typename T>
void reserveOneMore(std::vector<T>& list) {
  reserveFor(list, list.size() + 1);
}

// A stamp no walk through a tree of nodes has used yet.
std::uint64_t newWalk() {
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// One block of parameters, each written with its key as its name; nothing for an empty map.
template <typename T>
void writeParameters(XMLOptions& options, int indentation, char const* element,
                     VectorNode::ParameterMap<T> const& parameters) {
  if (parameters.empty()) {
    return;
  }
  XmlElement block(options, indentation, element);
  int const inner = block.body();
  std::string name;
  for (auto const& [key, parameter] : parameters) {
    name.clear();
    appendXmlAttribute(name, "name", key);
    parameter->toXML(options, inner, name);
  }
}

}  // namespace

void VectorNode::Deleter::operator()(VectorNode* node) const {
  delete node;
}

VectorNode::VectorNode(std::weak_ptr<ThreadSafe const> owner, std::string kind, std::string name)
    : ProjectBound(std::move(owner)), kind_(std::move(kind)), name_(std::move(name)) {}

// Cuts the raw pointers that still lead here, because parameters, children and removed children
// may outlive the node through other owners. It runs while `children_` still holds its references,
// so the children it touches are alive.
VectorNode::~VectorNode() {
  for (auto const& [key, parameter] : doubleParams_) {
    parameter->setScalable(nullptr);
  }
  for (auto const& [key, parameter] : stringParams_) {
    parameter->setScalable(nullptr);
  }
  for (refcount_ptr<VectorNode> const& child : children_) {
    if (child->parent_ == this) {
      child->parent_ = nullptr;
    }
    std::erase(child->listedIn_, this);
  }
  for (VectorNode* removed : removedChildren_) {
    removed->parent_ = nullptr;
  }
  // No list holds a dying node, so a parent it still names keeps it among its removed children.
  if (parent_ != nullptr) {
    parent_->forgetRemovedChild(this);
  }
}

VectorNode* VectorNode::create(std::weak_ptr<ThreadSafe const> owner, std::string const& kind,
                               VectorNode* parent) {
  Owned node(new VectorNode(std::move(owner), kind, std::string()));
  if (parent == nullptr) {
    return node.release();
  }
  // Held while the parent takes it: a refused addition deletes it, and once listed it lives on
  // in the list whatever the parent's observers do.
  refcount_ptr<VectorNode> const held(node.release());
  parent->addChild(held.get());
  return held.get();
}

VectorNode* VectorNode::create(std::weak_ptr<ThreadSafe const> owner, std::string const& kind,
                               std::string const& name) {
  return new VectorNode(std::move(owner), kind, name);
}

VectorNode* VectorNode::clone() const {
  // Maps each source child to its copy, so that sharing survives: a node listed twice in the
  // source gives one copy listed twice, not two copies.
  Copies copies;
  return copyTree(copies).release();
}

// Works bottom-up: a child's copy is complete before `addChild`, so its size and depth are final
// when the checks there count them. Observers, `parentMedia_` and the root's `parent_` are not
// copied.
VectorNode::Owned VectorNode::copyTree(Copies& copies) const {
  ProjectReadLock lock(projectMutex());
  Owned copy(new VectorNode(projectMutex(), kind_, name_));
  for (auto const& [key, parameter] : doubleParams_) {
    copy->addParameter<double>(sharedClone(*parameter));
  }
  for (auto const& [key, parameter] : stringParams_) {
    copy->addParameter<std::string>(sharedClone(*parameter));
  }
  for (refcount_ptr<VectorNode> const& child : children_) {
    if (auto const known = copies.find(child.get()); known != copies.end()) {
      // Alive: the list of the copy that first took it holds it.
      copy->addChild(known->second);
      continue;
    }
    // Held here because `copies` keeps bare pointers, and a copy that `addChild` refuses must
    // still be freed.
    refcount_ptr<VectorNode> const childCopy(child->copyTree(copies).release());
    copies.emplace(child.get(), childCopy.get());
    copy->addChild(childCopy.get());
  }
  return copy;
}

void VectorNode::addChild(VectorNode* child) {
  insertChild(child, children_.size());
}

// Makes its checks and reserves its memory before the first change, so a refused child leaves the
// lists, sizes and parents as they were. An `index` equal to the number of children appends.
void VectorNode::insertChild(VectorNode* child, std::size_t index) {
  if (child == nullptr) {
    throw OrvantaException("VectorNode::addChild: null child");
  }
  // First: the walks below mark the nodes they visit, and another project's nodes are its own
  // writer's to mark.
  if (!child->treeBoundAs(*this)) {
    refuseForeign("vector node child");
  }
  // The search starts with the child itself, so adding a node to itself is refused here as well. A
  // cycle would send `levelsDownTo` and `levelsFrom` into endless recursion, as they mark a node
  // only after following its links.
  if (child->holds(this)) {
    throw OrvantaException("VectorNode::addChild: a node cannot be its own descendant");
  }
  // The longest way from a top node down to this one plus the longest from the child to a leaf,
  // both ends counted. A node just below the root (2) taking a child with one level under it (2)
  // makes 4.
  if (levelsDownTo() + child->levelsFrom() > kMaxVectorNodeNesting) {
    throw OrvantaException("vector nodes nested too deeply");
  }
  if (!treesTake(child->treeSize_)) {
    throw OrvantaException("vector node tree too large");
  }
  if (index > children_.size()) {
    throw IndexException(
        static_cast<int>(std::min<std::size_t>(index, std::numeric_limits<int>::max())));
  }
  reserveOneMore(children_);
  // Room to remember each listed child once it is taken out, so that taking one out (the undo
  // of an addition) needs no memory.
  reserveFor(removedChildren_, removedChildren_.size() + children_.size() + 1);
  reserveOneMore(child->listedIn_);
  children_.emplace(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
  // One entry for each listing, duplicates included: a child listed twice here names this node
  // twice. `removeEntry` takes out one at a time, and the upward walks count each entry as a chain
  // of its own.
  child->listedIn_.push_back(this);
  growTrees(child->treeSize_);
  // A child still listed under its former parent stays listed there; `parent_` alone moves. If it
  // had been removed there, that parent must forget it, or its destructor would clear the new
  // `parent_`.
  if (child->parent_ != nullptr) {
    child->parent_->forgetRemovedChild(child);
  }
  child->parent_ = this;
  reportChange();
  // By index: an observer may detach observers of this node while it is told.
  for (std::size_t i = 0; i < treeObservers_.size(); ++i) {
    treeObservers_[i]->childAdded(this, child);
  }
}

VectorNode* VectorNode::removeChild(VectorNode const* child) {
  return removeEntry(
      std::find_if(children_.begin(), children_.end(),
                   [&](refcount_ptr<VectorNode> const& c) { return c.get() == child; }));
}

VectorNode* VectorNode::removeLastChild(VectorNode const* child) {
  auto const last =
      std::find_if(children_.rbegin(), children_.rend(),
                   [&](refcount_ptr<VectorNode> const& c) { return c.get() == child; });
  // The base of a reverse iterator lies one past its element. With three entries of which 0 and 2
  // match, the search stops at entry 2, whose base is the end, and one step back gives entry 2. No
  // match becomes the end, which `removeEntry` refuses.
  return removeEntry(last == children_.rend() ? children_.end() : std::prev(last.base()));
}

std::size_t VectorNode::childIndex(VectorNode const* child) const {
  ProjectReadLock lock(projectMutex());
  auto const entry =
      std::find_if(children_.begin(), children_.end(),
                   [&](refcount_ptr<VectorNode> const& c) { return c.get() == child; });
  return static_cast<std::size_t>(entry - children_.begin());
}

VectorNode* VectorNode::removeEntry(Children::iterator entry) {
  if (entry == children_.end()) {
    throw std::runtime_error("VectorNode::removeChild: child doesn't exist");
  }
  VectorNode const* const child = entry->get();
  // Worked out before the entry is moved from, which empties it. A child with another listing here
  // still belongs to this node, so it is neither remembered nor reported as removed.
  bool const stillListed =
      std::count_if(children_.begin(), children_.end(),
                    [&](refcount_ptr<VectorNode> const& c) { return c.get() == child; }) > 1;
  // There is room to remember it: see `insertChild`.
  bool const remember = !stillListed && (*entry)->parent_ == this;
  // Alive until the observers have been told.
  refcount_ptr<VectorNode> const removed = std::move(*entry);
  children_.erase(entry);
  removed->listedIn_.erase(std::find(removed->listedIn_.begin(), removed->listedIn_.end(), this));
  // Widened before the sign changes: negating 3 as an unsigned 32-bit number would give
  // 4294967293.
  growTrees(-static_cast<std::int64_t>(removed->treeSize_));
  if (remember) {
    // The child keeps naming this node in `parent_` after its removal. Remembering it lets the
    // destructor clear that pointer; without the entry the child could follow it to a dead node.
    removedChildren_.push_back(removed.get());
  }
  if (!stillListed) {
    for (std::size_t i = 0; i < treeObservers_.size(); ++i) {
      treeObservers_[i]->childRemoved(this, removed.get());
    }
  }
  return removed.get();
}

VectorNode* VectorNode::parent() {
  return parent_;
}

VectorNode const* VectorNode::parent() const {
  ProjectReadLock lock(projectMutex());
  return parent_;
}

// Takes no lock and gives the live list, whereas the const overload locks and copies the
// references, so that its result outlasts the lock. The constness of the caller's pointer decides
// which one runs.
VectorNode::Children const& VectorNode::children() {
  return children_;
}

VectorNode::ConstChildren VectorNode::children() const {
  ProjectReadLock lock(projectMutex());
  return ConstChildren(children_.begin(), children_.end());
}

std::string const& VectorNode::kind() const {
  ProjectReadLock lock(projectMutex());
  return kind_;
}

std::string VectorNode::name() const {
  return name_;
}

// The list holds bare pointers and does not look for duplicates: an observer attached twice is
// told twice, and a single detach removes both entries. An observer must detach before it dies.
void VectorNode::attachTreeObserver(VectorNodeTreeObserver* observer) const {
  treeObservers_.push_back(observer);
}

void VectorNode::detachTreeObserver(VectorNodeTreeObserver* observer) const {
  std::erase(treeObservers_, observer);
}

bool VectorNode::hasTreeObserver(VectorNodeTreeObserver const* observer) const {
  return std::find(treeObservers_.begin(), treeObservers_.end(), observer) != treeObservers_.end();
}

void VectorNode::setParentMedia(std::weak_ptr<Parametric const> media) {
  parentMedia_ = std::move(media);
}

std::weak_ptr<Parametric const> VectorNode::parentMedia() const {
  return parentMedia_;
}

void VectorNode::switchThreadsafe(std::weak_ptr<ThreadSafe const> owner) {
  switchThreadsafe(owner, newWalk());
}

void VectorNode::switchThreadsafe(std::weak_ptr<ThreadSafe const> const& owner,
                                  std::uint64_t walk) {
  if (walkStamp_ == walk) {
    return;  // Already bound, with everything below it.
  }
  // Marked before going down, so a shared node is bound once. Without the stamp, a chain of three
  // nodes that each list the next one twice would reach the node below them 2 * 2 * 2 = 8 times.
  walkStamp_ = walk;
  bindProject(owner);
  // Binding tells no one, so the maps and the list cannot change while they are walked.
  for (auto const& [key, parameter] : stringParams_) {
    parameter->switchThreadsafe(owner);
  }
  for (auto const& [key, parameter] : doubleParams_) {
    parameter->switchThreadsafe(owner);
  }
  for (refcount_ptr<VectorNode> const& child : children_) {
    child->switchThreadsafe(owner, walk);
  }
}

bool VectorNode::treeBoundAs(ProjectBound const& owner) const {
  // Held while the walk compares with it.
  std::shared_ptr<ThreadSafe const> const project = owner.projectMutex().lock();
  return project != nullptr && treeBoundTo(owner.projectMutex(), project->mutex(), newWalk());
}

void VectorNode::requireHeldBy(ProjectBound const& holder) const {
  if (!treeBoundAs(holder)) {
    refuseForeign("vector node");
  }
}

bool VectorNode::treeBoundTo(std::weak_ptr<ThreadSafe const> const& project,
                             ReadWriteMutex const* mutex, std::uint64_t walk) const {
  if (walkStamp_ == walk) {
    return true;  // Found bound already, with everything below it.
  }
  // A node bound elsewhere is left unmarked: its own project's writer may be walking it.
  if (!boundTo(project, mutex)) {
    return false;
  }
  auto const bound = [&](auto const& entry) { return entry.second->boundTo(project, mutex); };
  if (!std::all_of(doubleParams_.begin(), doubleParams_.end(), bound) ||
      !std::all_of(stringParams_.begin(), stringParams_.end(), bound)) {
    return false;
  }
  // Marked once the node and its own parameters pass, before its children are checked. The early
  // mark cannot turn a failure into true: the first false stops each `all_of` above it and so ends
  // the walk.
  walkStamp_ = walk;
  return std::all_of(children_.begin(), children_.end(),
                     [&](refcount_ptr<VectorNode> const& child) {
                       return child->treeBoundTo(project, mutex, walk);
                     });
}

bool VectorNode::holds(VectorNode const* node) const {
  return holds(node, newWalk());
}

bool VectorNode::holds(VectorNode const* node, std::uint64_t walk) const {
  if (node == this) {
    return true;
  }
  if (walkStamp_ == walk) {
    return false;  // Already searched below, in vain.
  }
  walkStamp_ = walk;
  return std::any_of(
      children_.begin(), children_.end(),
      [&](refcount_ptr<VectorNode> const& child) { return child->holds(node, walk); });
}

int VectorNode::levelsDownTo() const {
  return levelsDownTo(newWalk());
}

// A node listed nowhere gives 1. One listed both in the root (1) and in a child of the root (2)
// takes the larger and gives 3. The result stays in `walkLevels_`, so a node reached again answers
// without a second climb.
int VectorNode::levelsDownTo(std::uint64_t walk) const {
  if (walkStamp_ != walk) {
    int deepest = 0;
    for (VectorNode const* const parent : listedIn_) {
      deepest = std::max(deepest, parent->levelsDownTo(walk));
    }
    walkStamp_ = walk;
    walkLevels_ = deepest + 1;
  }
  return walkLevels_;
}

int VectorNode::levelsFrom() const {
  return levelsFrom(newWalk());
}

int VectorNode::levelsFrom(std::uint64_t walk) const {
  if (walkStamp_ != walk) {
    int deepest = 0;
    for (refcount_ptr<VectorNode> const& child : children_) {
      deepest = std::max(deepest, child->levelsFrom(walk));
    }
    walkStamp_ = walk;
    walkLevels_ = deepest + 1;
  }
  return walkLevels_;
}

// Visits this node and each node above it once, with `walkChains_` set to the number of ways from
// there down to this node. Take a node listed once in A and twice in B, with A and B each listed
// once in a top node. The first pass counts the entries to wait for: A 1, B 2, top 2. The second
// visits A with 1 chain, B with 2 and the top with 1 + 2 = 3.
template <typename Visit>
void VectorNode::visitUpward(Visit const& visit) {
  countListingsUpward(newWalk());
  walkChains_ = 1;
  visitFrom(visit);
}

void VectorNode::countListingsUpward(std::uint64_t walk) {
  if (walkStamp_ == walk) {
    return;
  }
  walkStamp_ = walk;
  walkLevels_ = 0;
  walkChains_ = 0;
  for (VectorNode* const parent : listedIn_) {
    // The call comes before the increment because a first visit resets the parent's `walkLevels_`
    // to 0 and would wipe the count. In this walk the field holds entries still to come, not
    // levels.
    parent->countListingsUpward(walk);
    ++parent->walkLevels_;
  }
}

template <typename Visit>
void VectorNode::visitFrom(Visit const& visit) {
  visit(*this);
  for (VectorNode* const parent : listedIn_) {
    parent->walkChains_ += walkChains_;
    // Visited once every entry on the way up has passed its chains on.
    if (--parent->walkLevels_ == 0) {
      parent->visitFrom(visit);
    }
  }
}

bool VectorNode::treesTake(std::uint32_t entries) {
  // Each count is within the bound, and so is the number of chains from a node down to this
  // one (each chain carries at least this node's entry), so the products fit 64 bits.
  bool fits = true;
  // Each tree above takes the entries once for each chain: a child of 4 entries adds 12 to a node
  // with 3 chains. The visit goes on after a failure; `fits &&` just skips the sum.
  visitUpward([&](VectorNode const& node) {
    fits = fits && node.treeSize_ + std::uint64_t{entries} * node.walkChains_ <=
                       std::uint64_t{kMaxVectorNodeTreeSize};
  });
  return fits;
}

// A positive `entries` follows a successful `treesTake`, so the sums stay within the bound. A
// negative one takes back what a listing contributes, over the chains as they are now.
void VectorNode::growTrees(std::int64_t entries) {
  visitUpward([&](VectorNode& node) {
    node.treeSize_ = static_cast<std::uint32_t>(node.treeSize_ + entries * node.walkChains_);
  });
}

void VectorNode::forgetRemovedChild(VectorNode const* child) {
  std::erase(removedChildren_, child);
}

template <>
VectorNode::ParameterMap<double>& VectorNode::mapOf<double>() {
  return doubleParams_;
}

template <>
VectorNode::ParameterMap<std::string>& VectorNode::mapOf<std::string>() {
  return stringParams_;
}

template <>
VectorNode::ParameterMap<double> const& VectorNode::mapOf<double>() const {
  return doubleParams_;
}

template <>
VectorNode::ParameterMap<std::string> const& VectorNode::mapOf<std::string>() const {
  return stringParams_;
}

template <typename T>
void VectorNode::addParameter(std::shared_ptr<Parameter<T>> parameter) {
  if (parameter == nullptr) {
    throw OrvantaException("VectorNode::addParameter: null parameter");
  }
  parameter->requireBoundAs(*this, "parameter");
  // `try_emplace` leaves an existing entry alone, and the exchange then puts the new parameter in
  // it. `replaced` keeps the old one alive until it has let go of this node.
  auto [entry, added] = mapOf<T>().try_emplace(parameter->name(), parameter);
  std::shared_ptr<Parameter<T>> replaced;
  if (!added) {
    replaced = std::exchange(entry->second, parameter);
  }
  if (replaced != nullptr && replaced != parameter) {
    replaced->setScalable(nullptr);
  }
  parameter->setScalable(this);
  reportChange();
  for (std::size_t i = 0; i < treeObservers_.size(); ++i) {
    treeObservers_[i]->parameterAdded(this, parameter);
  }
}

template <typename T>
void VectorNode::addValue(std::weak_ptr<ThreadSafe const> owner, std::string const& name,
                          T const& value) {
  // The keyframe at time 0 is set before the parameter is added, so observers told of it find the
  // value in place. An int 3 is stored as 3.0 and is found with `parameter<double>`.
  if constexpr (std::is_same_v<T, std::string>) {
    auto const parameter = std::make_shared<LeftParameter<std::string>>(owner, name, nullptr);
    parameter->setKeyFrame(RationalTime(0), value, RationalTime(0));
    addParameter<std::string>(parameter);
  } else {
    auto const parameter = std::make_shared<InterpolatingParam<double>>(owner, name, this);
    parameter->setKeyFrame(RationalTime(0), static_cast<double>(value), RationalTime(0));
    addParameter<double>(parameter);
  }
}

template <typename T>
std::shared_ptr<Parameter<T>> VectorNode::parameter(std::string const& name) {
  auto const& map = mapOf<T>();
  auto const entry = map.find(name);
  return entry != map.end() ? entry->second : nullptr;
}

template <typename T>
std::shared_ptr<Parameter<T> const> VectorNode::parameter(std::string const& name) const {
  auto const& map = mapOf<T>();
  auto const entry = map.find(name);
  return entry != map.end() ? entry->second : nullptr;
}

std::vector<std::shared_ptr<Parameter<double> const>> VectorNode::doubleParams() const {
  ProjectReadLock lock(projectMutex());
  std::vector<std::shared_ptr<Parameter<double> const>> result;
  result.reserve(doubleParams_.size());
  for (auto const& [key, parameter] : doubleParams_) {
    result.push_back(parameter);
  }
  return result;
}

std::vector<std::shared_ptr<Parameter<std::string> const>> VectorNode::stringParams() const {
  ProjectReadLock lock(projectMutex());
  std::vector<std::shared_ptr<Parameter<std::string> const>> result;
  result.reserve(stringParams_.size());
  for (auto const& [key, parameter] : stringParams_) {
    result.push_back(parameter);
  }
  return result;
}

namespace {

// The parameters of both maps, the text ones first, each in key order.
template <typename Pointer, typename Strings, typename Doubles>
std::vector<Pointer> parametersOf(Strings const& strings, Doubles const& doubles) {
  std::vector<Pointer> result;
  result.reserve(strings.size() + doubles.size());
  for (auto const& [key, parameter] : strings) {
    result.push_back(parameter);
  }
  for (auto const& [key, parameter] : doubles) {
    result.push_back(parameter);
  }
  return result;
}

// A node's time conversion: `convert` through its live parent media, else through its parent
// node, else `unchanged` (a node on its own keeps the time it is given).
template <typename Time, typename Convert>
Time throughParent(std::weak_ptr<Parametric const> const& parentMedia, VectorNode const* parent,
                   Time unchanged, Convert const& convert) {
  // The locked pointer keeps the media alive during the conversion. Media that has ended counts as
  // none; a parent node asked instead makes the same choice, so the climb goes on until live media
  // or a top node is reached.
  if (std::shared_ptr<Parametric const> const media = parentMedia.lock()) {
    return convert(*media);
  }
  if (parent != nullptr) {
    return convert(*parent);
  }
  return unchanged;
}

}  // namespace

std::vector<std::shared_ptr<ParameterInterface const>> VectorNode::parameters() const {
  ProjectReadLock lock(projectMutex());
  return parametersOf<std::shared_ptr<ParameterInterface const>>(stringParams_, doubleParams_);
}

std::vector<std::shared_ptr<ParameterInterface>> VectorNode::parameters() {
  return parametersOf<std::shared_ptr<ParameterInterface>>(stringParams_, doubleParams_);
}

int VectorNode::numParameters() const {
  ProjectReadLock lock(projectMutex());
  return static_cast<int>(doubleParams_.size() + stringParams_.size());
}

std::unique_ptr<Parametric::ParameterVector> VectorNode::parameterVector() const {
  auto result = std::make_unique<ParameterVector>(projectMutex());
  for (auto const& [key, parameter] : stringParams_) {
    result->push_back(parameter);
  }
  for (auto const& [key, parameter] : doubleParams_) {
    result->push_back(parameter);
  }
  return result;
}

RationalTime VectorNode::toParameterTime(ParameterPointer const& parameter,
                                         SafeRational time) const {
  // Held through the whole climb. Each parent node takes the read lock again inside it, so the
  // conversion needs a lock that can be nested.
  ProjectReadLock lock(projectMutex());
  return throughParent(parentMedia_, parent_, RationalTime(time),
                       [&](Parametric const& via) { return via.toParameterTime(parameter, time); });
}

SafeRational VectorNode::fromParameterTime(ParameterPointer const& parameter,
                                           RationalTime time) const {
  ProjectReadLock lock(projectMutex());
  return throughParent(parentMedia_, parent_, time.asRational(), [&](Parametric const& via) {
    return via.fromParameterTime(parameter, time);
  });
}

SafeRational VectorNode::fromGlobalToParametricTime(SafeRational time) const {
  ProjectReadLock lock(projectMutex());
  return throughParent(parentMedia_, parent_, time,
                       [&](Parametric const& via) { return via.fromGlobalToParametricTime(time); });
}

SafeRational VectorNode::clippingFromGlobalToParametricTime(SafeRational time) const {
  return fromGlobalToParametricTime(time);
}

SafeRational VectorNode::rationalScalar() const {
  if (std::shared_ptr<Parametric const> const media = parentMedia_.lock()) {
    return media->rationalScalar();
  }
  return SafeRational(1);
}

std::string VectorNode::description() const {
  ProjectReadLock lock(projectMutex());
  std::string text = "VectorNode: " + kind_ + "\n  Double Parameters: \n";
  for (auto const& [key, parameter] : doubleParams_) {
    text += "    " + parameter->name() + "\n";
  }
  text += "  String Parameters: \n";
  for (auto const& [key, parameter] : stringParams_) {
    text += "    " + parameter->name() + "\n";
  }
  return text;
}

void VectorNode::toStandaloneXML(std::ostream& out) const {
  ProjectReadLock lock(projectMutex());
  XMLOptions options(out);
  XmlElement document(options, 0, "ZoltVectorNode");
  document.attribute("version", kDocumentVersion);
  toXML(options, document.body(), std::string());
}

void VectorNode::xmlName(XMLOptions& options) const {
  options.writeName("VectorNode");
}

void VectorNode::xmlAttributes(XMLOptions& options) const {
  options.attribute("kind", kind_);
  if (!name_.empty()) {
    options.attribute("name", name_);
  }
  options.writeSpacer();
}

void VectorNode::xmlBody(XMLOptions& options, int indentation) const {
  ProjectReadLock lock(projectMutex());
  writeParameters(options, indentation, "DoubleParameters", doubleParams_);
  writeParameters(options, indentation, "StringParameters", stringParams_);
  if (children_.empty()) {
    return;
  }
  XmlElement children(options, indentation, "Children");
  int const inner = children.body();
  // A node listed twice is written twice in full, and the sharing is not recorded. `treeSize_`
  // counts in the same way, once for each chain.
  for (refcount_ptr<VectorNode> const& child : children_) {
    child->toXML(options, inner, std::string());
  }
}

void VectorNode::reportChange() const {
  ObservableForwarding::reportChange();
}

// The member templates are defined in this source, so other sources can link only to the types
// named here. A new value type needs its lines here and, to be stored, its `mapOf`
// specializations.
template void VectorNode::addParameter<double>(std::shared_ptr<Parameter<double>>);
template void VectorNode::addParameter<std::string>(std::shared_ptr<Parameter<std::string>>);
template void VectorNode::addValue<double>(std::weak_ptr<ThreadSafe const>, std::string const&,
                                           double const&);
template void VectorNode::addValue<int>(std::weak_ptr<ThreadSafe const>, std::string const&,
                                        int const&);
template void VectorNode::addValue<std::string>(std::weak_ptr<ThreadSafe const>, std::string const&,
                                                std::string const&);
template std::shared_ptr<Parameter<double>> VectorNode::parameter<double>(std::string const&);
template std::shared_ptr<Parameter<double> const> VectorNode::parameter<double>(
    std::string const&) const;
template std::shared_ptr<Parameter<std::string>> VectorNode::parameter<std::string>(
    std::string const&);
template std::shared_ptr<Parameter<std::string> const> VectorNode::parameter<std::string>(
    std::string const&) const;

template class ParametricHolderImpl<refcount_ptr<VectorNode const>>;

}  // namespace Orvanta
