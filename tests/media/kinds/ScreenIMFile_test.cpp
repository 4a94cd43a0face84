/*
 * Checks a ScreenIMFile, a still taken from a video or picture track that carries twelve screen
 * parameters of its own, all empty at first. The tests set keyframes on those parameters directly,
 * with no screen metadata involved, and then look at blending, listing, XML, cloning and dispatch.
 * Three sets of parameters have to be kept apart: the twelve the still provides, the nine it lists
 * in its parameter vector, and those it writes. Values read near a keyframe also depend on whether
 * the still that owns the parameter is alive.
 */
#include "orvanta/media/kinds/ScreenIMFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvanta/model/MTVector.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/LeftParameter.h"
#include "orvanta/project/Source.h"
#include "support/media/MediaDispatchRecorder.h"
#include "support/media/StatsSource.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/text/ExceptionMessage.h"
#include "support/text/Times.h"

namespace Orvanta {
namespace {

using testing::FakeProject;
using testing::messageOf;
using testing::writeXml;

using testing::t;

// The still's twelve parameters, in the order of the provider.
std::vector<std::shared_ptr<ParameterInterface const>> providerParameters(
    ScreenMetaDataProvider const& still) {
  // The order here must match the name list in the first test, which compares the two index by
  // index.
  return {still.caretLocation(),
          still.cursorAction(),
          still.cursorImagePath(),
          still.cursorLocation(),
          still.cursorOpacity(),
          still.recordedCursorOpacity(),
          still.cursorScale(),
          still.dirtyRects(),
          still.keyboardAction(),
          still.recordingRegion(),
          still.topmostWindowCoordinates(),
          still.recordingScaleFactor()};
}

class ScreenIMFileTest : public ::testing::Test {
 protected:
  std::shared_ptr<ScreenIMFile> still(unsigned track = 0) const {
    // The still covers track time 0 to 1; its first XML line below shows start 0 and duration 1.
    return std::make_shared<ScreenIMFile>(0, 1, project_, source_, track, 1.0);
  }

  // Must stay ahead of the source, whose initialiser uses the project.
  std::shared_ptr<FakeProject> project_ = std::make_shared<FakeProject>();
  // Track 0: a recorded video; track 1: a picture; track 2: sound.
  std::shared_ptr<Source> source_ = testing::statsSource(
      project_,
      {testing::videoTrack({0, 900}), testing::stillTrack(), testing::audioTrack({0, 900}, 2)},
      "rec.tolvex");
};

TEST_F(ScreenIMFileTest, IsAStillOfAVideoOrPictureTrackWithEmptyParameters) {
  std::vector<std::string> const names = {"caretLocation",
                                          "cursorAction",
                                          "cursorImagePath",
                                          "cursorLocation",
                                          "cursorOpacity",
                                          "recordedCursorOpacity",
                                          "cursorScale",
                                          "dirtyRects",
                                          "keyboardAction",
                                          "recordingRegion",
                                          "topmostWindowCoordinates",
                                          "recordingScaleFactor"};
  // Tracks 0 and 1 go through the same checks, so a still of a video frame and one of a picture
  // start out alike.
  for (unsigned track : {0u, 1u}) {
    auto const media = still(track);
    auto const parameters = providerParameters(*media);
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      EXPECT_EQ(parameters[i]->name(), names[i]);
      EXPECT_EQ(parameters[i]->numKeyFrames(), 0) << names[i];
    }
    EXPECT_EQ(media->source(), source_);
    EXPECT_EQ(media->trackNumber(), track);
    EXPECT_EQ(media->screenMetaData(), nullptr);
    EXPECT_EQ(std::as_const(*media).screenMetaData(), nullptr);
    EXPECT_EQ(media->description(), "");
    // The const and the non-const getter hand out the same parameter, so an edit made through one
    // is seen through the other.
    EXPECT_EQ(media->cursorLocation(), std::as_const(*media).cursorLocation());
  }
  // Track 2 is sound. The constructor refuses it with an exception, whose text comes from the
  // check for image files in general.
  EXPECT_EQ(messageOf([&] { still(2); }),
            "trying to make an AbstractIMFile with an invalid source track");

