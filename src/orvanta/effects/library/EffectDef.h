#pragma once

#include <any>
#include <string>
#include <vector>

#include "orvanta/foundation/ConstText.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvObject.h"

namespace Orvanta {

// Describes one kind of effect: its name and the definitions of its parameters, in order.
//
// A definition is a plain value. The effect library keeps one under each name, and a generic
// effect built by that name makes one parameter per parameter definition, of the kind its type
// name selects. Nothing is validated: empty or repeated names, unknown type names, values of
// another type than the type name says and maxima below minima are all kept as given.
//
// The static members below are the effect vocabulary shared with the host: the names of
// effects and of their parameters, the same texts the built-in catalogue uses.
class ORVANTA_EXPORT EffectDef : public OrvObject {
 public:
  // One parameter of an effect: its name, its type name and three values of any type.
  //
  // Type names and the values they hold: "double" (double), "int" (int), "string"
  // (std::string) and "point" (Point) are read by the library; "color", "matrix" and "image"
  // parameters start at fixed values and "data" makes no parameter, so their values are never
  // read. Reading a value as another type than it holds throws std::bad_any_cast. Copies are
  // deep: each copy owns its own values.
  class ParamDef {
   public:
    ParamDef(std::string const& name, std::string const& type, std::any const& defaultValue,
             std::any const& maxValue, std::any const& minValue);

    std::string const& name() const { return name_; }
    std::string const& type() const { return type_; }
    std::any const& defaultValue() const { return defaultValue_; }
    std::any const& maxValue() const { return maxValue_; }
    std::any const& minValue() const { return minValue_; }

   private:
    std::string name_;
    std::string type_;
    std::any defaultValue_;
    std::any maxValue_;
    std::any minValue_;
  };

  using iterator = std::vector<ParamDef>::iterator;
  using const_iterator = std::vector<ParamDef>::const_iterator;

  // The placeholder definition: named "invalid", with no parameters.
  EffectDef();
  // A definition with the given name and no parameters.
  explicit EffectDef(std::string const& name);

  std::string const& name() const { return name_; }
  unsigned int numParameters() const;

  // The parameter definitions in the order they were added.
  iterator begin() { return params_.begin(); }
  iterator end() { return params_.end(); }
  const_iterator begin() const { return params_.begin(); }
  const_iterator end() const { return params_.end(); }

  // Appends a copy of the parameter definition (which may be one of this definition's own) and
  // returns this definition, so that calls chain.
  EffectDef& addParamDef(ParamDef const& paramDef);
  // Appends ParamDef(name, type, defaultValue, maxValue, minValue) and returns this definition.
  EffectDef& addParamDef(std::string const& name, std::string const& type,
                         std::any const& defaultValue, std::any const& maxValue,
                         std::any const& minValue);

  // description() is OrvObject's: a definition describes itself with the empty text.

  // Colorize effect.
  static constexpr ConstText colorizeEffectName{"Colorize"};
  static constexpr ConstText colorize_enabled{"enabled"};
  static constexpr ConstText colorize_amountParameterName{"amount"};
  static constexpr ConstText colorize_colorParameterName{"color"};
  static constexpr ConstText colorize_colorParameterRedComponent{"color-red"};
  static constexpr ConstText colorize_colorParameterGreenComponent{"color-green"};
  static constexpr ConstText colorize_colorParameterBlueComponent{"color-blue"};
  static constexpr ConstText colorize_colorParameterAlphaComponent{"color-alpha"};
  static constexpr ConstText colorize_mode{"mode"};

  // Border effect.
  static constexpr ConstText borderEffectName{"Border"};
  static constexpr ConstText border_enabled{"enabled"};
  static constexpr ConstText border_widthParameterName{"width"};
  static constexpr ConstText border_colorParameterName{"color"};
  static constexpr ConstText border_colorParameterRedComponent{"color-red"};
  static constexpr ConstText border_colorParameterGreenComponent{"color-green"};
  static constexpr ConstText border_colorParameterBlueComponent{"color-blue"};
  static constexpr ConstText border_colorParameterAlphaComponent{"color-alpha"};

