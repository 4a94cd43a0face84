#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/detail/NodePool.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/parameters/detail/KeyFrameBase.h"
#include "orvanta/parameters/detail/TimeOrder.h"

namespace Orvanta {
class XMLOptions;
}  // namespace Orvanta

namespace Orvanta::detail {

struct SearchMemory;

// Holds the exact product of two 64-bit integers.
__extension__ using WideProduct = __int128;

// What a keyframe store needs to know of its value type to keep values as plain data.
struct PlainValueType {
  // The keyframe object of a keyframe kept as plain data, bound to `project`.
  std::shared_ptr<KeyFrameBase> (*makeKeyFrame)(std::weak_ptr<ThreadSafe const> const& project,
                                                RationalTime time, void const* value,
                                                RationalTime leadInLength);
  // Appends the value attribute (value="…") of a value kept as plain data.
  void (*appendValueAttribute)(std::string& text, void const* value);
};

// A parameter's keyframes by time, whatever their value type: the keyframe-map logic that
// does not depend on the value type (lookups, neighbours, placement of a move, the
// "Keyframes" block), compiled once for every parameter.
//
// Storage. A keyframe is a slot: its time and its entry. Up to 16 keyframes, the slots are one
// array in ascending time, searched without a branch to mispredict; the first slot lies in the
// store itself, so a store of one keyframe, as most are, needs no allocation, and from the second
// keyframe on the slots move to an array of their own, which grows by doubling. Past 16 keyframes
// the slots move to an ordered tree whose nodes come from the store's own node pool, so that
// insertions stay logarithmic however many keyframes a parameter holds. The room a store took
// is kept until it is destroyed.
// A keyframe of a small plain value (int, float, double) is kept as plain data in its entry
// (value and lead-in) until somebody needs it as an object: then its `KeyFrame` is made once,
// and from then on the entry holds that object, which is the keyframe. Every other keyframe is
// an object from the start. So a keyframe of a double costs one 48-byte slot until it is asked
// for; handing it out, or giving it metadata or an own interpolater, makes it an object.
// Identity is kept: each keyframe is made at most once, and everyone who asks gets that object.
// Iterators and entry addresses stay valid only while the store is unchanged.
//
// Locking: none of the project's. Reads run under the project's read lock, on several threads
// at once; making a keyframe object is the one change a read makes, guarded by a process-wide
// small mutex (taken after the project lock; making is rare and short) and published so that a
// reader sees either the plain data or the whole object. Every other change runs under the
// write lock, with no reader on another thread. The searches of a tree count themselves in it
// and one of them lays its times out flat once that pays (see `treeNeighbours`): both are
// atomic, and stop once the flat index is there.
//
// Exported although internal: it is the base of every public `KeyFrameMap`, whose inline
// members a host compiles.
class ORVANTA_EXPORT KeyFrameStore {
 public:
  class Entry;
  struct Slot;
  class const_iterator;
  // The entry of a slot may change through any iterator (under the write lock); its time only
  // through the store.
  using iterator = const_iterator;
  // The slots as they were, sharing the keyframe objects (see `snapshot`).
  using Snapshot = std::vector<Slot>;

  // An empty store. Whether its keyframes of values of at most 8 trivially copyable bytes are
  // kept as plain data (see above) is the typed store's to say: it passes how (`plain`) to the
  // operations that make objects or write, and null when every keyframe is an object.
  KeyFrameStore();
  // A store holding copies of `other`'s keyframes: clones of its objects (which share their
  // own interpolaters), its plain data copied.
  KeyFrameStore(KeyFrameStore const& other);
  KeyFrameStore& operator=(KeyFrameStore const&) = delete;
  ~KeyFrameStore();

