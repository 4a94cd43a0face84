/*
 * Checks effects that build their parameters from a definition, which is either found in the
 * library by name or passed in directly. A test makes an effect on a fresh fake project, fetches
 * its parameters by name, casts them to the class it expects, and compares values, order or the
 * XML written. The clone tests change the copy or let it die, to show which parameters and edge
 * modifications belong to which effect. Others attach the effect to a clip, so that its range and
 * scale come from the holder. The last test runs similar checks over the built-in catalogue.
 */
#include "orvanta/effects/library/GenericEffect.h"

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/effects/functions/FadeOutFunc.h"
#include "orvanta/effects/library/EffectLibrary.h"
#include "orvanta/effects/library/detail/BuiltInEffects.h"
#include "orvanta/foundation/Color.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/Point.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/TransformMatrix.h"
#include "orvanta/media/editors/ParentlessMediaEditor.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/UpdateCollector.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/LeftParameter.h"
#include "support/media/FakeClip.h"
#include "support/parameters/ParameterDispatchRecorder.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlCheck.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::FakeClip;
using testing::FakeProject;
using testing::writeXml;

// Gives null both for a missing parameter and for one of another class, so a test that compares
// the result with null checks presence and class at once. The result shares ownership with the
// argument.
template <typename P>
std::shared_ptr<P> as(std::shared_ptr<ParameterInterface> const& parameter) {
  return std::dynamic_pointer_cast<P>(parameter);
}

// Edge modifications refer to their parameter as a pointer to a const Parameter<double>. Casting
// to that same type lets a test compare the result directly with what
// EdgeModification::parameter() returns.
std::shared_ptr<Parameter<double> const> doubleParameter(GenericEffect const& effect,
                                                         std::string const& name) {
  return std::dynamic_pointer_cast<Parameter<double> const>(effect.parameterWithName(name));
}

class GenericEffectTest : public ::testing::Test {
 protected:
  // Googletest builds a new fixture object for each test, so no test sees locks, effects or
  // parameters left on the project by another.
  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
};

TEST_F(GenericEffectTest, ReflectionHasItsTwoDoubleParametersInNameOrder) {
  GenericEffect effect("Reflection", project);

  EXPECT_EQ(effect.name(), "Reflection");
  ASSERT_EQ(effect.numParameters(), 2);
  auto const vector = effect.parameterVector();
  // An ASSERT rather than an EXPECT, because the indexing below would read past the end of a
  // shorter vector.
  ASSERT_EQ(vector->size(), 2u);
  EXPECT_EQ((*vector)[0]->name(), "distance");
  EXPECT_EQ((*vector)[1]->name(), "opacity");
  auto const distance = as<InterpolatingParam<double>>(effect.parameterWithName("distance"));
  auto const opacity = as<InterpolatingParam<double>>(effect.parameterWithName("opacity"));
  ASSERT_NE(distance, nullptr);
  ASSERT_NE(opacity, nullptr);
  EXPECT_EQ(distance->numKeyFrames(), 1);
  EXPECT_EQ(distance->valueAtTime(0), 0.0);
  EXPECT_EQ(opacity->valueAtTime(0), 0.4);
  // The keyframe a new parameter starts with has nothing before it to lead in from, so its lead-in
  // length is 0.
  EXPECT_EQ(opacity->keyFrameAtTime(0)->leadInLength(), RationalTime(0));
  // Names are matched with their case: "Opacity" does not find "opacity". A failed lookup gives
  // null and does not throw.
  EXPECT_EQ(effect.parameterWithName("Opacity"), nullptr);
}

TEST_F(GenericEffectTest, WritesReflectionWhole) {
  GenericEffect effect("Reflection", project);

  // Ids are handed out in writing order: 1 to the effect, then 2 and 3 to the parameters as they
  // follow by name. The value 0.4 has no exact double, so at 17 significant digits it appears as
  // 0.40000000000000002. The range is still the default one and so leaves no attribute.
  EXPECT_EQ(writeXml(effect),
            "<GenericEffect id=\"1\" name = \"Reflection\" >\n"
            " <Parameters>\n"
            " <InterpolatingParam id=\"2\" interp=\"linr\" value=\"0\"   name=\"distance\"/>\n"
            " <InterpolatingParam id=\"3\" interp=\"linr\" value=\"0.40000000000000002\"   "
            "name=\"opacity\"/>\n"
            " </Parameters>\n"
            "</GenericEffect>\n");
}

