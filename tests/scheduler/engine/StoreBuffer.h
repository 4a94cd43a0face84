#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "SharedWord.h"

namespace Orvanta::testing {

// A thread's store buffer, as x86 keeps one (TSO): the thread's plain and release stores that
// other threads cannot see yet, oldest first.
//
// A store the thread makes without ordering it waits here; the thread's own loads find it (the
// latest of its stores to the word), every other thread still reads the word's memory. The
// stores leave the buffer one at a time, oldest first, each writing the word's memory as it
// becomes visible: other threads see a thread's stores in the order it made them, never one
// without those before it.
//
// What drains the whole buffer, as the instructions that order a thread's stores do on x86, is
// each primitive's to say (`Primitive::drains`): a sequentially consistent store (the thread's
// own step, which joins the buffer and drains it), a read-modify-write or compare-exchange (a
// locked instruction, found equal or not), a mutex's taking (each attempt, found held or not),
// try and release, the first step of a wait on a condition (which releases the mutex), and the
// end of the thread; the process-wide fence drains every thread's buffer. So does a change of a
// shared reference's count, a locked instruction the scheduler does not see as a step. Before
// that, any number of the oldest stores may become visible at any choice: the scheduler
// explores that as a deviation (see `Run::options`).
class StoreBuffer {
 public:
  struct Store {
    SharedWord* word;
    std::uint64_t value;
  };

  void push(SharedWord& word, std::uint64_t value) { stores_.push_back({&word, value}); }
  // Takes the oldest store out, for it to become visible.
  Store popOldest();

  bool empty() const { return stores_.empty(); }
  std::size_t size() const { return stores_.size(); }
  // The `index`th oldest store.
  Store const& operator[](std::size_t index) const { return stores_[index]; }
  // Whether a store to `word` waits here.
  bool holds(void const* word) const;
  // The value of the latest store to `word` that waits here, which the thread's own loads read.
  std::optional<std::uint64_t> latest(SharedWord const& word) const;

 private:
  std::deque<Store> stores_;
};

}  // namespace Orvanta::testing
