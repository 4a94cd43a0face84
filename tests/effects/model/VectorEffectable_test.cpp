/*
 * Tests the plain list of effects: editing by index, removing by identity, undoing an edit,
 * refusing bad input and cloning. The effects are blurs that differ only as objects, so the
 * comparisons rest on pointers and not on content. Refusals are checked by what the exception
 * carries, and the list is read again afterwards to show that it did not change.
 */
#include "orvanta/effects/model/VectorEffectable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orvanta/effects/library/Blur.h"
#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/ValueException.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

using EffectValueException = ValueException<std::shared_ptr<Effect const>>;

class VectorEffectableTest : public ::testing::Test {
 protected:
  // Makes a new object on every call, so a, b and c are three distinct effects with the same name.
  std::shared_ptr<Effect> blur() { return std::make_shared<Blur>(project); }

  // Converts to pointers to const, the element type allEffects returns, so the two vectors can be
  // compared directly.
  std::vector<std::shared_ptr<Effect const>> listOf(
      std::initializer_list<std::shared_ptr<Effect>> effects) {
    return {effects.begin(), effects.end()};
  }

  // The index an IndexException carries, or -1000 when none is thrown.
  static int indexThrownBy(std::function<void()> const& action) {
    try {
      action();
    } catch (IndexException const& e) {
      EXPECT_EQ(std::string(e.what()), "Invalid index:" + std::to_string(e.index()));
      return e.index();
    }
    return -1000;
  }

  // Comes before the three effects, whose initializers call blur() and so need the project.
  std::shared_ptr<testing::FakeProject> project = std::make_shared<testing::FakeProject>();
  VectorEffectable list;
  std::shared_ptr<Effect> a = blur();
  std::shared_ptr<Effect> b = blur();
  std::shared_ptr<Effect> c = blur();
};

TEST_F(VectorEffectableTest, AddsInsertsAndSwapsByIndex) {
  EXPECT_EQ(list.numEffects(), 0);
  EXPECT_EQ(list.addEffect(a), 0);
  EXPECT_EQ(list.addEffect(c), 1);
  list.insertEffect(b, 1);
  EXPECT_EQ(list.allEffects(), listOf({a, b, c}));
  // Index 3 equals the size, so this appends. It also shows that the same effect may stand in the
  // list twice.
  list.insertEffect(a, 3);
  EXPECT_EQ(list.allEffects(), listOf({a, b, c, a}));
  list.swapEffectOrder(0, 2);
  EXPECT_EQ(list.allEffects(), listOf({c, b, a, a}));
  // Swapping an entry with itself is allowed and changes nothing.
  list.swapEffectOrder(1, 1);
  EXPECT_EQ(list.allEffects(), listOf({c, b, a, a}));
  EXPECT_EQ(list.effectAtIndex(1), b);
  EXPECT_EQ(std::as_const(list).effectAtIndex(0), c);

  VectorEffectable empty;
  empty.insertEffect(a, 0);
  EXPECT_EQ(empty.allEffects(), listOf({a}));
}

TEST_F(VectorEffectableTest, IndicesOutsideTheListAreRefusedWithTheIndex) {
  list.addEffect(a);
  list.addEffect(b);
  VectorEffectable empty;
  // An insert accepts indices from 0 up to the size, so an empty list takes 0 only, and the list
  // of two takes 2 but not 3.
  EXPECT_EQ(indexThrownBy([&] { empty.insertEffect(a, 1); }), 1);
  EXPECT_EQ(indexThrownBy([&] { list.insertEffect(c, -1); }), -1);
  EXPECT_EQ(indexThrownBy([&] { list.insertEffect(c, 3); }), 3);
  EXPECT_EQ(indexThrownBy([&] { list.swapEffectOrder(0, 5); }), 5);
  // When both indices are bad, the first one is reported: 7, not 9.
  EXPECT_EQ(indexThrownBy([&] { list.swapEffectOrder(7, 9); }), 7);
  EXPECT_EQ(indexThrownBy([&] { list.swapEffectOrder(-1, 0); }), -1);
  EXPECT_EQ(indexThrownBy([&] { list.removeEffect(2); }), 2);
  EXPECT_EQ(indexThrownBy([&] { (void)list.effectAtIndex(-1); }), -1);
  EXPECT_EQ(indexThrownBy([&] { (void)std::as_const(list).effectAtIndex(2); }), 2);
  EXPECT_EQ(list.allEffects(), listOf({a, b}));
}

