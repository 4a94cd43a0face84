#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

template <typename T>
class Attribute;

// An object with a name (its ident), held in one text attribute that the object shares with
// whoever asks for it. Parameters, vector parameters, media, tracks and mixers are identified.
class ORVANTA_EXPORT Identified {
 public:
  virtual ~Identified();

  virtual std::shared_ptr<Attribute<std::string> const> identAttribute() const = 0;
  virtual std::shared_ptr<Attribute<std::string>> identAttribute() = 0;
};

}  // namespace Orvanta
