/*
 * Copies a set of media to chosen tracks at a given time and links the copies the way their
 * originals are linked, provided both ends of a link were copied. Mappings from target track to
 * media are collected first; executing the command then fills the map from original to copy and
 * records its sub-commands. The second test shows what of this state a clone takes over.
 */
#include "orvanta/commands/links/CloneAddLinkMediasCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/CommandScene.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::writeXml;
using Links = std::vector<Media const*>;

// Boxes A and B of one range linked with each other, and C linked with D, on four tracks.
class CloneAddLinkMediasCmdTest : public ::testing::Test {
 protected:
  CloneAddLinkMediasCmdTest() {
    // Runs after the member initializers, so the boxes are already on their tracks when they are
    // linked.
    b->joinLinkGroup(a);
    d->joinLinkGroup(c);
  }

  static Links linksOf(std::shared_ptr<Media const> const& media) {
    Links links;
    Media const& reader = *media;
    for (auto link = reader.linkBegin(), end = reader.linkEnd(); link != end; ++link) {
      links.push_back(link->lock().get());
    }
    return links;
  }

  CommandScene scene;
  // Declared before C and D, which are placed on these tracks.
  std::shared_ptr<VisualTrack> first = scene.project->newVisualTrack(-1);
  std::shared_ptr<VisualTrack> second = scene.project->newVisualTrack(-1);
  std::shared_ptr<Media> a = scene.placedBox(scene.pictures, 10, 40);
  std::shared_ptr<Media> b = scene.placedBox(scene.overlays, 10, 40);
  std::shared_ptr<Media> c = scene.placedBox(first, 10, 40);
  std::shared_ptr<Media> d = scene.placedBox(second, 10, 40);
};

TEST_F(CloneAddLinkMediasCmdTest, LinksTheCopiesOfMediaLinkedToEachOtherOnly) {
  auto const command = CloneAddLinkMediasCmd::create(200);
  command->addMapping(first, a);
  command->addMapping(second, b);
  // C is copied without D, so its link has no copied partner and must not be carried over.
  command->addMapping(scene.pictures, c);
  EXPECT_EQ(writeXml(*command), "<CloneAddLinkMediasCmd id=\"1\"  />\n");
  scene.expectRoundTrip(command, [&] {
    auto const& copies = command->cloneMap();
    ASSERT_EQ(copies.size(), 3U);
    std::shared_ptr<Media> const copyOfA = copies.at(a);
    std::shared_ptr<Media> const copyOfB = copies.at(b);
    std::shared_ptr<Media> const copyOfC = copies.at(c);
    EXPECT_EQ(copyOfA->trackRange().start, 200);
    EXPECT_EQ(linksOf(copyOfA), Links{copyOfB.get()});
    EXPECT_EQ(linksOf(copyOfB), Links{copyOfA.get()});
    EXPECT_TRUE(linksOf(copyOfC).empty());
    // The originals stay linked to each other alone, not to the copies.
    EXPECT_EQ(linksOf(a), Links{b.get()});
    // Three copies, three placements and one link.
    EXPECT_EQ(command->numUndoCommands(), 7U);
  });
}

TEST_F(CloneAddLinkMediasCmdTest, ACloneCarriesTheMappingsButNoSteps) {
  auto const command = CloneAddLinkMediasCmd::create(200);
  command->addMapping(first, a);
  command->addMapping(second, b);
  command->setName("copies");
  // Executed before cloning, so that there is a filled clone map and a list of steps to compare.
  ASSERT_TRUE(scene.project->execute(command));
  std::shared_ptr<CloneAddLinkMediasCmd> const copy(command->clone());
  EXPECT_EQ(copy->name(), "copies");
  EXPECT_EQ(copy->time(), 200);
  EXPECT_EQ(copy->mappings(), command->mappings());
  // Shared pointers compare by address, so the clone refers to the very same copies rather than to
  // new ones.
  EXPECT_EQ(copy->cloneMap(), command->cloneMap());
  EXPECT_EQ(copy->numUndoCommands(), 0U);
  EXPECT_EQ(writeXml(*copy), "<CloneAddLinkMediasCmd id=\"1\"  />\n");
}

}  // namespace
}  // namespace Orvanta
