#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/model/Cloneable.h"
#include "orvanta/model/XMLable.h"

namespace Orvanta {

// A value that writes itself as an XML element and can be copied: the kind of value that
// extra-data providers hold. Implemented by the host.
class ORVANTA_EXPORT XMLableCloneable : public XMLable, public Cloneable {
 public:
  ~XMLableCloneable() override;

  [[nodiscard]] XMLableCloneable* clone() const override = 0;
};

}  // namespace Orvanta
