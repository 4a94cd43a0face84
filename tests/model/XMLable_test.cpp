/*
 * Checks how an XMLable is framed as an element: start tag with its id, attribute text, extra
 * text, body, and then either a closing line or a self-closing end. The XMLable subclasses defined
 * here supply name, attributes and body, and toXML calls these and settles how the element ends.
 * Tests write a whole document with writeXml, or build an XMLOptions over a stream when they need
 * to look at the state in between. Identifiers belong to such a run and not to the objects, so a
 * new run starts again at 1. Expected texts are compared byte for byte, doubled blanks included.
 */
#include "orvanta/model/XMLable.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orvanta/model/XMLOptions.h"
#include "support/project/XmlCheck.h"
#include "support/project/XmlWrite.h"
#include "support/text/ScopedGroupingLocale.h"

namespace Orvanta {
namespace {

using testing::parsesAsXml;
using testing::writeXml;

// An element with a given name and attribute text whose body writes its children in order,
// each with its own extra text, or runs a given body function.
class Element : public XMLable {
 public:
  using Body = std::function<void(XMLOptions&, int)>;

  explicit Element(std::string name, std::string attributes = {}, Body body = {})
      : name_(std::move(name)), attributes_(std::move(attributes)), body_(std::move(body)) {}

  // Keeps only the child's address, so the child must stay alive and in place until the writing is
  // done. The same child may be added more than once.
  Element& add(Element const& child, std::string extra = {}) {
    children_.emplace_back(&child, std::move(extra));
    return *this;
  }

  void xmlName(XMLOptions& options) const override { options << name_; }
  void xmlAttributes(XMLOptions& options) const override { options << attributes_; }
  void xmlBody(XMLOptions& options, int indentation) const override {
    // The default Body is empty, and calling an empty std::function would throw
    // std::bad_function_call.
    if (body_) {
      body_(options, indentation);
    }
    for (auto const& [child, extra] : children_) {
      // The indentation received is already that of the children, one deeper than this element's
      // own, so it is passed on unchanged.
      child->toXML(options, indentation, extra);
    }
  }

