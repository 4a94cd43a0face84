/*
 * Exercises the audio transition, a stretch of track time that carries effects but has no sound of
 * its own. The tests build one from a duration, sometimes with a first effect, then edit it
 * through ParentlessMediaEditor or its effect list and read back ranges, links and XML. Two
 * relations run through them: the transition effect is whatever stands first in the effect list,
 * and an effect points back to the transition that holds it. Cloning has to rebuild those links
 * for the copy. Dispatch and the media representation work on the shared pointer that owns the
 * object, so they depend on how it is held.
 */
#include "orvanta/media/kinds/AudioTransition.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "orvanta/effects/edges/EdgeModification.h"
#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/effects/library/GenericEffect.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/editors/ParentlessMediaEditor.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/sharedClone.h"
#include "support/media/MediaDispatchRecorder.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::FakeProject;
using testing::MediaDispatchRecorder;
using testing::writeXml;

// GoogleTest builds a new fixture for every test, so effects and transitions in one test share a
// project that no other test has touched.
class AudioTransitionTest : public ::testing::Test {
 protected:
  std::shared_ptr<GenericEffect> effect(std::string const& name = "Glow") {
    return std::make_shared<GenericEffect>(name, project);
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
};

TEST_F(AudioTransitionTest, IsALengthWithNothingToPlay) {
  auto const transition = AudioTransition::create(100, project);

  EXPECT_EQ(transition->transitionRange(), Range<OrvTime>(0, 100));
  // Media range and track range start out equal, 0 with duration 100, because the single length
  // given to create fills both.
  EXPECT_EQ(transition->rationalMediaRange(), Range<SafeRational>(0, 100));
  EXPECT_EQ(transition->transitionEffect(), nullptr);
  // The transition represents itself, so the result is the same shared object and not a wrapper or
  // a copy.
  EXPECT_EQ(transition->transitionMediaRepresentation(), transition);
  EXPECT_EQ(transition->numChannels(), 0u);
  EXPECT_EQ(transition->attributeSampleRate()->value(), 0u);
  EXPECT_EQ(transition->attributeBitDepth()->value(), 0u);
  EXPECT_EQ(transition->volume()->valueAtTime(0), 1.0);
  EXPECT_EQ(transition->parameterVector()->size(), 0u);
  EXPECT_EQ(transition->numParameters(), 1);
  // The four are those that the XML test below spells out: ident, sampleRate, bitDepth and gain.
  EXPECT_EQ(transition->numAttributes(), 4);
  EXPECT_EQ(transition->description(), "");
  EXPECT_FALSE(transition->isInstanceOf(nullptr));
  try {
    transition->splitChannels();
    // Reached when splitChannels returns normally; without it a missing exception would let the
    // test pass unnoticed.
    ADD_FAILURE() << "no exception";
  } catch (OrvantaException const& e) {
    EXPECT_EQ(std::string(e.what()), "no audio channels to split");
  }
}

TEST_F(AudioTransitionTest, IsEditedAsAStill) {
  auto const transition = AudioTransition::create(100, project);
  // The edits add up on the track range, whose second number is a duration. Trimming the start by
  // 30 turns (0, 100) into (30, 70), trimming the end by -50 lengthens it to (30, 120), and the
  // move by 5 gives (35, 120).
  ParentlessMediaEditor(transition).trimStart(30);
  ParentlessMediaEditor(transition).trimEnd(-50);
  ParentlessMediaEditor(transition).move(5);

  EXPECT_EQ(transition->trackRange(), Range<OrvTime>(35, 120));
  // Trims leave the media range alone, even though the transition is now longer on the track than
  // the 100 it was made with.
  EXPECT_EQ(transition->rationalMediaRange(), Range<SafeRational>(0, 100));
  EXPECT_EQ(transition->trimStartLimit(), std::numeric_limits<OrvTime>::min());
  EXPECT_EQ(transition->trimEndLimit(), std::numeric_limits<OrvTime>::min());
  // Its parameter time is its parametric time: the media start stays 0, the scalar 1.
  EXPECT_EQ(transition->toParameterTime(nullptr, SafeRational(14)), RationalTime(14));
  EXPECT_EQ(transition->fromParameterTime(nullptr, RationalTime(14)), SafeRational(14));
}

TEST_F(AudioTransitionTest, ItsTransitionEffectIsItsFirstEffect) {
  auto const first = effect();
  auto const transition = AudioTransition::create(100, first, project);
  EXPECT_EQ(transition->transitionEffect(), first);
  // The effect must know its holder in two ways: as its parent, through a weak pointer, and as the
  // converter of its times, compared here by raw address.
  EXPECT_EQ(first->parentEffectable().lock(), std::shared_ptr<Effectable>(transition));
  EXPECT_EQ(first->effectTimeConverter(), transition.get());

  auto const second = effect("Captions");
  transition->addEffect(second);
  EXPECT_EQ(transition->transitionEffect(), first);
  // Nothing stores the role of transition effect separately: once index 0 is gone, the second
  // effect moves up and takes it over.
  transition->removeEffect(0);
  EXPECT_EQ(transition->transitionEffect(), second);
  // Both the transition and the effect are still alive here, so a null parent means that removal
  // cleared the link, not that the weak pointer expired.
  EXPECT_EQ(first->parentEffectable().lock(), nullptr);
}

TEST_F(AudioTransitionTest, WritesOnlyItsTrackRangeAndTheAudioBody) {
  auto const transition = AudioTransition::create(100, effect("Captions"), project);
  ParentlessMediaEditor(transition).move(15);

  // The text is compared exactly, uneven spaces included. Identifiers follow the order of writing:
  // the effect was constructed before the transition, yet gets 3, after the transition's 1 and the
  // volume's 2. No media start, media duration or scalar is written, and the start of 15 comes
  // from the move.
  EXPECT_EQ(writeXml(*transition),
            "<AudioTransition id=\"1\" start=\"15\" duration=\"100\" >\n"
            " <Parameters>\n"
            "  <InterpolatingParam id=\"2\" interp=\"linr\" value=\"1\"  name=\"volume\"/>\n"
            " </Parameters>\n"
            " <Effects>\n"
            "  <GenericEffect id=\"3\" name = \"Captions\" >\n"
            "   <Parameters>\n"
            "   </Parameters>\n"
            "  </GenericEffect>\n"
            " </Effects>\n"
            " <Attributes>\n"
            "  <Attribute id=\"4\" value=\"\" name=\"ident\"/>\n"
            "  <Attribute id=\"5\" value=\"0\" name=\"sampleRate\"/>\n"
            "  <Attribute id=\"6\" value=\"0\" name=\"bitDepth\"/>\n"
            "  <Attribute id=\"7\" value=\"1\" name=\"gain\"/>\n"
            " </Attributes>\n"
            "</AudioTransition>\n");
}

TEST_F(AudioTransitionTest, CloneCopiesTheEffectsButNoEdgeModifications) {
  auto const transition = AudioTransition::create(100, effect(), project);
  // Gives the original an edge modification group, so that the empty group list of the copy below
  // shows it was dropped and not simply absent.
  transition->addLeftEdgeModification("fade", EdgeModification(transition->volume(), FadeInFunc()));
  transition->setLeftEdgeModificationLength("fade", 10);
  transition->captions()->setKeyFrame(0, CaptionData("Hi", CaptionData::Position{}), 0);

  // Cloning goes through the base type, so the cast that follows succeeds only if the copy kept
  // its derived type.
  std::shared_ptr<AudioMedia> const copy = sharedClone<AudioMedia>(*transition);
  auto const typed = std::dynamic_pointer_cast<AudioTransition>(copy);
  ASSERT_NE(typed, nullptr);

  // Stops the test here if the effect is missing, because the next line reads index 0.
  ASSERT_EQ(typed->numEffects(), 1);
  auto const copiedEffect = typed->effectAtIndex(0);
  EXPECT_NE(copiedEffect, transition->effectAtIndex(0));
  EXPECT_EQ(typed->transitionEffect(), copiedEffect);
  // The copied effect has to name the copy as parent and time converter; a link left on the
  // original would make it follow the wrong transition's times.
  EXPECT_EQ(copiedEffect->parentEffectable().lock(), std::shared_ptr<Effectable>(typed));
  EXPECT_EQ(copiedEffect->effectTimeConverter(), typed.get());
  EXPECT_TRUE(typed->edgeModGroupNames()->empty());
  EXPECT_NE(typed->volume(), transition->volume());
  EXPECT_EQ(typed->captions()->numKeyFrames(), 1);
  EXPECT_EQ(typed->transitionMediaRepresentation(), typed);
  EXPECT_EQ(typed->trackRange(), Range<OrvTime>(0, 100));
}

TEST_F(AudioTransitionTest, DispatchesAsAnAudioTransition) {
  auto const transition = AudioTransition::create(100, project);
  MediaDispatchRecorder recorder;
  // The recorder serves as both dispatcher kinds, and the cast selects the interface and so the
  // overload being tested.
  transition->receiveDispatcher(static_cast<MediaDispatcher*>(&recorder));
  EXPECT_EQ(recorder.kind, "AudioTransition");
  EXPECT_EQ(recorder.media, static_cast<void const*>(transition.get()));
  // Must be checked before the const dispatch below, which sets the flag to true on the same
  // recorder.
  EXPECT_FALSE(recorder.viaConst);
  std::as_const(*transition).receiveDispatcher(static_cast<ConstMediaDispatcher*>(&recorder));
  EXPECT_EQ(recorder.kind, "AudioTransition");
  EXPECT_TRUE(recorder.viaConst);

  // Dispatch and the representation need the shared pointer that owns the transition.
  std::unique_ptr<AudioTransition> const unowned(transition->clone());
  // The raw pointer from clone went straight into a unique_ptr, so no shared owner exists from
  // which a shared pointer to the transition could be made.
  EXPECT_THROW(unowned->receiveDispatcher(static_cast<MediaDispatcher*>(&recorder)),
               std::bad_weak_ptr);
  EXPECT_THROW(unowned->transitionMediaRepresentation(), std::bad_weak_ptr);
}

}  // namespace
}  // namespace Orvanta
