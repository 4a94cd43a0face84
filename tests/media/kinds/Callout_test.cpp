/*
 * Exercises the callout, a visual medium whose picture is a tree of vector nodes held in its
 * vectorNode attribute. Setting that attribute also tells the old and the new tree which medium
 * draws them, and the nodes then convert times through that medium. Size, bounds and hit tests are
 * computed from the tree at the converted time. Cloning copies the tree, points the copy's edge
 * modifications at the copied parameters, and lets findCloneEquivalentParameter pair a parameter
 * with its counterpart. Most tests therefore make a callout, hand it a tree and keep their own
 * mutable pointer to the nodes for later changes.
 */
#include "orvanta/media/kinds/Callout.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/effects/edges/EdgeModification.h"
#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/effects/functions/FadeOutFunc.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/components/VisualMediaUnionizer.h"
#include "orvanta/media/core/MediaState.h"
#include "orvanta/media/core/MediaUtil.h"
#include "orvanta/media/editors/ParentlessMediaEditor.h"
#include "orvanta/media/render/AudioMediaRenderProxy.h"
#include "orvanta/media/render/VisualMediaRenderProxy.h"
#include "orvanta/model/NotifyDelay.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/ImageTrack.h"
#include "orvanta/timeline/VisualTrack.h"
#include "orvanta/timeline/detail/VisualMediaHitTester.h"
#include "orvanta/vector/VectorNode.h"
#include "orvanta/vector/VectorNodeUtil.h"
#include "support/commands/ExactRefusal.h"
#include "support/media/FreshVisualFileXml.h"
#include "support/media/MediaDispatchRecorder.h"
#include "support/parameters/TypeRefusal.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using detail::VisualMediaHitTester;
using testing::exactRefusal;
using testing::FakeProject;
using testing::freshCropsAndOpacityXml;
using testing::freshTransformerXml;
using testing::MediaDispatchRecorder;
using testing::refusalOf;
using testing::writeXml;
using Node = refcount_ptr<VectorNode>;
using Tree = refcount_ptr<VectorNode const>;

// The body of every callout's element up to its parameters, identifiers from 2 to 32.
std::string transformAndParameters() {
  // Leaves the Parameters element open, so a caller can append more parameters before closing it.
  // The transformer's identifiers start at 2, since 1 is the callout itself, and the crops and
  // opacity take 22 to 32, which makes 33 the next one free.
  return freshTransformerXml(2) + " <Parameters>\n" + freshCropsAndOpacityXml(22);
}

class CalloutTest : public ::testing::Test {
 protected:
  // The range is the callout's range in its media: the defaults give a media start of 10, while on
  // the track the new callout starts at 0.
  std::shared_ptr<Callout> callout(OrvTime start = 10, OrvTime duration = 50) {
    // Callout::create returns a raw pointer. It is put under a shared owner at once, because
    // setting a tree on a callout without one throws.
    return std::shared_ptr<Callout>(Callout::create(Range<OrvTime>(start, duration), project));
  }

  // A speech bubble: a root "shape" (rect-padding 0) holding an ellipse "bubble" of the given
  // centre x and radii, holding a text box.
  Node bubble(double radiusX = 50, double radiusY = 20, double centerX = 0) {
    // Tests reach the ellipse as children()[0] of the root, so it has to stay the first child
    // added. With the defaults it is 100 wide and 40 high, twice its radii.
    Node const root(VectorNode::create(project, "g", std::string("shape")));
    root->addValue<double>(project, "rect-padding", 0);
    Node const ellipse(VectorNode::create(project, "ellipse", std::string("bubble")));
    ellipse->addValue<double>(project, "center-x", centerX);
    ellipse->addValue<double>(project, "center-y", 0);
    ellipse->addValue<double>(project, "radius-x", radiusX);
    ellipse->addValue<double>(project, "radius-y", radiusY);
    ellipse->addValue<double>(project, "textrect-ratio", 0.5);
    root->addChild(ellipse.get());
    // Creating a node with a parent also adds it to that parent's children, which keep it alive,
    // so the returned pointer is not needed.
    VectorNode::create(project, "rtf-textbox", ellipse.get());
    return root;
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
};

TEST_F(CalloutTest, StartsWithoutATreeAndWritesAnEmptyAttributesBlock) {
  auto const media = callout(10, 50);
  EXPECT_EQ(media->vectorNode()->value(), nullptr);
  // No tree at all gives size 0, whereas a tree that has no shapes is infinitely large, as the
  // size test below shows.
  EXPECT_EQ(media->width(0), 0.0F);
  EXPECT_EQ(media->height(SafeRational(7)), 0.0F);
  EXPECT_TRUE(std::as_const(*media).autorotateText()->value());
  // The start of 10 goes into the media range and the track range begins at 0; the default state
  // further down still reports 10 for both.
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(0, 50));
  EXPECT_EQ(media->rationalMediaRange(), Range<SafeRational>(10, 50));
  EXPECT_EQ(media->visualMediaRange(), Range<double>(10, 50));
  EXPECT_EQ(media->numParameters(), 1);
  EXPECT_EQ(media->numAttributes(), 1);
  EXPECT_EQ(media->parameterVector()->size(), 26U);
  EXPECT_EQ(media->grabFrame(3), nullptr);
  EXPECT_EQ(media->screenMetaData(), nullptr);
  EXPECT_FALSE(media->isInstanceOf(nullptr));

