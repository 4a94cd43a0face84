/*
 * Copies a hand-picked selection of media into a clipping on the clipboard, keeping media of
 * different tracks on different tracks. The selection is given when the command is made and
 * checked when it runs: it must hold no null media, and at least one of its media must lead to a
 * copy. A refusal leaves the clipboard empty.
 */
#include "orvanta/commands/clipboard/CopySelectClippingCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/ClippingScene.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::ClippingScene;
using testing::writeXml;
using Selection = std::vector<std::shared_ptr<Media const>>;
using Starts = std::vector<OrvTime>;

// The second box of `pictures` and the box of `overlays`: copies at 0 and 150, each on a copy
// of its own track.
TEST(CopySelectClippingCmd, CopiesTheSelectionStartingAtTheEarliestMedia) {
  ClippingScene stage;
  // The media of overlays is named before that of pictures, so the order of the selection differs
  // from the order of the tracks expected below.
  auto const copy = CopySelectClippingCmd::create(stage.scene.project->timeline(),
                                                  Selection{stage.third, stage.second}, "b");
  stage.scene.expectRoundTrip(copy, [&] {
    auto const& made = copy->clipping();
    ASSERT_NE(made, nullptr);
    auto const mixer = made->timeline()->visualMixer();
    // An assertion and not an expectation, because the loop below indexes both tracks.
    ASSERT_EQ(mixer->numTracks(), 2);
    std::vector<Starts> starts;
    for (int i = 0; i < 2; ++i) {
      Starts track;
      for (auto const& [start, media] : ClippingScene::placedOn(*mixer->trackAtIndex(i))) {
        track.push_back(start);
      }
      starts.push_back(track);
    }
    // The selected boxes start at 250 and 400; counted from the earlier one that is 250 - 250 = 0
    // and 400 - 250 = 150. The gap between them survives although they lie on separate tracks.
    EXPECT_EQ(starts, (std::vector<Starts>{{0}, {150}}));
    EXPECT_EQ(stage.clipboardSize(), 1u);
  });
  // The command still reports the selection in the order given, not in track order.
  EXPECT_EQ(copy->media(), (Selection{stage.third, stage.second}));
}

TEST(CopySelectClippingCmd, RefusesASelectionThatCopiesNothing) {
  ClippingScene stage;
  // Unlike a range without media, an empty selection is an error and gives no empty clipping.
  stage.scene.expectRefusal<OrvantaException>(
      CopySelectClippingCmd::create(stage.scene.project->timeline(), Selection{}, "none"),
      "trying to make a clipping with no medias");
  // This box was made but never placed on a track, so the selection is not empty and yet yields
  // nothing to copy.
  stage.scene.expectRefusal<OrvantaException>(
      CopySelectClippingCmd::create(stage.scene.project->timeline(), Selection{stage.scene.box(30)},
                                    "loose"),
      "trying to make a clipping with no medias");
  EXPECT_EQ(stage.clipboardSize(), 0u);
}

TEST(CopySelectClippingCmd, RefusesASelectionHoldingAnEmptyMedia) {
  ClippingScene stage;
  // The null is tried alone and behind a good media, so a valid first entry must not let the rest
  // through.
  for (Selection const& selection : {Selection{nullptr}, Selection{stage.second, nullptr}}) {
    stage.scene.expectRefusal<OrvantaException>(
        CopySelectClippingCmd::create(stage.scene.project->timeline(), selection, "empty"),
        "attempting to use a null media");
  }
  EXPECT_EQ(stage.clipboardSize(), 0u);
}

TEST(CopySelectClippingCmd, WritesNoAttributesAndACloneSharesTheClipping) {
  ClippingScene stage;
  auto const copy =
      CopySelectClippingCmd::create(stage.scene.project->timeline(), Selection{stage.first}, "c");
  ASSERT_TRUE(stage.scene.project->execute(copy));
  EXPECT_EQ(writeXml(*copy), "<CopySelectClippingCmd id=\"1\"  />\n");
  std::unique_ptr<CopySelectClippingCmd> const twin(copy->clone());
  // Both hold one clipping object; cloning copies nothing onto the clipboard.
  EXPECT_EQ(twin->clipping(), copy->clipping());
  EXPECT_EQ(twin->media(), copy->media());
}

}  // namespace
}  // namespace Orvanta
