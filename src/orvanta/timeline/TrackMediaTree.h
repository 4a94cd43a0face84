#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/detail/WrappingInt64.h"
#include "orvanta/timeline/detail/MediaTreeNode.h"

namespace Orvanta {

class Media;

// A track's media by start time: each entry a media's track range and the media, under the
// range's start. It holds what a track's invariants allow and refuses the rest:
//   - at most one entry starts at any time;
//   - no two entries collide: two ranges collide when their intersection is longer than 0, so
//     touching ranges do not, and a range of duration 0 collides with nothing (it still takes
//     its start); a range of negative duration is as empty as one of duration 0;
//   - every range ends within 64-bit time.
// So at most one entry of positive duration holds any time, and entries of duration 0 may lie
// inside it.
//
// A B-tree: the entries lie side by side in leaves of up to 64 (a lone small leaf while there
// are few), linked in start order, so a walk or the last steps of a lookup read a few cache
// lines; each inner node keeps, for each child, its first start and the greatest end of the
// entries of positive duration below it. So each lookup below takes logarithmic time (plus
// what it hands back), however many entries of duration 0 lie between, and an insertion, a
// removal or a reposition anywhere takes logarithmic time too.
//
// Iterators are bidirectional and read like those of a `std::map<OrvTime,
// std::shared_ptr<Media>>`: `->first` is the start, `->second` the media; `range()` gives the
// entry's range. Entries are read-only through them. Any change (insertion, removal,
// reposition, clearing, assignment) invalidates every iterator into the tree.
//
// Failures: an insertion makes every node it needs before it changes anything; when it cannot,
// it throws `std::bad_alloc` and the tree is as it was. Removals and repositions never allocate
// and never throw, so undoing what was done never fails for want of memory: the nodes a removal
// empties are kept for later insertions, and the tree keeps in reserve the nodes a reposition
// may need to split (each insertion tops the reserve up; with it spent, a reposition makes room
// by passing entries along the full leaves towards the one it left).
//
// Not synchronised: reads change nothing, so any number of threads may read at once while none
// changes the tree. A track reads it under the project's read lock and changes it under the
// write lock.
class ORVANTA_EXPORT TrackMediaTree {
 public:
  using key_type = OrvTime;
  using mapped_type = std::shared_ptr<Media>;
  using value_type = std::pair<OrvTime const, std::shared_ptr<Media>>;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = value_type const&;
  using const_reference = value_type const&;
  using pointer = value_type const*;
  using const_pointer = value_type const*;

  class const_iterator;
  using iterator = const_iterator;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;
  using reverse_iterator = const_reverse_iterator;

  // Empty; allocates nothing.
  TrackMediaTree() noexcept = default;
  // The same entries (the same media objects) in a tree of its own; throws `std::bad_alloc`.
  TrackMediaTree(TrackMediaTree const& other);
  // Takes the other's entries and nodes, leaving it empty.
  TrackMediaTree(TrackMediaTree&& other) noexcept;
  // Holds a copy of the other's entries, or else (`std::bad_alloc`) stays as it was.
  TrackMediaTree& operator=(TrackMediaTree const& other);
  TrackMediaTree& operator=(TrackMediaTree&& other) noexcept;
  ~TrackMediaTree();
  void swap(TrackMediaTree& other) noexcept;

  // ---- Walking, in start order

  const_iterator begin() const noexcept;
  const_iterator end() const noexcept;
  const_iterator cbegin() const noexcept;
  const_iterator cend() const noexcept;
  const_reverse_iterator rbegin() const noexcept;
  const_reverse_iterator rend() const noexcept;
  const_reverse_iterator crbegin() const noexcept;
  const_reverse_iterator crend() const noexcept;

  size_type size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }

  // ---- Lookups by start

  // The entry starting at `start`, or the end.
  const_iterator find(OrvTime start) const noexcept;
  bool contains(OrvTime start) const noexcept;
  // 1 or 0.
  size_type count(OrvTime start) const noexcept;
  // The media starting at `start`; throws `std::out_of_range` when none does.
  mapped_type const& at(OrvTime start) const;
  // The first entry starting at `start` or later (`lower_bound`), or later than `start`
  // (`upper_bound`); the end when there is none.
  const_iterator lower_bound(OrvTime start) const noexcept;
  const_iterator upper_bound(OrvTime start) const noexcept;

  // ---- Reach

  // The furthest end of the entries: the greatest end of an entry of positive duration, or the
  // last entry's end when that lies further (an entry of duration 0 after every longer one). An
  // entry of duration 0 inside a longer one does not shorten it. Without entries, 0.
  OrvTime furthestEnd() const noexcept;

  // ---- Lookups by time; each answers the end for "none"