  // ---- Reading

  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  const_iterator begin() const;
  const_iterator end() const;
  iterator find(RationalTime time);
  const_iterator find(RationalTime time) const;
  // The first keyframe at or after `time`.
  const_iterator lowerBound(RationalTime time) const;
  // The slots around `time`: the first at or after it (`next`) and the last before it
  // (`previous`), each null when there is none. One search, as `lowerBound`'s; plain pointers,
  // which the compilers keep in registers, for the reads of a value at a time.
  struct Neighbours {
    Slot const* previous;
    Slot const* next;
  };
  // With the reading thread's `memory` of its latest search (see
  // `ProjectReadLock::searchMemory`), a store of many keyframes checks first where that search
  // ended and the span after it, as reads in playback order ask.
  Neighbours neighbours(RationalTime const& time, SearchMemory* memory = nullptr) const;

  // The entry at `time`; refused with `KeyFrameException` at `time` when there is none.
  iterator at(RationalTime time);
  const_iterator at(RationalTime time) const;

  // Every time, ascending.
  std::vector<RationalTime> times() const;
  // The smallest time; RationalTime(INT64_MAX, 1) when empty.
  RationalTime firstTime() const;
  // The greatest time before `time`; RationalTime(INT64_MIN, 1) when there is none.
  RationalTime previousTime(RationalTime time) const;
  // The smallest time after `time`; RationalTime(INT64_MAX, 1) when there is none.
  RationalTime nextTime(RationalTime time) const;
  // Whether a keyframe stands in [range.start, range.start + range.duration].
  bool anyWithin(Range<RationalTime> const& range) const;
  // Whether a keyframe stands at `time` or `time` lies in the next keyframe's lead-in.
  bool isWithinKeyFrame(RationalTime time) const;
  // From the first time to the last; `KeyFrameException` at time 0 when empty.
  Range<RationalTime> range() const;

  // An entry's keyframe: its own time (the key, as long as nobody retimed a shared keyframe),
  // its lead-in, and its object, null while it is kept as plain data.
  static RationalTime time(const_iterator entry);
  static RationalTime leadInLength(const_iterator entry);
  static KeyFrameBase* object(const_iterator entry);
  // The plain value and lead-in of an entry without object.
  static void const* plainValue(const_iterator entry);
  static RationalTime plainLeadInLength(const_iterator entry);
  // The same of a slot.
  static KeyFrameBase* object(Slot const& slot);
  static void const* plainValue(Slot const& slot);
  static RationalTime plainLeadInLength(Slot const& slot);

  // ---- Changing (under the write lock)

  // Stores a keyframe of plain data at `time`, which holds none. Only for a store with plain
  // values; `value` points to the value's bytes.
  void insertPlain(RationalTime time, void const* value, std::size_t size,
                   RationalTime leadInLength);
  // Stores `keyFrame` itself at `time`, which holds none.
  void insert(RationalTime time, std::shared_ptr<KeyFrameBase> keyFrame);
  void setLeadInLength(iterator entry, RationalTime leadInLength);
  // Sets the plain value of an entry without object.
  void setPlainValue(iterator entry, void const* value, std::size_t size);
  // Moves the keyframe at `from` (the same keyframe) to `to`. Refused with `from` when none
  // stands there; with `to` when one stands at `to`, when `to` lies in the lead-in of the next
  // keyframe, or when the keyframe's lead-in would reach back before the previous one (the
  // moving keyframe is not its own neighbour).
  void move(RationalTime from, RationalTime to);
  // Binds each keyframe kept as an object, with its metadata, to `project`, as their parameter
  // moves there. One kept as plain data stays so: it is made bound to the project its parameter
  // names when somebody asks for it. Tells no one and allocates nothing.
  void bindKeyFrames(std::weak_ptr<ThreadSafe const> const& project);

  // The entries as they are (sharing the keyframe objects), to put back with `restore` when
  // an edit of several steps fails.
  Snapshot snapshot() const;
  // Puts back a snapshot of this store; cannot fail, since the store's room never shrinks.
  void restore(Snapshot&& saved) noexcept;
  // Takes every keyframe out (keeping the room they took).
  void clear() noexcept;

