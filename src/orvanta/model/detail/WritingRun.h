#pragma once

#include <cstdint>

#include "orvanta/model/detail/IdentMark.h"

namespace Orvanta::detail {

// One XML writing run's claim on the objects' identifier marks. Runs are numbered from 1 in
// the order they begin, process-wide. A run may take over a mark only when the run that set it
// has ended, which is known when that run's number lies below every run still writing; an
// object whose mark another run may still be using is left to the caller (`find` answers 0,
// `claim` false), which keeps that object's identifier elsewhere. So runs on several threads
// at once (readers of one project) never see each other's identifiers.
//
// When the run numbers are used up (after 2^32 - 1 runs in one process) later runs take no
// marks at all, so a mark left long ago can never be mistaken for a new run's.
//
// Made and used by one thread; the begin and end of runs are serialized by a process-wide
// mutex, the marks themselves are atomics.
class WritingRun {
 public:
  WritingRun();
  ~WritingRun();
  WritingRun(WritingRun const&) = delete;
  WritingRun& operator=(WritingRun const&) = delete;

  // The identifier this run set in `mark`, or 0.
  unsigned int find(IdentMark const& mark) const {
    std::uint64_t const bits = mark.bits_.load(std::memory_order_relaxed);
    return number_ != 0 && bits >> 32 == number_ ? static_cast<unsigned int>(bits) : 0;
  }

  // Sets `ident` in `mark` for this run; false when the mark may belong to a run still
  // writing (or this run takes no marks).
  bool claim(IdentMark const& mark, unsigned int ident) const;

 private:
  std::uint64_t number_;
};

}  // namespace Orvanta::detail
