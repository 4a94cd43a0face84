#include "orvanta/foundation/SettingsCache.h"

namespace Orvanta {

SettingsCache* SettingsCache::instance() {
  // Deliberately never destroyed: settings pointers stay valid until the process ends.
  static SettingsCache* const cache = new SettingsCache;
  return cache;
}

Settings* SettingsCache::grabSettings(std::string const& name) {
  std::lock_guard lock(mutex_);
  auto& settings = settings_[name];
  if (!settings) {
    settings = Settings::create(name);
  }
  return settings.get();
}

}  // namespace Orvanta
