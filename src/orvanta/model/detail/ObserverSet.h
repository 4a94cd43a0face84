#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "orvanta/model/detail/ObserverTable.h"

namespace Orvanta {
class Observer;
}

namespace Orvanta::detail {

// The observers already updated by one notification (or by one flush of the notification
// delay), keyed by address. The first sixteen live inline; the rest in a table, the subject's
// own when it has one free (`ObserverSet(ObserverTable*)`), otherwise one made by `reserve`.
// Inserting never allocates where `reserve` made room beforehand.
class ObserverSet {
 public:
  // Observers kept inline, without a table.
  static constexpr std::size_t kInlineCapacity = 16;

  ObserverSet() = default;
  // Uses `spare` (a subject's table, or null) for its overflow while it lives, unless another
  // notification already uses it.
  explicit ObserverSet(ObserverTable* spare) {
    if (spare != nullptr) {
      borrow(spare);
    }
  }
  ObserverSet(ObserverSet const&) = delete;
  ObserverSet& operator=(ObserverSet const&) = delete;
  ~ObserverSet() {
    if (table_ != nullptr) {
      releaseTable();
    }
  }

  // Hands a table in use over to its notification, which frees it (called when its owner
  // dies or replaces it); otherwise frees it at once.
  static void abandon(std::unique_ptr<ObserverTable> table);

  std::size_t size() const { return inlineSize_ + (table_ != nullptr ? table_->size() : 0); }
  bool contains(Observer const* observer) const;
  // Makes room for `entries` observers in all; may throw `std::bad_alloc`.
  void reserve(std::size_t entries) {
    if (entries > kInlineCapacity) {
      reserveTable(entries - kInlineCapacity);
    }
  }
  // `observer` must not be in the set yet. Allocates only without room (see `reserve`).
  void insert(Observer const* observer);
  void erase(Observer const* observer);

 private:
  void borrow(ObserverTable* spare);
  void reserveTable(std::size_t entries);
  void releaseTable();

  std::array<Observer const*, kInlineCapacity> inline_;  // the first `inlineSize_` are set
  std::size_t inlineSize_ = 0;
  ObserverTable* table_ = nullptr;  // a subject's, or `own_`
  std::unique_ptr<ObserverTable> own_;
};

}  // namespace Orvanta::detail
