/*
 * Checks that a visual mixer joins a frame size, a camera and a list of tracks, and which of these
 * it shares or copies. A mixer built from numbers makes its own attributes and camera, one built
 * from existing objects keeps those very objects, and clones and portions get new ones. The tests
 * tell sharing from copying by changing a value on one side and reading it on the other, or by
 * comparing pointers. The rest covers which tracks are admitted, who is told of it, and the exact
 * XML written.
 */
#include "orvanta/timeline/VisualMixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/ImageTrack.h"
#include "orvanta/timeline/ThreeDimensionalParameters.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/media/FreshVisualFileXml.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/threads/UpdateCounter.h"
#include "support/timeline/MixerAddRecorder.h"
#include "support/timeline/TrackRefusals.h"

namespace Orvanta {
namespace {

using testing::expectTrackRefusals;
using testing::FakeProject;
using testing::freshTransformerXml;
using testing::MixerAddRecorder;
using testing::MixerMessage;
using testing::UpdateCounter;
using testing::writeXml;

// A track of a family the visual mixer does not take, standing in for the audio track.
class OtherTrack : public Track {
 public:
  explicit OtherTrack(std::weak_ptr<ThreadSafe const> project) : Track(std::move(project)) {}

  // Returns a raw pointer that the caller has to take ownership of.
  [[nodiscard]] OtherTrack* clone() const override { return new OtherTrack(*this); }
  // Both overloads do nothing, so a dispatcher sent to this track learns of no track type from it.
  void receiveDispatcher(TrackDispatcher* /*dispatcher*/) override {}
  void receiveDispatcher(ConstTrackDispatcher* /*dispatcher*/) const override {}
  // Takes media of any kind, as this track has no type rule of its own to apply.
  void addMedia(std::shared_ptr<Media> media, OrvTime startTime) override {
    addMediaSansTypeCheck(std::move(media), startTime);
  }
  std::unique_ptr<ParameterVector> parameterVector() const override {
    return std::make_unique<ParameterVector>(projectMutex());
  }
  void xmlOfAttributes(XMLOptions& /*options*/, int /*indentation*/) const override {}
};

// The view matrix for an eye on the z axis at the given height, looking at the origin. The world
// is moved against the eye, hence the minus sign: eyeAt(3000) holds -3000 in row 2, column 3, and
// is the identity elsewhere.
TransformMatrix eyeAt(double z) {
  TransformMatrix view;
  view(2, 3) = -z;
  return view;
}

class VisualMixerTest : public ::testing::Test {
 protected:
  std::shared_ptr<TextBox> textBox(OrvTime duration) {
    return std::make_shared<TextBox>("Title", duration, 320.0F, 240.0F, project);
  }

