/*
 * Exercises the command that sets the parameter range of an effect, using a fake effect on a
 * placed box. The command remembers the range it found when executed, and undo sets that one
 * again. The tests read the range back from the effect after each step, and compare the command's
 * XML before a run and after cloning.
 */
#include "orvanta/commands/effects/ChangeEffectParameterRangeCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "orvanta/effects/model/Effect.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/CommandScene.h"
#include "support/parameters/FakeEffect.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::writeXml;

using Span = Range<RationalTime>;

class ChangeEffectParameterRangeCmdTest : public ::testing::Test {
 protected:
  // The body runs after the member initializers, so box and effect both exist here.
  ChangeEffectParameterRangeCmdTest() { box->addEffect(effect); }

  Span range() const { return std::as_const(*effect).parameterRange(); }

  // Declaration order counts: box is placed through scene and effect takes its project, so scene
  // must be initialized before both.
  CommandScene scene;
  std::shared_ptr<TextBox> box = scene.placedBox(scene.pictures, 10, 40);
  std::shared_ptr<Effect> effect = std::make_shared<testing::FakeEffect>("fade", scene.project);
};

TEST_F(ChangeEffectParameterRangeCmdTest, SetsTheRangeAndPutsBackTheOneItRead) {
  // The XML writes each bound as a fraction, so 0 and 5 appear as 0/1 and 5/1.
  auto const command =
      ChangeEffectParameterRangeCmd::create(effect, Span(RationalTime(0), RationalTime(5)));
  EXPECT_EQ(writeXml(*command), "<ChangeEffectParameterRangeCmd id=\"1\" effectToChange=\"" +
                                    Command::pointerText(effect.get()) +
                                    "\" parameterRange=\"(0/1,5/1)\" />\n");
  scene.expectRoundTrip(command,
                        [&] { EXPECT_EQ(range(), Span(RationalTime(0), RationalTime(5))); });
  scene.project->undo();
  EXPECT_EQ(range(), Effect::defaultParameterRange());

  // Two in a row, undone in reverse order, give back each range between.
  ASSERT_TRUE(scene.project->execute(command));
  // The second command must remember (0, 5), the range left by the first, and not the default. The
  // undos then lead from (2, 3/2) to (0, 5) and on to the default range.
  auto const second =
      ChangeEffectParameterRangeCmd::create(effect, Span(RationalTime(2), RationalTime(3, 2)));
  ASSERT_TRUE(scene.project->execute(second));
  EXPECT_EQ(range(), Span(RationalTime(2), RationalTime(3, 2)));
  scene.project->undo();
  EXPECT_EQ(range(), Span(RationalTime(0), RationalTime(5)));
  scene.project->undo();
  EXPECT_EQ(range(), Effect::defaultParameterRange());
}

TEST_F(ChangeEffectParameterRangeCmdTest, ACloneIsBlankAndRefusesToRun) {
  auto const command =
      ChangeEffectParameterRangeCmd::create(effect, Span(RationalTime(0), RationalTime(5)));
  command->setName("range");
  // The copy has neither the name, the effect nor the range of the original: its range reads
  // (0/1,0/1) instead of (0/1,5/1), and the null effect is what makes it refuse to run.
  std::shared_ptr<ChangeEffectParameterRangeCmd> const copy(command->clone());
  EXPECT_EQ(copy->name(), "");
  EXPECT_EQ(writeXml(*copy),
            "<ChangeEffectParameterRangeCmd id=\"1\" effectToChange=\"0000000000000000\" "
            "parameterRange=\"(0/1,0/1)\" />\n");
  scene.expectRefusal<OrvantaException>(copy, "attempting to use a null effect");
}

}  // namespace
}  // namespace Orvanta
