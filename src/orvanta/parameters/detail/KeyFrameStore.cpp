#include "orvanta/parameters/detail/KeyFrameStore.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <mutex>
#include <new>
#include <numeric>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "orvanta/foundation/KeyFrameException.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/XmlElement.h"
#include "orvanta/model/XmlForm.h"
#include "orvanta/model/detail/SmallMutex.h"
#include "orvanta/model/detail/lock/ReaderRecord.h"
#include "orvanta/parameters/detail/TimeOrder.h"

namespace Orvanta::detail {

namespace {

RationalTime beforeEveryKeyFrame() {
  return RationalTime(std::numeric_limits<std::int64_t>::min(), 1);
}

RationalTime afterEveryKeyFrame() {
  return RationalTime(std::numeric_limits<std::int64_t>::max(), 1);
}

// Guards the making of keyframe objects by readers, for every store: making is rare and short.
SmallMutex& makingMutex() {
  static SmallMutex mutex;
  return mutex;
}

}  // namespace

// ---- Tree

// The times of a tree's slots over one denominator, the least common one, laid out flat beside
// the slots they key, so that a search neither walks from node to node nor takes a branch to
// mispredict, and names both neighbours. A time over another denominator is searched as the
// least numerator over the common one that is not before it, computed exactly. An index of no
// denominator (0) marks a tree whose times have no common denominator within 64 bits.
//
// The numerators are kept in levels of blocks of sixteen: the first level holds them all in
// ascending order, each further one the last numerator of each block of the level before, up to
// a level of one block; every level ends with at least one numerator of INT64_MAX, which no
// search counts. A search goes down from the top, one block per level, and counts the
// numerators below its own in that block: that count is the block to read on the level below.
// Sixteen numerators side by side load at once, so a search waits for one load per sixteenfold
// narrowing instead of one per halving. When every numerator lies below INT32_MAX and not below
// INT32_MIN, as the times of a few hours in frames do, the levels are kept in 32-bit numerators
// too (the filling INT32_MAX), which the processor compares four at once.
struct KeyFrameStore::Tree::Index {
  static constexpr std::size_t kBlock = 16;

  std::int64_t denominator = 0;
  // The levels, the first (every numerator) first.
  std::vector<std::int64_t> numerators;
  // Where each level starts in `numerators` (kept inline: a search reads them first), and
  // their number; sixteen levels hold 2^64 numerators.
  std::array<std::size_t, 16> levels{};
  std::size_t levelCount = 0;
  // `numerators` in 32 bits, or empty.
  std::vector<std::int32_t> narrow;
  std::vector<Slots::const_iterator> slots;

  // The index of `slots`; null when there is no memory for it (searches then walk the tree).
  static Index const* of(Slots const& slots) {
    try {
      auto index = std::make_unique<Index>();
      std::int64_t const denominator = commonDenominator(slots);
      if (denominator == 0) {
        return index.release();
      }
      index->slots.reserve(slots.size());
      std::vector<std::int64_t> level;
      level.reserve(slots.size() + kBlock);
      for (auto slot = slots.begin(); slot != slots.end(); ++slot) {
        WideProduct const numerator =
            WideProduct{slot->first.numerator()} * (denominator / slot->first.denominator());
        if (numerator < std::numeric_limits<std::int64_t>::min() ||
            numerator > std::numeric_limits<std::int64_t>::max()) {
          index->slots.clear();
          return index.release();
        }
        level.push_back(static_cast<std::int64_t>(numerator));
        index->slots.push_back(slot);
      }
      index->numerators.reserve(2 * (slots.size() + kBlock));
      while (true) {
        // Filled up to whole blocks, with at least one INT64_MAX.
        level.resize((level.size() / kBlock + 1) * kBlock,
                     std::numeric_limits<std::int64_t>::max());
        index->levels[index->levelCount++] = index->numerators.size();
        index->numerators.insert(index->numerators.end(), level.begin(), level.end());
        if (level.size() == kBlock) {
          break;
        }
        std::vector<std::int64_t> above;
        above.reserve(level.size() / kBlock + kBlock);
        for (std::size_t last = kBlock - 1; last < level.size(); last += kBlock) {
          above.push_back(level[last]);
        }
        level = std::move(above);
      }
      index->narrow = narrowed(index->numerators);
      index->denominator = denominator;
      return index.release();
    } catch (std::bad_alloc const&) {
      return nullptr;
    }
  }

