/*
 * Builds the catalogue of built-in effects as a list that pairs each effect definition with a
 * category key. The small helpers real, integer and text make one parameter definition each,
 * define gathers them into an effect definition, and builtInEffects lists the results. Nothing is
 * cached or shared between calls: each call builds the whole list again and hands it to the caller
 * by value. The helpers take the maximum before the minimum, and this order must be kept in each
 * entry, since swapped limits of the same type still compile.
 */
#include "orvanta/effects/detail/BuiltInEffects.h"

#include <initializer_list>
#include <string>

#include "orvanta/effects/detail/EffectNames.h"

namespace Orvanta::detail {

namespace {

using ParamDef = EffectDef::ParamDef;

// Parameter definitions of the three value types the catalogue uses, taking their values as
// the type the type name promises: default, then maximum, then minimum.
ParamDef real(std::string const& name, double defaultValue, double maxValue, double minValue) {
  // The double parameters convert whole-number literals before the definition is made, so an entry
  // written 1, 1, 0 is stored as 1.0, 1.0, 0.0 and never as int values under the type name
  // "double". Read an entry as default, maximum, minimum: "pitch" with -200, 2400, -2400 starts at
  // -200 and runs from -2400 up to 2400.
  return {name, "double", defaultValue, maxValue, minValue};
}

ParamDef integer(std::string const& name, int defaultValue, int maxValue, int minValue) {
  // On/off switches are integers too, with the limits 1 and 0, as there is no helper for bool. A
  // minimum may be negative: the vertical alignment of the text effect has 0, 1, -1, so it takes
  // -1, 0 or 1 and starts at 0. A fractional literal passed here would lose its fraction silently
  // in the call, so such a parameter belongs in real.
  return {name, "int", defaultValue, maxValue, minValue};
}

// Every text parameter of the catalogue but one has the empty text for all three values.
ParamDef text(std::string const& name, std::string const& defaultValue = {},
              std::string const& maxValue = {}, std::string const& minValue = {}) {
  // An argument left out becomes an empty string, so a call with the name alone gives three empty
  // values. The order is the same as for numbers: "intensity" of "fakeStringFX" has the default
  // "rockin", the maximum "eleven" and the minimum "wimpy". These limits are plain texts stored
  // beside the default; nothing here compares them or checks the default against them.
  return {name, "string", defaultValue, maxValue, minValue};
}

// Makes a definition that carries only its name, then adds the parameters one by one. An empty
// list is valid and gives an effect without parameters, as for the captions effect.
EffectDef define(std::string const& name, std::initializer_list<ParamDef> params) {
  EffectDef definition(name);
  // Parameters are added in the order they are written in the catalogue, so moving a line in an
  // entry changes the order of the addParamDef calls. The elements of an initializer_list are
  // const, which is why they are read by const reference and cannot be moved out. Names are not
  // compared here, so keeping them distinct within one effect is up to the entry.
  for (ParamDef const& param : params) {
    definition.addParamDef(param);
  }
  return definition;
}

}  // namespace

// Some limits below are stored with the maximum under the minimum ("intensity" of "blur", "bar"
// of "foo" and of "WindowsOnlyFX"): hosts read them back exactly as stored.
std::vector<BuiltInEffect> builtInEffects() {
  using E = EffectDef;
  // Each entry is a definition followed by its category key; an empty pair of braces in the second
  // place means no category, as for "blur", "foo", "WindowsOnlyFX" and "fakeStringFX". The audio
  // transition is listed under the audio effects key, while the visual transition has a
  // transitions key. Every numeric default lies between its two limits, ends included, even where
  // these are stored the other way round; keep this when adding an entry. Code that clamps to the
  // limits must order them first: for "blur" the minimum is 1 and the maximum 0, and std::clamp is
  // undefined when its lower bound exceeds the upper.
  return {
      {define(E::winCursorEffectName,
              {
                  real(E::winCursor_opacity, 1, 1, 0),
                  real(E::winCursor_cursorSize, 1, 1, 0),
                  integer(E::winCursor_highlightType, 0, 5, 0),
                  real(E::winCursor_highlightSize, 1, 1, 0),
                  real(E::winCursor_highlightFeatherSize, 1, 1, 0),
                  real(E::winCursor_highlightColorRed, 1, 1, 0),
                  real(E::winCursor_highlightColorGreen, 1, 1, 0),
                  real(E::winCursor_highlightColorBlue, 1, 1, 0),
                  real(E::winCursor_highlightOpacity, 1, 1, 0),
                  real(E::winCursor_highlightBlurRadius, 1, 1, 0),
                  real(E::winCursor_highlightMagnification, 1, 1, 0),
                  integer(E::winCursor_leftClickType, 0, 3, 0),
                  real(E::winCursor_leftClickColorRed, 1, 1, 0),
                  real(E::winCursor_leftClickColorGreen, 1, 1, 0),
                  real(E::winCursor_leftClickColorBlue, 1, 1, 0),
                  real(E::winCursor_leftClickSize, 1, 1, 0),
                  real(E::winCursor_leftClickDuration, 1, 1, 0),
                  text(E::winCursor_leftClickSoundFilename),
                  real(E::winCursor_leftClickSoundVolume, 1, 1, 0),
                  integer(E::winCursor_rightClickType, 0, 3, 0),
                  real(E::winCursor_rightClickColorRed, 1, 1, 0),
                  real(E::winCursor_rightClickColorGreen, 1, 1, 0),
                  real(E::winCursor_rightClickColorBlue, 1, 1, 0),
                  real(E::winCursor_rightClickSize, 1, 1, 0),
                  real(E::winCursor_rightClickDuration, 1, 1, 0),
                  text(E::winCursor_rightClickSoundFilename),
                  real(E::winCursor_rightClickSoundVolume, 1, 1, 0),
              }),
       categoryCursorEffectsKey},
      {define("blur", {real("intensity", 0.5, 0, 1)}), {}},
      {define("foo", {real("bar", 50, 0, 100)}), {}},
      {define(E::reflectionEffectName,
              {
                  real(E::reflection_distanceParameterName, 0, 50, 0),
                  real(E::reflection_opacityParameterName, 0.4, 1, 0),
              }),
       categoryVisualEffectsKey},
      {define(glowEffectName,
              {
                  real(glow_radius, 10, 100, 0),
                  real(glow_intensity, 1, 1, 0),
              }),
       categoryVisualEffectsKey},
      {define("WindowsOnlyFX",
              {
                  real("bar", 50, 0, 100),
                  real("opacity", 0.5, 1, 0),
              }),
       {}},
      {define(pitchEffectName,
              {
                  real("pitch", -200, 2400, -2400),
                  real("effectBlend", 100, 100, 0),
                  real("smoothness", 50, 100, 0),
                  real("tightness", 50, 100, 0),
              }),
       categoryAudioEffectsKey},
      {define(captionsEffectName, {}), categoryAudioEffectsKey},
      {define(E::noiseReductionEffectName,
              {
                  real(E::noiseReduction_thresholdParameterName, 0, 6, -6),
                  real(E::noiseReduction_amountParameterName, 20, 40, 0),
                  text(E::noiseReduction_noiseProfileParameterName),
              }),
       categoryAudioEffectsKey},
      {define(E::declipperEffectName, {real(E::declipper_sensitivityParameterName, -1, 0, -9)}),
       categoryAudioEffectsKey},
      {define(E::declickerEffectName, {real(E::declicker_sensitivityParameterName, 3, 10, 1)}),
       categoryAudioEffectsKey},
      {define(E::winCompressionEffectName,
              {
                  real(E::winCompression_ratioParameterName, 10, 30, 1),
                  real(E::winCompression_thresholdParameterName, -20, 0, -60),
                  real(E::winCompression_gainParameterName, 9, 30, -30),
                  integer(E::winCompression_presetParameterName, 1, 3, 0),
                  real(E::winCompression_attackParameterName, 0, 500, 0),
                  real(E::winCompression_releaseParameterName, 3500, 5000, 0),
              }),
       categoryAudioEffectsKey},
      {define(E::visualTransitionEffectName,
              {
                  text(E::visualTransition_typeParameterName),
                  integer(E::visualTransition_edgeModTypeName, 0, 2, 0),
                  real(E::visualTransition_leftFramePercentage, 0.5, 1, 0),
                  real(E::visualTransition_rightFramePercentage, 0.5, 1, 0),
              }),
       categoryVisualTransitionsKey},
      {define(E::audioTransitionEffectName,
              {
                  text(E::audioTransition_typeParameterName),
                  integer(E::audioTransition_edgeModTypeName, 0, 2, 0),
              }),
       categoryAudioEffectsKey},
      {define("fakeStringFX", {text("intensity", "rockin", "eleven", "wimpy")}), {}},
      {define(E::textEffectName,
              {
                  text(E::textEffect_text),
                  real(E::textEffect_textRectX, 0, 1, 0),
                  real(E::textEffect_textRectY, 0, 1, 0),
                  real(E::textEffect_textRectWidth, 1, 1, 0),
                  real(E::textEffect_textRectHeight, 1, 1, 0),
                  integer(E::textEffect_textDropShadow, 0, 1, 0),
                  integer(E::textEffect_textVerticalAlign, 0, 1, -1),
                  integer(E::textEffect_textIgnoresOpacity, 0, 1, 0),
                  real(E::textEffect_dimensionTime, 0, 1e11, 0),
              }),
       categoryVisualEffectsKey},
      {define(E::tintEffectName,
              {
                  real(E::tintEffect_blackMaskRedComponent, 0, 1, 0),
                  real(E::tintEffect_blackMaskGreenComponent, 0, 1, 0),
                  real(E::tintEffect_blackMaskBlueComponent, 0, 1, 0),
                  real(E::tintEffect_whiteMaskRedComponent, 1, 1, 0),
                  real(E::tintEffect_whiteMaskGreenComponent, 1, 1, 0),
                  real(E::tintEffect_whiteMaskBlueComponent, 1, 1, 0),
                  real(E::tintEffect_opacity, 1, 1, 0),
              }),
       categoryVisualEffectsKey},
      {define(E::flipEffectName,
              {
                  integer(E::flipEffect_flipOnXAxis, 0, 1, 0),
                  integer(E::flipEffect_flipOnYAxis, 0, 1, 0),
              }),
       categoryVisualEffectsKey},
      {define(E::dropShadowEffectName,
              {
                  integer(E::dropShadow_enabled, 1, 1, 0),
                  real(E::dropShadow_angleParameterName, 315, 360, 0),
                  real(E::dropShadow_opacityParameterName, 0.75, 1, 0),
                  real(E::dropShadow_offsetParameterName, 20, 100, 0),
                  real(E::dropShadow_blurParameterName, 10, 50, 0),
              }),
       categoryVisualEffectsKey},
      {define(E::colorizeEffectName,
              {
                  integer(E::colorize_enabled, 1, 1, 0),
                  real(E::colorize_colorParameterRedComponent, 0, 1, 0),
                  real(E::colorize_colorParameterGreenComponent, 1, 1, 0),
                  real(E::colorize_colorParameterBlueComponent, 0, 1, 0),
                  real(E::colorize_colorParameterAlphaComponent, 1, 1, 0),
                  real(E::colorize_amountParameterName, 1, 1, 0),
                  integer(E::colorize_mode, 0, 1, 0),
              }),
       categoryVisualEffectsKey},
      {define(E::borderEffectName,
              {
                  integer(E::border_enabled, 1, 1, 0),
                  real(E::border_colorParameterRedComponent, 0, 1, 0),
                  real(E::border_colorParameterGreenComponent, 1, 1, 0),
                  real(E::border_colorParameterBlueComponent, 0, 1, 0),
                  real(E::border_colorParameterAlphaComponent, 1, 1, 0),
                  real(E::border_widthParameterName, 1, 1, 0),
              }),
       categoryVisualEffectsKey},
      {define(E::chromaKeyEffectName,
              {
                  integer(E::chromaKey_enabled, 1, 1, 0),
                  real(E::chromaKey_toleranceParameterName, 0.1, 1, 0),
                  real(E::chromaKey_softnessParameterName, 0.1, 1, 0),
                  real(E::chromaKey_colorCompParameterName, 0, 1, 0),
                  real(E::chromaKey_defringeParameterName, 0, 1, -1),
                  real(E::chromaKey_colorParameterRedComponent, 0, 1, 0),
                  real(E::chromaKey_colorParameterGreenComponent, 1, 1, 0),
                  real(E::chromaKey_colorParameterBlueComponent, 0, 1, 0),
                  real(E::chromaKey_colorParameterAlphaComponent, 1, 1, 0),
                  real(E::chromaKey_invertEffectParameterName, 0, 1, 0),
              }),
       categoryVisualEffectsKey},
  };
}

}  // namespace Orvanta::detail
