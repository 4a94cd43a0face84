/*
 * Stores observer addresses in a power-of-two array with linear probing: a search starts at the
 * hashed home slot and walks on, wrapping around, to the first null. Insertion checks neither for
 * duplicates nor for room, so callers must guarantee both. Erasing shifts entries back instead of
 * leaving markers, which keeps every remaining entry reachable from its home.
 */
#include "orvanta/model/detail/ObserverTable.h"

#include <algorithm>
#include <cstdint>

namespace Orvanta::detail {

namespace {

std::size_t slotsFor(std::size_t entries) {
  std::size_t slots = 16;
  // For 20 entries, 16 and 32 are below 40, so the result is 64 slots, a capacity of 32.
  while (slots < 2 * entries) {
    slots *= 2;
  }
  return slots;
}

}  // namespace

ObserverTable::ObserverTable(std::size_t entries) : slots_(slotsFor(entries), nullptr) {}

std::size_t ObserverTable::home(Observer const* observer) const {
  auto const address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(observer));
  return static_cast<std::size_t>(((address >> 3) * 0x9E3779B97F4A7C15ULL) >> 32) &
         (slots_.size() - 1);
}

bool ObserverTable::contains(Observer const* observer) const {
  if (size_ == 0) {
    return false;
  }
  std::size_t const mask = slots_.size() - 1;
  for (std::size_t i = home(observer); slots_[i] != nullptr; i = (i + 1) & mask) {
    if (slots_[i] == observer) {
      return true;
    }
  }
  return false;
}

void ObserverTable::insert(Observer const* observer) {
  std::size_t const mask = slots_.size() - 1;
  std::size_t i = home(observer);
  while (slots_[i] != nullptr) {
    i = (i + 1) & mask;
  }
  slots_[i] = observer;
  ++size_;
}

void ObserverTable::erase(Observer const* observer) {
  if (size_ == 0) {
    return;
  }
  std::size_t const mask = slots_.size() - 1;
  std::size_t hole = home(observer);
  while (slots_[hole] != observer) {
    if (slots_[hole] == nullptr) {
      return;
    }
    hole = (hole + 1) & mask;
  }
  // Moves back every later entry of the run that the hole would cut off from its home.
  for (std::size_t next = (hole + 1) & mask; slots_[next] != nullptr; next = (next + 1) & mask) {
    std::size_t const wanted = home(slots_[next]);
    // An entry stays if its home lies after the hole and no later than its own slot, cyclically.
    // With hole 14 and next 1 of 16 slots, home 15 stays and home 13 moves.
    bool const reachable =
        hole <= next ? (hole < wanted && wanted <= next) : (hole < wanted || wanted <= next);
    if (!reachable) {
      slots_[hole] = slots_[next];
      hole = next;
    }
  }
  slots_[hole] = nullptr;
  --size_;
}

void ObserverTable::clear() {
  if (size_ != 0) {
    std::fill(slots_.begin(), slots_.end(), nullptr);
    size_ = 0;
  }
}

void ObserverTable::moveInto(ObserverTable& other) const {
  for (Observer const* observer : slots_) {
    if (observer != nullptr) {
      other.insert(observer);
    }
  }
}

}  // namespace Orvanta::detail
