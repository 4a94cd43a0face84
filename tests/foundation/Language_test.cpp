/*
 * Covers a language value made of a two-letter code and an optional sub code, together with its
 * validation and its text form. Construction, setCode and stream reading all refuse bad codes by
 * throwing, with a different exception class for a wrong length than for an unknown code. The
 * tests also pin down what a refused change leaves behind.
 */
#include "orvanta/foundation/Language.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "orvanta/foundation/OrvantaException.h"
#include "support/text/TextForm.h"

namespace Orvanta {
namespace {

using testing::textOf;

// The start value lets a test see which parts a read replaces and which it leaves alone.
Language read(std::string const& input, Language language = Language()) {
  std::istringstream in(input);
  in >> language;
  return language;
}

// The exact class matters: callers catching only OrvantaException miss the runtime error.
template <typename Exception, typename F>
void expectInvalidCode(F&& f) {
  try {
    f();
    ADD_FAILURE() << "nothing thrown";
  } catch (Exception const& e) {
    EXPECT_STREQ(e.what(), "invalid language code");
    if constexpr (std::is_same_v<Exception, std::runtime_error>) {
      // A handler for runtime_error also catches derived classes, so the cast rules out an
      // OrvantaException arriving here.
      EXPECT_EQ(dynamic_cast<OrvantaException const*>(&e), nullptr);
    }
  }
}

TEST(Language, TextFormIsTheCodeAndAnyNonEmptySubCode) {
  EXPECT_EQ(textOf(Language()), "en");
  EXPECT_EQ(textOf(Language("fr", "CA")), "fr-CA");
  EXPECT_EQ(textOf(Language("fr", "")), "fr");
  EXPECT_EQ(textOf(Language("EN")), "EN");
}

TEST(Language, CodesAreLookedUpIgnoringCaseButKeptAsGiven) {
  Language upper("EN");
  EXPECT_EQ(upper.code(), "EN");
  EXPECT_FALSE(upper == Language("en"));
  EXPECT_TRUE(Language("de", "CH") == Language("de", "CH"));
  EXPECT_FALSE(Language("de", "CH") == Language("de", "ch"));
  EXPECT_TRUE(Language::isValidCode("Zu"));
  EXPECT_TRUE(Language::isValidCode("bh"));
  EXPECT_TRUE(Language::isValidCode("aa"));
  EXPECT_FALSE(Language::isValidCode("qq"));
}

TEST(Language, RefusesUnknownCodesAndCodesOfTheWrongLength) {
  expectInvalidCode<OrvantaException>([] { Language("xx"); });
  expectInvalidCode<std::runtime_error>([] { Language("eng"); });
  expectInvalidCode<std::runtime_error>([] { Language("", "US"); });
  // A wrong length throws even from this query, while an unknown code of two letters, such as qq
  // above, just returns false.
  expectInvalidCode<std::runtime_error>([] { Language::isValidCode("e"); });

  Language language("en", "GB");
  expectInvalidCode<OrvantaException>([&] { language.setCode("zz"); });
  EXPECT_EQ(textOf(language), "en-GB");
  language.setCode("cy");
  EXPECT_EQ(textOf(language), "cy-GB");
}

TEST(Language, ReadingSplitsAtTheLastHyphen) {
  EXPECT_EQ(read("pt-BR"), Language("pt", "BR"));
  // Leading blanks are skipped and the word ends at the next blank, so only "fr-" is read.
  EXPECT_EQ(read("  fr- trailing"), Language("fr", ""));
  EXPECT_EQ(read("de", Language("en", "CH")), Language("de", "CH"));
  // A hyphen with nothing after it clears the sub code, whereas no hyphen at all, as in the line
  // above, keeps the old CH.
  EXPECT_EQ(read("de-", Language("en", "CH")), Language("de", ""));
  // Splitting at the last hyphen leaves "zh-Hant" as the code, which fails on its length.
  expectInvalidCode<std::runtime_error>([] { read("zh-Hant-TW"); });
  expectInvalidCode<std::runtime_error>([] { read("-US"); });
  expectInvalidCode<std::runtime_error>([] { read(""); });
  expectInvalidCode<OrvantaException>([] { read("xx-YY"); });
}

TEST(Language, AFailedReadKeepsTheSubCode) {
  Language language("en", "GB");
  std::istringstream in("qq-US");
  EXPECT_THROW(in >> language, OrvantaException);
  EXPECT_EQ(language, Language("en", "GB"));
}

}  // namespace
}  // namespace Orvanta
