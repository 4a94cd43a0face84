/*
 * Checks the state one `XMLOptions` keeps for a run of XML output: how it rewrites paths, which
 * identifiers it gives to objects, and how it writes names, text and numbers to the host's stream.
 * Identifiers belong to the options object and are keyed by address, so runs may overlap, even on
 * several threads, over the same objects. Writes go to the stream in call order and mix with
 * direct insertions through `outStream()`. Numbers are written either in a fixed exact form or as
 * the host's stream would format them, and the tests compare the resulting text.
 */
#include "orvanta/model/XMLOptions.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <iomanip>
#include <latch>
#include <limits>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/model/StringModifier.h"
#include "orvanta/model/XMLable.h"
#include "support/text/ScopedGroupingLocale.h"

namespace Orvanta {
namespace {

// A path modifier whose effect is easy to tell from the default one. It changes only the letters a
// to z, whatever the locale, and leaves separators and other characters alone.
class Upper : public StringModifier {
 public:
  std::string modify(std::string const& text) const override {
    std::string upper = text;
    for (char& c : upper) {
      c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return upper;
  }
};

TEST(XMLOptions, TheDefaultModifierRelativisesPathsInsideTheFolderOnly) {
  struct Case {
    std::string base;
    std::string path;
    std::string written;
  };
  // When the folder is followed by a separator, both give way to ".\" and the rest keeps its own
  // separators: "C:/proj" with "C:/proj/media/a.avi" leaves "media/a.avi" and gives
  // ".\media/a.avi". In "C:\Demo2\a.avi" the character after "C:\Demo" is "2", so the path stays
  // whole. The match is exact in letter case, and a path equal to the folder becomes ".".
  std::vector<Case> const cases = {
      {"C:\\proj", "C:\\proj\\media\\a.avi", ".\\media\\a.avi"},
      {"C:\\proj\\", "C:\\proj\\media\\a.avi", ".\\media\\a.avi"},
      {"C:/proj", "C:/proj/media/a.avi", ".\\media/a.avi"},
      {"C:\\proj", "C:\\proj", "."},
      {"/data", "/data/proj/a.avi", ".\\proj/a.avi"},
      // Another folder that merely starts with the same text is not inside it.
      {"C:\\Demo", "C:\\Demo2\\a.avi", "C:\\Demo2\\a.avi"},
      // The folder's text elsewhere in the path, another drive, another letter case.
      {"C:\\proj", "D:\\C:\\proj\\a.avi", "D:\\C:\\proj\\a.avi"},
      {"C:\\proj", "D:\\other\\a.avi", "D:\\other\\a.avi"},
      {"C:\\proj", "c:\\proj\\a.avi", "c:\\proj\\a.avi"},
      // A relative path is written as it is rather than as an empty name.
      {"media", "media\\a.avi", "media\\a.avi"},
      {"", "C:\\proj\\a.avi", "C:\\proj\\a.avi"},
  };
  for (Case const& c : cases) {
    std::ostringstream out;
    XMLOptions options(out);
    options.setRelativePath(c.base);
    EXPECT_EQ(options.modifyPath(c.path), c.written) << c.path << " in " << c.base;
  }
}

// The same options object gives three answers as the folder changes, so the modifier must not keep
// a copy of the folder it first saw.
TEST(XMLOptions, TheDefaultModifierReadsTheRelativePathAtEveryCall) {
  std::ostringstream out;
  XMLOptions options(out);
  EXPECT_EQ(options.modifyPath("C:\\proj\\a.avi"), "C:\\proj\\a.avi");
  options.setRelativePath("C:\\proj");
  EXPECT_EQ(options.modifyPath("C:\\proj\\a.avi"), ".\\a.avi");
  options.setRelativePath("C:\\other");
  EXPECT_EQ(options.modifyPath("C:\\proj\\a.avi"), "C:\\proj\\a.avi");
}

TEST(XMLOptions, ThePathModifierCanBeReplacedOrRemoved) {
  std::ostringstream out;
  XMLOptions options(out);
  options.setRelativePath("C:\\proj");
  // A replacement takes over entirely: it gets the full path, and the folder set above no longer
  // shortens it. A null modifier is allowed and returns paths unchanged, rather than bringing the
  // default back.
  options.setPathModifier(std::make_shared<Upper>());
  EXPECT_EQ(options.modifyPath("C:\\proj\\a.avi"), "C:\\PROJ\\A.AVI");
  options.setPathModifier(nullptr);
  EXPECT_EQ(options.modifyPath("C:\\proj\\a.avi"), "C:\\proj\\a.avi");
}

// The smallest element, with no attributes or body of its own, so that the identifier is all that
// tells two leaves apart in the output.
class Leaf : public XMLable {
 public:
  void xmlName(XMLOptions& options) const override { options << "Leaf"; }
  void xmlAttributes(XMLOptions&) const override {}
  void xmlBody(XMLOptions&, int) const override {}
};

// Identifiers start at 1 and follow the order of the first `xmlIdent` call; 0 means that the
// object has none. `assignNewIdent` replaces an existing number with the next free one, so leaf 7
// goes from 8 to 20001 and the following object gets 20002. Null is accepted as a key like an
// address. The vector must not grow during the run, as moved leaves would have other addresses.
TEST(XMLOptions, KeepsTheIdentifiersOfManyObjects) {
  std::vector<Leaf> const leaves(20000);
  Leaf const other;
  std::ostringstream out;
  XMLOptions options(out);
  for (Leaf const& leaf : leaves) {
    leaf.xmlIdent(options);
  }
  for (std::size_t i = 0; i < leaves.size(); ++i) {
    ASSERT_EQ(options.findIdent(&leaves[i]), i + 1);
  }
  EXPECT_EQ(options.findIdent(&other), 0u);
  EXPECT_EQ(options.assignNewIdent(&leaves[7]), 20001u);
  EXPECT_EQ(options.findIdent(&leaves[7]), 20001u);
  EXPECT_EQ(other.xmlIdent(options), 20002u);
  EXPECT_EQ(options.findIdent(&leaves[8]), 9u);
  EXPECT_EQ(options.findIdent(nullptr), 0u);
  EXPECT_EQ(options.assignNewIdent(nullptr), 20003u);
  EXPECT_EQ(options.findIdent(nullptr), 20003u);
  EXPECT_EQ(options.findIdent(&leaves[0]), 1u);
}

TEST(XMLOptions, RunsOpenAtTheSameTimeKeepTheirOwnIdentifiers) {
  std::vector<Leaf> const leaves(100);
  std::ostringstream out;
  auto first = std::make_unique<XMLOptions>(out);
  for (Leaf const& leaf : leaves) {
    leaf.xmlIdent(*first);
  }
  {
    XMLOptions second(out);
    // Counts down from 99 to 0: the test comes before the decrement, so the unsigned index is not
    // used after it wraps. In this run leaf `i` gets 100 - i, so leaf 3 is 97 here and 4 in
    // `first`.
    for (std::size_t i = leaves.size(); i-- > 0;) {
      leaves[i].xmlIdent(second);
    }
    for (std::size_t i = 0; i < leaves.size(); ++i) {
      ASSERT_EQ(first->findIdent(&leaves[i]), i + 1);
      ASSERT_EQ(second.findIdent(&leaves[i]), leaves.size() - i);
    }
    EXPECT_EQ(second.assignNewIdent(&leaves[3]), 101u);
    EXPECT_EQ(first->findIdent(&leaves[3]), 4u);
  }
  first.reset();
  // Both ended: a new run starts from nothing.
  XMLOptions third(out);
  EXPECT_EQ(third.findIdent(&leaves[0]), 0u);
  // Leaf 5 was 6 in the first run and 95 in the second; getting 1 now shows that nothing of either
  // run stays with the object.
  EXPECT_EQ(leaves[5].xmlIdent(third), 1u);
}

// Neither copying nor assigning carries an identifier over. `assigned` keeps its 2 after taking
// the value of `leaf`, and `copy` has none until it asks and gets 3.
TEST(XMLOptions, ACopyIsAnotherObjectToTheRun) {
  Leaf const leaf;
  std::ostringstream out;
  XMLOptions options(out);
  EXPECT_EQ(leaf.xmlIdent(options), 1u);
  Leaf const copy = leaf;
  Leaf assigned;
  assigned.xmlIdent(options);
  assigned = leaf;
  EXPECT_EQ(options.findIdent(&copy), 0u);
  EXPECT_EQ(options.findIdent(&assigned), 2u);
  EXPECT_EQ(copy.xmlIdent(options), 3u);
  EXPECT_EQ(options.findIdent(&leaf), 1u);
}

// A parent and its leaves, written as one document.
class Branch : public XMLable {
 public:
  explicit Branch(std::size_t count) : leaves_(count) {}
  void xmlName(XMLOptions& options) const override { options << "Branch"; }
  void xmlAttributes(XMLOptions&) const override {}
  // All leaves get their numbers before the first one is written. With 50 leaves and the branch as
  // 1, the last leaf takes 2 and the first takes 51, so the document counts down from 51.
  void xmlBody(XMLOptions& options, int indentation) const override {
    // Numbered against document order, so the document shows which identifiers a run gave.
    for (std::size_t i = leaves_.size(); i-- > 0;) {
      leaves_[i].xmlIdent(options);
    }
    for (Leaf const& leaf : leaves_) {
      leaf.toXML(options, indentation, {});
    }
  }

