/*
 * Checks the message and the carried values of the exception types, mostly on objects built
 * directly and not thrown. Where a test does throw, it catches through a base class, to show that
 * the message and the dynamic type survive. The copy tests check that copies share their message
 * or their list of media instead of duplicating it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvanta/foundation/AddRemoveException.h"
#include "orvanta/foundation/CollisionException.h"
#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/foundation/IOException.h"
#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/KeyFrameException.h"
#include "orvanta/foundation/LinkException.h"
#include "orvanta/foundation/OrvantaFatalException.h"
#include "orvanta/foundation/ParserException.h"
#include "orvanta/foundation/TypeException.h"
#include "orvanta/foundation/ValueException.h"
#include "support/commands/FailingAllocations.h"
#include "support/media/TestMedia.h"

namespace Orvanta {

namespace {

TEST(Exceptions, MessagesAreExact) {
  EXPECT_STREQ(IndexException(-1).what(), "Invalid index:-1");
  EXPECT_EQ(IndexException(7).index(), 7);
  EXPECT_STREQ(OrvantaFatalException("").what(), "OrvantaFatalException: ");
  EXPECT_STREQ(OrvantaFatalException("restore failed").what(),
               "OrvantaFatalException: restore failed");
  EXPECT_STREQ(IOException("no loader", 3).what(), "IOException: no loader");
  EXPECT_EQ(IOException("no loader", 3).code(), 3);
  EXPECT_STREQ(AddRemoveException("gone").what(), "gone");
  EXPECT_STREQ(TypeException("wrong kind").what(), "wrong kind");
  EXPECT_STREQ(ValueException<double>("bad speed", 2.5).what(), "bad speed");
  EXPECT_EQ(ValueException<double>("bad speed", 2.5).value(), 2.5);
  EXPECT_STREQ(DanglingWeakPtrException<int const>(std::weak_ptr<int const>()).what(), "");
}

// A copy shares the message, so an exception can be thrown again by copy with no memory left.
TEST(Exceptions, ACopyNeedsNoMemory) {
  OrvantaFatalException const made("a message longer than any small-string buffer holds");
  int refused = 0;
  bool shared = false;
  {
    // Covers the copy alone. The outcome goes into locals that are checked after the block, when
    // the guard is gone, so the checks themselves may allocate.
    testing::FailingAllocations failing(0);
    OrvantaFatalException const copy(made);
    // Compares addresses, not characters: equal pointers show that both objects use one buffer.
    shared = copy.what() == made.what();
    refused = failing.refused();
  }
  EXPECT_EQ(refused, 0);
  EXPECT_TRUE(shared);
}

TEST(Exceptions, KeyFrameExceptionNamesTheTime) {
  KeyFrameException const e(RationalTime(3, 2));
  EXPECT_STREQ(e.what(), "Invalid KeyFrame operation at time 3/2");
  EXPECT_EQ(e.time(), RationalTime(3, 2));
  // The message shows the time in lowest terms with its denominator, so zero reads 0/1 and -6/4
  // reads -3/2.
  EXPECT_STREQ(KeyFrameException(RationalTime(0)).what(), "Invalid KeyFrame operation at time 0/1");
  EXPECT_STREQ(KeyFrameException(RationalTime(-6, 4)).what(),
               "Invalid KeyFrame operation at time -3/2");
}

TEST(Exceptions, LinkExceptionCarriesBothRanges) {
  try {
    throw LinkException(Range<OrvTime>(0, 10), Range<OrvTime>(5, 20));
  } catch (OrvantaException const& caught) {
    EXPECT_STREQ(caught.what(), "");
    // Catching by reference keeps the dynamic type. The cast to a reference throws std::bad_cast
    // if the object is of another type.
    auto const& e = dynamic_cast<LinkException const&>(caught);
    EXPECT_EQ(e.first(), Range<OrvTime>(0, 10));
    EXPECT_EQ(e.second(), Range<OrvTime>(5, 20));
  }
}

TEST(Exceptions, ParserExceptionAppendsPositionAndKeepsItsText) {
  // The position is appended even to an empty message, which leaves a leading space.
  ParserException empty("", 0, 0);
  EXPECT_STREQ(empty.what(), " line:0 col:0");

  ParserException e("unexpected end", 3, 14);
  // Kept across the second call below, which must return the same text without appending the
  // position again and must leave this pointer readable.
  char const* first = e.what();
  EXPECT_STREQ(first, "unexpected end line:3 col:14");
  EXPECT_STREQ(e.what(), first);
  EXPECT_EQ(e.line(), 3);
  EXPECT_EQ(e.column(), 14);
}

TEST(Exceptions, CaughtThroughTheStandardBase) {
  try {
    throw IndexException(2);
  } catch (std::exception const& e) {
    EXPECT_STREQ(e.what(), "Invalid index:2");
  }
}

TEST(Exceptions, CollisionCopiesShareTheCollidingList) {
  std::shared_ptr<Media> a = std::make_shared<testing::TestMedia>();
  std::shared_ptr<Media> b = std::make_shared<testing::TestMedia>();
  auto list = std::make_shared<std::vector<std::shared_ptr<Media>>>(
      std::vector<std::shared_ptr<Media>>{a, b});
  CollisionException original(list, b, 42);
  CollisionException copy = original;

  EXPECT_STREQ(copy.what(), "Collision exception.");
  // Compares the pointers, so a copy holding an equal but separate vector would fail here.
  EXPECT_EQ(copy.collidingMedia(), original.collidingMedia());
  // An assertion that ends the test, because indexing an empty vector on the next line would be
  // undefined.
  ASSERT_EQ(copy.collidingMedia()->size(), 2u);
  EXPECT_EQ((*copy.collidingMedia())[0], a);
  EXPECT_EQ(copy.media(), b);
  EXPECT_EQ(copy.time(), 42);

  // Given one medium instead of a list, the exception supplies a list of one, so a handler can
  // read both forms alike.
  CollisionException single(a, b, 5);
  ASSERT_EQ(single.collidingMedia()->size(), 1u);
  EXPECT_EQ(single.collidingMedia()->front(), a);
}

}  // namespace
}  // namespace Orvanta
