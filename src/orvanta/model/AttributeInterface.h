#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/Cloneable.h"

namespace Orvanta {

class SubProject;

// The type-free view of an `Attribute<T>`, as the metadata map of a `SubProject` stores it.
class ORVANTA_EXPORT AttributeInterface : public Cloneable {
 public:
  AttributeInterface() = default;
  AttributeInterface(AttributeInterface const&) = default;
  AttributeInterface& operator=(AttributeInterface const&) = delete;
  ~AttributeInterface() override;

  // A new copy of the attribute; the same copy as `cloneAttribute`.
  [[nodiscard]] AttributeInterface* clone() const override;

  // Completes a copy once its owner has wrapped it in `copy`. Does nothing.
  virtual void setupSharedClone(std::shared_ptr<AttributeInterface> const& copy) const;

  // The value as text: a text value itself, numbers in decimal (bool as "1" or "0", float and
  // double with 9 and 17 significant digits), value records in their text form. Never escaped.
  virtual std::string valueString() const = 0;

  // Stores a new attribute holding a copy of this value in `object`'s metadata under `key`
  // (SubProject::addMetaData). Later changes of either attribute do not reach the other.
  virtual void addToMetaData(std::string const& key,
                             std::shared_ptr<SubProject> const& object) const = 0;

  // A new copy of the attribute, typed as the interface.
  [[nodiscard]] virtual AttributeInterface* cloneAttribute() const = 0;
};

}  // namespace Orvanta