  // Its default state is the range it was made with, where it stands.
  auto const state = media->defaultState();
  EXPECT_EQ(state->trackRange(), Range<OrvTime>(10, 50));
  EXPECT_EQ(state->mediaRange(), Range<SafeRational>(10, 50));
  EXPECT_EQ(state->scalar(), SafeRational(1));

  // The callout counts one attribute, yet the Attributes block is empty: a null tree is left out
  // of the output. So are toc and quiz while they have no keyframes.
  EXPECT_EQ(writeXml(*media),
            std::string("<Callout id=\"1\" start=\"0\" duration=\"50\" scalar=\"1/1\" "
                        "mediaStart=\"10/1\" mediaDuration=\"50/1\" >\n") +
                transformAndParameters() +
                " </Parameters>\n"
                " <Attributes>\n"
                " </Attributes>\n"
                "</Callout>\n");
}

TEST_F(CalloutTest, WritesItsTreeAndItsKeyframedMarkers) {
  // Builds a small tree and sets two markers so that the optional parts of the XML appear.
  // Numbering continues in writing order from 33, through the two markers and their keyframes, to
  // the tree attribute at 37 and its nodes after that.
  auto const media = callout(0, 30);
  Node const root(VectorNode::create(project, "g", std::string("shape")));
  root->addValue<double>(project, "width", 120);
  VectorNode::create(project, "rect", root.get());
  media->vectorNode()->setValue(Tree(root));
  media->toc()->setKeyFrame(RationalTime(0), "Intro", RationalTime(0));
  media->quiz()->setKeyFrame(RationalTime(5), "Q", RationalTime(0));
  std::as_const(*media).autorotateText();
  // The changed value does not show up in the expected text below, where vectorNode is the sole
  // attribute written.
  media->autorotateText()->setValue(false);

  EXPECT_EQ(writeXml(*media),
            std::string("<Callout id=\"1\" start=\"0\" duration=\"30\" scalar=\"1/1\" "
                        "mediaStart=\"0/1\" mediaDuration=\"30/1\" >\n") +
                transformAndParameters() +
                "  <Parameter id=\"33\"  name=\"toc\">\n"
                "   <Keyframes>\n"
                "   <Keyframe id=\"34\"  time=\"0/1\" value=\"Intro\" leadInLength=\"0/1\" />\n"
                "   </Keyframes>\n"
                "  </Parameter>\n"
                "  <Parameter id=\"35\"  name=\"quiz\">\n"
                "   <Keyframes>\n"
                "   <Keyframe id=\"36\"  time=\"5/1\" value=\"Q\" leadInLength=\"0/1\" />\n"
                "   </Keyframes>\n"
                "  </Parameter>\n"
                " </Parameters>\n"
                " <Attributes>\n"
                "  <Attribute id=\"37\"  name=\"vectorNode\">\n"
                "   <VectorNode id=\"38\" kind=\"g\" name=\"shape\"  >\n"
                "    <DoubleParameters>\n"
                "     <InterpolatingParam id=\"39\" interp=\"linr\" value=\"120\"  "
                "name=\"width\"/>\n"
                "    </DoubleParameters>\n"
                "    <Children>\n"
                "     <VectorNode id=\"40\" kind=\"rect\"  />\n"
                "    </Children>\n"
                "   </VectorNode>\n"
                "  </Attribute>\n"
                " </Attributes>\n"
                "</Callout>\n");
}