 private:
  std::string name_;
  std::string attributes_;
  Body body_;
  std::vector<std::pair<Element const*, std::string>> children_;
};

TEST(XMLable, AnElementWithoutBodyClosesItself) {
  // One blank follows the identifier and one stands before the end; the empty attribute text lies
  // between them.
  EXPECT_EQ(writeXml(Element("Name")), "<Name id=\"1\"  />\n");

  // Identifier 7 at indentation 1 with an attribute text that starts without a blank.
  Element attribute("Attribute", "value=\"x\"");
  Element const earlier("Earlier");
  // Each assignNewIdent call uses up a number even for the same object, so six calls leave 7 as
  // the next one.
  auto const sixTaken = [&](XMLOptions& options) {
    for (int i = 0; i < 6; ++i) {
      options.assignNewIdent(&earlier);
    }
  };
  EXPECT_EQ(writeXml(attribute, sixTaken, 1), " <Attribute id=\"7\" value=\"x\" />\n");
}

TEST(XMLable, ATreeIsNumberedInDocumentOrderWithClosingLinesAtItsIndentation) {
  Element media("Media", "start=\"0\"");
  Element firstTrack("Track");
  // The extra text follows the child's attributes after a blank, and the end then comes right
  // behind it: name="m"/> and not name="m" />.
  firstTrack.add(media, "name=\"m\"");
  Element secondTrack("Track");
  // This text brings its own leading blank, which adds to the frame's and gives two blanks after
  // the identifier.
  Element project("Project", " editRate=\"30/1\" version=\"3.0\"");
  project.add(firstTrack).add(secondTrack);

  // Numbers are given when a start tag is written, parents before children: Project 1, first Track
  // 2, its Media 3, second Track 4.
  EXPECT_EQ(writeXml(project),
            "<Project id=\"1\"  editRate=\"30/1\" version=\"3.0\" >\n"
            " <Track id=\"2\"  >\n"
            "  <Media id=\"3\" start=\"0\" name=\"m\"/>\n"
            " </Track>\n"
            " <Track id=\"4\"  />\n"
            "</Project>\n");
}

TEST(XMLable, IdentifiersAreStableWithinARunAndRestartWithTheNext) {
  Element leaf("Leaf");
  Element parent("Parent");
  // The same object appears twice, so both Leaf elements carry the identifier 2.
  parent.add(leaf).add(leaf);
  std::string const text =
      "<Parent id=\"1\"  >\n <Leaf id=\"2\"  />\n <Leaf id=\"2\"  />\n</Parent>\n";
  EXPECT_EQ(writeXml(parent), text);
  EXPECT_EQ(writeXml(parent), text);

  std::ostringstream out;
  XMLOptions options(out);
  // findIdent only looks: 0 means the object has no number yet, and asking does not use one up, so
  // xmlIdent still gets 1 below.
  EXPECT_EQ(options.findIdent(&leaf), 0u);
  EXPECT_EQ(leaf.xmlIdent(options), 1u);
  EXPECT_EQ(leaf.xmlIdent(options), 1u);
  EXPECT_EQ(options.findIdent(&leaf), 1u);
  // Replaces the number the leaf already has. From here on xmlIdent answers 2, and 1 is not used
  // again.
  EXPECT_EQ(options.assignNewIdent(&leaf), 2u);
  EXPECT_EQ(leaf.xmlIdent(options), 2u);
  EXPECT_EQ(options.findIdent(&parent), 0u);
  EXPECT_EQ(out.str(), "");
}

TEST(XMLable, AnObjectReferredToBeforeItIsWrittenIsNumberedAtTheReference) {
  Element target("Target");
  Element link("Link", {}, [&](XMLOptions& options, int indentation) {
    // Asking for the target's identifier here gives it 3 before its own element is reached. Its
    // frame later finds that number again, which leaves 4 for After.
    options << XMLable::genIndent(indentation) << "<Ref to=\"" << target.xmlIdent(options)
            << "\"/>\n";
  });
  Element after("After");
  Element root("Root");
  root.add(link).add(target).add(after);
  EXPECT_EQ(writeXml(root),
            "<Root id=\"1\"  >\n"
            " <Link id=\"2\"  >\n"
            "  <Ref to=\"3\"/>\n"
            " </Link>\n"
            " <Target id=\"3\"  />\n"
            " <After id=\"4\"  />\n"
            "</Root>\n");
}

// An element whose attributes go through the frame's separators, after a spacer when
// `spaced`, with children written with the extra text name="child".
class Attributed : public XMLable {
 public:
  Attributed(std::string name, std::vector<std::pair<std::string, int>> attributes,
             bool spaced = false, std::vector<Attributed const*> children = {})
      : name_(std::move(name)),
        attributes_(std::move(attributes)),
        spaced_(spaced),
        children_(std::move(children)) {}

  void xmlName(XMLOptions& options) const override { options.writeName(name_); }
  void xmlAttributes(XMLOptions& options) const override {
    if (spaced_) {
      // The spacer adds a blank but does not count as an attribute. With the frame's own blank
      // there are two before c="3", and c still brings no separator.
      options.writeSpacer();
    }
    for (auto const& [name, value] : attributes_) {
      options.attribute(name, value);
    }
  }
  void xmlBody(XMLOptions& options, int indentation) const override {
    for (Attributed const* child : children_) {
      child->toXML(options, indentation, "name=\"child\"");
    }
  }

 private:
  std::string name_;
  std::vector<std::pair<std::string, int>> attributes_;
  bool spaced_;
  std::vector<Attributed const*> children_;
};

TEST(XMLable, EachElementsFirstAttributeGoesWithoutASeparator) {
  Attributed const spaced("Spaced", {{"c", 3}, {"d", 4}}, true);
  Attributed const bare("Bare", {});
  Attributed const one("One", {{"e", 5}});
  // Nested elements start while Root has already written two attributes. If that state carried
  // over into One, its e="5" would get a separator on top of the frame's blank.
  Attributed const root("Root", {{"a", 1}, {"b", 2}}, false, {&spaced, &bare, &one});
  std::string const text =
      "<Root id=\"1\" a=\"1\" b=\"2\" >\n"
      " <Spaced id=\"2\"  c=\"3\" d=\"4\" name=\"child\"/>\n"
      " <Bare id=\"3\"  name=\"child\"/>\n"
      " <One id=\"4\" e=\"5\" name=\"child\"/>\n"
      "</Root>\n";
  EXPECT_EQ(writeXml(root), text);
  EXPECT_EQ(writeXml(root), text);
}

// A part of a model object that is written as its own element but shares its owner's
// identifier, as the implementation objects inside a media do.
class OwnedPart : public XMLable {
 public:
  explicit OwnedPart(XMLable const& owner) : owner_(owner) {}

