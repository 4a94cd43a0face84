#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Orvanta::detail {

// The identifiers of one writing run that the objects cannot keep themselves (keyframes kept as
// plain data, objects whose mark another run holds), keyed by address: an open-addressing hash
// table that allocates only when it grows, since a document may number one such part for every
// keyframe it holds.
class IdentTable {
 public:
  // The identifier stored for `key`, or 0 when there is none.
  unsigned int find(void const* key) const;

  // Stores `ident` (never 0) for `key`, replacing any earlier one.
  void assign(void const* key, unsigned int ident);

 private:
  struct Slot {
    void const* key = nullptr;
    unsigned int ident = 0;
  };

  std::size_t slotOf(void const* key) const;
  void grow();

  std::vector<Slot> slots_;  // an empty slot has a null key
  unsigned int nullIdent_ = 0;
  // The free slot where the last unsuccessful find ended, for the assignment that follows it.
  mutable void const* missedKey_ = nullptr;
  mutable std::size_t missedSlot_ = 0;
  std::size_t size_ = 0;
  int shift_ = 64;  // 64 - log2 of the slot count
};

}  // namespace Orvanta::detail