  // Has to stay declared before the mixer: members are initialised in declaration order, and the
  // mixer's initialiser uses the project.
  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  std::shared_ptr<VisualMixer> mixer = VisualMixer::create(1280.0F, 720.0F, project);
};

// Reads through a const reference, so the const accessors are the ones tested. The eye starts 3000
// from the point it looks at, and the mixer's own transform starts as the identity.
TEST_F(VisualMixerTest, BuiltFromASizeHoldsItAndACameraOfItsOwn) {
  VisualMixer const& reader = *mixer;
  EXPECT_EQ(reader.attributeWidth()->value(), 1280.0F);
  EXPECT_EQ(reader.attributeHeight()->value(), 720.0F);
  EXPECT_EQ(reader.numTracks(), 0);
  EXPECT_EQ(reader.numAttributes(), 2);
  EXPECT_EQ(reader.distanceBetweenEyeAndLookAt(0), 3000.0);
  EXPECT_EQ(reader.cameraTransformAtTime(0), eyeAt(3000));
  EXPECT_EQ(reader.calcTransformAtTime(&reader, SafeRational(0)), TransformMatrix());
}

TEST_F(VisualMixerTest, SharesTheFrameAndCameraItIsGiven) {
  auto const width = std::make_shared<Attribute<float>>(640.0F, project);
  auto const height = std::make_shared<Attribute<float>>(480.0F, project);
  auto const camera = std::make_shared<ThreeDimensionalParameters>(project);
  auto const shared = std::make_shared<VisualMixer>(width, height, camera, project);

  // Both changes are made after the mixer was built. Reading 1920 and an eye distance of 500
  // through it below is possible only if it holds these same objects and keeps no values of its
  // own.
  width->setValue(1920.0F);
  camera->eyePosition()->at(2)->setKeyFrameValue(RationalTime(0), 500.0);

  EXPECT_EQ(shared->attributeWidth(), width);
  EXPECT_EQ(std::as_const(*shared).attributeWidth()->value(), 1920.0F);
  EXPECT_EQ(shared->attributeHeight(), height);
  EXPECT_EQ(shared->camera(), camera);
  EXPECT_EQ(shared->eyePositionParam(), camera->eyePosition());
  EXPECT_EQ(shared->cameraTransformAtTime(0), eyeAt(500));
  EXPECT_EQ(shared->distanceBetweenEyeAndLookAt(0), 500.0);
  // The projections are compared with the camera's own answer for the same time and viewport, not
  // with fixed numbers, so this checks that the mixer passes the call on and not the projection
  // formula.
  Rect<int> const viewport(0, 0, 640, 480);
  EXPECT_EQ(shared->projectionTransformAtTime(0, viewport),
            camera->projectionTransformAtTime(0, viewport));
  EXPECT_EQ(shared->projectionTransformAtTimeLH(0, viewport),
            camera->projectionTransformAtTimeLH(0, viewport));
}

// The vectors are listed by component: three vectors of three make indices 0 to 8, and the three
// single parameters follow, 12 in all. That is why fov is found at index 9.
TEST_F(VisualMixerTest, ListsTheCameraParametersInTheirOrder) {
  EXPECT_EQ(mixer->numParameters(), 12);
  std::vector<std::string> names;
  auto const parameters = mixer->parameterVector();
  for (auto const& parameter : *parameters) {
    names.push_back(parameter->name());
  }
  EXPECT_EQ(names, (std::vector<std::string>{
                       "eyePosition0", "eyePosition1", "eyePosition2", "eyeLookAtPosition0",
                       "eyeLookAtPosition1", "eyeLookAtPosition2", "eyeUpVector0", "eyeUpVector1",
                       "eyeUpVector2", "fov", "nearClipDistance", "farClipDistance"}));
  EXPECT_EQ(parameters->at(9), mixer->fovParam());
}

TEST_F(VisualMixerTest, AdmitsVisualAndImageTracksOnly) {
  std::vector<MixerMessage> log;
  MixerAddRecorder recorder("first", log);
  mixer->attachAddObserver(&recorder);
  UpdateCounter notified;
  mixer->attach(&notified);

  // A refusal has to come before any change: after the three attempts the mixer has no tracks, and
  // neither the recorder nor the counter has heard of anything. The null pointer is refused in the
  // same way as a wrong type.
  expectTrackRefusals(*mixer,
                      {{"generic", GenericTrack::create(project)},
                       {"another family", std::make_shared<OtherTrack>(project)},
                       {"empty", nullptr}},
                      "VisualTrack");
  EXPECT_EQ(mixer->numTracks(), 0);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(notified.count(), 0);

  auto const image = ImageTrack::create(project);
  auto const visual = VisualTrack::create(project);
  // On the empty mixer the image track takes index 0. The visual track is then inserted at 0 and
  // pushes it to index 1, so the final order is the reverse of the order of adding.
  mixer->addTrack(image, -1);
  mixer->addTrack(visual, 0);
  EXPECT_EQ(mixer->trackAtIndex(0), visual);
  EXPECT_EQ(std::as_const(*mixer).trackAtIndex(1), image);
  std::vector<std::shared_ptr<AbstractVisualTrack const>> const walked(
      std::as_const(*mixer).trackBegin(), std::as_const(*mixer).trackEnd());
  EXPECT_EQ(walked, (std::vector<std::shared_ptr<AbstractVisualTrack const>>{visual, image}));
  // One message and one notification for each admitted track; the three refused ones add nothing
  // to either count.
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(notified.count(), 2);
  // With two tracks, 2 is the first index past the end. The failure line is reached only if
  // nothing was thrown.
  try {
    std::as_const(*mixer).trackAtIndex(2);
    ADD_FAILURE() << "no refusal";
  } catch (IndexException const& refusal) {
    EXPECT_STREQ(refusal.what(), "Invalid index:2");
  }
  // The counter is local to this test while the mixer lives on in the fixture, so it is detached
  // before it goes out of scope.
  mixer->detach(&notified);
}

TEST_F(VisualMixerTest, ACloneHasItsOwnFrameCameraTransformAndTracks) {
  auto const track = VisualTrack::create(project);
  auto const box = textBox(10);
  track->addMedia(box, 20);
  mixer->addTrack(track, -1);

  // The clone is held by a shared pointer from the start, which lets the copied track's weak
  // parent pointer lock to it further down.
  std::shared_ptr<VisualMixer> const copy = sharedClone<VisualMixer>(*mixer);
  // Width, camera and transform are changed on the copy alone; the original must still answer
  // 1280, 3000 and the identity.
  copy->attributeWidth()->setValue(800.0F);
  copy->eyePositionParam()->at(2)->setKeyFrameValue(RationalTime(0), 100.0);
  copy->nonConstTranslation()->at(0)->setKeyFrameValue(RationalTime(0), 5.0);

  EXPECT_EQ(mixer->attributeWidth()->value(), 1280.0F);
  // The untouched height tells a copied attribute from a shared one: the value is equal, but the
  // object is another.
  EXPECT_EQ(copy->attributeHeight()->value(), 720.0F);
  EXPECT_NE(copy->attributeHeight(), mixer->attributeHeight());
  EXPECT_EQ(mixer->distanceBetweenEyeAndLookAt(0), 3000.0);
  EXPECT_EQ(mixer->calcTransformAtTime(mixer.get(), SafeRational(0)), TransformMatrix());
  ASSERT_EQ(copy->numTracks(), 1);
  std::shared_ptr<AbstractVisualTrack> const copied = copy->trackAtIndex(0);
  // The copy is reached through the abstract track type, so the cast proves that the concrete type
  // survived cloning. The same is done for the text box, which keeps its start of 20.
  EXPECT_NE(std::dynamic_pointer_cast<VisualTrack>(copied), nullptr);
  EXPECT_EQ(copied->parentMixer().lock(), copy);
  ASSERT_EQ(copied->numMedias(), 1);
  EXPECT_NE(copied->mediaMap().at(20), box);
  EXPECT_NE(std::dynamic_pointer_cast<TextBox>(copied->mediaMap().at(20)), nullptr);
}

TEST_F(VisualMixerTest, APortionIsAVisualMixerWithCopiesOfTheChosenTracks) {
  auto const track = VisualTrack::create(project);
  auto const box = textBox(10);
  track->addMedia(box, 20);
  mixer->addTrack(track, -1);
  mixer->addTrack(ImageTrack::create(project), -1);
  mixer->attributeWidth()->setValue(1000.0F);

  // With no tracks chosen the result is still a full mixer with the current width of 1000 in an
  // attribute of its own. The null map shows that asking for the record of copies is optional.
  std::shared_ptr<VisualMixer> const none = mixer->copyPortion(Range<OrvTime>(0, 100), {}, nullptr);
  EXPECT_EQ(none->numTracks(), 0);
  EXPECT_EQ(none->attributeWidth()->value(), 1000.0F);
  EXPECT_NE(none->attributeWidth(), mixer->attributeWidth());
  EXPECT_EQ(mixer->numTracks(), 2);

  // Filled with the copy made for each original media, keyed by the original.
  Mixer::CopyMap copies;
  std::shared_ptr<VisualMixer> const portion =
      mixer->copyPortion(Range<OrvTime>(25, 100), {track}, &copies);
  ASSERT_EQ(portion->numTracks(), 1);
  EXPECT_NE(std::dynamic_pointer_cast<VisualTrack>(portion->trackAtIndex(0)), nullptr);
  ASSERT_EQ(copies.size(), 1u);
  // A range is a start and a length. The box covers 20 to 30 and the portion starts at 25, so the
  // copy is cut to start 25 and length 5 and keeps its place in time.
  EXPECT_EQ(copies.at(box)->trackRange(), Range<OrvTime>(25, 5));
  EXPECT_EQ(portion->copyPortion({box}, nullptr)->numTracks(), 0);  // not on the portion's tracks
  // Chosen by media this time: of the mixer's two tracks only the one holding the box is copied.
  EXPECT_EQ(mixer->copyPortion({box}, nullptr)->numTracks(), 1);
}

TEST_F(VisualMixerTest, WritesEmptyParameterAndAttributeBlocksTheTracksAndItsTransform) {
  mixer->addTrack(ImageTrack::create(project), -1);
  mixer->nonConstTranslation()->at(0)->setKeyFrameValue(RationalTime(0), 12.5);

  // Ids count up in writing order: the mixer is 1, the track 2. A transform takes 20 ids, five
  // vectors with three components each, so the track's uses 3 to 22 and the mixer's own 23 to 42.
  // The Parameters and Attributes blocks stay empty although the mixer has 12 parameters and 2
  // attributes. Any element added or reordered shifts the ids after it.
  EXPECT_EQ(writeXml(*mixer),
            "<VisualMixer id=\"1\"  >\n"
            " <Parameters>\n"
            " </Parameters>\n"
            " <Attributes>\n"
            " </Attributes>\n"
            " <Tracks>\n"
            "  <ImageTrack id=\"2\"  >\n"
            "   <Parameters>\n"
            "   </Parameters>\n"
            "   <Medias>\n"
            "   </Medias>\n" +
                freshTransformerXml(3, 3) +
                "  </ImageTrack>\n"
                " </Tracks>\n"
                " <Transformer>\n"
                "  <VectorParam id=\"23\"  name=\"translation\">\n"
                "   <InterpolatingParam id=\"24\" interp=\"linr\" value=\"12.5\"  />\n"
                "   <InterpolatingParam id=\"25\" interp=\"linr\" value=\"0\"  />\n"
                "   <InterpolatingParam id=\"26\" interp=\"linr\" value=\"0\"  />\n"
                "  </VectorParam>\n"
                "  <VectorParam id=\"27\"  name=\"rotation\">\n"
                "   <InterpolatingParam id=\"28\" interp=\"linr\" value=\"0\"  />\n"
                "   <InterpolatingParam id=\"29\" interp=\"linr\" value=\"0\"  />\n"
                "   <InterpolatingParam id=\"30\" interp=\"linr\" value=\"0\"  />\n"
                "  </VectorParam>\n"
                "  <VectorParam id=\"31\"  name=\"shear\">\n"
                "   <InterpolatingParam id=\"32\" interp=\"linr\" value=\"0\"  />\n"
                "   <InterpolatingParam id=\"33\" interp=\"linr\" value=\"0\"  />\n"
                "   <InterpolatingParam id=\"34\" interp=\"linr\" value=\"0\"  />\n"
                "  </VectorParam>\n"
                "  <VectorParam id=\"35\"  name=\"scale\">\n"
                "   <InterpolatingParam id=\"36\" interp=\"linr\" value=\"1\"  />\n"
                "   <InterpolatingParam id=\"37\" interp=\"linr\" value=\"1\"  />\n"
                "   <InterpolatingParam id=\"38\" interp=\"linr\" value=\"1\"  />\n"
                "  </VectorParam>\n"
                "  <VectorParam id=\"39\"  name=\"anchor\">\n"
                "   <InterpolatingParam id=\"40\" interp=\"linr\" value=\"0\"  />\n"
                "   <InterpolatingParam id=\"41\" interp=\"linr\" value=\"0\"  />\n"
                "   <InterpolatingParam id=\"42\" interp=\"linr\" value=\"0\"  />\n"
                "  </VectorParam>\n"
                " </Transformer>\n"
                "</VisualMixer>\n");
}

}  // namespace
}  // namespace Orvanta