// The Parameters element is opened and closed even with nothing to put in it, so a reader of the
// XML can count on finding it.
TEST_F(GenericEffectTest, CaptionsHasNoParametersButWritesTheBlock) {
  GenericEffect effect("Captions", project);

  EXPECT_EQ(effect.numParameters(), 0);
  EXPECT_TRUE(effect.parameterVector()->empty());
  EXPECT_EQ(writeXml(effect),
            "<GenericEffect id=\"1\" name = \"Captions\" >\n"
            " <Parameters>\n"
            " </Parameters>\n"
            "</GenericEffect>\n");
}

TEST_F(GenericEffectTest, WritesGlowWithARangeWhole) {
  GenericEffect effect("Glow", project);
  // The arguments are a start of 0 and a duration of 5. Since this differs from the default range,
  // the range attribute now appears, between the id and the name.
  effect.setParameterRange(Range<RationalTime>(0, 5));

  EXPECT_EQ(writeXml(effect),
            "<GenericEffect id=\"1\" range=\"(0/1,5/1)\" name = \"Glow\" >\n"
            " <Parameters>\n"
            " <InterpolatingParam id=\"2\" interp=\"linr\" value=\"1\"   name=\"intensity\"/>\n"
            " <InterpolatingParam id=\"3\" interp=\"linr\" value=\"10\"   name=\"radius\"/>\n"
            " </Parameters>\n"
            "</GenericEffect>\n");
}

TEST_F(GenericEffectTest, RefusesANameTheLibraryLacks) {
  // Written as try and catch rather than EXPECT_THROW because the message is compared as well. The
  // FAIL line catches the case where the constructor returns normally.
  try {
    GenericEffect effect("NoSuchEffect", project);
    FAIL() << "made an unknown effect";
  } catch (OrvantaException const& refusal) {
    EXPECT_STREQ(refusal.what(), "unrecognized name effect");
  }
}

// Each type name of a definition, with the parameter it makes and its first keyframe.
TEST_F(GenericEffectTest, MakesEachTypeNameItsParameter) {
  // Ten definitions go in and seven parameters come out. The "data" definition makes none, and
  // "Double" and "Point" make none either, because type names are matched with their case. These
  // three are skipped without an exception, so the other seven are still built.
  EffectDef definition("Mixed");
  definition.addParamDef("real", "double", 2.5, 10.0, 0.0)
      .addParamDef("whole", "int", 7, 10, 0)
      .addParamDef("text", "string", std::string("hello"), std::string(), std::string())
      .addParamDef("tint", "color", Color(0, 0, 0, 255), std::any(), std::any())
      .addParamDef("matte", "image", std::any(), std::any(), std::any())
      .addParamDef("centre", "point", Point(1, 2, 3), Point(), Point())
      .addParamDef("warp", "matrix", Point(1, 2, 3), std::any(), std::any())
      .addParamDef("blob", "data", std::any(), std::any(), std::any())
      .addParamDef("odd", "Double", 1.0, 1.0, 1.0)
      .addParamDef("spot", "Point", Point(), Point(), Point());
  GenericEffect effect(definition, project);

  EXPECT_EQ(effect.numParameters(), 7);
  EXPECT_EQ(as<InterpolatingParam<double>>(effect.parameterWithName("real"))->valueAtTime(0), 2.5);
  EXPECT_EQ(as<LeftParameter<int>>(effect.parameterWithName("whole"))->valueAtTime(0), 7);
  EXPECT_EQ(as<LeftParameter<std::string>>(effect.parameterWithName("text"))->valueAtTime(0),
            "hello");
  // The colour parameter starts at white although the definition passes Color(0, 0, 0, 255) as its
  // default.
  EXPECT_EQ(as<LeftParameter<Color>>(effect.parameterWithName("tint"))->valueAtTime(0),
            Color::white());
  // The cast is checked on its own here because the parameter's value is itself a null pointer.
  // Without the separate check, a missing parameter could not be told from one that holds no
  // image.
  auto const matte = as<LeftParameter<std::shared_ptr<IMFile>>>(effect.parameterWithName("matte"));
  ASSERT_NE(matte, nullptr);
  EXPECT_EQ(matte->valueAtTime(0), nullptr);
  EXPECT_EQ(as<InterpolatingParam<Point>>(effect.parameterWithName("centre"))->valueAtTime(0),
            Point(1, 2, 3));
  // The definition gives a Point as the default of a matrix. Construction still succeeds and the
  // value is the identity, so the default of a matrix definition is not cast to a matrix.
  EXPECT_EQ(
      as<InterpolatingParam<TransformMatrix>>(effect.parameterWithName("warp"))->valueAtTime(0),
      TransformMatrix());
  EXPECT_EQ(effect.parameterWithName("blob"), nullptr);
  EXPECT_EQ(effect.parameterWithName("odd"), nullptr);
  EXPECT_EQ(effect.parameterWithName("spot"), nullptr);
}

