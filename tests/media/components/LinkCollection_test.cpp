/*
 * Exercises the links one media keeps to others: joining link groups, adding, removing, restoring,
 * iterating and writing them as XML. The fixture makes clips that share one project and one track
 * range, so a test has to move a clip to make the ranges differ. Links run one way and hold their
 * media weakly, so the tests read them back per clip through `linksOf` and keep the clips alive
 * themselves. Refused edits go through `refusal`, and an attached `UpdateCounter` shows which
 * edits notify.
 */
#include "orvanta/media/components/LinkCollection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/editors/ParentlessMediaEditor.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/XMLOptions.h"
#include "support/media/FakeClip.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::FakeClip;
using testing::FakeProject;
using testing::UpdateCounter;
using LinkRefusal = ValueException<std::shared_ptr<Media const>>;

// The media `media` links to, in order (expired entries as null).
std::vector<Media const*> linksOf(Media const& media) {
  std::vector<Media const*> links;
  for (auto link = media.linkBegin(); link != media.linkEnd(); ++link) {
    // The locked pointer is dropped at once, so the raw address is only for comparing while the
    // test still owns the clip.
    links.push_back(link->lock().get());
  }
  return links;
}

// The message `edit` is refused with, carrying `other`; empty when it is not refused so.
template <typename Edit>
std::string refusal(Edit&& edit, std::shared_ptr<Media const> const& other) {
  // Only a `LinkRefusal` is turned into text; an exception of another type escapes and fails the
  // test.
  try {
    edit();
  } catch (LinkRefusal const& refused) {
    return refused.value() == other ? refused.what() : "carried another media";
  }
  return {};
}

class LinkCollectionTest : public ::testing::Test {
 protected:
  // Each clip covers 0 to 50 on the track, so two fresh clips meet the equal-range condition of
  // linking.
  std::shared_ptr<FakeClip> clip() { return FakeClip::create(project, Range<OrvTime>(0, 50)); }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
};

// A alone joins B, which is linked with C: every member ends linked with every other, each
// once, in the order the closure reaches them.
TEST_F(LinkCollectionTest, JoiningClosesOverBothGroups) {
  auto const a = clip();
  auto const b = clip();
  auto const c = clip();
  b->addLink(c);
  c->addLink(b);
  UpdateCounter counter;
  a->attach(&counter);

  a->joinLinkGroup(b);

  EXPECT_EQ(linksOf(*a), (std::vector<Media const*>{b.get(), c.get()}));
  EXPECT_EQ(linksOf(*b), (std::vector<Media const*>{c.get(), a.get()}));
  EXPECT_EQ(linksOf(*c), (std::vector<Media const*>{b.get(), a.get()}));
  // Joining changed the links of `a` without notifying its observer, unlike `addLink`, which
  // notifies once.
  EXPECT_EQ(counter.count(), 0);

  // Joining itself, a member of its own group or null is accepted quietly and adds no duplicates.
  a->joinLinkGroup(a);
  a->joinLinkGroup(c);
  a->joinLinkGroup(nullptr);
  EXPECT_EQ(linksOf(*a), (std::vector<Media const*>{b.get(), c.get()}));
  // The counter is declared after the clip and so dies first; detaching keeps the clip from
  // holding the address of a dead observer.
  a->detach(&counter);
}

TEST_F(LinkCollectionTest, AddsOnlyWhatMayBeLinked) {
  auto const a = clip();
  auto const b = clip();
  UpdateCounter counter;
  a->attach(&counter);

  a->addLink(b);
  EXPECT_TRUE(a->isLinked(b));
  // `addLink` writes one side only; a caller that wants a mutual link has to add the reverse one
  // too.
  EXPECT_FALSE(b->isLinked(a));
  EXPECT_EQ(counter.count(), 1);

  // A duplicate, the media itself and null are all refused with the same message, and neither the
  // list nor the count moves.
  EXPECT_EQ(refusal([&] { a->addLink(b); }, b), "unable to link media");
  EXPECT_EQ(refusal([&] { a->addLink(a); }, a), "unable to link media");
  EXPECT_EQ(refusal([&] { a->addLink(nullptr); }, nullptr), "unable to link media");
  EXPECT_EQ(linksOf(*a), std::vector<Media const*>{b.get()});
  EXPECT_EQ(counter.count(), 1);
  a->detach(&counter);
}

