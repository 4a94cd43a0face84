/*
 * Exercises an audio mixer from admitting tracks to writing itself as XML and copying itself whole
 * or in part. The base fixture supplies a project and an empty mixer of 44100, 16 and 2; the
 * portion fixture fills that mixer with three tracks, linked transitions and an effect. Copies are
 * judged by identity as well as by value: tracks and media must be new objects that point to the
 * new mixer, while the source keeps its own.
 */
#include "orvanta/timeline/AudioMixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/TypeException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/core/AudioMedia.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/ImageTransition.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/ImageTrack.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/media/FakeAudioClip.h"
#include "support/parameters/FakeEffect.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/threads/UpdateCounter.h"
#include "support/timeline/MixerAddRecorder.h"
#include "support/timeline/TrackRefusals.h"

namespace Orvanta {
namespace {

using testing::expectTrackRefusals;
using testing::FakeAudioClip;
using testing::FakeEffect;
using testing::FakeProject;
using testing::MixerAddRecorder;
using testing::MixerMessage;
using testing::UpdateCounter;
using testing::writeXml;

using Tracks = std::vector<std::shared_ptr<AudioTrack const>>;

// Tracks made by `newTrack` belong to no mixer until a test adds them, so each test decides their
// number and order.
class AudioMixerTest : public ::testing::Test {
 protected:
  std::shared_ptr<AudioTrack> newTrack() { return AudioTrack::create(project); }

  // An audio transition of `duration` placed on `track` at `start`.
  std::shared_ptr<AudioTransition> placed(std::shared_ptr<AudioTrack> const& track, OrvTime start,
                                          OrvTime duration) {
    // The returned pointer is the very object placed on the track, which lets tests compare
    // identities and look up its copy later.
    auto transition = AudioTransition::create(duration, project);
    track->addMedia(transition, start);
    return transition;
  }

  // The mixer's tracks as its const iterators walk them.
  static Tracks tracksOf(AudioMixer const& mixer) { return {mixer.trackBegin(), mixer.trackEnd()}; }

  // The format of `mixer` as (sample rate, bit depth, channels).
  static std::vector<unsigned int> formatOf(AudioMixer const& mixer) {
    // Reads the values out of the attributes, so two mixers compare equal in format even though
    // their attribute objects differ.
    return {mixer.attributeSampleRate()->value(), mixer.attributeBitDepth()->value(),
            mixer.attributeNumChannels()->value()};
  }