TEST_F(CalloutTest, TakesItsSizeFromTheTree) {
  // Media start 10 at speed 2: parametric time t is parameter time 10 + t / 2.
  auto const media = callout(10, 50);
  ParentlessMediaEditor(media).rationalStretch(SafeRational(2));
  Node const root = bubble(50, 20);
  auto const radius = root->children()[0]->parameter<double>("radius-x");
  // Gives the radius a ramp from 50 at parameter time 0 to 150 at 40, so a width read at the wrong
  // time comes out as a different number.
  radius->setKeyFrame(RationalTime(40), 150.0, RationalTime(0));
  media->vectorNode()->setValue(Tree(root));

  // At parametric time 20 the tree is at parameter time 20, its radius halfway: 100.
  EXPECT_EQ(media->width(SafeRational(20)), 200.0F);
  // Parametric time 40 is parameter time 10 + 40 / 2 = 30, three quarters along the ramp: 50 + 75
  // = 125, doubled to 250. The height stays at 40 because radius-y has no ramp.
  EXPECT_EQ(media->width(SafeRational(40)), 250.0F);
  EXPECT_EQ(media->height(SafeRational(40)), 40.0F);
  EXPECT_EQ(media->width(SafeRational(20)),
            static_cast<float>(VectorNodeUtil::calcWidth(Tree(root), RationalTime(20))));

  // A root with a width of its own answers it at parameter time 0, whatever the time.
  root->addValue<double>(project, "width", 64);
  // Parametric time 40 falls exactly on this keyframe at 30, so a width read at the current time
  // would be 640 and not the 64 expected below.
  root->parameter<double>("width")->setKeyFrame(RationalTime(30), 640.0, RationalTime(0));
  EXPECT_EQ(media->width(SafeRational(40)), 64.0F);
  // Height is settled separately from width: the root has no height value, so it still comes from
  // the ellipse.
  EXPECT_EQ(media->height(SafeRational(40)), 40.0F);

  // A tree without shapes is infinitely large.
  media->vectorNode()->setValue(Tree(Node(VectorNode::create(project, "g", std::string()))));
  // Contrast this with the 0 of a callout that has no tree.
  EXPECT_EQ(media->height(0), std::numeric_limits<float>::infinity());
}

TEST_F(CalloutTest, ConvertsTheTimeOfItsParametersAndOfItsTreeAlike) {
  auto const media = callout(10, 50);
  ParentlessMediaEditor(media).rationalStretch(SafeRational(2));
  Node const root = bubble();
  media->vectorNode()->setValue(Tree(root));
  auto const inTree = root->children()[0]->parameter<double>("radius-x");
  // The expected parameter times are 10, 67/6 and 55. The fraction 7/3 shows that the conversion
  // is exact in rational numbers, so that going back gives the very same time.
  for (SafeRational const time : {SafeRational(0), SafeRational(7, 3), SafeRational(90)}) {
    RationalTime const forMedia = media->toParameterTime(media->opacity(), time);
    EXPECT_EQ(forMedia, RationalTime(SafeRational(10) + time / SafeRational(2)));
    EXPECT_EQ(media->toParameterTime(inTree, time), forMedia);
    // The node is asked directly here and has to agree with the callout, because it takes its time
    // from the medium that draws it.
    EXPECT_EQ(root->children()[0]->toParameterTime(inTree, time), forMedia);
    EXPECT_EQ(media->fromParameterTime(inTree, forMedia), time);
    // A null parameter is accepted, and the time converts the same way as for a real one.
    EXPECT_EQ(media->fromParameterTime(nullptr, forMedia), time);
  }
  // The bubble never had a scalar set, so the 2 is the callout's, read through the link to it.
  EXPECT_EQ(root->rationalScalar(), SafeRational(2));
}

