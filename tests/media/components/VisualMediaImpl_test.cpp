#include "orvanta/media/components/VisualMediaImpl.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/effects/edges/EdgeModification.h"
#include "orvanta/effects/functions/AuxEdgeModInfo.h"
#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/effects/functions/LinearSlideInFunc.h"
#include "orvanta/effects/functions/MixerXSlideInFunc.h"
#include "orvanta/effects/functions/MixerYSlideInFunc.h"
#include "orvanta/effects/library/GenericEffect.h"
#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/editors/ParentlessMediaEditor.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/model/ExtraDataProvider.h"
#include "orvanta/model/UpdateCollector.h"
#include "orvanta/model/sharedClone.h"
#include "support/media/MemoProvider.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/threads/ReadTogether.h"
#include "support/threads/UpdateCounter.h"
#include "support/timeline/FakeCompositionFrame.h"

namespace Orvanta {
namespace {

using testing::FakeCompositionFrame;
using testing::FakeProject;
using testing::MemoProvider;
using testing::UpdateCounter;
using testing::writeXml;

// The visual media base is exercised through the text box, a concrete kind whose width and
// height are set at will.
class VisualMediaImplTest : public ::testing::Test {
 protected:
  std::shared_ptr<TextBox> media(float width = 640, float height = 480, OrvTime duration = 100) {
    return std::make_shared<TextBox>("text", duration, width, height, project);
  }

  std::shared_ptr<GenericEffect> effect(std::string const& name = "Glow") {
    return std::make_shared<GenericEffect>(name, project);
  }

