/*
 * Exercises the commands that lengthen or shorten the left or right edge of a named modification
 * group by an offset. The first execute reads the current length and adds the offset; undo sets
 * the length that was read, and redo sets the sum again. The tests cover a group that has no
 * length yet, edges too long for their media, clones and a null target.
 */
#include "orvanta/commands/effects/MoveEdgeModCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/effects/functions/FadeOutFunc.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/CommandScene.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::writeXml;

class MoveEdgeModCmdTest : public ::testing::Test {
 protected:
  // Both edges of "fade" modify the opacity but get no length here; each test sets the lengths it
  // needs.
  MoveEdgeModCmdTest() {
    box->addLeftEdgeModification("fade", EdgeModification(opacity, FadeInFunc()));
    box->addRightEdgeModification("fade", EdgeModification(opacity, FadeOutFunc()));
  }

  CommandScene scene;
  // box is built from scene and opacity from box, so these members must stay in this order.
  std::shared_ptr<TextBox> box = scene.placedBox(scene.pictures, 10, 40);
  std::shared_ptr<Parameter<double> const> opacity = std::as_const(*box).opacity();
};

TEST_F(MoveEdgeModCmdTest, ChangesTheLengthByTheOffsetAndSetsBackTheOneItRead) {
  box->setLeftEdgeModificationLength("fade", SafeRational(2));
  auto const command = MoveLeftEdgeModCmd::create(box, "fade", SafeRational(3));
  // 2 was read and the offset is 3, so the length becomes 5.
  scene.expectRoundTrip(
      command, [&] { EXPECT_EQ(box->leftEdgeModificationLength("fade"), SafeRational(5)); });
  scene.project->undo();
  EXPECT_EQ(box->leftEdgeModificationLength("fade"), SafeRational(2));
  // Redo sets the length read at the first execute plus the offset, without reading it again.
  box->setLeftEdgeModificationLength("fade", SafeRational(7));
  scene.project->redo();
  // The 7 set meanwhile is overwritten with 2 + 3 = 5; reading it again would give 10.
  EXPECT_EQ(box->leftEdgeModificationLength("fade"), SafeRational(5));

  // A group without a right length starts from 0.
  scene.expectRoundTrip(MoveRightEdgeModCmd::create(box, "slide", SafeRational(3, 2)), [&] {
    EXPECT_EQ(box->rightEdgeModificationLength("slide"), SafeRational(3, 2));
  });
}

TEST_F(MoveEdgeModCmdTest, KeepsTheLengthAsItApplies) {
  // 30 and 30 on a media of 40: each edge applies as 20.
  box->setLeftEdgeModificationLength("fade", SafeRational(30));
  box->setRightEdgeModificationLength("fade", SafeRational(30));
  ASSERT_TRUE(scene.project->execute(MoveRightEdgeModCmd::create(box, "fade", SafeRational(-5))));
  // The offset is added to the 20 that applies and not to the 30 that was set: 20 - 5 = 15, not
  // 25.
  EXPECT_EQ(box->rightEdgeModificationLength("fade"), SafeRational(15));
  scene.project->undo();
  EXPECT_EQ(box->rightEdgeModificationLength("fade"), SafeRational(20));
}

TEST_F(MoveEdgeModCmdTest, WritesOnlyItsNameAndRefusesWithoutAnEdgeModifiable) {
  auto const command = MoveRightEdgeModCmd::create(box, "fade", SafeRational(3));
  command->setName("longer");
  EXPECT_EQ(writeXml(*command), "<MoveRightEdgeModCmd id=\"1\"  />\n");
  std::shared_ptr<MoveEdgeModCmd> const copy(command->clone());
  EXPECT_EQ(copy->name(), "");
  EXPECT_EQ(writeXml(*copy), "<MoveRightEdgeModCmd id=\"1\"  />\n");
  // Unlike a blank clone, this copy keeps the box, the group and the offset, losing only the name,
  // so it can run by itself.
  scene.expectRoundTrip(copy);
  scene.expectRefusal<OrvantaException>(
      MoveLeftEdgeModCmd::create(nullptr, "fade", SafeRational(1)),
      "attempting to use a null edge modifiable");
}

}  // namespace
}  // namespace Orvanta