  // `numerators` in 32 bits (the filling as INT32_MAX), when every other one fits below
  // INT32_MAX; empty otherwise.
  static std::vector<std::int32_t> narrowed(std::vector<std::int64_t> const& numerators) {
    constexpr std::int64_t kFilling = std::numeric_limits<std::int64_t>::max();
    constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
    std::vector<std::int32_t> narrow;
    narrow.reserve(numerators.size());
    for (std::int64_t const numerator : numerators) {
      if (numerator == kFilling) {
        narrow.push_back(kLargest);
      } else if (numerator >= std::numeric_limits<std::int32_t>::min() && numerator < kLargest) {
        narrow.push_back(static_cast<std::int32_t>(numerator));
      } else {
        return {};
      }
    }
    return narrow;
  }

  // The least common multiple of the slots' denominators; 0 when it exceeds 64 bits.
  static std::int64_t commonDenominator(Slots const& slots) {
    std::int64_t common = 1;
    for (Slot const& slot : slots) {
      std::int64_t const denominator = slot.first.denominator();
      if (common % denominator == 0) {
        continue;
      }
      WideProduct const multiple =
          WideProduct{common / std::gcd(common, denominator)} * denominator;
      if (multiple > std::numeric_limits<std::int64_t>::max()) {
        return 0;
      }
      common = static_cast<std::int64_t>(multiple);
    }
    return common;
  }

  // How many of the sixteen numerators from `block` on are below `numerator`. Four sums of four,
  // so that the additions do not wait for one another.
  static std::size_t countBelow(std::int64_t const* block, std::int64_t numerator) {
    auto const below = [block, numerator](std::size_t i) -> unsigned {
      return block[i] < numerator ? 1 : 0;
    };
    unsigned const first = (below(0) + below(1)) + (below(2) + below(3));
    unsigned const second = (below(4) + below(5)) + (below(6) + below(7));
    unsigned const third = (below(8) + below(9)) + (below(10) + below(11));
    unsigned const fourth = (below(12) + below(13)) + (below(14) + below(15));
    return (std::size_t{first} + std::size_t{second}) + (std::size_t{third} + std::size_t{fourth});
  }
  // The same of sixteen 32-bit numerators, four at a time. The numerators of a block ascend, so
  // those below `numerator` lead it: their count is that of the set bits before the first clear
  // one in the mask of the comparisons, one bit a numerator in their order.
  static std::size_t countBelow(std::int32_t const* block, std::int32_t numerator) {
#if defined(__SSE2__)
    __m128i const key = _mm_set1_epi32(numerator);
    auto const below = [block, key](int i) {
      return _mm_cmpgt_epi32(key, _mm_loadu_si128(reinterpret_cast<__m128i const*>(block) + i));
    };
    __m128i const lanes =
        _mm_packs_epi16(_mm_packs_epi32(below(0), below(1)), _mm_packs_epi32(below(2), below(3)));
    auto const mask = static_cast<unsigned>(_mm_movemask_epi8(lanes));
    return static_cast<std::size_t>(__builtin_ctz(~mask));
#else
    using Four = std::int32_t __attribute__((vector_size(16)));
    Four const key = Four{} + numerator;
    Four lanes[4];
    std::memcpy(lanes, block, sizeof lanes);
    Four const sum = ((lanes[0] < key) + (lanes[1] < key)) + ((lanes[2] < key) + (lanes[3] < key));
    return static_cast<std::size_t>(-((sum[0] + sum[1]) + (sum[2] + sum[3])));
#endif
  }

  // The position of the first slot at or after `time` (the size when there is none).
  std::size_t lowerIndex(RationalTime time) const {
    std::int64_t numerator = 0;
    if (std::size_t outside = 0; !numeratorOf(time, numerator, outside)) {
      return outside;
    }
    return search(numerator);
  }

