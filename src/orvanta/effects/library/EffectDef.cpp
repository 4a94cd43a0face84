/*
 * Stores an effect's name and its growing list of parameter definitions, copying whatever it is
 * given and checking none of it.
 */
#include "orvanta/effects/library/EffectDef.h"

namespace Orvanta {

EffectDef::ParamDef::ParamDef(std::string const& name, std::string const& type,
                              std::any const& defaultValue, std::any const& maxValue,
                              std::any const& minValue)
    : name_(name),
      type_(type),
      defaultValue_(defaultValue),
      maxValue_(maxValue),
      minValue_(minValue) {}

// The name is ordinary text: a definition explicitly named "invalid" and left without parameters
// looks the same.
EffectDef::EffectDef() : name_("invalid") {}

EffectDef::EffectDef(std::string const& name) : name_(name) {}

unsigned int EffectDef::numParameters() const {
  return static_cast<unsigned int>(params_.size());
}

// Appending may reallocate the list, which invalidates iterators and references to parameter
// definitions obtained earlier.
EffectDef& EffectDef::addParamDef(ParamDef const& paramDef) {
  // push_back copies its argument before it reallocates, so an entry of this very list is
  // appended intact.
  params_.push_back(paramDef);
  return *this;
}

EffectDef& EffectDef::addParamDef(std::string const& name, std::string const& type,
                                  std::any const& defaultValue, std::any const& maxValue,
                                  std::any const& minValue) {
  // The arguments may refer to parts of an entry already in this list; emplace_back must cope with
  // that even when it reallocates.
  params_.emplace_back(name, type, defaultValue, maxValue, minValue);
  return *this;
}

}  // namespace Orvanta
