#include "Run.h"

#include <algorithm>

#include "Primitive.h"

namespace Orvanta::testing {

void Run::reset(std::size_t count) {
  threads_.clear();
  for (std::size_t i = 0; i < count; ++i) {
    threads_.push_back(std::make_unique<RunThread>(static_cast<int>(i)));
  }
}

bool Run::allEnded() const {
  return std::all_of(threads_.begin(), threads_.end(), [](auto const& t) { return t->ended; });
}

bool Run::enabled(RunThread const& thread) const {
  return thread.made && !thread.ended && Primitive::of(thread.pending.kind).enabled(thread);
}

std::vector<RunThread*> Run::waitersOf(void const* condition) const {
  std::vector<RunThread*> waiters;
  for (auto const& thread : threads_) {
    if (thread->waitsOn == condition && !thread->notified) {
      waiters.push_back(thread.get());
    }
  }
  std::sort(waiters.begin(), waiters.end(), [](RunThread const* first, RunThread const* second) {
    return first->waitingSince < second->waitingSince;
  });
  return waiters;
}

std::vector<Option> Run::options(RunThread* me, bool meGoesOn, bool spuriousWakeups) const {
  std::vector<Option> options;
  if (meGoesOn) {
    options.push_back({me, nullptr, 0, 0});
  }
  for (auto const& thread : threads_) {
    if (thread.get() != me && enabled(*thread)) {
      options.push_back({thread.get(), nullptr, 0, meGoesOn ? 1 : 0});
    }
  }
  // A store another thread holds back may become visible at any time, in the order the thread
  // made its stores; it can change what a thread sees only where a step reads or writes its
  // word (a load, a store, a read-modify-write, and the stores a step makes visible). There,
  // one option for each store to such a word makes it, and the stores before it, visible first.
  std::size_t const plain = options.size();
  for (std::size_t i = 0; i < plain; ++i) {
    Option const option = options[i];
    RunThread const& stepping = *option.thread;
    Primitive const& primitive = Primitive::of(stepping.pending.kind);
    bool const itsWord = primitive.touchesItsWord();
    Primitive::Drains const drains = primitive.drains();
    for (auto const& other : threads_) {
      if (other.get() == option.thread) {
        continue;
      }
      auto const touched = [&](void const* word) {
        if (itsWord && word == stepping.pending.object) {
          return true;
        }
        if (drains == Primitive::Drains::kOwnStores) {
          return stepping.buffer.holds(word);
        }
        // The process-wide fence makes every other thread's stores visible too.
        return drains == Primitive::Drains::kEveryThreadsStores &&
               std::any_of(threads_.begin(), threads_.end(), [&](auto const& third) {
                 return third.get() != other.get() && third->buffer.holds(word);
               });
      };
      for (std::size_t store = 0; store < other->buffer.size(); ++store) {
        if (touched(other->buffer[store].word)) {
          options.push_back({option.thread, other.get(), store + 1, option.cost + 1});
        }
      }
    }
  }
  // The deviations of each step's own, with or without stores made visible early for it.
  std::size_t const taken = options.size();
  for (std::size_t i = 0; i < taken; ++i) {
    Option const option = options[i];
    if (Primitive const& primitive = Primitive::of(option.thread->pending.kind);
        primitive.deviates()) {
      primitive.deviations(option, *this, options);
    }
  }
  // A blocked thread that may go on all the same: only by a deviation of its step's own, which
  // preempts the running thread where that could go on.
  for (auto const& thread : threads_) {
    Primitive const& primitive = Primitive::of(thread->pending.kind);
    if (primitive.unblocks() && !enabled(*thread)) {
      primitive.unblockings(*thread, meGoesOn && thread.get() != me ? 1 : 0, spuriousWakeups,
                            options);
    }
  }
  return options;
}

}  // namespace Orvanta::testing
