#include "orvanta/media/editors/ParentlessMediaEditor.h"

#include <gtest/gtest.h>

#include <memory>

#include "orvanta/foundation/ValueException.h"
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
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(95, 40));
  EXPECT_EQ(editor.rationalStretch(SafeRational(2)), SafeRational(2));
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(95, 80));
  EXPECT_EQ(notified.count(), 5);

  // The media's own refusals pass through.
  EXPECT_THROW(editor.trimEnd(-1000), ValueException<OrvTime>);
  media->detach(&notified);
}

TEST_F(ParentlessMediaEditorTest, RefusesAMediaOnALivingTrackAtOnceAndAtEachEdit) {
  auto const track = GenericTrack::create(project);
  ParentlessMediaEditor editor(media);
  track->addMedia(media, 10);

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

TEST_F(ParentlessMediaEditorTest, AcceptsAMediaWhoseTrackIsGone) {
  GenericTrack::create(project)->addMedia(media, 10);

  ParentlessMediaEditor(media).move(5);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(15, 50));
}

}  // namespace
}  // namespace Orvanta