  // Chroma-key effect.
  static constexpr ConstText chromaKeyEffectName{"ChromaKey"};
  static constexpr ConstText chromaKey_enabled{"enabled"};
  static constexpr ConstText chromaKey_toleranceParameterName{"tolerance"};
  static constexpr ConstText chromaKey_softnessParameterName{"softness"};
  static constexpr ConstText chromaKey_colorCompParameterName{"clrCompensation"};
  static constexpr ConstText chromaKey_defringeParameterName{"defringe"};
  static constexpr ConstText chromaKey_colorParameterName{"color"};
  static constexpr ConstText chromaKey_colorParameterRedComponent{"color-red"};
  static constexpr ConstText chromaKey_colorParameterGreenComponent{"color-green"};
  static constexpr ConstText chromaKey_colorParameterBlueComponent{"color-blue"};
  static constexpr ConstText chromaKey_colorParameterAlphaComponent{"color-alpha"};
  static constexpr ConstText chromaKey_invertEffectParameterName{"invertEffect"};

  // Drop-shadow effect.
  static constexpr ConstText dropShadowEffectName{"DropShadow"};
  static constexpr ConstText dropShadow_enabled{"enabled"};
  static constexpr ConstText dropShadow_angleParameterName{"angle"};
  static constexpr ConstText dropShadow_offsetParameterName{"offset"};
  static constexpr ConstText dropShadow_blurParameterName{"blur"};
  static constexpr ConstText dropShadow_opacityParameterName{"opacity"};
  static constexpr ConstText dropShadow_colorParameterName{"color"};
  static constexpr ConstText dropShadow_colorParameterRedComponent{"color-red"};
  static constexpr ConstText dropShadow_colorParameterGreenComponent{"color-green"};
  static constexpr ConstText dropShadow_colorParameterBlueComponent{"color-blue"};
  static constexpr ConstText dropShadow_colorParameterAlphaComponent{"color-alpha"};

  // Reflection effect.
  static constexpr ConstText reflectionEffectName{"Reflection"};
  static constexpr ConstText reflection_opacityParameterName{"opacity"};
  static constexpr ConstText reflection_distanceParameterName{"distance"};

  // Noise-reduction effect.
  static constexpr ConstText noiseReductionEffectName{"NoiseReduction"};
  static constexpr ConstText noiseReduction_amountParameterName{"denoiserAmount"};
  static constexpr ConstText noiseReduction_thresholdParameterName{"denoiserThreshold"};
  static constexpr ConstText noiseReduction_noiseProfileParameterName{"noiseProfile"};

  // Declicker effect.
  static constexpr ConstText declickerEffectName{"Declicker"};
  static constexpr ConstText declicker_sensitivityParameterName{"sensitivity"};

  // Declipper effect.
  static constexpr ConstText declipperEffectName{"Declipper"};
  static constexpr ConstText declipper_sensitivityParameterName{"sensitivity"};

  // Visual transition effect.
  static constexpr ConstText visualTransitionEffectName{"VisualTransition"};
  static constexpr ConstText visualTransition_typeParameterName{"visualTransitionType"};
  static constexpr ConstText visualTransition_edgeModTypeName{"visualEdgeModType"};
  static constexpr ConstText visualTransition_leftFramePercentage{"leftFramePercentage"};
  static constexpr ConstText visualTransition_rightFramePercentage{"rightFramePercentage"};

  // Audio transition effect.
  static constexpr ConstText audioTransitionEffectName{"AudioTransition"};
  static constexpr ConstText audioTransition_typeParameterName{"audioTransitionType"};
  static constexpr ConstText audioTransition_edgeModTypeName{"audioEdgeModType"};

  // Further audio effects (the built-in catalogue defines neither).
  static constexpr ConstText peakLimiterEffectName{"PeakLimiter"};
  static constexpr ConstText matrixReverbEffectName{"MatrixReverb"};

