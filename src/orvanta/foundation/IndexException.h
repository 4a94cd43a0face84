#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvantaException.h"

namespace Orvanta {

// Thrown for an index outside a list; the message reads "Invalid index:<index>".
class ORVANTA_EXPORT IndexException : public OrvantaException {
 public:
  explicit IndexException(int index);

  int index() const { return index_; }

 private:
  int index_;
};

}  // namespace Orvanta
