/*
 * Checks how a set of edge modifications, grouped by name and split into a left and a right edge,
 * stores lengths, keeps its lists in order and refuses bad changes. The fixture builds the set
 * over a fake timed object that supplies both the duration and the scale of parameter time, and
 * the tests alter that object between calls to show what is computed on reading and what is
 * stored. Refusals are compared by message text, and the lists and group names are read again
 * afterwards to show that nothing changed.
 */
#include "orvanta/effects/edges/DefaultEdgeModifiable.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/effects/functions/FadeOutFunc.h"
#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/parameters/LeftParameter.h"
#include "support/commands/ExactRefusal.h"
#include "support/parameters/FakeTimedParametric.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

using testing::FakeProject;
using testing::FakeTimedParametric;

class DefaultEdgeModifiableTest : public ::testing::Test {
 protected:
  // Each call makes a distinct object, even for a name used before. The tests rely on this to tell
  // matching by identity from matching by name.
  std::shared_ptr<Parameter<double>> parameter(std::string const& name) {
    return std::make_shared<LeftParameter<double>>(project, name, nullptr);
  }

  // Returns a fixed text when nothing is thrown, so a change that was wrongly accepted shows up as
  // a readable mismatch. An exception outside the OrvantaException family passes through and fails
  // the test by itself.
  std::string messageOf(std::function<void()> const& action) {
    try {
      action();
    } catch (OrvantaException const& e) {
      return e.what();
    }
    return "no exception";
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  FakeTimedParametric holder{project, 100};
  // The set is created with pointers to `holder`, so it has to be declared after it: members are
  // initialised in this order and destroyed in reverse.
  std::unique_ptr<DefaultEdgeModifiable> edges =
      DefaultEdgeModifiable::create(&holder, &holder, {});
};

struct LengthCase {
  OrvTime duration;
  long long left;
  // Empty means the right setter is not called at all, which checks that an edge without a length
  // reads 0.
  std::optional<long long> right;
  long long expectedLeft;
  long long expectedRight;
};

TEST_F(DefaultEdgeModifiableTest, EffectiveLengthsNeverExceedTheDuration) {
  std::vector<LengthCase> const cases = {
      {50, 30, 30, 25, 25},  // both above half: half each
      {45, 40, 10, 35, 10},  // the longer edge gives way
      {45, 10, 40, 10, 35},
      {61, 30, 30, 30, 30},  // the sum fits
      {5, 5, 5, 2, 2},       // half, truncated
      {100, 20, std::nullopt, 20, 0},
  };
  // For duration 45 with 40 and 10, the sum 50 is too long and only 40 is above half, so the left
  // edge shrinks to 45 - 10 = 35. For duration 5 with 5 and 5, both are above half and each gets 5
  // / 2, truncated to 2.
  for (LengthCase const& c : cases) {
    holder.setDuration(c.duration);
    // A fresh set per case keeps the lengths of the previous case out, notably in the last one,
    // which sets no right length.
    auto set = DefaultEdgeModifiable::create(&holder, &holder, {});
    set->setLeftEdgeModificationLength("g", c.left);
    if (c.right) {
      set->setRightEdgeModificationLength("g", *c.right);
    }
    EXPECT_EQ(set->leftEdgeModificationLength("g"), c.expectedLeft) << c.duration << ' ' << c.left;
    EXPECT_EQ(set->rightEdgeModificationLength("g"), c.expectedRight)
        << c.duration << ' ' << c.left;
  }
  // The clamping follows the duration at each read.
  holder.setDuration(1000);
  auto set = DefaultEdgeModifiable::create(&holder, &holder, {});
  set->setLeftEdgeModificationLength("g", 30);
  set->setRightEdgeModificationLength("g", 30);
  // The stored 30 is handed back whole while 30 + 30 fits into 1000. After the duration drops to
  // 50 the same stored values read as 25, so setting a length must not clamp what is stored.
  EXPECT_EQ(set->leftEdgeModificationLength("g"), 30);
  holder.setDuration(50);
  EXPECT_EQ(set->leftEdgeModificationLength("g"), 25);
  // A group that does not exist reads 0 and is not created.
  EXPECT_EQ(set->leftEdgeModificationLength("none"), 0);
  // Only "g" is named although "none" was just read, so a lookup must not insert an entry for a
  // missing group.
  EXPECT_EQ(*set->edgeModGroupNames(), std::vector<std::string>{"g"});
}

TEST_F(DefaultEdgeModifiableTest, LengthsAreStoredInParameterTime) {
  edges->setLeftEdgeModificationLength("g", SafeRational(21, 2));
  EXPECT_EQ(edges->leftEdgeModificationLength("g"), SafeRational(21, 2));
  // Stored as 21/2 of parameter time, which is now twice parametric time.
  holder.setScale(2);
  // Reading divides by the scale: 21/2 / 2 = 21/4. The duration of 100 is far above these lengths,
  // so clamping plays no part here.
  EXPECT_EQ(edges->leftEdgeModificationLength("g"), SafeRational(21, 4));
  edges->setRightEdgeModificationLength("g", 4);
  // Writing multiplies by the scale in force at that moment: 4 was stored as 4 * 2 = 8, which
  // reads as 8 once the scale is back to 1.
  holder.setScale(1);
  EXPECT_EQ(edges->rightEdgeModificationLength("g"), 8);
}

TEST_F(DefaultEdgeModifiableTest, ListsKeepOrderAndHandOutCopies) {
  auto const opacity = parameter("opacity");
  auto const scale = parameter("scale");
  edges->addLeftEdgeModification("fade", EdgeModification(opacity, FadeInFunc()));
  edges->addLeftEdgeModification("fade", EdgeModification(scale, FadeOutFunc()));

  auto const first = edges->leftEdgeModifications("fade");
  auto const second = edges->leftEdgeModifications("fade");
  ASSERT_EQ(first.size(), 2U);
  EXPECT_EQ(first[0].parameter(), opacity);
  EXPECT_EQ(first[0].func().ident(), "FadeInFunc");
  EXPECT_EQ(first[1].parameter(), scale);
  EXPECT_EQ(first[1].func().ident(), "FadeOutFunc");
  // Two reads must give functions at different addresses, so a caller that changes its copy cannot
  // reach the stored one.
  EXPECT_NE(&first[0].func(), &second[0].func());

  EXPECT_TRUE(edges->rightEdgeModifications("fade").empty());
  EXPECT_TRUE(edges->leftEdgeModifications("other").empty());
  EXPECT_EQ(*edges->edgeModGroupNames(), std::vector<std::string>{"fade"});

  // Removal hands the modification back with its function, which is what lets a caller restore it
  // later.
  EdgeModification const removed = edges->removeLeftEdgeModification("fade", opacity);
  EXPECT_EQ(removed.parameter(), opacity);
  EXPECT_EQ(removed.func().ident(), "FadeInFunc");
  ASSERT_EQ(edges->leftEdgeModifications("fade").size(), 1U);
  EXPECT_EQ(edges->leftEdgeModifications("fade")[0].parameter(), scale);
}

TEST_F(DefaultEdgeModifiableTest, ARestoredModificationTakesItsIndexBack) {
  auto const opacity = parameter("opacity");
  auto const scale = parameter("scale");
  auto const volume = parameter("volume");
  std::vector<std::shared_ptr<Parameter<double>>> const parameters{opacity, scale, volume};
  for (auto const& each : parameters) {
    edges->addLeftEdgeModification("fade", EdgeModification(each, FadeInFunc()));
    edges->addRightEdgeModification("fade", EdgeModification(each, FadeOutFunc()));
  }
  // Reduces a list to parameter addresses, so that one comparison checks identity, order and
  // length together.
  auto const parametersOf = [](std::vector<EdgeModification> const& list) {
    std::vector<Parameter<double> const*> parameters;
    for (EdgeModification const& each : list) {
      parameters.push_back(each.parameter().get());
    }
    return parameters;
  };
  std::vector<Parameter<double> const*> const all{opacity.get(), scale.get(), volume.get()};
  // Covers the front, the middle and the end. With index 2, the list holds two entries after the
  // removal, so the index equals its size and the restore has to append.
  for (std::size_t index = 0; index < parameters.size(); ++index) {
    SCOPED_TRACE(index);
    auto const& each = parameters[index];
    // The argument is evaluated before the call, so the list is already one shorter when the
    // restore looks at the index.
    edges->restoreLeftEdgeModification("fade", edges->removeLeftEdgeModification("fade", each),
                                       index);
    edges->restoreRightEdgeModification("fade", edges->removeRightEdgeModification("fade", each),
                                        index);
    EXPECT_EQ(parametersOf(edges->leftEdgeModifications("fade")), all);
    EXPECT_EQ(parametersOf(edges->rightEdgeModifications("fade")), all);
  }
  EXPECT_EQ(edges->leftEdgeModifications("fade")[0].func().ident(), "FadeInFunc");

  // Refused as an addition is, and past the end of the list, changing no list and leaving the
  // modification with the caller.
  EdgeModification removed = edges->removeLeftEdgeModification("fade", scale);
  // With "scale" taken out two entries remain, so 2 would be the last index accepted and 3 is the
  // first one past it.
  EXPECT_EQ(testing::exactRefusal<IndexException>(
                [&] { edges->restoreLeftEdgeModification("fade", std::move(removed), 3); }),
            "Invalid index:3");
  // `std::move` is only a cast. The index has to be checked before the argument is moved from,
  // otherwise the caller would lose the modification together with the refused call.
  EXPECT_EQ(removed.parameter(), scale);
  // Index 0 is valid here, so the refusal comes from the duplicate parameter alone.
  EXPECT_EQ(messageOf([&] {
              edges->restoreLeftEdgeModification("fade", EdgeModification(opacity, FadeInFunc()),
                                                 0);
            }),
            "trying to add an edge mod for a parameter already with a mod");
  EXPECT_EQ(messageOf([&] { edges->restoreRightEdgeModification("fade", EdgeModification(), 0); }),
            "trying to add an edge mod with a null parameter ");
  EXPECT_EQ(parametersOf(edges->leftEdgeModifications("fade")),
            (std::vector<Parameter<double> const*>{opacity.get(), volume.get()}));
  EXPECT_EQ(parametersOf(edges->rightEdgeModifications("fade")), all);
}

TEST_F(DefaultEdgeModifiableTest, RefusedChangesLeaveTheListsAndNameNoNewGroup) {
  auto const opacity = parameter("opacity");
  edges->addLeftEdgeModification("fade", EdgeModification(opacity, FadeInFunc()));

  EXPECT_EQ(messageOf([&] {
              // A different function does not help: a parameter may occur once per group and edge,
              // whatever function goes with it.
              edges->addLeftEdgeModification("fade", EdgeModification(opacity, FadeOutFunc()));
            }),
            "trying to add an edge mod for a parameter already with a mod");
  // The same parameter on the other edge, or in another group, is fine.
  edges->addRightEdgeModification("fade", EdgeModification(opacity, FadeOutFunc()));
  edges->addLeftEdgeModification("slide", EdgeModification(opacity, FadeOutFunc()));
  EXPECT_EQ(edges->leftEdgeModifications("fade").size(), 1U);

  EXPECT_EQ(messageOf([&] { edges->addRightEdgeModification("empty", EdgeModification()); }),
            "trying to add an edge mod with a null parameter ");
  EXPECT_EQ(messageOf([&] { edges->removeLeftEdgeModification("gone", opacity); }),
            "trying to remove non existant left edge mod");
  // "slide" exists, but only on the left edge, so a removal must look at its own edge and not just
  // at the group name.
  EXPECT_EQ(messageOf([&] { edges->removeRightEdgeModification("slide", opacity); }),
            "trying to remove non existant right edge mod");
  // The new parameter shares the name "opacity" but is another object, so it does not match the
  // stored one.
  EXPECT_EQ(messageOf([&] { edges->removeLeftEdgeModification("fade", parameter("opacity")); }),
            "trying to remove non existant left edge mod");

  // Failed adds and removes leave no group behind that the list names.
  EXPECT_EQ(*edges->edgeModGroupNames(), (std::vector<std::string>{"fade", "slide"}));
  // The refused add to "empty" must leave nothing that a later read could find.
  EXPECT_TRUE(edges->rightEdgeModifications("empty").empty());
  EXPECT_EQ(edges->rightEdgeModificationLength("empty"), 0);
}

TEST_F(DefaultEdgeModifiableTest, GroupNamesListTheLeftEdgeFirstThenTheRightOnlyOnes) {
  edges->setLeftEdgeModificationLength("b", 1);
  edges->setLeftEdgeModificationLength("a", 1);
  edges->setRightEdgeModificationLength("c", 1);
  // "a" now has a length on both edges and must still be listed once, among the left names.
  edges->setRightEdgeModificationLength("a", 1);
  EXPECT_EQ(*edges->edgeModGroupNames(), (std::vector<std::string>{"a", "b", "c"}));

  edges->setRightEdgeModificationLength("B", 1);
  // Byte order: upper case before lower case; right-only names after every left name.
  EXPECT_EQ(*edges->edgeModGroupNames(), (std::vector<std::string>{"a", "b", "B", "c"}));
}

TEST_F(DefaultEdgeModifiableTest, AGroupEmptiedAgainLeavesTheOrderItFound) {
  auto const opacity = parameter("opacity");
  auto const scale = parameter("scale");
  edges->addLeftEdgeModification("slide", EdgeModification(scale, FadeInFunc()));
  edges->addRightEdgeModification("fade", EdgeModification(opacity, FadeOutFunc()));
  // "slide" is listed first because it is on the left edge and "fade" is on the right only,
  // although "fade" sorts lower.
  std::vector<std::string> const before{"slide", "fade"};
  ASSERT_EQ(*edges->edgeModGroupNames(), before);

  // On the left edge, "fade" comes first while it holds something there.
  edges->addLeftEdgeModification("fade", EdgeModification(opacity, FadeInFunc()));
  EXPECT_EQ(*edges->edgeModGroupNames(), (std::vector<std::string>{"fade", "slide"}));
  edges->removeLeftEdgeModification("fade", opacity);
  EXPECT_EQ(*edges->edgeModGroupNames(), before);

  // A nonzero length is enough to count as holding something, even without a modification. Setting
  // it back to 0 takes the group off the left edge again, so undoing a change also restores the
  // order of the names.
  edges->setLeftEdgeModificationLength("fade", 5);
  EXPECT_EQ(*edges->edgeModGroupNames(), (std::vector<std::string>{"fade", "slide"}));
  edges->setLeftEdgeModificationLength("fade", 0);
  EXPECT_EQ(*edges->edgeModGroupNames(), before);

  // A group that holds nothing on either edge is not listed.
  edges->removeLeftEdgeModification("slide", scale);
  edges->removeRightEdgeModification("fade", opacity);
  EXPECT_TRUE(edges->edgeModGroupNames()->empty());
}

}  // namespace
}  // namespace Orvanta
