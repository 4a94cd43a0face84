/*
 * Checks the LinkUtil functions, which work on link groups of media and on the tracks those media
 * lie on: reducing media or tracks to one of each linked group, repeating links among copies, and
 * widening a set of tracks by links. Results go into a set that the caller passes in, except for
 * copyLinks, which changes the copies themselves. The fixture makes clips that lie on no track as
 * well as clips placed on one.
 */
#include "orvanta/timeline/LinkUtil.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

#include "orvanta/timeline/GenericTrack.h"
#include "support/media/FakeClip.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

using testing::FakeClip;
using testing::FakeProject;

class LinkUtilTest : public ::testing::Test {
 protected:
  // The clip lies on no track, which is enough where only links matter.
  std::shared_ptr<FakeClip> clip() { return FakeClip::create(project, Range<OrvTime>(0, 50)); }

  // A new media of `duration` placed on `track` at `start`.
  std::shared_ptr<FakeClip> placed(std::shared_ptr<Track> const& track, OrvTime start,
                                   OrvTime duration) {
    // The clip's own range starts at 0, and addMedia puts it at the wanted start. Returning it
    // lets a caller link it in the same expression.
    auto media = FakeClip::create(project, Range<OrvTime>(0, duration));
    track->addMedia(media, start);
    return media;
  }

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
  // Of a and b, the one first in set order is kept. If c leads the set, that is the second
  // element: for the order c, b, a it is b.
  EXPECT_TRUE(out.contains(*medias.begin() == c ? *std::next(medias.begin()) : *medias.begin()));
}

TEST_F(LinkUtilTest, LinksCopiesAsTheirSourcesAreLinked) {
  auto const a = clip();
  auto const b = clip();
  auto const outside = clip();
  a->joinLinkGroup(b);
  // The source group now has three members, but outside gets no copy in the map below.
  a->joinLinkGroup(outside);
  auto const aCopy = clip();
  auto const bCopy = clip();

  LinkUtil::copyLinks({{a, aCopy}, {b, bCopy}});

  EXPECT_TRUE(aCopy->isLinked(bCopy));
  EXPECT_TRUE(bCopy->isLinked(aCopy));
  EXPECT_FALSE(aCopy->isLinked(outside));
  // The range leaves out the media itself, so a count of 1 means bCopy alone.
  EXPECT_EQ(std::distance(std::as_const(*aCopy).linkBegin(), std::as_const(*aCopy).linkEnd()), 1);
}

TEST_F(LinkUtilTest, WidensTracksByTheTracksOfMediaLinkedWithinTheRange) {
  std::shared_ptr<Track> const main = GenericTrack::create(project);
  std::shared_ptr<Track> const early = GenericTrack::create(project);
  std::shared_ptr<Track> const late = GenericTrack::create(project);
  auto const a = placed(main, 0, 10);
  auto const b = placed(main, 20, 10);
  a->joinLinkGroup(placed(early, 0, 10));
  b->joinLinkGroup(placed(late, 20, 10));
  a->joinLinkGroup(clip());  // on no track: adds nothing

  struct Case {
    Range<OrvTime> range;
    LinkUtil::TrackSet expected;
  };
  // Ranges are a start and a duration. {5, 20} covers [5, 25) and so meets both a on [0, 10) and b
  // on [20, 30), while {10, 10} covers [10, 20), the gap between them.
  std::vector<Case> const cases = {
      {{0, 10}, {main, early}},
      {{10, 10}, {main}},  // touches both, meets neither
      {{5, 20}, {main, early, late}},
  };
  for (Case const& test : cases) {
    SCOPED_TRACE(::testing::Message() << test.range);
    LinkUtil::TrackSet out;
    // The tracks passed in are part of the result even when no link adds to them, as in the second
    // case.
    LinkUtil::tracksAffectedByRangeWithLinks(test.range, {main}, &out);
    EXPECT_EQ(out, test.expected);
  }

  // The set is added to, not cleared, so late stays. No media lies in [40, 50), so main and early
  // come from the tracks passed in.
  LinkUtil::TrackSet out{late};
  LinkUtil::tracksAffectedByRangeWithLinks(Range<OrvTime>(40, 10), {main, early}, &out);
  EXPECT_EQ(out, (LinkUtil::TrackSet{main, early, late}));
}

TEST_F(LinkUtilTest, KeepsOneTrackOfEachGroupLinkedAtATime) {
  // `video` and `sound` hold linked media on [0, 10), then unlinked ones on [10, 20); `other`
  // holds an unlinked media on [0, 20).
  std::shared_ptr<Track> const video = GenericTrack::create(project);
  std::shared_ptr<Track> const sound = GenericTrack::create(project);
  std::shared_ptr<Track> const other = GenericTrack::create(project);
  placed(video, 0, 10)->joinLinkGroup(placed(sound, 0, 10));
  placed(video, 10, 10);
  placed(sound, 10, 10);
  placed(other, 0, 20);
  LinkUtil::TrackSet const tracks{video, sound, other};
  // Of two linked tracks the one first in set order stays.
  std::shared_ptr<Track const> const kept =
      *tracks.begin() == other ? *std::next(tracks.begin()) : *tracks.begin();

  struct Case {
    OrvTime time;
    LinkUtil::TrackSet expected;
  };
  // At 10 the unlinked media have already started, yet the linked ones ending there still make
  // video and sound count as linked. At 15 that no longer holds, and all three tracks stay.
  std::vector<Case> const cases = {
      {5, {kept, other}},           // inside the linked media
      {10, {kept, other}},          // where the linked media end
      {15, {video, sound, other}},  // inside unlinked media
      {30, {video, sound, other}},  // after every media
  };
  for (Case const& test : cases) {
    SCOPED_TRACE(test.time);
    // A new set for each case keeps an earlier result from hiding a missing track.
    LinkUtil::TrackSet out;
    LinkUtil::minimumSetOfLinkedTracks(test.time, tracks, &out);
    EXPECT_EQ(out, test.expected);
  }
}

}  // namespace
}  // namespace Orvanta
