/*
 * Checks what sharedClone does with a clone() result that is not an object of the source's type: a
 * clone of another type raises TypeException, a null one comes back as null, and setupSharedClone
 * is not called on the source in either case.
 */
#include "orvanta/model/sharedClone.h"

#include <gtest/gtest.h>

#include <memory>

#include "orvanta/foundation/TypeException.h"
#include "orvanta/model/Cloneable.h"

namespace Orvanta {
namespace {

class Stranger : public Cloneable {
 public:
  Cloneable* clone() const override { return new Stranger; }
};

// Its clone is, wrongly, not a shape.
class Shape : public Cloneable {
 public:
  Cloneable* clone() const override { return new Stranger; }
  void setupSharedClone(std::shared_ptr<Shape> const&) const { ++completions; }
  // Mutable, since the const setupSharedClone counts its calls on a const source.
  mutable int completions = 0;
};

// Its clone is missing.
class Blank : public Cloneable {
 public:
  Blank* clone() const override { return nullptr; }
  void setupSharedClone(std::shared_ptr<Blank> const&) const { ++completions; }
  mutable int completions = 0;
};

TEST(SharedClone, RefusesACloneOfAnotherTypeAndPassesOnAMissingOne) {
  Shape const shape;
  EXPECT_THROW(sharedClone(shape), TypeException);
  EXPECT_EQ(shape.completions, 0);

  Blank const blank;
  EXPECT_EQ(sharedClone(blank), nullptr);
  EXPECT_EQ(blank.completions, 0);
}

}  // namespace
}  // namespace Orvanta