  // The run only ever sees the owner here, so the part shows the owner's number and never uses up
  // one of its own.
  unsigned int xmlIdent(XMLOptions& options) const override { return owner_.xmlIdent(options); }
  void xmlName(XMLOptions& options) const override { options << "Part"; }
  void xmlAttributes(XMLOptions&) const override {}
  void xmlBody(XMLOptions&, int) const override {}

 private:
  // Held by reference, so the owner must outlive the part.
  XMLable const& owner_;
};

class Owner : public XMLable {
 public:
  void xmlName(XMLOptions& options) const override { options << "Owner"; }
  void xmlAttributes(XMLOptions&) const override {}
  void xmlBody(XMLOptions& options, int indentation) const override {
    part_.toXML(options, indentation, {});
  }

  OwnedPart const& part() const { return part_; }

 private:
  // Bound while the Owner is still being built, which works because the part only stores the
  // reference and calls nothing through it yet.
  OwnedPart part_{*this};
};

TEST(XMLable, TheFrameTakesTheIdentifierThroughXMLIdentifiedSoAPartCanForwardIt) {
  Owner owner;
  EXPECT_EQ(writeXml(owner), "<Owner id=\"1\"  >\n <Part id=\"1\"  />\n</Owner>\n");

  Element first("First");
  // The element First takes 1 beforehand. The part is then written alone, and its owner, though
  // never written in this run, is numbered 2 on its behalf.
  EXPECT_EQ(writeXml(owner.part(), [&](XMLOptions& options) { first.xmlIdent(options); }),
            "<Part id=\"2\"  />\n");
}

// Another interface that shares the identity, as Parametric does.
class OtherIdentified : public virtual XMLIdentified {};

// Reaches XMLIdentified along two paths. The virtual base makes them meet in one subobject, so a
// call through OtherIdentified arrives at the identity that Element has.
class Both : public Element, public OtherIdentified {
 public:
  Both() : Element("Both") {}
};

TEST(XMLable, AnObjectThatIsAlsoAnotherXMLIdentifiedHasOneIdentity) {
  Both both;
  std::ostringstream out;
  XMLOptions options(out);
  XMLIdentified const& viaOther = static_cast<OtherIdentified const&>(both);
  EXPECT_EQ(viaOther.xmlIdent(options), 1u);
  // The number was handed out through the other interface. The frame must find the same 1 and not
  // count the object again as 2.
  both.toXML(options, 0, {});
  EXPECT_EQ(out.str(), "<Both id=\"1\"  />\n");
}

TEST(XMLable, ABodyThatWritesNothingVisibleStillClosesItself) {
  // Neither empty strings nor a flush of the stream counts as content, so the start tag must still
  // be open for "/>" when the body returns.
  Element empty("Empty", {}, [](XMLOptions& options, int) {
    options << "" << std::string();
    options.outStream().flush();
  });
  EXPECT_EQ(writeXml(empty), "<Empty id=\"1\"  />\n");

  // A single blank is content enough. It is the blank before </Blank> in the expected text, since
  // the closing line itself stands at level 0.
  Element oneBlank("Blank", {}, [](XMLOptions& options, int) { options << ' '; });
  EXPECT_EQ(writeXml(oneBlank), "<Blank id=\"1\"  >\n </Blank>\n");
}

TEST(XMLable, ALongDocumentIsWrittenWhole) {
  // Far longer than the writer collects at once, with elements that close themselves and
  // elements with a body at every offset around the edges of what it collects.
  std::vector<Element> children;
  children.reserve(3000);
  std::string expected = "<Root id=\"1\"  >\n";
  for (std::size_t i = 0; i < 3000; ++i) {
    std::string const name = "Child" + std::to_string(i);
    // Root takes 1, so child i gets i + 2.
    std::string const ident = std::to_string(i + 2);
    // Every third child closes itself and has a value of 0 to 6 letters, which shifts the offsets
    // of all that follows. For example, i = 9 gives id 11 and v="aa".
    if (i % 3 == 0) {
      std::string const attributes = "v=\"" + std::string(i % 7, 'a') + "\"";
      children.emplace_back(name, attributes);
      expected += " <" + name + " id=\"" + ident + "\" " + attributes + " />\n";
    } else {
      children.emplace_back(name, "", [](XMLOptions& options, int) { options << "text\n"; });
      expected += " <" + name + " id=\"" + ident + "\"  >\ntext\n </" + name + ">\n";
    }
  }
  expected += "</Root>\n";
  Element root("Root");
  // Added only when the vector is complete, because root keeps addresses that a reallocation would
  // leave dangling.
  for (Element const& child : children) {
    root.add(child);
  }
  // Guards the premise of the test: a short document would not cross the edges of what the writer
  // collects.
  ASSERT_GT(expected.size(), 100000u);
  EXPECT_EQ(writeXml(root), expected);
}

TEST(XMLable, PiecesOfEveryLengthAreCopiedWhole) {
  // The writer copies short pieces in fixed-size moves that overlap: each length from 0 to
  // past the longest such piece, written both through `write` and through the stream.
  std::string text;
  for (std::size_t length = 0; length <= 40; ++length) {
    for (std::size_t i = 0; i < length; ++i) {
      // The letter depends on the length and on the position, so a copy from a wrong offset shows
      // up. Length 3 gives "def".
      text += static_cast<char>('a' + (length + i) % 26);
    }
    text += '\n';
  }
  Element element("Pieces", "", [&](XMLOptions& options, int) {
    std::size_t start = 0;
    for (std::size_t length = 0; length <= 40; ++length) {
      std::string_view const piece(text.data() + start, length);
      if (length % 2 == 0) {
        options.write(piece, "\n");
      } else {
        options << piece << "\n";
      }
      // Skips the piece and its line break, so the pieces of length 0, 1 and 2 start at 0, 1 and
      // 3.
      start += length + 1;
    }
  });
  EXPECT_EQ(writeXml(element), "<Pieces id=\"1\"  >\n" + text + "</Pieces>\n");
}

TEST(XMLable, WhatWasWrittenBeforeAThrowStays) {
  Element failing("Failing", {}, [](XMLOptions&, int) { throw std::runtime_error("body failed"); });
  Element partial("Partial", {}, [](XMLOptions& options, int indentation) {
    options << XMLable::genIndent(indentation) << "<Done/>\n";
    throw std::runtime_error("body failed");
  });
  Element next("Next");

  std::ostringstream out;
  // One run serves all three elements, so the numbers go on after a throw and the third element
  // gets 3.
  XMLOptions options(out);
  EXPECT_THROW(failing.toXML(options, 0, {}), std::runtime_error);
  EXPECT_THROW(partial.toXML(options, 0, {}), std::runtime_error);
  next.toXML(options, 0, {});
  // An element left by an exception has its start tag completed with ">", even if the body wrote
  // nothing, but gets no closing line. What follows is simply appended.
  EXPECT_EQ(out.str(),
            "<Failing id=\"1\"  >\n"
            "<Partial id=\"2\"  >\n"
            " <Done/>\n"
            "<Next id=\"3\"  />\n");
}

// A stream buffer that can neither report nor restore positions, like a pipe's, and that
// accepts only `capacity` characters.
class AppendOnlyBuffer : public std::streambuf {
 public:
  explicit AppendOnlyBuffer(std::size_t capacity = std::string::npos) : capacity_(capacity) {}

