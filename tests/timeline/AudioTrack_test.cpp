#include "orvanta/timeline/AudioTrack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "orvanta/foundation/AudioPosition.h"
#include "orvanta/foundation/CollisionException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/media/core/AudioMedia.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/ImageTransition.h"
#include "orvanta/media/kinds/MixerEffect.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "support/commands/AdmissionTable.h"
#include "support/media/FakeAudioClip.h"
#include "support/media/FakeClip.h"
#include "support/media/FileMediaRows.h"
#include "support/parameters/TypeRefusal.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/threads/ReadTogether.h"
#include "support/timeline/TrackDispatchRecorder.h"

namespace Orvanta {
namespace {

using testing::expectAdmissionTable;
using testing::expectFileMediaRows;
using testing::FakeAudioClip;
using testing::FakeClip;
using testing::FakeProject;
using testing::readTogether;
using testing::refusalOf;
using testing::TrackDispatchRecorder;
using testing::writeXml;

using AudioListing = std::vector<std::pair<OrvTime, AudioMedia const*>>;
using Position = AudioTrack::PositionParameter;

// The typed view as its const iterators walk it.
AudioListing audioListingOf(AudioTrack const& track) {
  AudioListing listing;
  for (auto it = track.audioMediaBegin(), end = track.audioMediaEnd(); it != end; ++it) {
    listing.emplace_back(it->first, it->second.get());
  }
  return listing;
}

// The track's "position", found by name as a host finds it.
std::shared_ptr<Position> positionOf(AudioTrack& track) {
  return std::dynamic_pointer_cast<Position>(track.paramWithName("position"));
}

class AudioTrackTest : public ::testing::Test {
 protected:
  // A clip of `duration` (not yet on a track).
  std::shared_ptr<FakeAudioClip> clip(OrvTime duration) {
    return FakeAudioClip::create(project, Range<OrvTime>(0, duration));
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  std::shared_ptr<AudioTrack> track = AudioTrack::create(project);
};

TEST_F(AudioTrackTest, AdmitsEachKindByItsTableRow) {
  // In the order of the media kinds; null: admitted.
  std::vector<char const*> const refusals = {
      "Trying to add a UnifiedMedia to an AudioTrack",  // UnifiedMedia
      "Trying to add a TextBox to an AudioTrack",       // TextBox
      "Trying to add a VMFile to an AudioTrack",        // StandardVMFile
      "Trying to add a VMFile to an AudioTrack",        // ScreenVMFile
      "Trying to add a ScreenIMFile to an AudioTrack",  // ScreenIMFile
      "can't add transitions yet",                      // ImageTransition
      "Trying to add a IMFile to an AudioTrack",        // IMFile
      "Trying to add a Group to an AudioTrack",         // Group
      "Trying to add a Caption to an AudioTrack",       // Caption
      "Trying to add a Callout to an AudioTrack",       // Callout
      nullptr,                                          // AudioTransition
      nullptr,                                          // AMFile
  };
  expectAdmissionTable(
      refusals, [&] { return AudioTrack::create(project); }, [&] { return clip(10); });

  // The adder's own operation for a kind no media is of.
  AudioTrack::MediaAdder adder(*track, clip(10), 0);
  EXPECT_EQ(refusalOf([&] { adder.dispatchMedia(std::shared_ptr<StitchedMedia>()); }),
            "Trying to add a StitchedMedia to an AudioTrack");
  EXPECT_TRUE(track->mediaMap().empty());
}

// The file-backed rows of the table, with media of those kinds.
TEST_F(AudioTrackTest, AdmitsAudioFilesOnly) {
  expectFileMediaRows(project,
                      {"Trying to add a VMFile to an AudioTrack",
                       "Trying to add a IMFile to an AudioTrack", nullptr},
                      [&] { return AudioTrack::create(project); });
}

TEST_F(AudioTrackTest, PlacesTheKindsThatExistByTheirOwnDispatchAndRefusesTheOthersUnchanged) {
  auto const transition = AudioTransition::create(5, project);
  track->addMedia(transition, 30);
  EXPECT_EQ(track->mediaMap().at(30), transition);
  EXPECT_EQ(transition->parentTrack().lock(), track);

  auto const box = std::make_shared<TextBox>("Title", 10, 320.0F, 240.0F, project);
  EXPECT_EQ(refusalOf([&] { track->addMedia(box, 0); }),
            "Trying to add a TextBox to an AudioTrack");
  EXPECT_EQ(refusalOf([&] { track->addMedia(ImageTransition::create(5, project), 0); }),
            "can't add transitions yet");
  // A mixer effect calls no operation of a dispatcher; it must not pass for an added media.
  auto const mixerEffect = std::make_shared<MixerEffect>(10, project);
  EXPECT_EQ(refusalOf([&] { track->addMedia(mixerEffect, 0); }),
            "Trying to add a MixerEffect to an AudioTrack");
  EXPECT_EQ(track->numMedias(), 1);
  EXPECT_TRUE(box->parentTrack().expired());
  EXPECT_TRUE(mixerEffect->parentTrack().expired());

  // An admitted kind still meets the collision rule.
  auto const overlapping = AudioTransition::create(10, project);
  EXPECT_THROW(track->addMedia(overlapping, 26), CollisionException);
  EXPECT_EQ(track->numMedias(), 1);
  EXPECT_TRUE(overlapping->parentTrack().expired());
}

TEST_F(AudioTrackTest, TheTypedInsertsSkipTheDispatchButRefuseWhatIsNoAudio) {
  // The clip dispatches to nothing, so only the typed inserts can place it.
  auto const first = clip(10);
  track->addMedia<AudioMedia>(first, 0);
  auto const second = clip(10);
  track->addMedia<Media>(second, 10);
  auto const transition = AudioTransition::create(5, project);
  track->addMedia<AudioTransition>(transition, 20);
  EXPECT_EQ(audioListingOf(*track),
            (AudioListing{{0, first.get()}, {10, second.get()}, {20, transition.get()}}));

  auto const box = std::make_shared<TextBox>("Title", 10, 320.0F, 240.0F, project);
  EXPECT_EQ(refusalOf([&] { track->addMedia<Media>(box, 40); }), "std::shared_ptr<Orvanta::Media>");
  EXPECT_TRUE(box->parentTrack().expired());
  EXPECT_THROW(track->addMedia<AudioMedia>(clip(10), 5), CollisionException);
  EXPECT_EQ(track->numMedias(), 3);
}

TEST_F(AudioTrackTest, DispatchesAsAnAudioTrack) {
  TrackDispatchRecorder recorder;
  track->receiveDispatcher(static_cast<TrackDispatcher*>(&recorder));
  std::as_const(*track).receiveDispatcher(static_cast<ConstTrackDispatcher*>(&recorder));
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"audio", "const audio"}));
  EXPECT_EQ(recorder.track, track.get());
}

