/*
 * Checks what a timeline track promises when media are placed, removed, moved, trimmed, stretched,
 * restored, looked up and copied. Most cases take a snapshot of the track's contents, try an edit,
 * and then compare the new contents, the media's own range and parent, and the notifications sent.
 * The first fixtures work on bare tracks with fake clips and a project that owns nothing but its
 * lock. Later cases build a project through executed commands, attack placed media by indirect
 * routes, and then undo the whole history to prove that the document comes back. The helpers near
 * the top turn exceptions and smart pointers into plain values that can be compared.
 */
#include "orvanta/timeline/Track.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "orvanta/commands/sources/LoadSourceCmd.h"
#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/commands/timing/RemoveMediaCmd.h"
#include "orvanta/commands/timing/TrimStartCmd.h"
#include "orvanta/effects/edges/EdgeModification.h"
#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/effects/functions/FadeOutFunc.h"
#include "orvanta/effects/model/EffectTimeConverter.h"
#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/LinkException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/components/AbstractFileMedia.h"
#include "orvanta/media/components/FileMedia.h"
#include "orvanta/media/components/GroupMediaState.h"
#include "orvanta/media/components/MediaImpl.h"
#include "orvanta/media/components/UMediaState.h"
#include "orvanta/media/core/AudioMedia.h"
#include "orvanta/media/core/MediaState.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/media/editors/MediaEditing.h"
#include "orvanta/media/editors/MediaEditor.h"
#include "orvanta/media/editors/ParentlessMediaEditor.h"
#include "orvanta/media/editors/RationalMediaEditor.h"
#include "orvanta/media/kinds/AMFile.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/IMFile.h"
#include "orvanta/media/kinds/ImageTransition.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/media/kinds/UnifiedMedia.h"
#include "orvanta/model/Observer.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/UpdateCollector.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/project/Source.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/TrackAddObserver.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/CommandScene.h"
#include "support/commands/ExactRefusal.h"
#include "support/commands/FailingAllocations.h"
#include "support/commands/SourceAt.h"
#include "support/media/FakeAudioClip.h"
#include "support/media/FakeClip.h"
#include "support/media/MediaAddresses.h"
#include "support/media/NestedGroups.h"
#include "support/media/ScriptedStatsLoader.h"
#include "support/media/SourcedClip.h"
#include "support/parameters/FakeEffect.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/text/ExceptionMessage.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::addressesOf;
using testing::CommandScene;
using testing::exactRefusal;
using testing::FakeAudioClip;
using testing::FakeClip;
using testing::FakeEffect;
using testing::FakeProject;
using testing::messageOf;
using testing::nestedGroups;
using testing::sourceAt;
using testing::SourcedClip;
using testing::UpdateCounter;
using testing::writeXml;

// Largest finite double. Used with its negative as the source limits of a clip, it leaves room to
// lengthen at both ends, so a refusal seen on such a clip comes from the track and not from the
// clip running out of source.
constexpr double kHuge = std::numeric_limits<double>::max();

// What a track holds: each key with its media and that media's track range.
using Entry = std::tuple<OrvTime, Media const*, Range<OrvTime>>;

// The key is recorded beside the media's own range, so a track that moved a media without moving
// its key, or the reverse, gives an unequal layout. Media are compared by address, which tells the
// very object from an equal copy. The pointers do not keep the media alive, so a layout may be
// compared only while the media still exist.
std::vector<Entry> layoutOf(Track const& track) {
  std::vector<Entry> layout;
  for (auto const& [key, media] : track.mediaMap()) {
    layout.emplace_back(key, media.get(), media->trackRange());
  }
  return layout;
}

// The collision that `action` must throw, or nothing (recorded as a failure).
template <typename Action>
std::optional<CollisionException> collisionOf(Action action) {
  // Catches nothing but the collision: an exception of another type passes through and fails the
  // test with its own message. The collision is copied into the result because the caught object
  // ends with the handler.
  try {
    action();
  } catch (CollisionException const& collision) {
    return collision;
  }
  // Reached when the action returned normally. The failure is recorded without stopping the test,
  // so a caller has to check the optional before reading from it.
  ADD_FAILURE() << "no CollisionException";
  return std::nullopt;
}

// Appends its label to a shared log on every update.
class LoggingObserver : public Observer {
 public:
  // The log is borrowed and must outlive the observer. Several observers write to the same log,
  // and that is what makes the order between a media, a track and its add observers visible as one
  // list of strings.
  LoggingObserver(std::vector<std::string>* log, std::string label)
      : log_(log), label_(std::move(label)) {}
  void observerUpdate() override { log_->push_back(label_); }

 private:
  std::vector<std::string>* log_;
  std::string label_;
};

// Logs "<label>+" for each media added and "<label>-" for each media removed, and keeps what
// it was told.
class LoggingAddObserver : public TrackAddObserver {
 public:
  LoggingAddObserver(std::vector<std::string>* log, std::string label)
      : log_(log), label_(std::move(label)) {}
  void onTrackAddMedia(std::shared_ptr<Track const> track,
                       std::shared_ptr<Media const> media) override {
    log_->push_back(label_ + "+");
    // Addresses are enough to prove which objects were passed, and they keep neither the track nor
    // the media alive beyond the callback.
    told.emplace_back(track.get(), media.get());
  }
  void onTrackRemoveMedia(std::shared_ptr<Track const> track,
                          std::shared_ptr<Media const> media) override {
    log_->push_back(label_ + "-");
    told.emplace_back(track.get(), media.get());
  }

  std::vector<std::pair<Track const*, Media const*>> told;

 private:
  std::vector<std::string>* log_;
  std::string label_;
};

// A converter that subtracts a fixed offset, standing in for a mixer.
class Offset : public EffectTimeConverter {
 public:
  // With an offset of 100, a global time of 107 becomes 7 here. A track below passes the 7 on
  // unchanged, and a media starting at 5 on that track reads it as 2.
  explicit Offset(SafeRational offset) : offset_(offset) {}
  SafeRational parentTimeToEffectTime(SafeRational t) const override { return t; }
  SafeRational parentTimeToThisTime(SafeRational t) const override { return t - offset_; }
  // Does no clipping, so the clipping and the plain route through a track can be expected to give
  // the same number.
  SafeRational clippingParentTimeToThisTime(SafeRational t) const override {
    return parentTimeToThisTime(t);
  }
  // Answering null makes this converter the top of the chain, where a global time enters.
  EffectTimeConverter* timeConverterParent() const override { return nullptr; }
  void setTimeConverterParent(EffectTimeConverter* /*parent*/) override {}

 private:
  SafeRational offset_;
};

class TrackTest : public ::testing::Test {
 protected:
  // A media of `duration` on no track, from an unlimited source.
  std::shared_ptr<FakeClip> clip(OrvTime duration,
                                 FakeClip::Kind kind = FakeClip::Kind::TimeBased) {
    // The clip starts at 0 with the given duration, so a clip that a track refused can be
    // recognised by its range still being [0, duration).
    return FakeClip::create(project, Range<OrvTime>(0, duration), -kHuge, kHuge, kind);
  }

  // A new media of `duration` placed on `on` at `start`.
  std::shared_ptr<FakeClip> placed(std::shared_ptr<Track> const& on, OrvTime start,
                                   OrvTime duration,
                                   FakeClip::Kind kind = FakeClip::Kind::TimeBased) {
    // A refusal by the track escapes from here, so this helper suits only placements that are
    // meant to succeed. The returned pointer is a second owner, which keeps the media alive after
    // the track lets go of it.
    auto media = clip(duration, kind);
    on->addMedia(media, start);
    return media;
  }

  std::shared_ptr<GenericTrack> newTrack() { return GenericTrack::create(project); }

  // Must be declared before the track: members are initialised in order of declaration, and the
  // track's initialiser reads the project.
  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  std::shared_ptr<GenericTrack> track = newTrack();
};

TEST_F(TrackTest, RefusesCollisionsExactlyAtOverlapsAndOccupiedStarts) {
  struct Case {
    char const* what;
    OrvTime duration;
    OrvTime start;
    std::vector<char> colliding;  // 'A' for [10, 20), 'B' for [30, 40); none: accepted
  };
  // The numbers are the duration and then the start, and ranges are half open. A duration of 10 at
  // 19 is [19, 29) and shares one unit with A, while 10 at 21 is [21, 31) and shares one with B.
  // 10 at 20 is [20, 30), which touches both and overlaps neither. A length of zero overlaps
  // nothing, so it is refused only at 10, where A already holds that start as its key.
  Case const cases[] = {
      {"fills the gap exactly", 10, 20, {}},
      {"ends where the first starts", 5, 5, {}},
      {"starts where the last ends", 5, 40, {}},
      {"one unit into the first", 10, 19, {'A'}},
      {"one unit into the second", 10, 21, {'B'}},
      {"inside the first", 2, 12, {'A'}},
      {"over the first", 10, 10, {'A'}},
      {"covers both", 40, 5, {'A', 'B'}},
      {"zero length inside the first", 0, 15, {}},
      {"zero length at the first's end", 0, 20, {}},
      {"zero length at the first's start", 0, 10, {'A'}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    auto const line = newTrack();
    auto const a = placed(line, 10, 10);
    auto const b = placed(line, 30, 10);
    // Attached after A and B are in place, so the count starts at zero and covers just the
    // placement under test.
    UpdateCounter notified;
    line->attach(&notified);
    auto const before = layoutOf(*line);
    auto const media = clip(c.duration);

    if (c.colliding.empty()) {
      line->addMedia(media, c.start);
      EXPECT_TRUE(line->hasMedia(media));
      EXPECT_EQ(media->trackRange(), Range<OrvTime>(c.start, c.duration));
      // A, B and the new media. A smaller number would mean that the new entry replaced one with
      // the same key.
      EXPECT_EQ(line->mediaMap().size(), 3u);
      EXPECT_EQ(notified.count(), 1);
    } else {
      // A refused placement must leave no trace on either side: the track keeps its layout and
      // stays silent, and the media keeps its range from 0 and has no parent. The exception
      // carries the media and the start that was asked for, not the start the media still has.
      auto const collision = collisionOf([&] { line->addMedia(media, c.start); });
      ASSERT_TRUE(collision);
      std::vector<Media const*> expected;
      for (char name : c.colliding) {
        expected.push_back(name == 'A' ? a.get() : b.get());
      }
      EXPECT_STREQ(collision->what(), "Collision exception.");
      // The colliding media come in start order, so the placement on [5, 45) must name A before B.
      EXPECT_EQ(addressesOf(*collision->collidingMedia()), expected);
      EXPECT_EQ(collision->media(), media);
      EXPECT_EQ(collision->time(), c.start);
      EXPECT_EQ(layoutOf(*line), before);
      EXPECT_EQ(media->trackRange(), Range<OrvTime>(0, c.duration));
      EXPECT_TRUE(media->parentTrack().expired());
      EXPECT_EQ(notified.count(), 0);
    }
    // The observer is declared after the track and so is destroyed before it. Detaching here keeps
    // the track from holding the address of a dead observer.
    line->detach(&notified);
  }
}

TEST_F(TrackTest, MediaOfLengthZeroTakeTheirStartAndDoNotHideWhatSurroundsThem) {
  // The track holds [0, 30), an empty range at 10 inside it, and an empty range at 40 on its own.
  // The empty media were accepted because a length of zero overlaps nothing, yet they occupy their
  // starts as keys.
  auto const a = placed(track, 0, 30);
  auto const inside = placed(track, 10, 0);
  auto const alone = placed(track, 40, 0);
  auto const before = layoutOf(*track);

  // The start of a media of length 0 is taken, though its range collides with nothing.
  auto const atAlone = collisionOf([&] { track->addMedia(clip(5), 40); });
  ASSERT_TRUE(atAlone);
  EXPECT_EQ(addressesOf(*atAlone->collidingMedia()), std::vector<Media const*>{alone.get()});
  // Two rules apply at once to [10, 15): it overlaps the long media, and its start is the key of
  // the empty one. Both are reported, in start order.
  auto const atInside = collisionOf([&] { track->addMedia(clip(5), 10); });
  ASSERT_TRUE(atInside);
  EXPECT_EQ(addressesOf(*atInside->collidingMedia()),
            (std::vector<Media const*>{a.get(), inside.get()}));

  // The media around it is still found behind it.
  auto const behind = collisionOf([&] { track->addMedia(clip(3), 12); });
  ASSERT_TRUE(behind);
  EXPECT_EQ(addressesOf(*behind->collidingMedia()), std::vector<Media const*>{a.get()});
  Track const& reader = *track;
  EXPECT_TRUE(reader.intersectionAtRange(Range<OrvTime>(12, 3)));
  EXPECT_EQ(addressesOf(*reader.mediasIntersectingRange(Range<OrvTime>(12, 3), nullptr)),
            std::vector<Media const*>{a.get()});

  // Moving one onto another media's start is refused the same way.
  auto const moved = collisionOf([&] { track->move(inside, -10, false); });
  ASSERT_TRUE(moved);
  EXPECT_EQ(addressesOf(*moved->collidingMedia()), std::vector<Media const*>{a.get()});
  EXPECT_EQ(moved->time(), 0);
  EXPECT_EQ(layoutOf(*track), before);
}

// The three media lie on [0, 10), [10, 20) and [30, 40). What to ignore can be given as one media,
// a set or a list, and the rest of the answer must stay in start order.
TEST_F(TrackTest, CollisionQueriesLeaveOutWhatTheyAreToldToIgnore) {
  auto const a = placed(track, 0, 10);
  auto const b = placed(track, 10, 10);
  auto const c = placed(track, 30, 10);
  Track const& reader = *track;
  Range<OrvTime> const firstTwo(0, 20);

  EXPECT_EQ(addressesOf(*reader.mediasIntersectingRange(firstTwo, nullptr)),
            (std::vector<Media const*>{a.get(), b.get()}));
  EXPECT_EQ(addressesOf(*reader.mediasIntersectingRange(firstTwo, a)),
            std::vector<Media const*>{b.get()});
  EXPECT_TRUE(reader.mediasIntersectingRange(firstTwo, Track::MediaSet{a, b})->empty());
  EXPECT_EQ(addressesOf(*reader.mediasIntersectingRange(firstTwo, Track::MediaList{b})),
            std::vector<Media const*>{a.get()});
  // A media asked about its own range must not find itself. Without that, moving a media by less
  // than its length would collide with the place it is leaving.
  EXPECT_TRUE(reader.mediasIntersectingRange(a->trackRange(), a)->empty());

  // The range is a start and a duration, so this is [15, 35), which takes the end of the second
  // media and the start of the third. The null is typed to pick the overload that ignores a single
  // media, and the track that is not const gives a list of media that may be changed.
  std::shared_ptr<Track::MutableMediaList> const writable =
      track->mediasIntersectingRange(Range<OrvTime>(15, 20), std::shared_ptr<Media const>());
  EXPECT_EQ(*writable, (Track::MutableMediaList{b, c}));

  // [20, 30) is exactly the gap and touches a media at both ends, [19, 21) takes the last unit of
  // the second media, and the empty range at 5 meets nothing although it lies inside the first.
  EXPECT_FALSE(reader.intersectionAtRange(Range<OrvTime>(20, 10)));
  EXPECT_TRUE(reader.intersectionAtRange(Range<OrvTime>(19, 2)));
  EXPECT_FALSE(reader.intersectionAtRange(Range<OrvTime>(5, 0)));
}

// The order is part of the contract: the media hears of its placement first, then the add
// observers in the order they were attached, and the track's plain observers last. By the time a
// plain observer runs, whoever follows the additions has already caught up.
TEST_F(TrackTest, PlacingAndRemovingSetUpTheMediaAndTellInOrder) {
  std::vector<std::string> log;
  LoggingObserver mediaObserver(&log, "media");
  LoggingObserver trackObserver(&log, "track");
  LoggingAddObserver x(&log, "x");
  LoggingAddObserver y(&log, "y");
  auto const line = newTrack();
  auto const media = clip(10);
  media->attach(&mediaObserver);
  line->attach(&trackObserver);
  line->attachAddObserver(&x);
  // Attached a second time on purpose: registrations are not merged, so this observer is told
  // twice for one placement.
  line->attachAddObserver(&x);
  line->attachAddObserver(&y);

  line->addMedia(media, 25);
  EXPECT_EQ(log, (std::vector<std::string>{"media", "x+", "x+", "y+", "track"}));
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(25, 10));
  EXPECT_EQ(media->parentTrack().lock(), line);
  EXPECT_EQ(media->timeConverterParent(), static_cast<EffectTimeConverter*>(line.get()));
  EXPECT_EQ(x.told.front(), std::make_pair(static_cast<Track const*>(line.get()),
                                           static_cast<Media const*>(media.get())));

  log.clear();
  line->removeMedia(media, false);
  // Removal logs nothing for the media itself. Its parent and its time converter are cleared, but
  // its own observers are not updated.
  EXPECT_EQ(log, (std::vector<std::string>{"x-", "x-", "y-", "track"}));
  EXPECT_TRUE(line->mediaMap().empty());
  EXPECT_TRUE(media->parentTrack().expired());
  EXPECT_EQ(media->timeConverterParent(), nullptr);

  log.clear();
  // One call drops both registrations of this observer: the placement that follows reaches the
  // second add observer and not the first.
  line->detachAddObserver(&x);
  line->addMedia(media, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"media", "y+", "track"}));

  media->detach(&mediaObserver);
  line->detach(&trackObserver);
}

