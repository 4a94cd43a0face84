/*
 * Builds, edits and frees the nodes of a tree ordered by start time; each node is one raw
 * allocation in which only the slots below `count_` are live. Edits that add or take out slots
 * shift the parallel arrays, correct `count_` and then bring `reach_` in line. That order matters:
 * the gap helpers read the old count, while the reach and renumbering loops read the new one.
 * Nothing here climbs to a parent, so a changed summary has to be carried upwards with
 * `refreshChild`, one level at a time.
 */
#include "orvanta/timeline/detail/MediaTreeNode.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Orvanta::detail {

// The 48 repeats the private `kHeaderBytes`, so the two must change together.
static_assert(sizeof(MediaTreeNode) <= 48, "the header must fit before the arrays");
// The third array starts right after two arrays of `OrvTime`, so it is only sure to be aligned for
// times; an `Entry` may need no more than that.
static_assert(alignof(MediaTreeNode::Entry) <= alignof(OrvTime));

// With 8-byte times and pointers and a 24-byte `Entry`, a leaf of 64 takes 48 + 64 * (16 + 24) =
// 2608 bytes and an inner node of 64 takes 48 + 64 * (16 + 8) = 1584.
std::size_t MediaTreeNode::bytesOf(bool leaf, int capacity) noexcept {
  std::size_t const third = leaf ? sizeof(Entry) : sizeof(MediaTreeNode*);
  return kHeaderBytes + static_cast<std::size_t>(capacity) * (2 * sizeof(OrvTime) + third);
}

MediaTreeNode* MediaTreeNode::make(bool leaf, int capacity) {
  void* const storage = ::operator new(bytesOf(leaf, capacity));
  // Only the header is constructed; the slots stay raw, which is why entries are later made with
  // `construct_at` and never assigned to.
  return ::new (storage) MediaTreeNode(leaf, capacity);
}

MediaTreeNode* MediaTreeNode::makeLeaf(int capacity) {
  return make(true, std::min(capacity, kLeafCapacity));
}

MediaTreeNode* MediaTreeNode::makeInner() {
  return make(false, kInnerCapacity);
}

void MediaTreeNode::release(MediaTreeNode* node) noexcept {
  if (node->leaf_) {
    // The node's destructor knows nothing of the arrays behind the header, so the live entries
    // must go first or their media would never be let go.
    std::destroy_n(node->entries(), node->count_);
  }
  node->~MediaTreeNode();
  ::operator delete(static_cast<void*>(node));
}

// Rescans only when the slot that held the maximum drops. With reaches 10, 30 and 20, losing 30
// for nothing rescans to 20, while changing 10 to 15 keeps 30 without a scan. The arrays and
// `count_` must already show the change, since a rescan reads them.
void MediaTreeNode::updateReach(OrvTime lost, OrvTime gained) noexcept {
  if (lost != kNoReach && lost == reach_ && gained < lost) {
    recomputeReach();
  } else {
    reach_ = std::max(reach_, gained);
  }
}

void MediaTreeNode::recomputeReach() noexcept {
  OrvTime reach = kNoReach;
  for (int i = 0; i < count_; ++i) {
    reach = std::max(reach, leaf_ ? entryReach(i) : this->reach(i));
  }
  reach_ = reach;
}

void MediaTreeNode::openGap(int at, int n) noexcept {
  int const moved = count_ - at;
  std::memmove(startSlots() + at + n, startSlots() + at, sizeof(OrvTime) * moved);
  std::memmove(seconds() + at + n, seconds() + at, sizeof(OrvTime) * moved);
  if (leaf_) {
    // From the last down, each entry built anew one or more slots later.
    Entry* const slots = entries();
    // Going down, each target is either past the end or already vacated: with `count_` 5, `at` 2
    // and `n` 1, slots 4, 3, 2 move to 5, 4, 3. Going up would build over live entries.
    for (int i = count_; i-- > at;) {
      std::construct_at(slots + i + n, std::move(slots[i]));
      std::destroy_at(slots + i);
    }
  } else {
    std::memmove(children() + at + n, children() + at, sizeof(MediaTreeNode*) * moved);
  }
}

// In a leaf, the entries in the gap must already be destroyed, because later ones are constructed
// over them. `count_` still includes the gap; the caller lowers it afterwards.
void MediaTreeNode::closeGap(int at, int n) noexcept {
  int const moved = count_ - at - n;
  std::memmove(startSlots() + at, startSlots() + at + n, sizeof(OrvTime) * moved);
  std::memmove(seconds() + at, seconds() + at + n, sizeof(OrvTime) * moved);
  if (leaf_) {
    Entry* const slots = entries();
    for (int i = at; i < at + moved; ++i) {
      std::construct_at(slots + i, std::move(slots[i + n]));
      std::destroy_at(slots + i + n);
    }
  } else {
    std::memmove(children() + at, children() + at + n, sizeof(MediaTreeNode*) * moved);
  }
}

