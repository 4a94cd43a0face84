/*
 * Checks which media a visual track lets in, what a refused addition leaves untouched, and how the
 * track dispatches, writes itself as XML and is cloned. Admission is tried by table first, then
 * followed step by step with a text box, an image transition and a mixer effect, while counters
 * record update notifications and add-observer calls. The clone test leans on the same admission,
 * because a copy starts empty and receives its media in a second call.
 */
#include "orvanta/timeline/VisualTrack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/foundation/CollisionException.h"
#include "orvanta/media/kinds/ImageTransition.h"
#include "orvanta/media/kinds/MixerEffect.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/TrackAddObserver.h"
#include "support/commands/AdmissionTable.h"
#include "support/media/FileMediaRows.h"
#include "support/media/FreshVisualFileXml.h"
#include "support/parameters/TypeRefusal.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/threads/UpdateCounter.h"
#include "support/timeline/TrackDispatchRecorder.h"

namespace Orvanta {
namespace {

using testing::expectAdmissionTable;
using testing::expectFileMediaRows;
using testing::FakeProject;
using testing::freshTransformerXml;
using testing::refusalOf;
using testing::TrackDispatchRecorder;
using testing::UpdateCounter;
using testing::writeXml;

// Counts what it is told.
class CountingAddObserver : public TrackAddObserver {
 public:
  void onTrackAddMedia(std::shared_ptr<Track const> /*track*/,
                       std::shared_ptr<Media const> /*media*/) override {
    ++told;
  }
  void onTrackRemoveMedia(std::shared_ptr<Track const> /*track*/,
                          std::shared_ptr<Media const> /*media*/) override {
    ++told;
  }

  // Additions and removals share this one total, so an unchanged value shows that neither was
  // reported.
  int told = 0;
};

// Gives each test its own project with an empty track in it. Members are initialised in the order
// of declaration, so project has to stay above track, whose initialiser reads it.
class VisualTrackTest : public ::testing::Test {
 protected:
  std::shared_ptr<TextBox> textBox(OrvTime duration) {
    return std::make_shared<TextBox>("Title", duration, 320.0F, 240.0F, project);
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  std::shared_ptr<VisualTrack> track = VisualTrack::create(project);
};

TEST_F(VisualTrackTest, AdmitsEachKindByItsTableRow) {
  // In the order of the media kinds; null: admitted.
  std::vector<char const*> const refusals = {
      "can't add unified media to visual tracks",      // UnifiedMedia
      nullptr,                                         // TextBox
      nullptr,                                         // StandardVMFile
      nullptr,                                         // ScreenVMFile
      nullptr,                                         // ScreenIMFile
      nullptr,                                         // ImageTransition
      nullptr,                                         // IMFile
      "can't add group media to visual tracks",        // Group
      "can't add caption media to visual tracks",      // Caption
      nullptr,                                         // Callout
      "can't add audio transitions to visual tracks",  // AudioTransition
      "Trying to add a AMFile to an VisualTrack",      // AMFile
  };
  expectAdmissionTable(
      refusals, [&] { return VisualTrack::create(project); }, [&] { return textBox(10); });
}

// The file-backed rows of the table, with media of those kinds.
TEST_F(VisualTrackTest, AdmitsVideoAndImageFilesButNoAudioFiles) {
  expectFileMediaRows(project, {nullptr, nullptr, "Trying to add a AMFile to an VisualTrack"},
                      [&] { return VisualTrack::create(project); });
}

TEST_F(VisualTrackTest, PlacesTheKindsThatExistAndRefusesAMixerEffectUnchanged) {
  UpdateCounter notified;
  CountingAddObserver observer;
  track->attach(&notified);
  track->attachAddObserver(&observer);
  auto const box = textBox(10);
  auto const transition = ImageTransition::create(5, project);

  track->addMedia(box, 0);
  // The box covers 0 to 10, so a transition starting at 10 touches it without overlapping and
  // takes 10 to 15.
  track->addMedia(transition, 10);
  EXPECT_EQ(box->parentTrack().lock(), track);
  EXPECT_EQ(transition->trackRange(), Range<OrvTime>(10, 5));
  EXPECT_EQ(observer.told, 2);
  // A box of length 10 placed at 12 would cover 12 to 22 and run into the transition, which holds
  // 10 to 15.
  EXPECT_THROW(track->addMedia(textBox(10), 12), CollisionException);

  // A mixer effect calls no dispatcher operation: it must not pass for an added media.
  std::shared_ptr<GenericTrack> const generic = GenericTrack::create(project);
  auto const mixerEffect = std::make_shared<MixerEffect>(10, project);
  generic->addMedia(mixerEffect, 40);
  // Read after the collision above, so the comparison below covers the mixer effect's attempt
  // alone.
  int const notifications = notified.count();
  // The span 30 to 40 is free on this track, so the refusal comes from the kind of media and not
  // from a collision.
  EXPECT_EQ(refusalOf([&] { track->addMedia(mixerEffect, 30); }),
            "can't add mixer effect media to visual tracks");
  EXPECT_EQ(track->numMedias(), 2);
  // The effect still sits in the generic track at 40: the refusal has to come before the media is
  // taken from its old track or given a new start.
  EXPECT_EQ(mixerEffect->parentTrack().lock(), generic);
  EXPECT_EQ(mixerEffect->trackRange(), Range<OrvTime>(40, 10));
  EXPECT_EQ(observer.told, 2);
  EXPECT_EQ(notified.count(), notifications);
  track->detach(&notified);
}

TEST_F(VisualTrackTest, DispatchesAsAVisualTrack) {
  TrackDispatchRecorder recorder;
  // The recorder serves as both dispatcher types, so each cast picks the overload meant; the const
  // track must report itself separately.
  track->receiveDispatcher(static_cast<TrackDispatcher*>(&recorder));
  std::as_const(*track).receiveDispatcher(static_cast<ConstTrackDispatcher*>(&recorder));
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"visual", "const visual"}));
  EXPECT_EQ(recorder.track, track.get());
}