TEST_F(TrackTest, AnAddObserverMayDetachItselfWhileItIsTold) {
  std::vector<std::string> log;
  LoggingAddObserver next(&log, "next");
  LoggingAddObserver last(&log, "last");
  struct Leaving : TrackAddObserver {
    void onTrackAddMedia(std::shared_ptr<Track const> track,
                         std::shared_ptr<Media const> /*media*/) override {
      track->detachAddObserver(this);
    }
    void onTrackRemoveMedia(std::shared_ptr<Track const> /*track*/,
                            std::shared_ptr<Media const> /*media*/) override {}
  } leaving;
  // Attached first, so that its departure happens while others are still waiting to be told. If
  // detaching shifted the list under the loop, the next observer would be skipped on the first
  // placement. The second placement shows that the one that left is gone and that the others are
  // still attached.
  track->attachAddObserver(&leaving);
  track->attachAddObserver(&next);
  track->attachAddObserver(&last);

  track->addMedia(clip(10), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"next+", "last+"}));
  track->addMedia(clip(10), 10);
  EXPECT_EQ(log, (std::vector<std::string>{"next+", "last+", "next+", "last+"}));
}

TEST_F(TrackTest, APlacementOrRemovalFailingForMemoryChangesNothingOrIsToldAndHeard) {
  // Every allocation of the edit in turn runs out: the edit either throws having changed
  // nothing, or is done and both its add observer and its observer hear of it once.
  struct Counting : TrackAddObserver {
    void onTrackAddMedia(std::shared_ptr<Track const> /*track*/,
                         std::shared_ptr<Media const> /*media*/) override {
      ++added;
    }
    void onTrackRemoveMedia(std::shared_ptr<Track const> /*track*/,
                            std::shared_ptr<Media const> /*media*/) override {
      ++removed;
    }
    int added = 0;
    int removed = 0;
  };
  for (bool const removing : {false, true}) {
    SCOPED_TRACE(removing ? "removing" : "placing");
    // Grants no allocation at first and one more on each pass, so the failure falls on the first
    // allocation of the edit, then on the second, and so on. Each pass has a fresh track and
    // media, because an edit that failed halfway must not influence the next pass.
    for (int allowed = 0;; ++allowed) {
      auto const line = newTrack();
      auto const media = clip(10);
      if (removing) {
        line->addMedia(media, 5);
      }
      Counting told;
      UpdateCounter heard;
      line->attachAddObserver(&told);
      line->attach(&heard);
      bool edited = false;
      int refused = 0;
      {
        // The limit lives in its own block and so ends before the checks below, which allocate
        // too. The count of refusals has to be read while the object still exists.
        testing::FailingAllocations const failing(allowed);
        try {
          if (removing) {
            line->removeMedia(media, false);
          } else {
            line->addMedia(media, 5);
          }
          edited = true;
        } catch (std::bad_alloc const&) {
          // refused for want of memory
        }
        refused = failing.refused();
      }
      // The media should be on the track if it was being placed and that succeeded, or if it was
      // being removed and that failed. For a removal that threw, true differs from false, so it is
      // still placed.
      bool const placed = removing != edited;
      EXPECT_EQ(line->mediaMap().size(), placed ? 1U : 0U) << allowed;
      EXPECT_EQ(media->parentTrack().lock(), placed ? line : nullptr) << allowed;
      // An edit that is done but not reported would leave observers out of step, and one that is
      // reported but not done would mislead them, so both counts follow the outcome exactly.
      EXPECT_EQ(removing ? told.removed : told.added, edited ? 1 : 0) << allowed;
      EXPECT_EQ(heard.count(), edited ? 1 : 0) << allowed;
      line->detach(&heard);
      line->detachAddObserver(&told);
      // The loop ends on a pass in which no allocation was refused, not on the first edit that
      // succeeds. An edit that completes in spite of a refused allocation is therefore checked as
      // well, and the passes go on.
      if (refused == 0) {
        break;
      }
    }
  }
}

// The refusal rests on the media having a living parent track and not on free space: [50, 60) is
// empty on both tracks, and even the media's own track refuses to take it a second time.
TEST_F(TrackTest, RefusesAMediaThatLiesOnALivingTrack) {
  auto const other = newTrack();
  auto const media = placed(other, 0, 10);
  char const* const message = "trying to edit parented media like a parentless media";

  try {
    track->addMedia(media, 50);
    ADD_FAILURE() << "placed a media that lies on another track";
  } catch (ValueException<std::shared_ptr<Media>> const& refusal) {
    EXPECT_STREQ(refusal.what(), message);
    EXPECT_EQ(refusal.value(), media);
  }
  EXPECT_TRUE(track->mediaMap().empty());
  EXPECT_THROW(other->addMedia(media, 50), ValueException<std::shared_ptr<Media>>);
  EXPECT_EQ(layoutOf(*other), (std::vector<Entry>{{0, media.get(), Range<OrvTime>(0, 10)}}));
  EXPECT_EQ(media->parentTrack().lock(), other);

  // A media whose track is gone lies on no track.
  auto const orphan = clip(10);
  // The temporary track is destroyed at the end of this statement, which leaves the media with an
  // expired parent. An expired parent counts as none, so the next line may place it again.
  newTrack()->addMedia(orphan, 5);
  track->addMedia(orphan, 60);
  EXPECT_EQ(orphan->parentTrack().lock(), track);
}

TEST_F(TrackTest, RemovesOnlyTheVeryMediaAskedFor) {
  auto const here = placed(track, 10, 10);
  auto const other = newTrack();
  auto const there = placed(other, 10, 10);
  auto const nowhere = clip(10);
  // Gives the loose media the same start as the one on the track. All three candidates now have
  // the range [10, 20), so a lookup by start alone would find the wrong media and remove it. The
  // track has to compare the object as well.
  ParentlessMediaEditor(nowhere).setTrackStart(10);
  auto const before = layoutOf(*track);

  for (auto const& stranger : {there, nowhere}) {
    try {
      track->removeMedia(stranger, false);
      ADD_FAILURE() << "removed a media that is not on the track";
    } catch (ValueException<std::shared_ptr<Media>> const& refusal) {
      EXPECT_STREQ(refusal.what(), "can't find media to remove");
      EXPECT_EQ(refusal.value(), stranger);
    }
  }
  EXPECT_EQ(layoutOf(*track), before);
  EXPECT_EQ(here->parentTrack().lock(), track);
  EXPECT_EQ(there->parentTrack().lock(), other);
}

// With the flag off, a link has no effect on removal. With it on, a linked media is taken off the
// track it lies on, and a linked media on no track is passed over without an error.
TEST_F(TrackTest, RemovesLinkedMediaFromTheirOwnTracksOnlyWhenAsked) {
  std::vector<std::string> log;
  LoggingObserver here(&log, "here");
  LoggingObserver there(&log, "there");
  LoggingAddObserver hereMixer(&log, "h");
  LoggingAddObserver thereMixer(&log, "t");
  auto const line = newTrack();
  auto const other = newTrack();
  auto const media = placed(line, 0, 10);
  auto const linkedOnTrack = placed(other, 0, 10);
  auto const linkedOnNoTrack = clip(10);
  media->joinLinkGroup(linkedOnTrack);
  media->joinLinkGroup(linkedOnNoTrack);
  line->attach(&here);
  other->attach(&there);
  line->attachAddObserver(&hereMixer);
  other->attachAddObserver(&thereMixer);

  line->removeMedia(media, false);
  EXPECT_TRUE(other->hasMedia(linkedOnTrack));
  EXPECT_EQ(log, (std::vector<std::string>{"h-", "here"}));

  // The link outlives the first removal, so putting the media back is enough to set up the second.
  // The log is cleared after this placement so that it holds just the removal.
  line->addMedia(media, 0);
  log.clear();
  line->removeMedia(media, true);
  // The linked media goes first: its track's add observer and plain observer are both told before
  // those of the track the call was made on.
  EXPECT_EQ(log, (std::vector<std::string>{"t-", "there", "h-", "here"}));
  EXPECT_TRUE(line->mediaMap().empty());
  EXPECT_TRUE(other->mediaMap().empty());
  EXPECT_TRUE(linkedOnTrack->parentTrack().expired());
  EXPECT_TRUE(linkedOnNoTrack->parentTrack().expired());
  line->detach(&here);
  other->detach(&there);
}

TEST_F(TrackTest, EditsUnderTheProjectsWriteLockReadAgainInsideIt) {
  // The lock is held for the whole body, while the calls below read the track and change it. They
  // have to work for a thread that already holds the project's write lock instead of waiting for
  // it.
  ReadWriteMutex::ScopedWriteLock writing(*project->mutex());
  auto const a = placed(track, 0, 10);
  auto const b = placed(track, 20, 10);

  // A move by 15 would give [15, 25), which runs into the media on [20, 30). A move by 5 gives [5,
  // 15), and restoring the media's current state is accepted because its own place is no obstacle
  // to it.
  EXPECT_THROW(track->move(a, 15, false), CollisionException);
  track->move(a, 5, false);
  track->restoreMediaState(a, a->state());
  track->removeMedia(b, false);
  EXPECT_EQ(layoutOf(*track), (std::vector<Entry>{{5, a.get(), Range<OrvTime>(5, 10)}}));
}

TEST_F(TrackTest, RefusesToRemoveWithADeadLinkBeforeChangingAnything) {
  auto const other = newTrack();
  auto const media = placed(track, 0, 10);
  auto const linked = placed(other, 0, 10);
  media->joinLinkGroup(linked);
  {
    // Leaves an expired link: this clip has no owner beyond the block. The living linked media
    // joined earlier, so a removal that walked the links and edited as it went could already have
    // taken that one off before meeting the dead link. The checks below show that it is still
    // there.
    auto gone = clip(10);
    media->joinLinkGroup(gone);
  }
  auto const before = layoutOf(*track);

  try {
    track->removeMedia(media, true);
    ADD_FAILURE() << "removed a media with a dead link";
  } catch (OrvantaException const& refusal) {
    EXPECT_STREQ(refusal.what(), "dead link when removing a media from a track");
  }
  EXPECT_EQ(layoutOf(*track), before);
  EXPECT_TRUE(other->hasMedia(linked));
  EXPECT_EQ(media->parentTrack().lock(), track);
}

TEST_F(TrackTest, EditsAMediaThroughItsTrack) {
  auto const a = placed(track, 0, 10);
  auto const b = placed(track, 20, 10);

  // A move by nothing is accepted, since a media does not collide with itself. Offsets are
  // relative: the next move by 10 carries it from [0, 10) to [10, 20), which exactly touches the
  // media at 20.
  track->move(a, 0, false);
  EXPECT_EQ(layoutOf(*track)[0], Entry(0, a.get(), Range<OrvTime>(0, 10)));

  track->move(a, 10, false);
  EXPECT_EQ(layoutOf(*track)[0], Entry(10, a.get(), Range<OrvTime>(10, 10)));

  auto before = layoutOf(*track);
  // One more unit would give [11, 21), overlapping the neighbour on [20, 30). The collision
  // reports 11, the start the media would have had.
  auto const collision = collisionOf([&] { track->move(a, 1, false); });
  ASSERT_TRUE(collision);
  EXPECT_EQ(addressesOf(*collision->collidingMedia()), std::vector<Media const*>{b.get()});
  EXPECT_EQ(collision->media(), a);
  EXPECT_EQ(collision->time(), 11);
  EXPECT_EQ(layoutOf(*track), before);

  // Trimming the start by 2 moves it from 10 to 12 and leaves the end at 20. Trimming the end by 2
  // then brings the end to 18, so the duration goes from 10 to 8 to 6.
  track->trimStart(a, 2, false);
  EXPECT_EQ(layoutOf(*track)[0], Entry(12, a.get(), Range<OrvTime>(12, 8)));
  track->trimEnd(a, 2, false);
  EXPECT_EQ(layoutOf(*track)[0], Entry(12, a.get(), Range<OrvTime>(12, 6)));

  before = layoutOf(*track);
  // A negative trim lengthens: the media would run over [12, 21) and into the neighbour. The time
  // reported is the unchanged start, 12, and not the point where the two meet.
  auto const longer = collisionOf([&] { track->trimEnd(a, -3, false); });
  ASSERT_TRUE(longer);
  EXPECT_EQ(longer->time(), 12);
  EXPECT_EQ(layoutOf(*track), before);

  // The factor is the new scalar and does not multiply the present one. One half turns 6 into 3,
  // and 1 gives 6 again, where a relative factor would have left 3. At a scalar of 2 the media
  // would cover [12, 24) and meet the neighbour at 20.
  EXPECT_DOUBLE_EQ(track->stretch(a, SafeRational(1, 2), false), 0.5);
  EXPECT_EQ(layoutOf(*track)[0], Entry(12, a.get(), Range<OrvTime>(12, 3)));
  EXPECT_DOUBLE_EQ(track->stretch(a, 1.0, false), 1.0);
  EXPECT_EQ(layoutOf(*track)[0], Entry(12, a.get(), Range<OrvTime>(12, 6)));

  before = layoutOf(*track);
  EXPECT_TRUE(collisionOf([&] { track->stretch(a, 2.0, false); }));
  EXPECT_EQ(layoutOf(*track), before);
}