  std::string const& text() const { return text_; }

 protected:
  // The buffer has no put area, so each character arrives here singly and the text is cut off
  // exactly at the capacity. Returning eof makes the ostream set badbit.
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof()) || text_.size() >= capacity_) {
      return traits_type::eof();
    }
    text_ += traits_type::to_char_type(c);
    return c;
  }

 private:
  std::size_t capacity_;
  std::string text_;
};

TEST(XMLable, WritesToStreamsThatCannotSeek) {
  Element leaf("Leaf", "value=\"1\"");
  Element empty("Empty");
  Element root("Root");
  root.add(leaf).add(empty);

  AppendOnlyBuffer buffer;
  std::ostream out(&buffer);
  // Makes sure the stream really reports no position, so the choice between "/>" and ">" cannot
  // rest on seeking or on comparing positions.
  ASSERT_EQ(out.tellp(), std::streampos(-1));
  root.toXML(out);
  EXPECT_TRUE(out.good());
  EXPECT_EQ(buffer.text(),
            "<Root id=\"1\"  >\n"
            " <Leaf id=\"2\" value=\"1\" />\n"
            " <Empty id=\"3\"  />\n"
            "</Root>\n");
  EXPECT_TRUE(parsesAsXml(buffer.text()));
}

TEST(XMLable, AFailedWriteIsReportedOnTheGivenStream) {
  Element root("Root");
  AppendOnlyBuffer buffer(4);
  std::ostream out(&buffer);
  root.toXML(out);
  EXPECT_TRUE(out.bad());
  EXPECT_EQ(buffer.text(), "<Roo");

  std::ostringstream failed;
  // A stream that has already failed before the call receives nothing at all.
  failed.setstate(std::ios::failbit);
  root.toXML(failed);
  EXPECT_EQ(failed.str(), "");
}

