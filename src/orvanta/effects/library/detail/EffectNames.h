/*
 * Gives one spelling to each text by which the effects, their parameters, the device frames and
 * the categories are known, so code refers to a constant and a mistyped name fails to compile
 * instead of silently matching nothing. In the C++ names a prefix such as glow_ ties a parameter
 * to its effect, but the text often lacks that tie: "radius" serves Glow, three cursor effects and
 * the click effects. Such a text identifies a parameter only together with its effect. The
 * constants are inline, so all sources that include them share one object for each.
 */
#pragma once

#include "orvanta/foundation/ConstText.h"

// Names the library keeps to itself: effects, parameters and device frames of the editor's
// effect vocabulary that are not shared with the host through EffectDef, and the keys of the
// effect library's categories. Each is a constant text, initialised before any code runs.
namespace Orvanta::detail {

// Colour adjustment effect.
inline constexpr ConstText colorAdjustmentEffectName{"ColorAdjustment"};
// The text "brightness" is also that of spotlight_brightness. The two are separate constants, so
// respelling one leaves the other effect's parameter as it was.
inline constexpr ConstText colorAdjustment_brightness{"brightness"};
inline constexpr ConstText colorAdjustment_contrast{"contrast"};
inline constexpr ConstText colorAdjustment_saturation{"saturation"};

// Comic effect.
inline constexpr ConstText comicEffectName{"Comic"};

// Glow effect (in the built-in catalogue).
inline constexpr ConstText glowEffectName{"Glow"};
inline constexpr ConstText glow_radius{"radius"};
inline constexpr ConstText glow_intensity{"intensity"};

// Sepia effect.
inline constexpr ConstText sepiaEffectName{"Sepia"};
// Equal in text to glow_intensity but kept apart. Use the constant of the effect at hand, or a
// later change to Glow's spelling would reach Sepia too.
inline constexpr ConstText sepia_intensity{"intensity"};

// Spotlight effect.
inline constexpr ConstText spotlightEffectName{"Spotlight"};
inline constexpr ConstText spotlight_brightness{"brightness"};
inline constexpr ConstText spotlight_concentration{"concentration"};
inline constexpr ConstText spotlight_opacity{"opacity"};
// Position and direction have one text per axis and none for the pair, unlike the colour below, so
// code that handles a point has to name both axes.
inline constexpr ConstText spotlight_positionX{"positionX"};
inline constexpr ConstText spotlight_positionY{"positionY"};
inline constexpr ConstText spotlight_directionX{"directionX"};
inline constexpr ConstText spotlight_directionY{"directionY"};
// A colour takes five texts: "color" and four component texts that begin with it. Each is written
// out in full rather than built from the first, so a new spelling has to be made in all five.
// Compare whole texts, because a prefix test for "color" also matches "color-red".
inline constexpr ConstText spotlight_color{"color"};
inline constexpr ConstText spotlight_colorRed{"color-red"};
inline constexpr ConstText spotlight_colorGreen{"color-green"};
inline constexpr ConstText spotlight_colorBlue{"color-blue"};
inline constexpr ConstText spotlight_colorAlpha{"color-alpha"};

// Front-most window highlight effect.
inline constexpr ConstText frontMostWindowHighlightEffectName{"FrontMostWindowHighlight"};
inline constexpr ConstText frontMostWindowHighlight_zoomUp{"zoomUp"};
inline constexpr ConstText frontMostWindowHighlight_opacity{"opacity"};
inline constexpr ConstText frontMostWindowHighlight_blur{"blur"};
inline constexpr ConstText frontMostWindowHighlight_feather{"feather"};

// Pitch effect (in the built-in catalogue).
inline constexpr ConstText pitchEffectName{"Pitch"};
// Differs from the effect's own text "Pitch" only in the case of its first letter, so a comparison
// that ignores case cannot tell the effect from its parameter.
inline constexpr ConstText pitch_pitch{"pitch"};
inline constexpr ConstText pitch_effectBlend{"effectBlend"};
inline constexpr ConstText pitch_smoothness{"smoothness"};
inline constexpr ConstText pitch_tightness{"tightness"};

// Dynamics-processor effect.
inline constexpr ConstText dynamicsProcessorEffectName{"DynamicsProcessor"};
// The compression and expansion thresholds are separate parameters, and the first word of each
// text is all that tells them apart; a shortened "threshold" would be ambiguous within this one
// effect.
inline constexpr ConstText dynamicsProcessor_compressionThreshold{"compressionThreshold"};
inline constexpr ConstText dynamicsProcessor_headroom{"headroom"};
inline constexpr ConstText dynamicsProcessor_expansionRatio{"expansionRatio"};
inline constexpr ConstText dynamicsProcessor_expansionThreshold{"expansionThreshold"};
inline constexpr ConstText dynamicsProcessor_attackTime{"attackTime"};
inline constexpr ConstText dynamicsProcessor_releaseTime{"releaseTime"};
inline constexpr ConstText dynamicsProcessor_masterGain{"masterGain"};

// Captions effect (in the built-in catalogue).
inline constexpr ConstText captionsEffectName{"Captions"};

// Cursor highlight effect.
inline constexpr ConstText cursorHighlightEffectName{"CursorHilight"};
inline constexpr ConstText cursorHighlight_color{"color"};
// The component texts equal those of Spotlight, the cursor spotlight and the click effects, so
// code that handles the four components by text can serve all of these effects alike.
inline constexpr ConstText cursorHighlight_colorRed{"color-red"};
inline constexpr ConstText cursorHighlight_colorGreen{"color-green"};
inline constexpr ConstText cursorHighlight_colorBlue{"color-blue"};
inline constexpr ConstText cursorHighlight_colorAlpha{"color-alpha"};
inline constexpr ConstText cursorHighlight_radius{"radius"};
inline constexpr ConstText cursorHighlight_blur{"blur"};

// Cursor spotlight effect.
inline constexpr ConstText cursorSpotlightEffectName{"CursorSpotlight"};
inline constexpr ConstText cursorSpotlight_radius{"radius"};
inline constexpr ConstText cursorSpotlight_color{"color"};
inline constexpr ConstText cursorSpotlight_colorRed{"color-red"};
inline constexpr ConstText cursorSpotlight_colorGreen{"color-green"};
inline constexpr ConstText cursorSpotlight_colorBlue{"color-blue"};
inline constexpr ConstText cursorSpotlight_colorAlpha{"color-alpha"};
inline constexpr ConstText cursorSpotlight_blur{"blur"};
// The background texts join their words with a hyphen, while spotlight_positionX and others use
// inner capitals. Both styles occur among these names, so take the constant rather than deriving a
// text from a rule.
inline constexpr ConstText cursorSpotlight_backgroundSaturation{"background-saturation"};
inline constexpr ConstText cursorSpotlight_backgroundOpacity{"background-opacity"};

// Cursor magnifier effect.
inline constexpr ConstText cursorMagnifyEffectName{"CursorMagnify"};
inline constexpr ConstText cursorMagnify_radius{"radius"};
inline constexpr ConstText cursorMagnify_zoomLevel{"zoom-level"};
// The border colour has its own prefix, so its components are "border-color-red" and so on. Code
// that looks for "color-red" does not find them.
inline constexpr ConstText cursorMagnify_borderColor{"border-color"};
inline constexpr ConstText cursorMagnify_borderColorRed{"border-color-red"};
inline constexpr ConstText cursorMagnify_borderColorGreen{"border-color-green"};
inline constexpr ConstText cursorMagnify_borderColorBlue{"border-color-blue"};
inline constexpr ConstText cursorMagnify_borderColorAlpha{"border-color-alpha"};
inline constexpr ConstText cursorMagnify_borderWidth{"border-width"};

// Click effects.
inline constexpr ConstText leftClickRingsEffectName{"LeftClickRings"};
// Left and right variants are independent effects with names of their own, five kinds for each
// button. A new kind needs two constants here, and a change meant for both buttons has to be made
// to both names.
inline constexpr ConstText rightClickRingsEffectName{"RightClickRings"};
inline constexpr ConstText leftClickRippleEffectName{"LeftClickRipple"};
inline constexpr ConstText rightClickRippleEffectName{"RightClickRipple"};
inline constexpr ConstText leftClickWarpEffectName{"LeftClickWarp"};
inline constexpr ConstText rightClickWarpEffectName{"RightClickWarp"};
inline constexpr ConstText leftClickScopeEffectName{"LeftClickScope"};
inline constexpr ConstText rightClickScopeEffectName{"RightClickScope"};
inline constexpr ConstText leftClickTargetEffectName{"LeftClickTarget"};
inline constexpr ConstText rightClickTargetEffectName{"RightClickTarget"};

// Parameters of the click effects.
inline constexpr ConstText click_clickDuration{"clickDuration"};
inline constexpr ConstText click_postClickPercent{"postClickPercent"};
// One set of parameter constants stands for all ten click effects, hence the prefix click_ instead
// of an effect's name. Respelling one of them affects every click effect that uses it.
inline constexpr ConstText click_radius{"radius"};
inline constexpr ConstText click_scale{"scale"};
inline constexpr ConstText click_color{"color"};
inline constexpr ConstText click_colorRed{"color-red"};
inline constexpr ConstText click_colorGreen{"color-green"};
inline constexpr ConstText click_colorBlue{"color-blue"};
inline constexpr ConstText click_colorAlpha{"color-alpha"};

// Automatic zoom-and-pan effects.
inline constexpr ConstText vantrixEffectName{"Vantrix"};
// Begins with the whole text "Vantrix" of the other effect, so the two are told apart only by
// comparing complete names, not by testing for a prefix.
inline constexpr ConstText vantrixAtTimeEffectName{"VantrixAtTime"};

// Device-frame effect.
inline constexpr ConstText deviceFrameEffectName{"FrameEffect"};
// The effect's text is "FrameEffect" although its constants begin with deviceFrame, so a search
// for the text in data has to use that spelling.
inline constexpr ConstText deviceFrameEffect_frameType{"frameType"};
inline constexpr ConstText deviceFrameEffect_frameOrientation{"frameOrientation"};

// Device frames.
inline constexpr ConstText deviceFrame_iPhone_4{"iPhone_4"};
inline constexpr ConstText deviceFrame_iPad_2{"iPad_2"};
inline constexpr ConstText deviceFrame_iMac_2010{"iMac_2010"};
inline constexpr ConstText deviceFrame_MacBookPro_2010{"MacBookPro_2010"};
inline constexpr ConstText deviceFrame_MacBookAir_2010{"MacBookAir_2010"};
inline constexpr ConstText deviceFrame_ThunderBoltDisplay_2010{"ThunderBoltDisplay_2010"};
// Each frame's text is exactly what follows deviceFrame_ in its constant. A white frame is a name
// of its own, not a frame plus a colour setting, and exists here for iPhone_4 and iPad_2 only.
inline constexpr ConstText deviceFrame_iPhone_4_white{"iPhone_4_white"};
inline constexpr ConstText deviceFrame_iPad_2_white{"iPad_2_white"};

// Mask parameters.
inline constexpr ConstText mask_opacity{"mask-opacity"};
// The prefix "mask-" is part of the text here, which keeps a mask's "mask-opacity" distinct from
// an effect's own "opacity", as Spotlight has.
inline constexpr ConstText mask_invert{"mask-invert"};
inline constexpr ConstText mask_rotation{"mask-rotation"};
inline constexpr ConstText mask_width{"mask-width"};
inline constexpr ConstText mask_height{"mask-height"};
inline constexpr ConstText mask_positionX{"mask-positionX"};
inline constexpr ConstText mask_positionY{"mask-positionY"};

// Text colour parameters.
inline constexpr ConstText textColor{"text-color"};
// Text colour has three components and no alpha text, unlike the other colours here, so code that
// loops over four components does not fit it.
inline constexpr ConstText textColor_red{"text-color-red"};
inline constexpr ConstText textColor_green{"text-color-green"};
inline constexpr ConstText textColor_blue{"text-color-blue"};

// Mask effect.
inline constexpr ConstText maskEffectName{"Mask"};
// Continues the mask_ constants declared above under the mask parameters. Both groups share one
// namespace, so a name used there cannot be declared again here.
inline constexpr ConstText mask_shape{"mask-shape"};
inline constexpr ConstText mask_blend{"mask-blend"};
inline constexpr ConstText mask_cornerRadius{"mask-cornerRadius"};

// Keystroke effect.
inline constexpr ConstText keystrokeEffectName{"Keystroke"};
inline constexpr ConstText keystroke_style{"keystroke-style"};
inline constexpr ConstText keystroke_duration{"keystroke-duration"};
inline constexpr ConstText keystroke_drawBackground{"keystroke-drawBackground"};
inline constexpr ConstText keystroke_showKeyHint{"keystroke-showKeyHint"};
inline constexpr ConstText keystroke_preClick{"keystroke-preClick"};

// Further names of the keystroke group.
inline constexpr ConstText keystroke_clear{"clear"};
// These five texts carry no "keystroke-" prefix, unlike the parameters above, and are common
// words; only the constant's name shows the group they belong to.
inline constexpr ConstText keystroke_gray{"gray"};
inline constexpr ConstText keystroke_outline{"outline"};
inline constexpr ConstText keystroke_traditional{"traditional"};
inline constexpr ConstText keystroke_black{"black"};

// Freeze-region effect.
inline constexpr ConstText freezeRegionEffectName{"FreezeRegion"};

// Category keys of the effect library; each text is the name of the EffectLibrary function
// that returns it.
inline constexpr ConstText categoryVisualTransitionsKey{"categoryVisualTransitions"};
// The text leaves out the suffix Key of the constant. Because it repeats a function's name as
// plain characters, the compiler does not notice when that function is renamed, and both have to
// be changed together.
inline constexpr ConstText categorySourceOverlaysKey{"categorySourceOverlays"};
inline constexpr ConstText categoryVisualEffectsKey{"categoryVisualEffects"};
inline constexpr ConstText categoryVisualGeneratorsKey{"categoryVisualGenerators"};
inline constexpr ConstText categoryScreenRecordingEffectsKey{"categoryScreenRecordingEffects"};
inline constexpr ConstText categoryAudioEffectsKey{"categoryAudioEffects"};
inline constexpr ConstText categoryCursorEffectsKey{"categoryCursorEffects"};
inline constexpr ConstText categoryClickEffectsKey{"categoryClickEffects"};

}  // namespace Orvanta::detail