  // Cursor effect.
  static constexpr ConstText winCursorEffectName{"CursorBaseEffectName"};
  static constexpr ConstText winCursor_opacity{"opacity"};
  static constexpr ConstText winCursor_cursorSize{"cursorSize"};
  static constexpr ConstText winCursor_highlightType{"highlightType"};
  static constexpr ConstText winCursor_highlightSize{"highlightSize"};
  static constexpr ConstText winCursor_highlightFeatherSize{"highlightFeatherSize"};
  static constexpr ConstText winCursor_highlightColorRed{"highlightColorRed"};
  static constexpr ConstText winCursor_highlightColorGreen{"highlightColorGreen"};
  static constexpr ConstText winCursor_highlightColorBlue{"highlightColorBlue"};
  static constexpr ConstText winCursor_highlightOpacity{"highlightOpacity"};
  static constexpr ConstText winCursor_highlightBlurRadius{"highlightBlurRadius"};
  static constexpr ConstText winCursor_highlightMagnification{"highlightMagnification"};
  static constexpr ConstText winCursor_leftClickType{"leftClickType"};
  static constexpr ConstText winCursor_leftClickColorRed{"leftClickColorRed"};
  static constexpr ConstText winCursor_leftClickColorGreen{"leftClickColorGreen"};
  static constexpr ConstText winCursor_leftClickColorBlue{"leftClickColorBlue"};
  static constexpr ConstText winCursor_leftClickSize{"leftClickSize"};
  static constexpr ConstText winCursor_leftClickDuration{"leftClickDuration"};
  static constexpr ConstText winCursor_leftClickSoundFilename{"leftClickSoundFilename"};
  static constexpr ConstText winCursor_leftClickSoundVolume{"leftClickSoundVolume"};
  static constexpr ConstText winCursor_rightClickType{"rightClickType"};
  static constexpr ConstText winCursor_rightClickColorRed{"rightClickColorRed"};
  static constexpr ConstText winCursor_rightClickColorGreen{"rightClickColorGreen"};
  static constexpr ConstText winCursor_rightClickColorBlue{"rightClickColorBlue"};
  static constexpr ConstText winCursor_rightClickSize{"rightClickSize"};
  static constexpr ConstText winCursor_rightClickDuration{"rightClickDuration"};
  static constexpr ConstText winCursor_rightClickSoundFilename{"rightClickSoundFilename"};
  static constexpr ConstText winCursor_rightClickSoundVolume{"rightClickSoundVolume"};

  // Compression effect.
  static constexpr ConstText winCompressionEffectName{"WinCompression"};
  static constexpr ConstText winCompression_ratioParameterName{"ratio"};
  static constexpr ConstText winCompression_thresholdParameterName{"threshold"};
  static constexpr ConstText winCompression_gainParameterName{"gain"};
  static constexpr ConstText winCompression_presetParameterName{"preset"};
  static constexpr ConstText winCompression_attackParameterName{"attack"};
  static constexpr ConstText winCompression_releaseParameterName{"release"};

  // Text effect.
  static constexpr ConstText textEffectName{"TextEffect"};
  static constexpr ConstText textEffect_text{"text"};
  static constexpr ConstText textEffect_textRectX{"textRectX"};
  static constexpr ConstText textEffect_textRectY{"textRectY"};
  static constexpr ConstText textEffect_textRectWidth{"textRectWidth"};
  static constexpr ConstText textEffect_textRectHeight{"textRectHeight"};
  static constexpr ConstText textEffect_textDropShadow{"textDropShadow"};
  static constexpr ConstText textEffect_textVerticalAlign{"textVerticalAlign"};
  static constexpr ConstText textEffect_textIgnoresOpacity{"textIgnoresOpacity"};
  static constexpr ConstText textEffect_dimensionTime{"textDimensionTime"};

  // Tint effect.
  static constexpr ConstText tintEffectName{"TintEffect"};
  static constexpr ConstText tintEffect_blackMaskRedComponent{"blackMaskRedComponent"};
  static constexpr ConstText tintEffect_blackMaskGreenComponent{"blackMaskGreenComponent"};
  static constexpr ConstText tintEffect_blackMaskBlueComponent{"blackMaskBlueComponent"};
  static constexpr ConstText tintEffect_whiteMaskRedComponent{"whiteMaskRedComponent"};
  static constexpr ConstText tintEffect_whiteMaskGreenComponent{"whiteMaskGreenComponent"};
  static constexpr ConstText tintEffect_whiteMaskBlueComponent{"whiteMaskBlueComponent"};
  static constexpr ConstText tintEffect_opacity{"opacity"};

  // Flip effect.
  static constexpr ConstText flipEffectName{"FlipEffect"};
  static constexpr ConstText flipEffect_flipOnXAxis{"flipOnXAxis"};
  static constexpr ConstText flipEffect_flipOnYAxis{"flipOnYAxis"};

 private:
  std::string name_;
  std::vector<ParamDef> params_;
};

}  // namespace Orvanta