  // ---- Writing

  // One line per keyframe in time order: its time, ", ", the address of its object (of its
  // entry while it is plain data), "\n".
  void describe(std::ostream& out) const;

 protected:
  // `plain` says how the value type is kept as plain data (null when it is not).

  // The entry's keyframe as an object, made (bound to `project`) when it is plain data.
  std::shared_ptr<KeyFrameBase> keyFrame(const_iterator entry,
                                         std::weak_ptr<ThreadSafe const> const& project,
                                         PlainValueType const* plain) const;
  // Stores `keyFrame` in the entry in place of its keyframe and sets its time to the entry's;
  // returns the keyframe replaced (made an object bound to `project` when it was plain data).
  std::shared_ptr<KeyFrameBase> replace(iterator entry, std::shared_ptr<KeyFrameBase> keyFrame,
                                        std::weak_ptr<ThreadSafe const> const& project,
                                        PlainValueType const* plain);
  // Takes the entry out and returns its keyframe (made an object bound to `project` when it
  // was plain data).
  std::shared_ptr<KeyFrameBase> take(iterator entry, std::weak_ptr<ThreadSafe const> const& project,
                                     PlainValueType const* plain);
  // Nothing when empty. Otherwise "<Keyframes>" at `indentation`, each keyframe's element in
  // time order at the same indentation, and "</Keyframes>". A keyframe kept as plain data is
  // written as its object would be, numbered by its entry's address.
  void writeXML(XMLOptions& options, int indentation, PlainValueType const* plain) const;

 private:
  // The entry's keyframe as an object, without publishing one made from plain data.
  std::shared_ptr<KeyFrameBase> keyFrameOf(const_iterator entry,
                                           std::weak_ptr<ThreadSafe const> const& project,
                                           PlainValueType const* plain) const;
  struct SlotOrder;
  struct Tree;
  static constexpr std::size_t kArrayLimit = 16;

  Slot* inlineSlot();
  // The slots of the tree around `time`. A tree searched often while unchanged (as many
  // searches as laying its times out flat costs walks down it) is searched from then on through
  // a flat index of its times, made by the reader that reached that count and shared by the
  // readers on every thread until the tree changes: a search by blocks of sixteen without a
  // branch to mispredict that names both neighbours, instead of a walk from node to node and a
  // step back.
  Neighbours treeNeighbours(RationalTime const& time, SearchMemory* memory) const;
  // The same, for the searches the index does not answer at once: before it is made, over
  // another denominator, without a memory, and in a tree that has none.
  [[gnu::noinline]] Neighbours treeNeighboursSlowly(RationalTime const& time,
                                                    SearchMemory* memory) const;
  const_iterator treeLowerBound(RationalTime time) const;
  // The first slot at or after `time`, after it, at it (or the end).
  const_iterator upperBound(RationalTime time) const;
  const_iterator findSlot(RationalTime time) const;
  // The first slot of the array at or after `time`, found without a branch to mispredict; over
  // the array's one denominator the numerators alone compare.
  Slot const* arrayLowerBound(RationalTime const& time) const;
  // The first slot of the nonempty array for which `before` is false (it holds for a leading
  // run of the slots): a few halvings, then the few slots left counted, so that reads in any
  // order cost the same few instructions and wait on few loads.
  template <typename Before>
  [[gnu::always_inline]] Slot const* firstNotBefore(Before const& before) const;
  // The index of the first slot of the array at or after `time`.
  std::size_t lowerIndex(RationalTime time) const;
  // Room in the array for at least `count` slots; throws `std::bad_alloc`, changing nothing.
  void reserve(std::size_t count);
  // Moves the slots to a tree. Throws `std::bad_alloc`, changing nothing.
  void makeTree();
  // Stores `entry` at `time`, which holds none.
  void place(RationalTime time, Entry&& entry);
  // Makes room for one more slot at `index` of the array (the later slots move one on) and
  // returns it, not yet constructed; the caller constructs it at once without throwing.
  Slot* openAt(std::size_t index);
  // Destroys the slot at `index` of the array; the later slots move one back.
  void closeAt(std::size_t index) noexcept;

