/*
 * Checks which media kinds an ImageTrack admits and with what message it refuses the others, then
 * how it lists, dispatches, writes and clones what it holds. The admission rows are handed to
 * shared helpers together with callables that make the tracks, while the remaining tests work on
 * the fixture's own track. A refused media must leave both the track and itself unchanged. Cloning
 * is done in two calls, clone and then setupSharedClone, before the copy's media are looked at.
 */
#include "orvanta/timeline/ImageTrack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/media/kinds/ImageTransition.h"
#include "orvanta/media/kinds/MixerEffect.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/model/Attribute.h"
#include "support/commands/AdmissionTable.h"
#include "support/media/FileMediaRows.h"
#include "support/media/FreshVisualFileXml.h"
#include "support/parameters/TypeRefusal.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/timeline/TrackDispatchRecorder.h"

namespace Orvanta {
namespace {

using testing::expectAdmissionTable;
using testing::expectFileMediaRows;
using testing::FakeProject;
using testing::freshTransformerXml;
using testing::refusalOf;
using testing::TrackDispatchRecorder;
using testing::writeXml;

class ImageTrackTest : public ::testing::Test {
 protected:
  // Tests vary only the duration; the size of the box plays no part in what they check.
  std::shared_ptr<TextBox> textBox(OrvTime duration) {
    return std::make_shared<TextBox>("Caption", duration, 100.0F, 50.0F, project);
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  std::shared_ptr<ImageTrack> track = ImageTrack::create(project);
};

TEST_F(ImageTrackTest, AdmitsEachKindByItsTableRow) {
  // In the order of the media kinds; null: admitted.
  std::vector<char const*> const refusals = {
      "Trying to add a UnifiedMedia to an ImageTrack",  // UnifiedMedia
      nullptr,                                          // TextBox
      "Trying to add a VMFile to an ImageTrack",        // StandardVMFile
      "Trying to add a VMFile to an ImageTrack",        // ScreenVMFile
      nullptr,                                          // ScreenIMFile
      nullptr,                                          // ImageTransition
      nullptr,                                          // IMFile
      "Trying to add a Group to an ImageTrack",         // Group
      "Trying to add a Caption to an ImageTrack",       // Caption
      nullptr,                                          // Callout
      "can't add transitions yet",                      // AudioTransition
      "Trying to add a AMFile to an ImageTrack",        // AMFile
  };
  // The first callable returns a new, empty track at each call, so what one track holds cannot
  // affect another.
  expectAdmissionTable(
      refusals, [&] { return ImageTrack::create(project); }, [&] { return textBox(10); });
}

// The file-backed rows of the table, with media of those kinds.
TEST_F(ImageTrackTest, AdmitsImageFilesOnly) {
  // A null row again means admitted: the image file is taken, and the other two are refused with
  // the same texts as in the table above.
  expectFileMediaRows(project,
                      {"Trying to add a VMFile to an ImageTrack", nullptr,
                       "Trying to add a AMFile to an ImageTrack"},
                      [&] { return ImageTrack::create(project); });
}

TEST_F(ImageTrackTest, PlacesTheKindsThatExistAsVisualMediaAndRefusesAMixerEffect) {
  auto const box = textBox(10);
  auto const transition = ImageTransition::create(5, project);
  // Added out of order on purpose: the transition at 30 goes in before the box at 0, and the
  // listing below must still come out by start.
  track->addMedia(transition, 30);
  track->addMedia(box, 0);

  std::vector<std::pair<OrvTime, VisualMedia const*>> listed;
  // as_const selects the const iterators, whose entries can be used as VisualMedia without a cast
  // in the test.
  for (auto it = std::as_const(*track).visualMediaBegin(),
            end = std::as_const(*track).visualMediaEnd();
       it != end; ++it) {
    // Raw pointers make the comparison below one of identity. The local shared pointers keep the
    // media alive meanwhile.
    listed.emplace_back(it->first, it->second.get());
    // Usable as a visual media.
    EXPECT_NE(it->second->opacity(), nullptr);
  }
  EXPECT_EQ(listed, (std::vector<std::pair<OrvTime, VisualMedia const*>>{{0, box.get()},
                                                                         {30, transition.get()}}));

  auto const mixerEffect = std::make_shared<MixerEffect>(10, project);
  // The box covers [0, 10) and the transition [30, 35), so [50, 60) is free and the refusal can
  // only be due to the kind of media.
  EXPECT_EQ(refusalOf([&] { track->addMedia(mixerEffect, 50); }),
            "can't add mixer effect media to image tracks");
  EXPECT_EQ(track->numMedias(), 2);
  // The refused media must not be left believing that it lies on the track.
  EXPECT_TRUE(mixerEffect->parentTrack().expired());
}

TEST_F(ImageTrackTest, DispatchesAsAnImageTrack) {
  TrackDispatchRecorder recorder;
  track->receiveDispatcher(static_cast<TrackDispatcher*>(&recorder));
  // The const overload is reached only through a const track, hence as_const; the recorded calls
  // must come in the order made here.
  std::as_const(*track).receiveDispatcher(static_cast<ConstTrackDispatcher*>(&recorder));
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"image", "const image"}));
  EXPECT_EQ(recorder.track, track.get());
}

TEST_F(ImageTrackTest, WritesNoIdentAndEndsWithItsTransform) {
  track->identAttribute()->setValue("Overlay");
  // The ident can be set and read through its accessor, yet it is not counted among the
  // attributes.
  EXPECT_EQ(track->numAttributes(), 0);
  // No Attributes block appears although the ident has a value. The ident uses up no id either:
  // the track is 1 and the transform that closes the element is 2.
  EXPECT_EQ(writeXml(*track),
            "<ImageTrack id=\"1\"  >\n"
            " <Parameters>\n"
            " </Parameters>\n"
            " <Medias>\n"
            " </Medias>\n" +
                freshTransformerXml(2) + "</ImageTrack>\n");
}

TEST_F(ImageTrackTest, AClonedTrackHoldsCopiesOfItsMediaAtTheirStarts) {
  track->addMedia(textBox(10), 0);
  // The box ends at 10, where the transition starts, so the two touch without colliding.
  track->addMedia(ImageTransition::create(5, project), 10);

  std::shared_ptr<Track> const copy(track->clone());
  // clone is used through the base type here, so the cast checks that the copy is still an
  // ImageTrack.
  ASSERT_NE(std::dynamic_pointer_cast<ImageTrack>(copy), nullptr);
  track->setupSharedClone(copy);

  ASSERT_EQ(copy->numMedias(), 2);
  // The map is ordered by start, so its first entry is the box at 0 and the next one the
  // transition at 10.
  auto const first = copy->mediaMap().begin();
  EXPECT_NE(std::dynamic_pointer_cast<TextBox>(first->second), nullptr);
  EXPECT_EQ(std::next(first)->first, 10);
  EXPECT_NE(std::dynamic_pointer_cast<ImageTransition>(std::next(first)->second), nullptr);
  // Equal kinds and starts are not enough: the copy must hold a media object of its own, not share
  // the source's.
  EXPECT_NE(first->second, track->mediaMap().begin()->second);
}

}  // namespace
}  // namespace Orvanta
