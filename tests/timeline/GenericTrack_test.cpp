/*
 * Checks a GenericTrack made from a fake project: the XML it writes, the media it takes or
 * refuses, the dispatcher call it answers with, the lock its parameter list holds, and what its
 * clone shares with it. Every test starts from a new, empty track of the fixture. Media are placed
 * at a start time, and the track keeps them in a map ordered by that start, which decides both the
 * written order and the order seen when walking the map.
 */
#include "orvanta/timeline/GenericTrack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/kinds/MixerEffect.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "support/media/FakeClip.h"
#include "support/parameters/FakeEffect.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/threads/UpdateCounter.h"
#include "support/timeline/TrackDispatchRecorder.h"

namespace Orvanta {
namespace {

using testing::FakeClip;
using testing::FakeEffect;
using testing::FakeProject;
using testing::TrackDispatchRecorder;
using testing::UpdateCounter;
using testing::writeXml;

class GenericTrackTest : public ::testing::Test {
 protected:
  // Declared before the track because members are initialised in order and the track is created
  // from the project.
  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  std::shared_ptr<GenericTrack> track = GenericTrack::create(project);
};

TEST_F(GenericTrackTest, WritesItsIdentAndItsMediaAlwaysWithAMediasBlock) {
  // Even without media the Medias block is written, while Effects and MetaData are absent until
  // there is something to put in them.
  EXPECT_EQ(writeXml(*track),
            "<GenericTrack id=\"1\"  >\n"
            " <Attributes>\n"
            "  <Attribute id=\"2\" value=\"\" name=\"ident\"/>\n"
            " </Attributes>\n"
            " <Medias>\n"
            " </Medias>\n"
            "</GenericTrack>\n");

  // The ident holds characters that XML reserves, so the expected text below has them escaped.
  track->identAttribute()->setValue("Voice & <music>");
  track->addEffect(std::make_shared<FakeEffect>("Glow", project));
  track->addMetaData("note", "first");
  // The clip is added first but starts at 20, and the mixer effect added after it starts at 0. The
  // XML goes by start, so the mixer effect comes first with id 4 and the clip follows with id 5.
  track->addMedia(FakeClip::create(project, Range<OrvTime>(0, 10)), 20);
  track->addMedia(std::make_shared<MixerEffect>(5, project), 0);
  // Ids are given out afresh in written order on each write: the ident attribute was 2 above and
  // is 3 here, because the effect is now written ahead of it.
  EXPECT_EQ(writeXml(*track),
            "<GenericTrack id=\"1\"  >\n"
            " <Effects>\n"
            "  <Effect id=\"2\"  >\n"
            "   <Parameters>\n"
            "   </Parameters>\n"
            "  </Effect>\n"
            " </Effects>\n"
            " <Attributes>\n"
            "  <Attribute id=\"3\" value=\"Voice &amp; &lt;music&gt;\" name=\"ident\"/>\n"
            " </Attributes>\n"
            " <MetaData>\n"
            "  <entry key=\"note\" val=\"first\"/>\n"
            " </MetaData>\n"
            " <Medias>\n"
            "  <MixerEffect id=\"4\" start=\"0\" duration=\"5\" scalar=\"1/1\" mediaStart=\"0/1\" "
            "mediaDuration=\"1/1\" trimStartSum=\"0\" >\n"
            "   <Parameters>\n"
            "   </Parameters>\n"
            "   <Attributes>\n"
            "   </Attributes>\n"
            "  </MixerEffect>\n"
            "  <FakeClip id=\"5\" start=\"20\" duration=\"10\" scalar=\"1/1\" mediaStart=\"0/1\" "
            "mediaDuration=\"10/1\" />\n"
            " </Medias>\n"
            "</GenericTrack>\n");
}

TEST_F(GenericTrackTest, TakesEveryKindAndRefusesOnlyCollisions) {
  auto const clip = FakeClip::create(project, Range<OrvTime>(0, 10));
  auto const mixerEffect = std::make_shared<MixerEffect>(10, project);

  track->addMedia(clip, 0);
  // The clip covers [0, 10), so a start of 10 only touches it, which is no collision.
  track->addMedia(mixerEffect, 10);
  // A media of 10 at 5 would cover [5, 15) and overlap both neighbours. The map must still hold
  // two entries after the throw.
  EXPECT_THROW(track->addMedia(std::make_shared<MixerEffect>(10, project), 5), CollisionException);
  EXPECT_EQ(track->mediaMap().size(), 2u);

  // The mixer effect is edited through the track like any media.
  track->trimStart(mixerEffect, 4, false);
  // Trimming 4 off the start moves it from 10 to 14 and shortens the duration from 10 to 6, so the
  // end stays at 20.
  EXPECT_EQ(mixerEffect->trackRange(), Range<OrvTime>(14, 6));
  EXPECT_EQ(mixerEffect->trimStartSum(), RationalTime(4));
  EXPECT_TRUE(track->hasMedia(mixerEffect));
}

TEST_F(GenericTrackTest, DispatchesAsAGenericTrack) {
  TrackDispatchRecorder recorder;
  track->receiveDispatcher(static_cast<TrackDispatcher*>(&recorder));
  // Going through as_const reaches the const overload, so one recorder hears a mutable and then a
  // const visit.
  std::as_const(*track).receiveDispatcher(static_cast<ConstTrackDispatcher*>(&recorder));
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"generic", "const generic"}));
  EXPECT_EQ(recorder.track, track.get());
}