  // The tree's owner, kept in the storage of the inline slot once the slots are a tree.
  std::unique_ptr<Tree>& treeOwner() {
    return *std::launder(reinterpret_cast<std::unique_ptr<Tree>*>(inline_));
  }
  Tree* tree() const { return const_cast<KeyFrameStore*>(this)->treeOwner().get(); }

  // Notes whether the array's times share one denominator; called after every change of
  // which slots the array holds or of their times.
  void noteDenominators() noexcept;

  Slot* slots_;  // the inline slot or the array; null once the slots are a tree
  std::uint32_t size_ = 0;
  std::uint16_t capacity_ = 1;  // of the array
  // Whether the array's times share one denominator: a time over it is then searched by its
  // numerator alone.
  bool oneDenominator_ = true;
  // The first slot while the array has room for one only; the tree's owner once there is one.
  alignas(8) unsigned char inline_[48];
};

// A keyframe as the store keeps it: plain data (lead-in and value; the time is the key), or the
// keyframe object through its owner. The owner of an object stored under the write lock takes
// the place of the plain data; an object that a reader makes gets an owner of its own, since
// other readers may still be reading the plain data. Either way the owner is published
// atomically, and readers look at it before the plain data.
class KeyFrameStore::Entry {
 public:
  static constexpr std::size_t kPlainSize = 8;

  Entry(void const* value, std::size_t size, RationalTime leadInLength);
  explicit Entry(std::shared_ptr<KeyFrameBase> keyFrame);
  // Shares the other entry's object, or copies its plain data.
  Entry(Entry const& other);
  // Takes the other entry's object, or copies its plain data; the other is left plain. Under
  // the write lock (no reader looks at either).
  Entry(Entry&& other) noexcept;
  Entry& operator=(Entry const&) = delete;
  ~Entry();

  // The object; null while plain. (Forced inline as the accessors of the store below.)
  [[gnu::always_inline]] KeyFrameBase* object() const {
    Owner const* const owner = owner_.load(std::memory_order_acquire);
    return owner != nullptr ? owner->keyFrame.get() : nullptr;
  }
  [[gnu::always_inline]] RationalTime leadInLength() const {
    KeyFrameBase const* const keyFrame = object();
    return keyFrame != nullptr ? keyFrame->leadInLength() : plainLeadInLength();
  }
  // The plain value (while there is no object).
  void const* plainValue() const { return storage_ + kValueOffset; }

 private:
  friend class KeyFrameStore;

  // The object, held for the store (`KeyFrameHold`).
  struct Owner {
    KeyFrameHold<KeyFrameBase> keyFrame;
  };

  static constexpr std::size_t kValueOffset = sizeof(RationalTime);

  RationalTime const& plainLeadInLength() const {
    return *std::launder(reinterpret_cast<RationalTime const*>(storage_));
  }
  Owner* ownerInPlace() const {
    return reinterpret_cast<Owner*>(const_cast<unsigned char*>(storage_));
  }
  std::shared_ptr<KeyFrameBase> sharedObject() const;
  // Stores `keyFrame` as the object in place of whatever the entry held. Under the write lock.
  void setObject(std::shared_ptr<KeyFrameBase> keyFrame);
  // Publishes `keyFrame`, made from the plain data by a reader, as the entry's object.
  void publishMade(std::shared_ptr<KeyFrameBase> keyFrame) const;
  void setPlainLeadInLength(RationalTime leadInLength);
  void releaseOwner();