TEST_F(TrackTest, RefusesToEditWhatItDoesNotHoldOrWhatTheMediaRefuses) {
  auto const here = placed(track, 0, 10);
  auto const other = newTrack();
  auto const there = placed(other, 0, 10);
  // The source of this clip begins at 0, exactly where the clip starts to show it. The track has
  // free room before 40, so lengthening the start by 5 can be refused only by the media's own
  // editor, and the track must pass that refusal on without having changed anything.
  auto const limited = FakeClip::create(project, Range<OrvTime>(0, 10), 0, 100);
  track->addMedia(limited, 40);
  auto const before = layoutOf(*track);

  try {
    // The stranger has the same start as a media that this track does hold, so it must be told
    // apart by identity. The exception names the media asked for, not the one found at that start.
    track->move(there, 100, false);
    ADD_FAILURE() << "edited a media of another track";
  } catch (ValueException<std::shared_ptr<Media const>> const& refusal) {
    EXPECT_STREQ(refusal.what(), "media not found in track");
    EXPECT_EQ(refusal.value(), there);
  }
  EXPECT_THROW(track->trimStart(there, 1, false), ValueException<std::shared_ptr<Media const>>);

  // The media's own editor refuses to show source before its start.
  EXPECT_THROW(track->trimStart(limited, -5, false), ValueException<OrvTime>);
  EXPECT_EQ(layoutOf(*track), before);
  EXPECT_EQ(layoutOf(*other), (std::vector<Entry>{{0, there.get(), Range<OrvTime>(0, 10)}}));
}

// A pair of linked media with equal ranges on two tracks. The base fixture's project and track
// exist before these members are initialised, and the link is made in the constructor's body, once
// both clips are placed.
class LinkedEditTest : public TrackTest {
 protected:
  LinkedEditTest() { media->joinLinkGroup(linked); }

  std::shared_ptr<GenericTrack> other = newTrack();
  std::shared_ptr<FakeClip> media = placed(track, 0, 10);
  std::shared_ptr<FakeClip> linked = placed(other, 0, 10);
};

TEST_F(LinkedEditTest, ChecksLinkedMediaOnTheirOwnTracksBeforeChangingAnything) {
  auto const blockHere = placed(track, 15, 10);
  auto const blockThere = placed(other, 15, 10);
  auto const here = layoutOf(*track);
  auto const there = layoutOf(*other);

  // Moving by 10 would put both media on [10, 20), each running into the block at 15 on its own
  // track. Both blocks are reported, the one on the called track first, and the time is that of
  // the media the call named. Neither track may have moved when the exception arrives.
  auto const collision = collisionOf([&] { track->move(media, 10, true); });
  ASSERT_TRUE(collision);
  EXPECT_EQ(addressesOf(*collision->collidingMedia()),
            (std::vector<Media const*>{blockHere.get(), blockThere.get()}));
  EXPECT_EQ(collision->time(), 10);
  EXPECT_EQ(layoutOf(*track), here);
  EXPECT_EQ(layoutOf(*other), there);

  // A move by 5 ends both media exactly at 15, where the blocks begin. The trims by 1 and 2 then
  // leave [6, 13), a duration of 7, on both tracks.
  track->move(media, 5, true);
  EXPECT_EQ(layoutOf(*track)[0], Entry(5, media.get(), Range<OrvTime>(5, 10)));
  EXPECT_EQ(layoutOf(*other)[0], Entry(5, linked.get(), Range<OrvTime>(5, 10)));

  track->trimStart(media, 1, true);
  track->trimEnd(media, 2, true);
  EXPECT_EQ(layoutOf(*track)[0], Entry(6, media.get(), Range<OrvTime>(6, 7)));
  EXPECT_EQ(layoutOf(*other)[0], Entry(6, linked.get(), Range<OrvTime>(6, 7)));

  // 7 times 8/7 is 8, giving [6, 14), still clear of the block at 15. Returning to a scalar of 1
  // brings the linked media back to 7 as well, so the pair stays equal.
  EXPECT_DOUBLE_EQ(track->stretch(media, SafeRational(8, 7), true), 8.0 / 7);
  EXPECT_EQ(linked->trackRange(), Range<OrvTime>(6, 8));
  EXPECT_DOUBLE_EQ(track->stretch(media, 1.0, true), 1.0);
  EXPECT_EQ(linked->trackRange(), Range<OrvTime>(6, 7));
}

TEST_F(LinkedEditTest, WithoutTheFlagLinkedMediaStayWhereTheyAre) {
  // This block would stop the linked media from going to [10, 20). The move below succeeds all the
  // same, which shows that without the flag the linked media is neither checked nor moved.
  placed(other, 15, 10);

  track->move(media, 10, false);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(10, 10));
  EXPECT_EQ(layoutOf(*other)[0], Entry(0, linked.get(), Range<OrvTime>(0, 10)));
}

TEST_F(LinkedEditTest, RefusesLinksThatNoLongerMatch) {
  // The linked media leaves on its own for [1, 11), so the pair no longer has one common range. A
  // linked edit relies on equal ranges and is refused with both of them, the named media's first.
  other->move(linked, 1, false);
  auto const here = layoutOf(*track);
  auto const there = layoutOf(*other);

  try {
    track->trimEnd(media, 1, true);
    ADD_FAILURE() << "edited a media whose linked media moved on its own";
  } catch (LinkException const& refusal) {
    EXPECT_EQ(refusal.first(), Range<OrvTime>(0, 10));
    EXPECT_EQ(refusal.second(), Range<OrvTime>(1, 10));
  }
  EXPECT_EQ(layoutOf(*track), here);
  EXPECT_EQ(layoutOf(*other), there);

  other->removeMedia(linked, false);
  // Puts the range back to [0, 10) so that it matches again. What is left to refuse is that the
  // linked media lies on no track, and the exception is about the track. After the reset below the
  // media itself is gone, and the exception is about the media.
  ParentlessMediaEditor(linked).setTrackStart(0);
  EXPECT_THROW(track->move(media, 1, true), DanglingWeakPtrException<Track const>);

  linked.reset();
  EXPECT_THROW(track->move(media, 1, true), DanglingWeakPtrException<Media const>);
  EXPECT_EQ(layoutOf(*track), here);
}

TEST_F(TrackTest, ARefusalInTheLinkedPassEndsItForMovesAndTrimsAndSkipsForStretches) {
  auto const second = newTrack();
  auto const third = newTrack();

  // A still, unlimited; the first linked media may not show source before its start.
  auto const still = placed(track, 10, 10, FakeClip::Kind::Still);
  auto const limited = FakeClip::create(project, Range<OrvTime>(0, 10), 0, 100);
  second->addMedia(limited, 10);
  auto const free = placed(third, 10, 10, FakeClip::Kind::Still);
  still->joinLinkGroup(limited);
  still->joinLinkGroup(free);

  // The named still grows to [5, 20). The first linked media would have to show source from before
  // 0 and refuses, which ends the pass, so the free still keeps [10, 20) although it could have
  // grown. No exception reaches the caller, and the edit already made stays.
  track->trimStart(still, -5, true);
  EXPECT_EQ(layoutOf(*track)[0], Entry(5, still.get(), Range<OrvTime>(5, 15)));
  EXPECT_EQ(layoutOf(*second)[0], Entry(10, limited.get(), Range<OrvTime>(10, 10)));
  EXPECT_EQ(layoutOf(*third)[0], Entry(10, free.get(), Range<OrvTime>(10, 10)));

  // The first linked media plays ten times slower: a tenth of the speed leaves it no length.
  auto const media = placed(track, 100, 10);
  auto const slow = FakeClip::create(project, Range<OrvTime>(0, 1), -kHuge, kHuge);
  // One unit of source at a scalar of 10 covers 10 units of the track, so its range equals those
  // of the other two, as a linked edit needs.
  ParentlessMediaEditor(slow).rationalStretch(SafeRational(10));
  second->addMedia(slow, 100);
  auto const normal = placed(third, 100, 10);
  media->joinLinkGroup(slow);
  media->joinLinkGroup(normal);

  // At a tenth, the two clips with 10 units of source shrink to 1. The slow one has 1 unit and
  // would come to 0.1, which is no whole unit, so it keeps its 10. Unlike the trim above, a
  // stretch goes on to the next linked media after such a refusal.
  EXPECT_DOUBLE_EQ(track->stretch(media, SafeRational(1, 10), true), 0.1);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(100, 1));
  EXPECT_EQ(slow->trackRange(), Range<OrvTime>(100, 10));
  EXPECT_EQ(normal->trackRange(), Range<OrvTime>(100, 1));
}

TEST_F(TrackTest, RestoresAStateOnlyForItsOwnMediaAndAFreeRange) {
  auto const a = placed(track, 0, 10);
  auto const b = placed(track, 20, 10);
  auto const saved = a->state();

  track->move(a, 5, false);
  track->restoreMediaState(a, saved);
  EXPECT_EQ(layoutOf(*track)[0], Entry(0, a.get(), Range<OrvTime>(0, 10)));

  auto const before = layoutOf(*track);
  // The snapshot of the other media asks for [20, 30), where that media still lies. The track
  // checks the range inside the snapshot before applying it, and reports 20 as the time.
  auto const collision = collisionOf([&] { track->restoreMediaState(a, b->state()); });
  ASSERT_TRUE(collision);
  EXPECT_EQ(addressesOf(*collision->collidingMedia()), std::vector<Media const*>{b.get()});
  EXPECT_EQ(collision->time(), 20);
  EXPECT_EQ(layoutOf(*track), before);

  // A media of another track at the same start as one of this track's.
  auto const other = newTrack();
  auto const stranger = placed(other, 0, 10);
  try {
    track->restoreMediaState(stranger, b->state());
    ADD_FAILURE() << "restored a media that is not on the track";
  } catch (ValueException<std::shared_ptr<Media const>> const& refusal) {
    EXPECT_STREQ(refusal.what(), "media not found in track");
  }
  // A null snapshot is refused with an exception and changes nothing.
  EXPECT_THROW(track->restoreMediaState(a, nullptr), OrvantaException);
  EXPECT_EQ(layoutOf(*track), before);
  EXPECT_EQ(stranger->trackRange(), Range<OrvTime>(0, 10));
}

// A range past the largest time would have an end that wraps round to a small number, and a
// comparison of ends would then find no overlap. Such a range must be refused before the collision
// check. The first case shows this: its range also covers the last media, yet the error is about
// the range and not a collision.
TEST_F(TrackTest, RefusesEveryRangeThatEndsPastTheLargestTime) {
  constexpr OrvTime kLargest = std::numeric_limits<OrvTime>::max();
  // The last media ends at the largest time; another lies well before it.
  auto const last = placed(track, kLargest - 10, 10);
  auto const earlier = placed(track, kLargest - 1000, 100);
  auto const layout = layoutOf(*track);
  UpdateCounter notified;
  track->attach(&notified);
  std::shared_ptr<MediaState> const wrapping = earlier->state();
  // Setting the range on a detached snapshot is not checked, so this builds a state whose end lies
  // 50 past the largest time. The refusal has to come when the track is asked to restore it.
  wrapping->setTrackRange(Range<OrvTime>(kLargest - 50, 100));

  struct Case {
    char const* what;
    std::function<void()> edit;
  };
  Case const cases[] = {
      {"placed to wrap round over the last", [&] { track->addMedia(clip(100), kLargest - 50); }},
      {"a unified media placed to wrap round, its halves taken there",
       [&] {
         track->addMedia(
             std::make_shared<UnifiedMedia>(
                 FakeAudioClip::create(project, Range<OrvTime>(0, 100)),
                 std::make_shared<TextBox>("Box", 100, 200.0F, 100.0F, project), project, true),
             kLargest - 50);
       }},
      {"restored to such a range", [&] { track->restoreMediaState(earlier, wrapping); }},
      {"stretched past the largest time",
       [&] { track->stretch(earlier, SafeRational(100), false); }},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(exactRefusal<OrvantaException>(c.edit),
              "media track range ends past the largest time");
    EXPECT_EQ(layoutOf(*track), layout);
    // Asks inside the final 10 units. The media there must still be found, which an entry with a
    // wrapped end in the track's store could spoil.
    Pair<std::shared_ptr<Media const>> const atTheEnd =
        std::as_const(*track).mediaAtTime(kLargest - 5);
    EXPECT_EQ(atTheEnd.first, last);
    EXPECT_EQ(atTheEnd.second, last);
  }
  EXPECT_EQ(notified.count(), 0);
  track->detach(&notified);
}

TEST_F(TrackTest, AMediaOutlivingItsTrackConvertsTimeWithoutIt) {
  Offset mixer(SafeRational(100));
  auto const media = clip(10);
  {
    auto const doomed = newTrack();
    doomed->setTimeConverterParent(&mixer);
    doomed->addMedia(media, 5);
    // The global 107 loses 100 in the mixer and 5 at the media's start, which leaves 2.
    EXPECT_EQ(media->fromGlobalToParametricTime(SafeRational(107)), SafeRational(2));
  }
  EXPECT_TRUE(media->parentTrack().expired());
  EXPECT_EQ(media->timeConverterParent(), nullptr);
  // With the track gone, the mixer above it is no longer reached. The media still starts at 5, so
  // a global time of 7 gives 2.
  EXPECT_EQ(media->fromGlobalToParametricTime(SafeRational(7)), SafeRational(2));

  // This editor takes only media without a living parent, so its acceptance here is one more sign
  // that the media counts as free. The placement after it works for the same reason.
  ParentlessMediaEditor(media).move(1);
  track->addMedia(media, 0);
  EXPECT_TRUE(track->hasMedia(media));
}

TEST_F(TrackTest, ATrackNoSharedPointerOwnsRefusesMediaBeforeChanging) {
  // Lives on the stack, so no shared pointer owns it. A media needs a shared or weak pointer to
  // its parent, and asking for one throws bad_weak_ptr. That has to happen before the map or the
  // media is touched, as the checks below confirm.
  GenericTrack unowned(project);
  auto const media = clip(10);

  EXPECT_THROW(unowned.addMedia(media, 5), std::bad_weak_ptr);
  EXPECT_TRUE(unowned.mediaMap().empty());
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(0, 10));
  EXPECT_TRUE(media->parentTrack().expired());
}