TEST_F(AudioTrackTest, CarriesOnePositionThatStartsAtTheDefault) {
  EXPECT_EQ(track->numParameters(), 1);
  auto const position = positionOf(*track);
  ASSERT_NE(position, nullptr);
  EXPECT_EQ(position->name(), "position");
  EXPECT_EQ(position->numKeyFrames(), 1);
  EXPECT_EQ(position->valueAtTime(RationalTime(0)), AudioPosition(0, 0, 1));
  EXPECT_EQ(position->valueAtTime(RationalTime(12345)), AudioPosition(0, 0, 1));
  EXPECT_EQ(position->valueAtTime(RationalTime(-7)), AudioPosition(0, 0, 1));
  EXPECT_TRUE(track->description().empty());

  {
    auto const parameters = std::as_const(*track).parameterVector();
    ASSERT_EQ(parameters->size(), 1u);
    EXPECT_EQ(parameters->at(0), position);
    // The list keeps the project readable.
    EXPECT_THROW(ReadWriteMutex::ScopedWriteLock{*project->mutex()}, OrvantaException);
  }
  ReadWriteMutex::ScopedWriteLock writable(*project->mutex());
}

// The position consults the track's time scalar (1) near a keyframe: less than one unit before
// a keyframe it already shows that keyframe's value. Once the track is gone, a host that still
// holds the position reads it without the track, blending all the way; it never reaches the
// freed track (the sanitizer build would report that).
TEST_F(AudioTrackTest, ThePositionOutlivesItsTrackInTheHostsHands) {
  std::shared_ptr<Position> const position = positionOf(*track);
  position->setKeyFrame(RationalTime(10), AudioPosition(1, 1, 0), RationalTime(0));
  RationalTime const nearTheKeyFrame(19, 2);
  EXPECT_EQ(position->valueAtTime(nearTheKeyFrame), AudioPosition(1, 1, 0));

  std::weak_ptr<AudioTrack> const gone = track;
  track.reset();
  ASSERT_TRUE(gone.expired());
  EXPECT_EQ(position->valueAtTime(nearTheKeyFrame), AudioPosition(0.95F, 0.95F, 0.05F));
  EXPECT_EQ(position->valueAtTime(RationalTime(10)), AudioPosition(1, 1, 0));
}

