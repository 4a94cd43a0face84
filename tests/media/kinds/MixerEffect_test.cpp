/*
 * Checks a MixerEffect through its public calls: the ranges it starts with, the running sum of its
 * start trims, its two text parameters, its XML and its clones. Most tests share a fixture effect
 * of length 10 and change it through a ParentlessMediaEditor, then read the result back from the
 * effect itself. The recurring rule is that track time is divided by the scalar to give source
 * time, so the order of stretching and trimming changes the expected sum. The dispatcher defined
 * here serves the one test that expects no visitor operation to run.
 */
#include "orvanta/media/kinds/MixerEffect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvanta/media/core/MediaDispatcher.h"
#include "orvanta/media/core/MediaState.h"
#include "orvanta/media/editors/ParentlessMediaEditor.h"
#include "orvanta/model/UpdateCollector.h"
#include "orvanta/model/sharedClone.h"
#include "support/parameters/FakeEffect.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::FakeEffect;
using testing::FakeProject;
using testing::writeXml;

// Counts the calls of any of its operations.
class CountingDispatcher : public MediaDispatcher {
 public:
  void dispatchMedia(std::shared_ptr<UnifiedMedia>) override { ++calls; }
  void dispatchMedia(std::shared_ptr<TextBox>) override { ++calls; }
  void dispatchMedia(std::shared_ptr<StandardVMFile>) override { ++calls; }
  void dispatchMedia(std::shared_ptr<ScreenVMFile>) override { ++calls; }
  void dispatchMedia(std::shared_ptr<ScreenIMFile>) override { ++calls; }
  void dispatchMedia(std::shared_ptr<ImageTransition>) override { ++calls; }
  void dispatchMedia(std::shared_ptr<IMFile>) override { ++calls; }
  void dispatchMedia(std::shared_ptr<Group>) override { ++calls; }
  void dispatchMedia(std::shared_ptr<Caption>) override { ++calls; }
  void dispatchMedia(std::shared_ptr<Callout>) override { ++calls; }
  void dispatchMedia(std::shared_ptr<AudioTransition>) override { ++calls; }
  void dispatchMedia(std::shared_ptr<AMFile>) override { ++calls; }

  // One total for all the overloads: zero proves that none of them ran, while any other value
  // would not tell which one did.
  int calls = 0;
};

class MixerEffectTest : public ::testing::Test {
 protected:
  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  // Built from the project above, which must therefore stay declared first, since members are
  // initialised in the order of declaration.
  std::shared_ptr<MixerEffect> effect = std::make_shared<MixerEffect>(10, project);
};

TEST_F(MixerEffectTest, SpansItsDurationOverAUnitOfMediaWithoutReporting) {
  // A Range is given as start and length, not start and end; the two readings differ as soon as
  // the start is not 0, as in the trims below.
  EXPECT_EQ(effect->trackRange(), Range<OrvTime>(0, 10));
  EXPECT_EQ(effect->rationalMediaRange(), Range<SafeRational>(0, 1));
  EXPECT_EQ(effect->rationalScalar(), SafeRational(1));
  EXPECT_EQ(effect->trimStartSum(), RationalTime(0));

  // A report while a collection is open would need a shared pointer owning the media.
  UpdateCollector::Collection collection;
  // Both effects are temporaries that no shared pointer owns, so a constructor that reported
  // itself would fail here. A length of 0 gives an empty range at 0, not an error.
  EXPECT_EQ(MixerEffect(1, project).trackRange(), Range<OrvTime>(0, 1));
  EXPECT_EQ(MixerEffect(0, project).trackRange(), Range<OrvTime>(0, 0));
}

TEST_F(MixerEffectTest, SumsItsStartTrimsInSourceTime) {
  ParentlessMediaEditor editor(effect);

  // Trimming the start by 5 moves it from 0 to 5 and shortens the length from 10 to 5. The
  // negative trim further down takes the same amount off the sum again.
  editor.trimStart(5);
  EXPECT_EQ(effect->trackRange(), Range<OrvTime>(5, 5));
  EXPECT_EQ(effect->trimStartSum(), RationalTime(5));
  editor.trimStart(-5);
  EXPECT_EQ(effect->trimStartSum(), RationalTime(0));

  editor.move(3);
  // A positive end trim shortens: length 10 becomes 8 while the start stays at the 3 it was moved
  // to. Neither a move nor an end trim touches the sum.
  editor.trimEnd(2);
  EXPECT_EQ(effect->trackRange(), Range<OrvTime>(3, 8));
  EXPECT_EQ(effect->rationalMediaRange(), Range<SafeRational>(0, 1));
  EXPECT_EQ(effect->trimStartSum(), RationalTime(0));

  EXPECT_EQ(editor.rationalStretch(SafeRational(2)), SafeRational(2));
  EXPECT_EQ(effect->trimStartSum(), RationalTime(0));
  // With a scalar of 2, five units of track time cover 5/2 units of source time, and that is what
  // the sum gains. Stretching by itself left it at 0.
  editor.trimStart(5);
  EXPECT_EQ(effect->trimStartSum(), RationalTime(5, 2));
}

TEST_F(MixerEffectTest, RestoringASnapshotBringsTheSumBack) {
  // Taken before the trim, so it holds start 0, length 10 and a sum of 0; all three must come back
  // together.
  auto const saved = effect->state();
  ParentlessMediaEditor(effect).trimStart(4);

  ParentlessMediaEditor(effect).restoreState(saved);
  EXPECT_EQ(effect->trackRange(), Range<OrvTime>(0, 10));
  EXPECT_EQ(effect->trimStartSum(), RationalTime(0));
}

