/*
 * Keeps the process-wide catalogue of effect definitions, indexed by name, together with eight
 * lists of names, one per category. The constructor fills both from the built-in table, and
 * addEffect extends them later under the same scheme. Lookups by name go to the definitions, while
 * the category questions search only the lists. Both ways of filling the lists find them through
 * categoryList, which maps a category key to its member.
 */
#include "orvanta/effects/library/EffectLibrary.h"

#include <algorithm>
#include <any>
#include <iostream>
#include <locale>
#include <sstream>
#include <utility>

#include "orvanta/effects/library/detail/BuiltInEffects.h"
#include "orvanta/effects/library/detail/EffectNames.h"
#include "orvanta/foundation/Point.h"

namespace Orvanta {

namespace {

// Linear search for an exact, case-sensitive match.
bool contains(std::vector<std::string> const& names, std::string const& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// A key text that lives, like the library, until the process ends: it is never destroyed, so
// it may be read from any static destructor.
std::string const& keep(ConstText key) {
  return *new std::string(key);
}

}  // namespace

// The first call builds the library, built-in effects included; the language makes that
// initialisation happen once even when threads race to it.
EffectLibrary* EffectLibrary::instance() {
  // Deliberately never destroyed: definitions handed out stay valid until the process ends.
  static EffectLibrary* const library = new EffectLibrary();
  return library;
}

EffectLibrary::EffectLibrary() {
  for (detail::BuiltInEffect& entry : detail::builtInEffects()) {
    // Copied before the definition is moved from, because the name is needed again for the
    // category list.
    std::string const name = entry.definition.name();
    definitions_.emplace(name, std::move(entry.definition));
    // An entry without a category can be found by name but answers false to all the category
    // questions.
    if (!entry.category.empty()) {
      // A category in the built-in table must be one of the eight keys, since categoryList returns
      // null for others and the result is used directly here.
      categoryList(entry.category)->push_back(name);
    }
  }
}

// Both checks come before the first change, so an effect refused for its name or its category
// leaves the definitions and lists as they were. A name already taken is refused whatever its
// category, and the existing definition is kept.
bool EffectLibrary::addEffect(EffectDef const& definition, std::string const& category) {
  if (hasEffect(definition.name())) {
    std::cout << "Attempting to add an effect that already exists: " << definition.name()
              << std::endl;
    return false;
  }
  std::vector<std::string>* const names = categoryList(category);
  if (names == nullptr) {
    std::cout << "Attempting to add an effect to an unknown category: " << category << std::endl;
    return false;
  }
  definitions_.emplace(definition.name(), definition);
  names->push_back(definition.name());
  return true;
}

bool EffectLibrary::hasEffect(std::string const& effectName) const {
  return definitions_.find(effectName) != definitions_.end();
}

// Gives the address of the library's own entry rather than a copy, or null for an unknown name.
EffectDef const* EffectLibrary::effectDef(std::string const& effectName) const {
  auto const found = definitions_.find(effectName);
  return found == definitions_.end() ? nullptr : &found->second;
}

// Where names repeat within a definition, the first one added wins. The result points into the
// definition's own list, so it lasts only until that definition grows or is destroyed.
EffectDef::ParamDef const* EffectLibrary::paramDef(EffectDef const& definition,
                                                   std::string const& paramName) const {
  auto const found =
      std::find_if(definition.begin(), definition.end(),
                   [&](EffectDef::ParamDef const& param) { return param.name() == paramName; });
  return found == definition.end() ? nullptr : &*found;
}

// A result of 0 is ambiguous: it stands for an unknown effect, an unknown parameter or a real
// maximum of 0. The value must be held as a double; for a parameter holding an int, any_cast
// throws std::bad_any_cast instead of converting.
double EffectLibrary::effectParamMax(std::string const& effectName,
                                     std::string const& paramName) const {
  EffectDef const* const definition = effectDef(effectName);
  EffectDef::ParamDef const* const param =
      definition == nullptr ? nullptr : paramDef(*definition, paramName);
  return param == nullptr ? 0.0 : std::any_cast<double>(param->maxValue());
}

// Treats unknown names and values of another type as effectParamMax does.
double EffectLibrary::effectParamMin(std::string const& effectName,
                                     std::string const& paramName) const {
  EffectDef const* const definition = effectDef(effectName);
  EffectDef::ParamDef const* const param =
      definition == nullptr ? nullptr : paramDef(*definition, paramName);
  return param == nullptr ? 0.0 : std::any_cast<double>(param->minValue());
}

// Like the seven questions below, this consults one category list only, so an unknown name and an
// effect of another category both give false.
bool EffectLibrary::isVisualTransitionName(std::string const& effectName) const {
  return contains(visualTransitions_, effectName);
}

bool EffectLibrary::isSourceOverlayName(std::string const& effectName) const {
  return contains(sourceOverlays_, effectName);
}

bool EffectLibrary::isVisualEffectName(std::string const& effectName) const {
  return contains(visualEffects_, effectName);
}

bool EffectLibrary::isVisualGeneratorName(std::string const& effectName) const {
  return contains(visualGenerators_, effectName);
}

bool EffectLibrary::isScreenRecordingEffect(std::string const& effectName) const {
  return contains(screenRecordingEffects_, effectName);
}

bool EffectLibrary::isAudioEffectName(std::string const& effectName) const {
  return contains(audioEffects_, effectName);
}

bool EffectLibrary::isCursorEffectName(std::string const& effectName) const {
  return contains(cursorEffects_, effectName);
}

bool EffectLibrary::isClickEffectName(std::string const& effectName) const {
  return contains(clickEffects_, effectName);
}

// The static is set on the first call, so each of these accessors allocates its text once and then
// returns the same string.
std::string const& EffectLibrary::categoryVisualTransitions() {
  static std::string const& key = keep(detail::categoryVisualTransitionsKey);
  return key;
}

std::string const& EffectLibrary::categorySourceOverlays() {
  static std::string const& key = keep(detail::categorySourceOverlaysKey);
  return key;
}

std::string const& EffectLibrary::categoryVisualEffects() {
  static std::string const& key = keep(detail::categoryVisualEffectsKey);
  return key;
}

std::string const& EffectLibrary::categoryVisualGenerators() {
  static std::string const& key = keep(detail::categoryVisualGeneratorsKey);
  return key;
}

std::string const& EffectLibrary::categoryScreenRecordingEffects() {
  static std::string const& key = keep(detail::categoryScreenRecordingEffectsKey);
  return key;
}

std::string const& EffectLibrary::categoryAudioEffects() {
  static std::string const& key = keep(detail::categoryAudioEffectsKey);
  return key;
}

std::string const& EffectLibrary::categoryCursorEffects() {
  static std::string const& key = keep(detail::categoryCursorEffectsKey);
  return key;
}

std::string const& EffectLibrary::categoryClickEffects() {
  static std::string const& key = keep(detail::categoryClickEffectsKey);
  return key;
}

std::string EffectLibrary::description() const {
  std::ostringstream out;
  // Keeps the numbers independent of the global locale: 1234.5 is written with a point and without
  // digit grouping.
  out.imbue(std::locale::classic());
  out << "EffectsLibrary" << std::endl;
  for (auto const& [name, definition] : definitions_) {
    out << "\tEffect: " << name << std::endl;
    for (EffectDef::ParamDef const& param : definition) {
      out << "\t\tParameter: " << param.name() << ":" << param.type();
      // The order is minimum, maximum, default: a parameter "amount" with 0, 1 and 0.5 gives
      // "amount:double:0:1:0.5". The type name alone decides the cast, so a "double" entry holding
      // something else makes the whole description throw std::bad_any_cast.
      if (param.type() == "double") {
        out << ":" << std::any_cast<double>(param.minValue()) << ":"
            << std::any_cast<double>(param.maxValue()) << ":"
            << std::any_cast<double>(param.defaultValue());
      } else if (param.type() == "point") {
        // Points show their default only, and types other than these two end after the type name.
        out << ":" << std::any_cast<Point>(param.defaultValue());
      }
      out << std::endl;
    }
  }
  return out.str();
}

std::vector<std::string>* EffectLibrary::categoryList(std::string_view category) {
  // Built on each call because it holds the addresses of this object's own lists. A new category
  // needs a row here as well as its list, or addEffect will refuse it.
  std::pair<ConstText, std::vector<std::string>*> const lists[] = {
      {detail::categoryVisualTransitionsKey, &visualTransitions_},
      {detail::categorySourceOverlaysKey, &sourceOverlays_},
      {detail::categoryVisualEffectsKey, &visualEffects_},
      {detail::categoryVisualGeneratorsKey, &visualGenerators_},
      {detail::categoryScreenRecordingEffectsKey, &screenRecordingEffects_},
      {detail::categoryAudioEffectsKey, &audioEffects_},
      {detail::categoryCursorEffectsKey, &cursorEffects_},
      {detail::categoryClickEffectsKey, &clickEffects_},
  };
  for (auto const& [key, names] : lists) {
    if (key == category) {
      return names;
    }
  }
  // addEffect relies on this null to recognise an unknown category.
  return nullptr;
}

}  // namespace Orvanta
