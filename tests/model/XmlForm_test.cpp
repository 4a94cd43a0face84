/*
 * Pins down the text that appendXmlForm gives each value type, by fixed strings, by comparison
 * with the type's own stream output and, for which types are accepted at all, by compile-time
 * checks. formOf yields the text under test and streamText the reference for it. A floating-point
 * number on its own is written with more digits than a stream gives by default, while numbers
 * inside records keep the stream's six. Records that carry free text are compared with their
 * escaped stream text.
 */
#include "orvanta/model/XmlForm.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <list>
#include <locale>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "orvanta/foundation/AudioPosition.h"
#include "orvanta/foundation/CaptionData.h"
#include "orvanta/foundation/Color.h"
#include "orvanta/foundation/KeystrokeData.h"
#include "orvanta/foundation/Language.h"
#include "orvanta/foundation/Point.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/foundation/TransformMatrix.h"
#include "orvanta/foundation/UnsignedRational.h"
#include "orvanta/model/xml_representation.h"
#include "support/text/ScopedGroupingLocale.h"

namespace Orvanta {
namespace {

template <typename T>
std::string formOf(T const& value) {
  std::string text;
  appendXmlForm(text, value);
  return text;
}

// The text a classic-locale stream at its default settings gives `value`.
template <typename T>
std::string streamText(T const& value) {
  std::ostringstream out;
  // A new stream starts with the global locale, which may group digits, so the reference text sets
  // the classic one explicitly.
  out.imbue(std::locale::classic());
  out << value;
  return out.str();
}

// Serves only as a type without a form; a scoped enumeration does not convert to a number by
// itself.
enum class Shade { light, dark };

// What has a form and what has none: a type without one does not compile in the writer.
static_assert(HasXmlForm<std::string> && HasXmlForm<std::string_view> && HasXmlForm<char const*> &&
              HasXmlForm<char[4]>);
static_assert(HasXmlForm<bool> && HasXmlForm<int> && HasXmlForm<unsigned int> &&
              HasXmlForm<long long> && HasXmlForm<float> && HasXmlForm<double>);
static_assert(HasXmlForm<SafeRational> && HasXmlForm<RationalTime> &&
              HasXmlForm<UnsignedRational> && HasXmlForm<Range<long long>> &&
              HasXmlForm<Range<RationalTime>> && HasXmlForm<TransformMatrix> &&
              HasXmlForm<std::list<Rect<float>>> && HasXmlForm<void const*>);
// char and long would convert to an accepted number type, and int* to void const*. Their refusal
// shows that a type must match and that being convertible is not enough.
static_assert(!HasXmlForm<char> && !HasXmlForm<long> && !HasXmlForm<Shade> && !HasXmlForm<int*> &&
              !HasXmlForm<std::shared_ptr<int>> && !HasXmlForm<std::vector<int>> &&
              !HasXmlForm<Range<double>> && !HasXmlForm<Rect<double>> &&
              !HasXmlForm<std::list<Point>>);

TEST(XmlForm, EachValueTypeHasItsText) {
  struct Case {
    std::string actual;
    std::string expected;
  };
  // Its address is not known in advance, so the expected text for it comes from a stream and not
  // from a literal.
  int object = 0;
  // A double on its own has 17 significant digits and a float 9, enough to read the same value
  // back, whereas 1.0F / 3 inside a Rect becomes 0.333333. Color limits its components to 0
  // through 255, so 300 becomes 255 and -20 becomes 0. The 8 in the caption counts the characters
  // before escaping. A Language with an empty second part has no hyphen, and a list separates its
  // items with a comma and a blank.
  Case const cases[] = {
      {formOf("a<b & \"c\""), "a&lt;b &amp; &quot;c&quot;"},
      {formOf(true), "1"},
      {formOf(-42), "-42"},
      {formOf(4294967295U), "4294967295"},
      {formOf(std::numeric_limits<long long>::min()), "-9223372036854775808"},
      {formOf(0.1), "0.10000000000000001"},
      {formOf(0.1F), "0.100000001"},
      {formOf(-std::numeric_limits<double>::infinity()), "-inf"},
      {formOf(SafeRational(-3, 4)), "-3/4"},
      {formOf(RationalTime(30)), "30/1"},
      {formOf(UnsignedRational(30000, 1001)), "30000/1001"},
      {formOf(Range<long long>(-5, 480000)), "(-5,480000)"},
      {formOf(Range<RationalTime>(RationalTime(1, 2), RationalTime(3))), "(1/2,3/1)"},
      {formOf(Rect<int>(0, -1, 1280, 720)), "(0,-1,1280,720)"},
      {formOf(Rect<float>(1.0F / 3, -0.0F, 1234567, 0)), "(0.333333,-0,1.23457e+06,0)"},
      {formOf(Point(12.5, -3, 2.5e-7)), "(12.5,-3,2.5e-07)"},
      {formOf(AudioPosition()), "(0,0,1)"},
      {formOf(TransformMatrix()), "{{1,0,0,0},{0,1,0,0},{0,0,1,0},{0,0,0,1}}"},
      {formOf(Color(300, -20, 64, 1000)), "(255,0,64,255)"},
      {formOf(KeystrokeData(65, KeystrokeData::Position{-1})), "{65,-1}"},
      {formOf(CaptionData("a<b,\"c\"}", CaptionData::Position{2})), "{8,a&lt;b,&quot;c&quot;},2}"},
      {formOf(Language("fr", "<CA>")), "fr-&lt;CA&gt;"},
      {formOf(Language("de", "")), "de"},
      {formOf(std::list<Rect<float>>{{0, 0, 100, 50}, {10.5F, 20, 30, 40}}),
       "((0,0,100,50), (10.5,20,30,40))"},
      {formOf(std::list<Rect<float>>{}), "()"},
      {formOf(static_cast<void const*>(nullptr)), "0"},
      {formOf(static_cast<void const*>(&object)), streamText(static_cast<void const*>(&object))},
  };
  testing::ScopedGroupingLocale grouping;
  for (Case const& c : cases) {
    EXPECT_EQ(c.actual, c.expected);
  }
}

// The records have always been written in their stream text at a stream's default settings;
// their forms keep those bytes for every number, including the ones a six-digit format rounds,
// switches to an exponent for or writes as a special value.
TEST(XmlForm, RecordsKeepTheirStreamText) {
  // Several of these lie at the borders of the six-digit format: 0.0001 is still written plainly,
  // 0.00001 becomes 1e-05, and 999999.5 rounds up to 1e+06.
  std::vector<double> numbers = {0.0,
                                 -0.0,
                                 1.0 / 3,
                                 999999.5,
                                 9999995.0,
                                 0.0001,
                                 0.00001,
                                 123456789.0,
                                 -2.5e-7,
                                 1e300,
                                 std::numeric_limits<double>::denorm_min(),
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN()};
  // The fixed seed makes the generator deliver the same sequence in each run, so a failure can be
  // repeated.
  std::mt19937_64 random(42);
  for (int i = 0; i < 300; ++i) {
    // Random bits read as a double reach very large and very small exponents. Infinities and NaNs
    // that arise this way are dropped, as the list above already has them.
    double const d = std::bit_cast<double>(random());
    if (std::isfinite(d)) {
      numbers.push_back(d);
    }
    // Adds values of moderate size, which random bit patterns seldom give: -1000000 to 999999,
    // scaled by a power of two from -20 to 19.
    numbers.push_back(std::ldexp(static_cast<double>(random() % 2000000) - 1000000.0,
                                 static_cast<int>(random() % 40) - 20));
  }
  // Slides a window of four neighbours over the list, and the condition keeps i + 3 inside it.
  for (std::size_t i = 0; i + 3 < numbers.size(); ++i) {
    double const a = numbers[i];
    double const b = numbers[i + 1];
    double const c = numbers[i + 2];
    double const d = numbers[i + 3];
    auto const f = [](double value) { return static_cast<float>(value); };
    Point const point(a, b, c);
    ASSERT_EQ(formOf(point), streamText(point));
    AudioPosition const position(f(a), f(b), f(c));
    ASSERT_EQ(formOf(position), streamText(position));
    Rect<float> const rect(f(a), f(b), f(c), f(d));
    ASSERT_EQ(formOf(rect), streamText(rect));
    TransformMatrix matrix;
    for (unsigned k = 0; k < 16; ++k) {
      // k runs through the rows, so k = 6 fills row 1, column 2. The index wraps around because
      // sixteen values from i on may go past the end of the list.
      matrix(k / 4, k % 4) = numbers[(i + k) % numbers.size()];
    }
    ASSERT_EQ(formOf(matrix), streamText(matrix));
  }
  std::mt19937 integers(7);
  for (int i = 0; i < 300; ++i) {
    // The cast turns the upper half of the generator's range into negative numbers, so both signs
    // occur.
    auto const n = [&] { return static_cast<int>(integers()); };
    Rect<int> const rect(n(), n(), n(), n());
    ASSERT_EQ(formOf(rect), streamText(rect));
    // The first component falls between -899 and 299, which reaches values below 0, inside the
    // range and above 255. The unrestricted ones would nearly always be limited to an end.
    Color const color(n() % 600 - 300, n(), n(), n());
    ASSERT_EQ(formOf(color), streamText(color));
    KeystrokeData const keystroke(n(), KeystrokeData::Position{n()});
    ASSERT_EQ(formOf(keystroke), streamText(keystroke));
    // The shift by 20 takes the start well beyond what an int can hold.
    Range<long long> const range(static_cast<long long>(integers()) << 20, n());
    ASSERT_EQ(formOf(range), streamText(range));
    // Setting the lowest bit keeps the denominator from being zero.
    UnsignedRational const rate(integers(), integers() | 1U);
    ASSERT_EQ(formOf(rate), streamText(rate));
  }
}

TEST(XmlForm, FreeTextRecordsAreTheirStreamTextEscaped) {
  // Besides markup characters these hold control characters, complete two-byte UTF-8 characters, a
  // sequence broken off after its first byte, and a text made of the caption record's own braces
  // and commas.
  std::string const texts[] = {
      "", "plain", "a<b & 'c' > \"d\"", "\t\n\r\x01", "\xC3\xA9t\xC3\xA9", "bad \xE2,", "{1,2},3}"};
  for (std::string const& text : texts) {
    CaptionData const caption(text, CaptionData::Position{-7});
    // Escaping comes after the record is put together, so the count in front of the text is that
    // of the raw text: "a<b" counts as 3 although it is written as a&lt;b.
    EXPECT_EQ(formOf(caption), xml_representation(std::string_view(streamText(caption))));
    Language const language("fr", text);
    EXPECT_EQ(formOf(language), xml_representation(std::string_view(streamText(language))));
  }
}

}  // namespace
}  // namespace Orvanta