TEST_F(TrackTest, ForwardsEffectsAndReportsEachChangeOnce) {
  UpdateCounter notified;
  track->attach(&notified);
  auto const glow = std::make_shared<FakeEffect>("Glow", project);
  auto const blur = std::make_shared<FakeEffect>("Blur", project);

  EXPECT_EQ(track->addEffect(glow), 0);
  // Inserting at 0 puts the second effect before the first. The effects get no time converter from
  // the track.
  track->insertEffect(blur, 0);
  EXPECT_EQ(notified.count(), 2);
  EXPECT_EQ(track->allEffects(), (std::vector<std::shared_ptr<Effect const>>{blur, glow}));
  EXPECT_EQ(glow->effectTimeConverter(), nullptr);

  // With two effects present, index 5 is out of range. The refused call must not count as a
  // change, so the number of updates stays at 2.
  EXPECT_THROW(track->insertEffect(glow, 5), IndexException);
  EXPECT_EQ(notified.count(), 2);

  // The swap gives the order glow, blur, so removing blur reports index 1. These two changes bring
  // the count from 2 to 4.
  track->swapEffectOrder(0, 1);
  EXPECT_EQ(track->removeEffect(blur), std::make_pair(std::shared_ptr<Effect>(blur), 1));
  EXPECT_EQ(notified.count(), 4);

  std::vector<std::shared_ptr<Effect const>> walked;
  for (auto it = std::as_const(*track).effectBegin(), end = std::as_const(*track).effectEnd();
       it != end; ++it) {
    walked.push_back(*it);
  }
  EXPECT_EQ(walked, std::vector<std::shared_ptr<Effect const>>{glow});

  {
    // While the collection is open, updates are held back and merged. Two changes leave the count
    // at 4, and closing the block sends a single update for both.
    UpdateCollector::Collection collection;
    track->removeEffect(0);
    track->addEffect(blur);
    EXPECT_EQ(notified.count(), 4);
  }
  EXPECT_EQ(notified.count(), 5);
  track->detach(&notified);
}

TEST_F(TrackTest, ReadsItsEffectCountAndListUnderTheProjectLockButNotAnEffectByIndex) {
  // The effect belongs to the fixture's project, which stays alive, so what fails below is the
  // track's own way to its project's lock.
  auto gone = std::make_shared<FakeProject>();
  auto const line = GenericTrack::create(gone);
  auto const glow = std::make_shared<FakeEffect>("Glow", project);
  line->addEffect(glow);
  gone.reset();

  Track const& reader = *line;
  // Reading one effect by index works without the project, which shows that it takes no lock. The
  // count and the list go through the lock of a project that no longer exists, and they throw.
  EXPECT_EQ(reader.effectAtIndex(0), glow);
  EXPECT_THROW(reader.numEffects(), DanglingWeakPtrException<ThreadSafe const>);
  EXPECT_THROW(reader.allEffects(), DanglingWeakPtrException<ThreadSafe const>);
}

TEST_F(TrackTest, ItsTimeIsItsParentsAndItSpansItsMedia) {
  Offset mixer(SafeRational(100));
  // The mixer takes 100 off a global time and the track adds nothing of its own: 150 becomes 50,
  // while a time given in the parent's terms comes back unchanged, even a negative one through the
  // clipping route.
  track->setTimeConverterParent(&mixer);

  EXPECT_EQ(track->parentTimeToThisTime(SafeRational(7, 2)), SafeRational(7, 2));
  EXPECT_EQ(track->parentTimeToEffectTime(SafeRational(7, 2)), SafeRational(7, 2));
  EXPECT_EQ(track->clippingParentTimeToThisTime(SafeRational(-3)), SafeRational(-3));
  EXPECT_EQ(track->fromGlobalToParametricTime(SafeRational(150)), SafeRational(50));
  EXPECT_EQ(track->clippingFromGlobalToParametricTime(SafeRational(150)), SafeRational(50));
  EXPECT_EQ(track->toParameterTime(nullptr, SafeRational(3, 2)), RationalTime(3, 2));
  EXPECT_EQ(track->fromParameterTime(nullptr, RationalTime(3, 2)), SafeRational(3, 2));
  EXPECT_EQ(track->rationalScalar(), SafeRational(1));

  // An empty track answers an empty range at 0 and not an error. The media are then placed out of
  // order, so the start of 10 has to come from the smallest key and not from the first media
  // added.
  EXPECT_EQ(track->timeRange(), Range<OrvTime>(0, 0));
  EXPECT_EQ(track->endTime(), 0);
  placed(track, 30, 10);
  placed(track, 10, 5);
  EXPECT_EQ(track->startTime(), 10);
  EXPECT_EQ(track->endTime(), 40);
  EXPECT_EQ(track->duration(), 30);
  // The furthest end: a media of duration 0 inside the last longer one does not shorten the
  // track; one after every other media lengthens it.
  placed(track, 35, 0);
  EXPECT_EQ(track->endTime(), 40);
  EXPECT_EQ(track->duration(), 30);
  placed(track, 45, 0);
  EXPECT_EQ(track->endTime(), 45);
}

// ---- Queries and portions

using MediaPair = std::pair<Media const*, Media const*>;

// Sits beside the overload for lists that the using declaration brings in. In such a pair, the
// first media holds the time or ends there, and the second holds it or starts there. Inside a
// media both are the same; at a cut they differ; where nothing lies, both are null.
MediaPair addressesOf(Pair<std::shared_ptr<Media const>> const& pair) {
  return {pair.first.get(), pair.second.get()};
}

TEST_F(TrackTest, TellsTheMediaAtATimeAtCutsGapsAndEnds) {
  EXPECT_EQ(addressesOf(std::as_const(*track).mediaAtTime(0)), MediaPair(nullptr, nullptr));

  // Touching: A on [0, 10), B on [10, 20).
  auto const touching = newTrack();
  auto const a = placed(touching, 0, 10);
  auto const b = placed(touching, 10, 10);
  // With a gap: C on [0, 10), D on [15, 20). Late: E on [5, 10).
  auto const gapped = newTrack();
  auto const c = placed(gapped, 0, 10);
  auto const d = placed(gapped, 15, 5);
  auto const late = newTrack();
  auto const e = placed(late, 5, 5);
  // A media of duration 0 inside F on [0, 10), at 5.
  auto const inside = newTrack();
  auto const f = placed(inside, 0, 10);
  auto const z = placed(inside, 5, 0);

  struct Case {
    std::shared_ptr<Track> on;
    OrvTime t;
    MediaPair expected;
  };
  // At 10 on the touching pair the answer is A, which ends there, and B, which starts there. At 0
  // nothing ends, and at 20 nothing starts. An empty media answers for its own instant: at 5 it is
  // the second of the pair and F is not named. At 7 F must be found again, although the nearest
  // start before 7 is the empty media's.
  std::vector<Case> const cases = {
      {touching, 5, {a.get(), a.get()}},  {touching, 10, {a.get(), b.get()}},
      {touching, 20, {b.get(), nullptr}}, {touching, 25, {nullptr, nullptr}},
      {touching, 0, {nullptr, a.get()}},  {touching, -1, {nullptr, nullptr}},
      {gapped, 10, {c.get(), nullptr}},   {gapped, 12, {nullptr, nullptr}},
      {gapped, 15, {nullptr, d.get()}},   {late, 2, {nullptr, nullptr}},
      {inside, 5, {nullptr, z.get()}},    {inside, 7, {f.get(), f.get()}},
      {inside, 10, {f.get(), nullptr}},
  };
  for (Case const& test : cases) {
    SCOPED_TRACE(test.t);
    EXPECT_EQ(addressesOf(std::as_const(*test.on).mediaAtTime(test.t)), test.expected);
    // The overload for a track that is not const has its own return type, so it is checked against
    // the same table.
    Pair<std::shared_ptr<Media>> const mutableAt = test.on->mediaAtTime(test.t);
    EXPECT_EQ(MediaPair(mutableAt.first.get(), mutableAt.second.get()), test.expected);
  }
}

// Each route by which the range of a media on the track changes, with what the track then
// answers at a few times. The media M lies on [20, 30) between N on [0, 10) and P on [50, 60),
// with media of duration 0 at 15 (Y) and at 25 (Z, inside M); some routes carry M past them.
TEST_F(TrackTest, TheMediaAtATimeFollowsEveryRouteThatChangesARange) {
  using Change = std::function<void(Track & on, std::shared_ptr<Media> const& media)>;
  struct Probe {
    OrvTime t;
    char first;  // 'M', 'N', 'P', 'Y', 'Z', or '-' for none
    char second;
  };
  struct Case {
    char const* what;
    std::function<std::shared_ptr<Media>()> make;  // M, on no track, on [0, 10)
    Change change;
    Range<OrvTime> range;  // M's range after the change
    std::vector<Probe> probes;
  };
  auto const anyClip = [this] { return std::shared_ptr<Media>(clip(10)); };
  // The offset is captured by value because the returned function runs long after this call has
  // ended.
  auto const movedBy = [](OrvTime offset) {
    return
        [offset](Track& on, std::shared_ptr<Media> const& media) { on.move(media, offset, false); };
  };
  auto const startTrimmedBy = [](OrvTime offset) {
    return [offset](Track& on, std::shared_ptr<Media> const& media) {
      on.trimStart(media, offset, false);
    };
  };
  auto const endTrimmedBy = [](OrvTime offset) {
    return [offset](Track& on, std::shared_ptr<Media> const& media) {
      on.trimEnd(media, offset, false);
    };
  };
  // Where a clip of 10 ends up on [30, 40). Its old place at 20 is empty, the empty media at 25 is
  // uncovered, and 30, 35 and 40 probe the new start, the inside and the new end. Several routes
  // to the same range share this list.
  std::vector<Probe> const atThirtyToForty = {
      {20, '-', '-'}, {25, '-', 'Z'}, {30, '-', 'M'}, {35, 'M', 'M'}, {40, 'M', '-'}};
  std::vector<Case> const cases = {
      {"a move past a media of duration 0", anyClip, movedBy(10), {30, 10}, atThirtyToForty},
      {"a move back over a media of duration 0",
       anyClip,
       movedBy(-8),
       {12, 10},
       {{12, '-', 'M'}, {15, '-', 'Y'}, {18, 'M', 'M'}, {22, 'M', '-'}, {25, '-', 'Z'}}},
      {"a trim of the start",
       anyClip,
       startTrimmedBy(4),
       {24, 6},
       {{22, '-', '-'}, {24, '-', 'M'}, {25, '-', 'Z'}, {27, 'M', 'M'}, {30, 'M', '-'}}},
      {"a trim of the start that lengthens",
       anyClip,
       startTrimmedBy(-4),
       {16, 14},
       {{15, '-', 'Y'}, {16, '-', 'M'}, {18, 'M', 'M'}, {30, 'M', '-'}}},
      {"a trim of the end",
       anyClip,
       endTrimmedBy(4),
       {20, 6},
       {{22, 'M', 'M'}, {26, 'M', '-'}, {28, '-', '-'}}},
      {"a trim of the end that lengthens",
       anyClip,
       endTrimmedBy(-10),
       {20, 20},
       {{35, 'M', 'M'}, {40, 'M', '-'}}},
      {"an exact stretch",
       anyClip,
       [](Track& on, std::shared_ptr<Media> const& media) {
         on.stretch(media, SafeRational(2), false);
       },
       {20, 20},
       {{38, 'M', 'M'}, {40, 'M', '-'}}},
      {"a stretch to an end at a media of duration 0",
       anyClip,
       [](Track& on, std::shared_ptr<Media> const& media) { on.stretch(media, 0.5, false); },
       {20, 5},
       {{23, 'M', 'M'}, {25, 'M', 'Z'}, {27, '-', '-'}}},
      {"a restored state",
       anyClip,
       [](Track& on, std::shared_ptr<Media> const& media) {
         // Takes a snapshot while the clip is at 30, moves the clip back to 20, and restores. The
         // change then comes from the snapshot's range and not from an offset.
         on.move(media, 10, false);
         std::shared_ptr<MediaState> const later = media->state();
         on.move(media, -10, false);
         on.restoreMediaState(media, later);
       },
       {30, 10},
       atThirtyToForty},
      {"a move of a linked media on another track",
       anyClip,
       [this](Track& /*on*/, std::shared_ptr<Media> const& media) {
         // The edit is made on a different track, and the media on the observed track moves only
         // because it is linked. The partner is placed on [20, 30) to match, since linked edits
         // need equal ranges. The observed track must bring its lookups up to date without having
         // been called itself.
         auto const other = newTrack();
         auto const partner = placed(other, 20, 10);
         media->joinLinkGroup(partner);
         other->move(partner, 10, true);
       },
       {30, 10},
       atThirtyToForty},
      {"a trim of the end of a unified media, which trims both halves",
       [this] {
         return std::shared_ptr<Media>(std::make_shared<UnifiedMedia>(
             FakeAudioClip::create(project, Range<OrvTime>(0, 10)),
             std::make_shared<TextBox>("Box", 10, 200.0F, 100.0F, project), project, true));
       },
       endTrimmedBy(4),
       {20, 6},
       {{22, 'M', 'M'}, {26, 'M', '-'}, {28, '-', '-'}}},
      {"a move of a group",
       [this] { return std::shared_ptr<Media>(Group::create(Range<OrvTime>(0, 10), project)); },
       movedBy(10),
       {30, 10},
       atThirtyToForty},
      {"a stretch of a group",
       [this] { return std::shared_ptr<Media>(Group::create(Range<OrvTime>(0, 10), project)); },
       [](Track& on, std::shared_ptr<Media> const& media) { on.stretch(media, 2.0, false); },
       {20, 20},
       {{38, 'M', 'M'}, {40, 'M', '-'}}},
  };
  for (Case const& test : cases) {
    SCOPED_TRACE(test.what);
    auto const on = newTrack();
    // The track owns these media, so the bare addresses stay valid for as long as it lives. The
    // dash stands for no media.
    std::map<char, Media const*> const named = {{'N', placed(on, 0, 10).get()},
                                                {'Y', placed(on, 15, 0).get()},
                                                {'Z', placed(on, 25, 0).get()},
                                                {'P', placed(on, 50, 10).get()},
                                                {'-', nullptr}};
    std::shared_ptr<Media> const media = test.make();
    on->addMedia(media, 20);
    std::map<char, Media const*> names = named;
    names['M'] = media.get();

    test.change(*on, media);
    EXPECT_EQ(media->trackRange(), test.range);
    std::vector<Probe> probes = test.probes;
    // The neighbours at both ends are probed after each change too, so an update that damaged an
    // entry it had no business with would show.
    probes.push_back({5, 'N', 'N'});
    probes.push_back({55, 'P', 'P'});
    for (Probe const& probe : probes) {
      SCOPED_TRACE(probe.t);
      EXPECT_EQ(addressesOf(std::as_const(*on).mediaAtTime(probe.t)),
                MediaPair(names.at(probe.first), names.at(probe.second)));
    }
    // The media on [50, 60) stays furthest right in each of these cases, since no route carries
    // the edited media beyond 40.
    EXPECT_EQ(on->endTime(), 60);
  }
}