  // The entries at `t`: (e, e) when `t` lies strictly inside e; at a cut, `first` the entry
  // of positive duration that ends at `t` and `second` the one that starts there (of any
  // duration); each the end where there is none, so (end, end) in a gap, before the first
  // entry and after the last. An entry of duration 0 at `t` counts as starting there (and then
  // `first` is only an entry that ends at `t`); one that lies before `t` inside a longer entry
  // does not hide that entry.
  std::pair<const_iterator, const_iterator> atTime(OrvTime t) const noexcept;
  // The entry of positive duration that starts before `t` and ends at `t`: the left neighbour
  // of a media starting at `t`, entries of duration 0 in between passed over.
  const_iterator endingAt(OrvTime t) const noexcept;
  // The entries that collide with `range` (see above; `range` may be of any duration, and its
  // end may wrap, as `Range::intersects` takes it) and, with `withStart`, the entry starting
  // at `range.start` of whatever duration: the first in start order, and the next after
  // `position`, which is one of them.
  const_iterator firstColliding(Range<OrvTime> const& range, bool withStart) const noexcept;
  const_iterator nextColliding(const_iterator position, Range<OrvTime> const& range,
                               bool withStart) const noexcept;

  // ---- Changes

  // Enters `media` at `range`: (the new entry, true). Refused, changing nothing: (the entry at
  // that start, false) when the start is taken, (end, false) when the range collides with an
  // entry or ends past the largest time. Throws `std::bad_alloc`, changing nothing.
  std::pair<const_iterator, bool> insert(Range<OrvTime> const& range, std::shared_ptr<Media> media);
  // Takes the entry at `position` out; answers the entry after it (or the end).
  const_iterator erase(const_iterator position) noexcept;
  // Takes the entry starting at `start` out, if any; answers how many it took (1 or 0).
  size_type erase(OrvTime start) noexcept;
  // Gives the entry at `position` the range `range`, moving it among the others when its start
  // changes: (the entry, true). Refused as `insert` refuses, other entries only counting:
  // (`position`, false), and nothing changes.
  std::pair<const_iterator, bool> reposition(const_iterator position,
                                             Range<OrvTime> const& range) noexcept;
  // Takes every entry out and frees every node.
  void clear() noexcept;

 private:
  using Node = detail::MediaTreeNode;

  // A leaf and a position in it.
  struct Place {
    Node* leaf = nullptr;
    int index = 0;
  };
  // The nodes an insertion at a place takes from the reserve or the growth of the root leaf.
  struct Needs {
    int leaves = 0;
    int inners = 0;
    bool growRoot = false;
  };

  const_iterator iteratorAt(Place place) const noexcept;
  static Place placeOf(const_iterator position) noexcept;
  // The leaf where `start` belongs: under each node the last child whose first start is not
  // later than `start` (the first child when there is none).
  Node* leafFor(OrvTime start) const noexcept;
  // The place of the first entry starting later than `start`, in the leaf where it belongs
  // (possibly one past its last entry).
  Place upperPlace(OrvTime start) const noexcept;
  // The first place at or after `place` that holds an entry, or the end.
  Place normalized(Place place) const noexcept;

  // The last entry of positive duration before `place` (`lastPositiveBefore`), or the first
  // at or after it (`firstPositiveFrom`); none (a null leaf) when there is none. Subtrees
  // without such entries are passed over whole.
  static Place lastPositiveBefore(Place place) noexcept;
  static Place firstPositiveFrom(Place place) noexcept;
  // The last or first entry of positive duration below `node`, which holds one.
  static Place lastPositiveIn(Node* node) noexcept;
  static Place firstPositiveIn(Node* node) noexcept;
  // The place after `place` in its leaf (possibly one past its last entry).
  static Place placeAfter(Place place) noexcept;
  // The place before `place` (in the leaf before when it is the first of its leaf), or none.
  static Place placeBefore(Place place) noexcept;
  // Whether `range` may be entered, the entry `skipped` not counting: its end fits, its start
  // is free and it collides with no entry. `later` is `upperPlace(range.start)`.
  bool admits(Range<OrvTime> const& range, Place later, Node::Entry const* skipped) const noexcept;

  // ---- Structure