  // Step parameters for the image path, the dirty rectangles and the keys; the others
  // interpolate.
  auto const media = still();
  // A step parameter holds a value until the next keyframe, which suits paths, lists and keys, as
  // these have no meaningful halfway value.
  EXPECT_TRUE(std::dynamic_pointer_cast<LeftParameter<std::string>>(media->cursorImagePath()));
  EXPECT_TRUE(
      std::dynamic_pointer_cast<LeftParameter<std::list<Rect<float>>>>(media->dirtyRects()));
  EXPECT_TRUE(std::dynamic_pointer_cast<LeftParameter<KeystrokeData>>(media->keyboardAction()));
  EXPECT_TRUE(std::dynamic_pointer_cast<InterpolatingParam<int>>(media->recordingScaleFactor()));
  EXPECT_TRUE(std::dynamic_pointer_cast<InterpolatingParam<Rect<float>>>(media->caretLocation()));
}

TEST_F(ScreenIMFileTest, ItsIntegersBlendTowardZeroAndSnapToANearKeyFrame) {
  auto const media = still();
  auto const action = media->cursorAction();
  action->setKeyFrame(t(0), 0, t(0));
  action->setKeyFrame(t(10), 3, t(0));
  // Halfway between 0 and 3 lies 1.5, which is cut to 1.
  EXPECT_EQ(action->valueAtTime(t(5)), 1);
  // A plain blend at 9.5 would give 2.85 and be cut to 2. The time lies within half a unit of the
  // keyframe at 10, so that keyframe's 3 is shown instead.
  EXPECT_EQ(action->valueAtTime(RationalTime(19, 2)), 3);
  action->setKeyFrameValue(t(10), -3);
  // The halfway value is now -1.5. Cutting toward zero gives -1, where rounding down would give
  // -2.
  EXPECT_EQ(action->valueAtTime(t(5)), -1);
  // A still shows one moment, so two different media times lead to the same parametric time.
  EXPECT_EQ(media->effectiveParametricTime(SafeRational(0)),
            media->effectiveParametricTime(SafeRational(77, 3)));
}

TEST_F(ScreenIMFileTest, ListsNineScreenParametersWhileCountingLikeAnImageFile) {
  auto const media = still();
  auto const parameters = media->parameterVector();
  // The first 26 entries precede the screen parameters, which fill places 26 to 34. Caret
  // location, keyboard action and recording scale factor are provided by the still but not listed.
  ASSERT_EQ(parameters->size(), 35u);
  std::vector<std::string> names;
  for (std::size_t i = 26; i < parameters->size(); ++i) {
    names.push_back((*parameters)[i]->name());
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"cursorLocation", "topmostWindowCoordinates", "cursorAction",
                                      "cursorImagePath", "dirtyRects", "recordingRegion",
                                      "cursorOpacity", "recordedCursorOpacity", "cursorScale"}));
  // This count does not match the 35 entries of the vector, so it must not be used as a bound when
  // walking through them.
  EXPECT_EQ(media->numParameters(), 1);
  EXPECT_EQ(media->numAttributes(), 1);
}

TEST_F(ScreenIMFileTest, WritesTheKeyframedParametersItShows) {
  auto const media = still();
  std::string xml = writeXml(*media);
  EXPECT_EQ(xml.substr(0, xml.find('\n')),
            "<ScreenIMFile id=\"1\" start=\"0\" duration=\"1\" scalar=\"1/1\" mediaStart=\"0/1\" "
            "mediaDuration=\"1/1\" trackNumber=\"0\" src=\"2\" trimStartSum=\"0/1\" >");

  // Caret location, dirty rectangles and keyboard action get keyframes here, yet none of them may
  // show up in the XML. Having a keyframe is not enough to be written.
  media->caretLocation()->setKeyFrame(t(0), Rect<float>(1, 2, 3, 4), t(0));
  media->dirtyRects()->setKeyFrame(t(0), {Rect<float>(1, 2, 3, 4)}, t(0));
  media->keyboardAction()->setKeyFrame(t(0), KeystrokeData(65, KeystrokeData::Position{0}), t(0));
  media->cursorAction()->setKeyFrame(t(0), 2, t(0));
  // A recording scale factor of 1 is left out as well; the same keyframe with the value 2 is
  // written further down.
  media->recordingScaleFactor()->setKeyFrame(t(0), 1, t(0));
  xml = writeXml(*media);
  // Opacity keeps id 33, cursorAction takes 34 and the attribute follows with 35. The unbroken
  // numbers show that no other parameter was written in between.
  EXPECT_EQ(xml.substr(xml.find("  <InterpolatingParam id=\"33\"")),
            "  <InterpolatingParam id=\"33\" interp=\"linr\" value=\"1\"  name=\"opacity\"/>\n"
            "  <InterpolatingParam id=\"34\" interp=\"linr\" value=\"2\"  name=\"cursorAction\"/>\n"
            " </Parameters>\n"
            " <Attributes>\n"
            "  <Attribute id=\"35\" value=\"\" name=\"ident\"/>\n"
            " </Attributes>\n"
            "</ScreenIMFile>\n");

  media->recordingScaleFactor()->setKeyFrameValue(t(0), 2);
  // Cursor scale was absent before, having no keyframe. It now takes id 35, the scale factor takes
  // 36, and the attribute moves from 35 to 37.
  media->cursorScale()->setKeyFrame(t(0), 1.5, t(0));
  xml = writeXml(*media);
  EXPECT_EQ(
      xml.substr(xml.find("  <InterpolatingParam id=\"33\"")),
      "  <InterpolatingParam id=\"33\" interp=\"linr\" value=\"1\"  name=\"opacity\"/>\n"
      "  <InterpolatingParam id=\"34\" interp=\"linr\" value=\"2\"  name=\"cursorAction\"/>\n"
      "  <InterpolatingParam id=\"35\" interp=\"linr\" value=\"1.5\"  name=\"cursorScale\"/>\n"
      "  <InterpolatingParam id=\"36\" interp=\"linr\" value=\"2\"  "
      "name=\"recordingScaleFactor\"/>\n"
      " </Parameters>\n"
      " <Attributes>\n"
      "  <Attribute id=\"37\" value=\"\" name=\"ident\"/>\n"
      " </Attributes>\n"
      "</ScreenIMFile>\n");
}