TEST_F(GenericTrackTest, HasNoParametersButItsListHoldsTheProjectReadable) {
  EXPECT_EQ(track->numParameters(), 0);
  {
    // The returned list keeps the project locked for reading while it lives. The inner block
    // bounds that lifetime, and a request to write inside it throws instead of waiting.
    auto const parameters = track->parameterVector();
    EXPECT_TRUE(parameters->empty());
    EXPECT_THROW(ReadWriteMutex::ScopedWriteLock{*project->mutex()}, OrvantaException);
  }
  // Taking the write lock here would throw if the list had left its read lock behind.
  ReadWriteMutex::ScopedWriteLock writable(*project->mutex());
}

TEST_F(GenericTrackTest, AClonedTrackHoldsCopiesOfItsMediaButNoLinksOrObservers) {
  UpdateCounter notified;
  track->attach(&notified);
  track->identAttribute()->setValue("Narration");
  track->addEffect(std::make_shared<FakeEffect>("Glow", project));
  auto const first = FakeClip::create(project, Range<OrvTime>(0, 10));
  auto const linked = FakeClip::create(project, Range<OrvTime>(0, 10));
  track->addMedia(first, 30);
  // Both clips cover [30, 40) and would collide on one track, so the link partner goes on a track
  // of its own.
  GenericTrack::create(project)->addMedia(linked, 30);
  first->joinLinkGroup(linked);
  // Taken after the setup, so that a difference later can only come from cloning.
  int const notifications = notified.count();

  std::shared_ptr<Track> const copy(track->clone());
  // Cloning takes two steps: a shared_ptr must own the clone before the source finishes it here.
  // The copied media then point back to the copy as their parent track.
  track->setupSharedClone(copy);

  EXPECT_EQ(copy->identAttribute()->value(), "Narration");
  EXPECT_NE(copy->identAttribute(), track->identAttribute());
  ASSERT_EQ(copy->numEffects(), 1);
  EXPECT_NE(copy->effectAtIndex(0), track->effectAtIndex(0));
  ASSERT_EQ(copy->mediaMap().size(), 1u);
  auto const& [start, media] = *copy->mediaMap().begin();
  EXPECT_EQ(start, 30);
  EXPECT_NE(media, first);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(30, 10));
  EXPECT_EQ(media->parentTrack().lock(), copy);
  // An empty link range shows that the copy did not join the group its source is in.
  EXPECT_EQ(media->linkBegin(), media->linkEnd());
  EXPECT_EQ(notified.count(), notifications);
  EXPECT_TRUE(copy->parentMixer().expired());
  // The counter is a local and dies before the fixture's track, so it has to be detached first.
  track->detach(&notified);
}

}  // namespace
}  // namespace Orvanta
