#pragma once

#include <array>
#include <cstddef>
#include <unordered_set>

namespace Orvanta {
class Observer;
}

namespace Orvanta::detail {

// The observers already updated by one notification (or by one flush of the notification
// delay), keyed by address. The first sixteen live inline, so a notification reaching a
// handful of observers allocates nothing.
class ObserverSet {
 public:
  bool contains(Observer const* observer) const;
  // `observer` must not be in the set yet.
  void insert(Observer const* observer);
  void erase(Observer const* observer);

 private:
  static constexpr std::size_t kInlineCapacity = 16;

  std::array<Observer const*, kInlineCapacity> inline_;
  std::size_t inlineSize_ = 0;
  std::unordered_set<Observer const*> overflow_;
};

}  // namespace Orvanta::detail
