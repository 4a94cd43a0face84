#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/Cloneable.h"

namespace Orvanta {

class XMLableCloneable;

// Keyed extra data that the host attaches to a model object (`SubProject::addExtraDataProvider`).
// The host implements it: which keys a provider answers and what its values write is its own
// affair; the library only asks in the order documented by `SubProject`. A model object that
// is copied clones its providers: `clone`, then `setupSharedClone` of the original provider
// with the shared copy.
class ORVANTA_EXPORT ExtraDataProvider : public Cloneable {
 public:
  ~ExtraDataProvider() override;

  [[nodiscard]] ExtraDataProvider* clone() const override = 0;

  // The keys this provider holds, in the order they are written.
  virtual std::vector<std::string> keys() const = 0;
  virtual bool respondsToKey(std::string const& key) const = 0;
  // The value of `key`; empty when there is none.
  virtual std::shared_ptr<XMLableCloneable const> valueForKey(std::string const& key) const = 0;
  // True when the value was taken.
  virtual bool setValueForKey(std::string const& key, std::shared_ptr<XMLableCloneable> value) = 0;

  // Completes a copy made by `clone` once it is owned by `copy`. Does nothing unless
  // overridden.
  virtual void setupSharedClone(std::shared_ptr<ExtraDataProvider> const& copy) const;
};

}  // namespace Orvanta
