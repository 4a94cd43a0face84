/*
 * Checks a typed, observable value that is bound to a project and writes itself as an XML element.
 * The fixture's make ties each attribute to one project, whose mutex the attribute shares. From
 * there the tests write it, set it under observation, move it to another project, clone it, store
 * it as metadata and finally use it after its project is gone. Observers are attached by plain
 * pointer, so a test detaches its counters before they go out of scope.
 */
#include "orvanta/model/Attribute.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/NotifyDelay.h"
#include "orvanta/model/XMLOptions.h"
#include "support/project/FakeProject.h"
#include "support/project/FakeSubProject.h"
#include "support/project/XmlWrite.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::FakeProject;
using testing::FakeSubProject;
using testing::UpdateCounter;
using testing::writeXml;

class AttributeTest : public ::testing::Test {
 protected:
  template <typename T>
  std::shared_ptr<Attribute<T>> make(T const& value) {
    // The attribute does not keep the project alive: a test that resets project orphans what was
    // made here, unless the attribute was switched to another project first.
    return std::make_shared<Attribute<T>>(value, project);
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
};

TEST_F(AttributeTest, TheElementCarriesTheValueTextAfterTheIdentifier) {
  // The owner's identifiers come first: this attribute is the twelfth object of the document.
  std::vector<std::unique_ptr<Attribute<int>>> earlier;
  auto const ident = make<std::string>("Track 1");
  EXPECT_EQ(writeXml(
                *ident,
                [&](XMLOptions& options) {
                  for (int i = 0; i < 11; ++i) {
                    // These take identifiers 1 to 11, which leaves 12 for ident. They live in the
                    // outer vector so that they outlast this callback while the element is still
                    // being written.
                    earlier.push_back(std::make_unique<Attribute<int>>(i, project));
                    options.assignNewIdent(earlier.back().get());
                  }
                },
                3),
            "   <Attribute id=\"12\" value=\"Track 1\" />\n");
  // A separate write numbers from 1 again, and the extra text lands directly before the closing
  // slash.
  EXPECT_EQ(writeXml(*ident, {}, 0, "name=\"ident\""),
            "<Attribute id=\"1\" value=\"Track 1\" name=\"ident\"/>\n");
}

TEST_F(AttributeTest, EachInstanceWritesItsValueTextAndTellsItsValueString) {
  struct Case {
    std::string name;
    std::shared_ptr<AttributeInterface> attribute;
    std::string valueString;
    std::string xml;
  };
  // Floating-point values are expected with enough digits to read back exactly: nine significant
  // digits for the float 0.1f, seventeen for the double 0.1. The Color given 300 reports 255, the
  // top of its range. Markup characters are escaped in the XML but stay as they are in
  // valueString.
  std::vector<Case> const cases = {
      {"text", make<std::string>("say \"<hi>\" & go"), "say \"<hi>\" & go",
       "<Attribute id=\"1\" value=\"say &quot;&lt;hi&gt;&quot; &amp; go\" />\n"},
      {"quote", make<std::string>("\""), "\"", "<Attribute id=\"1\" value=\"&quot;\" />\n"},
      {"bool", make(true), "1", "<Attribute id=\"1\" value=\"1\" />\n"},
      {"int", make(-7), "-7", "<Attribute id=\"1\" value=\"-7\" />\n"},
      {"unsigned", make(std::numeric_limits<unsigned int>::max()), "4294967295",
       "<Attribute id=\"1\" value=\"4294967295\" />\n"},
      {"long long", make(std::numeric_limits<long long>::min()), "-9223372036854775808",
       "<Attribute id=\"1\" value=\"-9223372036854775808\" />\n"},
      {"float", make(0.1f), "0.100000001", "<Attribute id=\"1\" value=\"0.100000001\" />\n"},
      {"double", make(0.1), "0.10000000000000001",
       "<Attribute id=\"1\" value=\"0.10000000000000001\" />\n"},
      {"Color", make(Color(300, 128, 0, 255)), "(255,128,0,255)",
       "<Attribute id=\"1\" value=\"(255,128,0,255)\" />\n"},
      {"Language", make(Language("fr", "A&B")), "fr-A&B",
       "<Attribute id=\"1\" value=\"fr-A&amp;B\" />\n"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.attribute->valueString(), c.valueString);
    // The interface is turned into an XMLable by a checked cast; the reference form throws
    // std::bad_cast for an instance that is none, instead of yielding null.
    EXPECT_EQ(writeXml(dynamic_cast<XMLable const&>(*c.attribute)), c.xml);
  }
}

TEST_F(AttributeTest, SetValueReturnsTheOldValueAndNotifiesEveryTimeEvenWhenUnchanged) {
  auto const width = make(2.5f);
  UpdateCounter immediate;
  UpdateCounter delayed;
  width->attachWithoutNotifyDelay(&immediate);
  width->attach(&delayed);

  EXPECT_EQ(width->setValue(4.0f), 2.5f);
  EXPECT_EQ(width->setValue(4.0f), 4.0f);
  EXPECT_EQ(width->value(), 4.0f);
  EXPECT_EQ(immediate.count(), 2);
  EXPECT_EQ(delayed.count(), 2);
  {
    // While this object lives, an observer added with attach is held back: the immediate counter
    // goes from 2 to 3 at once, the delayed one stays at 2 and reaches 3 when the scope ends.
    NotifyDelay delay;
    width->setValue(5.0f);
    EXPECT_EQ(immediate.count(), 3);
    EXPECT_EQ(delayed.count(), 2);
  }
  EXPECT_EQ(delayed.count(), 3);
  // The counters are declared after width and so are destroyed before it; without detaching, width
  // would be left with pointers to dead observers.
  width->detach(&immediate);
  width->detach(&delayed);
}

TEST_F(AttributeTest, SwitchThreadsafeRebindsItWithItsMetaDataToTheNewProjectAndNotifies) {
  auto const name = make<std::string>("n");
  name->addMetaData("note", "kept");
  UpdateCounter counter;
  name->attach(&counter);
  auto other = std::make_shared<FakeProject>();
  name->switchThreadsafe(other);
  EXPECT_EQ(counter.count(), 1);
  EXPECT_EQ(name->mutex(), other->mutex());
  // Dropping the first project proves the rebinding, since reading an attribute whose project is
  // gone throws.
  project.reset();
  EXPECT_EQ(name->value(), "n");
  EXPECT_EQ(name->metaDataValue("note"), "kept");
  name->detach(&counter);
}

TEST_F(AttributeTest, ACloneIsIndependentWithCopiedMetaDataAndNoObservers) {
  auto const original = make<std::string>("v");
  auto const note = original->addMetaData("note", "first");
  UpdateCounter counter;
  original->attach(&counter);

  // Cloning through the interface must keep the dynamic type, which the cast on the next line
  // confirms.
  std::shared_ptr<AttributeInterface> const untyped(original->cloneAttribute());
  auto const copy = std::dynamic_pointer_cast<Attribute<std::string>>(untyped);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->value(), "v");
  EXPECT_EQ(copy->mutex(), original->mutex());

