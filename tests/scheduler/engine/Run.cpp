#include "Run.h"

#include <algorithm>
#include <cstdint>

#include "SharedWord.h"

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
  if (!thread.made || thread.ended) {
    return false;
  }
  switch (thread.pending.kind) {
    case Step::kLock:
      return !thread.attempted ||
             static_cast<MutexState const*>(thread.pending.object)->owner == MutexState::kFree;
    case Step::kWait:
      return thread.waitsOn == nullptr ||
             (thread.notified && thread.waitMutex->owner == MutexState::kFree);
    case Step::kAwait:
      return thread.awaiting();
    default:
      return true;
  }
}

std::uint64_t Run::seenBy(Option const& option) {
  // The thread's own stores drain after those made visible early, and its own loads read them
  // first: its latest store to the word, else the last one made visible for it, else memory.
  auto const& word = *static_cast<SharedWord const*>(option.thread->pending.object);
  std::uint64_t seen = word.memory;
  for (std::size_t store = 0; option.flushes != nullptr && store < option.through; ++store) {
    if (option.flushes->buffer[store].word == &word) {
      seen = option.flushes->buffer[store].value;
    }
  }
  return option.thread->buffer.latest(word).value_or(seen);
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
    options.push_back({me, nullptr, 0, false, 0});
  }
  for (auto const& thread : threads_) {
    if (thread.get() != me && enabled(*thread)) {
      options.push_back({thread.get(), nullptr, 0, false, meGoesOn ? 1 : 0});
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
    Step const& step = stepping.pending;
    bool const ownWord =
        step.kind == Step::kLoad || step.kind == Step::kUpdate || step.kind == Step::kPublish;
    bool const drainsOwn = step.kind == Step::kPublish || step.kind == Step::kUpdate ||
                           step.kind == Step::kLock || step.kind == Step::kUnlock ||
                           step.kind == Step::kEnd ||
                           (step.kind == Step::kWait && stepping.waitsOn == nullptr);
    for (auto const& other : threads_) {
      if (other.get() == option.thread) {
        continue;
      }
      auto const touched = [&](void const* word) {
        if (ownWord && word == step.object) {
          return true;
        }
        if (drainsOwn && stepping.buffer.holds(word)) {
          return true;
        }
        // The process-wide fence makes every other thread's stores visible too.
        return step.kind == Step::kFence &&
               std::any_of(threads_.begin(), threads_.end(), [&](auto const& third) {
                 return third.get() != other.get() && third->buffer.holds(word);
               });
      };
      for (std::size_t store = 0; store < other->buffer.size(); ++store) {
        if (touched(other->buffer[store].word)) {
          options.push_back({option.thread, other.get(), store + 1, false, option.cost + 1});
        }
      }
    }
  }
  // A notification of one waiter may wake any of them; the one waiting longest costs nothing.
  // A weak compare-exchange of what the word holds may fail all the same, where the word holds
  // it as it comes or once a store made visible early for it has written it.
  std::size_t const taken = options.size();
  for (std::size_t i = 0; i < taken; ++i) {
    Option const option = options[i];
    Step const& step = option.thread->pending;
    if (step.kind == Step::kNotifyOne) {
      std::vector<RunThread*> const waiters = waitersOf(step.object);
      for (std::size_t waiter = 1; waiter < waiters.size(); ++waiter) {
        options.push_back({option.thread, option.flushes, option.through, false, option.cost + 1,
                           waiters[waiter]});
      }
    }
    if (step.kind == Step::kUpdate && option.thread->weak &&
        seenBy(option) == option.thread->expected) {
      options.push_back({option.thread, option.flushes, option.through, true, option.cost + 1});
    }
  }
  if (spuriousWakeups) {
    for (auto const& thread : threads_) {
      if (thread->made && !thread->ended && thread->waitsOn != nullptr && !thread->notified &&
          thread->waitMutex->owner == MutexState::kFree) {
        options.push_back({thread.get(), nullptr, 0, true, (meGoesOn && thread.get() != me) + 1});
      }
    }
  }
  return options;
}

}  // namespace Orvanta::testing