  // What an insertion into `leaf` takes: a larger root leaf, or the nodes of the splits it
  // causes.
  Needs needsOfInsertion(Node const* leaf) const noexcept;
  // Makes the reserve hold what `needs` takes and then what a reposition may take; throws
  // `std::bad_alloc` with the entries unchanged.
  void reserve(Needs const& needs);
  Node* takeSpare(bool leaf) noexcept;
  void keepSpare(Node* node) noexcept;
  // Whether the reserve holds what an insertion into `leaf` takes.
  bool reserveCovers(Node const* leaf) const noexcept;
  // Puts an entry at `place`, splitting a full leaf (and full parents) with nodes from the
  // reserve; answers where it went.
  Place insertAt(Place place, OrvTime start, OrvTime end, std::shared_ptr<Media> media) noexcept;
  // Puts `node` among `parent`'s children at `i`, the same way.
  void insertChild(Node* parent, int i, Node* node) noexcept;
  // Puts `sibling`, just split off `node` with the later half of its entries or children, right
  // after `node` in their parent (splitting it in turn when full), or under a new root above
  // both when `node` was the root.
  void placeSplitOff(Node* node, Node* sibling) noexcept;
  // Puts an entry at `place`, in a full leaf, without a node from the reserve: each full leaf on
  // the way passes its first entry to the leaf before it (`towardsFront`) or its last to the
  // leaf after it, up to a leaf with room, which lies that way.
  void shiftInto(Place place, bool towardsFront, OrvTime start, OrvTime end,
                 std::shared_ptr<Media> media) noexcept;
  // Brings the summaries of `node`'s ancestors up to date.
  static void refreshAbove(Node* node) noexcept;
  // Merges `node` with a sibling, or refills it from one, while it holds fewer than half its
  // capacity, and so on up; then hands a root of one child's place to that child.
  void rebalance(Node* node) noexcept;
  // Moves `right`'s entries or children to the end of `left`, its sibling before it, and keeps
  // `right` in the reserve.
  void merge(Node* left, Node* right) noexcept;
  // Frees `node` and every node below it.
  static void releaseBelow(Node* node) noexcept;
  void releaseSpares() noexcept;

  Node* root_ = nullptr;
  Node* first_ = nullptr;
  Node* last_ = nullptr;
  // Spare leaves (of full capacity) and inner nodes, linked through `next`.
  Node* spareLeaves_ = nullptr;
  Node* spareInners_ = nullptr;
  size_type size_ = 0;
  int levels_ = 0;
  int spareLeafCount_ = 0;
  int spareInnerCount_ = 0;
};

// A position in a `TrackMediaTree`: a leaf and an index in it.
class ORVANTA_EXPORT TrackMediaTree::const_iterator {
 public:
  using iterator_category = std::bidirectional_iterator_tag;
  using value_type = TrackMediaTree::value_type;
  using difference_type = std::ptrdiff_t;
  using reference = value_type const&;
  using pointer = value_type const*;

  // A singular iterator.
  const_iterator() noexcept = default;

  reference operator*() const noexcept { return leaf_->entry(index_); }
  pointer operator->() const noexcept { return &leaf_->entry(index_); }
  // The entry's range: its start and duration.
  Range<OrvTime> range() const {
    return Range<OrvTime>(leaf_->start(index_),
                          detail::wrappingSubtract(leaf_->end(index_), leaf_->start(index_)));
  }
  // The entry's end.
  OrvTime rangeEnd() const noexcept { return leaf_->end(index_); }

  const_iterator& operator++() noexcept {
    if (++index_ == leaf_->count() && leaf_->next() != nullptr) {
      leaf_ = leaf_->next();
      index_ = 0;
    }
    return *this;
  }
  const_iterator operator++(int) noexcept {
    const_iterator const before = *this;
    ++*this;
    return before;
  }
  const_iterator& operator--() noexcept {
    if (index_ == 0) {
      leaf_ = leaf_->previous();
      index_ = leaf_->count();
    }
    --index_;
    return *this;
  }
  const_iterator operator--(int) noexcept {
    const_iterator const before = *this;
    --*this;
    return before;
  }

  friend bool operator==(const_iterator const& a, const_iterator const& b) noexcept {
    return a.leaf_ == b.leaf_ && a.index_ == b.index_;
  }

 private:
  friend class TrackMediaTree;
  const_iterator(detail::MediaTreeNode const* leaf, int index) noexcept
      : leaf_(leaf), index_(index) {}

  detail::MediaTreeNode const* leaf_ = nullptr;
  int index_ = 0;
};

inline TrackMediaTree::const_iterator TrackMediaTree::cbegin() const noexcept {
  return begin();
}

inline TrackMediaTree::const_iterator TrackMediaTree::cend() const noexcept {
  return end();
}

inline TrackMediaTree::const_reverse_iterator TrackMediaTree::rbegin() const noexcept {
  return const_reverse_iterator(end());
}

inline TrackMediaTree::const_reverse_iterator TrackMediaTree::rend() const noexcept {
  return const_reverse_iterator(begin());
}

inline TrackMediaTree::const_reverse_iterator TrackMediaTree::crbegin() const noexcept {
  return rbegin();
}

inline TrackMediaTree::const_reverse_iterator TrackMediaTree::crend() const noexcept {
  return rend();
}

inline void swap(TrackMediaTree& a, TrackMediaTree& b) noexcept {
  a.swap(b);
}

}  // namespace Orvanta
