/*
 * Turns named threads, words and checks into a scene the scheduler can run many times. Threads and
 * checks are added first; explore or replay then hands over the thread plans with two callbacks,
 * one that resets the shared state and one that checks a run and names its outcome. The object
 * also passes itself as the watcher, which gives reports the names of words, mutex and condition.
 */
#include "Litmus.h"

#include <utility>

namespace Orvanta::testing {

Litmus::Litmus(std::string name, std::vector<std::string> words) : name_(std::move(name)) {
  for (std::string& word : words) {
    words_.emplace(std::move(word), std::make_unique<ScheduledAtomic<int>>(0));
  }
}

Litmus& Litmus::thread(std::string name, std::function<void()> body) {
  threadNames_.push_back(std::move(name));
  bodies_.push_back(std::move(body));
  return *this;
}

ScheduledAtomic<int>& Litmus::word(std::string const& name) {
  auto const found = words_.find(name);
  if (found == words_.end()) {
    Scheduler::instance().fail("the litmus test has no word \"" + name + "\"");
  }
  return *found->second;
}

void Litmus::read(std::string const& name, int value) {
  // A register read twice in one run keeps the later value.
  registers_[name] = value;
}

Litmus& Litmus::check(std::function<bool()> holds, std::string what) {
  checks_.emplace_back(std::move(holds), std::move(what));
  return *this;
}

Scheduler::Figures Litmus::explore(Scheduler::Limits limits) {
  limits.what = "litmus test \"" + name_ + "\"";
  return Scheduler::instance().explore(
      threads(), limits, *this, [this] { prepare(); }, [this] { finish(); });
}

Scheduler::Figures Litmus::replay(std::string const& key, Scheduler::Limits limits) {
  limits.what = "litmus test \"" + name_ + "\"";
  return Scheduler::instance().replay(
      key, threads(), limits, *this, [this] { prepare(); }, [this] { finish(); });
}

std::vector<Scheduler::ThreadPlan> Litmus::threads() const {
  std::vector<Scheduler::ThreadPlan> threads;
  for (std::size_t i = 0; i < threadNames_.size(); ++i) {
    threads.push_back({threadNames_[i], bodies_[i], -1, false, {}});
  }
  return threads;
}

void Litmus::prepare() {
  // Cleared rather than zeroed, so a register this run never reads is missing from its outcome
  // instead of showing an earlier run's value.
  registers_.clear();
  plains_.clear();
  for (auto& [name, word] : words_) {
    // Zeroed in place, which keeps the addresses that nameOf compares.
    word->store(0);
  }
}

void Litmus::finish() {
  for (auto const& [holds, what] : checks_) {
    if (!holds()) {
      Scheduler::instance().fail("the scene's check failed: " + what);
    }
  }
  std::string outcome;
  for (auto const& [name, value] : registers_) {
    // Map order makes equal results equal strings, whichever thread read first.
    outcome += (outcome.empty() ? "" : " ") + name + "=" + std::to_string(value);
  }
  for (auto const& [name, word] : words_) {
    outcome += (outcome.empty() ? "" : " ") + name + "=" + std::to_string(word->load());
  }
  Scheduler::instance().outcome(std::move(outcome));
}

void Litmus::stepped(int /*thread*/, Step const& /*step*/, std::uint64_t /*before*/,
                     std::uint64_t /*after*/) {}

std::string Litmus::nameOf(void const* object) {
  for (auto const& [name, word] : words_) {
    if (object == word.get()) {
      return name;
    }
  }
  if (object == &mutex_) {
    return "the mutex";
  }
  if (object == &condition_) {
    return "the condition";
  }
  // An empty name means the object is none of this scene's own.
  return {};
}

std::string Litmus::nameOfValue(void const* /*object*/, std::uint64_t /*value*/) {
  return {};
}

bool Litmus::ownWord(void const* /*word*/) {
  return false;
}

}  // namespace Orvanta::testing