// The name is the key, and the last definition with that name decides. Here "a" is first a double
// of 2.0 and then an int of 4, and ends as the int. "gone" is first a double and then "data",
// which makes no parameter, so nothing of that name remains. Five names and types thus shrink to
// three parameters.
TEST_F(GenericEffectTest, OrdersParametersByNameAndALaterDefinitionReplaces) {
  EffectDef definition("Order");
  definition.addParamDef("b", "double", 1.0, 1.0, 0.0)
      .addParamDef("a", "double", 2.0, 1.0, 0.0)
      .addParamDef("B", "int", 3, 1, 0)
      .addParamDef("a", "int", 4, 1, 0)
      .addParamDef("gone", "double", 5.0, 1.0, 0.0)
      .addParamDef("gone", "data", std::any(), std::any(), std::any());
  GenericEffect effect(definition, project);

  auto const vector = effect.parameterVector();
  ASSERT_EQ(vector->size(), 3u);
  // Names compare as std::string does, by character code, so the upper-case "B" comes before both
  // lower-case names.
  EXPECT_EQ((*vector)[0]->name(), "B");
  EXPECT_EQ((*vector)[1]->name(), "a");
  EXPECT_EQ((*vector)[2]->name(), "b");
  EXPECT_EQ(as<LeftParameter<int>>(effect.parameterWithName("a"))->valueAtTime(0), 4);
  EXPECT_EQ(effect.parameterWithName("gone"), nullptr);
}

// std::any_cast converts nothing: the stored type has to be exactly the one asked for. The literal
// 1 is stored as an int and not a double, a string literal is stored as a char const* and not a
// std::string, and an empty std::any holds no type at all. The definitions themselves accept these
// values; the exception comes when the effect is built.
TEST_F(GenericEffectTest, RefusesADefaultOfAnotherType) {
  EffectDef wrongDouble("Wrong");
  wrongDouble.addParamDef("level", "double", 1, 1, 0);
  EffectDef wrongText("Wrong");
  wrongText.addParamDef("label", "string", "a C string", std::any(), std::any());
  EffectDef wrongPoint("Wrong");
  wrongPoint.addParamDef("centre", "point", Rect<double>(1, 2, 3, 4), Point(), Point());
  EffectDef emptyPoint("Wrong");
  emptyPoint.addParamDef("centre", "point", std::any(), Point(), Point());

  EXPECT_THROW(GenericEffect(wrongDouble, project), std::bad_any_cast);
  EXPECT_THROW(GenericEffect(wrongText, project), std::bad_any_cast);
  EXPECT_THROW(GenericEffect(wrongPoint, project), std::bad_any_cast);
  EXPECT_THROW(GenericEffect(emptyPoint, project), std::bad_any_cast);
}

