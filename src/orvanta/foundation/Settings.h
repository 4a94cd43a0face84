#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Named tuning values of one settings file. Every query takes the default that applies when
// the setting is not defined; the library's settings define nothing, so the caller's default
// is always the effective value. Obtain shared instances through SettingsCache.
class ORVANTA_EXPORT Settings {
 public:
  virtual ~Settings();

  virtual std::string value(std::string const& key, std::string defaultValue) const = 0;
  virtual double value(std::string const& key, double defaultValue) const = 0;
  virtual std::int32_t value(std::string const& key, std::int32_t defaultValue) const = 0;
  virtual std::string subValue(std::string const& key, std::string const& subKey,
                               std::string defaultValue) const = 0;
  virtual std::int32_t subValue(std::string const& key, std::string const& subKey,
                                std::int32_t defaultValue) const = 0;

  // A new settings object for the named file (a DefaultSettings); a new one on every call.
  static std::unique_ptr<Settings> create(std::string const& name);
};

}  // namespace Orvanta
