/*
 * Checks how an edge modification joins a parameter to an edge function: execute reads the
 * parameter at the given time and passes that value, with the progress, to the function. Ownership
 * is the other half: copies share the parameter but each holds a function of its own, while a move
 * hands the existing function over. The fixture's opacity parameter starts without key frames, so
 * a test must set some before it can execute a modification on it.
 */
#include "orvanta/effects/edges/EdgeModification.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/effects/functions/FadeOutFunc.h"
#include "orvanta/effects/functions/FadeToValueFunc.h"
#include "orvanta/foundation/KeyFrameException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/parameters/LeftParameter.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

class EdgeModificationTest : public ::testing::Test {
 protected:
  std::shared_ptr<testing::FakeProject> project = std::make_shared<testing::FakeProject>();
  std::shared_ptr<LeftParameter<double>> opacity =
      std::make_shared<LeftParameter<double>>(project, "opacity", nullptr);
};

TEST_F(EdgeModificationTest, DefaultFadesInWithoutParameter) {
  EdgeModification const modification;
  EXPECT_EQ(modification.parameter(), nullptr);
  EXPECT_EQ(modification.func().ident(), "FadeInFunc");
  // EXPECT_THROW would check only the exception's type; catching it here lets the message be
  // compared too.
  try {
    (void)modification.execute(SafeRational(1, 2), RationalTime(0));
    FAIL() << "no exception";
  } catch (OrvantaException const& e) {
    EXPECT_STREQ(e.what(), "trying to execute an edge mod with a null parameter");
  }
}

TEST_F(EdgeModificationTest, AppliesItsFunctionToTheParametersOwnValue) {
  opacity->setKeyFrame(RationalTime(0), 0.8, RationalTime(0));
  opacity->setKeyFrame(RationalTime(10), 0.4, RationalTime(0));
  EdgeModification const modification(opacity, FadeInFunc());
  // Time 5 still reads the key frame to its left: 1/2 × 0.8 = 0.4, where interpolation would read
  // 0.6 and give 0.3. At time 10 the second key frame already counts: 1/2 × 0.4 = 0.2.
  EXPECT_EQ(modification.execute(SafeRational(1, 2), RationalTime(5)), 0.4);
  EXPECT_EQ(modification.execute(SafeRational(1, 2), RationalTime(10)), 0.2);

  EdgeModification const bare(std::make_shared<LeftParameter<double>>(project, "x", nullptr),
                              FadeInFunc());
  // Without key frames there is no value to scale, and the parameter's exception passes through
  // execute.
  EXPECT_THROW((void)bare.execute(1, RationalTime(3)), KeyFrameException);
}

TEST_F(EdgeModificationTest, CopiesOwnTheirFunctionAndShareTheParameter) {
  std::optional<EdgeModification> source(std::in_place, opacity, FadeToValueFunc(1.0));
  EdgeModification copy(*source);
  EXPECT_EQ(copy.parameter(), opacity);
  EXPECT_NE(&copy.func(), &source->func());
  // With the source destroyed, the copy has to compute from its own function: at progress 1 the
  // fade ends on its target 1.0, whatever the input.
  source.reset();
  EXPECT_EQ(copy.func().execute(1, 0.5), 1.0);

  EdgeModification assigned;
  assigned = copy;
  EXPECT_EQ(assigned.parameter(), opacity);
  EXPECT_EQ(assigned.func().ident(), "FadeToValueFunc");
  EXPECT_NE(&assigned.func(), &copy.func());

  EdgeModFunc const* const own = &assigned.func();
  auto const& self = assigned;
  // Self-assignment must keep the function at its address, so references taken earlier remain
  // valid.
  assigned = self;
  EXPECT_EQ(&assigned.func(), own);
  EXPECT_EQ(assigned.parameter(), opacity);
}

// Moves hand over the very function without copying it, so a list of modifications shifts its
// entries without allocating.
TEST_F(EdgeModificationTest, MovesTakeTheFunctionItself) {
  EdgeModification source(opacity, FadeOutFunc());
  EdgeModFunc const* const function = &source.func();
  EdgeModification moved(std::move(source));
  EXPECT_EQ(&moved.func(), function);
  EXPECT_EQ(moved.parameter(), opacity);

  EdgeModification assigned;
  assigned = std::move(moved);
  EXPECT_EQ(&assigned.func(), function);
  EXPECT_EQ(assigned.parameter(), opacity);
  // A std::vector moves its elements when it grows only if the move constructor cannot throw;
  // otherwise it copies copyable ones, which here would clone every function.
  static_assert(std::is_nothrow_move_constructible_v<EdgeModification>);
  static_assert(std::is_nothrow_move_assignable_v<EdgeModification>);
}

}  // namespace
}  // namespace Orvanta