TEST_F(VectorEffectableTest, RemovesByIndexAndByIdentity) {
  list.addEffect(a);
  list.addEffect(b);
  list.addEffect(c);
  auto const [removed, index] = list.removeEffect(1);
  EXPECT_EQ(removed, b);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(list.allEffects(), listOf({a, c}));

  VectorEffectable twice;
  twice.addEffect(a);
  twice.addEffect(b);
  twice.addEffect(b);
  // The list is a, b, b. The first match goes, at index 1, and the later b stays.
  auto const [first, at] = twice.removeEffect(std::shared_ptr<Effect const>(b));
  EXPECT_EQ(first, b);
  EXPECT_EQ(at, 1);
  EXPECT_EQ(twice.allEffects(), listOf({a, b}));
}

TEST_F(VectorEffectableTest, UndoesByItsInverseEditsWherePlainListsNeedNoMore) {
  list.addEffect(a);
  list.addEffect(b);
  list.addEffect(b);
  // A slot is the index `removeEffect` takes the effect from: its first entry.
  EXPECT_EQ(list.effectSlot(b), 1);
  EXPECT_EQ(list.effectSlot(c), -1);
  EXPECT_EQ(list.effectSlot(nullptr), -1);
  // Taking a out leaves b, b, and restoring it at 0 gives a, b, b again. Withdrawing b then takes
  // its first entry, at index 1.
  list.removeEffect(std::shared_ptr<Effect const>(a));
  list.restoreEffect(a, 0);
  EXPECT_EQ(list.allEffects(), listOf({a, b, b}));
  EXPECT_EQ(list.withdrawEffect(b), std::make_pair(b, 1));
  EXPECT_EQ(list.allEffects(), listOf({a, b}));
  // Restoring obeys the same bounds as inserting: two effects are left, so 3 is beyond the end.
  EXPECT_EQ(indexThrownBy([&] { list.restoreEffect(c, 3); }), 3);
}

TEST_F(VectorEffectableTest, NullAndUnknownEffectsAreRefusedWithTheEffect) {
  list.addEffect(a);
  // One refused call, with the message and the effect its exception must carry; value is null
  // where the effect passed in was null.
  struct Refusal {
    std::function<void()> action;
    std::string message;
    std::shared_ptr<Effect const> value;
  };
  // The insert at 7 is wrong twice over, as the list has one entry. The null effect is reported
  // first, and an IndexException would not be caught below and would fail the test.
  for (Refusal const& r : std::vector<Refusal>{
           {[&] { list.removeEffect(nullptr); }, "trying to remove a null effect", nullptr},
           {[&] { list.removeEffect(b); }, "effect to remove isn't found", b},
           {[&] { list.addEffect(nullptr); }, "trying to add a null effect", nullptr},
           {[&] { list.insertEffect(nullptr, 7); }, "trying to insert a null effect", nullptr},
       }) {
    try {
      r.action();
      // Without this line, a call that throws nothing would pass unnoticed.
      ADD_FAILURE() << r.message << ": no exception";
    } catch (EffectValueException const& e) {
      EXPECT_EQ(std::string(e.what()), r.message);
      EXPECT_EQ(e.value(), r.value);
    }
  }
  EXPECT_EQ(list.allEffects(), listOf({a}));
}

TEST_F(VectorEffectableTest, ACopyHoldsClonesInOrder) {
  list.addEffect(a);
  list.addEffect(b);
  std::unique_ptr<VectorEffectable> const copy(list.clone());
  // Stops the test here if the size is wrong, since the lines below index into the copy.
  ASSERT_EQ(copy->numEffects(), 2);
  EXPECT_NE(copy->effectAtIndex(0), a);
  EXPECT_NE(copy->effectAtIndex(1), b);
  EXPECT_EQ(copy->effectAtIndex(0)->name(), "Blur");
  // Each entry gets a clone of its own, not one shared between the two slots.
  EXPECT_NE(copy->effectAtIndex(0), copy->effectAtIndex(1));

  copy->removeEffect(0);
  EXPECT_EQ(copy->numEffects(), 1);
  EXPECT_EQ(list.allEffects(), listOf({a, b}));
}

}  // namespace
}  // namespace Orvanta