TEST_F(AudioTrackTest, TheTypedViewFollowsRemovalAndReinsertionAtTheSameStart) {
  auto removed = clip(10);
  auto const kept = AudioTransition::create(10, project);
  track->addMedia<AudioMedia>(removed, 10);
  track->addMedia(kept, 30);
  ASSERT_EQ(audioListingOf(*track), (AudioListing{{10, removed.get()}, {30, kept.get()}}));

  // Taken off and another placed at the same start before the view is read again.
  std::weak_ptr<Media> const gone = removed;
  track->removeMedia(removed, false);
  removed.reset();
  auto const replacement = clip(5);
  track->addMedia<AudioMedia>(replacement, 10);
  EXPECT_EQ(audioListingOf(*track), (AudioListing{{10, replacement.get()}, {30, kept.get()}}));
  EXPECT_TRUE(gone.expired());  // the view does not keep it

  // The writer's iterators see the same.
  AudioListing writable;
  for (auto it = track->audioMediaBegin(); it != track->audioMediaEnd(); ++it) {
    writable.emplace_back(it->first, it->second.get());
  }
  EXPECT_EQ(writable, (AudioListing{{10, replacement.get()}, {30, kept.get()}}));

  // Edits that move a media's start are seen at the next read; a media of no audio kind
  // placed without the kind check stands as an empty pointer.
  track->trimStart(replacement, 2, false);
  track->move(kept, 20, false);
  track->addMediaSansTypeCheck(FakeClip::create(project, Range<OrvTime>(0, 5)), 60);
  AudioListing const expected{{12, replacement.get()}, {50, kept.get()}, {60, nullptr}};
  EXPECT_EQ(audioListingOf(*track), expected);
}

// The typed view is the track's own media: its entries cannot be written, even through the
// iterators of a mutable track.
static_assert(
    !std::is_assignable_v<decltype((std::declval<AudioTrack&>().audioMediaBegin()->second)),
                          std::shared_ptr<AudioMedia>>);

TEST_F(AudioTrackTest, TheConstIteratorsKeepTheProjectReadable) {
  track->addMedia(AudioTransition::create(5, project), 0);
  AudioTrack const& reader = *track;
  {
    auto const begin = reader.typeSafeMediaBegin();
    ASSERT_NE(begin, reader.typeSafeMediaEnd());
    EXPECT_EQ(begin->first, 0);
    EXPECT_THROW(ReadWriteMutex::ScopedWriteLock{*project->mutex()}, OrvantaException);
  }
  ReadWriteMutex::ScopedWriteLock writable(*project->mutex());
}

// Readers that read the view at the same moment after a change reconcile it once between
// them and all see the track as it is.
TEST_F(AudioTrackTest, ConcurrentReadersSeeTheChangedTrack) {
  constexpr int kReaders = 8;
  auto const first = AudioTransition::create(10, project);
  track->addMedia(first, 0);
  ASSERT_EQ(audioListingOf(*track).size(), 1u);
  track->removeMedia(first, false);
  std::vector<std::shared_ptr<AudioTransition>> placed;
  AudioListing expected;
  for (OrvTime start = 0; start < 100; start += 10) {
    placed.push_back(AudioTransition::create(10, project));
    track->addMedia(placed.back(), start);
    expected.emplace_back(start, placed.back().get());
  }

  for (AudioListing const& listing :
       readTogether(*project->mutex(), kReaders, [&] { return audioListingOf(*track); })) {
    EXPECT_EQ(listing, expected);
  }
}