TEST_F(CalloutTest, TellsEachTreeWhetherItDrawsIt) {
  auto const media = callout();
  Node const first = bubble();
  Node const second = bubble();
  // The link from tree to medium is weak; a null result means that the tree has no medium or that
  // its medium is gone.
  auto const drawer = [](Node const& tree) { return tree->parentMedia().lock(); };
  std::shared_ptr<Parametric const> const self = media;

  media->vectorNode()->setValue(Tree(first));
  EXPECT_EQ(drawer(first), self);
  media->vectorNode()->setValue(Tree(second));
  // Replacing a tree has to release the old one, or two trees would both claim to be drawn by this
  // callout.
  EXPECT_EQ(drawer(first), nullptr);
  EXPECT_EQ(drawer(second), self);
  // Setting the same tree again tells it nothing.
  second->setParentMedia({});
  // The link was cleared by hand just above, so its staying null proves that an unchanged value
  // sends no notification.
  media->vectorNode()->setValue(Tree(second));
  EXPECT_EQ(drawer(second), nullptr);
  // Restores the link, so that the null found after the tree is taken away is the callout's doing.
  second->setParentMedia(self);
  media->vectorNode()->setValue(nullptr);
  EXPECT_EQ(drawer(second), nullptr);

  // Within a delay, the tree is told when the delay ends.
  {
    NotifyDelay delay;
    media->vectorNode()->setValue(Tree(first));
    // The first tree lost its link when the second replaced it, so null here means it has not yet
    // been told. The notification goes out when the delay is destroyed at the closing brace.
    EXPECT_EQ(drawer(first), nullptr);
  }
  EXPECT_EQ(drawer(first), self);

  // A callout no shared pointer owns cannot be named.
  std::unique_ptr<Callout> const unowned(Callout::create(Range<OrvTime>(0, 10), project));
  // To tell the tree who draws it the callout needs a shared pointer to itself, which a unique_ptr
  // cannot supply. The exception comes out of setValue and the tree stays without a medium.
  EXPECT_THROW(unowned->vectorNode()->setValue(Tree(second)), std::bad_weak_ptr);
  EXPECT_EQ(drawer(second), nullptr);
}

TEST_F(CalloutTest, AClonesTreeIsACopyItDrawsWithItsEdgesReboundToIt) {
  auto const media = callout();
  Node const root = bubble();
  media->vectorNode()->setValue(Tree(root));
  auto const radius = root->children()[0]->parameter<double>("radius-x");
  // This modification acts on a parameter inside the tree, while the one on the right acts on the
  // callout's own opacity. The clone has to rebind both kinds.
  media->addLeftEdgeModification("grow", EdgeModification(radius, FadeInFunc()));
  media->setLeftEdgeModificationLength("grow", SafeRational(10));
  media->addRightEdgeModification("fade", EdgeModification(media->opacity(), FadeOutFunc()));
  media->setRightEdgeModificationLength("fade", SafeRational(5));
  std::as_const(*media).autorotateText();
  media->autorotateText()->setValue(false);

  std::shared_ptr<Callout> const copy = sharedClone(*media);
  Tree const copied = copy->vectorNode()->value();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied.get(), root.get());
  // Equal text from a different address shows a copy in depth with nothing lost.
  EXPECT_EQ(writeXml(*copied), writeXml(*root));
  EXPECT_EQ(copied->parentMedia().lock(), std::shared_ptr<Parametric const>(copy));
  // Cloning must not take the original tree away from the original callout.
  EXPECT_EQ(root->parentMedia().lock(), std::shared_ptr<Parametric const>(media));
  EXPECT_FALSE(std::as_const(*copy).autorotateText()->value());
  EXPECT_NE(copy->autorotateText(), media->autorotateText());

  // The attribute hands out its tree as const, so constness is cast away to compare with the edge
  // modification's parameter and to change the radius below.
  auto const copiedRadius = std::const_pointer_cast<Parameter<double>>(
      copied->children()[0]->parameter<double>("radius-x"));
  // Guards the index 0 read that follows. The modification must hold the copied tree's radius;
  // holding the original's would make the copy's edge change the original picture.
  ASSERT_EQ(copy->leftEdgeModifications("grow").size(), 1U);
  EXPECT_EQ(copy->leftEdgeModifications("grow")[0].parameter(), copiedRadius);
  EXPECT_EQ(copy->leftEdgeModificationLength("grow"), SafeRational(10));
  ASSERT_EQ(copy->rightEdgeModifications("fade").size(), 1U);
  EXPECT_EQ(copy->rightEdgeModifications("fade")[0].parameter(), copy->opacity());
  EXPECT_EQ(copy->rightEdgeModificationLength("fade"), SafeRational(5));

  // The copy's size comes from its own tree.
  copiedRadius->setKeyFrameValue(RationalTime(0), 80.0);
  // The copy's radius of 80 gives 160, and the original keeps 2 * 50 = 100, so the two trees share
  // no radius parameter.
  EXPECT_EQ(copy->width(0), 160.0F);
  EXPECT_EQ(media->width(0), 100.0F);
}

