#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

#include "orvanta/foundation/OrvTime.h"

namespace Orvanta {

class Media;

}  // namespace Orvanta

namespace Orvanta::detail {

// One node of a `TrackMediaTree`, in one block of storage: a header, then three arrays of
// `capacity()` slots each.
//   - A leaf holds entries in start order: their starts (all a search reads), their ends (what
//     a lookup by time reads next) and the (start, media) pairs the tree's iterators present.
//     Leaves are linked to their neighbours in start order.
//   - An inner node holds children in start order: the first start in each child's subtree
//     (what a search reads), the reach of each (the greatest end of the entries of positive
//     duration below it, `kNoReach` when there is none) and the children themselves.
// Every node but the root knows its parent and its position among the parent's children.
//
// The changes below keep a node's own arrays in order; they never allocate, and the caller
// brings the parents' summaries up to date (`refreshChild`). Not synchronised: the tree changes
// its nodes under the project's write lock only.
class MediaTreeNode {
 public:
  using Entry = std::pair<OrvTime const, std::shared_ptr<Media>>;

  // A leaf's arrays of starts and ends fill 8 cache lines each; 100,000 entries take three
  // levels (bench/media_tree_bench.cpp measures the tree beside a flat sorted array).
  static constexpr int kLeafCapacity = 64;
  static constexpr int kInnerCapacity = 64;
  // The reach of a node without entries of positive duration.
  static constexpr OrvTime kNoReach = std::numeric_limits<OrvTime>::min();

  MediaTreeNode(MediaTreeNode const&) = delete;
  MediaTreeNode& operator=(MediaTreeNode const&) = delete;

  // An empty leaf with room for `capacity` entries (at most `kLeafCapacity`), or an empty inner
  // node with room for `kInnerCapacity` children, linked to nothing. Throw `std::bad_alloc`.
  static MediaTreeNode* makeLeaf(int capacity);
  static MediaTreeNode* makeInner();
  // Destroys a leaf's entries and frees the node; an inner node's children are left alone.
  static void release(MediaTreeNode* node) noexcept;

  bool isLeaf() const noexcept { return leaf_; }
  int count() const noexcept { return count_; }
  int capacity() const noexcept { return capacity_; }
  bool isFull() const noexcept { return count_ == capacity_; }
  MediaTreeNode* parent() const noexcept { return parent_; }
  // The position among the parent's children.
  int position() const noexcept { return position_; }
  // The neighbouring leaves in start order (a leaf's), or the next spare node (a spare's).
  MediaTreeNode* previous() const noexcept { return previous_; }
  MediaTreeNode* next() const noexcept { return next_; }
  void setPrevious(MediaTreeNode* node) noexcept { previous_ = node; }
  void setNext(MediaTreeNode* node) noexcept { next_ = node; }
  // Makes this node the root.
  void detach() noexcept {
    parent_ = nullptr;
    position_ = 0;
  }

  // A leaf's starts, a node's first starts of its children.
  OrvTime const* starts() const noexcept {
    return reinterpret_cast<OrvTime const*>(reinterpret_cast<std::byte const*>(this) +
                                            kHeaderBytes);
  }
  OrvTime start(int i) const noexcept { return starts()[i]; }
  // A leaf's ends.
  OrvTime end(int i) const noexcept { return seconds()[i]; }
  // An inner node's reach of each child.
  OrvTime reach(int i) const noexcept { return seconds()[i]; }
  Entry const& entry(int i) const noexcept { return entries()[i]; }
  MediaTreeNode* child(int i) const noexcept { return children()[i]; }
  // The first start below this node (it holds entries), and its reach (`kNoReach` without
  // entries of positive duration), kept up to date by the changes below.
  OrvTime firstStart() const noexcept { return starts()[0]; }
  OrvTime reach() const noexcept { return reach_; }

  // ---- A leaf's changes

  // Puts an entry at `i`, after those before it; there is room.
  void insertEntry(int i, OrvTime start, OrvTime end, std::shared_ptr<Media> media) noexcept;
  // Takes the entry at `i` out, handing back its media.
  std::shared_ptr<Media> removeEntry(int i) noexcept;
  // Gives the entry at `i` another start and end, in place: its neighbours stay in order.
  void rekeyEntry(int i, OrvTime start, OrvTime end) noexcept;
  // Moves `n` entries from `from`, starting at `first`, to `to` at `at`; `to` has room.
  static void moveEntries(MediaTreeNode& from, int first, int n, MediaTreeNode& to,
                          int at) noexcept;

  // ---- An inner node's changes

  // Puts `node` among the children at `i`, with its summary; there is room.
  void insertChild(int i, MediaTreeNode* node) noexcept;
  // Takes the child at `i` out of the children.
  void removeChild(int i) noexcept;
  // Moves `n` children from `from`, starting at `first`, to `to` at `at`; `to` has room.
  static void moveChildren(MediaTreeNode& from, int first, int n, MediaTreeNode& to,
                           int at) noexcept;
  // Copies the summary of the child at `i` into this node: its first start (kept as it was
  // while the child is an empty leaf) and its reach. Answers whether anything changed.
  bool refreshChild(int i) noexcept;

 private:
  MediaTreeNode(bool leaf, int capacity) noexcept : capacity_(capacity), leaf_(leaf) {}
  ~MediaTreeNode() = default;

  static constexpr std::size_t kHeaderBytes = 48;

  static std::size_t bytesOf(bool leaf, int capacity) noexcept;
  static MediaTreeNode* make(bool leaf, int capacity);

  OrvTime* startSlots() noexcept {
    return reinterpret_cast<OrvTime*>(reinterpret_cast<std::byte*>(this) + kHeaderBytes);
  }
  // The ends of a leaf, the reaches of an inner node.
  OrvTime const* seconds() const noexcept { return starts() + capacity_; }
  OrvTime* seconds() noexcept { return startSlots() + capacity_; }
  Entry const* entries() const noexcept {
    return reinterpret_cast<Entry const*>(starts() + 2 * capacity_);
  }
  Entry* entries() noexcept { return reinterpret_cast<Entry*>(startSlots() + 2 * capacity_); }
  MediaTreeNode* const* children() const noexcept {
    return reinterpret_cast<MediaTreeNode* const*>(starts() + 2 * capacity_);
  }
  MediaTreeNode** children() noexcept {
    return reinterpret_cast<MediaTreeNode**>(startSlots() + 2 * capacity_);
  }
  // Opens a gap of `n` slots at `at` (`count_` unchanged), or closes the gap of `n` slots at
  // `at` by moving the later ones down.
  void openGap(int at, int n) noexcept;
  void closeGap(int at, int n) noexcept;
  // Tells the children from `first` on their position.
  void renumberChildren(int first) noexcept;
  // The node's reach when a slot that reached `lost` was taken out or lowered, and then
  // `gained` (`kNoReach` for nothing) came in.
  void updateReach(OrvTime lost, OrvTime gained) noexcept;
  // The node's reach from all its slots.
  void recomputeReach() noexcept;
  // What the leaf's entry at `i` reaches: its end when its duration is positive.
  OrvTime entryReach(int i) const noexcept { return end(i) > start(i) ? end(i) : kNoReach; }

  MediaTreeNode* parent_ = nullptr;
  MediaTreeNode* previous_ = nullptr;
  MediaTreeNode* next_ = nullptr;
  std::int32_t position_ = 0;
  std::int32_t count_ = 0;
  std::int32_t capacity_;
  bool leaf_;
  OrvTime reach_ = kNoReach;
};

}  // namespace Orvanta::detail