  // The plain data (lead-in, then value), or the owner in place.
  alignas(8) unsigned char storage_[kValueOffset + kPlainSize];
  mutable std::atomic<Owner*> owner_;
};

// A keyframe as the store keeps it: its time, the key, and its entry.
struct KeyFrameStore::Slot {
  Slot(RationalTime time, Entry&& stored) noexcept : first(time), second(std::move(stored)) {}
  Slot(Slot const& other) = default;
  Slot(Slot&& other) noexcept = default;
  Slot& operator=(Slot const&) = delete;

  RationalTime first;
  // Changes under the write lock, and when a reader makes its object, whatever the slot's
  // place in the store.
  mutable Entry second;
};

struct KeyFrameStore::SlotOrder {
  using is_transparent = void;
  bool operator()(Slot const& a, Slot const& b) const { return TimeOrder()(a.first, b.first); }
  bool operator()(Slot const& a, RationalTime b) const { return TimeOrder()(a.first, b); }
  bool operator()(RationalTime a, Slot const& b) const { return TimeOrder()(a, b.first); }
};

// The slots of a store of many keyframes.
struct KeyFrameStore::Tree {
  using Slots = std::set<Slot, SlotOrder, PoolAllocator<Slot>>;
  struct Index;

  Tree();
  Tree(Tree const&) = delete;
  Tree& operator=(Tree const&) = delete;
  ~Tree();
  // Drops the index and the count of searches; called before every change of which slots the
  // tree holds or of their times, under the write lock.
  void reshape() noexcept;
  // The index to search the tree of `size` slots with, made when this search brings the
  // searches of the unchanged tree to the count at which it pays; null until then, when there
  // is no memory for it, and when the times have no common denominator.
  // Inline, for the store's searches alone.
  inline Index const* indexFor(std::size_t size) const;

  NodePool nodes;  // outlives the slots
  Slots slots;
  // The searches since the tree last changed, while it has no index. Readers on several
  // threads count on it until the index is made; from then on they only read.
  mutable std::atomic<std::size_t> searches{0};
  // The slots' times laid out flat for searching (see `treeNeighbours`); null until made.
  // Owned.
  mutable std::atomic<Index const*> index{nullptr};
};

// A position in the store: a slot of the array or a node of the tree.
class KeyFrameStore::const_iterator {
 public:
  using iterator_category = std::bidirectional_iterator_tag;
  using value_type = Slot;
  using difference_type = std::ptrdiff_t;
  using pointer = Slot const*;
  using reference = Slot const&;

  const_iterator() = default;

  [[gnu::always_inline]] reference operator*() const { return slot_ != nullptr ? *slot_ : *node_; }
  [[gnu::always_inline]] pointer operator->() const { return &**this; }
  [[gnu::always_inline]] const_iterator& operator++() {
    if (slot_ != nullptr) {
      ++slot_;
    } else {
      ++node_;
    }
    return *this;
  }
  [[gnu::always_inline]] const_iterator& operator--() {
    if (slot_ != nullptr) {
      --slot_;
    } else {
      --node_;
    }
    return *this;
  }
  const_iterator operator++(int) {
    const_iterator const before = *this;
    ++*this;
    return before;
  }
  const_iterator operator--(int) {
    const_iterator const before = *this;
    --*this;
    return before;
  }
  friend bool operator==(const_iterator const& a, const_iterator const& b) {
    return a.slot_ == b.slot_ && a.node_ == b.node_;
  }

 private:
  friend class KeyFrameStore;

  explicit const_iterator(Slot const* slot) : slot_(slot) {}
  explicit const_iterator(Tree::Slots::const_iterator node) : node_(node) {}

