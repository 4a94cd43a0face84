/*
 * Adds and removes single links between media, where each command changes the link list of its
 * first media and leaves the second media's list alone. The fixture places two unlinked boxes on
 * separate tracks, and tests that need mutual links make them with `joinLinkGroup` first. A round
 * trip leaves its command executed, so a test that wants the earlier state calls `undo`
 * afterwards.
 */
#include "orvanta/commands/links/AddLinkCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvanta/commands/links/RemoveLinkCmd.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/CommandScene.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::writeXml;
using Links = std::vector<Media const*>;

class AddLinkCmdTest : public ::testing::Test {
 protected:
  static Links linksOf(std::shared_ptr<Media const> const& media) {
    Links links;
    Media const& reader = *media;
    for (auto link = reader.linkBegin(), end = reader.linkEnd(); link != end; ++link) {
      // Links are weak pointers; the raw address is enough to compare, and an expired link would
      // show up as null.
      links.push_back(link->lock().get());
    }
    return links;
  }

  // Must stay ahead of the boxes: members are initialized in declaration order, and both boxes are
  // placed through the scene.
  CommandScene scene;
  std::shared_ptr<Media> a = scene.placedBox(scene.pictures, 10, 40);
  std::shared_ptr<Media> b = scene.placedBox(scene.overlays, 10, 40);
};

TEST_F(AddLinkCmdTest, LinksOneWayOnly) {
  scene.expectRoundTrip(AddLinkCmd::create(a, b), [&] {
    EXPECT_EQ(linksOf(a), Links{b.get()});
    EXPECT_TRUE(linksOf(b).empty());
  });
  // Takes back the link the round trip left in place, which also shows that undo empties the list
  // again.
  scene.project->undo();
  EXPECT_TRUE(linksOf(a).empty());
  using MediaRefusal = ValueException<std::shared_ptr<Media const>>;
  scene.expectRefusal<MediaRefusal>(AddLinkCmd::create(a, a), "unable to link media");
  scene.expectRefusal<OrvantaException>(AddLinkCmd::create(a, nullptr),
                                        "attempting to use a null media");
}

TEST_F(AddLinkCmdTest, RemovesOneWayOnly) {
  // Links both ways, so each box lists the other before one direction is removed.
  b->joinLinkGroup(a);
  scene.expectRoundTrip(RemoveLinkCmd::create(b, a), [&] {
    EXPECT_TRUE(linksOf(b).empty());
    EXPECT_EQ(linksOf(a), Links{b.get()});
  });
  using MediaRefusal = ValueException<std::shared_ptr<Media const>>;
  // The round trip above left B's link to A removed, so the same removal now finds nothing,
  // although A still lists B.
  scene.expectRefusal<MediaRefusal>(RemoveLinkCmd::create(b, a),
                                    "unable to remove media link where none exists");
  scene.expectRefusal<MediaRefusal>(RemoveLinkCmd::create(a, a),
                                    "unable to remove media link with itself");
}

TEST_F(AddLinkCmdTest, PutsARemovedLinkBackWhereItWasEvenOneTheChecksWouldRefuse) {
  ProjectWriter::Claim const writer;
  // A sound shows another span of its source than a box: `addLink` refuses the two, but
  // `joinLinkGroup` links them.
  auto const sound = scene.placedSound(scene.sounds, 10, 40);
  auto const third = scene.placedBox(scene.project->newVisualTrack(-1), 10, 40);
  b->joinLinkGroup(a);
  sound->joinLinkGroup(a);
  third->joinLinkGroup(a);
  // The sound has to sit in the middle: an undo that merely appended would give B, third, sound
  // and be caught below.
  ASSERT_EQ(linksOf(a), (Links{b.get(), sound.get(), third.get()}));
  scene.expectRoundTrip(RemoveLinkCmd::create(a, sound), [&] {
    EXPECT_EQ(linksOf(a), (Links{b.get(), third.get()}));
  });
  scene.project->undo();
  EXPECT_EQ(linksOf(a), (Links{b.get(), sound.get(), third.get()}));
}

TEST_F(AddLinkCmdTest, WritesBothMediaAndACloneIsBlank) {
  auto const add = AddLinkCmd::create(a, b);
  // The name reaches neither the XML nor the clone.
  add->setName("link");
  EXPECT_EQ(writeXml(*add), "<AddLinkCmd id=\"1\" media=\"" + Command::pointerText(a.get()) +
                                "\" mediaToAdd=\"" + Command::pointerText(b.get()) + "\" />\n");
  std::shared_ptr<AddLinkCmd> const copy(add->clone());
  EXPECT_EQ(copy->name(), "");
  EXPECT_EQ(writeXml(*copy),
            "<AddLinkCmd id=\"1\" media=\"0000000000000000\" mediaToAdd=\"0000000000000000\" "
            "/>\n");
  // A blank clone can be written but not executed, as it has no media to work on.
  scene.expectRefusal<OrvantaException>(copy, "attempting to use a null media");

  auto const remove = RemoveLinkCmd::create(a, b);
  EXPECT_EQ(writeXml(*remove), "<RemoveLinkCmd id=\"1\" media=\"" + Command::pointerText(a.get()) +
                                   "\" mediaToRemove=\"" + Command::pointerText(b.get()) +
                                   "\" />\n");
  EXPECT_EQ(writeXml(*std::shared_ptr<RemoveLinkCmd>(remove->clone())),
            "<RemoveLinkCmd id=\"1\" media=\"0000000000000000\" "
            "mediaToRemove=\"0000000000000000\" />\n");
}

}  // namespace
}  // namespace Orvanta
