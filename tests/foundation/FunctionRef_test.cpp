/*
 * Checks a lightweight parameter type that calls someone else's callable with no heap allocation,
 * whether that is a capturing lambda or a function pointer.
 */
#include "orvanta/foundation/FunctionRef.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/commands/FailingAllocations.h"

namespace Orvanta {
namespace {

// The callable only has to live until this returns, so a lambda written directly in the argument
// list is enough.
int sumOf(std::vector<int> const& values, FunctionRef<int(int)> weigh) {
  int sum = 0;
  for (int const value : values) {
    sum += weigh(value);
  }
  return sum;
}

TEST(FunctionRefTest, CallsTheCallableItRefersToWithoutAllocating) {
  std::vector<int> const values{1, 2, 3};
  std::string const large(100, 'x');
  int calls = 0;
  // Comes after the vector and the long string, which need heap memory of their own.
  testing::FailingAllocations const failing(0);
  // A lambda that captures more than a std::function keeps in place.
  int const sum = sumOf(values, [&calls, &large, factor = 10, offset = 1](int value) {
    ++calls;
    return static_cast<int>(large.size()) + value * factor + offset;
  });
  // Each call gives 100 + 10 * value + 1, so 111 + 121 + 131 = 363.
  EXPECT_EQ(sum, 3 * 100 + 60 + 3);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(failing.refused(), 0);
}

TEST(FunctionRefTest, ForwardsReferencesAndPlainFunctions) {
  // Named, because the reference below is used in later statements, when a temporary lambda would
  // already be destroyed.
  auto const append = [](std::string& text, char c) { text.push_back(c); };
  FunctionRef<void(std::string&, char)> const reference(append);
  std::string text;
  reference(text, 'a');
  reference(text, 'b');
  EXPECT_EQ(text, "ab");

  int (*const twice)(int) = [](int value) { return 2 * value; };
  EXPECT_EQ(sumOf({4, 5}, twice), 18);
}

}  // namespace
}  // namespace Orvanta