// A point starts at its definition's default, a matrix at the identity whatever the definition
// says; both are interpolating parameters scaled by the effect.
TEST_F(GenericEffectTest, MakesPointAndMatrixParametersWrittenWithTheirDefaults) {
  EffectDef definition("Spot");
  definition.addParamDef("centre", "point", Point(100, 50, 0), Point(), Point(1000, 1000, 0))
      .addParamDef("transform", "matrix", TransformMatrix::scale(2, 2, 2), std::any(), std::any());
  GenericEffect effect(definition, project);

  EXPECT_EQ(writeXml(effect),
            "<GenericEffect id=\"1\" name = \"Spot\" >\n"
            " <Parameters>\n"
            " <InterpolatingParam id=\"2\" interp=\"linr\" value=\"(100,50,0)\"   "
            "name=\"centre\"/>\n"
            " <InterpolatingParam id=\"3\" interp=\"linr\" "
            "value=\"{{1,0,0,0},{0,1,0,0},{0,0,1,0},{0,0,0,1}}\"   name=\"transform\"/>\n"
            " </Parameters>\n"
            "</GenericEffect>\n");

  // Less than one unit of the effect's time before a keyframe shows it.
  auto const centre = as<InterpolatingParam<Point>>(effect.parameterWithName("centre"));
  auto const transform =
      as<InterpolatingParam<TransformMatrix>>(effect.parameterWithName("transform"));
  ASSERT_NE(centre, nullptr);
  ASSERT_NE(transform, nullptr);
  centre->setKeyFrame(10, Point(0, 0, 10), 0);
  transform->setKeyFrame(10, TransformMatrix::translate(10, 0, 0), 0);
  // Time 5 is halfway between the keyframes at 0 and 10, so each coordinate is the mean: (100 + 0)
  // / 2 = 50, (50 + 0) / 2 = 25 and (0 + 10) / 2 = 5.
  EXPECT_EQ(centre->valueAtTime(5), Point(50, 25, 5));
  // Plain interpolation at 9.5 would give (5, 2.5, 9.5). The keyframe at 10 is only 0.5 away, less
  // than one unit, so its value is returned unchanged.
  EXPECT_EQ(centre->valueAtTime(RationalTime(19, 2)), Point(0, 0, 10));
  EXPECT_EQ(transform->valueAtTime(5), TransformMatrix::translate(5, 0, 0));
  EXPECT_EQ(transform->valueAtTime(RationalTime(19, 2)), TransformMatrix::translate(10, 0, 0));

  // The recorder keeps a position that differs with the class of parameter dispatched: 11 for the
  // point and 9 for the matrix here, and 8 for a double in the copy test that follows.
  testing::ParameterDispatchRecorder recorder;
  centre->receiveDispatcher(static_cast<ParameterDispatcher&>(recorder));
  EXPECT_EQ(recorder.position, 11);
  transform->receiveDispatcher(static_cast<ParameterDispatcher&>(recorder));
  EXPECT_EQ(recorder.position, 9);

  // A copy of the effect owns copies of both, scaled by the copy.
  std::unique_ptr<GenericEffect> copy(effect.clone());
  auto const copiedCentre = as<InterpolatingParam<Point>>(copy->parameterWithName("centre"));
  // Changes the keyframe at 0 of the copy alone. The source must still read (100, 50, 0) there.
  copiedCentre->setKeyFrameValue(0, Point(1, 1, 1));
  EXPECT_EQ(centre->valueAtTime(0), Point(100, 50, 0));
  // The keyframe at 10 was copied too, and the value at 9.5 still jumps to it, so the copied
  // parameter has an effect to take its unit of time from.
  EXPECT_EQ(copiedCentre->valueAtTime(RationalTime(19, 2)), Point(0, 0, 10));
}

