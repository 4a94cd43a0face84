/*
 * Keeps media entries ordered by start in a balanced tree: entries sit in linked leaves, and inner
 * nodes record for each child its first start and its reach, the furthest end of an entry of
 * positive duration below it. Lookups by start descend along the starts; lookups by time also skip
 * children without reach. Insertions and moves first pass `admits`, so starts stay unique and
 * positive ranges do not overlap. `insert` allocates beforehand and stocks spare nodes, from which
 * `reposition` can later split without allocating. After a change, `refreshAbove` corrects the
 * inner nodes and `rebalance` joins or refills nodes left too small.
 */
#include "orvanta/timeline/TrackMediaTree.h"

#include <algorithm>
#include <stdexcept>

#include "orvanta/foundation/detail/CheckedTime.h"

namespace Orvanta {

namespace {

using detail::MediaTreeNode;

// A node holding fewer is merged with a sibling or refilled from one.
constexpr int kLeafMinimum = MediaTreeNode::kLeafCapacity / 2;
constexpr int kInnerMinimum = MediaTreeNode::kInnerCapacity / 2;

// The first index of `node` whose start is later than `t` (`upperIndex`), or not earlier
// (`lowerIndex`).
int upperIndex(MediaTreeNode const& node, OrvTime t) {
  OrvTime const* const starts = node.starts();
  return static_cast<int>(std::upper_bound(starts, starts + node.count(), t) - starts);
}

int lowerIndex(MediaTreeNode const& node, OrvTime t) {
  OrvTime const* const starts = node.starts();
  return static_cast<int>(std::lower_bound(starts, starts + node.count(), t) - starts);
}

// An entry without positive duration occupies no time: it may lie inside another entry's range,
// yet it still claims its start, which no second entry may share.
bool isPositive(MediaTreeNode const& leaf, int i) {
  return leaf.end(i) > leaf.start(i);
}

// Whether `node` ends the tree: it and each of its ancestors is the last child of its parent.
bool onRightEdge(MediaTreeNode const* node) {
  for (; node->parent() != nullptr; node = node->parent()) {
    if (node->position() != node->parent()->count() - 1) {
      return false;
    }
  }
  return true;
}

// How many of `count` slots of a full node go to the new node on its right when it splits for
// a new slot at `at`: none when the slot is appended at the end of the tree (a track grows at
// its end, and its leaves then stay full), else half.
int movedOnSplit(MediaTreeNode const* node, int at) {
  return at == node->count() && onRightEdge(node) ? 0 : node->count() / 2;
}

}  // namespace

// ---- Copying and moving

TrackMediaTree::TrackMediaTree(TrackMediaTree const& other) : TrackMediaTree() {
  TrackMediaTree copy;
  // Entries arrive in ascending order, so each is an append and splits leave the leaves full. The
  // media are shared, not duplicated. If an insertion throws, `copy` frees what it holds.
  for (auto entry = other.begin(), last = other.end(); entry != last; ++entry) {
    copy.insert(entry.range(), entry->second);
  }
  swap(copy);
}

TrackMediaTree::TrackMediaTree(TrackMediaTree&& other) noexcept {
  swap(other);
}

TrackMediaTree& TrackMediaTree::operator=(TrackMediaTree const& other) {
  if (this != &other) {
    TrackMediaTree copy(other);
    swap(copy);
  }
  return *this;
}

TrackMediaTree& TrackMediaTree::operator=(TrackMediaTree&& other) noexcept {
  if (this != &other) {
    // Releases the old entries at once instead of handing them to `other`, which ends up empty.
    // Without the test above, assigning a tree to itself would empty it.
    clear();
    swap(other);
  }
  return *this;
}

TrackMediaTree::~TrackMediaTree() {
  clear();
}

void TrackMediaTree::swap(TrackMediaTree& other) noexcept {
  std::swap(root_, other.root_);
  std::swap(first_, other.first_);
  std::swap(last_, other.last_);
  std::swap(spareLeaves_, other.spareLeaves_);
  std::swap(spareInners_, other.spareInners_);
  std::swap(size_, other.size_);
  std::swap(levels_, other.levels_);
  std::swap(spareLeafCount_, other.spareLeafCount_);
  std::swap(spareInnerCount_, other.spareInnerCount_);
}

// ---- Walking

TrackMediaTree::const_iterator TrackMediaTree::begin() const noexcept {
  // A tree emptied by `erase` keeps its root leaf; begin and end are then both that leaf at index
  // 0, hence equal.
  return root_ == nullptr ? const_iterator() : const_iterator(first_, 0);
}

TrackMediaTree::const_iterator TrackMediaTree::end() const noexcept {
  return root_ == nullptr ? const_iterator() : const_iterator(last_, last_->count());
}

TrackMediaTree::const_iterator TrackMediaTree::iteratorAt(Place place) const noexcept {
  if (place.leaf == nullptr) {
    return end();
  }
  Place const at = normalized(place);
  return const_iterator(at.leaf, at.index);
}

TrackMediaTree::Place TrackMediaTree::placeOf(const_iterator position) noexcept {
  return Place{const_cast<Node*>(position.leaf_), position.index_};
}

TrackMediaTree::Place TrackMediaTree::normalized(Place place) const noexcept {
  // One past a leaf's last entry and the next leaf's first entry are the same spot in the order.
  // Iterators take the second form, so that they stand on an entry; insertion keeps the first,
  // which appends to the earlier leaf.
  if (place.index == place.leaf->count() && place.leaf->next() != nullptr) {
    return Place{place.leaf->next(), 0};
  }
  return place;
}

// ---- Lookups by start

TrackMediaTree::Node* TrackMediaTree::leafFor(OrvTime start) const noexcept {
  // Needs a root. Follows at each level the last child that starts at or before `start`, or the
  // first child when all start later: with child starts 0, 40 and 80, a `start` of 50 gives
  // `later` 2 and so child 1.
  Node* node = root_;
  while (!node->isLeaf()) {
    int const later = upperIndex(*node, start);
    node = node->child(later == 0 ? 0 : later - 1);
  }
  return node;
}

TrackMediaTree::Place TrackMediaTree::upperPlace(OrvTime start) const noexcept {
  Node* const leaf = leafFor(start);
  return Place{leaf, upperIndex(*leaf, start)};
}

TrackMediaTree::const_iterator TrackMediaTree::find(OrvTime start) const noexcept {
  if (root_ == nullptr) {
    return end();
  }
  Node* const leaf = leafFor(start);
  int const index = lowerIndex(*leaf, start);
  if (index == leaf->count() || leaf->start(index) != start) {
    return end();
  }
  return const_iterator(leaf, index);
}

bool TrackMediaTree::contains(OrvTime start) const noexcept {
  return find(start) != end();
}

TrackMediaTree::size_type TrackMediaTree::count(OrvTime start) const noexcept {
  return contains(start) ? 1 : 0;
}

TrackMediaTree::mapped_type const& TrackMediaTree::at(OrvTime start) const {
  const_iterator const entry = find(start);
  if (entry == end()) {
    throw std::out_of_range("no media starts at that time");
  }
  return entry->second;
}

TrackMediaTree::const_iterator TrackMediaTree::lower_bound(OrvTime start) const noexcept {
  if (root_ == nullptr) {
    return end();
  }
  Node* const leaf = leafFor(start);
  return iteratorAt(Place{leaf, lowerIndex(*leaf, start)});
}

TrackMediaTree::const_iterator TrackMediaTree::upper_bound(OrvTime start) const noexcept {
  if (root_ == nullptr) {
    return end();
  }
  return iteratorAt(upperPlace(start));
}

// ---- Reach

OrvTime TrackMediaTree::furthestEnd() const noexcept {
  if (size_ == 0) {
    return 0;
  }
  // The root's reach covers entries of positive duration alone; one without duration may start
  // after all of them, and it is then the last entry.
  return std::max(root_->reach(), last_->end(last_->count() - 1));
}

// ---- Lookups by time

TrackMediaTree::Place TrackMediaTree::lastPositiveBefore(Place place) noexcept {
  // Looks backwards from just before `place`: first in its leaf, then, climbing, among the earlier
  // siblings of each ancestor. Children without reach are passed over unopened, which spares a
  // walk through long runs of entries without duration.
  Node* node = place.leaf;
  for (int i = place.index; i-- > 0;) {
    if (isPositive(*node, i)) {
      return Place{node, i};
    }
  }
  for (; node->parent() != nullptr; node = node->parent()) {
    Node* const parent = node->parent();
    for (int j = node->position(); j-- > 0;) {
      if (parent->reach(j) != Node::kNoReach) {
        return lastPositiveIn(parent->child(j));
      }
    }
  }
  return Place{};
}

TrackMediaTree::Place TrackMediaTree::firstPositiveFrom(Place place) noexcept {
  Node* node = place.leaf;
  for (int i = place.index; i < node->count(); ++i) {
    if (isPositive(*node, i)) {
      return Place{node, i};
    }
  }
  for (; node->parent() != nullptr; node = node->parent()) {
    Node* const parent = node->parent();
    for (int j = node->position() + 1; j < parent->count(); ++j) {
      if (parent->reach(j) != Node::kNoReach) {
        return firstPositiveIn(parent->child(j));
      }
    }
  }
  return Place{};
}

// Expects a node with a reach: the loops have no bound of their own and rely on a positive entry
// being there, which `lastPositiveBefore` ensures by testing the reach first.
TrackMediaTree::Place TrackMediaTree::lastPositiveIn(Node* node) noexcept {
  while (!node->isLeaf()) {
    int j = node->count() - 1;
    while (node->reach(j) == Node::kNoReach) {
      --j;
    }
    node = node->child(j);
  }
  int i = node->count() - 1;
  while (!isPositive(*node, i)) {
    --i;
  }
  return Place{node, i};
}

TrackMediaTree::Place TrackMediaTree::firstPositiveIn(Node* node) noexcept {
  while (!node->isLeaf()) {
    int j = 0;
    while (node->reach(j) == Node::kNoReach) {
      ++j;
    }
    node = node->child(j);
  }
  int i = 0;
  while (!isPositive(*node, i)) {
    ++i;
  }
  return Place{node, i};
}

// Gives the entry that ends at or holds `t`, then the one that starts at or holds it, with `end()`
// for a missing one. Of entries [0, 10) and [10, 20), time 10 gives both in that order, 15 gives
// the second twice, and 20 gives the second and `end()`.
std::pair<TrackMediaTree::const_iterator, TrackMediaTree::const_iterator> TrackMediaTree::atTime(
    OrvTime t) const noexcept {
  const_iterator const none = end();
  if (size_ == 0) {
    return {none, none};
  }
  Place const later = upperPlace(t);
  if (later.index == 0) {
    // Only the first leaf holds no entry starting at or before `t`: every entry starts later.
    return {none, none};
  }
  Place const at{later.leaf, later.index - 1};
  Node const& leaf = *at.leaf;
  if (leaf.start(at.index) == t) {
    Place const before = lastPositiveBefore(at);
    bool const cut = before.leaf != nullptr && before.leaf->end(before.index) == t;
    return {cut ? iteratorAt(before) : none, iteratorAt(at)};
  }
  // The last entry of positive duration that starts before `t` is the only one that may hold
  // `t` or end there.
  Place const holder = isPositive(leaf, at.index) ? at : lastPositiveBefore(at);
  if (holder.leaf == nullptr) {
    return {none, none};
  }
  OrvTime const end = holder.leaf->end(holder.index);
  if (end > t) {
    return {iteratorAt(holder), iteratorAt(holder)};
  }
  if (end == t) {
    return {iteratorAt(holder), none};
  }
  return {none, none};
}

TrackMediaTree::const_iterator TrackMediaTree::endingAt(OrvTime t) const noexcept {
  if (size_ == 0) {
    return end();
  }
  Node* const leaf = leafFor(t);
  // The lower index leaves out an entry starting at `t`, so an entry without duration at `t` is
  // not reported as ending there.
  Place const before = lastPositiveBefore(Place{leaf, lowerIndex(*leaf, t)});
  if (before.leaf == nullptr || before.leaf->end(before.index) != t) {
    return end();
  }
  return iteratorAt(before);
}

// Finds the earliest entry that the range would overlap, in three steps: before the range's start,
// at it and after it. `withStart` also counts an entry that merely shares the start, even when one
// of the two has no duration. For [5, 15) over [0, 10) and [12, 20) it gives the first, as 10 is
// past 5.
TrackMediaTree::const_iterator TrackMediaTree::firstColliding(Range<OrvTime> const& range,
                                                              bool withStart) const noexcept {
  if (size_ == 0) {
    return end();
  }
  OrvTime const rangeEnd = range.end();
  bool const collides = range.start < rangeEnd;
  if (collides) {
    Node* const leaf = leafFor(range.start);
    Place const before = lastPositiveBefore(Place{leaf, lowerIndex(*leaf, range.start)});
    if (before.leaf != nullptr && before.leaf->end(before.index) > range.start) {
      return iteratorAt(before);
    }
  }
  const_iterator const atStart = find(range.start);
  if (atStart != end() && (withStart || (collides && atStart.rangeEnd() > range.start))) {
    return atStart;
  }
  if (!collides) {
    return end();
  }
  Place const after = firstPositiveFrom(upperPlace(range.start));
  if (after.leaf == nullptr || after.leaf->start(after.index) >= rangeEnd) {
    return end();
  }
  return iteratorAt(after);
}

// Continues from an entry given by `firstColliding` or by this method for the same range and flag.
// For [5, 15) over [0, 10) and [12, 20) it goes from the first to the second, as 12 is below 15,
// and then to `end()`.
TrackMediaTree::const_iterator TrackMediaTree::nextColliding(const_iterator position,
                                                             Range<OrvTime> const& range,
                                                             bool withStart) const noexcept {
  OrvTime const rangeEnd = range.end();
  bool const collides = range.start < rangeEnd;
  OrvTime const start = position->first;
  if (start < range.start) {
    const_iterator const atStart = find(range.start);
    if (atStart != end() && (withStart || (collides && atStart.rangeEnd() > range.start))) {
      return atStart;
    }
  }
  if (!collides) {
    return end();
  }
  Place const after = start < range.start ? firstPositiveFrom(upperPlace(range.start))
                                          : firstPositiveFrom(placeAfter(placeOf(position)));
  if (after.leaf == nullptr || after.leaf->start(after.index) >= rangeEnd) {
    return end();
  }
  return iteratorAt(after);
}

TrackMediaTree::Place TrackMediaTree::placeAfter(Place place) noexcept {
  return Place{place.leaf, place.index + 1};
}

// `later` must be `upperPlace` of the range's start when the tree has entries. `skipped` is the
// entry being moved, compared by address so that it does not block itself, or null for an
// insertion. Ranges may touch: between [0, 10) and [20, 30), [10, 20) is admitted and [10, 21) is
// not.
bool TrackMediaTree::admits(Range<OrvTime> const& range, Place later,
                            Node::Entry const* skipped) const noexcept {
  // Has to come before `range.end()` is computed below, which needs an end that fits.
  if (!detail::endFits(range)) {
    return false;
  }
  if (size_ == 0) {
    return true;
  }
  Place const atStart = placeBefore(later);
  if (atStart.leaf != nullptr && atStart.leaf->start(atStart.index) == range.start &&
      &atStart.leaf->entry(atStart.index) != skipped) {
    return false;
  }
  OrvTime const rangeEnd = range.end();
  if (rangeEnd <= range.start) {
    return true;
  }
  // The last entry of positive duration starting at or before the range's start may reach into
  // it; when that is the entry skipped, those before it end before it starts.
  Place const before = lastPositiveBefore(later);
  if (before.leaf != nullptr && &before.leaf->entry(before.index) != skipped &&
      before.leaf->end(before.index) > range.start) {
    return false;
  }
  Place after = firstPositiveFrom(later);
  if (after.leaf != nullptr && &after.leaf->entry(after.index) == skipped) {
    after = firstPositiveFrom(placeAfter(after));
  }
  return after.leaf == nullptr || after.leaf->start(after.index) >= rangeEnd;
}

TrackMediaTree::Place TrackMediaTree::placeBefore(Place place) noexcept {
  if (place.index > 0) {
    return Place{place.leaf, place.index - 1};
  }
  Node* const previous = place.leaf->previous();
  return previous == nullptr ? Place{} : Place{previous, previous->count() - 1};
}

// ---- Changes

std::pair<TrackMediaTree::const_iterator, bool> TrackMediaTree::insert(
    Range<OrvTime> const& range, std::shared_ptr<Media> media) {
  // The answer tells refusals apart: an equal start gives the entry already there, while a
  // collision or an end that does not fit gives `end()`. Nodes are allocated before entries move,
  // so a failed allocation leaves the entries as they were.
  Place place = root_ == nullptr ? Place{} : upperPlace(range.start);
  if (size_ != 0) {
    Place const atStart = placeBefore(place);
    if (atStart.leaf != nullptr && atStart.leaf->start(atStart.index) == range.start) {
      return {const_iterator(atStart.leaf, atStart.index), false};
    }
  }
  if (!admits(range, place, nullptr)) {
    return {end(), false};
  }
  OrvTime const rangeEnd = range.end();
  if (root_ == nullptr) {
    Node* const leaf = Node::makeLeaf(1);
    root_ = first_ = last_ = leaf;
    levels_ = 1;
    place = Place{leaf, 0};
  }
  Needs const needs = needsOfInsertion(place.leaf);
  if (needs.growRoot) {
    // A small track's sole leaf asks for twice its capacity at each growth instead of starting at
    // full size. Entries keep their indices, so `place` needs nothing but its leaf replaced.
    Node* const grown = Node::makeLeaf(2 * root_->capacity());
    try {
      reserve(needs);
    } catch (...) {
      Node::release(grown);
      throw;
    }
    Node::moveEntries(*root_, 0, root_->count(), *grown, 0);
    Node::release(root_);
    root_ = first_ = last_ = grown;
    place.leaf = grown;
  } else {
    reserve(needs);
  }
  place = insertAt(place, range.start, rangeEnd, std::move(media));
  ++size_;
  return {const_iterator(place.leaf, place.index), true};
}

// Counts, without changing anything, the nodes a split would take: one leaf, an inner node for
// each full ancestor in an unbroken run, and a new root when the run reaches the top.
TrackMediaTree::Needs TrackMediaTree::needsOfInsertion(Node const* leaf) const noexcept {
  Needs needs;
  if (!leaf->isFull()) {
    return needs;
  }
  if (leaf == root_ && leaf->capacity() < Node::kLeafCapacity) {
    needs.growRoot = true;
    return needs;
  }
  needs.leaves = 1;
  Node const* node = leaf->parent();
  while (node != nullptr && node->isFull()) {
    ++needs.inners;
    node = node->parent();
  }
  if (node == nullptr) {
    // A new root.
    ++needs.inners;
  }
  return needs;
}

void TrackMediaTree::reserve(Needs const& needs) {
  // What this insertion takes, and then what a reposition may take: a split at every level of
  // the tree as it will be, and a new root.
  int const levels = levels_ + (needs.inners > levels_ - 1 ? 1 : 0);
  // Splitting a lone full-size leaf takes one leaf and one inner node and makes two levels, so two
  // leaves and three inner nodes are stocked. The leaf and two inner nodes that remain cover a
  // later split of a leaf and the root.
  int const leaves = needs.leaves + (levels >= 2 ? 1 : 0);
  int const inners = needs.inners + (levels >= 2 ? levels : 0);
  while (spareLeafCount_ < leaves) {
    keepSpare(Node::makeLeaf(Node::kLeafCapacity));
  }
  while (spareInnerCount_ < inners) {
    keepSpare(Node::makeInner());
  }
}

// The list must not be empty: `reserve` or `reserveCovers` has to come first.
TrackMediaTree::Node* TrackMediaTree::takeSpare(bool leaf) noexcept {
  Node*& list = leaf ? spareLeaves_ : spareInners_;
  Node* const node = list;
  list = node->next();
  node->setNext(nullptr);
  --(leaf ? spareLeafCount_ : spareInnerCount_);
  return node;
}

void TrackMediaTree::keepSpare(Node* node) noexcept {
  node->detach();
  node->setPrevious(nullptr);
  Node*& list = node->isLeaf() ? spareLeaves_ : spareInners_;
  node->setNext(list);
  list = node;
  ++(node->isLeaf() ? spareLeafCount_ : spareInnerCount_);
}

bool TrackMediaTree::reserveCovers(Node const* leaf) const noexcept {
  Needs const needs = needsOfInsertion(leaf);
  return !needs.growRoot && needs.leaves <= spareLeafCount_ && needs.inners <= spareInnerCount_;
}

// Expects an admitted range and, for a full leaf, enough spares for the splits upwards. Gives back
// where the entry came to lie, which after a split may be the new leaf.
TrackMediaTree::Place TrackMediaTree::insertAt(Place place, OrvTime start, OrvTime end,
                                               std::shared_ptr<Media> media) noexcept {
  Node* const leaf = place.leaf;
  if (!leaf->isFull()) {
    leaf->insertEntry(place.index, start, end, std::move(media));
    refreshAbove(leaf);
    return place;
  }
  Node* const right = takeSpare(true);
  int const moved = movedOnSplit(leaf, place.index);
  int const kept = leaf->count() - moved;
  Node::moveEntries(*leaf, kept, moved, *right, 0);
  right->setPrevious(leaf);
  right->setNext(leaf->next());
  if (leaf->next() != nullptr) {
    leaf->next()->setPrevious(right);
  } else {
    last_ = right;
  }
  leaf->setNext(right);
  // Of eight entries with four moved, index 3 stays left and index 6 becomes index 2 on the right.
  // With none moved the index equals `kept`, and the entry must go to the empty right leaf, as the
  // left is full.
  Place const target = moved != 0 && place.index <= kept ? place : Place{right, place.index - kept};
  target.leaf->insertEntry(target.index, start, end, std::move(media));
  // The entry has to be in before this: the parent's slot for `right` is set when the leaf is
  // inserted and not refreshed afterwards.
  placeSplitOff(leaf, right);
  return target;
}

void TrackMediaTree::insertChild(Node* parent, int i, Node* node) noexcept {
  if (!parent->isFull()) {
    parent->insertChild(i, node);
    refreshAbove(parent);
    return;
  }
  Node* const sibling = takeSpare(false);
  int const moved = movedOnSplit(parent, i);
  int const kept = parent->count() - moved;
  Node::moveChildren(*parent, kept, moved, *sibling, 0);
  if (moved != 0 && i <= kept) {
    parent->insertChild(i, node);
  } else {
    sibling->insertChild(i - kept, node);
  }
  placeSplitOff(parent, sibling);
}

void TrackMediaTree::placeSplitOff(Node* node, Node* sibling) noexcept {
  if (node->parent() == nullptr) {
    Node* const root = takeSpare(false);
    root->insertChild(0, node);
    root->insertChild(1, sibling);
    root_ = root;
    ++levels_;
  } else {
    Node* const parent = node->parent();
    // Refreshed first, since the insertion may split the parent and move `node` elsewhere.
    parent->refreshChild(node->position());
    insertChild(parent, node->position() + 1, sibling);
  }
}

// Stops at the first ancestor whose slot did not change, as nothing above it can differ then.
void TrackMediaTree::refreshAbove(Node* node) noexcept {
  for (Node* parent = node->parent(); parent != nullptr; parent = node->parent()) {
    if (!parent->refreshChild(node->position())) {
      return;
    }
    node = parent;
  }
}

TrackMediaTree::const_iterator TrackMediaTree::erase(const_iterator position) noexcept {
  const_iterator const after = std::next(position);
  bool const last = after == end();
  // Kept by value: rebalancing may move the next entry to another node, and `find` then locates it
  // anew.
  OrvTime const next = last ? 0 : after->first;
  Place const place = placeOf(position);
  // Held until the tree is whole again: letting go of the media may run its destructor.
  std::shared_ptr<Media> const media = place.leaf->removeEntry(place.index);
  --size_;
  refreshAbove(place.leaf);
  if (place.leaf == root_ || place.leaf->count() >= kLeafMinimum) {
    return iteratorAt(place);
  }
  rebalance(place.leaf);
  return last ? end() : find(next);
}

TrackMediaTree::size_type TrackMediaTree::erase(OrvTime start) noexcept {
  const_iterator const entry = find(start);
  if (entry == end()) {
    return 0;
  }
  erase(entry);
  return 1;
}

// Changes an entry's range without allocating, so it can be `noexcept`. `position` must stand on
// an entry. A refusal leaves the tree untouched; after a move out of order, iterators taken
// earlier may point at other entries.
std::pair<TrackMediaTree::const_iterator, bool> TrackMediaTree::reposition(
    const_iterator position, Range<OrvTime> const& range) noexcept {
  if (!admits(range, upperPlace(range.start), &*position)) {
    return {position, false};
  }
  OrvTime const oldStart = position->first;
  OrvTime const rangeEnd = range.end();
  Place const place = placeOf(position);
  // Strictly between its neighbours the entry can keep its index: among starts 0, 10 and 20,
  // moving 10 to 15 stays in place, moving it to 25 does not.
  bool const inPlace = range.start == oldStart ||
                       ((position == begin() || std::prev(position)->first < range.start) &&
                        (std::next(position) == end() || range.start < std::next(position)->first));
  if (inPlace) {
    place.leaf->rekeyEntry(place.index, range.start, rangeEnd);
    refreshAbove(place.leaf);
    return {position, true};
  }
  // Out of its leaf's order: taken out, then put where it belongs. Its leaf keeps its place in
  // the tree meanwhile, even when emptied, and has room for what passes along the leaves.
  Node* const left = place.leaf;
  std::shared_ptr<Media> media = left->removeEntry(place.index);
  refreshAbove(left);
  Place const target = upperPlace(range.start);
  if (!target.leaf->isFull() || reserveCovers(target.leaf)) {
    insertAt(target, range.start, rangeEnd, std::move(media));
  } else {
    // The free slot lies on the side the entry came from, so an entry moved to a later start
    // pushes others towards the front.
    shiftInto(target, range.start > oldStart, range.start, rangeEnd, std::move(media));
  }
  // Waits until now because merging `left` earlier could have closed the free slot that
  // `shiftInto` relies on.
  rebalance(left);
  return {find(range.start), true};
}

// Hands one entry from leaf to leaf until a leaf has room. The leaf that `reposition` took the
// entry from does, so the walk ends there at the latest.
void TrackMediaTree::shiftInto(Place place, bool towardsFront, OrvTime start, OrvTime end,
                               std::shared_ptr<Media> media) noexcept {
  Node* leaf = place.leaf;
  int index = place.index;
  while (leaf->isFull()) {
    if (towardsFront) {
      if (index != 0) {
        OrvTime const firstStart = leaf->start(0);
        OrvTime const firstEnd = leaf->end(0);
        std::shared_ptr<Media> first = leaf->removeEntry(0);
        // One less, because removing the first entry shifted the rest. A full leaf with starts 10,
        // 20, 30 and 40 that takes 25 at index 2 becomes 20, 25, 30, 40 and passes 10 on.
        leaf->insertEntry(index - 1, start, end, std::move(media));
        refreshAbove(leaf);
        start = firstStart;
        end = firstEnd;
        media = std::move(first);
      }
      leaf = leaf->previous();
      index = leaf->count();
    } else {
      int const last = leaf->count() - 1;
      if (index != leaf->count()) {
        OrvTime const lastStart = leaf->start(last);
        OrvTime const lastEnd = leaf->end(last);
        std::shared_ptr<Media> taken = leaf->removeEntry(last);
        leaf->insertEntry(index, start, end, std::move(media));
        refreshAbove(leaf);
        start = lastStart;
        end = lastEnd;
        media = std::move(taken);
      }
      leaf = leaf->next();
      index = 0;
    }
  }
  leaf->insertEntry(index, start, end, std::move(media));
  refreshAbove(leaf);
}

// Works upwards from a node that lost something. Joining two nodes takes a child from the parent,
// which may then be too small itself; refilling leaves the parent's count alone and so ends the
// work.
void TrackMediaTree::rebalance(Node* node) noexcept {
  while (node != root_) {
    int const minimum = node->isLeaf() ? kLeafMinimum : kInnerMinimum;
    if (node->count() >= minimum) {
      return;
    }
    Node* const parent = node->parent();
    if (parent->count() == 1) {
      // No sibling (the last node of a level the tree grew at its end may have none): the
      // parent first joins or refills from one of its own, or hands the root to `node`.
      rebalance(parent);
      // By now `node` may have another parent or siblings, or be the root, so everything is read
      // again.
      continue;
    }
    int const position = node->position();
    Node* const left = position > 0 ? parent->child(position - 1) : nullptr;
    Node* const right = position + 1 < parent->count() ? parent->child(position + 1) : nullptr;
    int const capacity = node->capacity();
    if (left != nullptr && left->count() + node->count() <= capacity) {
      merge(left, node);
    } else if (right != nullptr && node->count() + right->count() <= capacity) {
      merge(node, right);
    } else {
      // A sibling too full to merge with lends half the difference.
      bool const fromLeft =
          left != nullptr && (right == nullptr || left->count() >= right->count());
      Node* const lender = fromLeft ? left : right;
      // With a capacity of 16, say, a node of 3 beside one of 14 cannot merge; (14 - 3) / 2 lends
      // 5 and leaves 8 and 9.
      int const lent = std::max(1, (lender->count() - node->count()) / 2);
      if (node->isLeaf()) {
        if (fromLeft) {
          Node::moveEntries(*lender, lender->count() - lent, lent, *node, 0);
        } else {
          Node::moveEntries(*lender, 0, lent, *node, node->count());
        }
      } else if (fromLeft) {
        Node::moveChildren(*lender, lender->count() - lent, lent, *node, 0);
      } else {
        Node::moveChildren(*lender, 0, lent, *node, node->count());
      }
      parent->refreshChild(lender->position());
      parent->refreshChild(node->position());
      refreshAbove(parent);
      return;
    }
    // The merge may have retired `node`, so the climb goes on from the parent read before it.
    node = parent;
  }
  // A root with one child hands the root over to it.
  while (!root_->isLeaf() && root_->count() == 1) {
    Node* const old = root_;
    root_ = old->child(0);
    // Done before `old` is stocked as an empty spare. The loop repeats, as the new root may also
    // have a single child.
    root_->detach();
    old->removeChild(0);
    keepSpare(old);
    --levels_;
  }
}

// Empties `right` into `left`, which keeps its place, so `first_` stays valid and `last_` alone
// may need to change.
void TrackMediaTree::merge(Node* left, Node* right) noexcept {
  Node* const parent = left->parent();
  if (left->isLeaf()) {
    Node::moveEntries(*right, 0, right->count(), *left, left->count());
    left->setNext(right->next());
    if (right->next() != nullptr) {
      right->next()->setPrevious(left);
    } else {
      last_ = left;
    }
  } else {
    Node::moveChildren(*right, 0, right->count(), *left, left->count());
  }
  // Comes before `keepSpare`, which detaches `right` from the parent in which its position is
  // looked up.
  parent->removeChild(right->position());
  parent->refreshChild(left->position());
  refreshAbove(parent);
  keepSpare(right);
}

void TrackMediaTree::clear() noexcept {
  if (root_ != nullptr) {
    releaseBelow(root_);
  }
  releaseSpares();
  root_ = first_ = last_ = nullptr;
  size_ = 0;
  levels_ = 0;
}

// Children go first, as they can no longer be reached through a node once it is released.
void TrackMediaTree::releaseBelow(Node* node) noexcept {
  if (!node->isLeaf()) {
    for (int i = 0; i < node->count(); ++i) {
      releaseBelow(node->child(i));
    }
  }
  Node::release(node);
}

void TrackMediaTree::releaseSpares() noexcept {
  for (Node** list : {&spareLeaves_, &spareInners_}) {
    while (*list != nullptr) {
      Node* const node = *list;
      *list = node->next();
      Node::release(node);
    }
  }
  spareLeafCount_ = 0;
  spareInnerCount_ = 0;
}

}  // namespace Orvanta
