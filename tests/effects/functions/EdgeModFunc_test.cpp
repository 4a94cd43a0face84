/*
 * Pins down the arithmetic, the XML text and the cloning of the simple edge functions, which turn
 * an edge's progress and a parameter value into a new value. A table drives the arithmetic, and
 * the XML tests compare whole elements, some on a stream whose flags were changed beforehand. The
 * last tests follow the context: setAuxInfo gives a RotateFunc its own copy, clones copy it again,
 * and the timeline and media inside are weak references that the caller must keep alive.
 */
#include "orvanta/effects/functions/EdgeModFunc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "orvanta/effects/functions/AuxEdgeModInfo.h"
#include "orvanta/effects/functions/FadeFromValueFunc.h"
#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/effects/functions/FadeOutFunc.h"
#include "orvanta/effects/functions/FadeToValueFunc.h"
#include "orvanta/effects/functions/LinearSlideInFunc.h"
#include "orvanta/effects/functions/RotateFunc.h"
#include "orvanta/model/XMLOptions.h"
#include "support/media/FakeFramedMedia.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/timeline/FakeCompositionFrame.h"

namespace Orvanta {
namespace {

using testing::FakeCompositionFrame;
using testing::FakeFramedMedia;
using testing::FakeProject;
using testing::writeXml;

// One row of the table: func, run at progress on value, must return expected exactly. The text in
// what names the row when it fails, and the shared pointer lets several rows use one function.
struct ValueCase {
  char const* what;
  std::shared_ptr<EdgeModFunc const> func;
  SafeRational progress;
  double value;
  double expected;
};

TEST(EdgeModFunc, ValuesAcrossAnEdge) {
  auto const fadeIn = std::make_shared<FadeInFunc>();
  auto const fadeOut = std::make_shared<FadeOutFunc>();
  // The offset shrinks with the progress still to go: halfway, 10 + 40 × 1/2 = 30.
  auto const slide = std::make_shared<LinearSlideInFunc>(40.0);
  // The two blends with a fixed value run in opposite directions and meet halfway at 0.625, so
  // only their start and end rows tell them apart.
  auto const from = std::make_shared<FadeFromValueFunc>(0.25);
  auto const to = std::make_shared<FadeToValueFunc>(0.25);
  // Turns are added to the value in radians: 2 × 2π × 1/4 = π. A negative count turns the other
  // way.
  auto const twice = std::make_shared<RotateFunc>(2);
  auto const back = std::make_shared<RotateFunc>(-1);

  // Progress beyond 1 is not clamped, and the expected numbers include double rounding. For the
  // fade out at 21/20, subtracting in doubles gives −0.10000000000000009; subtracting the exact
  // fractions first would give −0.1 and fail the exact comparison.
  std::vector<ValueCase> const cases = {
      {"fade in, start", fadeIn, 0, 0.8, 0.0},
      {"fade in, middle", fadeIn, SafeRational(1, 2), 0.8, 0.4},
      {"fade in, end", fadeIn, 1, 0.8, 0.8},
      {"fade in, past the end", fadeIn, SafeRational(3, 2), 0.8, 1.2000000000000002},
      {"fade out, start", fadeOut, 0, 0.8, 0.8},
      {"fade out, middle", fadeOut, SafeRational(1, 2), 0.8, 0.4},
      {"fade out, end", fadeOut, 1, 0.8, 0.0},
      {"fade out, past the end", fadeOut, SafeRational(21, 20), 2.0, -0.10000000000000009},
      {"slide, start", slide, 0, 10.0, 50.0},
      {"slide, middle", slide, SafeRational(1, 2), 10.0, 30.0},
      {"slide, end", slide, 1, 10.0, 10.0},
      {"from value, start", from, 0, 1.0, 0.25},
      {"from value, middle", from, SafeRational(1, 2), 1.0, 0.625},
      {"from value, end", from, 1, 1.0, 1.0},
      {"to value, start", to, 0, 1.0, 1.0},
      {"to value, middle", to, SafeRational(1, 2), 1.0, 0.625},
      {"to value, end", to, 1, 1.0, 0.25},
      {"two turns, a quarter in", twice, SafeRational(1, 4), 0.0, 3.141592653589793},
      {"two turns, start", twice, 0, 0.5, 0.5},
      {"one turn back, end", back, 1, 1.0, 1.0 - 6.283185307179586},
  };
  for (ValueCase const& c : cases) {
    EXPECT_EQ(c.func->execute(c.progress, c.value), c.expected) << c.what;
  }
}

TEST(EdgeModFunc, NonFiniteInputsPropagate) {
  double const inf = std::numeric_limits<double>::infinity();
  // The fade out has to multiply by the remaining progress: inf × 1/2 is inf, whereas inf − inf ×
  // 1/2 would be NaN. The fade in at 0 computes 0 × inf, which is NaN.
  EXPECT_EQ(FadeOutFunc().execute(SafeRational(1, 2), inf), inf);
  EXPECT_TRUE(std::isnan(FadeInFunc().execute(0, inf)));
}

TEST(EdgeModFunc, IdentsAndElements) {
  EXPECT_EQ(FadeInFunc().ident(), "FadeInFunc");
  EXPECT_EQ(FadeOutFunc().ident(), "FadeOutFunc");
  EXPECT_EQ(LinearSlideInFunc(3).ident(), "LinearSlideInFunc");
  EXPECT_EQ(FadeFromValueFunc(0).ident(), "FadeFromValueFunc");
  EXPECT_EQ(FadeToValueFunc(0).ident(), "FadeToValueFunc");
  // This ident has no Func suffix, and the XML element below carries the same short name.
  EXPECT_EQ(RotateFunc(1).ident(), "Rotate");

  // The text is compared to the letter: two spaces follow the id whether or not an attribute comes
  // next.
  EXPECT_EQ(writeXml(FadeInFunc()), "<FadeInFunc id=\"1\"  />\n");
  EXPECT_EQ(writeXml(FadeOutFunc()), "<FadeOutFunc id=\"1\"  />\n");
  // The offset is not written.
  EXPECT_EQ(writeXml(LinearSlideInFunc(12.5)), "<LinearSlideInFunc id=\"1\"  />\n");
  EXPECT_EQ(writeXml(FadeFromValueFunc(0.5)), "<FadeFromValueFunc id=\"1\"  value=\"0.5\" />\n");
  // Six significant digits: the stream's own double format.
  EXPECT_EQ(writeXml(FadeToValueFunc(1.0 / 3)),
            "<FadeToValueFunc id=\"1\"  value=\"0.333333\" />\n");
  EXPECT_EQ(writeXml(RotateFunc(-3)), "<Rotate id=\"1\"  numRotations=\"-3\" />\n");
}

TEST(EdgeModFunc, DoubleAttributesFollowTheHostsStreamFormat) {
  std::ostringstream out;
  out << std::setprecision(3);
  XMLOptions options(out);
  // The second argument is the indent, here two spaces. The precision set on the stream beforehand
  // still applies, so 2/3 comes out as 0.667.
  FadeFromValueFunc(2.0 / 3).toXML(options, 2, "");
  EXPECT_EQ(out.str(), "  <FadeFromValueFunc id=\"1\"  value=\"0.667\" />\n");
}

// A host stream set to hexadecimal with signs once made this "fffffffd" (or "+0xfffffffd"):
// counts are written in decimal whatever the host's stream flags.
TEST(EdgeModFunc, CountsAreDecimalWhateverTheHostsStreamFlags) {
  std::ostringstream out;
  out << std::hex << std::showbase << std::showpos;
  XMLOptions options(out);
  RotateFunc(-3).toXML(options, 0, "");
  EXPECT_EQ(out.str(), "<Rotate id=\"1\"  numRotations=\"-3\" />\n");
}

TEST(EdgeModFunc, ClonesAreIndependentCopiesOfTheirKind) {
  std::vector<std::unique_ptr<EdgeModFunc>> originals;
  originals.push_back(std::make_unique<FadeInFunc>());
  originals.push_back(std::make_unique<FadeOutFunc>());
  originals.push_back(std::make_unique<LinearSlideInFunc>(7.0));
  originals.push_back(std::make_unique<FadeFromValueFunc>(0.5));
  originals.push_back(std::make_unique<FadeToValueFunc>(0.75));
  originals.push_back(std::make_unique<RotateFunc>(4));
  for (auto const& original : originals) {
    // The caller owns what clone returns, so it goes straight into a unique_ptr.
    std::unique_ptr<EdgeModFunc> const copy(original->clone());
    ASSERT_NE(copy.get(), original.get());
    // typeid finds the dynamic type only through a reference to the object; applied to the
    // pointers, it would compare pointer types and miss a clone of the wrong kind.
    EdgeModFunc const& copied = *copy;
    EdgeModFunc const& copiedFrom = *original;
    EXPECT_EQ(typeid(copied), typeid(copiedFrom));
    // The slide's offset is absent from its XML, so this comparison is the one that notices a
    // clone that lost it: 2 + 7 × 2/3 against 2.
    EXPECT_EQ(copy->execute(SafeRational(1, 3), 2.0), original->execute(SafeRational(1, 3), 2.0))
        << original->ident();
    EXPECT_EQ(writeXml(*copy), writeXml(*original));
  }
}

TEST(EdgeModFunc, PlainKindsIgnoreTheirContext) {
  FadeInFunc fade;
  auto const before = writeXml(fade);
  fade.setAuxInfo(AuxEdgeModInfo());
  EXPECT_EQ(writeXml(fade), before);
  EXPECT_EQ(fade.execute(SafeRational(1, 4), 2.0), 0.5);
}

TEST(RotateFunc, KeepsItsOwnCopyOfTheContext) {
  auto const project = std::make_shared<FakeProject>();
  // The context does not keep the frame alive, so this pointer must outlive the lock() below.
  std::shared_ptr<CompositionFrame const> const timelineRef =
      std::make_shared<FakeCompositionFrame>(project, 640, 480);

  RotateFunc bare(1);
  EXPECT_EQ(bare.auxInfo(), nullptr);
  // Cloning without a context has to yield null again, not copy through a null pointer.
  std::unique_ptr<RotateFunc> bareCopy(bare.clone());
  EXPECT_EQ(bareCopy->auxInfo(), nullptr);

  auto source = std::make_unique<RotateFunc>(1);
  AuxEdgeModInfo info;
  info.setTimeline(timelineRef);
  source->setAuxInfo(info);
  ASSERT_NE(source->auxInfo(), nullptr);
  EXPECT_NE(source->auxInfo(), &info);

  std::unique_ptr<RotateFunc> const copy(source->clone());
  ASSERT_NE(copy->auxInfo(), nullptr);
  EXPECT_NE(copy->auxInfo(), source->auxInfo());
  // Once the source is gone, the copy's context can only be its own; the frame itself lives on
  // through timelineRef.
  source.reset();
  EXPECT_EQ(copy->auxInfo()->timeline().lock(), timelineRef);
  EXPECT_TRUE(copy->auxInfo()->visualMedia().expired());

  // A new context replaces the one held.
  copy->setAuxInfo(AuxEdgeModInfo());
  // The frame still exists here, so an expired reference shows that the old context was replaced
  // as a whole, not merged with the empty one.
  EXPECT_TRUE(copy->auxInfo()->timeline().expired());
}

TEST(AuxEdgeModInfo, SettersChainAndCopiesKeepBothReferences) {
  auto const project = std::make_shared<FakeProject>();
  std::shared_ptr<FramedMedia const> const media =
      std::make_shared<FakeFramedMedia>(project, 200, 100);
  std::shared_ptr<CompositionFrame const> const timeline =
      std::make_shared<FakeCompositionFrame>(project, 640, 480);

  AuxEdgeModInfo info;
  EXPECT_TRUE(info.visualMedia().expired());
  EXPECT_TRUE(info.timeline().expired());
  EXPECT_EQ(&info.setTimeline(timeline).setVisualMedia(media), &info);

  AuxEdgeModInfo const copy(info);
  // Clearing the media in the original must not reach the copy, which holds its own references.
  info.setVisualMedia({});
  EXPECT_EQ(copy.visualMedia().lock(), media);
  EXPECT_EQ(copy.timeline().lock(), timeline);
  EXPECT_TRUE(info.visualMedia().expired());
}

}  // namespace
}  // namespace Orvanta