  // The position of the first numerator of the first level not below `numerator`, with the
  // reading thread's `memory` of its latest search: first the position found then and the one
  // after (as reads in playback order ask), checked against the first level, whose filling
  // stands after the last numerator; the position found is remembered. The index holds slots.
  // (Forced inline: the compilers leave it out of line in the search, which it is most of.)
  [[gnu::always_inline]] std::size_t positionOf(std::int64_t numerator,
                                                SearchMemory& memory) const {
    // The guess checked without a branch: out of order it fails at random.
    std::int64_t const* const first = numerators.data();
    std::size_t position = memory.position;
    bool found = false;
    if (memory.table == this && position < slots.size()) {
      std::size_t const guess = position + static_cast<std::size_t>(first[position] < numerator);
      std::size_t const before = guess - static_cast<std::size_t>(guess != 0);
      found = (first[guess] >= numerator) & ((guess == 0) | (first[before] < numerator));
      position = guess;
    }
    if (!found) {
      position = search(numerator);
    }
    memory = {this, position};
    return position;
  }

  // The slots around `position`: the one before it and the one at it.
  Neighbours around(std::size_t position) const {
    return {position != 0 ? &*slots[position - 1] : nullptr,
            position != slots.size() ? &*slots[position] : nullptr};
  }

  // The numerator over the common denominator to search for `time`; false, with the position
  // in `outside`, when the store is empty or `time` lies beyond every numerator.
  bool numeratorOf(RationalTime time, std::int64_t& numerator, std::size_t& outside) const {
    outside = 0;
    if (slots.empty()) {
      return false;
    }
    numerator = time.numerator();
    if (time.denominator() != denominator) {
      // The least numerator over the common denominator not before `time`: the quotient
      // rounded up (the division truncates toward zero, which rounds a negative one up).
      WideProduct const scaled = WideProduct{numerator} * denominator;
      WideProduct quotient = scaled / time.denominator();
      if (scaled % time.denominator() > 0) {
        ++quotient;
      }
      if (quotient > std::numeric_limits<std::int64_t>::max()) {
        outside = slots.size();
        return false;
      }
      if (quotient < std::numeric_limits<std::int64_t>::min()) {
        return false;
      }
      numerator = static_cast<std::int64_t>(quotient);
    }
    return true;
  }

  // The position of the first numerator of the first level not below `numerator`.
  std::size_t search(std::int64_t numerator) const {
    if (!narrow.empty()) {
      // Held within 32 bits, the numerator counts the same: every numerator of the index is
      // below INT32_MAX, as one beyond it is, and none is below INT32_MIN.
      return searchLevels(narrow.data(), static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                             numerator, std::numeric_limits<std::int32_t>::min(),
                                             std::numeric_limits<std::int32_t>::max())));
    }
    return searchLevels(numerators.data(), numerator);
  }

  // The block of the level below is the count in the block of the level above; the count in
  // the first level's block is the position (the filling counts on no level).
  template <typename Numerator>
  std::size_t searchLevels(Numerator const* first, Numerator numerator) const {
    std::size_t position = 0;
    for (std::size_t level = levelCount; level-- > 0;) {
      position =
          kBlock * position + countBelow(first + levels[level] + kBlock * position, numerator);
    }
    return position;
  }
};

KeyFrameStore::Tree::Tree() : slots(Slots::allocator_type(&nodes)) {}

KeyFrameStore::Tree::~Tree() {
  delete index.load(std::memory_order_relaxed);
}

void KeyFrameStore::Tree::reshape() noexcept {
  searches.store(0, std::memory_order_relaxed);
  delete index.exchange(nullptr, std::memory_order_relaxed);
}

KeyFrameStore::Tree::Index const* KeyFrameStore::Tree::indexFor(std::size_t size) const {
  Index const* found = index.load(std::memory_order_acquire);
  if (found == nullptr) {
    // Laying out n times costs about what n / 16 walks down the tree cost.
    std::size_t const pays = std::max<std::size_t>(kArrayLimit, size / 16);
    if (searches.fetch_add(1, std::memory_order_relaxed) + 1 < pays) {
      return nullptr;
    }
    Index const* const made = Index::of(slots);
    if (made == nullptr) {
      return nullptr;
    }
    if (index.compare_exchange_strong(found, made, std::memory_order_acq_rel,
                                      std::memory_order_acquire)) {
      found = made;
    } else {
      // Another reader made one meanwhile.
      delete made;
    }
  }
  return found->denominator != 0 ? found : nullptr;
}

