#include "orvanta/media/editors/ParentedMediaEditor.h"

#include <gtest/gtest.h>

#include <memory>

#include "orvanta/foundation/ValueException.h"
#include "orvanta/timeline/GenericTrack.h"
#include "support/FakeClip.h"
#include "support/FakeProject.h"

namespace Orvanta {
namespace {

using testing::FakeClip;
using testing::FakeProject;

constexpr char const* kParentless = "trying to edit a parentless media like a parented media";

class ParentedMediaEditorTest : public ::testing::Test {
 protected:
  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  std::shared_ptr<GenericTrack> track = GenericTrack::create(project);
  std::shared_ptr<FakeClip> media = FakeClip::create(project, Range<OrvTime>(0, 50), 0, 100);
};

TEST_F(ParentedMediaEditorTest, EditsAMediaOnALivingTrackAndAnswersTheNewScalar) {
  track->addMedia(media, 10);
  ParentedMediaEditor editor(media);

  editor.move(10);
  editor.trimStart(5);
  editor.trimEnd(5);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(25, 40));
  EXPECT_EQ(editor.rationalStretch(SafeRational(1, 2)), SafeRational(1, 2));
  EXPECT_DOUBLE_EQ(editor.stretch(1.0), 1.0);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(25, 40));
  EXPECT_THROW(editor.trimStart(-1000), ValueException<OrvTime>);
}

TEST_F(ParentedMediaEditorTest, RefusesAMediaOnNoTrackAtOnceAndAtEachEdit) {
  try {
    ParentedMediaEditor refused(media);
    ADD_FAILURE() << "made an editor for a media on no track";
  } catch (ValueException<std::shared_ptr<Media>> const& refusal) {
    EXPECT_STREQ(refusal.what(), kParentless);
    EXPECT_EQ(refusal.value(), media);
  }

  track->addMedia(media, 10);
  ParentedMediaEditor editor(media);
  track->removeMedia(media, false);
  EXPECT_THROW(editor.move(1), ValueException<std::shared_ptr<Media>>);
  EXPECT_THROW(editor.stretch(2.0), ValueException<std::shared_ptr<Media>>);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(10, 50));

  // A media whose track is gone lies on no track.
  GenericTrack::create(project)->addMedia(media, 0);
  EXPECT_THROW(ParentedMediaEditor{media}, ValueException<std::shared_ptr<Media>>);
}

}  // namespace
}  // namespace Orvanta
