/*
 * Checks that the generator returns a new captions parameter without keyframes on each call, and
 * that its clone does the same. The media passed in may be null; it decides how the captions are
 * read just before a keyframe.
 */
#include "orvanta/media/components/EmptyCaptionsParameterGenerator.h"

#include <gtest/gtest.h>

#include <memory>

#include "orvanta/foundation/KeyFrameException.h"
#include "orvanta/parameters/LeftParameter.h"
#include "support/media/Caption.h"
#include "support/media/FakeAudioClip.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::caption;
using testing::FakeAudioClip;
using testing::FakeProject;

TEST(EmptyCaptionsParameterGenerator, MakesANewEmptyCaptionsParameterEachTime) {
  auto const project = std::make_shared<FakeProject>();
  EmptyCaptionsParameterGenerator const generator;
  auto const captions = generator.generate(nullptr, project);
  ASSERT_NE(captions, nullptr);
  EXPECT_EQ(captions->name(), "captions");
  EXPECT_EQ(captions->numKeyFrames(), 0);
  // With no keyframe there is no value to hold, so reading throws and does not return a default
  // caption.
  EXPECT_THROW(captions->valueAtTime(0), KeyFrameException);
  EXPECT_EQ(testing::writeXml(*captions), "<Parameter id=\"1\"  />\n");
  // This works only if a shared pointer already owns the parameter; otherwise shared_from_this
  // would throw.
  EXPECT_EQ(captions->shared_from_this(), captions);
  EXPECT_NE(generator.generate(nullptr, project), captions);

  std::unique_ptr<EmptyCaptionsParameterGenerator> const clone(generator.clone());
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone.get(), &generator);
  EXPECT_EQ(clone->generate(nullptr, project)->name(), "captions");
}

TEST(EmptyCaptionsParameterGenerator, TimesTheCaptionsByTheMediaGiven) {
  auto const project = std::make_shared<FakeProject>();
  auto const media = FakeAudioClip::create(project);
  EmptyCaptionsParameterGenerator const generator;
  auto const owned = generator.generate(media.get(), project);
  auto const loose = generator.generate(nullptr, project);
  // Both parameters get the same keyframes, so at 9.5, half a unit before the second one, a
  // different answer can only come from the media given to generate.
  for (auto const& captions : {owned, loose}) {
    captions->setKeyFrame(0, caption("A"), 0);
    captions->setKeyFrame(10, caption("B"), 0);
  }

  // Less than one unit of the media's time before a keyframe shows that keyframe; without a
  // media the step holds until the keyframe.
  EXPECT_EQ(owned->valueAtTime(RationalTime(19, 2)), caption("B"));
  EXPECT_EQ(loose->valueAtTime(RationalTime(19, 2)), caption("A"));
}

}  // namespace
}  // namespace Orvanta
