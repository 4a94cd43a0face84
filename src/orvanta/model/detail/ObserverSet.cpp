/*
 * Records observer addresses in an inline array first and in an overflow table once the array is
 * full, so lookups scan the array and then probe the table. The table is either borrowed from a
 * subject, and flagged as in use meanwhile, or owned by the set. Growing swaps in a larger owned
 * table; a borrowed one then goes back cleared, or is deleted if it was orphaned.
 */
#include "orvanta/model/detail/ObserverSet.h"

#include <algorithm>
#include <utility>

namespace Orvanta::detail {

void ObserverSet::borrow(ObserverTable* spare) {
  if (!spare->inUse_) {
    spare->inUse_ = true;
    table_ = spare;
  }
}

void ObserverSet::abandon(std::unique_ptr<ObserverTable> table) {
  if (table != nullptr && table->inUse_) {
    table.release()->orphaned_ = true;
  }
}

bool ObserverSet::contains(Observer const* observer) const {
  auto const end = inline_.begin() + inlineSize_;
  if (std::find(inline_.begin(), end, observer) != end) {
    return true;
  }
  return table_ != nullptr && table_->contains(observer);
}

void ObserverSet::reserveTable(std::size_t entries) {
  if (table_ != nullptr && table_->capacity() >= entries) {
    return;
  }
  auto larger = std::make_unique<ObserverTable>(
      std::max(entries, table_ != nullptr ? 2 * table_->capacity() : entries));
  // Entries move before the release, because releasing clears or deletes a borrowed table.
  if (table_ != nullptr) {
    table_->moveInto(*larger);
  }
  releaseTable();
  own_ = std::move(larger);
  table_ = own_.get();
}

void ObserverSet::insert(Observer const* observer) {
  if (inlineSize_ < kInlineCapacity) {
    inline_[inlineSize_++] = observer;
    return;
  }
  if (table_ == nullptr || table_->size() >= table_->capacity()) {
    // A full inline array without a table gives 2 * 16 = 32, so the table gets room for 16.
    reserve(2 * size());
  }
  table_->insert(observer);
}

void ObserverSet::erase(Observer const* observer) {
  auto const end = inline_.begin() + inlineSize_;
  auto const found = std::find(inline_.begin(), end, observer);
  if (found != end) {
    *found = inline_[--inlineSize_];
  } else if (table_ != nullptr) {
    table_->erase(observer);
  }
}

void ObserverSet::releaseTable() {
  if (table_ == nullptr || table_ == own_.get()) {
    return;
  }
  // A subject's table: back to the subject, or freed when the subject died meanwhile.
  ObserverTable* const borrowed = table_;
  table_ = nullptr;
  if (borrowed->orphaned_) {
    delete borrowed;
  } else {
    borrowed->clear();
    borrowed->inUse_ = false;
  }
}

}  // namespace Orvanta::detail
