/*
 * Hands out each settings object as a DefaultSettings behind the abstract interface callers use.
 */
#include "orvanta/foundation/Settings.h"

#include "orvanta/foundation/DefaultSettings.h"

namespace Orvanta {

Settings::~Settings() = default;

std::unique_ptr<Settings> Settings::create(std::string const& name) {
  return DefaultSettings::create(name);
}

}  // namespace Orvanta