// A track of thousands of media edited at its front, in its middle and at its end, each edit
// moving media among many others: after each, the walk, the media at a time, the neighbours
// and the span agree with the ranges the media have.
TEST_F(TrackTest, EditsAnywhereOnALongTrackKeepEveryLookupInStep) {
  // The media are 10 long and 20 apart, so [0, 10), [20, 30) and so on up to 99980, with a gap of
  // 10 after each.
  constexpr OrvTime kMedia = 5000;
  constexpr OrvTime kSpacing = 20;
  std::vector<std::shared_ptr<FakeClip>> medias;
  // A plain ordered map kept by the test itself, edited in parallel with the track. The checks
  // compare the track with this model, so an error in the track's own store cannot confirm itself.
  std::map<OrvTime, Media const*> held;
  for (OrvTime i = 0; i < kMedia; ++i) {
    medias.push_back(placed(track, i * kSpacing, 10));
    held.emplace(i * kSpacing, medias.back().get());
  }
  // Takes `media` out of `held` and puts it back under its range's start.
  auto const follow = [&held](Media const& media, OrvTime oldStart) {
    held.erase(oldStart);
    held.emplace(media.trackRange().start, &media);
  };
  auto const check = [&] {
    std::vector<Entry> wanted;
    for (auto const& [start, media] : held) {
      wanted.emplace_back(start, media, media->trackRange());
    }
    ASSERT_EQ(layoutOf(*track), wanted);
    // Mismatches are added up and judged once at the end. One expectation per lookup would print
    // thousands of failures for a single mistake.
    int wrong = 0;
    Media const* before = nullptr;
    for (auto const& [start, media] : held) {
      Range<OrvTime> const range = media->trackRange();
      // The previous media counts as a neighbour only if it ends exactly where this one starts.
      // Across a gap, the expected neighbour is null.
      Media const* const touching =
          before != nullptr && before->trackRange().end() == start ? before : nullptr;
      // One unit past the start lies strictly inside, so the first of the pair is the media
      // itself. This needs media longer than one unit, and the shortest that the steps below
      // produce is 3.
      std::shared_ptr<Media const> const shared = track->mediaAtTime(range.start + 1).first;
      wrong += addressesOf(std::as_const(*track).mediaAtTime(start)) != MediaPair(touching, media);
      wrong += addressesOf(std::as_const(*track).mediaAtTime(range.end() - 1)) !=
               MediaPair(media, media);
      wrong += Track::leftOfMedia(shared).get() != touching;
      wrong += touching != nullptr && Track::rightOfMedia(touching->shared_from_this()) != shared;
      wrong +=
          std::as_const(*track).intersectionAtRange(Range<OrvTime>(range.end() - 1, 1)) != true;
      before = media;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(track->startTime(), held.begin()->first);
    EXPECT_EQ(track->endTime(), held.rbegin()->second->trackRange().end());
    EXPECT_EQ(track->numMedias(), static_cast<int>(held.size()));
  };
  check();

  struct Step {
    char const* what;
    std::function<void()> edit;
  };
  OrvTime const end = kMedia * kSpacing;
  std::vector<Step> const steps = {
      {"the first media moved past the last",
       [&] {
         // Goes from 0 to 100000, just past the last media, which starts at 99980. The entry
         // travels across the whole store.
         track->move(medias.front(), end, false);
         follow(*medias.front(), 0);
       }},
      {"the last media moved before the first",
       [&] {
         // 99980 less 100000 is -20, so this one ends up on [-20, -10). A start before zero is
         // valid, and the track's start time must follow it.
         track->move(medias.back(), -end, false);
         follow(*medias.back(), end - kSpacing);
       }},
      {"a media of the middle moved into the gap of a media near the front",
       [&] {
         std::shared_ptr<FakeClip> const& middle = medias[kMedia / 2];
         OrvTime const start = middle->trackRange().start;
         // The target start is 3 times 20 plus 10, which is 70. The media fills the gap between
         // [60, 70) and [80, 90) exactly and gains a neighbour on both sides. The offset is the
         // target less the present start of 50000.
         track->move(middle, 3 * kSpacing + 10 - start, false);
         follow(*middle, start);
       }},
      {"a third of the media taken off, from the front",
       [&] {
         // Starting at 1 in steps of 3, this also takes off numbers 2500 and 4999, two of the
         // media that were moved above. The model's entry is erased first, under the start the
         // media has while still placed.
         for (std::size_t i = 1; i < medias.size(); i += 3) {
           held.erase(medias[i]->trackRange().start);
           track->removeMedia(medias[i], false);
         }
       }},
      {"media placed in every gap",
       [&] {
         // The step is 140, so the starts tried are 10, 150, 290 and so on, each at the beginning
         // of a gap between the original positions. A place that is occupied, or whose start is
         // held, is passed over because placing there would throw.
         for (OrvTime start = 10; start < end; start += kSpacing * 7) {
           if (track->intersectionAtRange(Range<OrvTime>(start, 10)) || held.contains(start)) {
             continue;
           }
           held.emplace(start, placed(track, start, 10).get());
         }
       }},
      {"media stretched and trimmed at their ends, then at their starts",
       [&] {
         for (std::size_t i = 2; i < medias.size(); i += 97) {
           // Passes over media that an earlier step took off, and those without 5 free units
           // behind them, which the first trim below needs.
           if (medias[i]->parentTrack().lock() != track ||
               track->intersectionAtRange(Range<OrvTime>(medias[i]->trackRange().end(), 5))) {
             continue;
           }
           OrvTime const start = medias[i]->trackRange().start;
           // The duration goes from 10 to 15, then a scalar of 1/3 makes it 5, and trimming the
           // start by 2 leaves 3. Just the last of the three edits moves the start, so the model
           // is told once, with the start from before.
           track->trimEnd(medias[i], -5, false);
           track->stretch(medias[i], SafeRational(1, 3), false);
           track->trimStart(medias[i], 2, false);
           follow(*medias[i], start);
         }
       }},
  };
  for (Step const& step : steps) {
    SCOPED_TRACE(step.what);
    // The steps build on one another, and the whole model is compared after each, so the trace
    // names the first step that broke the agreement.
    step.edit();
    check();
  }
}

TEST_F(TrackTest, ACopyOfTheTrackOrOfItsMapKeepsItsNodesApartFromTheTrack) {
  placed(track, 0, 10);
  auto const second = placed(track, 20, 10);
  std::shared_ptr<Track> const copy = sharedClone<Track>(*track);
  // Read from the copy at the key of the second media, since the copy has its own media object to
  // be expected there later.
  std::shared_ptr<Media> const secondCopy = copy->mediaMap().at(20);
  // A copy of the map alone, without its track. It has nodes of its own but shares the media
  // pointers with the original, which the last line relies on.
  Track::MediaMap held = track->mediaMap();

  // The track and its nodes go; the copy and the map held still change (the address sanitizer
  // reports a node of the freed track).
  track.reset();
  // Adding at the end and removing at the front make the copy relink its nodes while the original
  // is gone. A link left over from the original would lead to freed memory.
  auto const later = placed(copy, 40, 10);
  copy->removeMedia(std::shared_ptr<Media>(copy->mediaMap().at(0)), false);
  held.erase(0);
  EXPECT_EQ(layoutOf(*copy),
            (std::vector<Entry>{{20, secondCopy.get(), {20, 10}}, {40, later.get(), {40, 10}}}));
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held.at(20), second);
}

TEST_F(TrackTest, FindsTheNeighboursAMediaTouchesAndTheTransitionsAmongThem) {
  // A on [0, 10), T on [10, 15), B on [15, 25), C on [30, 40).
  auto const a = placed(track, 0, 10);
  auto const transition = ImageTransition::create(5, project);
  track->addMedia(transition, 10);
  auto const b = placed(track, 15, 10);
  auto const c = placed(track, 30, 10);

  // Neighbours are media that touch, not merely the next ones in order: the gap on [25, 30)
  // separates B from C in both directions. The functions are static and take just the media, so
  // the track is reached through the media's parent.
  EXPECT_EQ(Track::leftOfMedia(a), nullptr);
  EXPECT_EQ(Track::rightOfMedia(a), transition);
  EXPECT_EQ(Track::leftOfMedia(transition), a);
  EXPECT_EQ(Track::rightOfMedia(transition), b);
  EXPECT_EQ(Track::leftOfMedia(b), transition);
  EXPECT_EQ(Track::rightOfMedia(b), nullptr);  // the gap up to C
  EXPECT_EQ(Track::leftOfMedia(c), nullptr);
  EXPECT_EQ(Track::rightOfMedia(c), nullptr);

  // A transition is answered only if the touching neighbour is one. The transition itself touches
  // two clips and so has no transition beside it.
  EXPECT_EQ(Track::rightTransition(a), transition);
  EXPECT_EQ(Track::leftTransition(b), transition);
  EXPECT_EQ(Track::leftTransition(transition), nullptr);  // A is no transition
  EXPECT_EQ(Track::rightTransition(b), nullptr);

  // A media of duration 0 inside A hides neither A nor its neighbour.
  placed(track, 4, 0);
  EXPECT_EQ(Track::rightOfMedia(a), transition);
  EXPECT_EQ(Track::leftOfMedia(transition), a);

  // A clip on no track has no parent to search, and the answer is null instead of an error.
  auto const loose = clip(10);
  EXPECT_EQ(Track::leftOfMedia(loose), nullptr);
  EXPECT_EQ(Track::rightTransition(loose), nullptr);
}

TEST_F(TrackTest, WalksItsMediaInStartOrderKeepingTheProjectReadable) {
  auto const first = placed(track, 0, 10);
  auto const second = placed(track, 20, 10);
  auto const third = placed(track, 40, 10);
  Track const& reader = *track;

  std::vector<Media const*> forward;
  for (auto it = reader.mediaBegin(); it != reader.mediaEnd(); ++it) {
    forward.push_back(it->second.get());
  }
  EXPECT_EQ(forward, (std::vector<Media const*>{first.get(), second.get(), third.get()}));
  std::vector<Media const*> backward;
  for (auto it = reader.mediaRBegin(); it != reader.mediaREnd(); ++it) {
    backward.push_back(it->second.get());
  }
  EXPECT_EQ(backward, (std::vector<Media const*>{third.get(), second.get(), first.get()}));
  EXPECT_EQ(std::distance(track->mediaBegin(), track->mediaEnd()), 3);
  EXPECT_EQ(track->mediaRBegin()->second, third);

  // The lower bound is the first media starting at or after the time and the upper bound the first
  // starting strictly after it, so 20 gives the second and the third. At 21 the lower bound has
  // moved on to the third, and beyond the last start the result equals the end iterator.
  EXPECT_EQ(reader.lower_bound(20)->second, second);
  EXPECT_EQ(reader.upper_bound(20)->second, third);
  EXPECT_EQ(reader.lower_bound(21)->second, third);
  EXPECT_EQ(reader.upper_bound(40), reader.mediaEnd());
  EXPECT_EQ(reader.numMedias(), 3);
  std::vector<Media const*> all;
  std::shared_ptr<Track::MediaList const> const medias = reader.allMedias();
  for (auto const& media : *medias) {
    all.push_back(media.get());
  }
  EXPECT_EQ(all, forward);

  {
    // A live iterator keeps the project locked for reading. Asking for the write lock on the same
    // thread then throws instead of waiting for itself.
    auto const kept = reader.lower_bound(0);
    EXPECT_THROW(ReadWriteMutex::ScopedWriteLock{*project->mutex()}, OrvantaException);
  }
  // Succeeds because the iterators and lists made above have gone out of scope or hold no lock.
  // One read lock left behind would make this line throw.
  ReadWriteMutex::ScopedWriteLock writable(*project->mutex());
}

TEST_F(TrackTest, FindsTheMediaThatShowASource) {
  int const shownTag = 0;
  int const otherTag = 0;
  auto const shown = sourceAt(shownTag);
  auto const first = std::make_shared<SourcedClip>(project, shown.get());
  auto const unrelated = std::make_shared<SourcedClip>(project, sourceAt(otherTag).get());
  auto const second = std::make_shared<SourcedClip>(project, shown.get());
  // Placed from the latest start to the earliest, so the expected order of first and second has to
  // come from the track's start order and not from the order of placing.
  track->addMedia(second, 40);
  track->addMedia(unrelated, 20);
  track->addMedia(first, 0);

  EXPECT_TRUE(track->hasInstanceOf(shown));
  EXPECT_EQ(*track->instancesOf(shown), (Track::MediaList{first, second}));
  EXPECT_FALSE(newTrack()->hasInstanceOf(shown));
  // A null source matches no media: the answers are false and an empty list, with no exception.
  EXPECT_FALSE(track->hasInstanceOf(nullptr));
  EXPECT_TRUE(track->instancesOf(nullptr)->empty());
}

TEST_F(TrackTest, CutsItsMediaToARange) {
  auto const first = placed(track, 0, 10);
  auto const second = placed(track, 10, 10);
  placed(track, 30, 10);

  EXPECT_EQ(track->mediaSubSection(Range<OrvTime>(20, 10))->size(), 0u);  // the gap, touching both
  // The range is [5, 15). It takes the second half of the media on [0, 10) and the first half of
  // the one on [10, 20), and each part is given in track time: [5, 10) and [10, 15).
  auto const section = track->mediaSubSection(Range<OrvTime>(5, 10));
  ASSERT_EQ(section->size(), 2u);
  EXPECT_EQ(section->at(0).first, first);
  EXPECT_EQ(section->at(0).second, Range<OrvTime>(5, 5));
  EXPECT_EQ(section->at(1).first, second);
  EXPECT_EQ(section->at(1).second, Range<OrvTime>(10, 5));
  EXPECT_EQ(track->subSection(Range<OrvTime>(5, 10))->size(), 2u);
}

// A media on [0, 100) whose group "fade" fades in over its first 10 units and out over its last
// 20, placed on the fixture's track.
class PortionTest : public TrackTest {
 protected:
  // Gives the clip a left edge on [0, 10) and a right edge on [80, 100). The modifications go in
  // under a group name first, and the length is then set for that name. The cases below cut around
  // these boundaries by a single unit.
  PortionTest() {
    faded->addLeftEdgeModification("fade", EdgeModification(faded->opacity(), FadeInFunc()));
    faded->setLeftEdgeModificationLength("fade", SafeRational(10));
    faded->addRightEdgeModification("fade", EdgeModification(faded->opacity(), FadeOutFunc()));
    faded->setRightEdgeModificationLength("fade", SafeRational(20));
    track->addMedia(faded, 0);
  }

