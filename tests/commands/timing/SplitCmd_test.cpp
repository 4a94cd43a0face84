#include "orvanta/commands/timing/SplitCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "orvanta/foundation/CollisionException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/CommandScene.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::writeXml;

// The splits themselves are tested with the cut they are; here what is a split's own.
class SplitCmdTest : public ::testing::Test {
 protected:
  CommandScene scene;
  std::shared_ptr<TextBox> box = scene.placedBox(scene.pictures, 100, 50);
};

TEST_F(SplitCmdTest, ATimeNotStrictlyInsideAMediaIsRefusedWithTheTime) {
  scene.placedBox(scene.pictures, 200, 10);
  for (OrvTime const time : {OrvTime{100}, OrvTime{150}, OrvTime{170}, OrvTime{0}}) {
    SCOPED_TRACE(time);
    auto const split = SplitCmd::create(scene.pictures, time);
    try {
      scene.project->execute(split);
      ADD_FAILURE() << "not refused";
    } catch (ValueException<OrvTime> const& refusal) {
      EXPECT_STREQ(refusal.what(), "unable to split");
      EXPECT_EQ(refusal.value(), time);
    }
    EXPECT_EQ(box->trackRange(), Range<OrvTime>(100, 50));
  }
  scene.expectRefusal<OrvantaException>(SplitCmd::create(nullptr, 120),
                                        "attempting to use a null track");
}

TEST_F(SplitCmdTest, AMediaOfDurationZeroInsideTheMediaDoesNotHideIt) {
  // Z of duration 0 at 120, inside the box on [100, 150).
  auto const zero = scene.placedBox(scene.pictures, 120, 0);
  // Elsewhere in the box, the split is that of a box without Z.
  scene.expectRoundTrip(SplitCmd::create(scene.pictures, 130));
  scene.project->undo();
  // At Z, 120 lies inside the box all the same; the piece after it cannot start where Z starts,
  // and the track refuses it, as it refuses every placement at a taken start.
  scene.expectRefusal<CollisionException>(SplitCmd::create(scene.pictures, 120),
                                          "Collision exception.");
  try {
    scene.project->execute(SplitCmd::create(scene.pictures, 120));
    ADD_FAILURE() << "not refused";
  } catch (CollisionException const& refusal) {
    ASSERT_EQ(refusal.collidingMedia()->size(), 1U);
    EXPECT_EQ(refusal.collidingMedia()->front(), zero);
    EXPECT_EQ(refusal.time(), 120);
  }
  EXPECT_EQ(testing::trackSpans(*scene.pictures), "100-150 120-120");
}

TEST_F(SplitCmdTest, WritesTheSplitAsACutOfNoDuration) {
  auto const split = SplitCmd::create(scene.pictures, 120);
  std::string const track = Command::pointerText(scene.pictures.get());
  EXPECT_EQ(writeXml(*split),
            "<IntraMediaCutCmd id=\"1\" track=\"" + track +
                "\" media=\"0000000000000000\" start=\"120\" duration=\"0\" />\n");
  EXPECT_EQ(split->description(), "");
  ASSERT_TRUE(scene.project->execute(split));
  EXPECT_EQ(writeXml(*split), "<IntraMediaCutCmd id=\"1\" track=\"" + track + "\" media=\"" +
                                  Command::pointerText(static_cast<Media const*>(box.get())) +
                                  "\" start=\"120\" duration=\"0\" />\n");
  // A clone is a split of its own, not yet run.
  std::unique_ptr<SplitCmd> const copy(split->clone());
  EXPECT_TRUE(copy->getCreatedMedias()->empty());
  EXPECT_EQ(copy->range(), Range<OrvTime>(120, 0));
  EXPECT_EQ(copy->track(), scene.pictures);
}

}  // namespace
}  // namespace Orvanta
