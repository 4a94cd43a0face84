#include "orvanta/model/detail/WritingRun.h"

#include <limits>
#include <mutex>
#include <set>

namespace Orvanta::detail {

namespace {

// The numbers of the runs still writing and the lowest of them.
class RunRegistry {
 public:
  static RunRegistry& instance() {
    // Never destroyed: runs may end during the process's own end.
    static auto* const registry = new RunRegistry();
    return *registry;
  }

  // A new run's number, or 0 once the numbers are used up.
  std::uint64_t begin() {
    std::lock_guard<std::mutex> const lock(mutex_);
    if (next_ > kLast) {
      return 0;
    }
    std::uint64_t const number = next_++;
    active_.insert(number);
    publishLowest();
    return number;
  }

  void end(std::uint64_t number) {
    if (number == 0) {
      return;
    }
    std::lock_guard<std::mutex> const lock(mutex_);
    active_.erase(number);
    publishLowest();
  }

  // Every run numbered below this has ended. Acquire: what an ended run wrote into the marks
  // it set happens before a later run takes them over.
  std::uint64_t lowestActive() const { return lowestActive_.load(std::memory_order_acquire); }

 private:
  static constexpr std::uint64_t kLast = std::numeric_limits<std::uint32_t>::max();

  RunRegistry() = default;

  void publishLowest() {
    lowestActive_.store(active_.empty() ? next_ : *active_.begin(), std::memory_order_release);
  }

  std::mutex mutex_;
  std::set<std::uint64_t> active_;
  std::uint64_t next_ = 1;
  std::atomic<std::uint64_t> lowestActive_{1};
};

}  // namespace

WritingRun::WritingRun() : number_(RunRegistry::instance().begin()) {}

WritingRun::~WritingRun() {
  RunRegistry::instance().end(number_);
}

bool WritingRun::claim(IdentMark const& mark, unsigned int ident) const {
  if (number_ == 0) {
    return false;
  }
  std::uint64_t const wanted = number_ << 32 | ident;
  std::uint64_t bits = mark.bits_.load(std::memory_order_relaxed);
  do {
    std::uint64_t const owner = bits >> 32;
    if (owner != number_ && owner >= RunRegistry::instance().lowestActive()) {
      return false;
    }
  } while (!mark.bits_.compare_exchange_weak(bits, wanted, std::memory_order_acq_rel,
                                             std::memory_order_relaxed));
  return true;
}

}  // namespace Orvanta::detail