  std::shared_ptr<FakeClip> faded = clip(100);
};

TEST_F(PortionTest, KeepsAnEdgeModificationOnlyWhenTheRangeHoldsTheWholeEdge) {
  struct Case {
    Range<OrvTime> range;
    OrvTime leftKept;   // 0: emptied
    OrvTime rightKept;  // 0: emptied
  };
  // Ranges are a start and a duration. [0, 10) holds exactly the left edge and keeps it, while [0,
  // 9) loses its last unit and [1, 51) its first. On the right, [80, 100) keeps the edge, but [81,
  // 100) starts one unit late and [50, 99) stops one unit early. A range wider than the clip keeps
  // both edges.
  std::vector<Case> const cases = {
      {{0, 100}, 10, 20}, {{0, 10}, 10, 0}, {{1, 50}, 0, 0},  {{0, 9}, 0, 0},
      {{80, 20}, 0, 20},  {{81, 19}, 0, 0}, {{50, 49}, 0, 0}, {{-5, 200}, 10, 20},
  };
  for (Case const& test : cases) {
    SCOPED_TRACE(::testing::Message() << test.range);
    Track::CopyMap copies;
    std::shared_ptr<Track> const portion = track->copyPortion(test.range, &copies);

    ASSERT_EQ(portion->numMedias(), 1);
    std::shared_ptr<Media> const copy = portion->mediaMap().begin()->second;
    EXPECT_EQ(copies, (Track::CopyMap{{faded, copy}}));
    // The copy covers just the shared part at its original position and is not shifted to 0. A
    // range of [-5, 195) therefore gives the whole [0, 100).
    EXPECT_EQ(copy->trackRange(), faded->trackRange().intersection(test.range));
    EXPECT_EQ(copy->leftEdgeModificationLength("fade"), SafeRational(test.leftKept));
    EXPECT_EQ(copy->leftEdgeModifications("fade").size(), test.leftKept > 0 ? 1u : 0u);
    EXPECT_EQ(copy->rightEdgeModificationLength("fade"), SafeRational(test.rightKept));
    EXPECT_EQ(copy->rightEdgeModifications("fade").size(), test.rightKept > 0 ? 1u : 0u);
  }
  // The media copied keeps its own.
  EXPECT_EQ(faded->trackRange(), Range<OrvTime>(0, 100));
  EXPECT_EQ(faded->leftEdgeModifications("fade").size(), 1u);
  EXPECT_EQ(faded->rightEdgeModificationLength("fade"), SafeRational(20));
}

TEST_F(PortionTest, ARangeCopyIsATrackOfTheSameKindWithEachMediaCut) {
  track->identAttribute()->setValue("Narration");
  track->addEffect(std::make_shared<FakeEffect>("Glow", project));
  auto const second = placed(track, 120, 30);
  placed(track, 200, 10);

  Track::CopyMap copies;
  // The range is [90, 140): the faded clip is cut to [90, 100), the one on [120, 150) to [120,
  // 140), and the one at 200 is left out of both the copy and the map.
  std::shared_ptr<Track> const portion = track->copyPortion(Range<OrvTime>(90, 50), &copies);

  EXPECT_NE(std::dynamic_pointer_cast<GenericTrack>(portion), nullptr);
  EXPECT_EQ(portion->identAttribute()->value(), "Narration");
  EXPECT_EQ(portion->numEffects(), 1);
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(layoutOf(*portion),
            (std::vector<Entry>{{90, copies.at(faded).get(), Range<OrvTime>(90, 10)},
                                {120, copies.at(second).get(), Range<OrvTime>(120, 20)}}));
  EXPECT_EQ(copies.at(second)->parentTrack().lock(), portion);
  // [100, 120) touches the end of one media and the start of the next but overlaps neither, so the
  // copy is empty. The map of copies is optional, and null is accepted.
  EXPECT_TRUE(track->copyPortion(Range<OrvTime>(100, 20), nullptr)->mediaMap().empty());
}

TEST_F(PortionTest, AListCopyHoldsUncutCopiesAndStopsAtTheFirstRefusal) {
  // The temporary track is destroyed here, but the media keeps its range [150, 160). A list copy
  // takes such a media too, since it goes by the media's own range and not by which track holds
  // it.
  auto const elsewhere = placed(newTrack(), 150, 10);
  Track::CopyMap copies{{elsewhere, nullptr}};

  std::shared_ptr<Track> const portion = track->copyPortion({elsewhere, faded}, &copies);

  ASSERT_EQ(copies.size(), 2u);
  EXPECT_NE(copies.at(elsewhere), nullptr);  // the entry given is replaced
  // The list names the later media first, yet the copy is ordered by start. Nothing is cut, so the
  // edge length below survives whole.
  EXPECT_EQ(layoutOf(*portion),
            (std::vector<Entry>{{0, copies.at(faded).get(), Range<OrvTime>(0, 100)},
                                {150, copies.at(elsewhere).get(), Range<OrvTime>(150, 10)}}));
  EXPECT_EQ(copies.at(faded)->leftEdgeModificationLength("fade"), SafeRational(10));

  // Two media that overlap cannot share the copy.
  auto const overlapping = placed(newTrack(), 50, 10);
  Track::CopyMap partial;
  // The first copy covers [0, 100), so the second on [50, 60) collides with it. The map holds just
  // the copy that was placed before the refusal, and a caller must expect such a partly filled map
  // when this throws.
  EXPECT_THROW(track->copyPortion({faded, overlapping}, &partial), CollisionException);
  EXPECT_EQ(partial.size(), 1u);
  EXPECT_TRUE(partial.contains(faded));
}

// A group lies inside the mixer of every group that holds it, at any depth, and inside a unified
// media whose half it is: no track there takes it, and the group is left as it was, written as
// before.
TEST_F(TrackTest, RefusesAGroupAnywhereInsideItself) {
  // Builds the nest from the outside in: the outer group's track holds the inner group, whose own
  // track is the deepest place to try. The inner group is placed while both groups are otherwise
  // empty.
  auto const outer = Group::create(Range<OrvTime>(0, 100), project);
  auto const own = outer->mixer()->newTrack<GenericTrack>(-1);
  auto const inner = Group::create(Range<OrvTime>(0, 100), project);
  own->addMedia(inner, 0);
  auto const innermost = inner->mixer()->newTrack<GenericTrack>(-1);
  // A unified media whose sound is a group.
  auto const sound = Group::create(Range<OrvTime>(0, 100), project);
  auto const soundTrack = sound->mixer()->newTrack<GenericTrack>(-1);
  auto const unified = std::make_shared<UnifiedMedia>(
      sound, std::make_shared<TextBox>("Box", 100, 200.0F, 100.0F, project), project, true);

  struct Case {
    char const* what;
    std::shared_ptr<Media> media;
    std::shared_ptr<Track> track;
  };
  std::vector<Case> const cases = {
      {"a track of its own mixer", outer, own},
      {"a track of a group it holds", outer, innermost},
      {"a track of its half's own mixer", unified, soundTrack},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    std::string const before = writeXml(*c.media);
    int const held = c.track->numMedias();
    // At 500 the tracks are free, as the groups placed on them end at 100, so the refusal cannot
    // be a collision. The written form is compared too, because a check that came after part of
    // the placement could leave changes the range does not show.
    EXPECT_EQ(exactRefusal<OrvantaException>([&] { c.track->addMedia(c.media, 500); }),
              "a group cannot contain itself");
    EXPECT_EQ(c.track->numMedias(), held);
    EXPECT_TRUE(c.media->parentTrack().expired());
    EXPECT_EQ(writeXml(*c.media), before);
  }

  // A copy is another group: it may go inside the one it was copied from.
  auto const copy = sharedClone<Media>(*outer);
  innermost->addMedia(copy, 0);
  EXPECT_EQ(copy->parentTrack().lock(), innermost);
  // Writing walks down through the nested groups. That it finishes shows the nest has a bottom
  // even with a copy of the outer group inside it.
  EXPECT_FALSE(writeXml(*outer).empty());
}

// A track refuses a media that would stand deeper than the nesting limit, whether the depth lies
// inside the media or above the track, and a unified media counts as a level; the media is left
// unplaced and the track as it was. At the limit, it takes it.
TEST_F(TrackTest, RefusesGroupsNestedPastTheLimit) {
  auto const atLimit = nestedGroups(project, kMaxGroupNesting);
  // Accepting this chain proves that the limit itself is allowed, so the refusals below are about
  // one level more.
  GenericTrack::create(project)->addMedia(atLimit.outermost, 0);
  auto const deepest = atLimit.innermost->mixer()->newTrack<GenericTrack>(-1);
  placed(deepest, 0, 10);  // a media that holds none adds no level
  // Alone, this chain stands exactly at the limit. Inside another group it would be one level too
  // deep, so here the excess lies within the media being placed, while for the group put on the
  // deepest track it lies above the track.
  auto const another = nestedGroups(project, kMaxGroupNesting);
  // One group fewer than the limit, since the unified media around it counts as a level. Together
  // they reach the limit, and inside a further group they pass it.
  auto const sound = nestedGroups(project, kMaxGroupNesting - 1);
  auto const unified = std::make_shared<UnifiedMedia>(
      sound.outermost, std::make_shared<TextBox>("Box", 100, 200.0F, 100.0F, project), project,
      true);
  auto const holder = Group::create(Range<OrvTime>(0, 100), project);
  auto const inHolder = holder->mixer()->newTrack<GenericTrack>(-1);

  struct Case {
    char const* what;
    std::shared_ptr<Media> media;
    std::shared_ptr<Track> track;
  };
  std::vector<Case> const cases = {
      {"a chain at the limit, in a group", another.outermost, inHolder},
      {"a group below the deepest level", Group::create(Range<OrvTime>(0, 100), project), deepest},
      {"a unified media of a chain, in a group", unified, inHolder},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    std::string const before = writeXml(*c.media);
    int const held = c.track->numMedias();
    EXPECT_EQ(exactRefusal<OrvantaException>([&] { c.track->addMedia(c.media, 500); }),
              "groups nested too deeply");
    EXPECT_EQ(c.track->numMedias(), held);
    EXPECT_TRUE(c.media->parentTrack().expired());
    EXPECT_EQ(writeXml(*c.media), before);
  }
  // The unified media alone stands at the limit.
  auto const free = GenericTrack::create(project);
  free->addMedia(unified, 0);
  EXPECT_EQ(unified->parentTrack().lock(), free);
}

// ---- No route changes a placed media's range around its track

// Whether a caller may make any change of place or timing on a `T` directly.
template <typename T>
constexpr bool editableDirectly() {
  using State = std::shared_ptr<MediaState>;
  // Each of these expressions is true only if the call would compile for an outside caller, so a
  // private or protected member counts as absent. Nothing is called. The type must be a template
  // parameter: with a fixed type, a missing member would be a compile error and not false.
  bool const moves = requires(T & m) {
    m.move(OrvTime());
  };
  bool const trimsStart = requires(T & m) {
    m.trimStart(OrvTime());
  };
  bool const trimsEnd = requires(T & m) {
    m.trimEnd(OrvTime());
  };
  bool const setsStart = requires(T & m) {
    m.setTrackStart(OrvTime());
  };
  bool const stretches = requires(T & m) {
    m.stretch(2.0);
  };
  bool const stretchesExactly = requires(T & m) {
    m.rationalStretch(SafeRational(2));
  };
  bool const restores = requires(T & m, State const& state) {
    m.restoreState(state);
  };
  bool const setsTrack = requires(T & m) {
    m.setParentTrack(std::weak_ptr<Track>());
  };
  return moves || trimsStart || trimsEnd || setsStart || stretches || stretchesExactly ||
         restores || setsTrack;
}

// Checked when the file is compiled. Making one of these operations public on a media kind listed
// here breaks the build, instead of quietly opening a way to change a media while its track keeps
// the old range.
static_assert(!editableDirectly<Media>());
static_assert(!editableDirectly<TextBox>());
static_assert(!editableDirectly<AudioMedia>());
static_assert(!editableDirectly<VisualMedia>());
static_assert(!editableDirectly<UnifiedMedia>());
static_assert(!editableDirectly<Group>());
static_assert(!editableDirectly<FakeClip>());

// Whether a caller may edit through a `T`'s exact editor, which writes the media's own state (a
// still's running sum of start trims) on a start trim and on a restore.
template <typename T>
constexpr bool editsThroughItsExactEditor() {
  // Asks through a media that is not const, the most permissive way to reach the editor. If the
  // editor it hands out has no such callable function, the answer is false.
  bool const trims = requires(T & m, Range<OrvTime> track, Range<SafeRational> range) {
    m.rationalMediaEditor()->trimStart(OrvTime(), &track, &range);
  };
  bool const restores = requires(T & m, Range<OrvTime> track, Range<SafeRational> range,
                                 SafeRational value, std::shared_ptr<MediaState> const& state) {
    m.rationalMediaEditor()->restoreState(&track, &range, &value, &value, &value, state);
  };
  return trims || restores;
}

// A class a host derives from a file binding, which asks whether it may fit any media to a source
// track: the fit edits without a track's checks and reports nothing.
template <typename Binding>
struct BindingHeir : Binding {
  // Deriving from the binding matters: a derived class can also reach protected members, so this
  // is false only if the function is closed to heirs and not merely to outside callers.
  static constexpr bool kFitsAnyMedia = requires(MediaImpl & media, Range<OrvTime> const& range) {
    BindingHeir::fitToTrack(media, range);
  };
};

// A project holding placed media of every kind a route could reach around its track, each placed
// by an executed command: two boxes on the pictures track, a unified media of a loaded file's
// sound and picture on a generic track (the halves shared, so the host keeps them), a group
// holding a box on another generic track, and a box and a sound linked to each other on the
// overlays and sounds tracks.
struct PlacedScene {
  PlacedScene() {
    // The loader must know the file before the project loads it. 300 over 30 and 480000 over 48000
    // both come to 10, so the picture and the sound run equally long and can be halves of one
    // unified media.
    loader.setFile("clip.avi", {Rect<int>(0, 0, 640, 480),
                                {testing::videoTrackStats(Range<long long>(0, 300), 30),
                                 testing::audioTrackStats(Range<long long>(0, 480000), 48000)}});
    auto const& project = scene.project;
    clips = project->newTrack(project->newMixer("clips"), -1);
    groups = project->newTrack(project->newMixer("groups"), -1);
    std::shared_ptr<Source const> const source = project->loadSource("clip.avi");
    // Copies are placed, not the media the source itself holds. Track 0 is the picture and track 1
    // the sound, in the order the file was described. A media of the wrong kind would give a null
    // pointer here.
    audio = std::dynamic_pointer_cast<AudioMedia>(sharedClone(source->mediaForTrackNumber(1)));
    visual = std::dynamic_pointer_cast<VisualMedia>(sharedClone(source->mediaForTrackNumber(0)));
    unified = std::make_shared<UnifiedMedia>(audio, visual, project, true);
    group = Group::create(Range<OrvTime>(0, 100), project);
    inner = scene.box(50);
    group->mixer()->newTrack<GenericTrack>(-1)->addMedia(inner, 10);
    // Taken after the tracks, the source and the contents of the group are ready, but before the
    // first command. The commands below consist of placements alone, so undoing them should lead
    // back to exactly this text.
    blank = scene.document();

    first = scene.placedBox(scene.pictures, 0, 100);
    second = scene.placedBox(scene.pictures, 200, 100);
    project->execute(AddMediaCmd::create(clips, unified, 0));
    project->execute(AddMediaCmd::create(groups, group, 0));
    linkedBox = scene.placedBox(scene.overlays, 400, 100);
    linkedSound = scene.placedSound(scene.sounds, 400, 100);
    // Linked once both are placed on [400, 500), so the pair starts with equal ranges.
    linkedSound->joinLinkGroup(linkedBox);
  }

