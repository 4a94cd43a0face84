#pragma once

#include <atomic>
#include <cstdint>

namespace Orvanta::detail {

// The identifier an object was given by the writing run that holds its mark, kept inside the
// object so that a run finds it with one load instead of a lookup by address (a project
// document numbers millions of objects). The mark packs the run's number (high half) and the
// identifier (low half); 0 is no mark. Only `WritingRun` reads and writes it.
//
// A copy starts without a mark and assignment keeps the target's: a mark names the object at
// its address, not its value.
class IdentMark {
 public:
  IdentMark() noexcept = default;
  IdentMark(IdentMark const& /*other*/) noexcept {}
  IdentMark& operator=(IdentMark const& /*other*/) noexcept { return *this; }
  ~IdentMark() = default;

 private:
  friend class WritingRun;

  mutable std::atomic<std::uint64_t> bits_{0};
};

}  // namespace Orvanta::detail
