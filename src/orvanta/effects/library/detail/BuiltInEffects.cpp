/*
 * Produces the built-in effect catalogue as a vector of entries, each pairing a finished
 * definition with a category key or an empty one. Small helpers make single parameter definitions
 * or groups of them, Params lets both stand in one list, and define flattens that list into an
 * EffectDef. The helpers fix the C++ type each value is stored as, and GenericEffect and
 * EffectLibrary read values back by exact type. Nothing is kept between calls: builtInEffects
 * builds the whole vector anew each time.
 */
#include "orvanta/effects/library/detail/BuiltInEffects.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/effects/library/detail/EffectNames.h"

namespace Orvanta::detail {

namespace {

using ParamDef = EffectDef::ParamDef;

// Parameter definitions of the three value types the catalogue uses, taking their values as
// the type the type name promises: default, then maximum, then minimum.
ParamDef real(std::string const& name, double defaultValue, double maxValue, double minValue) {
  // The double parameters of this function convert integer literals before they are stored, so
  // `real(glow_radius, 10, 100, 0)` holds 10.0, 100.0 and 0.0. Putting the literal 10 straight
  // into a ParamDef would store an int, and createParameter's any_cast<double> would then throw.
  // The maximum comes before the minimum: 100 is the upper limit here and 0 the lower.
  return {name, "double", defaultValue, maxValue, minValue};
}

ParamDef integer(std::string const& name, int defaultValue, int maxValue, int minValue) {
  // The values stay ints, which createParameter needs to make a step parameter from an "int"
  // definition. EffectLibrary's effectParamMax and effectParamMin read doubles only, so asking
  // them for the limits of a parameter made here throws std::bad_any_cast.
  return {name, "int", defaultValue, maxValue, minValue};
}

// Every text parameter of the catalogue but one has the empty text for all three values.
ParamDef text(std::string const& name, std::string const& defaultValue = {},
              std::string const& maxValue = {}, std::string const& minValue = {}) {
  // The arguments arrive as std::string, so that is the type stored. A string literal placed
  // directly in a ParamDef would be stored as a character pointer, which any_cast<std::string>
  // does not accept.
  return {name, "string", defaultValue, maxValue, minValue};
}

// A value from 0 to 1, as most of the catalogue's values are.
ParamDef unit(std::string const& name, double defaultValue) {
  // Passes maximum 1 and then minimum 0; swapping them would store inverted limits.
  // `unit("opacity", 0.5)` gives default 0.5, maximum 1.0 and minimum 0.0, all doubles, so the
  // parameter made from it interpolates between keyframes.
  return real(name, defaultValue, 1, 0);
}

// A switch: an int from 0 to 1.
ParamDef flag(std::string const& name, int defaultValue) {
  // Built on integer and not on unit, so the switch becomes a LeftParameter<int> that holds whole
  // values; a double parameter could pass through values between 0 and 1 while interpolating.
  return integer(name, defaultValue, 1, 0);
}

// A red, a green and a blue channel from 0 to 1, all three starting at `defaultValue`.
std::vector<ParamDef> rgb(std::string const& red, std::string const& green, std::string const& blue,
                          double defaultValue) {
  // Each channel is its own "double" parameter, not part of one "color" parameter. It therefore
  // has its own keyframes and starts at the default given here, whereas createParameter ignores
  // the default of a "color" and starts it at white.
  return {unit(red, defaultValue), unit(green, defaultValue), unit(blue, defaultValue)};
}

// A colour's red, green, blue and alpha channels from 0 to 1, starting at opaque green.
std::vector<ParamDef> opaqueGreen(std::string const& red, std::string const& green,
                                  std::string const& blue, std::string const& alpha) {
  // The defaults are 0, 1, 0 and 1 in the order red, green, blue, alpha, so the names must be
  // passed in that order.
  return {unit(red, 0), unit(green, 1), unit(blue, 0), unit(alpha, 1)};
}

// A mouse button's click on the cursor: its type (an int from 0 to 3, starting at 0), its
// colour, size and duration (from 0 to 1, starting at 1), the file of the sound it plays and
// the sound's volume (from 0 to 1, starting at 1).
std::vector<ParamDef> click(std::string const& type, std::string const& red,
                            std::string const& green, std::string const& blue,
                            std::string const& size, std::string const& duration,
                            std::string const& soundFilename, std::string const& soundVolume) {
  // One call yields eight definitions: one int, six doubles and one text. Callers must keep the
  // argument order, because all eight names are strings and two swapped ones would still compile,
  // giving each name the other's type or default.
  return {integer(type, 0, 3, 0), unit(red, 1),      unit(green, 1),      unit(blue, 1),
          unit(size, 1),          unit(duration, 1), text(soundFilename), unit(soundVolume, 1)};
}

// One parameter, or a group of them, in a definition's list (implicitly made, so that a list
// holds both).
struct Params {
  // Neither constructor is explicit, and that is what lets `unit(...)` and `rgb(...)` sit side by
  // side in one braced list. A single definition becomes a vector of one, so define has only one
  // case to handle.
  Params(ParamDef const& param) : defs{param} {}
  Params(std::vector<ParamDef> group) : defs(std::move(group)) {}
  std::vector<ParamDef> defs;
};

EffectDef define(std::string const& name, std::initializer_list<Params> params) {
  EffectDef definition(name);
  // Groups are spliced in where they stand, so definitions are added in the written order. The
  // cursor effect's list has 11 entries, which unfold to 27 definitions: 8 single ones, 3 from rgb
  // and 8 from each of the two clicks. An empty list, as the captions effect has, adds nothing and
  // gives a definition without parameters.
  for (Params const& part : params) {
    for (ParamDef const& param : part.defs) {
      definition.addParamDef(param);
    }
  }
  return definition;
}

}  // namespace

// Some limits below are stored with the maximum under the minimum ("intensity" of "blur", "bar"
// of "foo" and of "WindowsOnlyFX"): hosts read them back exactly as stored.
std::vector<BuiltInEffect> builtInEffects() {
  using E = EffectDef;
  // Each entry is a definition followed by its category key. The four with `{}` in that place
  // ("blur", "foo", "WindowsOnlyFX" and "fakeStringFX") name no category. Values follow the
  // helpers' order of default, maximum, minimum, so "pitch" starts at -200 and ranges from -2400
  // to 2400. The helper chosen decides the parameter class as well as the limits; the maximum 1e11
  // of textEffect_dimensionTime needs `real`, since it is beyond a 32-bit int. Effect and
  // parameter names are lookup keys, so after a rename a lookup by the old name finds nothing.
  return {
      {define(E::winCursorEffectName,
              {
                  unit(E::winCursor_opacity, 1),
                  unit(E::winCursor_cursorSize, 1),
                  integer(E::winCursor_highlightType, 0, 5, 0),
                  unit(E::winCursor_highlightSize, 1),
                  unit(E::winCursor_highlightFeatherSize, 1),
                  rgb(E::winCursor_highlightColorRed, E::winCursor_highlightColorGreen,
                      E::winCursor_highlightColorBlue, 1),
                  unit(E::winCursor_highlightOpacity, 1),
                  unit(E::winCursor_highlightBlurRadius, 1),
                  unit(E::winCursor_highlightMagnification, 1),
                  click(E::winCursor_leftClickType, E::winCursor_leftClickColorRed,
                        E::winCursor_leftClickColorGreen, E::winCursor_leftClickColorBlue,
                        E::winCursor_leftClickSize, E::winCursor_leftClickDuration,
                        E::winCursor_leftClickSoundFilename, E::winCursor_leftClickSoundVolume),
                  click(E::winCursor_rightClickType, E::winCursor_rightClickColorRed,
                        E::winCursor_rightClickColorGreen, E::winCursor_rightClickColorBlue,
                        E::winCursor_rightClickSize, E::winCursor_rightClickDuration,
                        E::winCursor_rightClickSoundFilename, E::winCursor_rightClickSoundVolume),
              }),
       categoryCursorEffectsKey},
      {define("blur", {real("intensity", 0.5, 0, 1)}), {}},
      {define("foo", {real("bar", 50, 0, 100)}), {}},
      {define(E::reflectionEffectName,
              {
                  real(E::reflection_distanceParameterName, 0, 50, 0),
                  unit(E::reflection_opacityParameterName, 0.4),
              }),
       categoryVisualEffectsKey},
      {define(glowEffectName,
              {
                  real(glow_radius, 10, 100, 0),
                  unit(glow_intensity, 1),
              }),
       categoryVisualEffectsKey},
      {define("WindowsOnlyFX",
              {
                  real("bar", 50, 0, 100),
                  unit("opacity", 0.5),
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
                  unit(E::visualTransition_leftFramePercentage, 0.5),
                  unit(E::visualTransition_rightFramePercentage, 0.5),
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
                  unit(E::textEffect_textRectX, 0),
                  unit(E::textEffect_textRectY, 0),
                  unit(E::textEffect_textRectWidth, 1),
                  unit(E::textEffect_textRectHeight, 1),
                  flag(E::textEffect_textDropShadow, 0),
                  integer(E::textEffect_textVerticalAlign, 0, 1, -1),
                  flag(E::textEffect_textIgnoresOpacity, 0),
                  real(E::textEffect_dimensionTime, 0, 1e11, 0),
              }),
       categoryVisualEffectsKey},
      {define(E::tintEffectName,
              {
                  rgb(E::tintEffect_blackMaskRedComponent, E::tintEffect_blackMaskGreenComponent,
                      E::tintEffect_blackMaskBlueComponent, 0),
                  rgb(E::tintEffect_whiteMaskRedComponent, E::tintEffect_whiteMaskGreenComponent,
                      E::tintEffect_whiteMaskBlueComponent, 1),
                  unit(E::tintEffect_opacity, 1),
              }),
       categoryVisualEffectsKey},
      {define(E::flipEffectName,
              {
                  flag(E::flipEffect_flipOnXAxis, 0),
                  flag(E::flipEffect_flipOnYAxis, 0),
              }),
       categoryVisualEffectsKey},
      {define(E::dropShadowEffectName,
              {
                  flag(E::dropShadow_enabled, 1),
                  real(E::dropShadow_angleParameterName, 315, 360, 0),
                  unit(E::dropShadow_opacityParameterName, 0.75),
                  real(E::dropShadow_offsetParameterName, 20, 100, 0),
                  real(E::dropShadow_blurParameterName, 10, 50, 0),
              }),
       categoryVisualEffectsKey},
      {define(E::colorizeEffectName,
              {
                  flag(E::colorize_enabled, 1),
                  opaqueGreen(E::colorize_colorParameterRedComponent,
                              E::colorize_colorParameterGreenComponent,
                              E::colorize_colorParameterBlueComponent,
                              E::colorize_colorParameterAlphaComponent),
                  unit(E::colorize_amountParameterName, 1),
                  flag(E::colorize_mode, 0),
              }),
       categoryVisualEffectsKey},
      {define(
           E::borderEffectName,
           {
               flag(E::border_enabled, 1),
               opaqueGreen(
                   E::border_colorParameterRedComponent, E::border_colorParameterGreenComponent,
                   E::border_colorParameterBlueComponent, E::border_colorParameterAlphaComponent),
               unit(E::border_widthParameterName, 1),
           }),
       categoryVisualEffectsKey},
      {define(E::chromaKeyEffectName,
              {
                  flag(E::chromaKey_enabled, 1),
                  unit(E::chromaKey_toleranceParameterName, 0.1),
                  unit(E::chromaKey_softnessParameterName, 0.1),
                  unit(E::chromaKey_colorCompParameterName, 0),
                  real(E::chromaKey_defringeParameterName, 0, 1, -1),
                  opaqueGreen(E::chromaKey_colorParameterRedComponent,
                              E::chromaKey_colorParameterGreenComponent,
                              E::chromaKey_colorParameterBlueComponent,
                              E::chromaKey_colorParameterAlphaComponent),
                  unit(E::chromaKey_invertEffectParameterName, 0),
              }),
       categoryVisualEffectsKey},
  };
}

}  // namespace Orvanta::detail
