/*
 * Pins down the text that xml_representation gives for strings, numbers, streamable records and
 * lists, as used inside an XML attribute. Strings are compared with fixed tables and with
 * escapedPerUnit, a slower reference that works unit by unit, and the results are parsed as XML.
 * Floating-point numbers are compared with boost::lexical_cast. Small record types defined here
 * drive the stream path: one plain, one marked for escaping, one that nests another call and one
 * whose insertion fails.
 */
#include "orvanta/model/xml_representation.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <list>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <boost/lexical_cast.hpp>

#include "orvanta/foundation/AudioPosition.h"
#include "orvanta/foundation/CaptionData.h"
#include "orvanta/foundation/Color.h"
#include "orvanta/foundation/EncodingConverter.h"
#include "orvanta/foundation/KeystrokeData.h"
#include "orvanta/foundation/Language.h"
#include "orvanta/foundation/Point.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/foundation/TransformMatrix.h"
#include "support/project/XmlCheck.h"
#include "support/text/ScopedGroupingLocale.h"

namespace Orvanta {

// A value record with numbers, written as "(count,ratio)".
struct Sample {
  int count;
  double ratio;
};

std::ostream& operator<<(std::ostream& out, Sample const& sample) {
  return out << '(' << sample.count << ',' << sample.ratio << ')';
}

// A record holding free text from the host, marked for escaping.
struct EscapedNote {
  std::string text;
};

// The braces come from the insertion and not from the text, so a test can see that the record's
// whole stream output passes through the escaping.
std::ostream& operator<<(std::ostream& out, EscapedNote const& note) {
  return out << '{' << note.text << '}';
}

// The mark goes by type and has to be declared before the first xml_representation call on an
// EscapedNote, or the primary template would already be in use for it.
template <>
struct EscapesValueText<EscapedNote> : std::true_type {};

// A record whose stream text holds another record's value text, and which leaves the stream's
// settings changed behind it.
struct NestingPair {
  Sample first;
  double second;
};

std::ostream& operator<<(std::ostream& out, NestingPair const& pair) {
  // This calls xml_representation while an outer call is still filling out, so the two must not
  // share one stream's buffer or settings.
  out << '[' << xml_representation(pair.first) << ';';
  // With these settings 255 is written as ff, with no plus sign because hexadecimal output is
  // unsigned, and one third as +0.33. They are left set on purpose for the test of default
  // streams.
  return out << std::setprecision(2) << std::hex << std::showpos << 255 << ';' << pair.second
             << ']';
}

// A record whose stream insertion fails.
struct Unwritable {};

std::ostream& operator<<(std::ostream& out, Unwritable const&) {
  // Sets the failure flag without throwing, so the caller has to look at the stream's state to
  // notice.
  out.setstate(std::ios::failbit);
  return out;
}

namespace {

using testing::parsesAsXml;

// The text as an attribute value of a one-element document.
std::string inAttribute(std::string const& value) {
  // The value must be escaped already: a raw double quote in it would end the attribute early.
  return "<a v=\"" + value + "\"/>";
}

// Escaping as the writer defines it: convert to UTF-16 units, replace unit by unit, convert
// back.
std::string escapedPerUnit(std::string const& text) {
  EncodingConverter const& converter = *EncodingConverter::instance();
  std::vector<std::uint32_t> escaped;
  // A character beyond U+FFFF arrives as two surrogate units. U+1F600, for example, is D83D and
  // DE00; both take the default branch and are joined again by the conversion back.
  for (std::uint32_t unit : converter.utf8ToCodeUnits(text)) {
    std::string_view replacement;
    switch (unit) {
      case 9:
        replacement = "&#x9;";
        break;
      // A vertical tab is not a character of XML 1.0, and it is written as a line feed and not as
      // a question mark.
      case 10:
      case 11:
        replacement = "&#xa;";
        break;
      case 13:
        replacement = "&#xD;";
        break;
      case '"':
        replacement = "&quot;";
        break;
      case '&':
        replacement = "&amp;";
        break;
      case '\'':
        replacement = "&apos;";
        break;
      case '<':
        replacement = "&lt;";
        break;
      case '>':
        replacement = "&gt;";
        break;
      // These two are valid code units but not XML characters, so even a character reference could
      // not carry them.
      case 0xFFFE:
      case 0xFFFF:
        replacement = "?";
        break;
      default:
        // Reached by the control units without a case of their own, NUL among them. 0x7F is above
        // the limit and stays as it is.
        if (unit < 32) {
          replacement = "?";
        }
    }
    // Empty means that the unit is kept. No case replaces a unit by nothing, so the two meanings
    // cannot clash.
    if (replacement.empty()) {
      escaped.push_back(unit);
    } else {
      // The replacements are plain ASCII, so each char is exactly one code unit.
      escaped.insert(escaped.end(), replacement.begin(), replacement.end());
    }
  }
  return converter.codeUnitsToUtf8(escaped);
}

TEST(XmlRepresentation, TextIsEscapedPerCodeUnit) {
  struct Case {
    std::string text;
    std::string escaped;
  };
  std::vector<Case> const cases = {
      {"", ""},
      {"plain text 123", "plain text 123"},
      {"a<b & 'c'", "a&lt;b &amp; &apos;c&apos;"},
      {"\"quoted\" >", "&quot;quoted&quot; &gt;"},
      {"\t\n\v\r", "&#x9;&#xa;&#xa;&#xD;"},
      {"\f\x01\x1F\x7F", "???\x7F"},
      {"&amp;", "&amp;amp;"},
      {"\xC3\xA9t\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80",
       "\xC3\xA9t\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80"},
      {"<\xC3\xA9>", "&lt;\xC3\xA9&gt;"},
      {"a\xEF\xBF\xBE"
       "b\xEF\xBF\xBF",
       "a?b?"},  // not characters of XML
      {"a\x80"
       "b\xE2\x82",
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD"},  // ill-formed UTF-8
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    // Both the function and the reference are held against the written table, so a mistake they
    // share would still show. Text that is already escaped is escaped again: the ampersand of
    // &amp; becomes &amp; once more.
    EXPECT_EQ(xml_representation(c.text), c.escaped);
    EXPECT_EQ(escapedPerUnit(c.text), c.escaped);
    EXPECT_TRUE(parsesAsXml(inAttribute(xml_representation(c.text))));
  }
}

TEST(XmlRepresentation, ANulCharacterIsWrittenAsTheOtherNonCharactersAre) {
  // Written as U+FFFE is: a host text holding NUL still saves a document that parses.
  std::string const text("a\0<\0\xEF\xBF\xBE", 7);
  // The explicit length of 7 keeps the embedded NULs. Those bytes are five characters: a, NUL, <,
  // NUL and U+FFFE, whose three bytes give a single question mark.
  EXPECT_EQ(xml_representation(text), "a?&lt;??");
  EXPECT_EQ(escapedPerUnit(text), "a?&lt;??");
  EXPECT_TRUE(parsesAsXml(inAttribute(xml_representation(text))));
  EXPECT_EQ(xml_representation(std::string(1, '\0')), "?");
}

TEST(XmlRepresentation, EveryTextEscapesToAParsableAttribute) {
  // Random byte strings drawn mostly from the characters that matter here: NUL, markup,
  // controls, lead and continuation bytes of multi-byte sequences, and the bytes of
  // U+FFFE/U+FFFF.
  std::string const alphabet = std::string("\0\x01\t\n\v\f\r\x1F \"&'<>a\x7F", 16) +
                               "\x80\x9F\xA0\xBF\xBE\xC2\xC3\xE0\xE2\xED\xEF\xF0\xF4\xF5\xFF";
  // The fixed seed gives the same generator sequence on each run, so a failing text can be met
  // again.
  std::mt19937 random(20240611);
  // Both bounds are inclusive, hence size minus one.
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(0, 24);
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    for (int n = length(random); n > 0; --n) {
      text += alphabet[pick(random)];
    }
    std::string const escaped = xml_representation(text);
    // ASSERT stops at the first differing text, and PrintToString makes its control bytes readable
    // in the message.
    ASSERT_EQ(escaped, escapedPerUnit(text)) << ::testing::PrintToString(text);
    ASSERT_TRUE(parsesAsXml(inAttribute(escaped))) << ::testing::PrintToString(text);
  }
}

TEST(XmlRepresentation, EveryFormOfTextIsEscaped) {
  std::string text = "<x>";
  std::string const constText = "<x>";
  char const* pointer = "<x>";
  EXPECT_EQ(xml_representation(text), "&lt;x&gt;");
  EXPECT_EQ(xml_representation(constText), "&lt;x&gt;");
  EXPECT_EQ(xml_representation(pointer), "&lt;x&gt;");
  // A literal is a char array and not a pointer, so it is a separate argument type from the line
  // above.
  EXPECT_EQ(xml_representation("<x>"), "&lt;x&gt;");
  EXPECT_EQ(xml_representation(std::string_view("<x>")), "&lt;x&gt;");
  // A single char is treated as text, not as a number: < is escaped and does not become 60.
  EXPECT_EQ(xml_representation('<'), "&lt;");
  EXPECT_EQ(xml_representation('a'), "a");
}

TEST(XmlRepresentation, NumbersHaveTheirLexicalText) {
  // A double gets up to 17 significant digits, enough to read the same value back, so 0.1 shows
  // its rounding error while 2.5 stays short. A float gets 9, which turns 0.1f into 0.100000001.
  EXPECT_EQ(xml_representation(0.1), "0.10000000000000001");
  EXPECT_EQ(xml_representation(2.5), "2.5");
  EXPECT_EQ(xml_representation(3.0), "3");
  EXPECT_EQ(xml_representation(1e-7), "9.9999999999999995e-08");
  EXPECT_EQ(xml_representation(1e21), "1e+21");
  EXPECT_EQ(xml_representation(-0.0), "-0");
  EXPECT_EQ(xml_representation(std::numeric_limits<double>::infinity()), "inf");
  EXPECT_EQ(xml_representation(-std::numeric_limits<double>::infinity()), "-inf");
  EXPECT_EQ(xml_representation(std::numeric_limits<double>::quiet_NaN()), "nan");
  EXPECT_EQ(xml_representation(0.1f), "0.100000001");
  EXPECT_EQ(xml_representation(-42), "-42");
  EXPECT_EQ(xml_representation(4294967295u), "4294967295");
  // The smallest value has no positive counterpart in its type, so code that negates first and
  // then prints digits would overflow here.
  EXPECT_EQ(xml_representation(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(xml_representation(true), "1");
  EXPECT_EQ(xml_representation(false), "0");
  double const constDouble = 0.5;
  EXPECT_EQ(xml_representation(constDouble), "0.5");
}

TEST(XmlRepresentation, FloatingTextMatchesTheLexicalCast) {
  // Whole numbers near the bounds of those written as integers are among them.
  std::vector<double> doubles = {0.0,
                                 -0.0,
                                 0.1,
                                 1.0 / 3,
                                 123456789.125,
                                 1e-300,
                                 4.9e-324,
                                 1.7976931348623157e308,
                                 1e16,
                                 1e17,
                                 -1e17,
                                 99999999999999984.0,
                                 -99999999999999984.0,
                                 9007199254740993.0,
                                 12345.678,
                                 1.0,
                                 -640.0,
                                 4294967296.0,
                                 9.3e18,
                                 -9.3e18};
  // 999999936 is the float just below 1e9, where neighbours lie 64 apart; in the list above,
  // 99999999999999984 is the double just below 1e17, where they lie 16 apart. 16777217 has no
  // float of its own and rounds to 16777216.
  std::vector<float> floats = {0.0f,         -0.0f,         0.1f,   1.0f / 3,   16777216.0f,
                               1e-45f,       3.4028235e38f, 200.0f, -3.0f,      1e9f,
                               999999936.0f, -999999936.0f, 1e10f,  16777217.0f};
  std::mt19937_64 random(7);
  for (int i = 0; i < 2000; ++i) {
    auto const bits = random();
    // Reinterpreting random bits spreads the values over the whole exponent range, which a uniform
    // distribution over numbers would not do. The float uses the low 32 bits of the same draw.
    double const d = std::bit_cast<double>(bits);
    float const f = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    if (std::isfinite(d)) {
      doubles.push_back(d);
      // The truncated copy adds whole numbers. It keeps the sign, so a small negative value
      // contributes -0.0.
      doubles.push_back(std::trunc(d));
    }
    if (std::isfinite(f)) {
      floats.push_back(f);
      floats.push_back(std::trunc(f));
    }
  }
  for (double d : doubles) {
    ASSERT_EQ(xml_representation(d), boost::lexical_cast<std::string>(d));
  }
  for (float f : floats) {
    ASSERT_EQ(xml_representation(f), boost::lexical_cast<std::string>(f));
  }
}

TEST(XmlRepresentation, RecordsUseTheirStreamTextAtSixDigits) {
  // The six digits are the default precision of a stream and apply to the ratio only; the int is
  // written in full.
  EXPECT_EQ(xml_representation(Sample{1234567, 1.0 / 3}), "(1234567,0.333333)");
  Sample const constSample{-1, 2.5e-7};
  EXPECT_EQ(xml_representation(constSample), "(-1,2.5e-07)");

  int value = 0;
  std::ostringstream pointerText;
  pointerText << static_cast<void const*>(&value);
  // The text of an address depends on the platform and the run, so the expected value is taken
  // from a real stream.
  EXPECT_EQ(xml_representation(static_cast<void const*>(&value)), pointerText.str());
  auto const shared = std::make_shared<int>(1);
  std::ostringstream sharedText;
  sharedText << shared;
  EXPECT_EQ(xml_representation(shared), sharedText.str());
}

TEST(XmlRepresentation, EachStreamTextStartsFromADefaultStream) {
  // The inner text is formatted while the outer one is; the outer one's changed settings do not
  // reach the next text.
  EXPECT_EQ(xml_representation(NestingPair{{1, 0.125}, 1.0 / 3}), "[(1,0.125);ff;+0.33]");
  // Settings left over from the pair would show here: 255 would be ff and the ratio +0.33.
  EXPECT_EQ(xml_representation(Sample{255, 1.0 / 3}), "(255,0.333333)");
  EXPECT_EQ(xml_representation(NestingPair{{2, 0.5}, 2.0}), "[(2,0.5);ff;+2]");
}

TEST(XmlRepresentation, RecordsMarkedAsFreeTextAreEscaped) {
  EXPECT_EQ(xml_representation(EscapedNote{"a<b"}), "{a&lt;b}");
  EXPECT_EQ(xml_representation(Language("fr", "CA")), "fr-CA");
  // The markup sits in the second constructor argument and is escaped in the joined text, after
  // the hyphen has been put in.
  EXPECT_EQ(xml_representation(Language("fr", "\"<CA>\"")), "fr-&quot;&lt;CA&gt;&quot;");
}

TEST(XmlRepresentation, AFailingInsertionThrowsTheLexicalCastError) {
  try {
    // The failed insertion has to surface as an exception, otherwise a cut-off or empty text would
    // pass for the record's value.
    xml_representation(Unwritable{});
    ADD_FAILURE() << "nothing thrown";
  } catch (boost::bad_lexical_cast const& e) {
    EXPECT_STREQ(e.what(),
                 "bad lexical cast: source type value could not be interpreted as target");
  }
}

TEST(XmlRepresentation, ListsAreParenthesisedJoinedAndEscaped) {
  EXPECT_EQ(xml_representation(std::list<float>{}), "()");
  EXPECT_EQ(xml_representation(std::list<float>{0.5f}), "(0.5)");
  // Floats in a list go through a stream with six digits, unlike a float on its own: 1234567
  // becomes 1.23457e+06 here, where nine digits would keep it whole.
  EXPECT_EQ(xml_representation(std::list<float>{0.5f, 10.0f, 1e-7f, 1234567.0f}),
            "(0.5, 10, 1e-07, 1.23457e+06)");
  EXPECT_EQ(xml_representation(std::list<Sample>{{0, 0.0}, {1, 2.0}}), "((0,0), (1,2))");
  // The items are escaped; the parentheses and the comma with its space are not affected.
  EXPECT_EQ(xml_representation(std::list<std::string>{"a<b", "c"}), "(a&lt;b, c)");
}

TEST(XmlRepresentation, NumbersIgnoreTheGlobalLocale) {
  // Declared first, so each text below is made while this locale is in force.
  testing::ScopedGroupingLocale grouping;
  EXPECT_EQ(xml_representation(1234567), "1234567");
  EXPECT_EQ(xml_representation(0.5), "0.5");
  EXPECT_EQ(xml_representation(0.5f), "0.5");
  EXPECT_EQ(xml_representation(Sample{1234567, 0.5}), "(1234567,0.5)");
  EXPECT_EQ(xml_representation(std::list<float>{1234567.0f, 0.5f}), "(1.23457e+06, 0.5)");
}

TEST(XmlRepresentation, ValueRecordsWriteTheirTextForms) {
  using Position = CaptionData::Position;
  struct Case {
    std::string actual;
    std::string expected;
  };
  // Color limits its channels to 0 to 255, so 300 becomes 255 and -20 becomes 0. A caption's text
  // is preceded by its length, which tells the comma and brace in "a,b}" from the record's own;
  // the length is taken before escaping, so a<b counts 3. A whole SafeRational still writes its
  // denominator, as in 5/1.
  Case const cases[] = {
      {xml_representation(Color(255, 128, 0, 255)), "(255,128,0,255)"},
      {xml_representation(Color(300, -20, 64, 1000)), "(255,0,64,255)"},
      {xml_representation(Color()), "(0,0,0,0)"},
      {xml_representation(AudioPosition()), "(0,0,1)"},
      {xml_representation(KeystrokeData(65, KeystrokeData::Position{1})), "{65,1}"},
      {xml_representation(CaptionData("a,b}", Position{2})), "{4,a,b},2}"},
      {xml_representation(CaptionData()), "{0,,0}"},
      {xml_representation(CaptionData("a<b", Position{0})), "{3,a&lt;b,0}"},
      {xml_representation(Point(12.5, -3, 0)), "(12.5,-3,0)"},
      {xml_representation(TransformMatrix()), "{{1,0,0,0},{0,1,0,0},{0,0,1,0},{0,0,0,1}}"},
      {xml_representation(Rect<float>(0, 0, 640, 480)), "(0,0,640,480)"},
      {xml_representation(std::list<Rect<float>>{{0, 0, 100, 50}, {10.5F, 20, 30, 40}}),
       "((0,0,100,50), (10.5,20,30,40))"},
      {xml_representation(std::list<Rect<float>>{}), "()"},
      {xml_representation(SafeRational(-3, 4)), "-3/4"},
      {xml_representation(SafeRational(5)), "5/1"},
  };
  testing::ScopedGroupingLocale grouping;
  for (Case const& c : cases) {
    EXPECT_EQ(c.actual, c.expected);
    EXPECT_TRUE(parsesAsXml(inAttribute(c.actual)));
  }
}

}  // namespace
}  // namespace Orvanta
