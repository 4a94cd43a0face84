/*
 * Checks how visual and image tracks list, cut, admit and copy their media as `VisualMedia`. Each
 * test starts from a fresh project and an empty visual track, edits the track, and usually
 * compares `listingOf` with an expected list of start times and media addresses. Locking is
 * checked through the project's mutex: a write lock is refused while an iterator or a handed-out
 * parameter list lives, and granted once it is gone.
 */
#include "orvanta/timeline/AbstractVisualTrack.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/TypeException.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/media/kinds/ImageTransition.h"
#include "orvanta/media/kinds/MixerEffect.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/timeline/ImageTrack.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/media/FakeClip.h"
#include "support/project/FakeProject.h"
#include "support/threads/ReadTogether.h"

namespace Orvanta {
namespace {

using testing::FakeClip;
using testing::FakeProject;
using testing::readTogether;

using Listing = std::vector<std::pair<OrvTime, VisualMedia const*>>;

// The typed view as its const iterators walk it.
Listing listingOf(AbstractVisualTrack const& track) {
  // The listing keeps raw addresses, so it does not prolong the life of any media, and an entry
  // without a visual media shows up as a null pointer.
  Listing listing;
  for (auto it = track.visualMediaBegin(), end = track.visualMediaEnd(); it != end; ++it) {
    listing.emplace_back(it->first, it->second.get());
  }
  return listing;
}

// The project is declared before the track because the track's initializer uses it; members are
// initialized in declaration order.
class AbstractVisualTrackTest : public ::testing::Test {
 protected:
  std::shared_ptr<TextBox> textBox(OrvTime duration) {
    return std::make_shared<TextBox>("Title", duration, 320.0F, 240.0F, project);
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  std::shared_ptr<VisualTrack> track = VisualTrack::create(project);
};

TEST_F(AbstractVisualTrackTest, ListsItsMediaAsVisualMediaInStartOrder) {
  AbstractVisualTrack const& reader = *track;
  // With no media the two ends must compare equal, or the walking loops would step into nothing.
  EXPECT_EQ(reader.visualMediaBegin(), reader.visualMediaEnd());

  auto const box = textBox(10);
  auto const transition = ImageTransition::create(5, project);
  // The media with the later start goes in first, so the expected order can only come from the
  // start times, not from the order of insertion.
  track->addMedia(transition, 50);
  track->addMedia(box, 0);

  Listing const expected{{0, box.get()}, {50, transition.get()}};
  EXPECT_EQ(listingOf(reader), expected);
  Listing typeSafe;
  for (auto it = reader.typeSafeMediaBegin(); it != reader.typeSafeMediaEnd(); ++it) {
    typeSafe.emplace_back(it->first, it->second.get());
  }
  EXPECT_EQ(typeSafe, expected);
  Listing writable;
  // `track` is not const here, so this walks the view through the mutable track's iterators, where
  // `reader` above used the const ones.
  for (auto it = track->visualMediaBegin(); it != track->visualMediaEnd(); ++it) {
    writable.emplace_back(it->first, it->second.get());
  }
  EXPECT_EQ(writable, expected);

  {
    // A single living iterator is enough to keep the project readable, so asking for the write
    // lock throws. The block ends the iterator's life before the lock is asked for again.
    auto const kept = reader.typeSafeMediaBegin();
    EXPECT_THROW(ReadWriteMutex::ScopedWriteLock{*project->mutex()}, OrvantaException);
  }
  // Succeeds only if none of the iterators used above still holds the project readable.
  ReadWriteMutex::ScopedWriteLock writable_(*project->mutex());
}

TEST_F(AbstractVisualTrackTest, TheTypedViewFollowsRemovalAndReplacementAtTheSameStart) {
  // Both track kinds go through the same steps, since the view belongs to their common base.
  for (std::shared_ptr<AbstractVisualTrack> const& on :
       {std::shared_ptr<AbstractVisualTrack>(VisualTrack::create(project)),
        std::shared_ptr<AbstractVisualTrack>(ImageTrack::create(project))}) {
    auto removed = textBox(10);
    auto const kept = textBox(10);
    on->addMedia(removed, 10);
    on->addMedia(kept, 30);
    // Reading the view here matters: the edits below then have to change a view that has already
    // been read, not one seen for the first time.
    ASSERT_EQ(listingOf(*on), (Listing{{10, removed.get()}, {30, kept.get()}}));

    // Taken off and another placed at the same start before the view is read again.
    std::weak_ptr<Media> const gone = removed;
    on->removeMedia(removed, false);
    // Drops the test's own reference, so that `gone` expires only if neither the track nor its
    // view still owns the media.
    removed.reset();
    auto const replacement = textBox(5);
    // The track again has two media starting at 10 and 30, just as at the last read. Only the
    // media behind the start 10 differs, so neither the count nor the start times would reveal the
    // change.
    on->addMedia(replacement, 10);
    EXPECT_EQ(listingOf(*on), (Listing{{10, replacement.get()}, {30, kept.get()}}));
    EXPECT_TRUE(gone.expired());  // the view does not keep it

    // Edits that move a media's start are seen at the next read.
    on->trimStart(replacement, 2, false);
    // Both edits take an offset, not a position: trimming by 2 takes the start from 10 to 12, and
    // moving by 20 takes the other from 30 to 50.
    on->move(kept, 20, false);
    EXPECT_EQ(listingOf(*on), (Listing{{12, replacement.get()}, {50, kept.get()}}));

    // A media of no visual kind placed without the kind check stands as an empty pointer.
    on->addMediaSansTypeCheck(FakeClip::create(project, Range<OrvTime>(0, 5)), 60);
    Listing const expected{{12, replacement.get()}, {50, kept.get()}, {60, nullptr}};
    EXPECT_EQ(listingOf(*on), expected);
    // The empty entry counts, so the map has as many entries as the track has media.
    EXPECT_EQ(on->visualMediaMap().size(), 3u);
  }
}

// The typed view is the track's own media: its entries cannot be written, even through the
// iterators of a mutable track.
static_assert(!std::is_assignable_v<
              decltype((std::declval<AbstractVisualTrack&>().visualMediaBegin()->second)),
              std::shared_ptr<VisualMedia>>);

// Readers that read the view at the same moment after a change reconcile it once between
// them and all see the track as it is.
TEST_F(AbstractVisualTrackTest, ConcurrentReadersSeeTheChangedTrack) {
  constexpr int kReaders = 8;
  auto const first = textBox(10);
  track->addMedia(first, 0);
  // Reads the view once before the change, so the readers below meet one that is out of date.
  ASSERT_EQ(listingOf(*track).size(), 1u);
  track->removeMedia(first, false);
  std::vector<std::shared_ptr<TextBox>> placed;
  Listing expected;
  // Places ten media of duration 10 end to end, at 0, 10 and so on up to 90. The one at 0 takes
  // the start the removed media had.
  for (OrvTime start = 0; start < 100; start += 10) {
    placed.push_back(textBox(10));
    track->addMedia(placed.back(), start);
    expected.emplace_back(start, placed.back().get());
  }

  // The edits are all finished before the readers start; each reader returns its own listing, and
  // every one must equal the expected list.
  for (Listing const& listing :
       readTogether(*project->mutex(), kReaders, [&] { return listingOf(*track); })) {
    EXPECT_EQ(listing, expected);
  }
}

TEST_F(AbstractVisualTrackTest, CutsItsMediaToARangeAsVisualMedia) {
  auto const early = textBox(20);  // [0, 20)
  auto const late = textBox(10);   // [30, 40)
  track->addMedia(early, 0);
  track->addMedia(late, 30);

  // A range is a start and a duration, so this one covers 20 to 30. The early box ends where it
  // begins and the late box begins where it ends, and touching is not overlapping.
  EXPECT_EQ(track->subSection(Range<OrvTime>(20, 10))->size(), 0u);  // touches both
  // Covers 10 to 35: of the early box 10 to 20 remains, a duration of 10, and of the late box 30
  // to 35, a duration of 5.
  auto const section = track->subSection(Range<OrvTime>(10, 25));
  ASSERT_EQ(section->size(), 2u);
  EXPECT_EQ(section->at(0).first, early);
  EXPECT_EQ(section->at(0).second, Range<OrvTime>(10, 10));
  EXPECT_EQ(section->at(1).first, late);
  EXPECT_EQ(section->at(1).second, Range<OrvTime>(30, 5));
  // A range lying wholly within one media comes back as it was asked for, not widened to the
  // media.
  auto const inside = track->subSection(Range<OrvTime>(2, 5));
  ASSERT_EQ(inside->size(), 1u);
  EXPECT_EQ(inside->at(0).second, Range<OrvTime>(2, 5));
}

// A host of the shared library places media through the visual track kinds' adders: by the
// kind's operation, as a media's dispatch hands it over, or by `add`, which reads the kind.
TEST_F(AbstractVisualTrackTest, AHostPlacesMediaThroughEachVisualKindsAdder) {
  auto const box = textBox(10);
  VisualTrack::MediaAdder byKind(*track, box, 20);
  byKind.dispatchMedia(box);
  EXPECT_EQ(listingOf(*track), (Listing{{20, box.get()}}));

  auto const images = ImageTrack::create(project);
  auto const transition = ImageTransition::create(5, project);
  ImageTrack::MediaAdder(*images, transition, 30).add();
  EXPECT_EQ(listingOf(*images), (Listing{{30, transition.get()}}));

  ImageTrack::MediaAdder refused(*images, std::make_shared<MixerEffect>(10, project), 50);
  try {
    refused.add();
    // Reached only if `add` returns without throwing, which would otherwise let the test pass
    // unnoticed.
    ADD_FAILURE() << "not refused";
  } catch (TypeException const& refusal) {
    EXPECT_STREQ(refusal.what(), "can't add mixer effect media to image tracks");
  }
  // The refused effect has left no entry at 50, and the transition placed earlier is untouched.
  EXPECT_EQ(listingOf(*images), (Listing{{30, transition.get()}}));
}

TEST_F(AbstractVisualTrackTest, AnswersTwoParametersButListsNone) {
  // The count and the list disagree on purpose here: the track reports 2 parameters while
  // `parameterVector` is empty.
  EXPECT_EQ(track->numParameters(), 2);
  EXPECT_EQ(ImageTrack::create(project)->numParameters(), 2);
  {
    auto const parameters = track->parameterVector();
    EXPECT_TRUE(parameters->empty());
    // Even an empty list holds the project readable for as long as it is kept.
    EXPECT_THROW(ReadWriteMutex::ScopedWriteLock{*project->mutex()}, OrvantaException);
  }
  ReadWriteMutex::ScopedWriteLock writable(*project->mutex());
}

TEST_F(AbstractVisualTrackTest, CopiesCarryAClonedTransform) {
  // Gives the original's transform a value to recognize in the copy: 4.0 at time 10.
  track->nonConstTranslation()->at(0)->setKeyFrame(RationalTime(10), 4.0, RationalTime(0));
  track->addMedia(textBox(10), 0);

  // The range covers 5 to 15 and the box 0 to 10, so the two overlap and the copy holds one media.
  std::shared_ptr<Track> const portion = track->copyPortion(Range<OrvTime>(5, 10), nullptr);
  auto const copy = std::dynamic_pointer_cast<VisualTrack>(portion);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->numMedias(), 1);
  // The transform must be another object, yet give the same value at time 10.
  EXPECT_NE(copy->translation(), track->translation());
  EXPECT_EQ(copy->translation()->at(0)->valueAtTime(RationalTime(10)), 4.0);

  // Writing a key to the copy alone shows that the keys are not shared: at time 20 the copy gives
  // 7.0 while the original still gives 4.0.
  copy->nonConstTranslation()->at(0)->setKeyFrame(RationalTime(20), 7.0, RationalTime(0));
  EXPECT_EQ(copy->translation()->at(0)->valueAtTime(RationalTime(20)), 7.0);
  EXPECT_EQ(track->translation()->at(0)->valueAtTime(RationalTime(20)), 4.0);
}

}  // namespace
}  // namespace Orvanta
