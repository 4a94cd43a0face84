/*
 * Exercises a still that has no picture of its own and serves to carry a single transition effect.
 * The tests create it with or without an effect, then add, insert, remove or replace effects and
 * check both sides of the link: what the transition holds, and which parent and time converter the
 * effect knows. A refused change must leave both sides as they were and notify nobody. Timing
 * edits go through ParentlessMediaEditor, as for other stills, while the saved XML carries just
 * the start and duration of the track.
 */
#include "orvanta/media/kinds/ImageTransition.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "orvanta/effects/edges/EdgeModification.h"
#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/effects/library/GenericEffect.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/editors/ParentlessMediaEditor.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/sharedClone.h"
#include "support/media/FreshVisualFileXml.h"
#include "support/media/MediaDispatchRecorder.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::FakeProject;
using testing::freshCropsAndOpacityXml;
using testing::freshTransformerXml;
using testing::MediaDispatchRecorder;
using testing::UpdateCounter;
using testing::writeXml;

// The two refusals differ in their first word alone, which tells whether addEffect() or
// insertEffect() was the one that refused.
constexpr char const* kAddError =
    "add error: Image Transitions can only have one transition effect";
constexpr char const* kInsertError =
    "insert error: Image Transitions can only have one transition effect";

class ImageTransitionTest : public ::testing::Test {
 protected:
  // Returns a new effect on each call, not yet attached to a transition, so tests can compare
  // effects by pointer even when the names are equal.
  std::shared_ptr<GenericEffect> effect(std::string const& name = "Glow") {
    return std::make_shared<GenericEffect>(name, project);
  }

