#include "orvanta/foundation/EncodingConverter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Orvanta {
namespace {

using Units = std::vector<std::uint32_t>;

EncodingConverter const& converter() {
  return *EncodingConverter::instance();
}

TEST(EncodingConverter, InstanceIsProcessWide) {
  EXPECT_NE(EncodingConverter::instance(), nullptr);
  EXPECT_EQ(EncodingConverter::instance(), EncodingConverter::instance());
}

TEST(EncodingConverter, WellFormedTextGivesItsUnitsAndComesBackWhole) {
  struct Case {
    std::string text;
    Units units;
  };
  std::vector<Case> const cases = {
      {"", {}},
      {"A\xE2\x82\xAC", {0x41, 0x20AC}},
      {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
      {std::string("a\0b", 3), {0x61, 0x00, 0x62}},
      {"\xC3\xA9t\xC3\xA9 \xE4\xB8\xAD \xEF\xBF\xBD \xF4\x8F\xBF\xBF",
       {0xE9, 0x74, 0xE9, 0x20, 0x4E2D, 0x20, 0xFFFD, 0x20, 0xDBFF, 0xDFFF}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(converter().utf8ToCodeUnits(c.text), c.units);
    EXPECT_EQ(converter().codeUnitsToUtf8(c.units), c.text);
  }
}

// One U+FFFD for each maximal ill-formed subpart: the longest prefix of a well-formed
// sequence counts once, a byte that starts no sequence counts alone.
TEST(EncodingConverter, IllFormedUtf8BecomesOneReplacementPerMaximalSubpart) {
  constexpr std::uint32_t R = 0xFFFD;
  struct Case {
    std::string text;
    Units units;
  };
  std::vector<Case> const cases = {
      {"\x80", {R}},  // lone continuation byte
      {"a\x80\xBF"
       "b",
       {0x61, R, R, 0x62}},  // two lone continuation bytes
      {"\xE2\x82", {R}},     // truncated three-byte sequence
      {"\xE2\x82"
       "A",
       {R, 0x41}},                         // interrupted sequence
      {"\xF0\x9F\x98", {R}},               // truncated four-byte sequence
      {"\xC0\xAF", {R, R}},                // overlong lead byte
      {"\xE0\x80\xAF", {R, R, R}},         // overlong three-byte form
      {"\xED\xA0\x80", {R, R, R}},         // encoded surrogate
      {"\xF4\x90\x80\x80", {R, R, R, R}},  // above U+10FFFF
      {"\xF5\xFF", {R, R}},                // bytes that start nothing
      {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       {0x61, R, R, R, 0x62, R, 0x63, R, R, 0x64}},  // mixed
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    EXPECT_EQ(converter().utf8ToCodeUnits(c.text), c.units);
  }
}

TEST(EncodingConverter, UnitsAreCutTo16BitsAndLoneSurrogatesReplaced) {
  struct Case {
    Units units;
    std::string text;
  };
  std::vector<Case> const cases = {
      {{0x1F600}, "\xEF\x98\x80"},
      {{0x1D83D, 0x2DE00}, "\xF0\x9F\x98\x80"},  // a pair once cut to 16 bits
      {{0xD83D}, "\xEF\xBF\xBD"},
      {{0xDE00, 0xD83D}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {{0xD83D, 0x41},
       "\xEF\xBF\xBD"
       "A"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.units));
    EXPECT_EQ(converter().codeUnitsToUtf8(c.units), c.text);
  }
}

}  // namespace
}  // namespace Orvanta
