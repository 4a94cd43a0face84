/*
 * Checks a text constant that is fixed at compile time, yet serves where a std::string, a
 * reference to one, a map key or stream output is wanted.
 */
#include "orvanta/foundation/ConstText.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace Orvanta {
namespace {

constexpr ConstText kName{"CursorBaseEffectName"};

// Known when compiling, so initialised before any static initialiser of any module runs.
static_assert(kName == std::string_view("CursorBaseEffectName"));
// The terminating NUL is not counted.
static_assert(kName.size() == 20);

// Forces the implicit conversion to a string reference. If that makes a temporary, the result is
// valid only within the calling expression.
std::string const& passThrough(std::string const& text) {
  return text;
}

TEST(ConstText, ReadsAndConvertsLikeAString) {
  std::string const owned = kName;
  EXPECT_EQ(owned, "CursorBaseEffectName");
  EXPECT_EQ(passThrough(kName), "CursorBaseEffectName");
  EXPECT_TRUE(owned == kName);
  EXPECT_TRUE(kName == owned);
  EXPECT_FALSE(kName == "cursorBaseEffectName");

  std::map<std::string, int> byName;
  byName[kName] = 1;
  EXPECT_EQ(byName.count("CursorBaseEffectName"), 1U);

  std::ostringstream out;
  out << kName;
  EXPECT_EQ(out.str(), "CursorBaseEffectName");
}

}  // namespace
}  // namespace Orvanta
