/*
 * Checks that making room before a push means the push itself never reallocates, and that growth
 * stays geometric.
 */
#include "orvanta/foundation/detail/RoomForOneMore.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace Orvanta::detail {
namespace {

TEST(RoomForOneMore, GrowsGeometricallySoThatManyInsertionsReallocateRarely) {
  std::vector<int> values;
  int reallocations = 0;
  for (int i = 0; i < 100000; ++i) {
    std::size_t const before = values.capacity();
    roomForOneMore(values);
    reallocations += values.capacity() != before ? 1 : 0;
    // An unchanged data pointer after the push shows that the elements did not move.
    int const* const storage = values.data();
    values.push_back(i);
    EXPECT_EQ(values.data(), storage) << "the push after the room was made reallocated";
  }
  // Doubling from 1 passes 100000 after 18 allocations, whereas growing by one each time would
  // take 100000.
  EXPECT_LE(reallocations, 20);
  // A vector with room to spare keeps its storage.
  values.reserve(values.size() + 10);
  std::size_t const spare = values.capacity();
  roomForOneMore(values);
  EXPECT_EQ(values.capacity(), spare);
}

}  // namespace
}  // namespace Orvanta::detail