KeyFrameStore::Neighbours KeyFrameStore::treeNeighbours(RationalTime const& time,
                                                        SearchMemory* memory) const {
  // The common read: a time over the index's denominator, by a thread that keeps its memory.
  // (An index of no denominator matches no time.)
  Tree::Index const* const index = tree()->index.load(std::memory_order_acquire);
  if (index != nullptr && memory != nullptr && time.denominator() == index->denominator) {
    return index->around(index->positionOf(time.numerator(), *memory));
  }
  return treeNeighboursSlowly(time, memory);
}

KeyFrameStore::Neighbours KeyFrameStore::treeNeighboursSlowly(RationalTime const& time,
                                                              SearchMemory* memory) const {
  if (Tree::Index const* const index = tree()->indexFor(size_)) {
    std::int64_t numerator = 0;
    if (std::size_t outside = 0; !index->numeratorOf(time, numerator, outside)) {
      return index->around(outside);
    }
    return index->around(memory != nullptr ? index->positionOf(numerator, *memory)
                                           : index->search(numerator));
  }
  Tree::Slots const& slots = tree()->slots;
  auto const next = slots.lower_bound(time);
  return {next != slots.begin() ? &*std::prev(next) : nullptr,
          next != slots.end() ? &*next : nullptr};
}

KeyFrameStore::const_iterator KeyFrameStore::treeLowerBound(RationalTime time) const {
  Tree::Slots const& slots = tree()->slots;
  if (Tree::Index const* const index = tree()->indexFor(size_)) {
    std::size_t const at = index->lowerIndex(time);
    return const_iterator(at != index->slots.size() ? index->slots[at] : slots.end());
  }
  return const_iterator(slots.lower_bound(time));
}

// ---- Entry

static_assert(sizeof(KeyFrameStore::Entry) == 32, "a plain keyframe takes a 48-byte slot");
static_assert(std::is_trivially_copyable_v<RationalTime> &&
              std::is_trivially_destructible_v<RationalTime>);

KeyFrameStore::Entry::Entry(void const* value, std::size_t size, RationalTime leadInLength)
    : owner_(nullptr) {
  ::new (storage_) RationalTime(leadInLength);
  std::memcpy(storage_ + kValueOffset, value, size);
}

KeyFrameStore::Entry::Entry(std::shared_ptr<KeyFrameBase> keyFrame) : owner_(nullptr) {
  setObject(std::move(keyFrame));
}

KeyFrameStore::Entry::Entry(Entry const& other) : owner_(nullptr) {
  if (std::shared_ptr<KeyFrameBase> keyFrame = other.sharedObject()) {
    setObject(std::move(keyFrame));
  } else {
    std::memcpy(storage_, other.storage_, sizeof(storage_));
  }
}

KeyFrameStore::Entry::Entry(Entry&& other) noexcept : owner_(nullptr) {
  Owner* const owner = other.owner_.load(std::memory_order_relaxed);
  if (owner != nullptr && owner == other.ownerInPlace()) {
    owner_.store(::new (storage_) Owner{std::move(owner->keyFrame)}, std::memory_order_relaxed);
    return;
  }
  std::memcpy(storage_, other.storage_, sizeof(storage_));
  owner_.store(owner, std::memory_order_relaxed);
  other.owner_.store(nullptr, std::memory_order_relaxed);
}

KeyFrameStore::Entry::~Entry() {
  releaseOwner();
}

void KeyFrameStore::Entry::releaseOwner() {
  // Only the writer (or the entry's destruction) releases an owner: no reader looks meanwhile.
  Owner* const owner = owner_.load(std::memory_order_relaxed);
  owner_.store(nullptr, std::memory_order_relaxed);
  if (owner == ownerInPlace()) {
    owner->~Owner();
  } else {
    delete owner;
  }
}