TEST_F(CalloutTest, FindsTheClonesParameterByNameElseByItsPlaceInTheTree) {
  auto const media = callout();
  Node const root = bubble();
  media->vectorNode()->setValue(Tree(root));
  std::shared_ptr<Callout> const copy = sharedClone(*media);
  ParametricHolder const holder{std::shared_ptr<Parametric const>(copy)};

  // The result is a pair: the object that owns the counterpart, and the counterpart itself. For
  // one of the callout's own parameters the owner is the cloned callout.
  auto const [mediaHolder, opacity] = media->findCloneEquivalentParameter(holder, media->opacity());
  EXPECT_EQ(opacity, copy->opacity());
  EXPECT_EQ(mediaHolder.get(), static_cast<Parametric const*>(copy.get()));

  VectorNode const* const copiedEllipse = copy->vectorNode()->value()->children()[0].get();
  // For a parameter in the tree the owner is the copied node, not the callout, so a caller must
  // not assume that the holder returned is the one passed in.
  auto const [nodeHolder, radius] = media->findCloneEquivalentParameter(
      holder, root->children()[0]->parameter<double>("radius-x"));
  EXPECT_EQ(radius, copiedEllipse->parameter<double>("radius-x"));
  EXPECT_EQ(nodeHolder.get(), static_cast<Parametric const*>(copiedEllipse));

  // A parameter found nowhere, or a clone without a tree: nothing.
  auto const stray = std::make_shared<InterpolatingParam<double>>(project, "stray", nullptr);
  // Failing to find a parameter is no error: both halves of the pair come back empty, and callers
  // have to check them before use.
  auto const [noHolder, none] = media->findCloneEquivalentParameter(holder, stray);
  EXPECT_FALSE(noHolder);
  EXPECT_EQ(none, nullptr);
  auto const bare = callout();
  auto const [bareHolder, bareFound] = media->findCloneEquivalentParameter(
      ParametricHolder(std::shared_ptr<Parametric const>(bare)), radius);
  EXPECT_FALSE(bareHolder);
  EXPECT_EQ(bareFound, nullptr);

  // Trees of another shape cannot be matched.
  copy->vectorNode()->setValue(Tree(Node(VectorNode::create(project, "g", std::string()))));
  // The new root has no children while the original has an ellipse, so pairing the nodes by
  // position breaks down. Unlike a parameter that is not found, this throws.
  EXPECT_EQ(exactRefusal<OrvantaException>([&] {
              media->findCloneEquivalentParameter(
                  holder, root->children()[0]->parameter<double>("radius-y"));
            }),
            "calcClonerToCloneMap called for non clones");
}

// A node listed several times in the tree, in one list or in several, is copied once, and its
// parameters are paired with those of that one copy wherever it is listed.
TEST_F(CalloutTest, PairsANodeListedManyTimesWithItsOneCopy) {
  auto const media = callout();
  Node const root = bubble();
  Node const ellipse = root->children()[0];
  Node const twice(VectorNode::create(project, "g", std::string("twice")));
  // After these four calls the root lists the ellipse, then the same group twice, and the group
  // lists the ellipse twice. The ellipse can thus be reached by 1 + 2 * 2 = 5 paths, and a copy
  // made per path would yield five ellipses.
  twice->addChild(ellipse.get());
  twice->addChild(ellipse.get());
  root->addChild(twice.get());
  root->addChild(twice.get());
  media->vectorNode()->setValue(Tree(root));
  std::shared_ptr<Callout> const copy = sharedClone(*media);

  Tree const copied = copy->vectorNode()->value();
  VectorNode::ConstChildren const children = copied->children();
  ASSERT_EQ(children.size(), 3U);
  // Comparing pointers is what matters here: two equal but separate copies would write the same
  // picture, yet changing one would leave the other behind.
  EXPECT_EQ(children[1], children[2]);
  VectorNode::ConstChildren const listed = children[1]->children();
  ASSERT_EQ(listed.size(), 2U);
  EXPECT_EQ(listed[0], children[0]);
  EXPECT_EQ(listed[1], children[0]);
  // Sharing has to be kept within the copy, without reaching back to the original's node.
  EXPECT_NE(children[0], ellipse);

  auto const [holder, radius] =
      media->findCloneEquivalentParameter(ParametricHolder(std::shared_ptr<Parametric const>(copy)),
                                          ellipse->parameter<double>("radius-x"));
  EXPECT_EQ(radius, children[0]->parameter<double>("radius-x"));
  // The holder is the single copied ellipse, whichever of its listings the search came through.
  EXPECT_EQ(holder.get(), static_cast<Parametric const*>(children[0].get()));
}

