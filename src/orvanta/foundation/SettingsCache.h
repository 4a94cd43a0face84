#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/Settings.h"

namespace Orvanta {

// The process-wide cache of settings objects, one per settings-file name (compared byte-wise,
// so names differing in letter case get different objects). The cache owns them; neither the
// cache nor its objects are ever destroyed. Safe to use from several threads.
//
// Reading a setting: SettingsCache::instance()->grabSettings(file)->value(key, default).
class ORVANTA_EXPORT SettingsCache {
 public:
  // The process-wide cache, made on first use; not owned by the caller.
  static SettingsCache* instance();

  // The settings of that file, made with Settings::create on the first request; every later
  // request with the same name returns the same object. Not owned by the caller.
  Settings* grabSettings(std::string const& name);

 private:
  SettingsCache() = default;

  std::mutex mutex_;
  std::map<std::string, std::unique_ptr<Settings>> settings_;
};

}  // namespace Orvanta