  auto const copiedNote = copy->metaDataAttribute("note");
  ASSERT_NE(copiedNote, nullptr);
  // The entry itself must be duplicated. With a shared pointer to the same note, setting the
  // copy's text to second would change the original's as well.
  EXPECT_NE(copiedNote, note);
  copiedNote->setValue("second");
  EXPECT_EQ(original->metaDataValue("note"), "first");

  copy->setValue("w");
  EXPECT_EQ(original->value(), "v");
  // The counter was attached before cloning, so a copied observer list would have made this 1
  // after the copy was set to w.
  EXPECT_EQ(counter.count(), 0);

  // The attribute's own metadata is never written.
  EXPECT_EQ(writeXml(*copy), "<Attribute id=\"1\" value=\"w\" />\n");
  original->detach(&counter);
}

TEST_F(AttributeTest, AddToMetaDataStoresAnIndependentCopyBoundToTheTargetsProject) {
  auto targetProject = std::make_shared<FakeProject>();
  auto const target = std::make_shared<FakeSubProject>(targetProject);
  auto const flag = make(true);
  auto const size = make(-5);
  flag->addToMetaData("flag", target);
  size->addToMetaData("size", target);
  // Changed after storing, so a shared attribute would show up below as false and as val 0 in the
  // XML.
  flag->setValue(false);

  auto const stored = std::dynamic_pointer_cast<Attribute<bool>>(target->metaData().at("flag"));
  ASSERT_NE(stored, nullptr);
  EXPECT_NE(stored, flag);
  EXPECT_TRUE(stored->value());
  EXPECT_EQ(stored->mutex(), targetProject->mutex());
  EXPECT_EQ(writeXml(*target),
            "<Thing id=\"1\"  >\n"
            " <MetaData>\n"
            "  <entry key=\"flag\" val=\"1\" type=\"bool\"/>\n"
            "  <entry key=\"size\" val=\"-5\" type=\"int\"/>\n"
            " </MetaData>\n"
            "</Thing>\n");
}

TEST_F(AttributeTest, AnAttributeWhoseProjectIsGoneThrowsOnReadingButStillChanges) {
  auto const name = make<std::string>("n");
  project.reset();
  // Reading needs the project, whereas setValue and valueString further down work without it.
  EXPECT_THROW(name->value(), DanglingWeakPtrException<ThreadSafe const>);
  try {
    // Takes ownership at once, so that a clone made against expectation is still freed when FAIL
    // leaves the test.
    std::unique_ptr<Attribute<std::string>> const copy(name->clone());
    FAIL() << "an orphan attribute was cloned";
  } catch (OrvantaException const&) {
  }
  EXPECT_EQ(name->setValue("m"), "n");
  EXPECT_EQ(name->valueString(), "m");
}

}  // namespace
}  // namespace Orvanta