  static void setCrop(VectorParam& crop, double c0, double c1, double c2, double c3) {
    crop.at(0)->setKeyFrameValue(0, c0);
    crop.at(1)->setKeyFrameValue(0, c1);
    crop.at(2)->setKeyFrameValue(0, c2);
    crop.at(3)->setKeyFrameValue(0, c3);
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
};

TEST_F(VisualMediaImplTest, ANewMediaShowsItsWholePictureOpaqueAndUntransformed) {
  auto const box = media(640, 480);
  for (OrvTime const t : {0, 37, 99, 250}) {
    SCOPED_TRACE(t);
    EXPECT_EQ(box->sourceCropRectAtTime(t), Rect<double>(0, 0, 640, 480));
    EXPECT_EQ(box->geometryCropRectAtTime(t), Rect<double>(-320, -240, 640, 480));
    EXPECT_EQ(box->transformedDoubleParameterValueAtTime(box->opacity(), t), 1.0);
    EXPECT_EQ(box->transformAtTime(t), TransformMatrix());
  }
  EXPECT_EQ(box->sourceCropParam()->identAttribute()->value(), "sourceCrop");
  EXPECT_EQ(box->geometryCropParam()->at(3)->name(), "geometryCrop3");
  EXPECT_EQ(box->opacity()->name(), "opacity");
  EXPECT_EQ(box->toc()->numKeyFrames(), 0);
  EXPECT_EQ(box->quiz()->name(), "quiz");
  EXPECT_EQ(box->identAttribute()->value(), "");
}

TEST_F(VisualMediaImplTest, CropsAreInsetsOfThePicture) {
  auto const box = media(640, 480);
  setCrop(*box->sourceCropParam(), 10, 20, 30, 40);
  setCrop(*box->geometryCropParam(), 10, 20, 30, 40);

  TransformMatrix const turned =
      TransformMatrix::rotateAroundZ(1.0) * TransformMatrix::scale(2, 3, 4);
  EXPECT_EQ(box->sourceCropRectAtTime(5), Rect<double>(10, 40, 600, 420));
  EXPECT_EQ(box->sourceCropRectAtTime(5, turned), Rect<double>(10, 40, 600, 420));
  EXPECT_EQ(box->geometryCropRectAtTime(5), Rect<double>(-310, -200, 600, 420));
  EXPECT_EQ(box->geometryCropRectAtTime(5, turned), Rect<double>(-310, -200, 600, 420));

  // The insets are the dimensions' own values: a fade on a crop dimension does not apply.
  box->addLeftEdgeModification("fade",
                               EdgeModification(box->geometryCropParam()->at(0), FadeInFunc()));
  box->setLeftEdgeModificationLength("fade", 50);
  EXPECT_EQ(box->geometryCropRectAtTime(5), Rect<double>(-310, -200, 600, 420));
}

TEST_F(VisualMediaImplTest, ReadsItsTransformAndOpacityAtItsOwnTime) {
  auto const box = media(640, 480, 100);
  box->nonConstTranslation()->at(0)->setKeyFrame(100, 100.0, 0);
  box->addLeftEdgeModification("fade", EdgeModification(box->opacity(), FadeInFunc()));
  box->setLeftEdgeModificationLength("fade", 20);

  EXPECT_EQ(box->transformAtTime(50), TransformMatrix::translate(50, 0, 0));
  EXPECT_DOUBLE_EQ(box->transformedDoubleParameterValueAtTime(box->opacity(), 10), 0.5);

  // A trim of the start keeps the parameters where they were in the picture.
  ParentlessMediaEditor(box).trimStart(20);
  EXPECT_EQ(box->transformAtTime(30), TransformMatrix::translate(50, 0, 0));
}

TEST_F(VisualMediaImplTest, IsTheParentOfItsEffectsBeforeTheyAreStored) {
  auto const box = media();
  auto const glow = effect();
  std::shared_ptr<Effectable> parentSeen;
  UpdateCounter counter([&] { parentSeen = glow->parentEffectable().lock(); });
  box->attach(&counter);

  EXPECT_EQ(box->addEffect(glow), 0);
  EXPECT_EQ(counter.count(), 1);
  EXPECT_EQ(parentSeen, std::shared_ptr<Effectable>(box));
  EXPECT_EQ(glow->effectTimeConverter(), box.get());

  auto const blur = effect("Captions");
  box->insertEffect(blur, 0);
  EXPECT_EQ(box->effectAtIndex(1), glow);
  EXPECT_EQ(blur->parentEffectable().lock(), std::shared_ptr<Effectable>(box));

  auto const removed = box->removeEffect(1);
  EXPECT_EQ(removed.first, glow);
  EXPECT_EQ(glow->parentEffectable().lock(), nullptr);
  EXPECT_EQ(glow->effectTimeConverter(), nullptr);
  box->removeEffect(std::shared_ptr<Effect const>(blur));
  EXPECT_EQ(blur->parentEffectable().lock(), nullptr);
  EXPECT_EQ(box->numEffects(), 0);
  box->detach(&counter);
}

TEST_F(VisualMediaImplTest, ARefusedEffectChangesNothing) {
  auto const box = media();
  auto const held = effect();
  box->addEffect(held);
  // An effect that belongs to another media keeps that media as its parent when refused.
  auto const other = media();
  auto const wandering = effect();
  other->addEffect(wandering);
  UpdateCounter counter;
  box->attach(&counter);

  EXPECT_THROW(box->insertEffect(wandering, 5), IndexException);
  EXPECT_THROW(box->insertEffect(wandering, -1), IndexException);
  EXPECT_THROW(box->insertEffect(nullptr, 0), ValueException<std::shared_ptr<Effect const>>);
  EXPECT_THROW(box->addEffect(nullptr), ValueException<std::shared_ptr<Effect const>>);

  EXPECT_EQ(wandering->parentEffectable().lock(), std::shared_ptr<Effectable>(other));
  EXPECT_EQ(wandering->effectTimeConverter(), other.get());
  EXPECT_EQ(box->numEffects(), 1);
  EXPECT_EQ(box->effectAtIndex(0), held);
  EXPECT_EQ(counter.count(), 0);

  // A media no shared pointer owns cannot be a parent: refused before anything changes.
  TextBox unowned("x", 10, 1, 1, project);
  auto const loose = effect();
  EXPECT_THROW(unowned.addEffect(loose), std::bad_weak_ptr);
  EXPECT_THROW(unowned.insertEffect(loose, 0), std::bad_weak_ptr);
  EXPECT_EQ(unowned.numEffects(), 0);
  EXPECT_EQ(loose->parentEffectable().lock(), nullptr);
  EXPECT_EQ(loose->effectTimeConverter(), nullptr);
  box->detach(&counter);
}

TEST_F(VisualMediaImplTest, ReportsEachChangeOnceAndJoiningALinkGroupToo) {
  auto const box = media();
  auto const partner = media();
  UpdateCounter counter;
  box->attach(&counter);

  {
    // Unlike the timing implementation alone, a visual media reports that it joined.
    UpdateCollector::Collection collection;
    box->joinLinkGroup(partner);
  }
  EXPECT_TRUE(box->isLinked(partner));
  EXPECT_TRUE(partner->isLinked(box));
  EXPECT_EQ(counter.count(), 1);
  {
    UpdateCollector::Collection collection;
    ParentlessMediaEditor(box).move(5);
    ParentlessMediaEditor(box).trimEnd(10);
    box->addEffect(effect());
    EXPECT_EQ(counter.count(), 1);
  }
  EXPECT_EQ(counter.count(), 2);
  box->detach(&counter);
}

TEST_F(VisualMediaImplTest, CloneHasIndependentParametersEffectsAndEdgeModifications) {
  auto const box = media(640, 480);
  box->addEffect(effect());
  setCrop(*box->sourceCropParam(), 1, 2, 3, 4);
  box->nonConstRotation()->at(2)->setKeyFrame(50, 1.0, 0);
  box->toc()->setKeyFrame(0, "Chapter", 0);
  box->identAttribute()->setValue("box");
  box->addLeftEdgeModification("fade", EdgeModification(box->opacity(), FadeInFunc()));
  box->addLeftEdgeModification("fade",
                               EdgeModification(box->translation()->at(0), LinearSlideInFunc(5)));
  box->setLeftEdgeModificationLength("fade", 20);
  box->addRightEdgeModification("out", EdgeModification(box->opacity(), FadeInFunc()));
  box->setRightEdgeModificationLength("out", 10);
  auto const partner = media(640, 480);
  box->addLink(partner);
  UpdateCounter counter;
  box->attach(&counter);

  std::shared_ptr<TextBox> copy;
  {
    // Inside an open collection too: the copy is completed with nobody told.
    UpdateCollector::Collection collection;
    copy = sharedClone(*box);
  }
  EXPECT_EQ(counter.count(), 0);

  // Parameters: new objects with the same keyframes.
  EXPECT_NE(copy->sourceCropParam(), box->sourceCropParam());
  EXPECT_NE(copy->geometryCropParam(), box->geometryCropParam());
  EXPECT_NE(copy->opacity(), box->opacity());
  EXPECT_NE(copy->rotation(), box->rotation());
  EXPECT_NE(copy->toc(), box->toc());
  EXPECT_NE(copy->quiz(), box->quiz());
  EXPECT_NE(copy->identAttribute(), box->identAttribute());
  EXPECT_EQ(copy->sourceCropRectAtTime(0), Rect<double>(1, 4, 636, 474));
  EXPECT_EQ(copy->transformAtTime(50), box->transformAtTime(50));
  EXPECT_EQ(copy->toc()->valueAtTime(0), "Chapter");
  EXPECT_EQ(copy->identAttribute()->value(), "box");
  copy->sourceCropParam()->at(0)->setKeyFrameValue(0, 100.0);
  copy->toc()->setKeyFrameValue(0, "Other");
  EXPECT_EQ(box->sourceCropRectAtTime(0), Rect<double>(1, 4, 636, 474));
  EXPECT_EQ(box->toc()->valueAtTime(0), "Chapter");

  // Effects: clones whose parent and time converter are the copy.
  ASSERT_EQ(copy->numEffects(), 1);
  auto const copiedEffect = copy->effectAtIndex(0);
  EXPECT_NE(copiedEffect, box->effectAtIndex(0));
  EXPECT_EQ(copiedEffect->parentEffectable().lock(), std::shared_ptr<Effectable>(copy));
  EXPECT_EQ(copiedEffect->effectTimeConverter(), copy.get());

  // Edge modifications: on the copy's own parameters, with the same lengths.
  auto const fades = copy->leftEdgeModifications("fade");
  ASSERT_EQ(fades.size(), 2u);
  EXPECT_EQ(fades[0].parameter(), copy->opacity());
  EXPECT_EQ(fades[1].parameter(), copy->translation()->at(0));
  EXPECT_EQ(copy->leftEdgeModificationLength("fade"), SafeRational(20));
  auto const outs = copy->rightEdgeModifications("out");
  ASSERT_EQ(outs.size(), 1u);
  EXPECT_EQ(outs[0].parameter(), copy->opacity());
  EXPECT_EQ(copy->rightEdgeModificationLength("out"), SafeRational(10));
  EXPECT_EQ(copy->leftEdgeModificationLength("out"), SafeRational(0));

  // No links, no observers.
  EXPECT_EQ(copy->linkBegin(), copy->linkEnd());
  ParentlessMediaEditor(copy).move(1);
  EXPECT_EQ(counter.count(), 0);
  box->detach(&counter);
}

TEST_F(VisualMediaImplTest, ParametersOutliveTheirMediaSafely) {
  auto box = media();
  auto const opacity = box->opacity();
  opacity->setKeyFrame(10, 0.0, 0);
  auto const rotation = box->nonConstRotation();
  auto const copy = sharedClone(*box);

  // Less than one scaled unit before a keyframe, a parameter with an owner takes the
  // keyframe's value.
  EXPECT_EQ(opacity->valueAtTime(RationalTime(19, 2)), 0.0);

  box.reset();
  // The held parameters consult nobody any more: plain interpolation.
  EXPECT_NEAR(opacity->valueAtTime(RationalTime(19, 2)), 0.05, 1e-12);
  EXPECT_EQ(rotation->at(0)->valueAtTime(RationalTime(1, 2)), 0.0);
  // The copy's consult the copy.
  EXPECT_EQ(copy->opacity()->valueAtTime(RationalTime(19, 2)), 0.0);
  EXPECT_EQ(copy->transformAtTime(1), TransformMatrix());
}

TEST_F(VisualMediaImplTest, WritesItsBodyInOrderWithOnlyTheBlocksItNeeds) {
  auto const box = media(64, 48, 40);
  auto const partner = media(64, 48, 40);
  box->addEffect(effect("Captions"));
  box->addLink(partner);
  box->addLeftEdgeModification("fade", EdgeModification(box->opacity(), FadeInFunc()));
  box->setLeftEdgeModificationLength("fade", 10);
  box->addMetaData("title", "T");
  box->addExtraDataProvider(std::make_shared<MemoProvider>());

  std::string const xml = writeXml(*box);
  // Everything after the parameters block, whose content the text box test shows whole.
  std::string const tail = xml.substr(xml.find(" </Parameters>\n"));
  EXPECT_EQ(tail,
            " </Parameters>\n"
            " <Effects>\n"
            "  <GenericEffect id=\"35\" name = \"Captions\" >\n"
            "   <Parameters>\n"
            "   </Parameters>\n"
            "  </GenericEffect>\n"
            " </Effects>\n"
            " <Attributes>\n"
            "  <Attribute id=\"36\" value=\"\" name=\"ident\"/>\n"
            " </Attributes>\n"
            " <MetaData>\n"
            "  <entry key=\"title\" val=\"T\"/>\n"
            " </MetaData>\n"
            " <LinkedMedia>\n"
            "  <MediaLink link=\"37\"/>\n"
            " </LinkedMedia>\n"
            " <LeftEdgeMods length=\"10/1\" groupName=\"fade\">\n"
            "  <EdgeMod parameter=\"32\">\n"
            "   <FadeInFunc id=\"38\"  />\n"
            "  </EdgeMod>\n"
            " </LeftEdgeMods>\n"
            " <ExtraData>\n"
            "  <Entry key=\"memo\">\n"
            "  </Entry>\n"
            " </ExtraData>\n"
            "</TextBox>\n");
  EXPECT_EQ(xml.substr(0, xml.find('\n')),
            "<TextBox id=\"1\" start=\"0\" duration=\"40\" width=\"64\" height=\"48\" "
            "trimStartSum=\"0\" >");
  EXPECT_EQ(xml.find(" <Transformer>\n"), xml.find('\n') + 1);
}

TEST_F(VisualMediaImplTest, IsTheMediaTheMixerSlidesMeasure) {
  auto const box = media(200, 100);
  auto const frame = std::make_shared<FakeCompositionFrame>(project, 640, 480);
  AuxEdgeModInfo info;
  info.setTimeline(frame).setVisualMedia(box);

  MixerXSlideInFunc across;
  across.setAuxInfo(info);
  MixerYSlideInFunc down(90);
  down.setAuxInfo(info);
  EXPECT_DOUBLE_EQ(across.execute(0, 0.0), -420.0);
  EXPECT_DOUBLE_EQ(down.execute(0, 0.0), 290.0);

  // Turned a quarter, its horizontal extent is its height.
  box->nonConstRotation()->at(2)->setKeyFrameValue(0, std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(across.execute(0, 0.0), -370.0);
}

TEST_F(VisualMediaImplTest, ASlideNamingAMediaThatIsGoneRefusesAndChangesNothing) {
  auto const box = media(200, 100);
  auto const frame = std::make_shared<FakeCompositionFrame>(project, 640, 480);
  auto gone = media(200, 100);
  AuxEdgeModInfo info;
  info.setTimeline(frame).setVisualMedia(gone);
  MixerXSlideInFunc slide;
  slide.setAuxInfo(info);
  auto const position = box->translation()->at(0);
  box->addLeftEdgeModification("slide", EdgeModification(position, slide));
  box->setLeftEdgeModificationLength("slide", 20);
  EXPECT_DOUBLE_EQ(box->transformedDoubleParameterValueAtTime(position, 0), -420.0);
  std::string const before = writeXml(*box);

  gone.reset();
  try {
    box->transformedDoubleParameterValueAtTime(position, 10);
    ADD_FAILURE() << "no exception";
  } catch (OrvantaException const& e) {
    EXPECT_EQ(std::string(e.what()),
              "attempting to execute a mixer slide without its visual media");
  }
  EXPECT_EQ(writeXml(*box), before);
  // Outside the edge the slide is not asked.
  EXPECT_DOUBLE_EQ(box->transformedDoubleParameterValueAtTime(position, 50), 0.0);
}

// The parameters are made when first handed out; a copy of a media whose rotation and opacity
// are made and whose other parameters are not writes the original's text, and so does it once
// the parameter list has made all of them.
TEST_F(VisualMediaImplTest, ACopyWithSomeParametersMadeWritesTheOriginalsText) {
  auto const box = media(64, 48, 40);
  box->nonConstRotation()->at(2)->setKeyFrame(20, 1.5, 0);
  box->addLeftEdgeModification("fade", EdgeModification(box->opacity(), FadeInFunc()));
  box->setLeftEdgeModificationLength("fade", 10);
  auto const copy = sharedClone(*box);

  std::string const original = writeXml(*box);
  EXPECT_EQ(writeXml(*copy), original);
  EXPECT_EQ(copy->parameterVector()->size(), box->parameterVector()->size());
  EXPECT_EQ(writeXml(*copy), original);
  EXPECT_EQ(writeXml(*box), original);
}

// Readers that ask a new media for a parameter at once all get the one parameter.
TEST_F(VisualMediaImplTest, ConcurrentFirstRequestsGetOneParameter) {
  std::shared_ptr<TextBox const> const box = media();
  auto const seen = testing::readTogether(*project->mutex(), 8, [&] {
    return std::make_pair(box->opacity(), box->geometryCropParam());
  });
  for (auto const& [opacity, crop] : seen) {
    EXPECT_EQ(opacity, seen.front().first);
    EXPECT_EQ(crop, seen.front().second);
  }
  EXPECT_EQ(box->opacity(), seen.front().first);
  EXPECT_EQ(box->geometryCropParam(), seen.front().second);
}

// A parameter a copy makes after it was copied is the copy's: its observers hear its changes,
// and it consults the copy's time scalar, also once the original is gone.
TEST_F(VisualMediaImplTest, AParameterMadeLateBelongsToTheCopyThatMadeIt) {
  auto box = media();
  auto const copy = sharedClone(*box);
  auto const opacity = copy->opacity();
  EXPECT_NE(opacity, box->opacity());
  UpdateCounter counter;
  opacity->attach(&counter);
  opacity->setKeyFrame(10, 0.0, 0);
  EXPECT_EQ(counter.count(), 1);
  opacity->detach(&counter);

  box.reset();
  // Less than one scaled unit before a keyframe, a parameter with an owner takes the
  // keyframe's value; played four times slower, half a unit scales to two.
  EXPECT_EQ(opacity->valueAtTime(RationalTime(19, 2)), 0.0);
  ParentlessMediaEditor(copy).stretch(4.0);
  EXPECT_NEAR(opacity->valueAtTime(RationalTime(19, 2)), 0.05, 1e-12);
}

}  // namespace
}  // namespace Orvanta
