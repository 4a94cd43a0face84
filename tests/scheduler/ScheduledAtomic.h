#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

#include "engine/CodePlace.h"
#include "engine/Scheduler.h"
#include "engine/SharedWord.h"

namespace Orvanta::testing {

// The scheduled build's `std::atomic<T>`, for the integral types the project lock shares: each
// operation is a step of the calling thread that the scheduler decides about, on a word of
// simulated memory (see `Scheduler`). The operations and memory orders are those of
// `std::atomic`; a sequentially consistent store and every read-modify-write order the thread's
// stores, any other store waits in its store buffer.
template <typename T>
class ScheduledAtomic {
  static_assert(std::is_integral_v<T> && sizeof(T) <= sizeof(std::uint64_t));

 public:
  constexpr ScheduledAtomic() noexcept : ScheduledAtomic(T{}) {}
  constexpr ScheduledAtomic(T value) noexcept  // NOLINT(google-explicit-constructor)
      : word_{bits(value), kMask} {}
  ScheduledAtomic(ScheduledAtomic const&) = delete;
  ScheduledAtomic& operator=(ScheduledAtomic const&) = delete;

  T load(std::memory_order /*order*/ = std::memory_order_seq_cst, CodePlace where = {}) const {
    return value(Scheduler::instance().load(word_, where));
  }
  void store(T value, std::memory_order order = std::memory_order_seq_cst, CodePlace where = {}) {
    Scheduler::instance().store(word_, bits(value), order == std::memory_order_seq_cst, where);
  }
  T exchange(T desired, std::memory_order /*order*/ = std::memory_order_seq_cst,
             CodePlace where = {}) {
    return update([desired](std::uint64_t) { return bits(desired); }, where);
  }
  T fetch_add(T operand, std::memory_order /*order*/ = std::memory_order_seq_cst,
              CodePlace where = {}) {
    return update([operand](std::uint64_t old) { return old + bits(operand); }, where);
  }
  T fetch_sub(T operand, std::memory_order /*order*/ = std::memory_order_seq_cst,
              CodePlace where = {}) {
    return update([operand](std::uint64_t old) { return old - bits(operand); }, where);
  }
  T fetch_and(T operand, std::memory_order /*order*/ = std::memory_order_seq_cst,
              CodePlace where = {}) {
    return update([operand](std::uint64_t old) { return old & bits(operand); }, where);
  }
  T fetch_or(T operand, std::memory_order /*order*/ = std::memory_order_seq_cst,
             CodePlace where = {}) {
    return update([operand](std::uint64_t old) { return old | bits(operand); }, where);
  }
  T fetch_xor(T operand, std::memory_order /*order*/ = std::memory_order_seq_cst,
              CodePlace where = {}) {
    return update([operand](std::uint64_t old) { return old ^ bits(operand); }, where);
  }
  // A failed exchange still orders the thread's stores, as a locked instruction does.
  bool compare_exchange_strong(T& expected, T desired,
                               std::memory_order /*order*/ = std::memory_order_seq_cst,
                               CodePlace where = {}) {
    return compareExchange(expected, desired, false, where);
  }
  bool compare_exchange_strong(T& expected, T desired, std::memory_order /*success*/,
                               std::memory_order /*failure*/, CodePlace where = {}) {
    return compareExchange(expected, desired, false, where);
  }
  // May fail though the word holds `expected`: the scheduler explores that as a deviation.
  bool compare_exchange_weak(T& expected, T desired,
                             std::memory_order /*order*/ = std::memory_order_seq_cst,
                             CodePlace where = {}) {
    return compareExchange(expected, desired, true, where);
  }
  bool compare_exchange_weak(T& expected, T desired, std::memory_order /*success*/,
                             std::memory_order /*failure*/, CodePlace where = {}) {
    return compareExchange(expected, desired, true, where);
  }

 private:
  template <typename U>
  friend void holdStill(ScheduledAtomic<U> const& atomic);

  static constexpr std::uint64_t kMask = sizeof(T) == sizeof(std::uint64_t)
                                             ? ~std::uint64_t{0}
                                             : (std::uint64_t{1} << (8 * sizeof(T))) - 1;

  static constexpr std::uint64_t bits(T value) { return static_cast<std::uint64_t>(value) & kMask; }
  static constexpr T value(std::uint64_t bits) { return static_cast<T>(bits); }

  template <typename Update>
  T update(Update const& update, CodePlace where) {
    return value(Scheduler::instance().update(word_, update, where));
  }
  bool compareExchange(T& expected, T desired, bool weak, CodePlace where) {
    std::uint64_t seen = bits(expected);
    bool const exchanged =
        Scheduler::instance().compareExchange(word_, seen, bits(desired), weak, where);
    expected = value(seen);
    return exchanged;
  }

  SharedWord word_;
};

// Takes `atomic` for one that no run changes: reading it is no step (a run that stores to it
// fails).
template <typename T>
void holdStill(ScheduledAtomic<T> const& atomic) {
  Scheduler::instance().holdStill(atomic.word_);
}

}  // namespace Orvanta::testing