// Changing the copy's opacity to 0.9 must leave the source at 0.4. Comparing the recorded pointer
// with the copied parameter shows that a copy passes itself to the dispatcher, not the parameter
// it was copied from.
TEST_F(GenericEffectTest, CopyOwnsParametersThatDispatchThemselves) {
  GenericEffect source("Reflection", project);
  std::unique_ptr<GenericEffect> copy(source.clone());
  auto const copied = as<InterpolatingParam<double>>(copy->parameterWithName("opacity"));
  auto const original = as<InterpolatingParam<double>>(source.parameterWithName("opacity"));

  copied->setKeyFrameValue(0, 0.9);

  EXPECT_NE(copied, original);
  EXPECT_EQ(original->valueAtTime(0), 0.4);
  EXPECT_EQ(copied->valueAtTime(0), 0.9);
  EXPECT_EQ(copy->name(), "Reflection");
  testing::ParameterDispatchRecorder recorder;
  copied->receiveDispatcher(static_cast<ParameterDispatcher&>(recorder));
  EXPECT_EQ(recorder.position, 8);
  EXPECT_EQ(recorder.parameter, copied.get());
}

// A parameter kept after its effect is gone must not consult the dead effect's scalar.
TEST_F(GenericEffectTest, ParametersForgetTheirEffectWhenItDies) {
  // Declared outside the block so that it holds the parameter after both the effect and its copy
  // have been destroyed.
  std::shared_ptr<ParameterInterface> kept;
  {
    GenericEffect effect("Reflection", project);
    std::unique_ptr<GenericEffect> copy(effect.clone());
    kept = copy->parameterWithName("opacity");
  }
  auto const opacity = as<InterpolatingParam<double>>(kept);
  opacity->setKeyFrame(10, 1.4, 0);

  // The time 9.5 is within one unit of the keyframe at 10, where a live effect's scale would make
  // the value jump to 1.4. With no effect left, plain interpolation applies: 0.4 + (1.4 - 0.4) *
  // 0.95 = 1.35.
  EXPECT_DOUBLE_EQ(opacity->valueAtTime(RationalTime(95, 10)), 1.35);
}

// The clone's modifications act on the clone's own parameters, found by name.
TEST_F(GenericEffectTest, CloneRebindsEdgeModificationsByName) {
  // The left and right edges use different groups, parameters and lengths, so that a clone which
  // mixed up the sides or the parameters would fail one of the checks below.
  GenericEffect source("Reflection", project);
  auto const opacity = doubleParameter(source, "opacity");
  auto const distance = doubleParameter(source, "distance");
  source.addLeftEdgeModification("fade", EdgeModification(opacity, FadeInFunc()));
  source.setLeftEdgeModificationLength("fade", 30);
  source.addRightEdgeModification("out", EdgeModification(distance, FadeOutFunc()));
  source.setRightEdgeModificationLength("out", 20);

  std::unique_ptr<GenericEffect> clone(source.clone());

  auto const left = clone->leftEdgeModifications("fade");
  ASSERT_EQ(left.size(), 1u);
  // These compare pointers, not values. The clone's modification has to name the clone's own
  // opacity; had it kept the source's, a fade on the clone would look for a parameter the clone
  // does not own.
  EXPECT_EQ(left[0].parameter(), doubleParameter(*clone, "opacity"));
  EXPECT_NE(left[0].parameter(), opacity);
  EXPECT_EQ(left[0].func().ident(), FadeInFunc().ident());
  EXPECT_EQ(clone->leftEdgeModificationLength("fade"), SafeRational(30));
  auto const right = clone->rightEdgeModifications("out");
  ASSERT_EQ(right.size(), 1u);
  EXPECT_EQ(right[0].parameter(), doubleParameter(*clone, "distance"));
  EXPECT_EQ(clone->rightEdgeModificationLength("out"), SafeRational(20));
  // The list of names joins the groups of both edges, while a query for one edge sees that edge
  // only. "fade" exists on the left, so asking for it on the right gives an empty list and no
  // exception.
  EXPECT_EQ(*clone->edgeModGroupNames(), (std::vector<std::string>{"fade", "out"}));
  EXPECT_TRUE(clone->rightEdgeModifications("fade").empty());
}

// Re-binding adds modifications to a copy that no shared pointer owns yet; an open update
// collection must not make those adds fail.
TEST_F(GenericEffectTest, ClonesWhileAnUpdateCollectionIsOpen) {
  // The source is owned by a shared pointer and gets its modification before the collection opens.
  // The adds made inside clone() are then the ones that meet the open collection.
  auto const source = std::make_shared<GenericEffect>("Reflection", project);
  source->addLeftEdgeModification(
      "fade", EdgeModification(doubleParameter(*source, "opacity"), FadeInFunc()));
  UpdateCollector::Collection collection;

  std::unique_ptr<GenericEffect> clone(source->clone());

  EXPECT_EQ(clone->leftEdgeModifications("fade").size(), 1u);
}

