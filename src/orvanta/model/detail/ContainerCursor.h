#pragma once

#include <iterator>
#include <utility>

namespace Orvanta::detail {

// The cursor of an `IteratorFacade` over a standard container: a position in it (a const
// iterator, forward or reverse), presenting the elements as that position does.
template <typename Position>
class ContainerCursor {
 public:
  using value_type = typename std::iterator_traits<Position>::value_type;
  using difference_type = typename std::iterator_traits<Position>::difference_type;

  ContainerCursor() = default;
  explicit ContainerCursor(Position position) : position_(std::move(position)) {}

  typename std::iterator_traits<Position>::reference read() const { return *position_; }
  void next() { ++position_; }
  bool equals(ContainerCursor const& other) const { return position_ == other.position_; }
  Position const& position() const { return position_; }

 private:
  Position position_{};
};

}  // namespace Orvanta::detail