  Slot const* slot_ = nullptr;  // null in a tree
  Tree::Slots::const_iterator node_{};
};

[[gnu::always_inline]] inline KeyFrameStore::const_iterator KeyFrameStore::begin() const {
  return slots_ != nullptr ? const_iterator(slots_) : const_iterator(tree()->slots.begin());
}

[[gnu::always_inline]] inline KeyFrameStore::Slot const* KeyFrameStore::arrayLowerBound(
    RationalTime const& time) const {
  if (size_ == 0) {
    return slots_;
  }
  std::int64_t const numerator = time.numerator();
  if (oneDenominator_ && time.denominator() == slots_->first.denominator()) {
    // Over the array's one denominator the numerators alone compare.
    return firstNotBefore(
        [numerator](Slot const& slot) { return slot.first.numerator() < numerator; });
  }
  // Otherwise the times compare exactly by the products of each numerator with the other
  // denominator (both positive); only the two halves of `time` are kept, in registers.
  std::int64_t const denominator = time.denominator();
  return firstNotBefore([numerator, denominator](Slot const& slot) {
    return WideProduct{slot.first.numerator()} * denominator <
           WideProduct{numerator} * slot.first.denominator();
  });
}

template <typename Before>
[[gnu::always_inline]] inline KeyFrameStore::Slot const* KeyFrameStore::firstNotBefore(
    Before const& before) const {
  // Halved while more than four slots remain, each step a conditional move: the slots before
  // `base` are before the time, those from `base + count` on are not.
  Slot const* base = slots_;
  std::size_t count = size_;
  while (count > 4) {
    std::size_t const half = count / 2;
    base = before(base[half]) ? base + half : base;
    count -= half;
  }
  // The few left, counted: their loads and comparisons do not wait for one another.
  std::size_t below = 0;
#pragma GCC unroll 4
  for (std::size_t i = 0; i < count; ++i) {
    below += before(base[i]) ? 1 : 0;
  }
  return base + below;
}

[[gnu::always_inline]] inline KeyFrameStore::const_iterator KeyFrameStore::lowerBound(
    RationalTime time) const {
  if (slots_ != nullptr) {
    return const_iterator(arrayLowerBound(time));
  }
  return treeLowerBound(time);
}

[[gnu::always_inline]] inline KeyFrameStore::Neighbours KeyFrameStore::neighbours(
    RationalTime const& time, SearchMemory* memory) const {
  if (slots_ != nullptr) {
    Slot const* const next = arrayLowerBound(time);
    return {next != slots_ ? next - 1 : nullptr, next != slots_ + size_ ? next : nullptr};
  }
  return treeNeighbours(time, memory);
}

[[gnu::always_inline]] inline KeyFrameStore::const_iterator KeyFrameStore::end() const {
  return slots_ != nullptr ? const_iterator(slots_ + size_) : const_iterator(tree()->slots.end());
}

// The accessors below are read several times by every value at a time; they are forced
// inline because the compilers leave them out of line in the large typed functions.

[[gnu::always_inline]] inline RationalTime KeyFrameStore::time(const_iterator entry) {
  KeyFrameBase const* const keyFrame = entry->second.object();
  return keyFrame != nullptr ? keyFrame->time() : entry->first;
}

[[gnu::always_inline]] inline RationalTime KeyFrameStore::leadInLength(const_iterator entry) {
  return entry->second.leadInLength();
}

[[gnu::always_inline]] inline KeyFrameBase* KeyFrameStore::object(const_iterator entry) {
  return entry->second.object();
}

[[gnu::always_inline]] inline void const* KeyFrameStore::plainValue(const_iterator entry) {
  return entry->second.plainValue();
}

[[gnu::always_inline]] inline RationalTime KeyFrameStore::plainLeadInLength(const_iterator entry) {
  return plainLeadInLength(*entry);
}

[[gnu::always_inline]] inline KeyFrameBase* KeyFrameStore::object(Slot const& slot) {
  return slot.second.object();
}

[[gnu::always_inline]] inline void const* KeyFrameStore::plainValue(Slot const& slot) {
  return slot.second.plainValue();
}

[[gnu::always_inline]] inline RationalTime KeyFrameStore::plainLeadInLength(Slot const& slot) {
  return slot.second.plainLeadInLength();
}

}  // namespace Orvanta::detail