TEST_F(CalloutTest, IsAPictureOnVisualAndImageTracksHitAndBoundedByItsTree) {
  auto const media = callout(0, 100);
  media->vectorNode()->setValue(Tree(bubble(50, 20)));

  MediaDispatchRecorder recorder;
  media->receiveDispatcher(static_cast<MediaDispatcher*>(&recorder));
  EXPECT_EQ(recorder.kind, "Callout");
  EXPECT_EQ(recorder.media, media.get());
  std::as_const(*media).receiveDispatcher(static_cast<ConstMediaDispatcher*>(&recorder));
  EXPECT_TRUE(recorder.viaConst);
  // Visual is the one content kind set, in line with the tracks below: visual and image tracks
  // take the callout and an audio track refuses it.
  EXPECT_EQ(MediaUtil::contentKinds(media), (MediaUtil::ContentKinds{.visual = true}));

  EXPECT_NO_THROW(VisualTrack::create(project)->addMedia(callout(0, 10), 0));
  EXPECT_NO_THROW(ImageTrack::create(project)->addMedia(callout(0, 10), 0));
  EXPECT_EQ(refusalOf([&] { AudioTrack::create(project)->addMedia(callout(0, 10), 0); }),
            "Trying to add a Callout to an AudioTrack");

  std::unique_ptr<VisualMediaRenderProxy> const proxy(VisualMediaRenderProxy::create(media));
  EXPECT_EQ(proxy->media(), media);
  // The proxy reports the width computed from the tree, twice the radius of 50.
  EXPECT_EQ(proxy->width(), 100.0F);
  EXPECT_EQ(exactRefusal<OrvantaException>([&] {
              // The unique_ptr would free the proxy if create returned one instead of throwing.
              std::unique_ptr<AudioMediaRenderProxy>(AudioMediaRenderProxy::create(media));
            }),
            "attempting to make a AudioMediaRenderProxy from an incompatible type");

  // 100 by 40 about its centre.
  EXPECT_EQ(VisualMediaUnionizer::unionize(TransformMatrix(), SafeRational(5), {media}),
            Rect<double>(-50, -20, 100, 40));
  TransformMatrix const identity;
  struct Ray {
    double x;
    double y;
    bool hit;
  };
  // Hits are decided by the bounding box, not the ellipse's outline. The point (45, 15) lies
  // outside the ellipse, as 0.81 + 0.5625 is more than 1, but inside the box, and the corner (-50,
  // -20) still counts. The two misses lie beyond the half width of 50 and the half height of 20.
  for (Ray const ray :
       {Ray{45, 15, true}, Ray{-50, -20, true}, Ray{55, 0, false}, Ray{0, 25, false}}) {
    SCOPED_TRACE(std::to_string(ray.x) + ", " + std::to_string(ray.y));
    // The ray starts far above the picture and points straight down the z axis, so it meets the
    // picture's plane at the same x and y.
    Point const origin(ray.x, ray.y, 3000);
    Point const down(0, 0, -1);
    // The tester keeps its result, so each ray gets a new one and an earlier hit cannot carry
    // over.
    VisualMediaHitTester tester(origin, down, identity, 5);
    tester.test(media);
    EXPECT_EQ(tester.hit(), ray.hit);
  }
}

}  // namespace
}  // namespace Orvanta