  // Must stay ahead of `mixer`, whose initializer uses it.
  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  std::shared_ptr<AudioMixer> mixer = AudioMixer::create(44100, 16, 2, project);
};

// A host of the shared library places media on an audio track through the track's adder: by the
// kind's operation, as a media's dispatch hands it over, or by `add`, which reads the kind.
TEST_F(AudioMixerTest, AHostPlacesMediaOnItsTracksThroughTheAudioTracksAdder) {
  auto const track = newTrack();
  auto const first = AudioTransition::create(5, project);
  AudioTrack::MediaAdder byKind(*track, first, 0);
  byKind.dispatchMedia(first);
  auto const second = AudioTransition::create(5, project);
  AudioTrack::MediaAdder(*track, second, 10).add();
  EXPECT_EQ(track->numMedias(), 2);
  // The second transition covers 10 to 15, so time 12 falls in it and not in the first, which ends
  // at 5.
  EXPECT_EQ(track->mediaAtTime(12).first, second);

  // An image transition is refused by an audio track, and the message speaks of transitions in
  // general although audio transitions were accepted above.
  AudioTrack::MediaAdder refused(*track, ImageTransition::create(5, project), 20);
  try {
    refused.add();
    ADD_FAILURE() << "not refused";
  } catch (TypeException const& refusal) {
    EXPECT_STREQ(refusal.what(), "can't add transitions yet");
  }
  // Still the two accepted transitions; the refusal added nothing.
  EXPECT_EQ(track->numMedias(), 2);
}

TEST_F(AudioMixerTest, AdmitsAudioTracksOnlyAndLeavesItselfUnchangedOtherwise) {
  auto const first = newTrack();
  // Added before the observers are attached, so neither the log nor the counter knows of this
  // track. The index -1 appends.
  mixer->addTrack(first, -1);
  std::vector<MixerMessage> log;
  MixerAddRecorder recorder("timeline", log);
  mixer->attachAddObserver(&recorder);
  UpdateCounter notified;
  mixer->attach(&notified);

  expectTrackRefusals(*mixer,
                      {{"visual", VisualTrack::create(project)},
                       {"image", ImageTrack::create(project)},
                       {"generic", GenericTrack::create(project)},
                       {"empty", nullptr}},
                      "unexpected type for audiomixer::addtrack");
  // A refusal must show nowhere: not in the tracks, not in the log and not as a notification.
  EXPECT_EQ(tracksOf(*mixer), Tracks{first});
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(notified.count(), 0);

  // An audio track goes where its index says, and a bad index is refused carrying it.
  auto const second = newTrack();
  // Index 0 puts the new track ahead of the one already there.
  mixer->addTrack(second, 0);
  EXPECT_EQ(tracksOf(*mixer), (Tracks{second, first}));
  // The track is tied to the mixer twice, as its parent mixer and as its time converter parent,
  // and adding must set both.
  EXPECT_EQ(second->parentMixer().lock(), mixer);
  EXPECT_EQ(second->timeConverterParent(), mixer.get());
  // Exactly one message is expected, for the accepted track; the refused ones before it left none.
  EXPECT_EQ(log, std::vector<MixerMessage>{
                     recorder.message("addTrack", mixer.get(), second.get(), nullptr, true)});
  EXPECT_EQ(notified.count(), 1);
  // With two tracks in the mixer, 2 is the highest index accepted and -1 the lowest, so 3 and -2
  // lie just outside on either side.
  for (int index : {3, -2}) {
    SCOPED_TRACE(index);
    try {
      mixer->addTrack(newTrack(), index);
      ADD_FAILURE() << "no refusal";
    } catch (ValueException<int> const& refusal) {
      EXPECT_STREQ(refusal.what(), "invalid index");
      // The exception carries the offending index as a value, since its text is the same for both.
      EXPECT_EQ(refusal.value(), index);
    }
  }
  auto const last = newTrack();
  // An index equal to the number of tracks is valid and appends, as -1 does.
  mixer->addTrack(last, 2);
  EXPECT_EQ(tracksOf(*mixer), (Tracks{second, first, last}));
  // The counter is local to the test while the mixer belongs to the fixture and lives longer, so
  // it is detached before it is destroyed.
  mixer->detach(&notified);
}

TEST_F(AudioMixerTest, HandsOutItsTracksAsAudioTracks) {
  // The mixer is still empty, so even 0 is out of range. Converting -1 gives the largest unsigned
  // value, which must be refused like any other and not be taken for "last".
  for (unsigned int index : {0U, 1U, static_cast<unsigned int>(-1)}) {
    EXPECT_THROW(std::as_const(*mixer).trackAtIndex(index), IndexException);
    EXPECT_THROW(mixer->trackAtIndex(index), IndexException);
  }
  auto const first = newTrack();
  auto const second = newTrack();
  mixer->addTrack(first, -1);
  mixer->addTrack(second, -1);

  // `std::as_const` selects the const overload; the plain call after it selects the mutable one.
  std::shared_ptr<AudioTrack const> const read = std::as_const(*mixer).trackAtIndex(1);
  EXPECT_EQ(read, second);
  EXPECT_EQ(mixer->trackAtIndex(0), first);
  try {
    // Two tracks take the indices 0 and 1, so 2 is the first refused, and the text ends with that
    // index.
    std::as_const(*mixer).trackAtIndex(2);
    ADD_FAILURE() << "no refusal";
  } catch (IndexException const& refusal) {
    EXPECT_STREQ(refusal.what(), "Invalid index:2");
  }
  // The mutable iterators yield tracks that can be changed. They are temporaries here and are gone
  // at the end of the statement.
  std::vector<std::shared_ptr<AudioTrack>> const changed(mixer->trackBegin(), mixer->trackEnd());
  EXPECT_EQ(changed, (std::vector<std::shared_ptr<AudioTrack>>{first, second}));

  // The const iterators hold the project readable while they live.
  {
    // Kept in a named variable so that it is still alive when the write lock is tried.
    auto const begin = std::as_const(*mixer).trackBegin();
    EXPECT_EQ(*begin, first);
    EXPECT_THROW(ReadWriteMutex::ScopedWriteLock{*project->mutex()}, OrvantaException);
  }
  // The block above has ended, and with it the iterator's hold, so the lock is granted.
  ReadWriteMutex::ScopedWriteLock writable(*project->mutex());
}

TEST_F(AudioMixerTest, CarriesItsFormatAsThreeAttributesAndNoParameters) {
  EXPECT_EQ(formatOf(*mixer), (std::vector<unsigned int>{44100, 16, 2}));
  // Sample rate, bit depth and channel count are the only attributes; the mixer has no parameters
  // at all.
  EXPECT_EQ(mixer->numAttributes(), 3);
  EXPECT_EQ(mixer->numParameters(), 0);
  EXPECT_TRUE(mixer->description().empty());
  // No value is checked.
  EXPECT_EQ(formatOf(*AudioMixer::create(0, 0, 0, project)), (std::vector<unsigned int>{0, 0, 0}));
  {
    // The list is empty but still keeps the project readable until the block ends, so the lock in
    // between is refused.
    auto const parameters = mixer->parameterVector();
    EXPECT_TRUE(parameters->empty());
    EXPECT_THROW(ReadWriteMutex::ScopedWriteLock{*project->mutex()}, OrvantaException);
  }
  ReadWriteMutex::ScopedWriteLock writable(*project->mutex());
}

TEST_F(AudioMixerTest, WritesItsFormatThenItsTracks) {
  // Identifiers are given in the order of writing, starting with 1 for the mixer itself. The track
  // element is written even with no track to hold.
  EXPECT_EQ(writeXml(*mixer),
            "<AudioMixer id=\"1\"  >\n"
            " <Attributes>\n"
            "  <Attribute id=\"2\" value=\"44100\" name=\"sampleRate\"/>\n"
            "  <Attribute id=\"3\" value=\"16\" name=\"bitDepth\"/>\n"
            "  <Attribute id=\"4\" value=\"2\" name=\"numChannels\"/>\n"
            " </Attributes>\n"
            " <Tracks>\n"
            " </Tracks>\n"
            "</AudioMixer>\n");
}

TEST_F(AudioMixerTest, WritesATrackHoldingAnAudioClipAndATransition) {
  auto const track = newTrack();
  // Gives the track a name that can be recognized in the text, unlike the empty names its two
  // media keep.
  track->identAttribute()->setValue("Voice");
  // The clip fills 0 to 40 and the transition starts at 40, so they stand end to end and are
  // written in that order.
  track->addMedia<AudioMedia>(FakeAudioClip::create(project, Range<OrvTime>(0, 40)), 0);
  track->addMedia(
      AudioTransition::create(10, std::make_shared<FakeEffect>("Fade", project), project), 40);
  mixer->addTrack(track, -1);

  // Numbering runs on through the nesting: the track is 5, the clip 8 and the transition 14. The
  // clip writes its own sample rate and bit depth, while the transition writes 0 for both,
  // whatever the mixer's format.
  EXPECT_EQ(
      writeXml(*mixer),
      "<AudioMixer id=\"1\"  >\n"
      " <Attributes>\n"
      "  <Attribute id=\"2\" value=\"44100\" name=\"sampleRate\"/>\n"
      "  <Attribute id=\"3\" value=\"16\" name=\"bitDepth\"/>\n"
      "  <Attribute id=\"4\" value=\"2\" name=\"numChannels\"/>\n"
      " </Attributes>\n"
      " <Tracks>\n"
      "  <AudioTrack id=\"5\"  >\n"
      "   <Parameters>\n"
      "    <InterpolatingParam id=\"6\" interp=\"linr\" value=\"(0,0,1)\"  name=\"position\"/>\n"
      "   </Parameters>\n"
      "   <Attributes>\n"
      "    <Attribute id=\"7\" value=\"Voice\" name=\"ident\"/>\n"
      "   </Attributes>\n"
      "   <Medias>\n"
      "    <FakeAudioClip id=\"8\" start=\"0\" duration=\"40\" scalar=\"1/1\" "
      "mediaStart=\"0/1\" mediaDuration=\"40/1\" >\n"
      "     <Parameters>\n"
      "      <InterpolatingParam id=\"9\" interp=\"linr\" value=\"1\"  name=\"volume\"/>\n"
      "     </Parameters>\n"
      "     <Attributes>\n"
      "      <Attribute id=\"10\" value=\"\" name=\"ident\"/>\n"
      "      <Attribute id=\"11\" value=\"44100\" name=\"sampleRate\"/>\n"
      "      <Attribute id=\"12\" value=\"16\" name=\"bitDepth\"/>\n"
      "      <Attribute id=\"13\" value=\"1\" name=\"gain\"/>\n"
      "     </Attributes>\n"
      "    </FakeAudioClip>\n"
      "    <AudioTransition id=\"14\" start=\"40\" duration=\"10\" >\n"
      "     <Parameters>\n"
      "      <InterpolatingParam id=\"15\" interp=\"linr\" value=\"1\"  name=\"volume\"/>\n"
      "     </Parameters>\n"
      "     <Effects>\n"
      "      <Effect id=\"16\"  >\n"
      "       <Parameters>\n"
      "       </Parameters>\n"
      "      </Effect>\n"
      "     </Effects>\n"
      "     <Attributes>\n"
      "      <Attribute id=\"17\" value=\"\" name=\"ident\"/>\n"
      "      <Attribute id=\"18\" value=\"0\" name=\"sampleRate\"/>\n"
      "      <Attribute id=\"19\" value=\"0\" name=\"bitDepth\"/>\n"
      "      <Attribute id=\"20\" value=\"1\" name=\"gain\"/>\n"
      "     </Attributes>\n"
      "    </AudioTransition>\n"
      "   </Medias>\n"
      "  </AudioTrack>\n"
      " </Tracks>\n"
      "</AudioMixer>\n");
}

TEST_F(AudioMixerTest, AClonedMixerHoldsCopiesOfItsTracksWiredToTheCopy) {
  auto const first = newTrack();
  auto const second = newTrack();
  auto const transition = placed(first, 10, 20);
  mixer->addTrack(first, -1);
  mixer->addTrack(second, -1);
  mixer->addEffect(std::make_shared<FakeEffect>("Echo", project));

  // Clones the whole mixer; the checks below go through its tracks, their media, its effects and
  // its format in turn.
  std::shared_ptr<AudioMixer> const copy = sharedClone<AudioMixer>(*mixer);

  ASSERT_EQ(copy->numTracks(), 2);
  // Each copied track must be a new object with both of its links to the owner set to the copy.
  // The originals are checked as well, since cloning must not draw them over to the new mixer.
  for (unsigned int index : {0U, 1U}) {
    SCOPED_TRACE(index);
    std::shared_ptr<AudioTrack> const copied = copy->trackAtIndex(index);
    EXPECT_NE(copied, mixer->trackAtIndex(index));
    EXPECT_EQ(copied->parentMixer().lock(), copy);
    EXPECT_EQ(copied->timeConverterParent(), copy.get());
    EXPECT_EQ(mixer->trackAtIndex(index)->parentMixer().lock(), mixer);
  }
  // Asserted first because the next line looks up the start 10, and `at` throws if nothing is
  // there.
  ASSERT_EQ(copy->trackAtIndex(0)->numMedias(), 1);
  EXPECT_NE(copy->trackAtIndex(0)->mediaMap().at(10), transition);
  EXPECT_EQ(copy->numEffects(), 1);
  EXPECT_EQ(formatOf(*copy), formatOf(*mixer));
  // Equal values are not enough: with shared attribute objects, changing one mixer's format would
  // change the other's too.
  EXPECT_NE(copy->attributeSampleRate(), mixer->attributeSampleRate());
  EXPECT_NE(copy->attributeBitDepth(), mixer->attributeBitDepth());
  EXPECT_NE(copy->attributeNumChannels(), mixer->attributeNumChannels());
}

// Tracks A, B and C, with a transition on A linked to one on C and more on each.
class AudioMixerPortionTest : public AudioMixerTest {
 protected:
  // The body runs after all members are initialized, so the tracks already hold their transitions
  // when they join the mixer. The order of the vector makes A, B and C the tracks 0, 1 and 2.
  AudioMixerPortionTest() {
    for (auto const& track : tracks) {
      mixer->addTrack(track, -1);
    }
    // Links the two transitions that both cover 0 to 50 on different tracks, so a copy has a link
    // that crosses tracks.
    linkedA->joinLinkGroup(linkedC);
    mixer->addEffect(std::make_shared<FakeEffect>("Echo", project));
  }

