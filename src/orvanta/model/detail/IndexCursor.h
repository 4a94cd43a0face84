#pragma once

namespace Orvanta::detail {

// The cursor of an `IteratorFacade` over a model object (`Owner`) that lists its parts by
// index: a 64-bit position, read through an accessor each time. The owner is not owned.
template <typename Owner, typename Element>
class IndexCursor {
 public:
  using value_type = Element;
  using difference_type = long long;
  // Reads the element of `owner` at `position`: a plain function (a lambda without captures),
  // so that stepping and reading make no indirect call through a type-erased wrapper.
  using Accessor = Element (*)(Owner& owner, long long position);

  IndexCursor() = default;
  IndexCursor(Owner& owner, long long position, Accessor accessor)
      : owner_(&owner), position_(position), accessor_(accessor) {}

  Element read() const { return accessor_(*owner_, position_); }
  void next() { ++position_; }
  // The same position of another owner is another element.
  bool equals(IndexCursor const& other) const {
    return owner_ == other.owner_ && position_ == other.position_;
  }
  long long position() const { return position_; }

 private:
  Owner* owner_ = nullptr;
  long long position_ = 0;
  Accessor accessor_ = nullptr;
};

}  // namespace Orvanta::detail