std::shared_ptr<KeyFrameBase> KeyFrameStore::Entry::sharedObject() const {
  Owner const* const owner = owner_.load(std::memory_order_acquire);
  return owner != nullptr ? owner->keyFrame.shared() : nullptr;
}

void KeyFrameStore::Entry::setObject(std::shared_ptr<KeyFrameBase> keyFrame) {
  releaseOwner();
  Owner* const owner = ::new (storage_) Owner{KeyFrameHold<KeyFrameBase>(std::move(keyFrame))};
  owner_.store(owner, std::memory_order_release);
}

void KeyFrameStore::Entry::publishMade(std::shared_ptr<KeyFrameBase> keyFrame) const {
  owner_.store(new Owner{KeyFrameHold<KeyFrameBase>(std::move(keyFrame))},
               std::memory_order_release);
}

void KeyFrameStore::Entry::setPlainLeadInLength(RationalTime leadInLength) {
  ::new (storage_) RationalTime(leadInLength);
}

// ---- Store

static_assert(sizeof(KeyFrameStore::Slot) == 48 && alignof(KeyFrameStore::Slot) <= 8,
              "the inline slot's storage fits a slot");
static_assert(std::is_nothrow_move_constructible_v<KeyFrameStore::Slot>);

KeyFrameStore::KeyFrameStore() : slots_(inlineSlot()) {
  static_assert(
      sizeof(std::unique_ptr<Tree>) <= sizeof(inline_) && alignof(std::unique_ptr<Tree>) <= 8,
      "the inline slot's storage holds the tree's owner once the slots went there");
}

// Delegating: once the empty store is made, a clone that fails destroys the slots copied so far.
KeyFrameStore::KeyFrameStore(KeyFrameStore const& other) : KeyFrameStore() {
  if (other.size_ > kArrayLimit) {
    auto tree = std::make_unique<Tree>();
    ::new (inline_) std::unique_ptr<Tree>(std::move(tree));
    slots_ = nullptr;
  } else {
    reserve(other.size_);
  }
  // Another reader may make one of `other`'s keyframes meanwhile: each entry is copied from
  // what was read of it once, its object or its plain data.
  for (Slot const& slot : other) {
    Entry copy = [&] {
      if (KeyFrameBase const* const keyFrame = slot.second.object()) {
        return Entry(keyFrame->sharedCopy());
      }
      return Entry(slot.second.plainValue(), Entry::kPlainSize, slot.second.plainLeadInLength());
    }();
    if (slots_ == nullptr) {
      tree()->slots.emplace_hint(tree()->slots.end(), slot.first, std::move(copy));
    } else {
      ::new (slots_ + size_) Slot(slot.first, std::move(copy));
    }
    ++size_;
  }
  noteDenominators();
}

KeyFrameStore::~KeyFrameStore() {
  clear();
  if (slots_ == nullptr) {
    treeOwner().~unique_ptr();
  } else if (slots_ != inlineSlot()) {
    std::allocator<Slot>().deallocate(slots_, capacity_);
  }
}

KeyFrameStore::Slot* KeyFrameStore::inlineSlot() {
  return reinterpret_cast<Slot*>(inline_);
}

void KeyFrameStore::noteDenominators() noexcept {
  oneDenominator_ =
      slots_ == nullptr || std::all_of(slots_, slots_ + size_, [this](Slot const& slot) {
        return slot.first.denominator() == slots_->first.denominator();
      });
}

std::size_t KeyFrameStore::lowerIndex(RationalTime time) const {
  return static_cast<std::size_t>(arrayLowerBound(time) - slots_);
}

KeyFrameStore::const_iterator KeyFrameStore::upperBound(RationalTime time) const {
  if (slots_ == nullptr) {
    return const_iterator(tree()->slots.upper_bound(time));
  }
  return const_iterator(std::upper_bound(slots_, slots_ + size_, time, SlotOrder()));
}

