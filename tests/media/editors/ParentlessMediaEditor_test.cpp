/*
 * Checks the editor for media that lie on no track. It applies its edits directly to the media,
 * which notifies its observers. It refuses a media held by a living track and a half of a unified
 * media, both when it is made and again at each edit, since a media can be placed or joined after
 * its editor exists. A refusal throws with the media as its value and leaves the track range
 * alone.
 */
#include "orvanta/media/editors/ParentlessMediaEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/core/MediaState.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/media/kinds/UnifiedMedia.h"
#include "orvanta/timeline/GenericTrack.h"
#include "support/media/FakeClip.h"
#include "support/project/FakeProject.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::FakeClip;
using testing::FakeProject;
using testing::UpdateCounter;

class ParentlessMediaEditorTest : public ::testing::Test {
 protected:
  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  std::shared_ptr<FakeClip> media = FakeClip::create(project, Range<OrvTime>(0, 50), 0, 100);
};

TEST_F(ParentlessMediaEditorTest, EditsAMediaOnNoTrack) {
  UpdateCounter notified;
  media->attach(&notified);
  ParentlessMediaEditor editor(media);

  editor.setTrackStart(100);
  editor.move(-10);
  editor.trimStart(5);
  editor.trimEnd(5);
  // Start 100 moves to 90; the start trim gives start 95, length 45, and the end trim leaves
  // length 40. Speed 2 then doubles that to 80.
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(95, 40));
  EXPECT_EQ(editor.rationalStretch(SafeRational(2)), SafeRational(2));
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(95, 80));
  // One notification for each of the five edits so far, the stretch included.
  EXPECT_EQ(notified.count(), 5);

  // The media's own refusals pass through.
  EXPECT_THROW(editor.trimEnd(-1000), ValueException<OrvTime>);
  // The media belongs to the fixture and outlives the local counter, so it must let go of the
  // counter before the test body ends.
  media->detach(&notified);
}

TEST_F(ParentlessMediaEditorTest, RefusesAMediaOnALivingTrackAtOnceAndAtEachEdit) {
  auto const track = GenericTrack::create(project);
  // Made while the media is still free, so the constructor accepts it and the later refusals must
  // come from the edits themselves.
  ParentlessMediaEditor editor(media);
  track->addMedia(media, 10);

  // The plus turns each lambda into a plain function pointer; without it the three would have
  // different types and could not share one list.
  for (auto const& edit : {+[](ParentlessMediaEditor& e) { e.move(1); },
                           +[](ParentlessMediaEditor& e) { e.setTrackStart(0); },
                           +[](ParentlessMediaEditor& e) { e.rationalStretch(SafeRational(2)); }}) {
    EXPECT_THROW(edit(editor), ValueException<std::shared_ptr<Media>>);
  }
  try {
    ParentlessMediaEditor refused(media);
    ADD_FAILURE() << "made an editor for a media on a track";
  } catch (ValueException<std::shared_ptr<Media>> const& refusal) {
    EXPECT_STREQ(refusal.what(), "trying to edit parented media like a parentless media");
    EXPECT_EQ(refusal.value(), media);
  }
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(10, 50));
}

// A half of a unified media is edited only through the unified media, which edits both halves
// alike, whether it lies on a track or not: placed later, its halves are as long as it is.
TEST_F(ParentlessMediaEditorTest, RefusesAHalfOfAUnifiedMediaOnNoTrack) {
  auto const sound = AudioTransition::create(200, project);
  auto const picture = std::make_shared<TextBox>("Title", 200, 320.0F, 240.0F, project);
  // The sound is still on its own here. Building the unified media below makes it a half, and this
  // editor must notice that at its next edit.
  ParentlessMediaEditor early(sound);
  auto const unified = std::make_shared<UnifiedMedia>(sound, picture, project, true);

  // The last edit captures the sound, so the list holds std::function and not plain function
  // pointers.
  std::vector<std::function<void(ParentlessMediaEditor&)>> const edits = {
      [](ParentlessMediaEditor& e) { e.move(1); },
      [](ParentlessMediaEditor& e) { e.setTrackStart(40); },
      [](ParentlessMediaEditor& e) { e.trimStart(10); },
      [](ParentlessMediaEditor& e) { e.trimEnd(-100); },
      [](ParentlessMediaEditor& e) { e.stretch(2.0); },
      [](ParentlessMediaEditor& e) { e.rationalStretch(SafeRational(2)); },
      [&](ParentlessMediaEditor& e) { e.restoreState(sound->defaultState()); },
  };
  for (auto const& edit : edits) {
    EXPECT_THROW(edit(early), ValueException<std::shared_ptr<Media>>);
  }
  for (std::shared_ptr<Media> const& half :
       {std::shared_ptr<Media>(sound), std::shared_ptr<Media>(picture)}) {
    try {
      ParentlessMediaEditor refused(half);
      ADD_FAILURE() << "made an editor for a half of a unified media";
    } catch (ValueException<std::shared_ptr<Media>> const& refusal) {
      EXPECT_STREQ(refusal.what(),
                   "trying to edit a part of a unified media like a parentless media");
      EXPECT_EQ(refusal.value(), half);
    }
  }
  // Had an edit got through, such as the end trim by -100, the sound would be 300 units long
  // beside a picture of 200.
  EXPECT_EQ(sound->trackRange(), Range<OrvTime>(0, 200));
  EXPECT_EQ(picture->trackRange(), Range<OrvTime>(0, 200));

  auto const track = GenericTrack::create(project);
  track->addMedia(unified, 100);
  // Placing the whole at 100 carries both halves along, with their length of 200 unchanged.
  EXPECT_EQ(unified->trackRange(), Range<OrvTime>(100, 200));
  EXPECT_EQ(sound->trackRange(), Range<OrvTime>(100, 200));
  EXPECT_EQ(picture->trackRange(), Range<OrvTime>(100, 200));
}

TEST_F(ParentlessMediaEditorTest, AcceptsAMediaWhoseTrackIsGone) {
  // The track is a temporary and is gone at the end of this statement. The media keeps the start
  // 10 it was given, so the move by 5 leads to 15.
  GenericTrack::create(project)->addMedia(media, 10);

  ParentlessMediaEditor(media).move(5);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(15, 50));
}

}  // namespace
}  // namespace Orvanta
