#pragma once

namespace Orvanta::testing {

// Makes the calling thread's allocations through `operator new` fail while it lives: after
// `allowed` more have succeeded, each further one throws `std::bad_alloc` (`Refuse::everyLater`),
// or only the next one does and later ones succeed again (`Refuse::one`: one failure, with
// memory for whatever clean-up follows it). Linking it into a
// test program replaces the global `operator new` and `operator delete` of that program
// (plain, array and over-aligned forms, over malloc, aligned_alloc and free); they behave as
// usual outside such a scope.
//
// Proves that an operation either fails having changed nothing or succeeds in full, whichever
// allocation runs out:
//
//   for (int allowed = 0;; ++allowed) {
//     FailingAllocations failing(allowed);
//     try { change(); } catch (std::bad_alloc const&) { ... nothing changed ... }
//     if (failing.refused() == 0) break;  // it needed no more than `allowed`
//   }
//
// Or counts what an operation allocates:
//
//   FailingAllocations const counting(1 << 30);
//   read();
//   EXPECT_EQ(counting.succeeded(), 0);
class FailingAllocations {
 public:
  enum class Refuse { everyLater, one };

  explicit FailingAllocations(int allowed, Refuse refuse = Refuse::everyLater);
  // Allocations succeed again.
  ~FailingAllocations();

  FailingAllocations(FailingAllocations const&) = delete;
  FailingAllocations& operator=(FailingAllocations const&) = delete;

  // How many allocations this scope has refused.
  int refused() const;
  // How many allocations this scope has let through so far (with `Refuse::everyLater`): made
  // with more allowed than a piece of code takes, it counts that code's allocations.
  int succeeded() const;

 private:
  int refusedBefore_;
  int allowed_;
};

}  // namespace Orvanta::testing