KeyFrameStore::const_iterator KeyFrameStore::findSlot(RationalTime time) const {
  if (slots_ == nullptr) {
    return const_iterator(tree()->slots.find(time));
  }
  Slot const* const found = slots_ + lowerIndex(time);
  Slot const* const last = slots_ + size_;
  return const_iterator(found != last && !TimeOrder()(time, found->first) ? found : last);
}

KeyFrameStore::iterator KeyFrameStore::find(RationalTime time) {
  return findSlot(time);
}

KeyFrameStore::const_iterator KeyFrameStore::find(RationalTime time) const {
  return findSlot(time);
}

KeyFrameStore::iterator KeyFrameStore::at(RationalTime time) {
  return std::as_const(*this).at(time);
}

KeyFrameStore::const_iterator KeyFrameStore::at(RationalTime time) const {
  const_iterator const found = findSlot(time);
  if (found == end()) {
    throw KeyFrameException(time);
  }
  return found;
}

void KeyFrameStore::reserve(std::size_t count) {
  if (count <= capacity_) {
    return;
  }
  std::size_t const capacity = std::max<std::size_t>(count, std::size_t{2} * capacity_);
  Slot* const slots = std::allocator<Slot>().allocate(capacity);
  for (std::size_t i = 0; i < size_; ++i) {
    ::new (slots + i) Slot(std::move(slots_[i]));
    slots_[i].~Slot();
  }
  if (slots_ != inlineSlot()) {
    std::allocator<Slot>().deallocate(slots_, capacity_);
  }
  slots_ = slots;
  capacity_ = static_cast<std::uint16_t>(capacity);
}

void KeyFrameStore::makeTree() {
  // The tree holds copies (sharing the objects) until it is whole; only then do the array's
  // slots go.
  auto tree = std::make_unique<Tree>();
  for (std::size_t i = 0; i < size_; ++i) {
    tree->slots.emplace_hint(tree->slots.end(), slots_[i]);
  }
  for (std::size_t i = 0; i < size_; ++i) {
    slots_[i].~Slot();
  }
  if (slots_ != inlineSlot()) {
    std::allocator<Slot>().deallocate(slots_, capacity_);
  }
  ::new (inline_) std::unique_ptr<Tree>(std::move(tree));
  slots_ = nullptr;
}

void KeyFrameStore::place(RationalTime time, Entry&& entry) {
  if (slots_ != nullptr && size_ == kArrayLimit) {
    makeTree();
  }
  if (slots_ == nullptr) {
    tree()->reshape();
    tree()->slots.emplace_hint(tree()->slots.lower_bound(time), time, std::move(entry));
    ++size_;
  } else {
    ::new (openAt(lowerIndex(time))) Slot(time, std::move(entry));
    noteDenominators();
  }
}

KeyFrameStore::Slot* KeyFrameStore::openAt(std::size_t index) {
  reserve(std::size_t{size_} + 1);
  for (std::size_t i = size_; i > index; --i) {
    ::new (slots_ + i) Slot(std::move(slots_[i - 1]));
    slots_[i - 1].~Slot();
  }
  ++size_;
  return slots_ + index;
}

void KeyFrameStore::closeAt(std::size_t index) noexcept {
  slots_[index].~Slot();
  for (std::size_t i = index + 1; i < size_; ++i) {
    ::new (slots_ + i - 1) Slot(std::move(slots_[i]));
    slots_[i].~Slot();
  }
  --size_;
}

std::vector<RationalTime> KeyFrameStore::times() const {
  std::vector<RationalTime> times;
  times.reserve(size_);
  for (Slot const& slot : *this) {
    times.push_back(slot.first);
  }
  return times;
}

RationalTime KeyFrameStore::firstTime() const {
  return empty() ? afterEveryKeyFrame() : begin()->first;
}

RationalTime KeyFrameStore::previousTime(RationalTime time) const {
  Slot const* const previous = neighbours(time).previous;
  return previous == nullptr ? beforeEveryKeyFrame() : previous->first;
}

RationalTime KeyFrameStore::nextTime(RationalTime time) const {
  const_iterator const next = upperBound(time);
  return next == end() ? afterEveryKeyFrame() : next->first;
}