TEST_F(MixerEffectTest, HasATocAndAQuizOnItsOwnTimeAxis) {
  EXPECT_EQ(effect->numParameters(), 2);
  {
    auto const parameters = effect->parameterVector();
    ASSERT_EQ(parameters->size(), 2u);
    // The vector holds the effect's own toc object, not a copy, and the order toc before quiz is
    // fixed.
    EXPECT_EQ((*parameters)[0], std::as_const(*effect).toc());
    EXPECT_EQ((*parameters)[0]->name(), "toc");
    EXPECT_EQ((*parameters)[1]->name(), "quiz");
  }

  // At scalar 1 both time axes agree. After the stretch by 2, media time 4 maps to parameter time
  // 2, and the reverse call turns 2 back into 4. The first argument is null throughout, so the
  // mapping needs no parameter.
  EXPECT_EQ(effect->toParameterTime(nullptr, SafeRational(3, 2)), RationalTime(3, 2));
  ParentlessMediaEditor(effect).rationalStretch(SafeRational(2));
  EXPECT_EQ(effect->toParameterTime(nullptr, SafeRational(4)), RationalTime(2));
  EXPECT_EQ(effect->fromParameterTime(nullptr, RationalTime(2)), SafeRational(4));
}

TEST_F(MixerEffectTest, NoVisitorKnowsItsKind) {
  CountingDispatcher dispatcher;
  effect->receiveDispatcher(&dispatcher);
  EXPECT_EQ(dispatcher.calls, 0);
  EXPECT_FALSE(effect->isInstanceOf(nullptr));
}

TEST_F(MixerEffectTest, WritesItsSumAndItsTextParametersOnlyWithKeyFrames) {
  EXPECT_EQ(writeXml(*effect),
            "<MixerEffect id=\"1\" start=\"0\" duration=\"10\" scalar=\"1/1\" mediaStart=\"0/1\" "
            "mediaDuration=\"1/1\" trimStartSum=\"0\" >\n"
            " <Parameters>\n"
            " </Parameters>\n"
            " <Attributes>\n"
            " </Attributes>\n"
            "</MixerEffect>\n");

  // Only quiz gets a keyframe, so toc must still be absent from the second XML.
  effect->quiz()->setKeyFrame(RationalTime(0), std::string("Q1"), RationalTime(0));
  ParentlessMediaEditor editor(effect);
  // Stretching first matters: length 10 becomes 30, then the trim of 1 leaves start 1 and length
  // 29 and adds 1/3 to the sum, written as 0.333333.
  editor.rationalStretch(SafeRational(3));
  editor.trimStart(1);
  EXPECT_EQ(writeXml(*effect),
            "<MixerEffect id=\"1\" start=\"1\" duration=\"29\" scalar=\"3/1\" mediaStart=\"0/1\" "
            "mediaDuration=\"1/1\" trimStartSum=\"0.333333\" >\n"
            " <Parameters>\n"
            "  <Parameter id=\"2\"  name=\"quiz\">\n"
            "   <Keyframes>\n"
            "   <Keyframe id=\"3\"  time=\"0/1\" value=\"Q1\" leadInLength=\"0/1\" />\n"
            "   </Keyframes>\n"
            "  </Parameter>\n"
            " </Parameters>\n"
            " <Attributes>\n"
            " </Attributes>\n"
            "</MixerEffect>\n");
}

TEST_F(MixerEffectTest, AClonePlaysTheSameWithParametersOfItsOwn) {
  // Done before cloning so that the clone has a range of (2, 8) and a sum of 2 to take over,
  // rather than the starting values.
  ParentlessMediaEditor(effect).trimStart(2);
  effect->addEffect(std::make_shared<FakeEffect>("Glow", project));
  effect->setLeftEdgeModificationLength("fade", SafeRational(3));
  effect->setRightEdgeModificationLength("fade", SafeRational(2));
  effect->toc()->setKeyFrame(RationalTime(1), std::string("Intro"), RationalTime(0));

  std::shared_ptr<Media> const copy = sharedClone<Media>(*effect);
  auto const clone = std::dynamic_pointer_cast<MixerEffect>(copy);
  ASSERT_NE(clone, nullptr);

  EXPECT_EQ(clone->trackRange(), Range<OrvTime>(2, 8));
  EXPECT_EQ(clone->rationalMediaRange(), Range<SafeRational>(0, 1));
  EXPECT_EQ(clone->trimStartSum(), RationalTime(2));
  ASSERT_EQ(clone->numEffects(), 1);
  // Effects are cloned along with the media, so the clone's entry must be a different object.
  EXPECT_NE(clone->effectAtIndex(0), effect->effectAtIndex(0));
  EXPECT_EQ(clone->leftEdgeModificationLength("fade"), SafeRational(3));
  EXPECT_EQ(clone->rightEdgeModificationLength("fade"), SafeRational(2));
  EXPECT_NE(clone->toc(), effect->toc());
  // The keyframe set on the original's toc came along, although the toc object itself is a new
  // one.
  EXPECT_EQ(clone->toc()->valueAtTime(RationalTime(1)), "Intro");
  EXPECT_EQ(clone->quiz()->numKeyFrames(), 0);
  EXPECT_EQ(clone->linkBegin(), clone->linkEnd());
  EXPECT_TRUE(clone->parentTrack().expired());

  // The clone's sum follows its own trims only.
  ParentlessMediaEditor(copy).trimStart(1);
  // The clone starts from the copied 2 and adds its own 1, while the original stays at 2.
  EXPECT_EQ(clone->trimStartSum(), RationalTime(3));
  EXPECT_EQ(effect->trimStartSum(), RationalTime(2));
}

}  // namespace
}  // namespace Orvanta
