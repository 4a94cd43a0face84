#include "orvanta/model/detail/IdentTable.h"

#include <bit>
#include <utility>

namespace Orvanta::detail {

namespace {

constexpr std::size_t kInitialSlots = 64;

}  // namespace

std::size_t IdentTable::slotOf(void const* key) const {
  // Fibonacci hashing: the top bits of the address times 2^64 / golden ratio spread objects
  // laid out at regular strides evenly over the table.
  auto const hash =
      static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
  std::size_t const mask = slots_.size() - 1;
  auto slot = static_cast<std::size_t>(hash >> shift_);
  while (slots_[slot].key != nullptr && slots_[slot].key != key) {
    slot = (slot + 1) & mask;
  }
  return slot;
}

unsigned int IdentTable::find(void const* key) const {
  if (key == nullptr) {
    return nullIdent_;
  }
  if (slots_.empty()) {
    return 0;
  }
  std::size_t const slot = slotOf(key);
  if (slots_[slot].key == nullptr) {
    missedKey_ = key;
    missedSlot_ = slot;
  }
  return slots_[slot].ident;
}

void IdentTable::assign(void const* key, unsigned int ident) {
  if (key == nullptr) {
    nullIdent_ = ident;
    return;
  }
  // Keep the load at most one half so that probes stay short.
  if (2 * (size_ + 1) > slots_.size()) {
    grow();
  }
  Slot& slot = slots_[key == missedKey_ ? missedSlot_ : slotOf(key)];
  missedKey_ = nullptr;
  if (slot.key == nullptr) {
    slot.key = key;
    ++size_;
  }
  slot.ident = ident;
}

void IdentTable::grow() {
  std::size_t const count = slots_.empty() ? kInitialSlots : 2 * slots_.size();
  std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(count));
  shift_ = 64 - std::bit_width(count - 1);
  missedKey_ = nullptr;
  for (Slot const& slot : old) {
    if (slot.key != nullptr) {
      slots_[slotOf(slot.key)] = slot;
    }
  }
}

}  // namespace Orvanta::detail