TEST_F(GenericEffectTest, IteratesItsParametersInNameOrder) {
  GenericEffect const effect("Glow", project);
  std::vector<std::string> names;
  for (auto entry = effect.parameterBegin(); entry != effect.parameterEnd(); ++entry) {
    // Checked by the compiler: iterating over a const effect gives access to const parameters
    // only, so a loop like this cannot change them.
    static_assert(std::is_const_v<std::remove_reference_t<decltype(*entry->second)>>);
    names.push_back(entry->first);
  }

  EXPECT_EQ(names, (std::vector<std::string>{"intensity", "radius"}));
  {
    // While the iterator and the vector are alive the project's mutex cannot be locked for
    // writing, and the attempt throws instead of waiting. Taking the vector while the iterator
    // exists works, so reads may nest. The block ends both before the list is fetched.
    auto const begin = effect.parameterBegin();
    auto const vector = effect.parameterVector();
    EXPECT_THROW(ReadWriteMutex::ScopedWriteLock(*project->mutex()), OrvantaException);
  }
  auto const list = effect.parameterList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], effect.parameterWithName("intensity").get());
}

// With no holder to give times, the edge range is start 0 and duration 0. The fade still works
// from its own length: time 5 of 10 gives a factor of 0.5, so 0.8 becomes 0.4 and the stored
// opacity of 0.4 becomes 0.2. The scale falls back to 1.
TEST_F(GenericEffectTest, WithoutAHolderAppliesOverAnEmptyRange) {
  GenericEffect effect("Reflection", project);
  auto const opacity = doubleParameter(effect, "opacity");
  effect.addLeftEdgeModification("fade", EdgeModification(opacity, FadeInFunc()));
  effect.setLeftEdgeModificationLength("fade", 10);

  EXPECT_EQ(GenericEffect::edgeModificationRange(effect, opacity), Range<OrvTime>(0, 0));
  EXPECT_DOUBLE_EQ(effect.doubleParametricTransform(opacity, 0.8, 5), 0.4);
  EXPECT_DOUBLE_EQ(effect.transformedDoubleParameterValueAtTime(opacity, 5), 0.2);
  EXPECT_EQ(effect.rationalScalar(), SafeRational(1));
}

TEST_F(GenericEffectTest, HeldByAMediaAppliesOverItsParameterRangeInTheMedia) {
  auto const clip = FakeClip::create(project, Range<OrvTime>(0, 100));
  auto const effect = std::make_shared<GenericEffect>("Reflection", project);
  clip->addEffect(effect);
  effect->setParentEffectable(std::shared_ptr<Effectable>(clip));
  auto const opacity = doubleParameter(*effect, "opacity");
  effect->addRightEdgeModification("out", EdgeModification(opacity, FadeOutFunc()));
  effect->setRightEdgeModificationLength("out", 20);

  EXPECT_EQ(GenericEffect::edgeModificationRange(*effect, opacity), Range<OrvTime>(0, 100));
  // The clip covers 0 up to but not including 100, so its last whole time is 99. Time 89 is 10
  // before that, half of the fade's length of 20, and 1.0 is reduced to 0.5.
  EXPECT_DOUBLE_EQ(effect->doubleParametricTransform(opacity, 1.0, 89), 0.5);
  // A duration of -1 means no end, so the clip's end at 100 is the limit: from 10 there are 90
  // units left.
  effect->setParameterRange(Range<RationalTime>(10, -1));
  EXPECT_EQ(GenericEffect::edgeModificationRange(*effect, opacity), Range<OrvTime>(10, 90));
  // The start of 10.5 is cut to the whole time 10, and the duration of 20 is kept.
  effect->setParameterRange(Range<RationalTime>(RationalTime(21, 2), RationalTime(20)));
  EXPECT_EQ(GenericEffect::edgeModificationRange(*effect, opacity), Range<OrvTime>(10, 20));

  // The effect stores no scale of its own for this: stretching the clip by 2 changes what the
  // effect reports from 1 to 2.
  ParentlessMediaEditor(clip).rationalStretch(2);
  EXPECT_EQ(effect->rationalScalar(), SafeRational(2));
}

