/*
 * Checks XmlElement, whose object stands for one element and writes the end of it when closed or
 * destroyed. A temporary therefore makes a complete element in one statement, and nested objects
 * close in reverse order of their declaration. The ordinary behaviour is laid out as a table of
 * small writers with their expected texts, each run through `written` with its own stream and
 * XMLOptions. The last two tests cover destructors that run during unwinding.
 */
#include "orvanta/model/XmlElement.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "orvanta/model/XMLOptions.h"

namespace Orvanta {
namespace {

// What `write` writes through a fresh run at the usual stream settings.
std::string written(std::function<void(XMLOptions&)> const& write) {
  std::ostringstream out;
  XMLOptions options(out);
  write(options);
  // Read while the options object is still alive, so the text must have reached the stream by the
  // time `write` returns.
  return out.str();
}

TEST(XmlElement, OwnsIndentationSeparatorsAndTheClosingTag) {
  struct Case {
    char const* what;
    std::function<void(XMLOptions&)> write;
    std::string expected;
  };
  std::vector<Case> const cases = {
      {"no attributes, no body", [](XMLOptions& o) { XmlElement(o, 0, "Empty"); }, "<Empty/>\n"},
      {"attributes, each after a blank, escaped",
       [](XMLOptions& o) {
         XmlElement entry(o, 2, "entry");
         entry.attribute("key", "a<b").attribute("val", 3);
       },
       "  <entry key=\"a&lt;b\" val=\"3\"/>\n"},
      {"a body opened but empty still has its closing tag",
       [](XMLOptions& o) {
         XmlElement list(o, 1, "Medias");
         // Asking for the body completes the start tag and gives the children's level, here 1 + 1.
         // From then on the element needs a closing tag, even without children.
         EXPECT_EQ(list.body(), 2);
       },
       " <Medias>\n </Medias>\n"},
      {"nested elements at the indentation the body gives",
       [](XMLOptions& o) {
         XmlElement outer(o, 0, "ExtraData");
         int const inner = outer.body();
         // A second call returns the same level and must not write another ">".
         EXPECT_EQ(outer.body(), inner);
         XmlElement entry(o, inner, "Entry");
         entry.attribute("key", "k");
         // Value ends with this statement, then entry and outer end in that order when the lambda
         // returns, which nests the closing tags correctly.
         XmlElement(o, entry.body(), "Value");
       },
       "<ExtraData>\n <Entry key=\"k\">\n  <Value/>\n </Entry>\n</ExtraData>\n"},
      {"children at the element's own indentation",
       [](XMLOptions& o) {
         XmlElement parameters(o, 1, "Parameters");
         // Gives 1 where body() would give 2, so the child lines up with its parent.
         XmlElement(o, parameters.bodyAtOwnIndentation(), "Parameter");
       },
       " <Parameters>\n <Parameter/>\n </Parameters>\n"},
      {"text, escaped, closed right after it",
       [](XMLOptions& o) { XmlElement(o, 1, "Author").text("Tom & Jerry"); },
       " <Author>Tom &amp; Jerry</Author>\n"},
      {"empty text", [](XMLOptions& o) { XmlElement(o, 0, "Comment").text(""); },
       "<Comment></Comment>\n"},
      {"a text line at the children's indentation",
       [](XMLOptions& o) { XmlElement(o, 1, "Path").textLine("C:\\a \"b\""); },
       " <Path>\n  C:\\a &quot;b&quot;\n </Path>\n"},
      {"closed after a blank",
       [](XMLOptions& o) {
         XmlElement track(o, 1, "SourceTrack");
         track.attribute("range", 5);
         track.closeAfterBlank();
       },
       " <SourceTrack range=\"5\" />\n"},
      {"a blank before the end only where nothing else ends the element",
       [](XMLOptions& o) {
         XmlElement list(o, 0, "List");
         list.body();
         // The body is already open, so the closing tag ends the element and the blank is dropped.
         list.closeAfterBlank();
       },
       "<List>\n</List>\n"},
      {"closed once, however often it is asked",
       [](XMLOptions& o) {
         XmlElement entry(o, 0, "entry");
         entry.close();
         // Only the first close writes anything; the later calls and the destructor find the
         // element ended.
         entry.close();
         entry.closeAfterBlank();
       },
       "<entry/>\n"},
      {"negative indentation writes no blanks",
       [](XMLOptions& o) { XmlElement(o, -3, "Top").body(); }, "<Top>\n</Top>\n"},
      {"deep indentation", [](XMLOptions& o) { XmlElement(o, 70, "Deep"); },
       std::string(70, ' ') + "<Deep/>\n"},
  };
  for (Case const& c : cases) {
    EXPECT_EQ(written(c.write), c.expected) << c.what;
  }
}

TEST(XmlElement, WritesNothingMoreWhileAnExceptionPassesThrough) {
  std::string const text = written([](XMLOptions& o) {
    try {
      XmlElement outer(o, 0, "Outer");
      XmlElement entry(o, outer.body(), "Entry");
      entry.attribute("key", 1);
      // Unwinding destroys entry and then outer. Both must leave their elements unfinished, so
      // neither "/>" nor "</Outer>" follows the attribute.
      throw std::runtime_error("stop");
    } catch (std::runtime_error const&) {
    }
  });
  EXPECT_EQ(text, "<Outer>\n <Entry key=\"1\"");
}

TEST(XmlElement, AnElementWrittenWhileAnotherExceptionIsHandledStillCloses) {
  // A scope that begins while an exception is already in flight (a writer called from a
  // destructor during unwinding) is no exception passing through it.
  struct WritesOnUnwinding {
    XMLOptions& options;
    // An exception is in flight both when this element begins and when it ends. Only one that
    // started in between would be passing through it, so merely asking whether any is in flight
    // would wrongly leave Late open.
    ~WritesOnUnwinding() { XmlElement(options, 0, "Late").attribute("n", 2); }
  };
  std::string const text = written([](XMLOptions& o) {
    try {
      WritesOnUnwinding const writer{o};
      throw std::runtime_error("stop");
    } catch (std::runtime_error const&) {
    }
  });
  EXPECT_EQ(text, "<Late n=\"2\"/>\n");
}

}  // namespace
}  // namespace Orvanta
