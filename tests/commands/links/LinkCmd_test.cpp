/*
 * Links two groups of media into one and takes a media out of its group again, both built from
 * one-way link steps that are undone together. LinkCmd pairs each member of one group with each
 * member of the other in both directions, while UnlinkCmd removes the links between one media and
 * its partners and leaves the partners linked among themselves. The tests compare link lists in
 * order, because undo has to restore positions as well as contents. They also cover refusals
 * partway through, expired links and blank clones.
 */
#include "orvanta/commands/links/LinkCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvanta/commands/links/UnlinkCmd.h"
#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/CommandScene.h"
#include "support/commands/ExactRefusal.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::writeXml;
using Links = std::vector<Media const*>;

// Four text boxes of one range on four tracks, A linked with C and B with D in both directions.
class LinkCmdTest : public ::testing::Test {
 protected:
  LinkCmdTest() {
    c->joinLinkGroup(a);
    d->joinLinkGroup(b);
  }

  static Links linksOf(std::shared_ptr<Media const> const& media) {
    Links links;
    Media const& reader = *media;
    for (auto link = reader.linkBegin(), end = reader.linkEnd(); link != end; ++link) {
      // An expired link would yield null here, since `lock` on a dead weak pointer gives an empty
      // pointer.
      links.push_back(link->lock().get());
    }
    return links;
  }

  // First, because the boxes below are placed through it during member initialization.
  CommandScene scene;
  std::shared_ptr<Media> a = scene.placedBox(scene.pictures, 10, 40);
  std::shared_ptr<Media> b = scene.placedBox(scene.overlays, 10, 40);
  std::shared_ptr<Media> c = scene.placedBox(scene.project->newVisualTrack(-1), 10, 40);
  std::shared_ptr<Media> d = scene.placedBox(scene.project->newVisualTrack(-1), 10, 40);
};

TEST_F(LinkCmdTest, LinksEveryMemberOfOneGroupWithEveryMemberOfTheOther) {
  auto const link = LinkCmd::create(a, b);
  scene.expectRoundTrip(link, [&] {
    // New links are appended: A keeps C in front and then gains B and D, in the order of the other
    // group.
    EXPECT_EQ(linksOf(a), (Links{c.get(), b.get(), d.get()}));
    EXPECT_EQ(linksOf(b), (Links{d.get(), a.get(), c.get()}));
    EXPECT_EQ(linksOf(c), (Links{a.get(), b.get(), d.get()}));
    EXPECT_EQ(linksOf(d), (Links{b.get(), a.get(), c.get()}));
    // Two members times two members gives four pairs, and each pair takes a link in both
    // directions: 2 * 2 * 2 = 8.
    EXPECT_EQ(link->numUndoCommands(), 8U);
  });
  scene.project->undo();
  EXPECT_EQ(linksOf(a), Links{c.get()});
  EXPECT_EQ(linksOf(b), Links{d.get()});
  // Brings the group of four back, which the unlinking below starts from.
  scene.project->redo();

  auto const unlink = UnlinkCmd::create(a);
  std::string const linked = scene.document();
  ASSERT_TRUE(scene.project->execute(unlink));
  // A has three partners, and each link is removed from both sides: 3 * 2 = 6.
  EXPECT_EQ(unlink->numUndoCommands(), 6U);
  EXPECT_TRUE(linksOf(a).empty());
  // Only A's entry drops out; D, A, C becomes D, C with the order kept.
  EXPECT_EQ(linksOf(b), (Links{d.get(), c.get()}));
  EXPECT_EQ(linksOf(c), (Links{b.get(), d.get()}));
  EXPECT_EQ(linksOf(d), (Links{b.get(), c.get()}));
  scene.project->undo();
  EXPECT_EQ(scene.document(), linked);
  // Each link put back where it was.
  EXPECT_EQ(linksOf(a), (Links{c.get(), b.get(), d.get()}));
  EXPECT_EQ(linksOf(b), (Links{d.get(), a.get(), c.get()}));
  EXPECT_EQ(linksOf(c), (Links{a.get(), b.get(), d.get()}));
  EXPECT_EQ(linksOf(d), (Links{b.get(), a.get(), c.get()}));
  // Redoes the unlinking, then undoes first it and then the linking, which leaves the two original
  // pairs.
  scene.project->redo();
  scene.project->undo();
  scene.project->undo();
  EXPECT_EQ(linksOf(a), Links{c.get()});
}