  // Runs `change`, which must throw `OrvantaException` with `message`.
  template <typename Change>
  static void expectRefused(Change change, std::string const& message) {
    // An exception of another type is not caught here and reaches GoogleTest, which fails the
    // test. A missing exception is recorded as a failure, but the test goes on.
    try {
      change();
      ADD_FAILURE() << "no exception";
    } catch (OrvantaException const& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
};

TEST_F(ImageTransitionTest, IsAPictureLessStillWithoutEffect) {
  auto const transition = ImageTransition::create(90, project);

  EXPECT_EQ(transition->trackRange(), Range<OrvTime>(0, 90));
  EXPECT_EQ(transition->transitionRange(), Range<OrvTime>(0, 90));
  EXPECT_EQ(transition->rationalMediaRange(), Range<SafeRational>(0, 1));
  EXPECT_EQ(transition->visualMediaRange(), Range<double>(0, 1));
  EXPECT_EQ(transition->numEffects(), 0);
  EXPECT_EQ(transition->transitionEffect(), nullptr);
  // The transition stands for itself as media, so callers get the same object back and not a
  // wrapper.
  EXPECT_EQ(transition->transitionMediaRepresentation(), transition);
  EXPECT_EQ(transition->width(0), 0.0F);
  EXPECT_EQ(transition->height(SafeRational(7, 2)), 0.0F);
  // The list is empty although the transition has an opacity and numParameters() gives 1. Code
  // that walks the list will not meet the opacity.
  EXPECT_EQ(transition->parameterVector()->size(), 0u);
  EXPECT_EQ(transition->numParameters(), 1);
  EXPECT_EQ(transition->numAttributes(), 1);
  EXPECT_EQ(transition->screenMetaData(), nullptr);
  EXPECT_FALSE(transition->isInstanceOf(nullptr));
  // A still: trims change only the track range, down to nothing and without limit outward.
  ParentlessMediaEditor(transition).trimEnd(90);
  EXPECT_EQ(transition->trackRange(), Range<OrvTime>(0, 0));
  EXPECT_FALSE(transition->validTrimEnd(1));
  EXPECT_EQ(transition->trimStartLimit(), std::numeric_limits<OrvTime>::min());
}

TEST_F(ImageTransitionTest, WritesOnlyItsTrackRangeAndTheVisualBody) {
  // The move changes the start from 0 to 15 and keeps the duration of 90. Scalar, media range,
  // track number, source and sum of start trims, which an IMFile does write, are absent from the
  // element.
  auto const transition = ImageTransition::create(90, effect("Captions"), project);
  ParentlessMediaEditor(transition).move(15);

  // The number given to each helper is the first identifier it uses. The transition takes 1, the
  // transformer starts at 2 and the crops at 22, which leaves 33 for the effect and 34 for the
  // attribute. Another identified element in the body would shift those that follow.
  EXPECT_EQ(writeXml(*transition), "<ImageTransition id=\"1\" start=\"15\" duration=\"90\" >\n" +
                                       freshTransformerXml(2) + " <Parameters>\n" +
                                       freshCropsAndOpacityXml(22) +
                                       " </Parameters>\n"
                                       " <Effects>\n"
                                       "  <GenericEffect id=\"33\" name = \"Captions\" >\n"
                                       "   <Parameters>\n"
                                       "   </Parameters>\n"
                                       "  </GenericEffect>\n"
                                       " </Effects>\n"
                                       " <Attributes>\n"
                                       "  <Attribute id=\"34\" value=\"\" name=\"ident\"/>\n"
                                       " </Attributes>\n"
                                       "</ImageTransition>\n");
}

TEST_F(ImageTransitionTest, HoldsExactlyOneEffect) {
  auto const first = effect();
  auto const transition = ImageTransition::create(90, first, project);
  ASSERT_EQ(transition->numEffects(), 1);
  EXPECT_EQ(transition->transitionEffect(), first);
  // Holding an effect means two links back from it: its parent and its time converter. Both are
  // set when the effect is given at creation, just as when it is set later.
  EXPECT_EQ(first->parentEffectable().lock(), std::shared_ptr<Effectable>(transition));
  EXPECT_EQ(first->effectTimeConverter(), transition.get());

  UpdateCounter counter;
  transition->attach(&counter);
  auto const second = effect();
  // With one effect held, adding is refused and so is inserting, whether before it or after it.
  // The checks below show that the refusal comes before anything changes: the second effect has no
  // parent or converter, and the counter is still 0.
  expectRefused([&] { transition->addEffect(second); }, kAddError);
  expectRefused([&] { transition->insertEffect(second, 0); }, kInsertError);
  expectRefused([&] { transition->insertEffect(second, 1); }, kInsertError);
  EXPECT_EQ(transition->numEffects(), 1);
  EXPECT_EQ(transition->transitionEffect(), first);
  EXPECT_EQ(second->parentEffectable().lock(), nullptr);
  EXPECT_EQ(second->effectTimeConverter(), nullptr);
  EXPECT_EQ(counter.count(), 0);

  // Without its effect, it takes one again, at index 0 only.
  transition->removeEffect(0);
  EXPECT_EQ(transition->transitionEffect(), nullptr);
  EXPECT_EQ(first->parentEffectable().lock(), nullptr);
  // Even when empty, index 1 is past the end and is refused, with the same message as for a second
  // effect.
  expectRefused([&] { transition->insertEffect(second, 1); }, kInsertError);
  transition->insertEffect(second, 0);
  EXPECT_EQ(transition->transitionEffect(), second);
  // The removal and the accepted insertion notify once each; the refused calls add nothing.
  EXPECT_EQ(counter.count(), 2);
  // The counter was attached by address and is destroyed before the transition, so it has to be
  // detached while both are alive.
  transition->detach(&counter);
}

TEST_F(ImageTransitionTest, SetEffectReplacesTheEffectHeld) {
  auto const first = effect();
  auto const second = effect();
  auto const transition = ImageTransition::create(90, project);

  transition->setEffect(first);
  EXPECT_EQ(transition->transitionEffect(), first);
  // Where addEffect() would refuse because an effect is held, setEffect() swaps it. The effect let
  // go must lose both its parent and its time converter, or it would go on referring to a
  // transition that no longer holds it.
  transition->setEffect(second);
  ASSERT_EQ(transition->numEffects(), 1);
  EXPECT_EQ(transition->transitionEffect(), second);
  EXPECT_EQ(first->parentEffectable().lock(), nullptr);
  EXPECT_EQ(first->effectTimeConverter(), nullptr);
  EXPECT_EQ(second->parentEffectable().lock(), std::shared_ptr<Effectable>(transition));

  // A null effect is refused before the one held is let go.
  EXPECT_THROW(transition->setEffect(nullptr), ValueException<std::shared_ptr<Effect const>>);
  EXPECT_THROW(transition->addEffect(nullptr), OrvantaException);
  EXPECT_EQ(transition->transitionEffect(), second);
}

TEST_F(ImageTransitionTest, CloneCopiesTheEffectButNoEdgeModifications) {
  auto const transition = ImageTransition::create(90, effect(), project);
  // The modification is there so that its absence from the clone means something. A clone of an
  // IMFile, by contrast, does carry its edge modifications over.
  transition->addLeftEdgeModification("fade",
                                      EdgeModification(transition->opacity(), FadeInFunc()));
  transition->setLeftEdgeModificationLength("fade", 10);

  auto const copy = sharedClone(*transition);

  ASSERT_EQ(copy->numEffects(), 1);
  auto const copiedEffect = copy->effectAtIndex(0);
  // The effect is copied and not shared, since an effect has one parent and one time converter.
  // The copy's links must lead to the cloned transition.
  EXPECT_NE(copiedEffect, transition->effectAtIndex(0));
  EXPECT_EQ(copiedEffect->parentEffectable().lock(), std::shared_ptr<Effectable>(copy));
  EXPECT_EQ(copiedEffect->effectTimeConverter(), copy.get());
  EXPECT_EQ(copy->trackRange(), Range<OrvTime>(0, 90));
  // Not even the name of the group is left, so code that needs the fade on a clone has to add it
  // again.
  EXPECT_TRUE(copy->edgeModGroupNames()->empty());
  EXPECT_NE(copy->opacity(), transition->opacity());
}

TEST_F(ImageTransitionTest, DispatchesAsAnImageTransition) {
  auto const transition = ImageTransition::create(90, project);
  MediaDispatchRecorder recorder;
  transition->receiveDispatcher(static_cast<MediaDispatcher*>(&recorder));
  EXPECT_EQ(recorder.kind, "ImageTransition");
  EXPECT_EQ(recorder.media, static_cast<void const*>(transition.get()));
  std::as_const(*transition).receiveDispatcher(static_cast<ConstMediaDispatcher*>(&recorder));
  EXPECT_EQ(recorder.kind, "ImageTransition");
  // The kind is the same for both overloads, so this flag is what shows that the second call went
  // through the const one.
  EXPECT_TRUE(recorder.viaConst);
}

}  // namespace
}  // namespace Orvanta