TEST_F(AudioTrackTest, CutsItsMediaToARangeAsAudioMedia) {
  auto const early = clip(20);                             // [0, 20)
  auto const late = AudioTransition::create(10, project);  // [30, 40)
  track->addMedia<AudioMedia>(early, 0);
  track->addMedia(late, 30);

  EXPECT_TRUE(track->subSection(Range<OrvTime>(20, 10))->empty());  // touches both
  auto const section = track->subSection(Range<OrvTime>(10, 25));
  ASSERT_EQ(section->size(), 2u);
  EXPECT_EQ(section->at(0).first, early);
  EXPECT_EQ(section->at(0).second, Range<OrvTime>(10, 10));
  EXPECT_EQ(section->at(1).first, late);
  EXPECT_EQ(section->at(1).second, Range<OrvTime>(30, 5));

  // A media of no audio kind placed without the kind check stands as an empty pointer.
  track->addMediaSansTypeCheck(FakeClip::create(project, Range<OrvTime>(0, 10)), 50);
  auto const withOther = track->subSection(Range<OrvTime>(45, 10));
  ASSERT_EQ(withOther->size(), 1u);
  EXPECT_EQ(withOther->at(0).first, nullptr);
  EXPECT_EQ(withOther->at(0).second, Range<OrvTime>(50, 5));
}

TEST_F(AudioTrackTest, WritesItsPositionItsIdentAndItsMedia) {
  EXPECT_EQ(
      writeXml(*track),
      "<AudioTrack id=\"1\"  >\n"
      " <Parameters>\n"
      "  <InterpolatingParam id=\"2\" interp=\"linr\" value=\"(0,0,1)\"  name=\"position\"/>\n"
      " </Parameters>\n"
      " <Attributes>\n"
      "  <Attribute id=\"3\" value=\"\" name=\"ident\"/>\n"
      " </Attributes>\n"
      " <Medias>\n"
      " </Medias>\n"
      "</AudioTrack>\n");
}

TEST_F(AudioTrackTest, AClonedTrackHasItsOwnPositionAndCopiesOfItsMedia) {
  track->identAttribute()->setValue("Voice");
  std::shared_ptr<Position> const sourcePosition = positionOf(*track);
  sourcePosition->setKeyFrame(RationalTime(10), AudioPosition(1, 1, 0), RationalTime(0));
  auto const transition = AudioTransition::create(5, project);
  track->addMedia(transition, 20);

  std::shared_ptr<Track> const copy(track->clone());
  auto const audioCopy = std::dynamic_pointer_cast<AudioTrack>(copy);
  ASSERT_NE(audioCopy, nullptr);
  EXPECT_EQ(copy->numMedias(), 0);
  track->setupSharedClone(copy);

  EXPECT_EQ(copy->identAttribute()->value(), "Voice");
  ASSERT_EQ(copy->numMedias(), 1);
  auto const& [start, media] = *copy->mediaMap().begin();
  EXPECT_EQ(start, 20);
  EXPECT_NE(media, transition);
  EXPECT_NE(std::dynamic_pointer_cast<AudioTransition>(media), nullptr);

  std::shared_ptr<Position> const copiedPosition = positionOf(*audioCopy);
  ASSERT_NE(copiedPosition, nullptr);
  EXPECT_NE(copiedPosition, sourcePosition);
  EXPECT_EQ(copiedPosition->numKeyFrames(), 2);

  // The source gone, the copy's position still works, with the copy as its scalar owner.
  track.reset();
  EXPECT_EQ(copiedPosition->valueAtTime(RationalTime(19, 2)), AudioPosition(1, 1, 0));
  EXPECT_EQ(copiedPosition->valueAtTime(RationalTime(5)), AudioPosition(0.5F, 0.5F, 0.5F));
  copiedPosition->setKeyFrame(RationalTime(20), AudioPosition(0, 1, 0), RationalTime(0));
  EXPECT_EQ(copiedPosition->numKeyFrames(), 3);
  EXPECT_EQ(sourcePosition->numKeyFrames(), 2);
}

}  // namespace
}  // namespace Orvanta