TEST_F(LinkCmdTest, TwoUnlinkedMediaNeedTwoLinks) {
  auto const e = scene.placedBox(scene.pictures, 100, 20);
  auto const f = scene.placedBox(scene.overlays, 100, 20);
  auto const link = LinkCmd::create(e, f);
  scene.expectRoundTrip(link, [&] {
    EXPECT_EQ(linksOf(e), Links{f.get()});
    EXPECT_EQ(linksOf(f), Links{e.get()});
  });
  // Groups of one each: a single pair, linked in both directions.
  EXPECT_EQ(link->numUndoCommands(), 2U);
  scene.expectRoundTrip(UnlinkCmd::create(e), [&] { EXPECT_TRUE(linksOf(f).empty()); });
}

TEST_F(LinkCmdTest, RefusalsChangeNothing) {
  using MediaRefusal = ValueException<std::shared_ptr<Media const>>;
  scene.expectRefusal<MediaRefusal>(LinkCmd::create(a, a), "unable to link media");
  // A and C are already linked with each other, so joining them again is refused.
  scene.expectRefusal<MediaRefusal>(LinkCmd::create(a, c), "unable to link media");
  // Different ranges: the first links of the groups are refused, and those made go again.
  scene.expectRefusal<MediaRefusal>(LinkCmd::create(a, scene.placedBox(scene.overlays, 100, 40)),
                                    "unable to link media");
  scene.expectRefusal<OrvantaException>(LinkCmd::create(a, nullptr),
                                        "attempting to use a null media");
  scene.expectRefusal<OrvantaException>(UnlinkCmd::create(nullptr),
                                        "attempting to use a null media");
  // C no longer names A back: the removal of C's link is refused, A's link is put back.
  c->removeLink(a);
  scene.expectRefusal<MediaRefusal>(UnlinkCmd::create(a),
                                    "unable to remove media link where none exists");
  EXPECT_EQ(linksOf(a), Links{c.get()});
}

TEST_F(LinkCmdTest, ALinkToAMediaThatIsGoneIsRefusedBeforeAnyChange) {
  auto lost = scene.box(40);
  auto const kept = scene.box(40);
  // Links one way to a box that is then released, leaving `kept` with an expired weak pointer.
  kept->addLink(lost);
  lost.reset();
  auto const refused = [&](std::shared_ptr<Command> const& command) {
    std::string const before = scene.document();
    EXPECT_EQ(testing::exactRefusal<DanglingWeakPtrException<Media const>>(
                  [&] { scene.project->execute(command); }),
              "");
    EXPECT_EQ(scene.document(), before);
  };
  // The expired link is found whether its owner is the first or the second argument.
  refused(LinkCmd::create(kept, scene.box(40)));
  refused(LinkCmd::create(scene.box(40), kept));
  refused(UnlinkCmd::create(kept));
}

TEST_F(LinkCmdTest, AMediaWithoutLinksUnlinksWithoutSubCommands) {
  auto const alone = scene.placedBox(scene.pictures, 100, 20);
  std::size_t const recorded = scene.undoCount();
  auto const unlink = UnlinkCmd::create(alone);
  ASSERT_TRUE(scene.project->execute(unlink));
  EXPECT_EQ(unlink->numUndoCommands(), 0U);
  // The command still takes one entry in the undo list even though it had nothing to do.
  EXPECT_EQ(scene.undoCount(), recorded + 1);
}

TEST_F(LinkCmdTest, WritesItsMediaButNotItsStepsAndACloneIsBlank) {
  auto const link = LinkCmd::create(a, b);
  link->setName("link");
  std::string const written = "<LinkCmd id=\"1\" media1=\"" + Command::pointerText(a.get()) +
                              "\" media2=\"" + Command::pointerText(b.get()) + "\" />\n";
  EXPECT_EQ(writeXml(*link), written);
  ASSERT_TRUE(scene.project->execute(link));
  // Executing recorded eight steps, yet the XML stays the same as before.
  EXPECT_EQ(writeXml(*link), written);
  std::shared_ptr<LinkCmd> const copy(link->clone());
  EXPECT_EQ(copy->name(), "");
  // The clone is taken from an executed command and still starts without steps.
  EXPECT_EQ(copy->numUndoCommands(), 0U);
  EXPECT_EQ(writeXml(*copy),
            "<LinkCmd id=\"1\" media1=\"0000000000000000\" media2=\"0000000000000000\" />\n");
  scene.expectRefusal<OrvantaException>(copy, "attempting to use a null media");

  auto const unlink = UnlinkCmd::create(a);
  EXPECT_EQ(writeXml(*unlink),
            "<UnlinkCmd id=\"1\" media=\"" + Command::pointerText(a.get()) + "\" />\n");
  std::shared_ptr<UnlinkCmd> const blank(unlink->clone());
  EXPECT_EQ(writeXml(*blank), "<UnlinkCmd id=\"1\" media=\"0000000000000000\" />\n");
}

}  // namespace
}  // namespace Orvanta