  // Each placed media with the track it lies on.
  std::vector<std::pair<std::shared_ptr<Media const>, std::shared_ptr<Track const>>> placed()
      const {
    return {{first, scene.pictures},
            {second, scene.pictures},
            {unified, clips},
            {group, groups},
            {inner, inner->parentTrack().lock()},
            {linkedBox, scene.overlays},
            {linkedSound, scene.sounds}};
  }

  // The order of these members matters: the loader exists before it is registered, and both are
  // there before the scene that creates the project. Destruction runs the other way, so the
  // project goes before the loader it may use.
  testing::ScriptedStatsLoader loader;
  testing::ScopedStatsLoaders loaders{&loader};
  CommandScene scene;
  std::shared_ptr<Track> clips;
  std::shared_ptr<Track> groups;
  std::shared_ptr<AudioMedia> audio;
  std::shared_ptr<VisualMedia> visual;
  std::shared_ptr<UnifiedMedia> unified;
  std::shared_ptr<Group> group;
  std::shared_ptr<TextBox> inner;
  std::shared_ptr<TextBox> first;
  std::shared_ptr<TextBox> second;
  std::shared_ptr<TextBox> linkedBox;
  std::shared_ptr<AudioTransition> linkedSound;
  // The document before anything was placed.
  std::string blank;
};

// A half put in the place of the unified media's sound by `accessInternals`.
void swapSound(UnifiedMedia& unified, std::shared_ptr<AudioMedia> const& sound) {
  // The callback gets references to the unified media's own pointers, so assigning replaces the
  // half. The check on what was put in follows the callback, and a refusal reaches the caller as
  // an exception, with the former half back in place.
  unified.accessInternals(
      [&](std::shared_ptr<AudioMedia>& audio, std::shared_ptr<VisualMedia>&) { audio = sound; });
}

// Every route that could change a placed media's range without its track is refused before
// anything changes: the track still finds each media at its start, the document is as it was, and
// the media can still be taken off by a command and every placement undone and redone.
TEST(PlacedMediaRoutes, NoRouteChangesAPlacedMediaAroundItsTrack) {
  constexpr char const* kParented = "trying to edit parented media like a parentless media";
  constexpr char const* kPartOfPlaced =
      "trying to edit a part of a placed media like a parentless media";
  constexpr char const* kHalfOnTrack = "a half of a unified media cannot lie on a track";
  struct Route {
    char const* name;
    std::function<void(PlacedScene&)> attempt;
    char const* refusal;
    // The placed media the route aimed at, which a command then takes off.
    std::function<std::shared_ptr<Media const>(PlacedScene const&)> target;
  };
  auto const unifiedTarget = [](PlacedScene const& s) -> std::shared_ptr<Media const> {
    return s.unified;
  };
  // Several swapped halves break more than one rule, which fixes the order of the checks. The
  // sound of another project is also 100 long, like the one refused for its length, yet the
  // project is named. In the same way, the sound lying on a track is refused for that reason
  // before its range is looked at.
  std::vector<Route> const routes = {
      {"a placed box edited as a media on no track",
       [](PlacedScene& s) { ParentlessMediaEditor(s.second).move(-150); }, kParented,
       [](PlacedScene const& s) -> std::shared_ptr<Media const> { return s.second; }},
      {"a half the host kept, moved on its own",
       [](PlacedScene& s) { ParentlessMediaEditor(s.audio).move(-150); }, kPartOfPlaced,
       unifiedTarget},
      {"a half the host kept, restored on its own",
       [](PlacedScene& s) {
         ParentlessMediaEditor(s.visual).restoreState(s.visual->defaultState());
       },
       kPartOfPlaced, unifiedTarget},
      {"a half moved while the unified media hands it out",
       [](PlacedScene& s) {
         // The edit is made from inside the callback, while the half is being handed out. The half
         // must still count as part of a placed media at that moment.
         s.unified->accessInternals(
             [](std::shared_ptr<AudioMedia>& audio, std::shared_ptr<VisualMedia>&) {
               ParentlessMediaEditor(audio).trimEnd(10);
             });
       },
       kPartOfPlaced, unifiedTarget},
      {"a shorter half swapped in",
       [](PlacedScene& s) { swapSound(*s.unified, AudioTransition::create(100, s.scene.project)); },
       "a half swapped into a placed unified media must keep its track range", unifiedTarget},
      {"a half of another project swapped in",
       [](PlacedScene& s) {
         auto const elsewhere = std::make_shared<FakeProject>();
         swapSound(*s.unified, AudioTransition::create(100, elsewhere));
       },
       "media doesn't belong to project", unifiedTarget},
      {"a half holding a box of another project swapped in",
       [](PlacedScene& s) {
         auto const elsewhere = std::make_shared<FakeProject>();
         auto const holding = Group::create(Range<OrvTime>(0, 100), s.scene.project);
         holding->mixer()->newTrack<GenericTrack>(-1)->addMedia(
             std::make_shared<TextBox>("Theirs", 50, 200.0F, 100.0F, elsewhere), 0);
         swapSound(*s.unified, holding);
       },
       "media doesn't belong to project", unifiedTarget},
      {"a half of a file the project has not loaded swapped in",
       [](PlacedScene& s) {
         swapSound(*s.unified,
                   std::make_shared<AMFile>(Range<OrvTime>(0, 100), 48000, 16, s.scene.project,
                                            "elsewhere.wav", 1000, 0, 1, 0));
       },
       "attempting to add a media whose source doesn't belong to the project", unifiedTarget},
      {"a placed sound swapped in", [](PlacedScene& s) { swapSound(*s.unified, s.linkedSound); },
       kHalfOnTrack, unifiedTarget},
      {"the unified media swapped in as its own half",
       [](PlacedScene& s) { swapSound(*s.unified, s.unified); }, kHalfOnTrack, unifiedTarget},
      {"a half of another unified media swapped in",
       [](PlacedScene& s) {
         auto const other = std::make_shared<UnifiedMedia>(
             AudioTransition::create(10, s.scene.project), s.scene.box(10), s.scene.project, true);
         std::shared_ptr<AudioMedia> otherSound;
         // Copies out the pointer to the other media's half and leaves it where it is, so the
         // sound still belongs to the other unified media when the swap is tried. That media stays
         // alive until the attempt is over.
         other->accessInternals([&](std::shared_ptr<AudioMedia>& audio,
                                    std::shared_ptr<VisualMedia>&) { otherSound = audio; });
         swapSound(*s.unified, otherSound);
       },
       "a half of a unified media cannot be a half of another", unifiedTarget},
      {"a half the host kept, shared by a new unified media",
       [](PlacedScene& s) { UnifiedMedia(s.audio, s.scene.box(10), s.scene.project, true); },
       "a half of a unified media cannot be a half of another", unifiedTarget},
      {"a half the host kept, trimmed by a command as a media on no track",
       [](PlacedScene& s) { s.scene.project->execute(TrimStartCmd::create(nullptr, s.audio, 10)); },
       kPartOfPlaced, unifiedTarget},
      {"a half the host kept, its timing restored by the project",
       [](PlacedScene& s) {
         ProjectWriter::Claim const writer;
         s.scene.project->restoreMediaState(s.audio, s.audio->defaultState());
       },
       kPartOfPlaced, unifiedTarget},
      {"a half the host kept, placed on a track by a command",
       [](PlacedScene& s) {
         s.scene.project->execute(AddMediaCmd::create(s.scene.sounds, s.audio, 900));
       },
       kHalfOnTrack, unifiedTarget},
      {"a media inside a group edited as a media on no track",
       [](PlacedScene& s) { ParentlessMediaEditor(s.inner).move(30); }, kParented,
       [](PlacedScene const& s) -> std::shared_ptr<Media const> { return s.group; }},
      {"a placed group stretched as a media on no track",
       [](PlacedScene& s) { ParentlessMediaEditor(s.group).stretch(3.0); }, kParented,
       [](PlacedScene const& s) -> std::shared_ptr<Media const> { return s.group; }},
      {"one half of a linked pair edited as a media on no track",
       [](PlacedScene& s) { ParentlessMediaEditor(s.linkedSound).setTrackStart(0); }, kParented,
       [](PlacedScene const& s) -> std::shared_ptr<Media const> { return s.linkedBox; }},
  };
  for (Route const& route : routes) {
    SCOPED_TRACE(route.name);
    // Builds a new scene for each route, so that damage done by one attempt cannot hide or cause a
    // failure in the next.
    PlacedScene s;
    std::string const before = s.scene.document();
    EXPECT_EQ(messageOf([&] { route.attempt(s); }), route.refusal);

    EXPECT_EQ(s.scene.document(), before);
    for (auto const& [media, track] : s.placed()) {
      EXPECT_TRUE(track->hasMedia(media));
      // Asks by time as well as by media. The second of the pair is the one starting at that time,
      // so a media whose range had changed without its entry would not be found here.
      EXPECT_EQ(track->mediaAtTime(media->trackRange().start).second, media);
    }
    // Reads the halves back through a callback that takes pointers to const, and copies them out.
    // The checks after it show that the same objects are still the halves and that the sound still
    // names the unified media as its enclosing media and its time converter.
    auto const [audio, visual] = [&] {
      std::pair<std::shared_ptr<AudioMedia const>, std::shared_ptr<VisualMedia const>> halves;
      s.unified->accessInternals([&](std::shared_ptr<AudioMedia const> const& a,
                                     std::shared_ptr<VisualMedia const> const& v) {
        halves = {a, v};
      });
      return halves;
    }();
    EXPECT_EQ(audio, s.audio);
    EXPECT_EQ(visual, s.visual);
    EXPECT_EQ(s.audio->enclosingMedia(), s.unified.get());
    EXPECT_EQ(s.audio->timeConverterParent(), static_cast<EffectTimeConverter*>(s.unified.get()));

    std::shared_ptr<Media const> const target = route.target(s);
    // A media whose range had drifted from the track's entry could not be found to be removed, so
    // a command that removes it and can be reversed is the practical proof that both agree.
    s.scene.expectRoundTrip(RemoveMediaCmd<Media>::create(target->parentTrack().lock(), target));
    // Unwinds the removal if it is still in the history, and then the scene's own placements, down
    // to the document taken before the first command.
    while (s.scene.undoCount() != 0) {
      s.scene.project->undo();
    }
    EXPECT_EQ(s.scene.document(), s.blank);
  }
}

// Nothing but the media's own edits, which its track makes, edits a placed media's timing through
// its editors, and a file binding fits only the fresh copies it makes: a host asks the editors'
// checks and limits, and works an edit out with the double editor on ranges of its own, and the
// document and the history stay as they were.
TEST(PlacedMediaRoutes, NoEditorOrFileBindingEditsAPlacedMediaOutsideTheHistory) {
  // Covers boxes, file media, the shared implementation classes and the fake clip, so the exact
  // editor gives no way in at these levels of the hierarchy.
  EXPECT_FALSE(editsThroughItsExactEditor<TextBox>());
  EXPECT_FALSE(editsThroughItsExactEditor<IMFile>());
  EXPECT_FALSE(editsThroughItsExactEditor<AMFile>());
  EXPECT_FALSE(editsThroughItsExactEditor<MediaImpl>());
  EXPECT_FALSE(editsThroughItsExactEditor<MediaEditing>());
  EXPECT_FALSE(editsThroughItsExactEditor<FakeClip>());
  EXPECT_FALSE(BindingHeir<AbstractFileMedia>::kFitsAnyMedia);
  EXPECT_FALSE(BindingHeir<FileMedia<IMFile>>::kFitsAnyMedia);

  PlacedScene s;
  std::string const before = s.scene.document();
  std::size_t const entries = s.scene.undoCount();
  TextBox const& box = *s.second;
  EXPECT_TRUE(
      box.rationalMediaEditor()->validTrimStart(-30, box.trackRange(), box.rationalMediaRange()));
  // Copies of the box's ranges. The double editor works on the ranges it is given, so it can be
  // used for working out an edit without making one.
  Range<OrvTime> track = box.trackRange();
  Range<double> range = box.mediaRange();
  s.second->mediaEditor()->trimStart(-30, &track, &range);
  // The box lies on [200, 300). Lengthening its start by 30 gives a start of 170 and a duration of
  // 130 in the local copy, while the document and the number of undo entries stay the same.
  EXPECT_EQ(track, Range<OrvTime>(170, 130));
  EXPECT_EQ(s.scene.document(), before);
  EXPECT_EQ(s.scene.undoCount(), entries);
}

// The halves of `unified`, to read.
std::pair<std::shared_ptr<AudioMedia const>, std::shared_ptr<VisualMedia const>> halvesOf(
    UnifiedMedia const& unified) {
  std::pair<std::shared_ptr<AudioMedia const>, std::shared_ptr<VisualMedia const>> halves;
  // The pointers are copied into the pair, so the halves can be read after the callback has
  // returned. Their types are const, so a caller cannot edit a half through them.
  unified.accessInternals([&](std::shared_ptr<AudioMedia const> const& audio,
                              std::shared_ptr<VisualMedia const> const& visual) {
    halves = {audio, visual};
  });
  return halves;
}

// Whether the halves of `unified` start at different times.
bool halvesStartApart(UnifiedMedia const& unified) {
  auto const [audio, visual] = halvesOf(unified);
  return audio->trackRange().start != visual->trackRange().start;
}