bool KeyFrameStore::anyWithin(Range<RationalTime> const& range) const {
  const_iterator const first = lowerBound(range.start);
  return first != end() && first->first <= range.end();
}

bool KeyFrameStore::isWithinKeyFrame(RationalTime time) const {
  // The first keyframe at or after `time`: the one at `time`, or else the next one.
  const_iterator const next = lowerBound(time);
  if (next == end()) {
    return false;
  }
  bool const atTime = !TimeOrder()(time, next->first);
  return atTime || time > next->first - next->second.leadInLength();
}

Range<RationalTime> KeyFrameStore::range() const {
  if (empty()) {
    throw KeyFrameException(RationalTime(0));
  }
  RationalTime const first = begin()->first;
  return Range<RationalTime>(first, std::prev(end())->first - first);
}

std::shared_ptr<KeyFrameBase> KeyFrameStore::keyFrame(
    const_iterator entry, std::weak_ptr<ThreadSafe const> const& project,
    PlainValueType const* plain) const {
  Entry const& stored = entry->second;
  if (std::shared_ptr<KeyFrameBase> keyFrame = stored.sharedObject()) {
    return keyFrame;
  }
  // Readers on other threads may ask for the same keyframe: it is made once.
  std::lock_guard const guard(makingMutex());
  if (std::shared_ptr<KeyFrameBase> keyFrame = stored.sharedObject()) {
    return keyFrame;
  }
  std::shared_ptr<KeyFrameBase> keyFrame = keyFrameOf(entry, project, plain);
  stored.publishMade(keyFrame);
  return keyFrame;
}

std::shared_ptr<KeyFrameBase> KeyFrameStore::keyFrameOf(
    const_iterator entry, std::weak_ptr<ThreadSafe const> const& project,
    PlainValueType const* plain) const {
  Entry const& stored = entry->second;
  if (std::shared_ptr<KeyFrameBase> keyFrame = stored.sharedObject()) {
    return keyFrame;
  }
  return plain->makeKeyFrame(project, entry->first, stored.plainValue(),
                             stored.plainLeadInLength());
}

void KeyFrameStore::insertPlain(RationalTime time, void const* value, std::size_t size,
                                RationalTime leadInLength) {
  place(time, Entry(value, size, leadInLength));
}

void KeyFrameStore::insert(RationalTime time, std::shared_ptr<KeyFrameBase> keyFrame) {
  place(time, Entry(std::move(keyFrame)));
}

std::shared_ptr<KeyFrameBase> KeyFrameStore::replace(iterator entry,
                                                     std::shared_ptr<KeyFrameBase> keyFrame,
                                                     std::weak_ptr<ThreadSafe const> const& project,
                                                     PlainValueType const* plain) {
  std::shared_ptr<KeyFrameBase> replaced = keyFrameOf(entry, project, plain);
  keyFrame->setTime(entry->first);
  entry->second.setObject(std::move(keyFrame));
  return replaced;
}

std::shared_ptr<KeyFrameBase> KeyFrameStore::take(iterator entry,
                                                  std::weak_ptr<ThreadSafe const> const& project,
                                                  PlainValueType const* plain) {
  std::shared_ptr<KeyFrameBase> taken = keyFrameOf(entry, project, plain);
  if (slots_ == nullptr) {
    tree()->reshape();
    tree()->slots.erase(entry.node_);
    --size_;
  } else {
    closeAt(static_cast<std::size_t>(entry.slot_ - slots_));
    noteDenominators();
  }
  return taken;
}

void KeyFrameStore::setLeadInLength(iterator entry, RationalTime leadInLength) {
  if (KeyFrameBase* const keyFrame = entry->second.object()) {
    keyFrame->setLeadInLength(leadInLength);
  } else {
    entry->second.setPlainLeadInLength(leadInLength);
  }
}

void KeyFrameStore::setPlainValue(iterator entry, void const* value, std::size_t size) {
  std::memcpy(entry->second.storage_ + Entry::kValueOffset, value, size);
}

