/*
 * Answers each query by handing back the default the caller passed in, so code written against
 * Settings runs on its own defaults. The string overloads take the default by value and return
 * that parameter, which moves the text out instead of copying it again.
 */
#include "orvanta/foundation/DefaultSettings.h"

#include <utility>

namespace Orvanta {

// Each call makes a new object owned by the caller; objects made under different names behave
// alike.
std::unique_ptr<DefaultSettings> DefaultSettings::create(std::string const& /*name*/) {
  return std::make_unique<DefaultSettings>();
}

std::string DefaultSettings::value(std::string const& /*key*/, std::string defaultValue) const {
  return defaultValue;
}

double DefaultSettings::value(std::string const& /*key*/, double defaultValue) const {
  return defaultValue;
}

std::int32_t DefaultSettings::value(std::string const& /*key*/, std::int32_t defaultValue) const {
  return defaultValue;
}

std::string DefaultSettings::subValue(std::string const& /*key*/, std::string const& /*subKey*/,
                                      std::string defaultValue) const {
  return defaultValue;
}

std::int32_t DefaultSettings::subValue(std::string const& /*key*/, std::string const& /*subKey*/,
                                       std::int32_t defaultValue) const {
  return defaultValue;
}

}  // namespace Orvanta
