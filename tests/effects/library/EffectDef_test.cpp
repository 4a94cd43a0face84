/*
 * Exercises EffectDef as a plain value: a name plus an ordered list of ParamDef entries. Each
 * entry holds a name, a type name and three std::any values, given in the order default, maximum,
 * minimum. Nothing is checked when an entry is added, so a mismatch between the type name and the
 * stored value shows only when a reader casts it. The later tests cover copying, growth of the
 * list, and the texts of the name constants.
 */
#include "orvanta/effects/library/EffectDef.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvanta {
namespace {

using ParamDef = EffectDef::ParamDef;

TEST(EffectDef, DefaultIsTheInvalidPlaceholder) {
  EffectDef const placeholder;
  EXPECT_EQ(placeholder.name(), "invalid");
  EXPECT_EQ(placeholder.numParameters(), 0U);
  // With no entries begin() equals end(), so a loop over the placeholder runs zero times and needs
  // no special case.
  EXPECT_EQ(placeholder.begin(), placeholder.end());
  // The description of a definition without parameters is empty; not even the name \"invalid\"
  // appears in it.
  EXPECT_EQ(placeholder.description(), "");
}

TEST(EffectDef, KeepsParametersInOrderUncheckedAndChains) {
  EffectDef def("Ripple");
  // Values go in as default, maximum, minimum, so this entry defaults to 0.5 within 0.0 to 1.0.
  // The second entry repeats the name \"a\" and the third has an empty name and an unknown type;
  // all of them are kept.
  EffectDef& chained = def.addParamDef("a", "double", 0.5, 1.0, 0.0)
                           .addParamDef(ParamDef("a", "int", 2, 1, 3))
                           .addParamDef("", "no-such-type", std::string("x"), {}, 7);
  // Comparing addresses shows that addParamDef returns the definition itself. If it returned a
  // copy, the chained calls after the first would add their entries to a temporary.
  EXPECT_EQ(&chained, &def);
  // Asserted rather than expected, because the iterator below is dereferenced and advanced three
  // times and would run past the end of a shorter list.
  ASSERT_EQ(def.numParameters(), 3U);

  // The const view makes the calls below use the const begin() and end(), while other tests here
  // go through the mutable ones.
  auto const& entries = std::as_const(def);
  auto it = entries.begin();
  EXPECT_EQ(it->name(), "a");
  EXPECT_EQ(it->type(), "double");
  // any_cast needs the exact stored type. The literal 0.5 was stored as a double, so it has to be
  // read as one.
  EXPECT_EQ(std::any_cast<double>(it->defaultValue()), 0.5);
  EXPECT_EQ(std::any_cast<double>(it->maxValue()), 1.0);
  EXPECT_EQ(std::any_cast<double>(it->minValue()), 0.0);
  ++it;
  EXPECT_EQ(it->name(), "a");
  EXPECT_EQ(it->type(), "int");
  // Stored as given, maximum below minimum included.
  EXPECT_EQ(std::any_cast<int>(it->defaultValue()), 2);
  EXPECT_EQ(std::any_cast<int>(it->maxValue()), 1);
  EXPECT_EQ(std::any_cast<int>(it->minValue()), 3);
  ++it;
  EXPECT_EQ(it->name(), "");
  EXPECT_EQ(it->type(), "no-such-type");
  EXPECT_EQ(std::any_cast<std::string>(it->defaultValue()), "x");
  // The empty braces passed as the maximum give an any with no value, which differs from a stored
  // zero and has to be tested with has_value().
  EXPECT_FALSE(it->maxValue().has_value());
  EXPECT_EQ(std::any_cast<int>(it->minValue()), 7);
  // The third increment lands on end(), which proves that iteration visits exactly the three
  // entries counted above.
  EXPECT_EQ(++it, entries.end());
}

TEST(EffectDef, ReadingAValueAsAnotherTypeThrowsBadAnyCast) {
  ParamDef const empty("level", "double", {}, {}, {});
  EXPECT_FALSE(empty.defaultValue().has_value());
  // The type name \"double\" supplies no value by itself: casting an empty any throws just as
  // casting a wrong type does.
  EXPECT_THROW(std::any_cast<double>(empty.defaultValue()), std::bad_any_cast);

  // The literals 1, 2 and 0 are stored as ints although the type name says \"double\". No
  // conversion takes place in either direction, so the maximum reads as int 2 and throws when read
  // as a double.
  ParamDef const mistyped("level", "double", 1, 2, 0);
  EXPECT_THROW(std::any_cast<double>(mistyped.maxValue()), std::bad_any_cast);
  EXPECT_EQ(std::any_cast<int>(mistyped.maxValue()), 2);
}

TEST(EffectDef, CopiesAreIndependent) {
  EffectDef original("Wave");
  // The texts are wrapped in std::string because a bare literal would be stored in the any as a
  // char const*, and the any_cast<std::string> calls below would then throw.
  original.addParamDef("caption", "string", std::string("hello"), std::string("z"),
                       std::string("a"));

  // The copy is then changed in two ways, by overwriting its first entry through the mutable
  // begin() and by appending another. Sharing the list or its entries would show up in the
  // original as a changed text or a second entry.
  EffectDef copy = original;
  *copy.begin() = ParamDef("caption", "string", std::string("changed"), {}, {});
  copy.addParamDef("speed", "double", 1.0, 2.0, 0.0);

  ASSERT_EQ(original.numParameters(), 1U);
  EXPECT_EQ(std::any_cast<std::string>(original.begin()->defaultValue()), "hello");
  EXPECT_EQ(std::any_cast<std::string>(original.begin()->maxValue()), "z");
  EXPECT_EQ(copy.numParameters(), 2U);
  EXPECT_EQ(std::any_cast<std::string>(copy.begin()->defaultValue()), "changed");

  // Assignment replaces the whole list instead of merging into it: the copy drops from two entries
  // to one, and its first text goes back from \"changed\" to \"hello\".
  copy = original;
  EXPECT_EQ(copy.numParameters(), 1U);
  EXPECT_EQ(std::any_cast<std::string>(copy.begin()->defaultValue()), "hello");
}

TEST(EffectDef, AppendsItsOwnEntryIntactAcrossGrowth) {
  EffectDef def("Echo");
  // Forty characters are more than the common standard libraries keep inside the string object, so
  // the text lives on the heap. An entry copied from storage already moved from or released would
  // then be likely to lose its text.
  def.addParamDef("label", "string", std::string(40, 'x'), std::string(), std::string());
  for (int i = 0; i < 5; ++i) {
    def.addParamDef(*def.begin());  // the list reallocates while the argument lives in it
  }
  // One entry plus five appended copies of it make six.
  ASSERT_EQ(def.numParameters(), 6U);
  // The loop includes the first entry, which is the source of every append, so it also fails if
  // appending moves the text out of the source instead of copying it.
  for (ParamDef const& param : def) {
    EXPECT_EQ(param.name(), "label");
    EXPECT_EQ(std::any_cast<std::string>(param.defaultValue()), std::string(40, 'x'));
  }
}

// The names shared with the host, usable in constant expressions: initialised before any static
// initialiser or destructor of any module can read them.
static_assert(EffectDef::winCursorEffectName == std::string_view("CursorBaseEffectName"));

// Pins each constant to its literal text. Texts need not be unique: \"enabled\", \"opacity\" and
// \"color-red\" occur under several effects, so a parameter name identifies a parameter only
// together with its effect.
TEST(EffectDef, NameConstantsHaveTheirTexts) {
  // The text cannot be derived from the identifier. For example, winCursorEffectName is
  // \"CursorBaseEffectName\", chromaKey_colorCompParameterName is \"clrCompensation\", and
  // noiseReduction_amountParameterName is \"denoiserAmount\". Tidying a text to match its
  // identifier would change the name under which the effect or parameter is looked up.
  std::vector<std::pair<std::string_view, std::string_view>> const constants = {
      {EffectDef::colorizeEffectName, "Colorize"},
      {EffectDef::colorize_enabled, "enabled"},
      {EffectDef::colorize_amountParameterName, "amount"},
      {EffectDef::colorize_colorParameterName, "color"},
      {EffectDef::colorize_colorParameterRedComponent, "color-red"},
      {EffectDef::colorize_colorParameterGreenComponent, "color-green"},
      {EffectDef::colorize_colorParameterBlueComponent, "color-blue"},
      {EffectDef::colorize_colorParameterAlphaComponent, "color-alpha"},
      {EffectDef::colorize_mode, "mode"},
      {EffectDef::borderEffectName, "Border"},
      {EffectDef::border_enabled, "enabled"},
      {EffectDef::border_widthParameterName, "width"},
      {EffectDef::border_colorParameterName, "color"},
      {EffectDef::border_colorParameterRedComponent, "color-red"},
      {EffectDef::border_colorParameterGreenComponent, "color-green"},
      {EffectDef::border_colorParameterBlueComponent, "color-blue"},
      {EffectDef::border_colorParameterAlphaComponent, "color-alpha"},
      {EffectDef::chromaKeyEffectName, "ChromaKey"},
      {EffectDef::chromaKey_enabled, "enabled"},
      {EffectDef::chromaKey_toleranceParameterName, "tolerance"},
      {EffectDef::chromaKey_softnessParameterName, "softness"},
      {EffectDef::chromaKey_colorCompParameterName, "clrCompensation"},
      {EffectDef::chromaKey_defringeParameterName, "defringe"},
      {EffectDef::chromaKey_colorParameterName, "color"},
      {EffectDef::chromaKey_colorParameterRedComponent, "color-red"},
      {EffectDef::chromaKey_colorParameterGreenComponent, "color-green"},
      {EffectDef::chromaKey_colorParameterBlueComponent, "color-blue"},
      {EffectDef::chromaKey_colorParameterAlphaComponent, "color-alpha"},
      {EffectDef::chromaKey_invertEffectParameterName, "invertEffect"},
      {EffectDef::dropShadowEffectName, "DropShadow"},
      {EffectDef::dropShadow_enabled, "enabled"},
      {EffectDef::dropShadow_angleParameterName, "angle"},
      {EffectDef::dropShadow_offsetParameterName, "offset"},
      {EffectDef::dropShadow_blurParameterName, "blur"},
      {EffectDef::dropShadow_opacityParameterName, "opacity"},
      {EffectDef::dropShadow_colorParameterName, "color"},
      {EffectDef::dropShadow_colorParameterRedComponent, "color-red"},
      {EffectDef::dropShadow_colorParameterGreenComponent, "color-green"},
      {EffectDef::dropShadow_colorParameterBlueComponent, "color-blue"},
      {EffectDef::dropShadow_colorParameterAlphaComponent, "color-alpha"},
      {EffectDef::reflectionEffectName, "Reflection"},
      {EffectDef::reflection_opacityParameterName, "opacity"},
      {EffectDef::reflection_distanceParameterName, "distance"},
      {EffectDef::noiseReductionEffectName, "NoiseReduction"},
      {EffectDef::noiseReduction_amountParameterName, "denoiserAmount"},
      {EffectDef::noiseReduction_thresholdParameterName, "denoiserThreshold"},
      {EffectDef::noiseReduction_noiseProfileParameterName, "noiseProfile"},
      {EffectDef::declickerEffectName, "Declicker"},
      {EffectDef::declicker_sensitivityParameterName, "sensitivity"},
      {EffectDef::declipperEffectName, "Declipper"},
      {EffectDef::declipper_sensitivityParameterName, "sensitivity"},
      {EffectDef::visualTransitionEffectName, "VisualTransition"},
      {EffectDef::visualTransition_typeParameterName, "visualTransitionType"},
      {EffectDef::visualTransition_edgeModTypeName, "visualEdgeModType"},
      {EffectDef::visualTransition_leftFramePercentage, "leftFramePercentage"},
      {EffectDef::visualTransition_rightFramePercentage, "rightFramePercentage"},
      {EffectDef::audioTransitionEffectName, "AudioTransition"},
      {EffectDef::audioTransition_typeParameterName, "audioTransitionType"},
      {EffectDef::audioTransition_edgeModTypeName, "audioEdgeModType"},
      {EffectDef::peakLimiterEffectName, "PeakLimiter"},
      {EffectDef::matrixReverbEffectName, "MatrixReverb"},
      {EffectDef::winCursorEffectName, "CursorBaseEffectName"},
      {EffectDef::winCursor_opacity, "opacity"},
      {EffectDef::winCursor_cursorSize, "cursorSize"},
      {EffectDef::winCursor_highlightType, "highlightType"},
      {EffectDef::winCursor_highlightSize, "highlightSize"},
      {EffectDef::winCursor_highlightFeatherSize, "highlightFeatherSize"},
      {EffectDef::winCursor_highlightColorRed, "highlightColorRed"},
      {EffectDef::winCursor_highlightColorGreen, "highlightColorGreen"},
      {EffectDef::winCursor_highlightColorBlue, "highlightColorBlue"},
      {EffectDef::winCursor_highlightOpacity, "highlightOpacity"},
      {EffectDef::winCursor_highlightBlurRadius, "highlightBlurRadius"},
      {EffectDef::winCursor_highlightMagnification, "highlightMagnification"},
      {EffectDef::winCursor_leftClickType, "leftClickType"},
      {EffectDef::winCursor_leftClickColorRed, "leftClickColorRed"},
      {EffectDef::winCursor_leftClickColorGreen, "leftClickColorGreen"},
      {EffectDef::winCursor_leftClickColorBlue, "leftClickColorBlue"},
      {EffectDef::winCursor_leftClickSize, "leftClickSize"},
      {EffectDef::winCursor_leftClickDuration, "leftClickDuration"},
      {EffectDef::winCursor_leftClickSoundFilename, "leftClickSoundFilename"},
      {EffectDef::winCursor_leftClickSoundVolume, "leftClickSoundVolume"},
      {EffectDef::winCursor_rightClickType, "rightClickType"},
      {EffectDef::winCursor_rightClickColorRed, "rightClickColorRed"},
      {EffectDef::winCursor_rightClickColorGreen, "rightClickColorGreen"},
      {EffectDef::winCursor_rightClickColorBlue, "rightClickColorBlue"},
      {EffectDef::winCursor_rightClickSize, "rightClickSize"},
      {EffectDef::winCursor_rightClickDuration, "rightClickDuration"},
      {EffectDef::winCursor_rightClickSoundFilename, "rightClickSoundFilename"},
      {EffectDef::winCursor_rightClickSoundVolume, "rightClickSoundVolume"},
      {EffectDef::winCompressionEffectName, "WinCompression"},
      {EffectDef::winCompression_ratioParameterName, "ratio"},
      {EffectDef::winCompression_thresholdParameterName, "threshold"},
      {EffectDef::winCompression_gainParameterName, "gain"},
      {EffectDef::winCompression_presetParameterName, "preset"},
      {EffectDef::winCompression_attackParameterName, "attack"},
      {EffectDef::winCompression_releaseParameterName, "release"},
      {EffectDef::textEffectName, "TextEffect"},
      {EffectDef::textEffect_text, "text"},
      {EffectDef::textEffect_textRectX, "textRectX"},
      {EffectDef::textEffect_textRectY, "textRectY"},
      {EffectDef::textEffect_textRectWidth, "textRectWidth"},
      {EffectDef::textEffect_textRectHeight, "textRectHeight"},
      {EffectDef::textEffect_textDropShadow, "textDropShadow"},
      {EffectDef::textEffect_textVerticalAlign, "textVerticalAlign"},
      {EffectDef::textEffect_textIgnoresOpacity, "textIgnoresOpacity"},
      {EffectDef::textEffect_dimensionTime, "textDimensionTime"},
      {EffectDef::tintEffectName, "TintEffect"},
      {EffectDef::tintEffect_blackMaskRedComponent, "blackMaskRedComponent"},
      {EffectDef::tintEffect_blackMaskGreenComponent, "blackMaskGreenComponent"},
      {EffectDef::tintEffect_blackMaskBlueComponent, "blackMaskBlueComponent"},
      {EffectDef::tintEffect_whiteMaskRedComponent, "whiteMaskRedComponent"},
      {EffectDef::tintEffect_whiteMaskGreenComponent, "whiteMaskGreenComponent"},
      {EffectDef::tintEffect_whiteMaskBlueComponent, "whiteMaskBlueComponent"},
      {EffectDef::tintEffect_opacity, "opacity"},
      {EffectDef::flipEffectName, "FlipEffect"},
      {EffectDef::flipEffect_flipOnXAxis, "flipOnXAxis"},
      {EffectDef::flipEffect_flipOnYAxis, "flipOnYAxis"},
  };
  // Guards the table itself: a row lost or added while editing fails here. A new constant needs
  // both its own row and a higher count.
  ASSERT_EQ(constants.size(), 117U);
  for (auto const& [constant, text] : constants) {
    // Both sides are string views, so this compares characters and not addresses.
    EXPECT_EQ(constant, text);
  }
}

}  // namespace
}  // namespace Orvanta
