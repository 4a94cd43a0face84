#pragma once

#include <algorithm>
#include <cstddef>

namespace Orvanta::detail {

// Makes room in `vector` for one more element, so that the `push_back` that follows cannot
// fail, keeping the vector's geometric growth: a plain `reserve(size() + 1)` reallocates to
// exactly one more element each time the vector is full, so that n insertions would copy
// O(n²) elements.
template <typename Vector>
void roomForOneMore(Vector& vector) {
  if (vector.size() == vector.capacity()) {
    vector.reserve(std::max<std::size_t>(8, vector.capacity() * 2));
  }
}

}  // namespace Orvanta::detail