 private:
  std::vector<Leaf> leaves_;
};

TEST(XMLOptions, ThreadsWritingTheSameObjectsAtOnceWriteTheSameDocument) {
  Branch const branch(50);
  std::ostringstream single;
  branch.toXML(single);
  std::string const expected = single.str();
  ASSERT_EQ(expected.substr(0, 56),
            "<Branch id=\"1\"  >\n <Leaf id=\"51\"  />\n <Leaf id=\"50\"  />\n");

  constexpr int kThreads = 4;
  constexpr int kRuns = 200;
  // Counts the writers only, so they all begin together and their runs overlap.
  std::latch start(kThreads);
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([&, t] {
      start.arrive_and_wait();
      for (int run = 0; run < kRuns; ++run) {
        std::ostringstream out;
        branch.toXML(out);
        // Each thread adds to its own element, so the vector needs no lock; it is read after the
        // joins.
        mismatches[t] += out.str() != expected ? 1 : 0;
      }
    });
  }
  for (std::thread& writer : writers) {
    writer.join();
  }
  EXPECT_EQ(mismatches, std::vector<int>(kThreads, 0));
}

TEST(XMLOptions, WritingThroughTheOptionsReachesTheStreamAtOnce) {
  std::ostringstream out;
  XMLOptions options(out);
  // The insertion returns the host's own stream, so what is chained after it goes straight there,
  // and the text can be read while the options are still alive.
  std::ostream& written = options << "<Parameters>" << '\n';
  EXPECT_EQ(&written, &options.outStream());
  EXPECT_EQ(out.str(), "<Parameters>\n");
}

TEST(XMLOptions, WriteKeepsItsPlaceAmongInsertionsAndStopsOnceTheStreamFailed) {
  std::ostringstream out;
  XMLOptions options(out);
  options.write("<Keyframes");
  options.outStream() << ' ' << 12.5;
  options.write(" />\n");
  EXPECT_EQ(out.str(), "<Keyframes 12.5 />\n");

  // Once the stream has failed, `write` must add nothing, just as a plain insertion would not.
  options.outStream().setstate(std::ios::badbit);
  options.write("lost");
  EXPECT_EQ(out.str(), "<Keyframes 12.5 />\n");
}

// The text `value` gets from a classic-locale stream set up by `setUp`.
template <typename SetUp>
std::string streamedNumber(double value, SetUp const& setUp) {
  std::ostringstream out;
  // A new stream takes the global locale, which could group digits or change the decimal point.
  // This comes before `setUp`, so the settings under test are the last word.
  out.imbue(std::locale::classic());
  setUp(out);
  out << value;
  return out.str();
}

TEST(XMLOptions, WriteNumberWritesWhatTheStreamWouldAtEverySetting) {
  // A whole number fits when it has no more digits than the precision: at the default 6, 999999 is
  // written in full while -1000000 becomes "-1e+06". The list also holds negative zero, the
  // smallest denormal, infinities and NaN; comparing text rather than values tells -0 from 0 and
  // lets NaN equal itself.
  std::vector<double> const values = {
      0.0, -0.0, 1.0, 200.0, 0.1, -2.5e-7, 123456789.0,
      // Whole numbers about the bounds of each precision.
      9.0, 10.0, -99.0, 100.0, 999999.0, -1000000.0, 99999999999999999.0, 1e17, 1e18,
      -123456789012345678.0, 1e19, 1.0 / 3.0, 1e300, -1e-300,
      std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
  // Precision 0 counts as 1 in the default notation. The last setting pads to 12 places, so 0.1 is
  // expected as nine stars and "0.1"; a width lasts for one insertion only.
  std::vector<std::function<void(std::ostream&)>> const settings = {
      [](std::ostream&) {},
      [](std::ostream& out) { out.precision(0); },
      [](std::ostream& out) { out.precision(1); },
      [](std::ostream& out) { out.precision(2); },
      [](std::ostream& out) { out.precision(17); },
      [](std::ostream& out) { out.precision(18); },
      [](std::ostream& out) { out.precision(19); },
      [](std::ostream& out) { out.precision(64); },
      [](std::ostream& out) { out.precision(80); },
      [](std::ostream& out) { out << std::fixed; },
      [](std::ostream& out) { out << std::scientific << std::uppercase; },
      [](std::ostream& out) { out << std::showpos << std::showpoint; },
      [](std::ostream& out) { out << std::setw(12) << std::setfill('*'); },
  };
  for (std::size_t setting = 0; setting < settings.size(); ++setting) {
    for (double const value : values) {
      std::ostringstream out;
      settings[setting](out);
      {
        XMLOptions options(out);
        // Applied again through the options, so the setting holds at the write whatever their
        // construction did to the stream's format.
        settings[setting](options.outStream());
        options.writeNumber(value);
      }
      EXPECT_EQ(out.str(), streamedNumber(value, settings[setting]))
          << "setting " << setting << ", value " << value;
    }
  }
}

TEST(XMLOptions, TheTypedWriterEscapesTextAndWritesEachValueInItsForm) {
  testing::ScopedGroupingLocale grouping;
  std::ostringstream out;
  // None of these flags may show in the typed values: 1234567 must not come out as hexadecimal
  // "12d687" or with a plus sign, and 1/3 keeps 17 digits instead of 3.
  out << std::setprecision(3) << std::hex << std::showpos;
  {
    XMLOptions options(out);
    options.write("<Sample");
    // The name is written as given, including its leading space, so the caller separates the
    // attributes. Inside the quotes a line break becomes "&#xa;", as an XML parser would otherwise
    // read it back as a space.
    options.writeAttribute(" note", "a<b & \"c\"\n");
    options.writeAttribute(" name", std::string("Track 1"));
    options.writeAttribute(" count", 1234567);
    options.writeAttribute(" ratio", 1.0 / 3);
    options.writeAttribute(" time", RationalTime(1, 2));
    options.writeAttribute(" rect", Rect<int>(0, 0, 1280, 720));
    options.write(">");
    options.writeValue("x > 0 && y < 1");
    options.write("</Sample>\n");
  }
  EXPECT_EQ(out.str(),
            "<Sample note=\"a&lt;b &amp; &quot;c&quot;&#xa;\" name=\"Track 1\" count=\"1234567\" "
            "ratio=\"0.33333333333333331\" time=\"1/2\" rect=\"(0,0,1280,720)\">"
            "x &gt; 0 &amp;&amp; y &lt; 1</Sample>\n");
}

TEST(XMLOptions, TheStreamNumberFormFollowsTheHostsStream) {
  std::ostringstream plain;
  {
    XMLOptions options(plain);
    // The stream form uses the precision in force on the host's stream, 6 by default and 3 further
    // down, while the lexical form ignores it and writes enough digits to read the same double
    // back.
    options.writeAttribute("value", 1.0 / 3, XmlNumber::stream);
    options.writeAttribute(" exact", 1.0 / 3, XmlNumber::lexical);
  }
  EXPECT_EQ(plain.str(), "value=\"0.333333\" exact=\"0.33333333333333331\"");

  std::ostringstream precise;
  precise << std::setprecision(3);
  {
    XMLOptions options(precise);
    options.writeAttribute("value", 2.0 / 3, XmlNumber::stream);
  }
  EXPECT_EQ(precise.str(), "value=\"0.667\"");
}

TEST(XMLOptions, TheTypedWriterKeepsItsPlaceAndStopsOnceTheStreamFailed) {
  std::ostringstream out;
  XMLOptions options(out);
  options.write("<Keyframe");
  options.outStream() << ' ';
  // A whole time is still written with its denominator, as "3/1".
  options.writeAttribute("time", RationalTime(3));
  options.writeAttribute(" value", 0.5, XmlNumber::stream);
  EXPECT_EQ(out.str(), "<Keyframe time=\"3/1\" value=\"0.5\"");

  // After the failure each kind of typed write is tried: an integer, a number in the stream form
  // and element text. None may reach the buffer.
  options.outStream().setstate(std::ios::badbit);
  options.writeAttribute(" lost", 1);
  options.writeAttribute(" lost", 1.5, XmlNumber::stream);
  options.writeValue("lost");
  EXPECT_EQ(out.str(), "<Keyframe time=\"3/1\" value=\"0.5\"");
}

TEST(XMLOptions, NamedSpacingsWriteTheirOddForms) {
  std::ostringstream out;
  XMLOptions options(out);
  options.writeName("Caption");
  options.writeSpacer();
  // Puts a space on both sides of the equals sign but none around the whole, hence the spacers
  // before and after it. The value is still escaped, so its quote becomes "&quot;".
  options.writeSpacedAttribute("name", "a\"b");
  options.writeSpacer();
  EXPECT_EQ(out.str(), "Caption name = \"a&quot;b\" ");
}

}  // namespace
}  // namespace Orvanta