void MediaTreeNode::insertEntry(int i, OrvTime start, OrvTime end,
                                std::shared_ptr<Media> media) noexcept {
  openGap(i, 1);
  startSlots()[i] = start;
  seconds()[i] = end;
  std::construct_at(entries() + i, start, std::move(media));
  ++count_;
  updateReach(kNoReach, entryReach(i));
}

std::shared_ptr<Media> MediaTreeNode::removeEntry(int i) noexcept {
  // Read before the gap closes, since slot `i` then belongs to the next entry.
  OrvTime const lost = entryReach(i);
  std::shared_ptr<Media> media = std::move(entries()[i].second);
  std::destroy_at(entries() + i);
  closeGap(i, 1);
  --count_;
  updateReach(lost, kNoReach);
  return media;
}

void MediaTreeNode::rekeyEntry(int i, OrvTime start, OrvTime end) noexcept {
  Entry* const slot = entries() + i;
  // The pair's start is const, so a new key means rebuilding the pair; the media is held here
  // meanwhile.
  std::shared_ptr<Media> media = std::move(slot->second);
  std::destroy_at(slot);
  std::construct_at(slot, start, std::move(media));
  // The arrays still hold the old start and end here, so this is the old reach although the pair
  // is already new.
  OrvTime const lost = entryReach(i);
  startSlots()[i] = start;
  seconds()[i] = end;
  updateReach(lost, entryReach(i));
}

// `from` and `to` must be different nodes: the copies assume separate storage, and each node's gap
// is worked out from its own count. Both reaches are rescanned, as any number of maxima may have
// moved.
void MediaTreeNode::moveEntries(MediaTreeNode& from, int first, int n, MediaTreeNode& to,
                                int at) noexcept {
  to.openGap(at, n);
  std::memcpy(to.startSlots() + at, from.startSlots() + first, sizeof(OrvTime) * n);
  std::memcpy(to.seconds() + at, from.seconds() + first, sizeof(OrvTime) * n);
  for (int i = 0; i < n; ++i) {
    std::construct_at(to.entries() + at + i, std::move(from.entries()[first + i]));
    std::destroy_at(from.entries() + first + i);
  }
  to.count_ += n;
  // The slots moved out are already destroyed: close the gap over them as over empty slots.
  Entry* const slots = from.entries();
  int const moved = from.count_ - first - n;
  std::memmove(from.startSlots() + first, from.startSlots() + first + n, sizeof(OrvTime) * moved);
  std::memmove(from.seconds() + first, from.seconds() + first + n, sizeof(OrvTime) * moved);
  for (int i = first; i < first + moved; ++i) {
    std::construct_at(slots + i, std::move(slots[i + n]));
    std::destroy_at(slots + i + n);
  }
  from.count_ -= n;
  from.recomputeReach();
  to.recomputeReach();
}

// `node` must already have a first slot filled, because its `firstStart` is copied here.
void MediaTreeNode::insertChild(int i, MediaTreeNode* node) noexcept {
  openGap(i, 1);
  children()[i] = node;
  ++count_;
  node->parent_ = this;
  renumberChildren(i);
  startSlots()[i] = node->firstStart();
  seconds()[i] = node->reach();
  updateReach(kNoReach, node->reach());
}

void MediaTreeNode::removeChild(int i) noexcept {
  OrvTime const lost = reach(i);
  closeGap(i, 1);
  --count_;
  // Later children have moved down one slot, so their stored positions are one too high until this
  // runs. The removed child keeps its old parent and position.
  renumberChildren(i);
  updateReach(lost, kNoReach);
}

void MediaTreeNode::moveChildren(MediaTreeNode& from, int first, int n, MediaTreeNode& to,
                                 int at) noexcept {
  to.openGap(at, n);
  std::memcpy(to.startSlots() + at, from.startSlots() + first, sizeof(OrvTime) * n);
  std::memcpy(to.seconds() + at, from.seconds() + first, sizeof(OrvTime) * n);
  std::memcpy(to.children() + at, from.children() + first, sizeof(MediaTreeNode*) * n);
  to.count_ += n;
  for (int i = at; i < at + n; ++i) {
    to.children()[i]->parent_ = &to;
  }
  to.renumberChildren(at);
  from.closeGap(first, n);
  from.count_ -= n;
  from.renumberChildren(first);
  from.recomputeReach();
  to.recomputeReach();
}

// A true answer means this node's own summary may have changed too, through slot 0 or its reach,
// so its parent may need the same refresh.
bool MediaTreeNode::refreshChild(int i) noexcept {
  MediaTreeNode const& node = *child(i);
  OrvTime const first = node.count_ == 0 ? start(i) : node.firstStart();
  OrvTime const reach = node.reach();
  OrvTime const lost = this->reach(i);
  if (first == start(i) && reach == lost) {
    return false;
  }
  startSlots()[i] = first;
  seconds()[i] = reach;
  updateReach(lost, reach);
  return true;
}

void MediaTreeNode::renumberChildren(int first) noexcept {
  for (int i = first; i < count_; ++i) {
    children()[i]->position_ = i;
  }
}

}  // namespace Orvanta::detail