TEST_F(LinkCollectionTest, RemovesOnlyALinkBetweenMediaInPlace) {
  auto const a = clip();
  auto const b = clip();
  auto const c = clip();
  a->addLink(b);
  UpdateCounter counter;
  a->attach(&counter);

  EXPECT_EQ(refusal([&] { a->removeLink(a); }, a), "unable to remove media link with itself");
  EXPECT_EQ(refusal([&] { a->removeLink(c); }, c), "unable to remove media link where none exists");
  // Moving `b` puts it at 5 to 55 against 0 to 50 for `a`, so the existing link can't be removed
  // until the move is undone.
  ParentlessMediaEditor(b).move(5);
  EXPECT_EQ(refusal([&] { a->removeLink(b); }, b),
            "unable to remove media link, somehow the track ranges aren't equal");
  EXPECT_TRUE(a->isLinked(b));
  EXPECT_EQ(counter.count(), 0);

  ParentlessMediaEditor(b).move(-5);
  a->removeLink(b);
  EXPECT_FALSE(a->isLinked(b));
  EXPECT_EQ(counter.count(), 1);
  a->detach(&counter);
}

TEST_F(LinkCollectionTest, RestoresALinkAtItsPlaceWithoutTheChecksOfAdding) {
  auto const a = clip();
  auto const b = clip();
  auto const c = clip();
  auto const moved = clip();
  ParentlessMediaEditor(moved).move(5);
  a->addLink(b);
  a->addLink(c);
  UpdateCounter counter;
  a->attach(&counter);

  // A media at another track range, which `addLink` refuses, goes back in place.
  a->restoreLink(moved, 1);
  EXPECT_EQ(linksOf(*a), (std::vector<Media const*>{b.get(), moved.get(), c.get()}));
  auto const d = clip();
  // Index 9 lies past the three links present, so the link goes to the end instead of being
  // refused.
  a->restoreLink(d, 9);
  EXPECT_EQ(linksOf(*a), (std::vector<Media const*>{b.get(), moved.get(), c.get(), d.get()}));
  EXPECT_EQ(counter.count(), 2);

  EXPECT_EQ(refusal([&] { a->restoreLink(b, 0); }, b), "unable to restore media link");
  EXPECT_EQ(refusal([&] { a->restoreLink(a, 0); }, a), "unable to restore media link");
  EXPECT_EQ(refusal([&] { a->restoreLink(nullptr, 0); }, nullptr), "unable to restore media link");
  EXPECT_EQ(linksOf(*a).size(), 4U);
  EXPECT_EQ(counter.count(), 2);
  a->detach(&counter);
}

// A const iterator keeps the project read-locked: asking for the write lock on the same
// thread is refused until the last copy is gone.
TEST_F(LinkCollectionTest, ConstIteratorsHoldTheReadLock) {
  auto const a = clip();
  a->addLink(clip());
  {
    auto const begin = std::as_const(*a).linkBegin();
    EXPECT_THROW(ReadWriteMutex::ScopedWriteLock(*project->mutex()), OrvantaException);
  }
  // `begin` has left its scope and released the read lock, so this lock is now granted.
  ReadWriteMutex::ScopedWriteLock const writing(*project->mutex());
}

TEST_F(LinkCollectionTest, WritesLiveLinksByIdentifier) {
  auto const a = clip();
  auto const b = clip();
  auto const c = clip();
  a->addLink(b);
  a->addLink(c);

  // Giving `c` its identifier first makes it 1, then the clip takes 2 and `b` 3. The links still
  // come out in list order, 3 before 1.
  EXPECT_EQ(testing::writeXml(*a, [&](XMLOptions& options) { options.assignNewIdent(c.get()); }),
            "<FakeClip id=\"2\" start=\"0\" duration=\"50\" scalar=\"1/1\" mediaStart=\"0/1\" "
            "mediaDuration=\"50/1\" >\n"
            " <LinkedMedia>\n"
            "  <MediaLink link=\"3\"/>\n"
            "  <MediaLink link=\"1\"/>\n"
            " </LinkedMedia>\n"
            "</FakeClip>\n");
}

// An expired link still counts, so the block is written, but with no line for it.
TEST_F(LinkCollectionTest, AnExpiredLinkLeavesAnEmptyBlock) {
  auto const a = clip();
  auto b = clip();
  a->addLink(b);
  b.reset();

  EXPECT_EQ(linksOf(*a), std::vector<Media const*>{nullptr});
  // The expired entry locks to null, yet asking for null must not match it.
  EXPECT_FALSE(a->isLinked(nullptr));
  EXPECT_EQ(testing::writeXml(*a),
            "<FakeClip id=\"1\" start=\"0\" duration=\"50\" scalar=\"1/1\" mediaStart=\"0/1\" "
            "mediaDuration=\"50/1\" >\n"
            " <LinkedMedia>\n"
            " </LinkedMedia>\n"
            "</FakeClip>\n");
}

}  // namespace
}  // namespace Orvanta