TEST_F(VisualTrackTest, WritesItsIdentThenItsMediaThenItsTransform) {
  track->identAttribute()->setValue("Screen & <camera>");
  // The ident's value carries & and angle brackets to show that they are escaped. Ids run in the
  // order written: track 1, ident 2, transform from 3.
  EXPECT_EQ(writeXml(*track),
            "<VisualTrack id=\"1\"  >\n"
            " <Parameters>\n"
            " </Parameters>\n"
            " <Attributes>\n"
            "  <Attribute id=\"2\" value=\"Screen &amp; &lt;camera&gt;\" name=\"ident\"/>\n"
            " </Attributes>\n"
            " <Medias>\n"
            " </Medias>\n" +
                freshTransformerXml(3) + "</VisualTrack>\n");
}

TEST_F(VisualTrackTest, AClonedTrackPassesItsMediaThroughTheAdmissionAgain) {
  track->identAttribute()->setValue("Screen");
  auto const box = textBox(10);
  track->addMedia(box, 20);

  // clone() alone yields a track without media. setupSharedClone() fills it and takes the copy as
  // a shared_ptr, so the copy needs its shared owner before that call.
  std::shared_ptr<Track> const copy(track->clone());
  ASSERT_NE(std::dynamic_pointer_cast<VisualTrack>(copy), nullptr);
  EXPECT_EQ(copy->numMedias(), 0);
  track->setupSharedClone(copy);

  EXPECT_EQ(copy->identAttribute()->value(), "Screen");
  ASSERT_EQ(copy->numMedias(), 1);
  auto const& [start, media] = *copy->mediaMap().begin();
  EXPECT_EQ(start, 20);
  EXPECT_NE(media, box);
  EXPECT_NE(std::dynamic_pointer_cast<TextBox>(media), nullptr);
}

}  // namespace
}  // namespace Orvanta