TEST_F(ScreenIMFileTest, AClonesParametersAreItsOwnAndConsultIt) {
  auto original = still();
  original->cursorLocation()->setKeyFrame(t(0), Point(0, 0, 0), t(0));
  original->cursorLocation()->setKeyFrame(t(4), Point(8, 8, 0), t(0));
  auto copy = sharedClone(*original);
  auto const location = copy->cursorLocation();
  EXPECT_NE(location, original->cursorLocation());
  // Halfway between (0, 0) at 0 and (8, 8) at 4, so the keyframes were copied along with the
  // parameter.
  EXPECT_EQ(location->valueAtTime(t(2)), Point(4, 4, 0));
  // Adds a third keyframe to the clone's parameter; the original must still count two.
  location->setKeyFrame(t(20), Point(9, 9, 0), t(0));
  EXPECT_EQ(original->cursorLocation()->numKeyFrames(), 2);
  EXPECT_EQ(copy->source(), source_);
  EXPECT_EQ(copy->trackNumber(), 0u);
  // The source is shared, but each still has its own sourceable object.
  EXPECT_NE(copy->fileMediaSourceable(), original->fileMediaSourceable());

  // Half a unit before a keyframe shows it while the clone lives (its scalar is 1), whether or
  // not the original does; once the clone is gone, nothing is consulted.
  original.reset();
  // Time 3.5 is exactly half a unit before the keyframe at 4, so its (8, 8) is shown. A plain
  // blend would give 7, which is what remains after the clone is released. The parameter must
  // therefore not keep its still alive.
  EXPECT_EQ(location->valueAtTime(RationalTime(7, 2)), Point(8, 8, 0));
  copy.reset();
  EXPECT_EQ(location->valueAtTime(RationalTime(7, 2)), Point(7, 7, 0));
}

TEST_F(ScreenIMFileTest, IsAnInstanceOfItsOwnSourceOnlyAndDispatchesAsAScreenStill) {
  auto const media = still();
  auto const sameFile =
      testing::statsSource(project_, {testing::videoTrack({0, 900})}, "rec.tolvex");
  EXPECT_TRUE(media->isInstanceOf(source_));
  // The second source has the same file name but is another object; the comparison goes by
  // identity, not by name.
  EXPECT_FALSE(media->isInstanceOf(sameFile));
  testing::MediaDispatchRecorder recorder;
  // The recorder is passed as both dispatcher types, and the cast picks which overload of
  // receiveDispatcher is called.
  media->receiveDispatcher(static_cast<MediaDispatcher*>(&recorder));
  EXPECT_EQ(recorder.kind, "ScreenIMFile");
  std::as_const(*media).receiveDispatcher(static_cast<ConstMediaDispatcher*>(&recorder));
  EXPECT_EQ(recorder.kind, "ScreenIMFile");
}

}  // namespace
}  // namespace Orvanta