  // Must be declared before the transitions, whose initializers place them on these tracks.
  std::vector<std::shared_ptr<AudioTrack>> tracks = {newTrack(), newTrack(), newTrack()};
  std::shared_ptr<AudioTransition> linkedA = placed(tracks[0], 0, 50);
  std::shared_ptr<AudioTransition> laterA = placed(tracks[0], 60, 10);
  std::shared_ptr<AudioTransition> onB = placed(tracks[1], 10, 10);
  std::shared_ptr<AudioTransition> linkedC = placed(tracks[2], 0, 50);
};

TEST_F(AudioMixerPortionTest, ARangeCopyHoldsTheChosenTracksInMixerOrderWithTheirLinks) {
  Mixer::CopyMap copies;
  // The tracks are named as C, A on purpose: the copy must come out as A, C, the order they have
  // in the mixer. The range covers 20 to 120.
  std::shared_ptr<AudioMixer> const portion =
      mixer->copyPortion(Range<OrvTime>(20, 100), {tracks[2], tracks[0]}, &copies);

  ASSERT_EQ(portion->numTracks(), 2);
  EXPECT_EQ(formatOf(*portion), formatOf(*mixer));
  EXPECT_EQ(portion->numEffects(), 1);
  // The map leads from each original to its copy; the three are the two transitions on A and the
  // one on C.
  ASSERT_EQ(copies.size(), 3u);  // B's media is not copied
  std::shared_ptr<Media> const a = copies.at(linkedA);
  std::shared_ptr<Media> const c = copies.at(linkedC);
  // Both media of A sit on the copy's track 0 and that of C on its track 1, which shows the
  // mixer's order and not the list's.
  EXPECT_EQ(a->parentTrack().lock(), portion->trackAtIndex(0));
  EXPECT_EQ(copies.at(laterA)->parentTrack().lock(), portion->trackAtIndex(0));
  EXPECT_EQ(c->parentTrack().lock(), portion->trackAtIndex(1));
  // The original covers 0 to 50, so from 20 on a duration of 30 remains. The start stays 20 and is
  // not shifted to 0.
  EXPECT_EQ(a->trackRange(), Range<OrvTime>(20, 30));
  // One link only, and it leads to the copy of C's transition; a link to the original as well
  // would make it two.
  ASSERT_EQ(Media::LinkList(a->linkBegin(), a->linkEnd()).size(), 1u);
  EXPECT_EQ(a->linkBegin()->lock(), c);
  // Copying leaves the source alone: three tracks, and the cut transition still at its full 0 to
  // 50.
  EXPECT_EQ(mixer->numTracks(), 3);
  EXPECT_EQ(linkedA->trackRange(), Range<OrvTime>(0, 50));

  // Without a map of the caller's the links are still carried over.
  std::shared_ptr<AudioMixer> const unmapped =
      mixer->copyPortion(Range<OrvTime>(0, 100), {tracks[0], tracks[2]}, nullptr);
  // This range starts at 0, so the linked transitions keep the start 0 and can be found by it
  // without a map.
  std::shared_ptr<Media> const unmappedA = unmapped->trackAtIndex(0)->mediaMap().at(0);
  // Guards the next line, which must not dereference the iterator of an empty list of links.
  ASSERT_NE(unmappedA->linkBegin(), unmappedA->linkEnd());
  EXPECT_EQ(unmappedA->linkBegin()->lock(), unmapped->trackAtIndex(1)->mediaMap().at(0));
}

TEST_F(AudioMixerPortionTest, AMediaCopyFollowsTheTrackOrderNotTheListOrder) {
  Mixer::CopyMap copies;
  std::shared_ptr<AudioMixer> const portion =
      mixer->copyPortion({linkedC, linkedA, laterA}, &copies);

  // Only tracks with a listed media are copied, so B is missing and C becomes track 1.
  ASSERT_EQ(portion->numTracks(), 2);
  std::shared_ptr<AudioTrack> const copiedA = portion->trackAtIndex(0);
  ASSERT_EQ(copiedA->numMedias(), 2);
  // The media keep their starts, 0 and 60, although they were listed after the one on C.
  EXPECT_EQ(copiedA->mediaMap().at(0), copies.at(linkedA));
  EXPECT_EQ(copiedA->mediaMap().at(60), copies.at(laterA));
  EXPECT_EQ(portion->trackAtIndex(1)->mediaMap().at(0), copies.at(linkedC));
  // Both ends of the link were listed, so it joins the two copies.
  EXPECT_EQ(copies.at(linkedA)->linkBegin()->lock(), copies.at(linkedC));

  // A link to a media left out is not copied.
  std::shared_ptr<AudioMixer> const alone = mixer->copyPortion({linkedA}, nullptr);
  std::shared_ptr<Media> const copy = alone->trackAtIndex(0)->mediaMap().at(0);
  // The partner on C was not listed, and the copy does not fall back on a link to the original.
  EXPECT_EQ(copy->linkBegin(), copy->linkEnd());
}

TEST_F(AudioMixerPortionTest, AMediaCopyOfAnotherMixersMediaKeepsOnlyTheFormatAndEffects) {
  auto const elsewhere = newTrack();
  auto const stranger = placed(elsewhere, 0, 10);
  // Its format differs from the fixture's in all three values, so the last check can tell which
  // mixer the copy took its format from.
  auto const other = AudioMixer::create(48000, 24, 6, project);
  other->addTrack(elsewhere, -1);

  // The media's track is not among this mixer's, so it is passed over without an exception and
  // yields no track.
  std::shared_ptr<AudioMixer> const portion = mixer->copyPortion({stranger}, nullptr);
  EXPECT_EQ(portion->numTracks(), 0);
  // The effect and the format come from the mixer asked to copy, whether or not any media matched.
  EXPECT_EQ(portion->numEffects(), 1);
  EXPECT_EQ(formatOf(*portion), formatOf(*mixer));
}

}  // namespace
}  // namespace Orvanta
