#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/model/ObservableForwarding.h"
#include "orvanta/model/ProjectBound.h"
#include "orvanta/model/ProjectHeld.h"
#include "orvanta/model/RefCounter.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/model/XMLable.h"
#include "orvanta/model/refcount_ptr.h"
#include "orvanta/parameters/Parameter.h"
#include "orvanta/parameters/ParametricHolderImpl.h"
#include "orvanta/parameters/ProjectParametric.h"

namespace Orvanta {

class VectorNodeTreeObserver;

// How many nodes a chain from a root down to a leaf may hold, the root and the leaf counted: a
// root alone is 1 level, a root with children 2. `addChild` and `insertChild` refuse a child that
// would make any chain through it longer, so that writing, copying and letting go of a tree
// recurse no deeper than that. Each node is two elements of the document: with groups nested to
// their limit (`kMaxGroupNesting`) around the callout, the document stays within the 256 levels
// of elements that common XML readers take by default.
inline constexpr int kMaxVectorNodeNesting = 32;

// How many entries the tree from a node may expand to: the node itself and, for each entry of
// its children list, every entry the child's tree expands to, so that a node listed twice counts
// twice with all below it. That is how many "VectorNode" elements the tree's document holds and
// how many nodes a copy of it is made of. `addChild` and `insertChild` refuse a child that would
// make the tree of the parent, or of any node above it, expand to more, so that a tree whose
// nodes are listed many times at many levels (twice at each of 20 levels expands to over a
// million) cannot outgrow what writing and copying it can afford. A drawing holds far fewer.
inline constexpr int kMaxVectorNodeTreeSize = 1'000'000;

// One node of the tree of vector shapes a callout is drawn from: a shape, a text area or a
// group. A node has a kind (free text naming what it draws: "rect", "textarea", "g", ...), an
// optional name, keyframed double and text parameters kept by name (byte order), an ordered
// list of children, a plain link to the node that last took it as a child, and a weak link to
// the object that draws the tree (set on the root by its owner, a callout).
//
// Nodes are shared by intrusive counting (`refcount_ptr`): `create`, `clone` and the factory
// hand out a plain pointer to a node nobody holds yet (count 0); the first `refcount_ptr`, or a
// parent's children list, takes the first reference, and the last release deletes the node.
// Hold a `refcount_ptr` to a new node before passing it to code that may take and drop one.
//
// Structure rules:
//   - a node may be listed more than once, and in several parents (the parent link names the
//     last one); a node can never be its own descendant: `addChild` refuses a child that is the
//     node or contains it, and a null child, changing nothing;
//   - no chain of nodes is longer than `kMaxVectorNodeNesting`, counted through every list that
//     holds a node, not only through its parent link;
//   - no node's tree expands to more than `kMaxVectorNodeTreeSize` entries. Each node keeps the
//     entries its tree expands to, brought up to date through every node above it when a child
//     is added or taken out, so that the bound is checked without walking the entries;
//   - what a node takes in is bound to its project, at any depth: `addChild` refuses a child
//     whose tree holds a node or a parameter of another project (or of none), `addParameter` a
//     parameter of one (`switchThreadsafe` moves a tree with its parameters, whole);
//   - a removed child goes on naming its last parent, and a parent link is cleared when the
//     parent dies, so a link never names a dead node;
//   - adding a child or a parameter reports a change of this node and then tells this node's
//     tree observers (`childAdded`, `parameterAdded`), in the order they were attached; removing
//     a child reports no change but tells them (`childRemoved`) once the child has left this
//     node's list altogether. Observers of a node hear of that node's own changes only.
//
// A parameter held by a node consults the node's time scalar (`rationalScalar`); the node lets
// go of them when it dies or replaces one. The node's parameters convert time through the
// node's parent media when it has a live one, else through its parent node, else unchanged.
//
// Written as a "VectorNode" element with the kind and the name (when there is one), then its
// double parameters, its text parameters and its children, each block only when not empty:
//
//   <VectorNode id="1" kind="rect" name="frame"  >
//    <DoubleParameters>
//     <InterpolatingParam id="2" interp="linr" value="30"  name="width"/>
//    </DoubleParameters>
//    <Children>
//     <VectorNode id="3" kind="g"  />
//    </Children>
//   </VectorNode>
//
// The kind, the name and the parameter keys are escaped as attribute text.
//
// Locking: the operations marked "read-locked" hold the owner project's read lock for their
// duration (and throw `DanglingWeakPtrException<ThreadSafe const>` when the project is gone);
// the others take none. Changes run under the project's write lock, which the commands that
// add and remove children hold. References may be taken and dropped on any thread.
class ORVANTA_EXPORT VectorNode : public virtual RefCounter,
                                  public ObservableForwarding,
                                  public XMLable,
                                  public ProjectParametric<VectorNode>,
                                  public ProjectBound,
                                  public ProjectHeld {
 public:
  using Children = std::vector<refcount_ptr<VectorNode>>;
  using ConstChildren = std::vector<refcount_ptr<VectorNode const>>;
  template <typename T>
  using ParameterMap = std::map<std::string, std::shared_ptr<Parameter<T>>>;

  // ---- Creation: each returns a node of count 0 (see above)

  // A node of `kind` with no name, bound to `owner`. With a parent, the parent's `addChild`
  // takes it before this returns (its list holds the first reference, its observers and tree
  // observers hear of it).
  static VectorNode* create(std::weak_ptr<ThreadSafe const> owner, std::string const& kind,
                            VectorNode* parent);
  // A root node of `kind` named `name`, bound to `owner`.
  [[nodiscard]] static VectorNode* create(std::weak_ptr<ThreadSafe const> owner,
                                          std::string const& kind, std::string const& name);

  // A deep copy: the same owner, kind and name, clones of the parameters and copies of the
  // children, with no parent, parent media, observers or tree observers. A node listed several
  // times below, in one list or in several, is copied once and its copy listed as often, so
  // that the copy has the same shape and costs what the distinct nodes cost, not what their
  // entries expand to. Read-locked (the whole copy, each node's own lock as well).
  [[nodiscard]] VectorNode* clone() const;

  // ---- Structure

  // Appends `child` (one more reference), makes this node its parent, reports a change and
  // tells the tree observers `childAdded`. Throws `OrvantaException` "VectorNode::addChild:
  // null child" for a null child, "vector node child doesn't belong to project" when `child`,
  // a node below it or a parameter of any of them is not bound to this node's project
  // (`treeBoundAs`), "VectorNode::addChild: a node cannot be its own descendant" when `child` is
  // this node or holds it below, "vector nodes nested too deeply" when a chain from a root above
  // this node down through `child` would hold more than `kMaxVectorNodeNesting` nodes, and
  // "vector node tree too large" when the tree of this node or of a node above it would expand
  // to more than `kMaxVectorNodeTreeSize` entries, changing nothing. The checks visit each node
  // above this one, and each below `child`, once.
  void addChild(VectorNode* child);
  // Puts `child` at `index` of the list (0 to the number of children), as `addChild` puts it at
  // the end: the undo of a removal gives a child back the place it had. Refuses what
  // `addChild` refuses, and an index past the end with `IndexException`, changing nothing.
  void insertChild(VectorNode* child, std::size_t index);
  // Takes the first entry of `child` out of the list and returns `child`; the pointer stays
  // valid only while somebody else holds a reference. The child keeps naming this node as its
  // parent. No change is reported; once the child is no longer listed here, the tree
  // observers are told `childRemoved` (while the child is still alive). Throws
  // `std::runtime_error` "VectorNode::removeChild: child doesn't exist" when it is not listed,
  // changing nothing. Allocates nothing (what it needs was made when the child was added).
  VectorNode* removeChild(VectorNode const* child);
  // The same for the last entry of `child`, the one `addChild` appended: the undo of an
  // addition takes out what it added, also when the child is listed before it.
  VectorNode* removeLastChild(VectorNode const* child);
  // The index of the first entry of `child`, the one `removeChild` takes out; the number of
  // children when it is not listed. Read-locked.
  std::size_t childIndex(VectorNode const* child) const;
  // The parent link: the node whose list last took this one; null for a root or when that
  // node died. The const form is read-locked.
  VectorNode* parent();
  VectorNode const* parent() const;
  // The children in list order: the list itself, or (read-locked) a copy holding a reference
  // to each.
  Children const& children();
  ConstChildren children() const;
  // What the node draws; read-locked.
  std::string const& kind() const;
  // The name; empty when the node was made without one.
  std::string name() const;

  // Appends `observer` to the tree observers (a second time if already there); not owned.
  void attachTreeObserver(VectorNodeTreeObserver* observer) const;
  // Removes every entry of `observer`.
  void detachTreeObserver(VectorNodeTreeObserver* observer) const;
  // Whether `observer` is among the tree observers. No lock, like the two above.
  bool hasTreeObserver(VectorNodeTreeObserver const* observer) const;

  // The object that draws the tree, set on the root by its owner (a callout sets itself; an
  // empty pointer clears it). Held weakly; the node asks it for its time conversions and its
  // time scalar while it lives.
  void setParentMedia(std::weak_ptr<Parametric const> media);
  std::weak_ptr<Parametric const> parentMedia() const;

  // Whether this node, every node below it and each parameter of any of them are bound to the
  // live project that `owner` is bound to (`ProjectBound::boundTo` its lock): what a tree of
  // another project's nodes or parameters, at any depth, is not. Run by whoever writes the tree,
  // as the structure edits are: visits each node once, however often it is listed, never
  // marks a node bound elsewhere, and allocates nothing.
  bool treeBoundAs(ProjectBound const& owner) const;
  // Returns when `treeBoundAs(holder)`; otherwise throws `OrvantaException` "vector node doesn't
  // belong to project": the check of an attribute that would hold the tree.
  void requireHeldBy(ProjectBound const& holder) const override;

  // Binds the node, each of its parameters (with the keyframes they store, see
  // `ParameterInterface::switchThreadsafe`) and each child's subtree to `owner`. Run by whoever
  // writes the tree (under the write lock, or on a tree no one else sees yet). Visits each node
  // once, however often it is listed, and allocates nothing.
  void switchThreadsafe(std::weak_ptr<ThreadSafe const> owner);

  // ---- Parameters; T is double or std::string

  // Stores `parameter` under its current name in the map of its type, replacing (and letting
  // go of) one stored under that name, makes this node its scalable, reports a change and tells
  // the tree observers `parameterAdded`. Throws `OrvantaException` "VectorNode::addParameter:
  // null parameter" for a null parameter and "parameter doesn't belong to project" for one not
  // bound to this node's live project, changing nothing.
  template <typename T>
  void addParameter(std::shared_ptr<Parameter<T>> parameter);
  // A new parameter named `name`, bound to `owner`, holding `value` from time 0 (one keyframe,
  // no lead-in), added with `addParameter`: an interpolating double parameter for a double or
  // an int (converted), a step text parameter for a text. A value its keyframe refuses throws
  // before anything changes.
  template <typename T>
  void addValue(std::weak_ptr<ThreadSafe const> owner, std::string const& name, T const& value);
  // The parameter stored under `name` in the map of type T; empty when there is none.
  template <typename T>
  std::shared_ptr<Parameter<T>> parameter(std::string const& name);
  template <typename T>
  std::shared_ptr<Parameter<T> const> parameter(std::string const& name) const;

  // The maps themselves.
  ParameterMap<double> const& doubleParamMap() const { return doubleParams_; }
  ParameterMap<std::string> const& stringParamMap() const { return stringParams_; }
  // The double (text) parameters in name order; read-locked.
  std::vector<std::shared_ptr<Parameter<double> const>> doubleParams() const;
  std::vector<std::shared_ptr<Parameter<std::string> const>> stringParams() const;
  // Every text parameter in name order, then every double parameter in name order; the const
  // form is read-locked.
  std::vector<std::shared_ptr<ParameterInterface const>> parameters() const;
  std::vector<std::shared_ptr<ParameterInterface>> parameters();

  // ---- Parametric; the node's own parameters only, read-locked

  int numParameters() const override;
  // The parameters in the order of `parameters`, holding the read lock while the vector lives.
  std::unique_ptr<ParameterVector> parameterVector() const override;

  // Through the live parent media, else the parent node, else unchanged. Read-locked, also
  // while the parent is asked.
  using Parametric::fromParameterTime;
  using Parametric::toParameterTime;
  RationalTime toParameterTime(ParameterPointer const& parameter, SafeRational time) const override;
  SafeRational fromParameterTime(ParameterPointer const& parameter,
                                 RationalTime time) const override;
  SafeRational fromGlobalToParametricTime(SafeRational time) const override;
  // `fromGlobalToParametricTime`.
  SafeRational clippingFromGlobalToParametricTime(SafeRational time) const override;
  // The live parent media's scalar, else 1 (the parent node is not asked). No lock.
  SafeRational rationalScalar() const override;

  // ---- Text

  // Read-locked; lines ending with "\n" (each heading ends with a blank after its colon):
  //   VectorNode: <kind>
  //     Double Parameters:
  //       <name of each double parameter, in name order>
  //     String Parameters:
  //       <name of each text parameter>
  std::string description() const;

  // Writes the tree as a document of its own, read-locked for the whole of it:
  //   <ZoltVectorNode version="2.0">
  //    <VectorNode id="1" ... (the node at indentation 1, identifiers from 1)
  //   </ZoltVectorNode>
  void toStandaloneXML(std::ostream& out) const;

  // ---- XML (see above); the body is read-locked

  void xmlName(XMLOptions& options) const override;
  void xmlAttributes(XMLOptions& options) const override;
  void xmlBody(XMLOptions& options, int indentation) const override;

 private:
  struct Deleter {
    void operator()(VectorNode* node) const;
  };
  using Owned = std::unique_ptr<VectorNode, Deleter>;

  // Each node of a tree being copied to its copy.
  using Copies = std::unordered_map<VectorNode const*, VectorNode*>;

  VectorNode(std::weak_ptr<ThreadSafe const> owner, std::string kind, std::string name);
  // Deleted by the last release only. Clears the parent link of every node that still names
  // this one and lets go of the parameters.
  ~VectorNode() override;

  // Run only by whoever writes the tree: under the write lock, or on a copy no one else sees yet
  // (`clone`). Each walk visits every node it reaches once, however often the node is listed,
  // and needs no memory: it marks the nodes it has visited with a stamp of its own
  // (`walkStamp_`, `walkLevels_`), so that a node listed twice at each of many levels costs no
  // more than a chain.
  //
  // Whether `node` is this node or lies below it.
  bool holds(VectorNode const* node) const;
  bool holds(VectorNode const* node, std::uint64_t walk) const;
  // The nodes of the longest chain from a root down to this node, both counted.
  int levelsDownTo() const;
  int levelsDownTo(std::uint64_t walk) const;
  // The nodes of the longest chain from this node down to a leaf, both counted.
  int levelsFrom() const;
  int levelsFrom(std::uint64_t walk) const;
  // Whether the trees of this node and of every node above it stay within
  // `kMaxVectorNodeTreeSize` with `entries` more entries below this node.
  bool treesTake(std::uint32_t entries);
  // Brings the entries of this node's tree and of each tree above it up to date with `entries`
  // more (fewer, when negative) below this node; allocates nothing.
  void growTrees(std::int64_t entries);
  // Calls `visit` with this node and each node above it, once each, a node only after every
  // node of its list that lies on the way up from this one, so that `walkChains_` then holds
  // the number of chains from the visited node down to this one. Its recursion is as deep as
  // the longest chain above this node; it allocates nothing.
  template <typename Visit>
  void visitUpward(Visit const& visit);
  // Stamps this node and each node above it for `walk`, counting in `walkLevels_` the entries of
  // its list that hold nodes on the way up, and clearing `walkChains_`.
  void countListingsUpward(std::uint64_t walk);
  // `visitUpward` from a node whose `walkChains_` is complete.
  template <typename Visit>
  void visitFrom(Visit const& visit);
  // `clone`, listing the copy already made of a node copied before (named in `copies`, which
  // the copies made here join). Read-locked.
  Owned copyTree(Copies& copies) const;
  // `treeBoundAs` for the live `project` (held by the caller) whose lock is `mutex`, skipping the
  // nodes this walk has found bound already.
  bool treeBoundTo(std::weak_ptr<ThreadSafe const> const& project, ReadWriteMutex const* mutex,
                   std::uint64_t walk) const;
  // `switchThreadsafe`, skipping the nodes this walk has bound already.
  void switchThreadsafe(std::weak_ptr<ThreadSafe const> const& owner, std::uint64_t walk);
  // Forgets `child` as a node removed from this one's list.
  void forgetRemovedChild(VectorNode const* child);
  // Takes `entry` out of the list (see `removeChild`) and returns its node.
  VectorNode* removeEntry(Children::iterator entry);

  template <typename T>
  ParameterMap<T>& mapOf();
  template <typename T>
  ParameterMap<T> const& mapOf() const;

  // The report of a change of this node (`ObservableForwarding::reportChange()`).
  void reportChange() const;

  std::string const kind_;
  std::string const name_;
  ParameterMap<double> doubleParams_;
  ParameterMap<std::string> stringParams_;
  Children children_;
  VectorNode* parent_ = nullptr;
  // Every node whose list holds this one, once per entry; what the nesting limit counts
  // through.
  std::vector<VectorNode*> listedIn_;
  // The last walk that visited this node, and the levels it found here (see `levelsDownTo`,
  // `levelsFrom`) or, for a walk up (`visitUpward`), the entries of its list still to be
  // visited and the chains from it down to where the walk began. Only those walks read and
  // write them; readers never look at them.
  mutable std::uint64_t walkStamp_ = 0;
  mutable int walkLevels_ = 0;
  // The entries this node's tree expands to: 1 and, for each entry of the list, the child's.
  // Never more than `kMaxVectorNodeTreeSize`, so that a product of two counts fits 64 bits.
  std::uint32_t treeSize_ = 1;
  mutable std::uint32_t walkChains_ = 0;
  // Removed children that still name this node as their parent (their links are cleared when
  // this node dies), with room for every listed child as well.
  std::vector<VectorNode*> removedChildren_;
  mutable std::vector<VectorNodeTreeObserver*> treeObservers_;
  std::weak_ptr<Parametric const> parentMedia_;
};

extern template ORVANTA_EXPORT void VectorNode::addParameter<double>(
    std::shared_ptr<Parameter<double>>);
extern template ORVANTA_EXPORT void VectorNode::addParameter<std::string>(
    std::shared_ptr<Parameter<std::string>>);
extern template ORVANTA_EXPORT void VectorNode::addValue<double>(std::weak_ptr<ThreadSafe const>,
                                                                 std::string const&, double const&);
extern template ORVANTA_EXPORT void VectorNode::addValue<int>(std::weak_ptr<ThreadSafe const>,
                                                              std::string const&, int const&);
extern template ORVANTA_EXPORT void VectorNode::addValue<std::string>(
    std::weak_ptr<ThreadSafe const>, std::string const&, std::string const&);
extern template ORVANTA_EXPORT std::shared_ptr<Parameter<double>> VectorNode::parameter<double>(
    std::string const&);
extern template ORVANTA_EXPORT std::shared_ptr<Parameter<double> const>
VectorNode::parameter<double>(std::string const&) const;
extern template ORVANTA_EXPORT std::shared_ptr<Parameter<std::string>>
VectorNode::parameter<std::string>(std::string const&);
extern template ORVANTA_EXPORT std::shared_ptr<Parameter<std::string> const>
VectorNode::parameter<std::string>(std::string const&) const;

// The holder of a node through which a clone's parameter is reached
// (`Parametric::findCloneEquivalentParameter`).
extern template class ORVANTA_EXPORT ParametricHolderImpl<refcount_ptr<VectorNode const>>;

}  // namespace Orvanta
