#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "orvanta/effects/library/EffectDef.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvObject.h"

namespace Orvanta {

namespace detail {
struct EffectLibraryAccess;
}

// The process-wide registry of effect definitions.
//
// It holds one definition under each name, in ascending byte order of the names, and offers
// names to the user in eight categories, each listing its names in the order they were added;
// a stored name need not be in any category. It is made on first use, holding the built-in
// catalogue, grows only through addEffect and is never emptied or destroyed, so a pointer it
// hands out stays valid for the life of the process. Names and category keys are compared as
// exact, case-sensitive texts.
//
// Thread safety: the first instance() may come from any number of threads at once. No lock
// guards the library after that: readers may run concurrently, but addEffect must run while no
// other thread uses the library.
class ORVANTA_EXPORT EffectLibrary : public OrvObject {
 public:
  // The one library of the process.
  static EffectLibrary* instance();

  // Stores a copy of the definition under its name and appends the name to the category whose
  // key equals `category`; true when stored. A name that is already stored is refused first,
  // then a category that is not a key; each refusal writes its line to the standard output
  // ("Attempting to add an effect that already exists: <name>" or "Attempting to add an effect
  // to an unknown category: <category>") and changes nothing.
  bool addEffect(EffectDef const& definition, std::string const& category);

  bool hasEffect(std::string const& effectName) const;
  // The stored definition, or null when there is none.
  EffectDef const* effectDef(std::string const& effectName) const;
  // The first parameter definition of `definition` with the name, or null when there is none.
  // The definition need not be one of the library's.
  EffectDef::ParamDef const* paramDef(EffectDef const& definition,
                                      std::string const& paramName) const;

  // The limits of a stored effect's parameter, read as doubles; 0.0 when the effect or the
  // parameter is not there. A limit that holds anything but a double (those of "int" and
  // "string" parameters, an empty value) throws std::bad_any_cast.
  double effectParamMax(std::string const& effectName, std::string const& paramName) const;
  double effectParamMin(std::string const& effectName, std::string const& paramName) const;

  // The names in each category, in the order they were added.
  std::vector<std::string> const& visualTransitions() const { return visualTransitions_; }
  std::vector<std::string> const& sourceOverlays() const { return sourceOverlays_; }
  std::vector<std::string> const& visualEffects() const { return visualEffects_; }
  std::vector<std::string> const& visualGenerators() const { return visualGenerators_; }
  std::vector<std::string> const& screenRecordingEffects() const { return screenRecordingEffects_; }
  std::vector<std::string> const& audioEffects() const { return audioEffects_; }
  std::vector<std::string> const& cursorEffects() const { return cursorEffects_; }
  std::vector<std::string> const& clickEffects() const { return clickEffects_; }

  // Whether the name is listed in the category.
  bool isVisualTransitionName(std::string const& effectName) const;
  bool isSourceOverlayName(std::string const& effectName) const;
  bool isVisualEffectName(std::string const& effectName) const;
  bool isVisualGeneratorName(std::string const& effectName) const;
  bool isScreenRecordingEffect(std::string const& effectName) const;
  bool isAudioEffectName(std::string const& effectName) const;
  bool isCursorEffectName(std::string const& effectName) const;
  bool isClickEffectName(std::string const& effectName) const;

  // The category keys to pass to addEffect; each text is its function's name.
  static std::string const& categoryVisualTransitions();
  static std::string const& categorySourceOverlays();
  static std::string const& categoryVisualEffects();
  static std::string const& categoryVisualGenerators();
  static std::string const& categoryScreenRecordingEffects();
  static std::string const& categoryAudioEffects();
  static std::string const& categoryCursorEffects();
  static std::string const& categoryClickEffects();

  // A listing of every definition in name order, one line each, followed by one line per
  // parameter: "EffectsLibrary", then "\tEffect: <name>", then "\t\tParameter: <name>:<type>",
  // to which a "double" parameter adds ":<min>:<max>:<default>" in the default number format
  // and a "point" parameter ":<default>". A "double" or "point" parameter whose values hold
  // another type throws std::bad_any_cast.
  std::string description() const override;

 private:
  // Made only by instance() (and by tests, through detail::EffectLibraryAccess), with the
  // built-in catalogue installed.
  EffectLibrary();
  friend struct detail::EffectLibraryAccess;

  // The list of the category with the key, or null when no key equals it.
  std::vector<std::string>* categoryList(std::string_view category);

  std::map<std::string, EffectDef> definitions_;
  std::vector<std::string> visualTransitions_;
  std::vector<std::string> sourceOverlays_;
  std::vector<std::string> visualEffects_;
  std::vector<std::string> visualGenerators_;
  std::vector<std::string> screenRecordingEffects_;
  std::vector<std::string> audioEffects_;
  std::vector<std::string> cursorEffects_;
  std::vector<std::string> clickEffects_;
};

}  // namespace Orvanta