void KeyFrameStore::move(RationalTime from, RationalTime to) {
  iterator const moving = at(from);
  if (find(to) != end()) {
    throw KeyFrameException(to);
  }
  // The moving keyframe is not its own neighbour at the target.
  RationalTime next = nextTime(to);
  if (next == from) {
    next = nextTime(from);
  }
  const_iterator const nextEntry = find(next);
  if (nextEntry != end() && to > next - nextEntry->second.leadInLength()) {
    throw KeyFrameException(to);
  }
  RationalTime previous = previousTime(to);
  if (previous == from) {
    previous = previousTime(from);
  }
  if (previous > to - moving->second.leadInLength()) {
    throw KeyFrameException(to);
  }
  if (KeyFrameBase* const keyFrame = moving->second.object()) {
    keyFrame->setTime(to);
  }
  // Taken out and put back within the room the store has: nothing can fail from here on.
  if (slots_ == nullptr) {
    tree()->reshape();
    auto node = tree()->slots.extract(moving.node_);
    node.value().first = to;
    tree()->slots.insert(std::move(node));
    return;
  }
  Entry moved(std::move(moving->second));
  closeAt(static_cast<std::size_t>(moving.slot_ - slots_));
  ::new (openAt(lowerIndex(to))) Slot(to, std::move(moved));
  noteDenominators();
}

void KeyFrameStore::bindKeyFrames(std::weak_ptr<ThreadSafe const> const& project) {
  for (Slot const& slot : *this) {
    if (KeyFrameBase* const keyFrame = slot.second.object()) {
      keyFrame->bindProjectWithMetaData(project);
    }
  }
}

KeyFrameStore::Snapshot KeyFrameStore::snapshot() const {
  Snapshot saved;
  saved.reserve(size_);
  for (Slot const& slot : *this) {
    saved.emplace_back(slot);
  }
  return saved;
}

void KeyFrameStore::restore(Snapshot&& saved) noexcept {
  clear();
  // The store held these slots once and keeps its room: the array's slots, the tree's nodes.
  for (Slot& slot : saved) {
    if (slots_ == nullptr) {
      tree()->slots.emplace_hint(tree()->slots.end(), std::move(slot));
    } else {
      ::new (slots_ + size_) Slot(std::move(slot));
    }
    ++size_;
  }
  noteDenominators();
}

void KeyFrameStore::clear() noexcept {
  if (slots_ == nullptr) {
    tree()->reshape();
    tree()->slots.clear();
  } else {
    for (std::size_t i = 0; i < size_; ++i) {
      slots_[i].~Slot();
    }
  }
  size_ = 0;
  oneDenominator_ = true;
}

// ---- Writing

void KeyFrameStore::writeXML(XMLOptions& options, int indentation,
                             PlainValueType const* plain) const {
  if (empty()) {
    return;
  }
  std::string const indent(static_cast<std::size_t>(std::max(indentation, 0)), ' ');
  XmlElement keyFrames(options, indentation, "Keyframes");
  keyFrames.bodyAtOwnIndentation();
  // Each keyframe kept as plain data is one line, assembled in storage kept for the whole block.
  std::string line;
  for (const_iterator entry = begin(); entry != end(); ++entry) {
    if (KeyFrameBase const* const keyFrame = entry->second.object()) {
      keyFrame->toXML(options, indentation, std::string());
      continue;
    }
    // What the keyframe's own element would be: no own interpolater, no metadata, so no body.
    Entry const& stored = entry->second;
    line.assign(indent);
    line += "<Keyframe";
    appendXmlAttribute(line, " id", options.partIdent(&stored));
    line += ' ';
    appendXmlAttribute(line, " time", entry->first);
    plain->appendValueAttribute(line, stored.plainValue());
    appendXmlAttribute(line, " leadInLength", stored.plainLeadInLength());
    line += " />\n";
    options.write(line);
  }
}

void KeyFrameStore::describe(std::ostream& out) const {
  for (auto const& [time, entry] : *this) {
    KeyFrameBase const* const keyFrame = entry.object();
    out << time << ", "
        << (keyFrame != nullptr ? static_cast<void const*>(keyFrame)
                                : static_cast<void const*>(&entry))
        << '\n';
  }
}

}  // namespace Orvanta::detail