TEST(XMLable, ABodysExceptionReachesTheCallerWhenWritingFailsToo) {
  struct BodyFailed {};
  Element failing("Failing", {}, [](XMLOptions&, int) { throw BodyFailed(); });
  AppendOnlyBuffer buffer(4);
  std::ostream out(&buffer);
  // With this mask a failed write throws as well. The body's exception is already on its way when
  // the collected text meets the four-character limit, and it must be the one that arrives.
  out.exceptions(std::ios::badbit);
  EXPECT_THROW(failing.toXML(out), BodyFailed);
  EXPECT_EQ(buffer.text(), "<Fai");
}

// Answers one fixed identifier for every object.
class FixedIdentOptions : public XMLOptions {
 public:
  using XMLOptions::XMLOptions;
  // A result other than 0 counts as a number already given, so none is assigned. Seven digits
  // would show any grouping, as in 1,234,567.
  unsigned int findIdent(XMLable const*) const override { return 1234567; }
};

TEST(XMLable, NumbersAreWrittenInTheClassicLocaleWithTheStreamsFormat) {
  // Must come before the streams are built, because a stream takes over the global locale at its
  // construction.
  testing::ScopedGroupingLocale grouping;
  Element numbers("Numbers", {}, [](XMLOptions& options, int indentation) {
    options << XMLable::genIndent(indentation) << "<N int=\"" << 7654321 << "\" double=\""
            << 0.123456 << "\"/>\n";
  });
  std::ostringstream out;
  // The run adopts the precision of the caller's stream, so 0.123456 is written as 0.123, but not
  // its digit grouping.
  out << std::setprecision(3);
  {
    FixedIdentOptions options(out);
    numbers.toXML(options, 0, {});
  }
  EXPECT_EQ(out.str(),
            "<Numbers id=\"1234567\"  >\n"
            " <N int=\"7654321\" double=\"0.123\"/>\n"
            "</Numbers>\n");
  EXPECT_TRUE(parsesAsXml(out.str()));
  out << 1000;
  EXPECT_TRUE(out.str().ends_with("1,000")) << "the caller's stream keeps its own locale";
}

TEST(XMLable, TheTestHelperRejectsTextThatDoesNotParse) {
  Element unescaped("Bad", "value=\"<\"");
  // Element writes its attribute text as it stands, so the bare "<" reaches the output. writeXml
  // reports that itself as a nonfatal failure, which means that its other uses here check
  // well-formedness too.
  EXPECT_NONFATAL_FAILURE(writeXml(unescaped), "not well-formed XML");
}

TEST(XMLable, GenIndentIsOneBlankPerLevel) {
  EXPECT_EQ(XMLable::genIndent(0), "");
  EXPECT_EQ(XMLable::genIndent(3), "   ");
  // A level below zero counts as zero and is no error.
  EXPECT_EQ(XMLable::genIndent(-2), "");
  EXPECT_EQ(XMLable::genIndent(40), std::string(40, ' '));

  Element deep("Deep");
  EXPECT_EQ(writeXml(deep, {}, 40), std::string(40, ' ') + "<Deep id=\"1\"  />\n");
}

}  // namespace
}  // namespace Orvanta