// Placing a unified media puts both its halves at its start, so one whose halves start apart
// grows as it is placed. Whatever route places it, the track stores it at the range it then has:
// the lookups find it up to its end, a media over its end is refused, and undoing everything
// gives the document back.
TEST(PlacedMediaRoutes, AUnifiedMediaWhoseHalvesStartApartIsStoredAtTheRangeItIsPlacedAt) {
  struct Route {
    char const* name;
    // Places, by a command or its undo, a unified media whose halves start apart on `s.clips`,
    // and answers it.
    std::function<std::shared_ptr<UnifiedMedia>(PlacedScene&)> place;
  };
  std::vector<Route> const routes = {
      {"made of halves that start apart, then placed",
       [](PlacedScene& s) {
         auto const picture = s.scene.box(100);
         // The picture now covers [30, 130) and the sound [0, 100). Off the track, the unified
         // media has just the shared 70 units as its range. Once both halves are set to the same
         // start, it is 100 long. A track that stored the earlier length would be 30 short.
         ParentlessMediaEditor(picture).move(30);
         auto const media = std::make_shared<UnifiedMedia>(
             AudioTransition::create(100, s.scene.project), picture, s.scene.project, true);
         EXPECT_TRUE(halvesStartApart(*media));
         // Leaves 100 units after the scene's own unified media, so the placement cannot collide
         // whatever start the halves had before.
         OrvTime const after = s.unified->trackRange().end() + 100;
         EXPECT_TRUE(s.scene.project->execute(AddMediaCmd::create(s.clips, media, after)));
         return media;
       }},
      {"rebuilt on a source whose picture starts later, then placed",
       [](PlacedScene& s) {
         // The same file layout, except that the picture begins at 30 and not at 0. Rebuilding the
         // media on this source makes its halves start apart without a direct edit.
         s.loader.setFile("later.avi",
                          {Rect<int>(0, 0, 640, 480),
                           {testing::videoTrackStats(Range<long long>(30, 300), 30),
                            testing::audioTrackStats(Range<long long>(0, 480000), 48000)}});
         auto const load = LoadSourceCmd::create("later.avi");
         EXPECT_TRUE(s.scene.project->execute(load));
         // The shared pointer takes over the bare pointer that the clone call returns. The second
         // half of the cloning follows, because it is given the shared pointer.
         std::shared_ptr<UnifiedMedia> const media(s.unified->cloneWithSource(load->source()));
         s.unified->setupSharedClone(media);
         EXPECT_TRUE(halvesStartApart(*media));
         OrvTime const after = s.unified->trackRange().end() + 100;
         EXPECT_TRUE(s.scene.project->execute(AddMediaCmd::create(s.clips, media, after)));
         return media;
       }},
      {"taken off, a half put in that starts later, then the removal undone",
       [](PlacedScene& s) {
         // Must come before the swap: a placed unified media refuses a half with a different
         // range, while one on no track takes it. Undoing the removal then places a media that is
         // no longer as it was when it was taken off.
         s.scene.project->execute(RemoveMediaCmd<Media>::create(s.clips, s.unified));
         auto const later = sharedClone<AudioMedia>(*s.audio);
         ParentlessMediaEditor(later).move(30);
         swapSound(*s.unified, later);
         EXPECT_TRUE(halvesStartApart(*s.unified));
         s.scene.project->undo();
         return s.unified;
       }},
  };
  for (Route const& route : routes) {
    SCOPED_TRACE(route.name);
    PlacedScene s;
    std::shared_ptr<UnifiedMedia> const media = route.place(s);
    ASSERT_TRUE(s.clips->hasMedia(media));
    EXPECT_FALSE(halvesStartApart(*media));
    Range<OrvTime> const range = media->trackRange();
    EXPECT_EQ(range.start, halvesOf(*media).first->trackRange().start);
    EXPECT_EQ(range.duration, halvesOf(*media).first->trackRange().duration);
    // Compares the range kept in the track's own entry with the range the media reports. The two
    // differ if the track recorded the range before the halves were aligned.
    EXPECT_EQ(s.clips->mediaMap().find(range.start).range(), range);
    // The last unit is the part a range stored too short would lose. The box tried below covers
    // the final 5 units for the same reason: with a short entry it would be accepted and overlap
    // the media.
    EXPECT_EQ(s.clips->mediaAtTime(range.end() - 1).first, media);
    EXPECT_EQ(s.clips->endTime(), range.end());
    s.scene.expectRefusal<CollisionException>(
        AddMediaCmd::create(s.clips, s.scene.box(10), range.end() - 5), "Collision exception.");

    while (s.scene.undoCount() != 0) {
      s.scene.project->undo();
    }
    EXPECT_EQ(s.scene.document(), s.blank);
  }
}

// The type and message of what `action` throws; empty, with a failure, when it throws nothing.
std::optional<std::pair<std::type_index, std::string>> thrownTypeAndMessage(
    std::function<void()> const& action) {
  // typeid on the caught reference gives the actual type thrown, not the base class, so the
  // comparison is exact and a more general or a derived exception does not pass for the expected
  // one.
  try {
    action();
  } catch (std::exception const& thrown) {
    return std::pair<std::type_index, std::string>(typeid(thrown), thrown.what());
  }
  ADD_FAILURE() << "no exception";
  return std::nullopt;
}

// A copy of `state` of the same kind with the track range `range`.
template <typename State>
std::shared_ptr<MediaState> forged(std::shared_ptr<MediaState> const& state,
                                   Range<OrvTime> const& range) {
  // Copies the state and leaves the original alone. A state of another kind makes the cast throw,
  // so a group's state has to be forged as a group state. Just the track range changes, and the
  // media range no longer has to fit it.
  auto copy = std::make_shared<State>(dynamic_cast<State const&>(*state));
  copy->setTrackRange(range);
  return copy;
}

// A copy of the plain snapshot `state` with the track range `range` and the media range that keeps
// its scalar, so that the media's source takes it.
std::shared_ptr<MediaState> refitted(std::shared_ptr<MediaState> const& state,
                                     Range<OrvTime> const& range) {
  auto copy = std::make_shared<MediaState>(*state);
  copy->setTrackRange(range);
  Range<SafeRational> media = copy->mediaRange();
  // Track length divided by the scalar is the length of source needed. With a scalar of 2, a track
  // range of 80 needs 40 units of source.
  media.duration = SafeRational(range.duration) / copy->scalar();
  copy->setMediaRange(media);
  return copy;
}

// A snapshot of the unified media of `s` whose halves' part states have the ranges given.
std::shared_ptr<MediaState> forgedUnified(PlacedScene const& s, Range<OrvTime> const& audio,
                                          Range<OrvTime> const& visual) {
  // Both parts are forged from the current states of the placed halves, so apart from the two
  // track ranges the snapshot is one the media itself could have given.
  return std::make_shared<UMediaState>(forged<MediaState>(s.audio->state(), audio),
                                       forged<MediaState>(s.visual->state(), visual));
}

// A snapshot a host forged, restored through the track, the project or a media's editor, is
// refused before anything changes when the media cannot take it: a range of negative duration,
// a half's range past the largest time, or halves whose ranges would put the unified media over
// its neighbour. The document, the track's store and the media stay as they were, and every
// placement can still be undone.
TEST(PlacedMediaRoutes, AForgedSnapshotIsRefusedBeforeAnythingChanges) {
  constexpr OrvTime kLargest = std::numeric_limits<OrvTime>::max();
  std::type_index const duration = typeid(ValueException<OrvTime>);
  std::type_index const range = typeid(ValueException<Range<OrvTime>>);
  std::type_index const collision = typeid(CollisionException);
  constexpr char const* kDuration = "invalid media duration";
  std::type_index const halves = typeid(OrvantaException);
  constexpr char const* kHalves = "the halves of a unified media must share one track range";
  struct Route {
    char const* name;
    std::function<void(PlacedScene&)> attempt;
    std::type_index type;
    char const* refusal;
  };
  // Each half moved by 30: the unified media then runs 30 into the box placed behind it.
  auto const movedHalves = [](PlacedScene const& s) {
    Range<OrvTime> const whole = s.unified->trackRange();
    return forgedUnified(s, Range<OrvTime>(whole.start + 30, whole.duration),
                         Range<OrvTime>(whole.start + 30, whole.duration));
  };
  // Some snapshots break two rules, and the expected type shows which is checked first. A half of
  // negative duration or past the largest time also differs from the other half, yet the error is
  // about the duration or the range and not about halves that do not match.
  std::vector<Route> const routes = {
      {"a box's of a negative duration, on its track",
       [](PlacedScene& s) {
         s.scene.pictures->restoreMediaState(
             s.second, forged<MediaState>(s.second->state(), Range<OrvTime>(200, -50)));
       },
       duration, kDuration},
      {"a box's of a negative duration, by the project",
       [](PlacedScene& s) {
         ProjectWriter::Claim const writer;
         s.scene.project->restoreMediaState(
             s.second, forged<MediaState>(s.second->state(), Range<OrvTime>(200, -50)));
       },
       duration, kDuration},
      {"a group's of a negative duration, on its track",
       [](PlacedScene& s) {
         s.groups->restoreMediaState(
             s.group, forged<GroupMediaState>(s.group->state(), Range<OrvTime>(0, -50)));
       },
       duration, kDuration},
      {"a unified media's with its halves moved onto its neighbour, on its track",
       [&](PlacedScene& s) { s.clips->restoreMediaState(s.unified, movedHalves(s)); }, collision,
       "Collision exception."},
      {"a unified media's with its halves moved onto its neighbour, by the project",
       [&](PlacedScene& s) {
         ProjectWriter::Claim const writer;
         s.scene.project->restoreMediaState(s.unified, movedHalves(s));
       },
       collision, "Collision exception."},
      {"a unified media's with a half of a negative duration, by the project",
       [](PlacedScene& s) {
         ProjectWriter::Claim const writer;
         s.scene.project->restoreMediaState(
             s.unified, forgedUnified(s, s.unified->trackRange(), Range<OrvTime>(0, -50)));
       },
       duration, kDuration},
      {"a unified media's with halves of different lengths, on its track",
       [](PlacedScene& s) {
         Range<OrvTime> const whole = s.unified->trackRange();
         s.clips->restoreMediaState(
             s.unified,
             std::make_shared<UMediaState>(
                 s.audio->state(),
                 refitted(s.visual->state(), Range<OrvTime>(whole.start, whole.duration - 20))));
       },
       halves, kHalves},
      {"a unified media's with halves starting apart, by the project",
       [](PlacedScene& s) {
         ProjectWriter::Claim const writer;
         Range<OrvTime> const whole = s.unified->trackRange();
         s.scene.project->restoreMediaState(
             s.unified, forgedUnified(s, whole, Range<OrvTime>(whole.start + 20, whole.duration)));
       },
       halves, kHalves},
      {"a unified media's with a half past the largest time, on its track",
       [](PlacedScene& s) {
         s.clips->restoreMediaState(s.unified, forgedUnified(s, Range<OrvTime>(kLargest - 10, 100),
                                                             Range<OrvTime>(0, 100)));
       },
       range, "invalid media range"},
  };
  for (Route const& route : routes) {
    SCOPED_TRACE(route.name);
    PlacedScene s;
    // Starts exactly where the unified media ends, so a shift by 30 overlaps it by 30 units. It is
    // placed by a command and so is undone with the rest.
    std::shared_ptr<TextBox> const neighbour =
        s.scene.placedBox(s.clips, s.unified->trackRange().end(), 50);
    std::string const before = s.scene.document();
    std::vector<Range<OrvTime>> ranges;
    for (auto const& [media, track] : s.placed()) {
      // Remembered in the order in which the scene lists its media. The list is built in the same
      // order each time, so the index used after the attempt matches each range with its media.
      ranges.push_back(media->trackRange());
    }
    EXPECT_EQ(thrownTypeAndMessage([&] { route.attempt(s); }),
              std::make_pair(route.type, std::string(route.refusal)));

    EXPECT_EQ(s.scene.document(), before);
    std::size_t i = 0;
    for (auto const& [media, track] : s.placed()) {
      EXPECT_EQ(media->trackRange(), ranges[i++]);
      EXPECT_TRUE(track->hasMedia(media));
      // The track's stored range must equal the media's own. A restore that failed halfway could
      // leave the two different while both starts still agreed.
      EXPECT_EQ(track->mediaMap().find(media->trackRange().start).range(), media->trackRange());
    }
    EXPECT_EQ(s.clips->mediaAtTime(neighbour->trackRange().start).second, neighbour);
    while (s.scene.undoCount() != 0) {
      s.scene.project->undo();
    }
    EXPECT_EQ(s.scene.document(), s.blank);
  }

  // A box on no track keeps its length, and is placed with it.
  PlacedScene s;
  std::shared_ptr<TextBox> const box = s.scene.box(100);
  // Without a track to refuse it, the editor for media on no track has to reject the negative
  // duration itself. The round trip after it shows that the box is still 100 long and can be
  // placed.
  EXPECT_EQ(thrownTypeAndMessage([&] {
              ParentlessMediaEditor(box).restoreState(
                  forged<MediaState>(box->state(), Range<OrvTime>(0, -50)));
            }),
            std::make_pair(duration, std::string(kDuration)));
  EXPECT_EQ(box->trackRange(), Range<OrvTime>(0, 100));
  OrvTime const after = s.unified->trackRange().end() + 100;
  s.scene.expectRoundTrip(AddMediaCmd::create(s.clips, box, after), [&] {
    EXPECT_EQ(s.clips->mediaMap().find(after).range(), Range<OrvTime>(after, 100));
  });

  // A unified media on no track refuses halves of different lengths, and takes halves that start
  // apart, which placing aligns.
  auto const loose = std::make_shared<UnifiedMedia>(s.audio, s.visual, s.scene.project, false);
  auto const parts = std::dynamic_pointer_cast<UMediaState>(loose->state());
  Range<OrvTime> const whole = loose->trackRange();
  EXPECT_EQ(thrownTypeAndMessage([&] {
              // The picture is 20 shorter than the sound. Unlike different starts, different
              // lengths are something placing cannot put right, so they are refused even off the
              // track.
              ParentlessMediaEditor(loose).restoreState(std::make_shared<UMediaState>(
                  parts->audioState(), refitted(parts->visualState(),
                                                Range<OrvTime>(whole.start, whole.duration - 20))));
            }),
            std::make_pair(halves, std::string(kHalves)));
  EXPECT_EQ(loose->trackRange(), whole);
  ParentlessMediaEditor(loose).restoreState(std::make_shared<UMediaState>(
      parts->audioState(),
      forged<MediaState>(parts->visualState(), Range<OrvTime>(whole.start + 20, whole.duration))));
  // The picture starts 20 later and has the same length, so the halves share everything but the
  // first 20 units: the start is 20 later and the duration 20 less.
  EXPECT_EQ(loose->trackRange(), Range<OrvTime>(whole.start + 20, whole.duration - 20));
  OrvTime const later = after + 200;
  s.scene.expectRoundTrip(AddMediaCmd::create(s.clips, loose, later), [&] {
    // Placing brings both halves to the same start, and the media regains its full length. The
    // entry must have that length and not the one 20 units shorter that the media had a moment
    // before.
    EXPECT_EQ(s.clips->mediaMap().find(later).range(), Range<OrvTime>(later, whole.duration));
  });
}

}  // namespace
}  // namespace Orvanta
