/*
 * Checks a mixer that takes only generic tracks: what it refuses, how it hands its tracks out, how
 * its parameter list locks the project, and the XML it writes. Each test starts with an empty
 * mixer on a fresh fake project. Tracks go in through addTrack, where index -1 appends, and come
 * back through trackAtIndex or the iterators, typed as generic tracks on both the const and the
 * mutable path.
 */
#include "orvanta/timeline/GenericMixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/ImageTrack.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/media/FakeClip.h"
#include "support/parameters/FakeEffect.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/threads/UpdateCounter.h"
#include "support/timeline/MixerAddRecorder.h"
#include "support/timeline/TrackRefusals.h"

namespace Orvanta {
namespace {

using testing::expectTrackRefusals;
using testing::FakeClip;
using testing::FakeEffect;
using testing::FakeProject;
using testing::MixerAddRecorder;
using testing::MixerMessage;
using testing::UpdateCounter;
using testing::writeXml;

class GenericMixerTest : public ::testing::Test {
 protected:
  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  std::shared_ptr<GenericMixer> mixer = GenericMixer::create(project);
};

TEST_F(GenericMixerTest, AdmitsGenericTracksOnly) {
  auto const generic = GenericTrack::create(project);
  // Added before the observers are attached, so the log and the counter start at nothing and the
  // track count at 1.
  mixer->addTrack(generic, -1);
  std::vector<MixerMessage> log;
  MixerAddRecorder recorder("first", log);
  mixer->attachAddObserver(&recorder);
  UpdateCounter notified;
  mixer->attach(&notified);

  // A null track is refused with the same text as one of the wrong kind. Refusal has to come
  // before any change: the count stays 1 and neither observer hears of it.
  expectTrackRefusals(*mixer,
                      {{"visual", VisualTrack::create(project)},
                       {"image", ImageTrack::create(project)},
                       {"empty", nullptr}},
                      "unexpected type for genericmixer::addtrack");
  EXPECT_EQ(mixer->numTracks(), 1);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(notified.count(), 0);

  auto const appended = GenericTrack::create(project);
  mixer->addTrack(appended, -1);
  EXPECT_EQ(mixer->trackAtIndex(1), appended);
  // One add gives exactly one message and one update. This also proves that both observers were
  // live during the refusals, so their silence there means something.
  EXPECT_EQ(log, std::vector<MixerMessage>{
                     recorder.message("addTrack", mixer.get(), appended.get(), nullptr, true)});
  EXPECT_EQ(notified.count(), 1);
  mixer->detach(&notified);
}

TEST_F(GenericMixerTest, HandsOutItsTracksAsGenericTracks) {
  // Caught by hand because the message is checked too. The mixer is still empty, so index 0 is
  // already out of range.
  try {
    std::as_const(*mixer).trackAtIndex(0);
    ADD_FAILURE() << "no refusal";
  } catch (IndexException const& refusal) {
    EXPECT_STREQ(refusal.what(), "Invalid index:0");
  }
  auto const first = GenericTrack::create(project);
  auto const second = GenericTrack::create(project);
  mixer->addTrack(first, -1);
  mixer->addTrack(second, -1);

  std::shared_ptr<GenericTrack const> const read = std::as_const(*mixer).trackAtIndex(1);
  EXPECT_EQ(read, second);
  // Both ends come from the const mixer, because the vector's range constructor needs two
  // iterators of one type.
  std::vector<std::shared_ptr<GenericTrack const>> const walked(std::as_const(*mixer).trackBegin(),
                                                                std::as_const(*mixer).trackEnd());
  EXPECT_EQ(walked, (std::vector<std::shared_ptr<GenericTrack const>>{first, second}));
  // Compiles only while the mutable iterators yield pointers that convert to GenericTrack, so a
  // view typed as a base track would break the build here.
  std::vector<std::shared_ptr<GenericTrack>> const changed(mixer->trackBegin(), mixer->trackEnd());
  EXPECT_EQ(changed, (std::vector<std::shared_ptr<GenericTrack>>{first, second}));
}

TEST_F(GenericMixerTest, HasNoParametersButItsListHoldsTheProjectReadable) {
  EXPECT_EQ(mixer->numParameters(), 0);
  EXPECT_EQ(mixer->numAttributes(), 0);
  {
    // The returned list holds the project readable for as long as it lives, even with nothing in
    // it. A write lock attempted meanwhile throws instead of waiting.
    auto const parameters = mixer->parameterVector();
    EXPECT_TRUE(parameters->empty());
    EXPECT_THROW(ReadWriteMutex::ScopedWriteLock{*project->mutex()}, OrvantaException);
  }
  // Succeeds only because the inner scope has ended and released the list.
  ReadWriteMutex::ScopedWriteLock writable(*project->mutex());
}

TEST_F(GenericMixerTest, WritesItsEffectsMetaDataAndTracksButNotItsIdent) {
  // With nothing added, the effects and metadata sections are left out, but the tracks section is
  // written even when empty.
  EXPECT_EQ(writeXml(*mixer),
            "<GenericMixer id=\"1\"  >\n"
            " <Tracks>\n"
            " </Tracks>\n"
            "</GenericMixer>\n");

  // Given a value so that its absence below shows the mixer's ident is never written, not merely
  // skipped when empty. The tracks do write theirs, empty as they are.
  mixer->identAttribute()->setValue("Overlay");
  mixer->addEffect(std::make_shared<FakeEffect>("Glow", project));
  mixer->addMetaData("note", "a & b");
  auto const track = GenericTrack::create(project);
  track->addMedia(FakeClip::create(project, Range<OrvTime>(0, 10)), 5);
  mixer->addTrack(track, -1);
  mixer->addTrack(GenericTrack::create(project), -1);
  // Ids start again at 1 for this second write and follow the nesting: effect 2, first track 3,
  // its ident 4, its clip 5, second track 6, its ident 7. The metadata entry takes none.
  EXPECT_EQ(writeXml(*mixer),
            "<GenericMixer id=\"1\"  >\n"
            " <Effects>\n"
            "  <Effect id=\"2\"  >\n"
            "   <Parameters>\n"
            "   </Parameters>\n"
            "  </Effect>\n"
            " </Effects>\n"
            " <MetaData>\n"
            "  <entry key=\"note\" val=\"a &amp; b\"/>\n"
            " </MetaData>\n"
            " <Tracks>\n"
            "  <GenericTrack id=\"3\"  >\n"
            "   <Attributes>\n"
            "    <Attribute id=\"4\" value=\"\" name=\"ident\"/>\n"
            "   </Attributes>\n"
            "   <Medias>\n"
            "    <FakeClip id=\"5\" start=\"5\" duration=\"10\" scalar=\"1/1\" mediaStart=\"0/1\" "
            "mediaDuration=\"10/1\" />\n"
            "   </Medias>\n"
            "  </GenericTrack>\n"
            "  <GenericTrack id=\"6\"  >\n"
            "   <Attributes>\n"
            "    <Attribute id=\"7\" value=\"\" name=\"ident\"/>\n"
            "   </Attributes>\n"
            "   <Medias>\n"
            "   </Medias>\n"
            "  </GenericTrack>\n"
            " </Tracks>\n"
            "</GenericMixer>\n");
}

}  // namespace
}  // namespace Orvanta
