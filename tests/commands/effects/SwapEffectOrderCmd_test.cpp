/*
 * Swaps two entries in a box's effect list by index through the project's command history, then
 * checks the resulting order, the written XML and the refusals. The fixture fills the box with
 * three effects, so the valid indices run from 0 to 2. Both tests start from that same order.
 */
#include "orvanta/commands/effects/SwapEffectOrderCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/effects/model/Effect.h"
#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/media/EffectedBoxTest.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::writeXml;

class SwapEffectOrderCmdTest : public testing::EffectedBoxTest {
 protected:
  SwapEffectOrderCmdTest() { holdThree(); }
};

TEST_F(SwapEffectOrderCmdTest, ExchangesTwoEntriesAndExchangesThemBackOnUndo) {
  auto const command = SwapEffectOrderCmd::create(box, 0, 2);
  // The XML holds the address of the box's Effectable base, which can differ from `box.get()`,
  // hence the cast.
  EXPECT_EQ(writeXml(*command),
            "<SwapEffectOrderCmd id=\"1\" effectable=\"" +
                Command::pointerText(static_cast<Effectable const*>(box.get())) +
                "\" index1=\"0\" index2=\"2\" />\n");
  scene.expectRoundTrip(command, [&] {
    EXPECT_EQ(effects(), (std::vector<Effect const*>{held[2].get(), held[1].get(), held[0].get()}));
  });

  std::string const before = scene.document();
  // Equal indices are accepted and leave the document as it was.
  ASSERT_TRUE(scene.project->execute(SwapEffectOrderCmd::create(box, 1, 1)));
  EXPECT_EQ(scene.document(), before);
}

TEST_F(SwapEffectOrderCmdTest, RefusesAnIndexOutsideTheListAndABlankClone) {
  scene.expectRefusal<IndexException>(SwapEffectOrderCmd::create(box, 0, 3), "Invalid index:3");
  // Both indices are out of range here; the message names -1, the first one.
  scene.expectRefusal<IndexException>(SwapEffectOrderCmd::create(box, -1, 3), "Invalid index:-1");
  std::shared_ptr<SwapEffectOrderCmd> const copy(SwapEffectOrderCmd::create(box, 0, 2)->clone());
  // The clone drops the box and both indices: 2 is written as 0.
  EXPECT_EQ(writeXml(*copy),
            "<SwapEffectOrderCmd id=\"1\" effectable=\"0000000000000000\" index1=\"0\" "
            "index2=\"0\" />\n");
  scene.expectRefusal<OrvantaException>(copy, "attempting to use a null effectable");
}

}  // namespace
}  // namespace Orvanta
