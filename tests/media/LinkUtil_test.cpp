/*
 * Checks link handling over sets of clips: reducing a set to one clip per link group, and carrying
 * links between sources over to their copies. Each test makes its clips in the fixture's one
 * project.
 */
#include "orvanta/media/LinkUtil.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/FakeClip.h"
#include "support/FakeProject.h"

namespace Orvanta {
namespace {

using testing::FakeClip;
using testing::FakeProject;

class LinkUtilTest : public ::testing::Test {
 protected:
  std::shared_ptr<FakeClip> clip() { return FakeClip::create(project, Range<OrvTime>(0, 50)); }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
};

TEST_F(LinkUtilTest, KeepsOneMediaOfEachLinkGroup) {
  auto const a = clip();
  auto const b = clip();
  auto const c = clip();
  a->joinLinkGroup(b);
  LinkUtil::MediaSet const medias{a, b, c};
  LinkUtil::MediaSet out;

  LinkUtil::minimumSetOfLinkedMedia(medias, &out);

  ASSERT_EQ(out.size(), 2u);
  EXPECT_TRUE(out.contains(c));
  // Either a or b may stand for their group, so this expects the first member in set order that is
  // not c.
  EXPECT_TRUE(out.contains(*medias.begin() == c ? *std::next(medias.begin()) : *medias.begin()));
}

TEST_F(LinkUtilTest, LinksCopiesAsTheirSourcesAreLinked) {
  auto const a = clip();
  auto const b = clip();
  auto const outside = clip();
  a->joinLinkGroup(b);
  // Linked to a but absent from the map below, so this link must not reach aCopy.
  a->joinLinkGroup(outside);
  auto const aCopy = clip();
  auto const bCopy = clip();

  LinkUtil::copyLinks({{a, aCopy}, {b, bCopy}});

  EXPECT_TRUE(aCopy->isLinked(bCopy));
  EXPECT_TRUE(bCopy->isLinked(aCopy));
  EXPECT_FALSE(aCopy->isLinked(outside));
  // The one link is bCopy, which rules out leftover links to the sources.
  EXPECT_EQ(std::distance(std::as_const(*aCopy).linkBegin(), std::as_const(*aCopy).linkEnd()), 1);
}

}  // namespace
}  // namespace Orvanta
