#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Option.h"
#include "Reduction.h"
#include "Run.h"
#include "RunThread.h"
#include "SharedWord.h"
#include "Step.h"
#include "Trace.h"

namespace Orvanta::testing {

// One of the scheduler's primitives, all of it in one place: when a thread can take its step,
// which stores become visible before it, what the reduction takes it to read and write, the
// deviations of its own it offers, what it does, and how a report names it. Each kind of step
// has one (`of`): the scheduler takes a step of a kind the same way for every kind, asking the
// kind's primitive at each of these, and its runs and reports ask it too.
//
// A new primitive is a kind of step (`Step::Kind`), its class among the others in Primitive.cpp,
// and the scheduler's call that takes its step, for the scheduled primitives to call.
class Primitive {
 public:
  // Which stores become visible as the step is taken, before what it does (see `StoreBuffer`):
  // none, the thread's own (an instruction that orders them), or every thread's.
  enum class Drains : unsigned char { kNothing, kOwnStores, kEveryThreadsStores };

  // What taking a step came to: the values its line shows (a word's before and after), whether
  // it failed to do what it asks (a mutex found held, a compare-exchange that did not exchange),
  // which of its ways it went for its line (`outcome`, the primitive's own), and the step as the
  // watcher is told of it, if at all (the watcher knows some steps as others: a wake as the
  // taking of its mutex).
  struct Taken {
    std::uint64_t before = 0;
    std::uint64_t after = 0;
    bool failed = false;
    std::uint8_t outcome = 0;
    std::optional<Step> told{};
  };

  // What a step reaches beyond its thread: the scheduler's run and what it keeps of it.
  class Effects {
   public:
    virtual Run& run() = 0;
    // `thread` read `value` from `word`, which the run's behaviour keeps.
    virtual void read(RunThread const& thread, SharedWord const& word, std::uint64_t value) = 0;
    // Makes the stores `thread` holds back visible.
    virtual void flush(RunThread& thread) = 0;
    // Begins a wait: answers its place among the run's waits.
    virtual std::uint64_t beginWait() = 0;
    // Keeps what an awaited condition says, for the step's line: answers its number.
    virtual std::size_t awaited(std::string what) = 0;
    // Ends the run as failed (see `Scheduler::fail`).
    [[noreturn]] virtual void fail(std::string const& what) = 0;

   protected:
    ~Effects() = default;
  };

  // The primitive of steps of `kind`.
  static Primitive const& of(Step::Kind kind) { return *kOfKind[kind]; }

  virtual ~Primitive() = default;

  // What the scheduler asks of a primitive at each choice, kept as data.
  struct Traits {
    Drains drains = Drains::kNothing;
    // Whether the step reads or writes the word it names: a store another thread holds back to
    // that word may become visible before it, as a deviation (see `Run::options`).
    bool touchesItsWord = false;
    // Whether the step offers deviations of its own (`deviations`), and whether a thread blocked
    // on it may go on by one (`unblockings`).
    bool deviates = false;
    bool unblocks = false;
  };

  Drains drains() const { return traits_.drains; }
  bool touchesItsWord() const { return traits_.touchesItsWord; }
  bool deviates() const { return traits_.deviates; }
  bool unblocks() const { return traits_.unblocks; }

  // Whether `thread`, started and not ended, can take its pending step, one of this primitive.
  virtual bool enabled(RunThread const& /*thread*/) const { return true; }
  // Tells `reduction` what the step reads and writes, besides the stores it makes visible.
  virtual void footprint(RunThread const& /*thread*/, Reduction& /*reduction*/) const {}
  // Adds to `options` the ways of its own the step of `option`'s thread may go instead, each
  // at a deviation more (where it `deviates`).
  virtual void deviations(Option const& /*option*/, Run const& /*run*/,
                          std::vector<Option>& /*options*/) const {}
  // Adds to `options` the ways `thread`, blocked on the step, may go on all the same, at a
  // deviation more than `cost`, where the exploration allows them (`spuriousWakeups`; where it
  // `unblocks`).
  virtual void unblockings(RunThread& /*thread*/, int /*cost*/, bool /*spuriousWakeups*/,
                           std::vector<Option>& /*options*/) const {}
  // Makes the step of `option`'s thread go the deviating way the option chose.
  virtual void deviate(Option const& /*option*/) const {}
  // Does what the step does, once its stores are visible: `thread` takes it with `operands`; a
  // thread the scheduler does not run (null), before or after a run, acts on memory at once.
  virtual Taken take(Step const& step, Operands const& operands, RunThread* thread,
                     Effects& effects) const = 0;
  // The words of a report's line: of `entry`, the step taken the way its outcome says, or the
  // pending step (outcome 0) where a thread stands.
  virtual std::string describe(Trace::Entry const& entry, Trace::Naming& naming) const = 0;
  // The words of the line of the primitive's own deviation chosen for `entry`'s step.
  virtual std::string describeDeviation(Trace::Entry const& /*entry*/,
                                        Trace::Naming& /*naming*/) const {
    return {};
  }
  // Where `thread`, whose pending step this is, stands in a failed run's report.
  virtual std::string standing(RunThread const& thread, bool enabled, Trace::Naming& naming) const;
  // Whether the step is one of the scene's own, which the code under test never takes: a
  // thread blocked on it waits for the scene, not for that code.
  virtual bool ofTheScene() const { return false; }

 protected:
  constexpr explicit Primitive(Traits traits) : traits_(traits) {}
  Primitive(Primitive const&) = delete;
  Primitive& operator=(Primitive const&) = delete;

 private:
  Traits traits_;
  // By kind, its primitive (Primitive.cpp, where each is).
  static std::array<Primitive const*, Step::kKinds> const kOfKind;
};

}  // namespace Orvanta::testing
