#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/Settings.h"

namespace Orvanta {

// Settings that define nothing: every query returns its default unchanged, whatever the key.
// No file is read. Stateless, so safe on any thread.
class ORVANTA_EXPORT DefaultSettings final : public Settings {
 public:
  // The name is not used.
  static std::unique_ptr<DefaultSettings> create(std::string const& name);

  std::string value(std::string const& key, std::string defaultValue) const override;
  double value(std::string const& key, double defaultValue) const override;
  std::int32_t value(std::string const& key, std::int32_t defaultValue) const override;
  std::string subValue(std::string const& key, std::string const& subKey,
                       std::string defaultValue) const override;
  std::int32_t subValue(std::string const& key, std::string const& subKey,
                        std::int32_t defaultValue) const override;
};

}  // namespace Orvanta