// Both the effect's name and the parameter's name go through escaping. An int parameter is written
// in a longer form than the interpolating ones, with a list of keyframes, and its keyframe takes
// the next id, 3.
TEST_F(GenericEffectTest, EscapesTheNamesItWrites) {
  EffectDef definition("Q\"<&>");
  definition.addParamDef("a&b", "int", 1, 1, 0);
  GenericEffect effect(definition, project);

  EXPECT_EQ(writeXml(effect),
            "<GenericEffect id=\"1\" name = \"Q&quot;&lt;&amp;&gt;\" >\n"
            " <Parameters>\n"
            " <Parameter id=\"2\"   name=\"a&amp;b\">\n"
            "  <Keyframes>\n"
            "  <Keyframe id=\"3\"  time=\"0/1\" value=\"1\" leadInLength=\"0/1\" />\n"
            "  </Keyframes>\n"
            " </Parameter>\n"
            " </Parameters>\n"
            "</GenericEffect>\n");
}

// Every effect of the built-in catalogue, built by name: one parameter per distinct
// definition name, of the class its type name selects, holding its default at time 0, and
// written with a name attribute each, in name order.
TEST_F(GenericEffectTest, BuildsEveryCatalogueEffect) {
  for (detail::BuiltInEffect const& builtIn : detail::builtInEffects()) {
    EffectDef const& definition = builtIn.definition;
    SCOPED_TRACE(definition.name());
    GenericEffect effect(definition.name(), project);

    std::map<std::string, EffectDef::ParamDef const*> expected;
    for (EffectDef::ParamDef const& paramDef : definition) {
      // The map repeats the rules the effect follows: a later definition replaces an earlier one
      // of the same name, and the entries come out in name order.
      expected.insert_or_assign(paramDef.name(), &paramDef);
    }
    ASSERT_EQ(effect.numParameters(), static_cast<int>(expected.size()));
    auto const vector = effect.parameterVector();
    auto listed = vector->begin();
    std::string xml = writeXml(effect);
    EXPECT_TRUE(testing::parsesAsXml(xml));
    EXPECT_NE(xml.find("name = \"" + definition.name() + "\""), std::string::npos);
    std::size_t written = 0;
    // Walks the expected names and the effect's own vector in step. The equal counts asserted
    // above keep the iterator from running past the end.
    for (auto const& [name, paramDef] : expected) {
      ASSERT_EQ((*listed)->name(), name);
      ++listed;
      auto const parameter = effect.parameterWithName(name);
      ASSERT_EQ(parameter->numKeyFrames(), 1);
      if (paramDef->type() == "double") {
        auto const typed = as<InterpolatingParam<double>>(parameter);
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(typed->valueAtTime(0), std::any_cast<double>(paramDef->defaultValue()));
      } else if (paramDef->type() == "int") {
        auto const typed = as<LeftParameter<int>>(parameter);
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(typed->valueAtTime(0), std::any_cast<int>(paramDef->defaultValue()));
      } else {
        // Any type name other than the three handled here fails the test, so a catalogue effect
        // with a point or a colour, say, needs a branch of its own.
        ASSERT_EQ(paramDef->type(), "string");
        auto const typed = as<LeftParameter<std::string>>(parameter);
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(typed->valueAtTime(0), std::any_cast<std::string>(paramDef->defaultValue()));
      }
      // Each search starts where the last name was found, so a name written out of order is not
      // found. The effect's own name has spaces around its equals sign and cannot match this
      // pattern. The name is searched for unescaped, which works for names without XML special
      // characters.
      std::size_t const at = xml.find(" name=\"" + name + '"', written);
      ASSERT_NE(at, std::string::npos) << name;
      written = at;
    }
  }
}

}  // namespace
}  // namespace Orvanta
